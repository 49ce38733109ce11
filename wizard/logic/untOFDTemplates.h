#pragma once
// OFD parameter templates: small XML files (root "OFDParams", nine text children) that keep
// the OFD values of the OFD page, and the listing of the templates folder.

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The nine values in the file's element order.
enum TOFDTemplateField {
  tfOFDServer, tfOFDPort, tfOFDName, tfOFDUrl, tfINNOFD, tfTaxOfficeURL, tfServerKM, tfPortKM, tfSenderEmail,
  tfCount
};
using TOFDTemplate = std::array<std::string, tfCount>;

// The element name of a field.
const char* OFDTemplateElement(int Field);

// Reads a template document. False (Values untouched) when it has no root "OFDParams"; a
// missing child gives an empty text. A document XML refuses, or one with a document type
// declaration, raises with the fault and where it lies, and leaves Values untouched.
bool ParseOFDTemplate(std::string_view Xml, TOFDTemplate& Values);
// The document for Values: UTF-8 with its declaration, indented.
std::string OFDTemplateXml(const TOFDTemplate& Values);

bool LoadOFDTemplate(const std::string& Path, TOFDTemplate& Values);
// Writes the template; the folder is created when missing.
void SaveOFDTemplate(const std::string& Path, const TOFDTemplate& Values);

// The files of Folder (the folder itself, not below) whose names match any of the masks
// separated by ";" ("*" and "?", letter case ignored), sorted by name.
std::vector<std::string> FindTemplateFiles(const std::string& Folder, std::string_view Masks);
// The listing order: the last path naming the template "ВИРОН (ОФД-В)" moves to the front.
void OrderTemplates(std::vector<std::string>& Paths);
