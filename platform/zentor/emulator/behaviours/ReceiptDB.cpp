// The driver's receipt database: find a document, print it, walk one shift's documents.
#include "ReceiptDB.h"

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Printing.h"

namespace zentor {

std::vector<DBDocument> sampleDBDocuments() {
  return {
      {1, 1, 0, "0000000000", encodeDateTime(2026, 12, 1, 9, 0), Currency{}, "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ\nСМЕНА 1"},
      {2, 1, 1, "1234567890", encodeDateTime(2026, 12, 1, 9, 15), Currency::fromRaw(1234500),
       "КАССОВЫЙ ЧЕК\nПРИХОД\nТовар 1\nИТОГ =123.45"},
      {3, 1, 3, "2345678901", encodeDateTime(2026, 12, 1, 10, 40), Currency::fromUnits(50),
       "КАССОВЫЙ ЧЕК\nВОЗВРАТ ПРИХОДА\nТовар 1\nИТОГ =50.00"},
      {4, 1, 0, "3456789012", encodeDateTime(2026, 12, 1, 20, 0), Currency{}, "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ\nСМЕНА 1"},
      {5, 2, 2, "4567890123", encodeDateTime(2026, 12, 2, 9, 30), Currency::fromRaw(99900),
       "КАССОВЫЙ ЧЕК\nРАСХОД\nТовар 2\nИТОГ =9.99"},
  };
}

namespace {

// The documents the query names, or an error code: the FN serial number, else the
// register's own (which needs the link), and the folder, else the driver's setting.
int findDatabase(CallContext& c, const std::vector<DBDocument>*& out) {
  // The folder is checked before the serial number, and an empty DBFilePath means the driver's
  // folder. A held port is reported before a missing link, and neither matters when SerialNumber
  // is given.
  auto& db = c.world.state<ReceiptDatabase>();
  const std::string path = c.getStr("DBFilePath");
  if (!path.empty() && path != db.folder) return kDBNotFound;
  std::string serial = c.getStr("SerialNumber");
  if (serial.empty()) {
    if (c.world.registerHeld()) return kPortHeld;
    if (!c.device()) return kNoLink;
    serial = kRegisterFNSerial;
  }
  auto it = db.documents.find(serial);
  if (it == db.documents.end()) return kDBNotFound;
  out = &it->second;
  return kOk;
}

void publish(CallContext& c, const DBDocument& d) {
  c.setInt("DocumentNumber", d.number);
  c.setInt("SessionNumber", d.session);
  c.setInt("DBDocType", d.docType);
  c.setStr("FiscalSignAsString", d.fiscalSign);
  // Date and Time each carry their part of the document's date-time.
  const double day = static_cast<double>(static_cast<long long>(d.dateTime.value));
  c.set<PropType::DateTime>("Date", TDateTime{day});
  c.set<PropType::DateTime>("Time", TDateTime{d.dateTime.value - day});
  c.set<PropType::Currency>("Summ1", d.summ);
  c.setStr("StringForPrinting", d.text);
}

int findDocument(CallContext& c, const DBDocument*& out) {
  const std::vector<DBDocument>* docs = nullptr;
  if (int rc = findDatabase(c, docs); rc != kOk) return rc;
  const int number = c.getInt("DocumentNumber");
  // This is a linear scan. The first document with the number wins, so a later duplicate number is
  // never found.
  for (const auto& d : *docs)
    if (d.number == number) {
      out = &d;
      return kOk;
    }
  return kDBDocumentNotFound;
}

// The next document of the object's walk, or kEndOfDocuments.
int nextDocument(CallContext& c, DBDocument& out) {
  // Walks are keyed by the driver object's id, so each object steps through its own query. Without
  // a query there is no walk, and the answer is kEndOfDocuments.
  auto& walks = c.world.state<ReceiptDatabase>().walks;
  auto it = walks.find(c.state.id);
  if (it == walks.end() || it->second.next >= it->second.documents.size()) return kEndOfDocuments;
  // The document is copied before next advances. Past the last one, next stays at the end, so
  // every later call answers kEndOfDocuments until a new query replaces the walk.
  out = it->second.documents[it->second.next++];
  return kOk;
}

}  // namespace

void registerReceiptDBBehaviours(World& w) {
  w.addDescription(kDBDocumentNotFound, "Документ не найден в БД чеков");
  w.addDescription(kDBNotFound, "БД чеков не найдена");
  // The database lives on the computer: only the register's own FN serial number and
  // printing need the link.
  for (const char* m : {"DBFindDocument", "DBQueryDocumentsInSession", "DBGetNextDocument"}) w.markLocal(m);

  w.addBehaviour("DBFindDocument", [](CallContext& c) {
    const DBDocument* d = nullptr;
    if (int rc = findDocument(c, d); rc != kOk) return rc;
    publish(c, *d);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("DBPrintDocument", [](CallContext& c) {
    const DBDocument* d = nullptr;
    if (int rc = findDocument(c, d); rc != kOk) return rc;
    publish(c, *d);
    printText(*c.device(), d->text);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("DBQueryDocumentsInSession", [](CallContext& c) {
    const std::vector<DBDocument>* docs = nullptr;
    if (int rc = findDatabase(c, docs); rc != kOk) return rc;
    // A fresh Walk starts with next at 0. A session with no documents gives an empty walk, whose
    // first step already answers kEndOfDocuments.
    ReceiptDatabase::Walk walk;
    const int session = c.getInt("SessionNumber");
    for (const auto& d : *docs)
      if (d.session == session) walk.documents.push_back(d);
    // Assigning replaces any earlier walk of this object, so a new query restarts from the shift's
    // first document.
    c.world.state<ReceiptDatabase>().walks[c.state.id] = std::move(walk);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("DBGetNextDocument", [](CallContext& c) {
    DBDocument d;
    // DBGetNextDocument and DBPrintNextDocument step the same walk, so calling one after the other
    // gives consecutive documents rather than the same one twice.
    if (int rc = nextDocument(c, d); rc != kOk) return rc;
    publish(c, d);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("DBPrintNextDocument", [](CallContext& c) {
    DBDocument d;
    if (int rc = nextDocument(c, d); rc != kOk) return rc;
    publish(c, d);
    // The document's stored text is printed line by line through printText, after its fields are
    // published.
    printText(*c.device(), d.text);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
