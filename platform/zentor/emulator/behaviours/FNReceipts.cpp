// FN receipts: positions with their properties and tags, the close with sixteen payment
// sums and ten tax sums, correction receipts, the receipt's requisites, tag descriptions.
// Opening, the subtotal, cancelling, cash in and out and the copy are the receipt
// behaviours' (Receipts.cpp); a receipt they open is the one positions go to.
#include "FNReceipts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FNDocuments.h"
#include "FiscalStorage.h"
#include "Money.h"
#include "Printing.h"
#include "Receipts.h"
#include "Registers.h"
#include "Status.h"
#include "TagCodec.h"

namespace zentor {

namespace {

constexpr int kReceiptDocument = 3;
constexpr int kCorrectionDocument = 31;

// The FN's receipt types 1 income, 2 return of income, 3 expense, 4 return of expense
// against the older codes 0 sale, 1 buy, 2 return of sale, 3 return of buy.
int olderType(int fnType) {
  static const int older[] = {0, 2, 1, 3};
  return older[(fnType - 1) & 3];
}
int fnType(int olderCode) {
  static const int fn[] = {1, 3, 2, 4};
  return fn[olderCode & 3];
}
const char* fnTypeTitle(int fnType) {
  static const char* titles[] = {"ПРИХОД", "ВОЗВРАТ ПРИХОДА", "РАСХОД", "ВОЗВРАТ РАСХОДА"};
  return titles[(fnType - 1) & 3];
}

// ---- Tags the FN makes itself ----

TagRecord byteTag(int number, int value) { return fnByteTag(number, value); }
TagRecord uint32Tag(int number, uint32_t value) { return fnUInt32Tag(number, value); }
TagRecord amountTag(int number, Currency amount) { return fnAmountTag(number, amount); }
TagRecord stringTag(int number, const std::string& value) { return fnStringTag(number, value); }
TagRecord quantityTag(int number, double value) { return fnQuantityTag(number, value); }
TagRecord structuredTag(int number, std::vector<TagRecord> items) { return fnStructuredTag(number, std::move(items)); }

// ---- Paper ----

void printTag(CallContext& c, const TagRecord& t, const std::string& indent) {
  const FnTagInfo* info = fnTagInfo(t.number);
  // A tag the register does not know is kept, and shown, as its bytes.
  const std::string name = std::to_string(t.number) + (info ? std::string(" ") + info->description : "");
  if (t.type == kTagSTLV) {
    receiptLine(c, indent + name);
    for (const TagRecord& item : t.items) printTag(c, item, indent + "  ");
    return;
  }
  receiptLine(c, indent + name + ": " + (info ? literalText(tagText(t)) : hexText(t.bytes)));
}

// ---- The FN's document ----

TagRecord positionTag(const FnPosition& p);

// Operation tags sent since the last position belong to it, and print below it; without
// a position they go with the document, as after a storno, discount or charge (the position
// before it is kept as it stood). kInvalidValue, nothing bound, when the position would no
// longer fit a TLV.
int bindOperationTags(CallContext& c) {
  Device& d = *c.device();
  FiscalTags& ft = d.state<FiscalTags>();
  if (ft.operation.empty()) return kOk;
  auto& positions = fnReceipt(d).positions;
  if (positions.empty() || positions.back().entry != kFnPositionEntry) {
    ft.document.insert(ft.document.end(), ft.operation.begin(), ft.operation.end());
  } else {
    FnPosition bound = positions.back();
    bound.tags.insert(bound.tags.end(), ft.operation.begin(), ft.operation.end());
    std::string tlv;
    if (!encodeTagTlv(positionTag(bound), tlv)) return kInvalidValue;
    for (const TagRecord& t : ft.operation) printTag(c, t, "");
    positions.back() = std::move(bound);
  }
  ft.operation.clear();
  return kOk;
}

struct DocumentHead {
  int type = kReceiptDocument;
  int operationType = 1;
  Currency total;
};

// Ends the open document: the tags the client sent for it, then the FN's document with
// its number, date and sign, onto the paper and into the FN. Receipts fill the shift's
// registers; checked marking codes sold give a notification. Answers the document number.
int storeDocument(CallContext& c, const DocumentHead& head, std::vector<TagRecord> tags) {
  Device& d = *c.device();
  FiscalStorage& fs = d.state<FiscalStorage>();
  FiscalTags& sent = d.state<FiscalTags>();
  tags.insert(tags.end(), sent.document.begin(), sent.document.end());
  for (const TagRecord& t : sent.document) printTag(c, t, "");
  sent = {};

  ++fs.receiptNumber;
  tags.push_back(uint32Tag(1042, static_cast<uint32_t>(fs.receiptNumber)));
  const FnDocumentInfo& doc = makeFnDocument(d, head.type, head.operationType, head.total, std::move(tags));
  receiptLine(c, "ФД: " + std::to_string(doc.number));
  receiptLine(c, "ФП: " + std::to_string(doc.fiscalSign));
  finishReceipt(c);
  if (head.type == kReceiptDocument) countReceipt(d, head.operationType, head.total);
  MarkingState& m = d.state<MarkingState>();
  if (!m.accepted.empty()) {
    queueSaleNotification(d, doc, m.accepted);
    m.accepted.clear();
  }

  c.setInt("DocumentNumber", doc.number);
  c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
  c.setInt("ReceiptNumber", fs.receiptNumber);
  return doc.number;
}

// The payment sums of a close, each printed when set: their tags and the sum paid.
struct Payments {
  Currency cash, electronic, advance, credit, other, paid;
};

bool readPayments(CallContext& c, Payments& p) {
  for (int n = 1; n <= 16; ++n) {
    const Currency s = c.get<PropType::Currency>("Summ" + std::to_string(n));
    if (s.raw < 0) return false;
    p.paid.raw += s.raw;
    if (n == 1) p.cash = s;
    else if (n <= 13) p.electronic.raw += s.raw;
    else if (n == 14) p.advance = s;
    else if (n == 15) p.credit = s;
    else p.other = s;
  }
  return true;
}

// The paper shows the cash handed over and the change; the FN holds the cash part of the
// total (1031), so that its payment sums add up to the total.
void addPaymentTags(CallContext& c, const Payments& p, Currency change, std::vector<TagRecord>& tags) {
  const struct {
    int tag;
    const char* title;
    Currency sum;
  } rows[] = {{1031, "НАЛИЧНЫМИ", p.cash},  {1081, "БЕЗНАЛИЧНЫМИ", p.electronic}, {1215, "АВАНС", p.advance},
              {1216, "КРЕДИТ", p.credit}, {1217, "ВСТР. ПРЕДОСТАВЛЕНИЕ", p.other}};
  for (const auto& r : rows) {
    tags.push_back(amountTag(r.tag, r.tag == 1031 ? Currency::fromRaw(r.sum.raw - change.raw) : r.sum));
    if (r.sum.raw != 0) receiptLine(c, std::string(r.title) + " =" + amountText(r.sum));
  }
  if (change.raw != 0) receiptLine(c, "СДАЧА =" + amountText(change));
}

// The ten tax sums of a close (TaxValue1..10) or of a correction (Summ7..12, Summ17..20).
std::vector<Currency> taxSums(CallContext& c, bool correction) {
  std::vector<Currency> sums;
  for (int i = 0; i < 10; ++i) {
    const int n = correction ? (i < 6 ? 7 + i : 11 + i) : i + 1;
    sums.push_back(c.get<PropType::Currency>((correction ? "Summ" : "TaxValue") + std::to_string(n)));
  }
  return sums;
}
bool validTaxes(const std::vector<Currency>& sums) {
  return std::none_of(sums.begin(), sums.end(), [](Currency s) { return s.raw < 0; });
}

// The first six tax sums have tags of their own; the other four go out only when the
// client asks for them.
void addTaxes(CallContext& c, const std::vector<Currency>& sums, bool extra, std::vector<TagRecord>& tags) {
  static const char* names[] = {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110",
                                "НДС 5%",  "НДС 7%",  "НДС 5/105", "НДС 7/107"};
  for (size_t i = 0; i < sums.size(); ++i) {
    if (i >= 6 && !extra) break;
    if (i < 6) tags.push_back(amountTag(1102 + static_cast<int>(i), sums[i]));
    if (sums[i].raw != 0) receiptLine(c, std::string("СУММА ") + names[i] + " =" + amountText(sums[i]));
  }
}

bool oneTaxSystem(int sno) { return sno > 0 && sno <= 0x20 && (sno & (sno - 1)) == 0; }

// ---- Behaviours ----

int fnOperation(CallContext& c) {
  FnPosition p;
  p.checkType = c.getInt("CheckType");
  p.paymentTypeSign = c.getInt("PaymentTypeSign");
  p.paymentItemSign = c.getInt("PaymentItemSign");
  p.tax = c.getInt("Tax1");
  p.department = c.getInt("Department");
  p.measureUnit = c.getInt("MeasureUnit");
  p.productAssignedStatus = c.getInt("ProductAssignedStatus");
  p.price = c.get<PropType::Currency>("Price");
  p.quantity = c.get<PropType::Double>("Quantity");
  p.divisional = c.getBool("DivisionalQuantity");
  // The name as the register takes it: what the FN holds is what the paper shows.
  p.name = printedText(c.getStr("StringForPrinting"));
  if (p.checkType < 1 || p.checkType > 4 || p.paymentTypeSign < 1 || p.paymentTypeSign > 7 || p.paymentItemSign < 1 ||
      p.paymentItemSign > 33 || p.tax < 0 || p.tax > 10 || p.department < 0 || p.department > 16 ||
      p.measureUnit < 0 || p.measureUnit > 255 || p.productAssignedStatus < 0 || p.productAssignedStatus > 255 ||
      p.price.raw < 0 || !fnTextFits(1030, p.name))
    return kBadParam;
  // A fractional quantity is numerator over denominator, both whole numbers.
  std::optional<Currency> sum;
  if (p.divisional) {
    p.numerator = c.getStr("Numerator");
    p.denominator = c.getStr("Denominator");
    auto digits = [](const std::string& s) {
      return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    if (!digits(p.numerator) || !digits(p.denominator)) return kBadParam;
    const int64_t num = std::stoll(p.numerator), den = std::stoll(p.denominator);
    if (num <= 0 || den <= 0 || num > den) return kBadParam;
    sum = priceTimes(p.price, num, den);
  } else {
    // A quantity that rounds to nothing is refused as nothing is.
    if (!(p.quantity > 0 && p.quantity <= 1e9)) return kBadParam;
    p.quantity = registerQuantity(*c.device(), p.quantity);
    if (p.quantity <= 0) return kBadParam;
    sum = quantitySum(p.price, p.quantity);
  }
  if (c.getBool("Summ1Enabled")) sum = wholeKopecks(c.get<PropType::Currency>("Summ1"));
  if (!sum || sum->raw < 0) return kBadParam;
  p.amount = *sum;
  p.taxValueEnabled = c.getBool("TaxValueEnabled");
  if (p.taxValueEnabled) p.taxValue = c.get<PropType::Currency>("TaxValue");

  Device& d = *c.device();
  ReceiptState& rs = receiptState(d);
  const std::optional<Currency> total = addSums(rs.open ? rs.total : Currency{}, p.amount);
  if (!total) return kBadParam;
  if (!rs.open) {
    if (const int rc = openReceipt(c, olderType(p.checkType), fnTypeTitle(p.checkType))) return rc;
  } else if (rs.type != olderType(p.checkType)) {
    return kReceiptOpen;
  }
  if (const int rc = bindOperationTags(c)) return rc;

  if (!p.name.empty()) receiptLine(c, literalText(p.name));
  const std::string quantity = p.divisional ? p.numerator + "/" + p.denominator : quantityText(d, p.quantity);
  receiptLine(c, quantity + " X " + amountText(p.price));
  receiptLine(c, "=" + amountText(p.amount));
  rs.total = *total;
  ++rs.items;
  fnReceipt(d).positions.push_back(std::move(p));
  return kOk;
}

// The tags of a position, in the order the FN keeps them.
TagRecord positionTag(const FnPosition& p) {
  std::vector<TagRecord> items{stringTag(1030, p.name), amountTag(1079, p.price)};
  if (p.divisional)
    items.push_back(structuredTag(1291, {stringTag(1293, p.numerator), stringTag(1294, p.denominator)}));
  else
    items.push_back(quantityTag(1023, p.quantity));
  items.push_back(amountTag(1043, p.amount));
  items.push_back(byteTag(1199, p.tax));
  if (p.taxValueEnabled) items.push_back(amountTag(1200, p.taxValue));
  items.push_back(byteTag(1214, p.paymentTypeSign));
  items.push_back(byteTag(1212, p.paymentItemSign));
  items.push_back(byteTag(2108, p.measureUnit));
  if (p.productAssignedStatus != 0) items.push_back(byteTag(2110, p.productAssignedStatus));
  items.insert(items.end(), p.tags.begin(), p.tags.end());
  return structuredTag(1059, std::move(items));
}

int fnCloseCheckEx(CallContext& c) {
  Device& d = *c.device();
  ReceiptState& rs = receiptState(d);
  if (!rs.open) return kWrongMode;
  if (const int rc = fnClockCheck(d)) return rc;
  const int sno = c.getInt("TaxType");
  if (!oneTaxSystem(sno)) return kBadParam;
  Payments p;
  if (!readPayments(c, p)) return kBadParam;
  // Rounding to the rouble: whole kopecks taken off the total.
  const int64_t rounding = std::llround(c.get<PropType::Currency>("RoundingSumm").toDouble());
  if (rounding < 0 || rounding > 99) return kBadParam;
  const Currency total = Currency::fromRaw(rs.total.raw - rounding * 100);
  if (total.raw < 0) return kBadParam;
  Currency change;
  if (const int rc = checkPayments(p.paid, p.cash, total, change)) return rc;
  const std::vector<Currency> taxes = taxSums(c, false);
  if (!validTaxes(taxes)) return kBadParam;
  FnReceipt& r = fnReceipt(d);
  std::vector<FnPosition> positions;
  if (!fnSettledPositions(r, {}, positions)) return kBadParam;
  // Cash comes in on income and returns of expense, and goes out on the other two: never
  // more than the till holds (a correction receipt corrects the till as it is).
  const int type = fnType(rs.type);
  const int64_t cash = p.cash.raw - change.raw;
  const bool cashIn = type == 1 || type == 4;
  if (!cashIn && !r.correction && cash > cashInDrawer(d).raw) return kNotEnoughCash;

  if (const int rc = bindOperationTags(c)) return rc;
  fnSettledPositions(r, {}, positions);  // with the tags just bound
  std::vector<TagRecord> tags{byteTag(1054, type), amountTag(1020, total)};
  for (TagRecord& t : fnPositionTags(positions)) tags.push_back(std::move(t));
  const std::string text = c.getStr("StringForPrinting");
  if (!text.empty()) receiptLine(c, text);
  if (rounding != 0) receiptLine(c, "ОКРУГЛЕНИЕ =" + amountText(Currency::fromRaw(rounding * 100)));
  receiptLine(c, "ИТОГ =" + amountText(total));
  addPaymentTags(c, p, change, tags);
  addTaxes(c, taxes, c.getBool("AddTaxesEnabled"), tags);
  tags.push_back(byteTag(1055, sno));

  addCashInDrawer(d, cashIn ? cash : -cash);
  c.set<PropType::Currency>("Change", change);
  storeDocument(c, {r.correction ? kCorrectionDocument : kReceiptDocument, type, total}, std::move(tags));
  return kOk;
}

// A correction receipt built in one step; a receipt must not be open.
int buildCorrection(CallContext& c, bool full) {
  Device& d = *c.device();
  if (receiptState(d).open) return kReceiptOpen;
  if (const int rc = fnClockCheck(d)) return rc;
  const int sign = c.getInt(full ? "CalculationSign" : "CheckType");
  if (sign < 1 || sign > 4) return kBadParam;
  const Currency total = c.get<PropType::Currency>("Summ1");
  if (total.raw < 0) return kBadParam;
  int sno = 0, correctionType = 0;
  Payments p;
  const std::vector<Currency> taxes = taxSums(c, true);
  if (full) {
    sno = c.getInt("TaxType");
    correctionType = c.getInt("CorrectionType");
    if (!oneTaxSystem(sno) || correctionType < 0 || correctionType > 1) return kBadParam;
    const char* names[] = {"Summ2", "Summ3", "Summ4", "Summ5", "Summ6"};
    Currency* into[] = {&p.cash, &p.electronic, &p.advance, &p.credit, &p.other};
    for (int i = 0; i < 5; ++i) {
      *into[i] = c.get<PropType::Currency>(names[i]);
      if (into[i]->raw < 0) return kBadParam;
      p.paid.raw += into[i]->raw;
    }
    if (!validTaxes(taxes)) return kBadParam;
  } else {
    p.cash = p.paid = total;
  }
  // What is paid above the total is change, out of the cash as at a close.
  Currency change;
  if (const int rc = checkPayments(p.paid, p.cash, total, change)) return rc;

  if (const int rc = openReceipt(c, olderType(sign), std::string("ЧЕК КОРРЕКЦИИ ") + fnTypeTitle(sign))) return rc;
  std::vector<TagRecord> tags;
  if (full) {
    tags.push_back(byteTag(1173, correctionType));
    receiptLine(c, correctionType == 0 ? "САМОСТОЯТЕЛЬНО" : "ПО ПРЕДПИСАНИЮ");
  }
  tags.push_back(byteTag(1054, sign));
  tags.push_back(amountTag(1020, total));
  receiptLine(c, "ИТОГ =" + amountText(total));
  addPaymentTags(c, p, change, tags);
  if (full) {
    addTaxes(c, taxes, c.getBool("AddTaxesEnabled"), tags);
    tags.push_back(byteTag(1055, sno));
  }
  fnReceipt(d).correctionBegun = false;
  storeDocument(c, {kCorrectionDocument, sign, total}, std::move(tags));
  return kOk;
}

// A text of the client's as a tag of the document; the FN refuses one longer than its tag.
int sendDocumentText(CallContext& c, int number, const char* property) {
  const std::string text = c.getStr(property);
  if (!fnTextFits(number, text)) return kBadParam;
  c.device()->state<FiscalTags>().document.push_back(stringTag(number, text));
  return kOk;
}

const FnTagInfo kTags[] = {
    {1005, 7, 256, "Адрес оператора перевода"},
    {1008, 7, 64, "Телефон или электронный адрес покупателя"},
    {1009, 7, 256, "Адрес расчетов"},
    {1012, 6, 4, "Дата, время"},
    {1016, 7, 12, "ИНН оператора перевода"},
    {1017, 7, 12, "ИНН ОФД"},
    {1018, 7, 12, "ИНН пользователя"},
    {1020, 3, 6, "Сумма расчета, указанного в чеке (БСО)"},
    {1021, 7, 64, "Кассир"},
    {1023, 11, 8, "Количество предмета расчета"},
    {1026, 7, 64, "Наименование оператора перевода"},
    {1030, 7, 128, "Наименование предмета расчета"},
    {1031, 3, 6, "Сумма по чеку (БСО) наличными"},
    {1037, 7, 20, "Регистрационный номер ККТ"},
    {1038, 2, 4, "Номер смены"},
    {1040, 2, 4, "Номер ФД"},
    {1041, 7, 16, "Номер ФН"},
    {1042, 2, 4, "Номер чека за смену"},
    {1043, 3, 6, "Стоимость предмета расчета"},
    {1044, 7, 24, "Операция платежного агента"},
    {1048, 7, 256, "Наименование пользователя"},
    {1054, 0, 1, "Признак расчета"},
    {1055, 0, 1, "Применяемая система налогообложения"},
    {1057, 0, 1, "Признак агента"},
    {1059, 8, 1024, "Предмет расчета"},
    {1062, 0, 1, "Системы налогообложения"},
    {1073, 7, 19, "Телефон платежного агента"},
    {1074, 7, 19, "Телефон оператора по приему платежей"},
    {1075, 7, 19, "Телефон оператора перевода"},
    {1077, 9, 6, "ФПД"},
    {1079, 3, 6, "Цена за единицу предмета расчета"},
    {1081, 3, 6, "Сумма по чеку (БСО) безналичными"},
    {1082, 3, 6, "Сумма оплаты безналичными"},
    {1084, 8, 328, "Дополнительный реквизит пользователя"},
    {1085, 7, 64, "Наименование дополнительного реквизита пользователя"},
    {1086, 7, 256, "Значение дополнительного реквизита пользователя"},
    {1097, 2, 4, "Количество непереданных ФД"},
    {1098, 6, 4, "Дата первого из непереданных ФД"},
    {1101, 0, 1, "Код причины перерегистрации"},
    {1102, 3, 6, "Сумма НДС чека по ставке 20%"},
    {1103, 3, 6, "Сумма НДС чека по ставке 10%"},
    {1104, 3, 6, "Сумма расчета по чеку с НДС по ставке 0%"},
    {1105, 3, 6, "Сумма расчета по чеку без НДС"},
    {1106, 3, 6, "Сумма НДС чека по расч. ставке 20/120"},
    {1107, 3, 6, "Сумма НДС чека по расч. ставке 10/110"},
    {1117, 7, 64, "Адрес электронной почты отправителя чека"},
    {1118, 2, 4, "Количество кассовых чеков (БСО) за смену"},
    {1171, 7, 19, "Телефон поставщика"},
    {1173, 0, 1, "Тип коррекции"},
    {1178, 6, 4, "Дата совершения корректируемого расчета"},
    {1179, 7, 32, "Номер предписания налогового органа"},
    {1187, 7, 256, "Место расчетов"},
    {1199, 0, 1, "Ставка НДС"},
    {1200, 3, 6, "Сумма НДС за предмет расчета"},
    {1203, 7, 12, "ИНН кассира"},
    {1205, 2, 4, "Коды причин изменения сведений о ККТ"},
    {1212, 0, 1, "Признак предмета расчета"},
    {1214, 0, 1, "Признак способа расчета"},
    {1215, 3, 6, "Сумма по чеку (БСО) предоплатой (зачетом аванса)"},
    {1216, 3, 6, "Сумма по чеку (БСО) постоплатой (в кредит)"},
    {1217, 3, 6, "Сумма по чеку (БСО) встречным предоставлением"},
    {1222, 0, 1, "Признак агента по предмету расчета"},
    {1223, 8, 512, "Данные агента"},
    {1224, 8, 512, "Данные поставщика"},
    {1225, 7, 256, "Наименование поставщика"},
    {1226, 7, 12, "ИНН поставщика"},
    {1227, 7, 256, "Покупатель (клиент)"},
    {1228, 7, 12, "ИНН покупателя (клиента)"},
    {1235, 8, 1024, "Сведения об оплате безналичными"},
    {1236, 0, 1, "Признак способа оплаты безналичными"},
    {1237, 7, 256, "Идентификаторы безналичной оплаты"},
    {1238, 7, 256, "Дополнительные сведения о безналичной оплате"},
    {1243, 7, 10, "Дата рождения покупателя (клиента)"},
    {1244, 7, 3, "Гражданство"},
    {1245, 7, 2, "Код вида документа, удостоверяющего личность"},
    {1246, 7, 64, "Данные документа, удостоверяющего личность"},
    {1254, 7, 256, "Адрес покупателя (клиента)"},
    {1256, 8, 1024, "Сведения о покупателе (клиенте)"},
    {1260, 8, 1024, "Отраслевой реквизит предмета расчета"},
    {1261, 8, 1024, "Отраслевой реквизит чека"},
    {1262, 7, 3, "Идентификатор ФОИВ"},
    {1263, 7, 10, "Дата документа основания"},
    {1264, 7, 32, "Номер документа основания"},
    {1265, 7, 256, "Значение отраслевого реквизита"},
    {1270, 8, 1024, "Операционный реквизит чека"},
    {1271, 0, 1, "Идентификатор операции"},
    {1272, 7, 64, "Данные операции"},
    {1273, 6, 4, "Дата, время операции"},
    {1291, 8, 48, "Дробное количество маркированного товара"},
    {1293, 7, 8, "Числитель"},
    {1294, 7, 8, "Знаменатель"},
    {2108, 0, 1, "Мера количества предмета расчета"},
    {2110, 0, 1, "Присвоенный статус товара"},
};

}  // namespace

FnReceipt& fnReceipt(Device& d) { return d.state<FnReceipt>(); }

int checkPayments(Currency paid, Currency cash, Currency total, Currency& change) {
  if (paid < total) return kPaymentTooSmall;
  if (paid.raw - cash.raw > total.raw) return kBadParam;
  change = Currency::fromRaw(paid.raw - total.raw);
  return kOk;
}

namespace {

int quantityDecimals(Device& d) { return d.state<EcrStatus>().ecrFlags >> kQuantityPointPosition & 1 ? 6 : 3; }

// Quantities are compared and taken from each other in millionths: exact at either precision.
int64_t millionths(double quantity) { return std::llround(quantity * 1e6); }

bool stornoMatches(const FnPosition& p, const FnPosition& storno) {
  return !p.divisional && p.name == storno.name && p.price == storno.price && p.department == storno.department &&
         millionths(p.quantity) >= millionths(storno.quantity);
}
// The standing position a storno takes its quantity from: the last that can; end() when none.
std::vector<FnPosition>::iterator stornoTarget(std::vector<FnPosition>& standing, const FnPosition& storno) {
  auto it = std::find_if(standing.rbegin(), standing.rend(), [&](const FnPosition& p) { return stornoMatches(p, storno); });
  return it == standing.rend() ? standing.end() : std::prev(it.base());
}

}  // namespace

std::optional<Currency> quantitySum(Currency price, double quantity) {
  return priceTimes(price, millionths(quantity), 1'000'000);
}

std::optional<Currency> fnStornoSum(const FnReceipt& r, const FnPosition& storno, Currency own) {
  Currency adjustment;
  std::vector<FnPosition> standing = fnStandingPositions(r, adjustment);
  const auto target = stornoTarget(standing, storno);
  if (target == standing.end()) return std::nullopt;
  if (millionths(target->quantity) == millionths(storno.quantity)) {
    if (standing.size() == 1 && adjustment.raw != 0) return std::nullopt;
    return target->amount;
  }
  if (own > target->amount) return std::nullopt;
  return own;
}

std::vector<FnPosition> fnStandingPositions(const FnReceipt& r, Currency& adjustment) {
  std::vector<FnPosition> standing;
  adjustment = {};
  for (const FnPosition& e : r.positions) {
    if (e.entry == kFnPositionEntry) {
      standing.push_back(e);
    } else if (e.entry == kFnAdjustmentEntry) {
      adjustment.raw += e.amount.raw;
    } else if (const auto p = stornoTarget(standing, e); p != standing.end()) {
      // Its quantity and sum go down by the storno's; it goes when nothing is left of it.
      if (millionths(p->quantity) == millionths(e.quantity)) {
        standing.erase(p);
      } else {
        p->quantity = static_cast<double>(millionths(p->quantity) - millionths(e.quantity)) / 1e6;
        p->amount.raw -= e.amount.raw;
      }
    }
  }
  return standing;
}

bool fnSettledPositions(const FnReceipt& r, Currency extra, std::vector<FnPosition>& positions) {
  Currency adjustment;
  positions = fnStandingPositions(r, adjustment);
  std::vector<Currency*> sums;
  for (FnPosition& p : positions) sums.push_back(&p.amount);
  return spreadInProportion(sums, Currency::fromRaw(adjustment.raw + extra.raw));
}

double registerQuantity(Device& d, double quantity) {
  if (!std::isfinite(quantity) || quantity < 0 || quantity > 1e12) return 0;
  // From the shortest decimal form that reads back as the value: 1.0005 is a half although
  // its double lies just below it.
  char digits[512];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, quantity, std::chars_format::fixed);
  if (ec != std::errc{}) return 0;
  const int decimals = quantityDecimals(d);
  int64_t units = 0;
  int after = -1;  // decimals read past the point, -1 before it
  bool roundUp = false;
  for (const char* p = digits; p != end; ++p) {
    if (*p == '.') {
      after = 0;
    } else if (after < decimals) {
      units = units * 10 + (*p - '0');
      if (after >= 0) ++after;
    } else {
      roundUp = *p >= '5';
      break;
    }
  }
  for (after = std::max(after, 0); after < decimals; ++after) units *= 10;
  return static_cast<double>(units + (roundUp ? 1 : 0)) / std::pow(10.0, decimals);
}

std::string quantityText(Device& d, double quantity) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", quantityDecimals(d), quantity);
  return text;
}

