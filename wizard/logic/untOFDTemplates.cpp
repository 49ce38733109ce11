/*
 * Reads and writes OFD parameter templates: XML documents with an OFDParams root and one child
 * element for each field of kElements. Loading first turns the bytes into UTF-8 (TemplateText) and
 * then runs a single expat pass (TTemplateParse) that both checks the document and collects the
 * fields. That pass maps expat's error codes to translated messages carrying a byte offset. Saving
 * builds the document with pugixml, leaving out characters the reader would refuse, and writes it
 * through WriteFileDurably. FindTemplateFiles lists the files in a folder that match a set of
 * masks, sorted by name, and OrderTemplates moves the path naming kSpecialTemplate to the front.
 */
#include "untOFDTemplates.h"

#include <expat.h>
#include <iconv.h>
#include <pugixml.hpp>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "DurableFile.h"
#include "TextFile.h"
#include "Translation.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "OFDParams";
// The field index f selects its element name here, both when reading and when writing, so the
// order of these names fixes which value each index holds.
constexpr const char* kElements[tfCount] = {"OFDServer", "OFDPort",       "OFDName",  "OFDUrl", "INNOFD",
                                            "TaxOfficeURL", "ServerKM", "PortKM", "SenderEmail"};
// Matched as a substring of the whole path in OrderTemplates.
constexpr const char* kSpecialTemplate = "ВИРОН (ОФД-В)";

