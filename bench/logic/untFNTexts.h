#pragma once
// Texts of the FN documents, OFD and marking pages: document types, the OFD's error codes,
// every flag word and code of the marking-code commands, the "<0x1D>" notation of the
// group separator, and the percentages of the archive loops. Qt-free; texts are UTF-8
// after the translation layer. Multi-line texts are joined by '\n'.

#include <cstdint>
#include <string>
#include <string_view>

// "чек прихода", "откр. смены №5", ...: the base text by DocType, a suffix by CheckType for
// receipts (3, 4, 31, 41) and the session number for shift documents (2, 5).
std::string FNDocumentTypeToStr(int DocType, int CheckType, int SessionNumber);
bool FNDocumentHasSum(int DocType);

// "0, Нет ошибок" with the flag 0, else the code, ", " and its text.
std::string OFDErrorToStr(int ErrorFlag, int Code);

std::string CheckItemLocalResultToStr(int Value);
std::string CheckItemLocalErrorToStr(int Value);
std::string MarkingTypeToStr2(int Value);
std::string KMServerErrorCodeToStr(int Value);
std::string KMServerCheckingStatusToStr(int Value);
std::string ReasonErrorToStr(int Value);
std::string MarkingTypeexToStr(int Value);
// The marking type; a DataMatrix code adds ": " and the extended type's text.
std::string MarkingTypeToStr(int MarkingType, int MarkingTypeEx);
std::string MCCheckStatusToStr(int Value);
std::string MCNotificationStatusToStr(int Value);
std::string MCStorageSizeToStr(int Value);
std::string MessageStateToStr(int Value);

// The group separator as typed and shown: six characters "<0x1D>".
inline constexpr std::string_view GSNotation = "<0x1D>";
// Every GS byte shown as "<0x1D>".
std::string GSToNotation(std::string_view Text);
// Every "<0x1D>", in any letter case, back to the GS byte.
std::string NotationToGS(std::string_view Text);
// The text without its line breaks (CR and LF).
std::string RemoveLineBreaks(std::string_view Text);

// Numerator * 100 / Denominator rounded to the nearest whole number, a half to the even
// neighbour; 0 for a denominator of 0 or below.
int64_t PercentOf(int64_t Numerator, int64_t Denominator);
