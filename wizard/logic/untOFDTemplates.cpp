#include "untOFDTemplates.h"

#include <iconv.h>
#include <pugixml.hpp>

#include <cerrno>
#include <cstdint>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "AtomicFile.h"
#include "Translation.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "OFDParams";
constexpr const char* kElements[tfCount] = {"OFDServer", "OFDPort",       "OFDName",  "OFDUrl", "INNOFD",
                                            "TaxOfficeURL", "ServerKM", "PortKM", "SenderEmail"};
constexpr const char* kSpecialTemplate = "ВИРОН (ОФД-В)";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Wildcard match of a whole name: "*" any run, "?" one byte; ASCII letters in any case.
bool MatchMask(std::string_view name, std::string_view mask) {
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

// The reader's faults in the tools' own words.
std::string ParseStatusText(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory: return Translate("недостаточно памяти");
    case pugi::status_unrecognized_tag: return Translate("нераспознанный тег");
    case pugi::status_bad_pi: return Translate("ошибка в объявлении или инструкции обработки");
    case pugi::status_bad_comment: return Translate("ошибка в комментарии");
    case pugi::status_bad_cdata: return Translate("ошибка в разделе CDATA");
    case pugi::status_bad_doctype: return Translate("ошибка в объявлении типа документа");
    case pugi::status_bad_pcdata: return Translate("ошибка в тексте элемента");
    case pugi::status_bad_start_element: return Translate("ошибка в открывающем теге");
    case pugi::status_bad_attribute: return Translate("ошибка в атрибуте");
    case pugi::status_bad_end_element: return Translate("ошибка в закрывающем теге");
    case pugi::status_end_element_mismatch: return Translate("закрывающий тег не соответствует открывающему");
    case pugi::status_no_document_element: return Translate("нет корневого элемента");
    default: return Translate("документ не разобран");
  }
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
  const std::string_view decl = xml.substr(0, xml.find("?>"));
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t i = at + 8;
  while (i < decl.size() && (decl[i] == ' ' || decl[i] == '=' || decl[i] == '\t')) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  const char quote = decl[i++];
  const std::size_t end = decl.find(quote, i);
  return end == std::string_view::npos ? std::string() : std::string(decl.substr(i, end - i));
}

// Converts the whole text with iconv; false at the first byte it cannot convert.
bool ConvertStrict(std::string_view in, const char* from, std::string& out, std::size_t& badOffset) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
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
  if (const std::size_t at = BadUtf8At(xml); at != std::string_view::npos)
    TemplateError(Translate("недопустимая последовательность байтов UTF-8"), at);
  return std::string(xml);
}

bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The end of the entity or character reference at pos ("&"); raises when it names no
// declared entity or a character XML cannot carry.
std::size_t CheckReference(std::string_view text, std::size_t pos) {
  const std::size_t end = text.find(';', pos);
  const std::string_view name = end == std::string_view::npos ? std::string_view() : text.substr(pos + 1, end - pos - 1);
  bool known = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
  if (!known && name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    known = !digits.empty() && digits.size() <= 8;
    for (char d : digits) {
      const int v = d >= '0' && d <= '9'          ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
      if (v < 0) known = false;
      else value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
    }
    known = known && IsXmlChar(value);
  }
  if (!known) TemplateError(Translate("недопустимая ссылка на символ или сущность"), pos);
  return end + 1;
}

