#pragma once
// Texts of the codes the fiscal storage (FN) reports: document types and error codes.

#include <string>

// Type of the document found by number (FN document search).
std::string FNFindDocumentTypeToStr(int Code);
// Type of the document open in the FN (FN status).
std::string FNStatusDocumentTypeToStr(int Code);
// FN error code, as the key-update results report it.
std::string GetFNErrorDescription(int Code);