int fnStoreReceipt(CallContext& c, int operationType, Currency total, std::vector<TagRecord> tags) {
  return storeDocument(c, {kReceiptDocument, operationType, total}, std::move(tags));
}

std::vector<TagRecord> fnPositionTags(const std::vector<FnPosition>& positions) {
  std::vector<TagRecord> tags;
  for (const FnPosition& p : positions) tags.push_back(positionTag(p));
  return tags;
}

const FnTagInfo* fnTagInfo(int number) {
  for (const FnTagInfo& t : kTags)
    if (t.number == number) return &t;
  return nullptr;
}

void registerFNReceiptBehaviours(World& w) {
  w.addBehaviour("FNOperation", fnOperation);
  w.addBehaviour("FNCloseCheckEx", fnCloseCheckEx);
  w.addBehaviour("FNOpenCheckCorrection", [](CallContext& c) -> int {
    const int type = c.getInt("CheckType");
    if (type < 0 || type > 3) return kBadParam;
    if (receiptState(*c.device()).open) return kReceiptOpen;
    if (const int rc = openReceipt(c, type, std::string("ЧЕК КОРРЕКЦИИ ") + fnTypeTitle(fnType(type)))) return rc;
    fnReceipt(*c.device()).correction = true;
    return kOk;
  });
  w.addBehaviour("FNBeginCorrectionReceipt", [](CallContext& c) -> int {
    if (receiptState(*c.device()).open) return kReceiptOpen;
    fnReceipt(*c.device()).correctionBegun = true;
    return kOk;
  });
  w.addBehaviour("FNBuildCorrectionReceipt", [](CallContext& c) { return buildCorrection(c, false); });
  w.addBehaviour("FNBuildCorrectionReceipt2", [](CallContext& c) { return buildCorrection(c, true); });

  w.addBehaviour("FNSendCustomerEmail", [](CallContext& c) { return sendDocumentText(c, 1008, "CustomerEmail"); });
  w.addBehaviour("FNSendSenderEmail", [](CallContext& c) { return sendDocumentText(c, 1117, "EmailAddress"); });
  w.addBehaviour("FNSendUserAttribute", [](CallContext& c) -> int {
    const std::string name = c.getStr("UserAttributeName"), value = c.getStr("UserAttributeValue");
    if (!fnTextFits(1085, name) || !fnTextFits(1086, value)) return kBadParam;
    c.device()->state<FiscalTags>().document.push_back(
        structuredTag(1084, {stringTag(1085, name), stringTag(1086, value)}));
    return kOk;
  });

  w.addBehaviour("FNGetTagDescription", [](CallContext& c) -> int {
    const FnTagInfo* t = fnTagInfo(c.getInt("TagNumber"));
    if (!t) return kUnknownTag;
    c.setInt("TagType", t->type);
    c.setInt("TagValueLength", t->length);
    c.setStr("TagDescription", t->description);
    return kOk;
  });
}

}  // namespace zentor