// What the reader lets through but XML forbids: references to undefined entities, a bare
// "&", characters XML cannot carry, and anything but one element at the top. The reader has
// accepted the document, so its tags are whole and a plain walk finds them.
void CheckWellFormed(std::string_view text) {
  static const std::string_view kSkips[][2] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  int depth = 0, roots = 0;
  for (std::size_t i = 0; i < text.size();) {
    bool skipped = false;
    for (const auto& skip : kSkips) {
      if (text.compare(i, skip[0].size(), skip[0]) != 0) continue;
      const std::size_t end = text.find(skip[1], i + skip[0].size());
      i = end == std::string_view::npos ? text.size() : end + skip[1].size();
      skipped = true;
      break;
    }
    if (skipped) continue;
    const char c = text[i];
    if (c == '<' && text.compare(i, 9, "<!DOCTYPE") == 0) {
      int brackets = 0;
      for (++i; i < text.size() && (text[i] != '>' || brackets > 0); ++i)
        brackets += text[i] == '[' ? 1 : text[i] == ']' ? -1 : 0;
      ++i;
      continue;
    }
    if (c == '<') {
      const bool closing = i + 1 < text.size() && text[i + 1] == '/';
      std::size_t j = i + 1;
      for (char quote = 0; j < text.size(); ++j) {
        if (quote) {
          if (text[j] == quote) quote = 0;
          else if (text[j] == '&') j = CheckReference(text, j) - 1;
        } else if (text[j] == '"' || text[j] == '\'') {
          quote = text[j];
        } else if (text[j] == '>') {
          break;
        }
      }
      const bool empty = j > 0 && j < text.size() && text[j - 1] == '/';
      if (!closing && depth == 0) ++roots;
      if (closing) --depth;
      else if (!empty) ++depth;
      if (roots > 1) TemplateError(Translate("документ должен содержать ровно один корневой элемент"), i);
      i = j + 1;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') TemplateError(Translate("недопустимый символ"), i);
    if (depth == 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r')
      TemplateError(Translate("текст вне корневого элемента"), i);
    i = c == '&' ? CheckReference(text, i) : i + 1;
  }
}

}  // namespace

const char* OFDTemplateElement(int Field) { return Field >= 0 && Field < tfCount ? kElements[Field] : ""; }

bool ParseOFDTemplate(std::string_view Xml, TOFDTemplate& Values) {
  const std::string text = TemplateText(Xml);
  pugi::xml_document doc;
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!result) TemplateError(ParseStatusText(result.status), static_cast<std::size_t>(result.offset));
  CheckWellFormed(text);
  const pugi::xml_node root = doc.child(kRoot);
  if (!root) return false;
  TOFDTemplate read;
  for (int f = 0; f < tfCount; ++f) read[f] = root.child(kElements[f]).text().get();
  Values = read;
  return true;
}

std::string OFDTemplateXml(const TOFDTemplate& Values) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child(kRoot);
  for (int f = 0; f < tfCount; ++f) {
    // Control characters XML cannot carry are left out, so what is written reads back.
    std::string value;
    for (char c : Values[f])
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') value += c;
    root.append_child(kElements[f]).text() = value.c_str();
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

bool LoadOFDTemplate(const std::string& Path, TOFDTemplate& Values) {
  std::ifstream f(fs::path(Path), std::ios::binary);
  if (!f) throw std::runtime_error(Translate("Не удалось открыть файл: ") + Path);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return ParseOFDTemplate(bytes, Values);
}

void SaveOFDTemplate(const std::string& Path, const TOFDTemplate& Values) {
  const fs::path path = fs::path(Path);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  WriteFileAtomically(Path, OFDTemplateXml(Values));
}

std::vector<std::string> FindTemplateFiles(const std::string& Folder, std::string_view Masks) {
  std::vector<std::string_view> masks;
  for (std::size_t start = 0; start <= Masks.size();) {
    const std::size_t end = std::min(Masks.find(';', start), Masks.size());
    if (end > start) masks.push_back(Masks.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(Folder), ec), last; !ec && it != last; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (std::any_of(masks.begin(), masks.end(), [&](std::string_view m) { return MatchMask(name, m); }))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  for (const auto& name : names) paths.push_back((fs::path(Folder) / fs::path(name)).string());
  return paths;
}

void OrderTemplates(std::vector<std::string>& Paths) {
  for (std::size_t i = Paths.size(); i-- > 0;) {
    if (Paths[i].find(kSpecialTemplate) == std::string::npos) continue;
    if (i > 0) std::rotate(Paths.begin(), Paths.begin() + static_cast<std::ptrdiff_t>(i), Paths.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return;
  }
}
