/*
 * Resets the job inputs of a registration record and lays out its registration report on a slip.
 * The bit sets for tax systems, work modes, extended modes and agent signs each become one line
 * per set bit, using the label tables below. BuildRegReport first writes label-value pairs through
 * TSlip::AddPair, so their layout follows the slip's alignment setting, and then appends the bit
 * lists.
 */
#include "untRegParams.h"

#include <cstdio>

#include "untChecks.h"

namespace {

// Entry n labels bit n of TaxSystem, so the order must follow TTaxSystemBit; the leading blank
// indents each line under its heading.
constexpr const char* kTaxSystems[] = {
    " [ОСН]", " [УСН доход]", " [УСН доход минус расход]", " [ЕНВД]", " [ЕСХН]", " [ПСН]",
};

// Indexed by TWorkModeBit; BuildRegReport reads it with bit < 8, so it must keep all eight
// entries.
constexpr const char* kWorkModes[] = {
    " [Шифрование]",
    " [Автономный режим]",
    " [Автоматический режим]",
    " [Примен. в сф. услуг]",
    " [Режим БСО]",
    " [Примен. в Интернет]",
    " [ККТ в общественном питании]",
    " [Оптовая торговля с организациями и ИП]",
};

// Bits 0 to 3 are where CustomerWorkModeEx puts the file's excise, games, lottery and
// printer-in-automat flags.
constexpr const char* kWorkModesEx[] = {
    " [Продажа подакцизного товара]",
    " [Проведение азартных игр]",
    " [Проведение лотереи]",
    " [Установка принтера в автомате]",
    " [Торговля маркированными товарами]",
    " [Ломбардная деятельность]",
    " [Страховая деятельность]",
    " [ККТ с торговым автоматом]",
};

// Only seven entries, so bit 7 of Agent is never printed.
constexpr const char* kAgents[] = {
    " [Банк. плат. агент]", " [Банк. плат. субагент]", " [Плат. агент]", " [Плат. субагент]",
    " [Поверенный]",        " [Комиссионер]",          " [Агент]",
};

struct TReasonEx {
  int bit;
  const char* text;
};

// Listed by bit rather than indexed, because bits 22 to 30 have no text; a set bit missing from
// this list prints nothing.
constexpr TReasonEx kReasonsEx[] = {
    {0, "Замена фискального накопителя"},
    {1, "Замена оператора фискальных данных"},
    {2, "Изменение наименования пользователя контрольно-кассовой техники"},
    {3, "Изменение адреса и (или) места установки (применения) контрольно-кассовой техники"},
    {4, "Перевод ККТ из автономного режима в режим передачи данных"},
    {5, "Перевод ККТ из режима передачи данных в автономный режим"},
    {6, "Изменение версии модели ККТ"},
    {7, "Изменение перечня систем налогообложения, применяемых при осуществлении расчетов"},
    {8, "Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ"},
    {9, "Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)"},
    {10, "Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим"},
    {11, "Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО"},
    {12, "Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО"},
    {13, "Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО"},
    {14, "Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)"},
    {15, "Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента"},
    {16, "Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента"},
    {17, "Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр"},
    {18, "Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр"},
    {19, "Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей"},
    {20, "Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей"},
    {21, "Изменение версии ФФД"},
    {31, "Иные причины"},
};

// One line per set bit, in bit order.
template <std::size_t N>
void addBits(TSlip& slip, unsigned value, const char* const (&texts)[N]) {
  // N comes from the array, so bits past the table are ignored. TaxSystem 0x45 (bits 0, 2, 6)
  // prints only the ОСН and УСН доход минус расход lines, and a field still at RegNotSet (255)
  // prints every label of its table.
  for (std::size_t bit = 0; bit < N; ++bit)
    if ((value >> bit) & 1) slip.AddStr(texts[bit], false);
}

}  // namespace

// FirstTime, NewFN, OFDEnabled, the serials, the document fields and the Q7 fields keep their
// values. The bit sets and codes take RegNotSet (255), not 0, which differs from an empty choice.
void ClearRegParams(TRegParams& p) {
  p.INN.clear();
  p.RNM.clear();
  p.User.clear();
  p.Cashier.clear();
  p.Address.clear();
  p.TaxSystem = RegNotSet;
  p.Agent = RegNotSet;
  p.WorkMode = RegNotSet;
  p.WorkModeEx = RegNotSet;
  p.AutomatNumber.clear();
  p.ReasonCode = RegNotSet;
  p.FFD = RegNotSet;
  p.TaxOfficeURL.clear();
  p.SenderEmail.clear();
  p.PayPlace.clear();
  p.OFDName.clear();
  p.OFDUrl.clear();
  p.OFDINN.clear();
  p.OFDServer.clear();
  p.OFDPort = 0;
  p.CashierINN.clear();
  // Inputs of a job too: a later job that does not ask for them must not write an earlier one's.
  p.ReasonCodesEx = 0;
  p.ServerKM.clear();
  p.PortKM = 0;
}

