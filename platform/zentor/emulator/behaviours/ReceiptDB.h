#pragma once
// The driver's receipt database: fiscal documents the driver keeps in files on the
// computer, by FN serial number. A shift query starts a walk that the next-document
// methods step through; past its last document they answer kEndOfDocuments (-41)
// until a new query. Tests fill World::instance().state<ReceiptDatabase>().

#include <map>
#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

constexpr int kDBDocumentNotFound = -40;
constexpr int kDBNotFound = -42;

// The FN serial number of the register, used when SerialNumber is empty.
inline constexpr const char* kRegisterFNSerial = "9999078900001234";

struct DBDocument {
  int number = 0;
  int session = 0;
  int docType = 1;  // receipts: 1 sale, 2 purchase, 3 sale return, 4 purchase return
  std::string fiscalSign;
  TDateTime dateTime;
  Currency summ;
  std::string text;  // as the document prints, lines separated by "\n"
};

// A few documents of shifts 1 and 2, so the pages find something on a fresh register.
std::vector<DBDocument> sampleDBDocuments();

struct ReceiptDatabase {
  // The folder of the driver's setting; a DBFilePath other than it finds no database.
  std::string folder = "C:\\ProgramData\\KESTROM\\Zentor\\DB";
  // Documents by FN serial number; the register's own FN is used when SerialNumber is empty.
  std::map<std::string, std::vector<DBDocument>> documents{{kRegisterFNSerial, sampleDBDocuments()}};
  // A walk per driver object: the documents of the queried shift and the next one to give.
  struct Walk {
    std::vector<DBDocument> documents;
    size_t next = 0;
  };
  std::map<int, Walk> walks;
};


}  // namespace zentor