// Only ASCII letters are folded; the bytes of multi-byte UTF-8 characters pass unchanged, so
// Cyrillic names are compared case-sensitively.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Wildcard match of a whole name: "*" any run, "?" one byte; ASCII letters in any case.
bool MatchMask(std::string_view name, std::string_view mask) {
  // star remembers the last '*' seen and back the name position it last resumed from. Name "a.xml"
  // with mask "*.xml": the '*' sets star to 0, then '.' fails against 'a', so matching resumes at
  // m=1 and n=1, and ".xml" matches to the end.
  std::size_t n = 0, m = 0, star = std::string_view::npos, back = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      back = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

[[noreturn]] void TemplateError(const std::string& what, std::size_t offset) {
  throw std::runtime_error(Translate("Ошибка в файле шаблона: ") + what + " (" + std::to_string(offset) + ")");
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The encoding named by the document's declaration; empty without one.
std::string DeclaredEncoding(std::string_view xml) {
  if (xml.substr(0, 5) != "<?xml") return {};
  // The declaration must start the text; without "?>" the whole text is searched.
  const std::string_view decl = xml.substr(0, xml.find("?>"));
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t i = at + 8;
  while (i < decl.size() && (decl[i] == ' ' || decl[i] == '=' || decl[i] == '\t')) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  const char quote = decl[i++];
  const std::size_t end = decl.find(quote, i);
  // A value with no closing quote gives an empty name, which TemplateText treats as no
  // declaration, so the text is checked as UTF-8.
  return end == std::string_view::npos ? std::string() : std::string(decl.substr(i, end - i));
}

// Converts the whole text with iconv; false at the first byte it cannot convert.
bool ConvertStrict(std::string_view in, const char* from, std::string& out, std::size_t& badOffset) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // npos tells the caller that the encoding itself is unknown, not that a byte was bad.
    badOffset = std::string::npos;
    return false;
  }
  out.clear();
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  bool ok = true;
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    // E2BIG only means the buffer is full: its output has been appended, so the loop goes on with
    // an empty buffer. Any other failure stops at the offset iconv reached.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      badOffset = static_cast<std::size_t>(src - in.data());
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// Offset of the first byte that starts no well-formed UTF-8 character, or npos.
std::size_t BadUtf8At(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8WellFormedSize(s, i);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

// The document as UTF-8 text: a byte-order mark or the declared encoding says what the bytes
// are; without either they must already be UTF-8.
std::string TemplateText(std::string_view xml) {
  std::string out;
  std::size_t bad = 0;
  // A UTF-8 byte-order mark wins over any declaration: the rest is checked as UTF-8.
  if (xml.substr(0, 3) == "\xEF\xBB\xBF") {
    xml.remove_prefix(3);
  } else if (xml.substr(0, 2) == "\xFF\xFE" || xml.substr(0, 2) == "\xFE\xFF") {
    const char* from = xml[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
    if (!ConvertStrict(xml.substr(2), from, out, bad))
      TemplateError(Translate("недопустимый символ в кодировке UTF-16"), bad + 2);
    xml = out;
  } else {
    const std::string encoding = DeclaredEncoding(xml);
    if (!encoding.empty() && !SameName(encoding, "UTF-8") && !SameName(encoding, "UTF8")) {
      // Only single-byte encodings can be read before their declaration is known.
      if (SameName(encoding.substr(0, 6), "UTF-16") || SameName(encoding.substr(0, 6), "UTF-32") ||
          !ConvertStrict(xml, encoding.c_str(), out, bad)) {
        if (bad == std::string::npos || SameName(encoding.substr(0, 4), "UTF-"))
          throw std::runtime_error(Translate("Ошибка в файле шаблона: неподдерживаемая кодировка ") + encoding);
        TemplateError(Translate("недопустимый символ в кодировке ") + encoding, bad);
      }
      return out;
    }
  }
  // Reached by plain text, text after a UTF-8 mark and converted UTF-16.
  if (const std::size_t at = BadUtf8At(xml); at != std::string_view::npos)
    TemplateError(Translate("недопустимая последовательность байтов UTF-8"), at);
  return std::string(xml);
}

bool IsXmlChar(char32_t c) {
  // The XML 1.0 Char ranges: surrogates, U+FFFE, U+FFFF and the C0 controls other than tab, line
  // feed and carriage return are out.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Reads the template's values in the same expat parse that checks the document, so what is
// refused and what is read never disagree. A field's text is the character data directly
// inside the first element of its name under the root.
class TTemplateParse {
 public:
  explicit TTemplateParse(std::string_view text) : FText(text) {}

  // False when the root is no "OFDParams"; raises on a document XML refuses.
  bool Read(TOFDTemplate& values) {
    // The unique_ptr frees the parser on every exit, including the errors thrown from the
    // handlers' caller.
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (!parser) TemplateError(Translate("недостаточно памяти"), 0);
    FParser = parser.get();
    // The static handlers reach this object through the user data, via Of.
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(FParser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(FParser, OnText);
    XML_SetStartDoctypeDeclHandler(FParser, OnDoctype);
    XML_SetStartCdataSectionHandler(FParser, OnCdata);
    // Every other token advances FPassed too, so a fault can be placed at the token that follows
    // the last one reported.
    XML_SetDefaultHandlerExpand(FParser, OnOther);
    // In pieces that fit the parser's int length.
    constexpr std::size_t kPiece = 1 << 20;
    std::size_t at = 0;
    // do-while makes even an empty text get one final XML_Parse call, which fails with no elements
    // and gives "нет корневого элемента".
    do {
      const std::size_t n = std::min(kPiece, FText.size() - at);
      const bool last = at + n == FText.size();
      if (XML_Parse(FParser, FText.data() + at, static_cast<int>(n), last) != XML_STATUS_OK) Fail();
      at += n;
    } while (at < FText.size());
    // Values are touched only when the root matched.
    if (!FTemplate) return false;
    values = FValues;
    return true;
  }

 private:
  static TTemplateParse& Of(void* data) { return *static_cast<TTemplateParse*>(data); }
  // Where the last token the parser reported ends: a fault lies in the token that starts there.
  void Passed() {
    const XML_Index at = XML_GetCurrentByteIndex(FParser);
    // A negative index means there is no current event, and FPassed is left as it is.
    if (at < 0) return;
    const auto end = static_cast<std::size_t>(at) + static_cast<std::size_t>(XML_GetCurrentByteCount(FParser));
    // max keeps FPassed from moving back: after "<a>" at offset 0 it is 3.
    FPassed = std::max(FPassed, end);
  }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char**) {
    TTemplateParse& p = Of(data);
    p.Passed();
    if (p.FDepth == 0) {
      p.FRootSeen = true;
      // Only an exact, case-sensitive "OFDParams" root makes a template.
      p.FTemplate = std::strcmp(name, kRoot) == 0;
    } else if (p.FDepth == 1 && p.FTemplate) {
      for (int f = 0; f < tfCount; ++f)
        if (std::strcmp(name, kElements[f]) == 0 && !p.FFieldSeen[f]) {
          p.FFieldSeen[f] = true;
          p.FField = f;
        }
    }
    ++p.FDepth;
  }
  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    TTemplateParse& p = Of(data);
    p.Passed();
    // Leaving a child of the root clears FField, so text after it is not collected.
    if (--p.FDepth == 1) p.FField = -1;
  }
  static void XMLCALL OnText(void* data, const XML_Char* text, int size) {
    TTemplateParse& p = Of(data);
    p.Passed();
    // Only text directly inside a field element counts; text inside a grandchild (depth 3) is
    // skipped. The text may arrive in several calls, hence the append.
    if (p.FDepth == 2 && p.FField >= 0) p.FValues[p.FField].append(text, static_cast<std::size_t>(size));
  }
  // A template has no use for a document type, and its internal subset would declare entities.
  static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    TTemplateParse& p = Of(data);
    p.FDoctype = true;
    // Stopping without resume makes XML_Parse fail with XML_ERROR_ABORTED, which Fail reports as a
    // document type error because FDoctype is set.
    XML_StopParser(p.FParser, XML_FALSE);
  }
  static void XMLCALL OnCdata(void* data) {
    TTemplateParse& p = Of(data);
    // Taken before Passed advances FPassed, so it marks where the CDATA opening begins.
    p.FCdata = p.FPassed;
    p.Passed();
  }
  static void XMLCALL OnOther(void* data, const XML_Char*, int) { Of(data).Passed(); }

  // pos never exceeds FText's size (both callers clamp it), and at the end the compare fails for
  // any non-empty what.
  bool At(std::size_t pos, std::string_view what) const { return FText.compare(pos, what.size(), what) == 0; }

  // The parser's fault in the tools' words, and where it lies.
  [[noreturn]] void Fail() const {
    const XML_Error code = XML_GetErrorCode(FParser);
    const XML_Index index = XML_GetCurrentByteIndex(FParser);
    // A negative index stands for the end of the text.
    const std::size_t where = index < 0 ? FText.size() : std::min(static_cast<std::size_t>(index), FText.size());
    const std::size_t token = std::min(FPassed, FText.size());
    switch (code) {
      case XML_ERROR_NO_MEMORY:
      case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        TemplateError(Translate("недостаточно памяти"), where);
      // An abort that did not come from a document type falls through to "документ не разобран".
      case XML_ERROR_ABORTED:
        if (FDoctype) TemplateError(Translate("ошибка в объявлении типа документа"), token);
        break;
      case XML_ERROR_NO_ELEMENTS:
        // Input that ends inside an open root, such as "<OFDParams><OFDPort>1", is reported as a
        // tag mismatch at the end of the text.
        if (FRootSeen) TemplateError(Translate("закрывающий тег не соответствует открывающему"), FText.size());
        TemplateError(Translate("нет корневого элемента"), FText.size());
      case XML_ERROR_TAG_MISMATCH:
        TemplateError(Translate("закрывающий тег не соответствует открывающему"), where);
      case XML_ERROR_DUPLICATE_ATTRIBUTE:
        TemplateError(Translate("ошибка в атрибуте"), where);
      case XML_ERROR_UNDEFINED_ENTITY:
      case XML_ERROR_RECURSIVE_ENTITY_REF:
      case XML_ERROR_ASYNC_ENTITY:
      case XML_ERROR_BAD_CHAR_REF:
      case XML_ERROR_BINARY_ENTITY_REF:
      case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
        TemplateError(Translate("недопустимая ссылка на символ или сущность"), where);
      case XML_ERROR_MISPLACED_XML_PI:
      case XML_ERROR_XML_DECL:
      case XML_ERROR_TEXT_DECL:
        TemplateError(Translate("ошибка в объявлении или инструкции обработки"), token);
      case XML_ERROR_UNCLOSED_CDATA_SECTION:
        TemplateError(Translate("ошибка в разделе CDATA"), FCdata);
      case XML_ERROR_PARAM_ENTITY_REF:
      case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
      case XML_ERROR_NOT_STANDALONE:
      case XML_ERROR_ENTITY_DECLARED_IN_PE:
      case XML_ERROR_FEATURE_REQUIRES_XML_DTD:
      case XML_ERROR_INCOMPLETE_PE:
      case XML_ERROR_PUBLICID:
        TemplateError(Translate("ошибка в объявлении типа документа"), token);
      // The text is UTF-8 by the time it is parsed; these mean it is not.
      case XML_ERROR_PARTIAL_CHAR:
      case XML_ERROR_UNKNOWN_ENCODING:
      case XML_ERROR_INCORRECT_ENCODING:
        TemplateError(Translate("недопустимая последовательность байтов UTF-8"), where);
      case XML_ERROR_SYNTAX:
      case XML_ERROR_INVALID_TOKEN:
      case XML_ERROR_UNCLOSED_TOKEN:
      case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        // Every case other than an abort without FDoctype and the default ends in a [[noreturn]]
        // call, so no case falls into the next.
        TokenFault(token, where);
      default:
        break;
    }
    TemplateError(Translate("документ не разобран"), where);
  }

  // A fault the parser names only as a bad token: told by what the token is.
  [[noreturn]] void TokenFault(std::size_t token, std::size_t where) const {
    // The longer prefixes are tested before "<!" and "<", so "<!--" is not reported as an
    // unrecognised tag; "<!ENTITY" gives "нераспознанный тег".
    if (At(token, "<!--")) TemplateError(Translate("ошибка в комментарии"), token);
    if (At(token, "<![CDATA[")) TemplateError(Translate("ошибка в разделе CDATA"), token);
    if (At(token, "<!DOCTYPE")) TemplateError(Translate("ошибка в объявлении типа документа"), token);
    if (At(token, "<?")) TemplateError(Translate("ошибка в объявлении или инструкции обработки"), token);
    if (At(token, "</")) TemplateError(Translate("ошибка в закрывающем теге"), token);
    if (At(token, "<!")) TemplateError(Translate("нераспознанный тег"), token);
    if (At(token, "<")) {
      // A tag at depth 0 after the root has closed is a second root, as in "<OFDParams/><X/>".
      if (FDepth == 0 && FRootSeen)
        TemplateError(Translate("документ должен содержать ровно один корневой элемент"), token);
      TemplateError(Translate("ошибка в открывающем теге"), token);
    }
    if (At(token, "&")) TemplateError(Translate("недопустимая ссылка на символ или сущность"), token);
    if (where < FText.size()) {
      const std::size_t n = utf8WellFormedSize(FText, where);
      // A raw 0x01 byte, or a byte that starts no UTF-8 character, gives "недопустимый символ" at
      // where.
      if (n == 0 || !IsXmlChar(utf8CodePointAt(FText, where, n))) TemplateError(Translate("недопустимый символ"), where);
    }
    if (FDepth == 0) TemplateError(Translate("текст вне корневого элемента"), token);
    TemplateError(Translate("ошибка в тексте элемента"), where);
  }

  std::string_view FText;
  XML_Parser FParser = nullptr;
  std::size_t FPassed = 0;
  int FDepth = 0;
  bool FRootSeen = false;
  bool FTemplate = false;
  bool FDoctype = false;
  std::size_t FCdata = 0;  // where the last CDATA section opened
  // Index into kElements of the field whose text is being collected, or -1.
  int FField = -1;
  std::array<bool, tfCount> FFieldSeen{};
  TOFDTemplate FValues;
};

}  // namespace

// An index outside 0 to tfCount-1 gives an empty name instead of throwing.
const char* OFDTemplateElement(int Field) { return Field >= 0 && Field < tfCount ? kElements[Field] : ""; }

bool ParseOFDTemplate(std::string_view Xml, TOFDTemplate& Values) {
  const std::string text = TemplateText(Xml);
  // The parse keeps a string_view into text, which stays alive until Read returns.
  return TTemplateParse(text).Read(Values);
}

std::string OFDTemplateXml(const TOFDTemplate& Values) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child(kRoot);
  // Every field is written, even an empty one, in kElements order.
  for (int f = 0; f < tfCount; ++f) {
    // Characters XML cannot carry (and bytes that are no UTF-8) are left out, by the rule
    // the reader refuses them with, so what is written reads back.
    const std::string_view text = Values[f];
    std::string value;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = utf8WellFormedSize(text, i);
      if (n > 0 && IsXmlChar(utf8CodePointAt(text, i, n))) value.append(text.substr(i, n));
      // A byte that starts no character is skipped by itself: "A\x01B" is saved as "AB".
      i += n > 0 ? n : 1;
    }
    root.append_child(kElements[f]).text() = value.c_str();
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

bool LoadOFDTemplate(const std::string& Path, TOFDTemplate& Values) {
  return ParseOFDTemplate(ReadWholeFile(Path), Values);
}

void SaveOFDTemplate(const std::string& Path, const TOFDTemplate& Values) {
  const fs::path path = fs::path(Path);
  std::error_code ec;
  // A failure to create the folder is not raised here.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  WriteFileDurably(Path, OFDTemplateXml(Values));
}

std::vector<std::string> FindTemplateFiles(const std::string& Folder, std::string_view Masks) {
  std::vector<std::string_view> masks;
  // Masks are split on ';' and empty pieces are skipped: "*.xml;;*.XML" gives two masks, while ""
  // gives none and so matches no file.
  for (std::size_t start = 0; start <= Masks.size();) {
    const std::size_t end = std::min(Masks.find(';', start), Masks.size());
    if (end > start) masks.push_back(Masks.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> names;
  std::error_code ec;
  // Any directory error ends the listing without raising; a missing folder gives an empty list.
  for (fs::directory_iterator it(fs::path(Folder), ec), last; !ec && it != last; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (std::any_of(masks.begin(), masks.end(), [&](std::string_view m) { return MatchMask(name, m); }))
      names.push_back(name);
  }
  // Byte order of the names makes the list independent of directory order; uppercase sorts before
  // lowercase.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  for (const auto& name : names) paths.push_back((fs::path(Folder) / fs::path(name)).string());
  return paths;
}

void OrderTemplates(std::vector<std::string>& Paths) {
  // The search runs from the end, so the last matching path wins. The rotation moves it to the
  // front and keeps the others in order: [a, b, V, c] becomes [V, a, b, c].
  for (std::size_t i = Paths.size(); i-- > 0;) {
    if (Paths[i].find(kSpecialTemplate) == std::string::npos) continue;
    if (i > 0) std::rotate(Paths.begin(), Paths.begin() + static_cast<std::ptrdiff_t>(i), Paths.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return;
  }
}
