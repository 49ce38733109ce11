// ReadModelParamValue and ReadModelParam: the model's capabilities and numbers.
#include "ModelParams.h"

#include <iterator>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FontMetrics.h"
#include "Tables.h"

namespace zentor {

namespace {

// Keys are parameter numbers. Numbers 58 to 70 and 74 are never filled, so a request for them
// answers kBadParam. flag stores a bool variant and num an int64 variant, each with its
// description.
void fill(ModelParams& mp, const Device& d) {
  auto flag = [&](int n, const char* text, bool v) { mp.params[n] = {text, TVariant(v)}; };
  auto num = [&](int n, const char* text, int64_t v) { mp.params[n] = {text, TVariant(v)}; };
  // A locally built PrinterFonts, not d.state<PrinterFonts>(), so the widths in parameters 24, 25
  // and 56 do not follow a change to the device's own fonts.
  const PrinterFonts fonts;
  flag(1, "Датчик контрольной ленты", false);
  flag(2, "Оптический датчик контрольной ленты", false);
  flag(3, "Рычаг термоголовки контрольной ленты", false);
  flag(4, "Датчик чековой ленты", true);
  flag(5, "Оптический датчик чековой ленты", true);
  flag(6, "Рычаг термоголовки чековой ленты", true);
  flag(7, "Верхний датчик подкладного документа", false);
  flag(8, "Нижний датчик подкладного документа", false);
  flag(9, "Датчик крышки", true);
  flag(10, "Датчик переполнения ЭКЛЗ", false);
  flag(11, "Начисление налогов", true);
  num(12, "Поле начисления налогов", 1);
  flag(13, "Денежный ящик вместо презентера", false);
  flag(14, "Датчик денежного ящика", true);
  flag(15, "Датчик бумаги на входе презентера", false);
  flag(16, "Датчик бумаги на выходе презентера", false);
  flag(17, "Презентер", false);
  flag(18, "Команды презентера", false);
  flag(19, "Купюроприемник", false);
  flag(20, "Подкладной документ", false);
  flag(21, "Нефискальный документ", true);
  flag(22, "Контрольная лента", false);
  flag(23, "Налоговая клавиатура", false);
  num(24, "Символов в строке шрифта 1", fontLineWidth(fonts.fonts[0]));
  num(25, "Символов в строке шрифта 2", fontLineWidth(fonts.fonts[1]));
  flag(26, "Обратный порядок байт в строке графики", false);
  num(27, "Первая линия графики", 1);
  flag(28, "Кассовое ядро", false);
  num(29, "Количество цифр ИНН", 12);
  num(30, "Количество цифр РНМ", 10);
  num(31, "Количество цифр заводского номера", 10);
  num(32, "Идентификатор модели", d.modelId);
  num(33, "Количество отделов", 16);
  flag(34, "Электронный журнал", false);
  flag(35, "Отрезчик", true);
  num(36, "Пароль налогового инспектора по умолчанию", 0);
  num(37, "Пароль системного администратора по умолчанию", 30);
  num(38, "Количество цифр длинного РНМ", 16);
  num(39, "Количество цифр длинного заводского номера", 16);
  flag(40, "Блокировка паролем налогового инспектора", false);
  flag(41, "Ведущие нули в ИНН", true);
  flag(42, "Ведущие нули в РНМ", true);
  num(43, "Количество типов оплаты", 16);
  flag(44, "Альтернативный протокол", false);
  flag(45, "Перенос строк нефискального документа", true);
  flag(46, "Перенос строк нефискального документа со шрифтом", true);
  flag(47, "Перенос строк фискального документа", true);
  flag(48, "Перенос строк фискального документа со шрифтом", true);
  flag(49, "Старший кассир", false);
  flag(50, "Результат последней печати", true);
  flag(51, "Загрузка графики блоками", true);
  flag(52, "Описание ошибок устройством", true);
  num(53, "Максимальная длина команды", 256);
  flag(54, "Флаги печати графики", true);
  num(55, "Максимальная ширина строки", 96);
  num(56, "Ширина печати в точках", fonts.fonts[0].printWidth);
  flag(57, "СКНО", false);
  flag(71, "Фискальный накопитель", true);
  num(72, "Номер таблицы ФН", kFSTable);
  num(73, "Номер таблицы ОФД", kOFDTable);
  num(75, "Номер таблицы автомата", kAutomatTable);
}

}  // namespace

// Fills only on first use. Because filled then stays true, a value a test changes afterwards is
// kept rather than refilled.
ModelParams& modelParams(Device& d) {
  ModelParams& mp = d.state<ModelParams>();
  if (!mp.filled) {
    fill(mp, d);
    mp.filled = true;
  }
  return mp;
}

// peek can give null when the state does not exist yet. A filled state is returned as it is;
// otherwise modelParams creates and fills it.
const ModelParams& readModelParams(Device& d) {
  const ModelParams* mp = d.peek<ModelParams>();
  return mp && mp->filled ? *mp : modelParams(d);
}

void registerModelParamBehaviours(World& w) {
  w.addBehaviour("ReadModelParamValue", [](CallContext& c) {
    const auto& params = readModelParams(*c.device()).params;
    auto it = params.find(c.getInt("ModelParamNumber"));
    // An unknown number clears both outputs, so no value from an earlier call stays in the
    // properties.
    if (it == params.end()) {
      c.set<PropType::Variant>("ModelParamValue", TVariant{});
      c.setStr("ModelParamDescription", "");
      return static_cast<int>(kBadParam);
    }
    c.set<PropType::Variant>("ModelParamValue", it->second.value);
    c.setStr("ModelParamDescription", it->second.description);
    return static_cast<int>(kOk);
  });
  // The parameters by position, in number order; GetDeviceMetrics gives their count.
  w.addBehaviour("ReadModelParam", [](CallContext& c) {
    const auto& params = readModelParams(*c.device()).params;
    const int index = c.getInt("ModelParamIndex");
    // The map is ordered by number, and std::next walks it linearly. With 61 entries, index 0
    // gives number 1, index 56 gives 57, index 57 gives 71, and 60 is the last valid index.
    if (index < 0 || index >= static_cast<int>(params.size())) return static_cast<int>(kBadParam);
    auto it = std::next(params.begin(), index);
    c.setInt("ModelParamNumber", it->first);
    c.set<PropType::Variant>("ModelParamValue", it->second.value);
    c.setStr("ModelParamDescription", it->second.description);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
