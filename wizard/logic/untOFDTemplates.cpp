#include "untOFDTemplates.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "Translation.h"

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

}  // namespace

const char* OFDTemplateElement(int Field) { return Field >= 0 && Field < tfCount ? kElements[Field] : ""; }

bool ParseOFDTemplate(std::string_view Xml, TOFDTemplate& Values) {
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(Xml.data(), Xml.size());
  if (!result)
    throw std::runtime_error(Translate("Ошибка в файле шаблона: ") + result.description() + " (" +
                             std::to_string(result.offset) + ")");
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
  for (int f = 0; f < tfCount; ++f) root.append_child(kElements[f]).text() = Values[f].c_str();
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
  const std::string xml = OFDTemplateXml(Values);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  if (f) f.close();
  if (!f) throw std::runtime_error(Translate("Не удалось записать файл: ") + Path);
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
