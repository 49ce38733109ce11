// Texts of the result codes that the emulator's core and first behaviours answer.
// Behaviours with codes of their own add their texts where they register.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerDescriptions(World& w) {
  w.addDescription(kOk, "Ошибок нет");
  w.addDescription(kNoLink, "Нет связи");
  w.addDescription(kInvalidValue, "Некорректное значение параметра");
  w.addDescription(kEndOfData, "Данные отсутствуют");
  w.addDescription(kDocumentPrinting, "Идет печать предыдущего документа");
  w.addDescription(kBadParam, "Некорректный параметр в команде");
  w.addDescription(kNotSupported, "Команда не поддерживается устройством");
  w.addDescription(kPrinting, "Идет печать, повторите команду");
  w.addDescription(kBusy, "Идет печать предыдущей команды");
  w.addDescription(kEndOfTables, "Таблица не определена");
  w.addDescription(kEndOfDocuments, "Документы смены закончились");
}

}  // namespace zentor