std::string RegDateTimeToStr(zentor::TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(value, y, mo, d, h, mi, s, ms);
  char buf[64];
  // Each field is zero-padded to two digits, the year to four; milliseconds are dropped, giving 19
  // characters.
  std::snprintf(buf, sizeof buf, "%.2d.%.2d.%.4d %.2d:%.2d:%.2d", d, mo, y, h, mi, s);
  return buf;
}

// The heading is written even for mask 0. Mask 0x3 adds the lines for bits 0 and 1, each as two
// blanks, the bit number and its text in brackets.
void AddReasonCodesEx(TSlip& slip, std::uint32_t mask) {
  slip.AddStr("Расширенные коды причин изменения сведений о ККТ:", false);
  for (const TReasonEx& r : kReasonsEx)
    if ((mask >> r.bit) & 1)
      slip.AddStr("  " + std::to_string(r.bit) + " [" + r.text + "]", false);
}

// The pairs always come in the same order, followed by the three bit lists. The chosen reason
// prints only for a re-registration without a new FN, the extended reasons only for a
// re-registration with FFD above 2, and the marking server only with FFD 4.
void BuildRegReport(TSlip& slip, const TRegParams& p, bool withHeader) {
  if (withHeader) {
    slip.AddStr("ОТЧЕТ О РЕГИСТРАЦИИ", true);
    slip.AddPair("Дата, Время:", RegDateTimeToStr(p.DateTime));
    slip.AddPair("Номер ФД:", std::to_string(p.DocNumber));
    slip.AddPair("ФПД:", p.FiscalSign);
  }
  slip.AddPair("РНМ ККТ:", p.RNM);
  slip.AddPair("ЗН ККТ:", p.KKTSerial);
  slip.AddPair("ЗН ФН:", p.FNSerial);
  slip.AddPair("Пользователь:", p.User);
  slip.AddPair("ИНН пользователя:", p.INN);
  slip.AddPair("Кассир:", p.Cashier);
  if (!p.CashierINN.empty()) slip.AddPair("ИНН кассира:", p.CashierINN);
  slip.AddPair("Адрес расчета:", p.Address);
  slip.AddPair("Место расчета:", p.PayPlace);
  slip.AddPair("E-mail отправит.:", p.SenderEmail);
  slip.AddPair("Сайт налог. органа:", p.TaxOfficeURL);
  slip.AddPair("Версия ФФД:", FFDName(p.FFD));
  // With a new FN the reason sent is always 1 (SentReasonCode), so no chosen reason is shown.
  if (!p.FirstTime && !p.NewFN) slip.AddPair("Причина перерегистр.:", ReasonCodeText(p.ReasonCode));
  if (!p.FirstTime && p.FFD > 2) AddReasonCodesEx(slip, p.ReasonCodesEx);
  slip.AddPair("Имя ОФД:", p.OFDName);
  slip.AddPair("ИНН ОФД:", p.OFDINN);
  if (!p.OFDUrl.empty()) slip.AddPair("Сайт ОФД:", p.OFDUrl);
  slip.AddPair("Сервер ОФД:", p.OFDServer);
  slip.AddPair("Порт ОФД:", std::to_string(p.OFDPort));
  if (p.FFD == 4) {
    slip.AddPair("Сервер КМ:", p.ServerKM);
    slip.AddPair("Порт КМ:", std::to_string(p.PortKM));
  }

  slip.AddStr("Системы налогообложения", false);
  addBits(slip, p.TaxSystem, kTaxSystems);

  slip.AddStr("Режим работы", false);
  // Written out instead of using addBits so that the automat number follows directly after the
  // automatic-mode line.
  for (int bit = 0; bit < 8; ++bit) {
    if (!((p.WorkMode >> bit) & 1)) continue;
    slip.AddStr(kWorkModes[bit], false);
    if (bit == wmAutomatic) slip.AddPair(" Номер автомата", p.AutomatNumber);
  }
  addBits(slip, p.WorkModeEx, kWorkModesEx);

  slip.AddStr("Признак агента", false);
  // RegisteredAgent is 0 unless FFD is 2, so any other version prints "Нет" whatever Agent holds.
  if (p.RegisteredAgent() == 0)
    slip.AddStr(" Нет", false);
  else
    addBits(slip, p.RegisteredAgent(), kAgents);
}
