// The Tollex payment service: QR payments, their statuses, cancel and refund, and the
// register's static cash-register link.
#include "Tollex.h"

#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

// The five statuses listed here are final; any other is still open and TollexGetPayStatus can
// advance it.
bool TollexStatusFinal(int status) {
  return status == kTollexSuccess || status == kTollexError || status == kTollexCancelled ||
         status == kTollexPartlyRefunded || status == kTollexRefunded;
}

namespace {

constexpr const char* kLinkHost = "https://qr.example.org/";

// Formats a single long long into at most 63 characters. The formats used give 32 characters for
// ids and 16 for client ids.
std::string numbered(const char* format, long long n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

void respond(CallContext& c, const char* code, const char* message) {
  c.setStr("TollexProcessingResponse", std::string("{\"code\":\"") + code + "\",\"message\":\"" + message + "\"}");
}

// Writes the response and hands the result back, so a behaviour can refuse with one return
// statement.
int fail(CallContext& c, int result, const char* code, const char* message) {
  respond(c, code, message);
  return result;
}

void showPayment(CallContext& c, const TollexPayment& p) {
  c.setStr("TollexServerPaymentID", p.serverId);
  c.setStr("TollexClientPaymentID", p.clientId);
  c.setInt("TollexPayStatus", p.status);
  c.setBool("TollexIsStatusFinal", TollexStatusFinal(p.status));
}

// A new payment of Summ1 with its link; the object works on it from now on.
int createPayment(CallContext& c, const std::string& staticLink) {
  const Currency amount = c.get<PropType::Currency>("Summ1");
  // A sum of zero or below is refused before the counter moves, so refused calls use up no payment
  // number.
  if (amount.raw <= 0) return fail(c, kInvalidValue, "RQ00001", "Некорректная сумма");
  auto& service = c.world.state<TollexService>();
  // The counter is world-wide and shared by every object. Payment 1 gets "AD" with 30 digits
  // ending in 1, and client id 4000000000000001.
  const int n = ++service.paymentCount;
  TollexPayment p;
  p.serverId = numbered("AD%030lld", n);
  p.clientId = numbered("%016lld", 4000000000000000LL + n);
  p.amount = amount;
  // The sum in a dynamic link is amount.raw / 100, truncated: a raw of 12345 gives sum=123. A
  // static link is used exactly as given.
  p.link = staticLink.empty()
               ? kLinkHost + p.serverId + "?type=02&sum=" + std::to_string(amount.raw / 100) + "&cur=RUB"
               : staticLink;
  service.payments[p.serverId] = p;
  // Each object remembers only its latest payment. Status queries and cancel act on that one,
  // keyed by the object's id.
  service.lastPayment[c.state.id] = p.serverId;
  // A dynamic payment's link is left in BarCode for the QR code.
  if (staticLink.empty()) c.setStr("BarCode", p.link);
  showPayment(c, p);
  respond(c, "RQ00000", "Запрос обработан успешно");
  return kOk;
}

// Returns nullptr when this object has not yet created or refunded a payment.
TollexPayment* lastPayment(CallContext& c) {
  auto& service = c.world.state<TollexService>();
  const auto last = service.lastPayment.find(c.state.id);
  if (last == service.lastPayment.end()) return nullptr;
  const auto it = service.payments.find(last->second);
  return it == service.payments.end() ? nullptr : &it->second;
}

}  // namespace

void registerTollexBehaviours(World& w) {
  // The service is reached over the network, not through the register's link.
  for (const char* m : {"TollexCreatePayData", "TollexCreatePayDataByCode", "TollexGetPayStatus", "TollexCancel",
                        "TollexRefund", "TollexCreateCashRegisterCode"})
    w.markLocal(m);
  w.addDescription(kTollexNoPayment, "Платеж не создан");
  w.addDescription(kTollexUnknownPayment, "Платеж не найден");
  w.addDescription(kTollexRefundTooBig, "Сумма возврата больше оплаченной суммы");
  w.addDescription(kTollexFinalStatus, "Платеж уже в конечном статусе");

  w.addBehaviour("TollexCreatePayData", [](CallContext& c) { return createPayment(c, {}); });
  w.addBehaviour("TollexCreatePayDataByCode", [](CallContext& c) {
    const std::string code = c.getStr("TollexCashRegisterCode");
    if (code.empty()) return fail(c, kInvalidValue, "RQ00002", "Кассовая ссылка не задана");
    return createPayment(c, code);
  });
  w.addBehaviour("TollexGetPayStatus", [](CallContext& c) {
    TollexPayment* p = lastPayment(c);
    if (!p) return fail(c, kTollexNoPayment, "RQ00404", "Платеж не создан");
    // Each query finds the payment one step further, until it has been paid.
    if (p->status < kTollexSuccess) ++p->status;
    showPayment(c, *p);
    respond(c, "RQ00000", "Запрос обработан успешно");
    return static_cast<int>(kOk);
  });
  w.addBehaviour("TollexCancel", [](CallContext& c) {
    TollexPayment* p = lastPayment(c);
    if (!p) return fail(c, kTollexNoPayment, "RQ00404", "Платеж не создан");
    // Payments that are paid, failed, cancelled or refunded cannot be cancelled.
    if (TollexStatusFinal(p->status)) return fail(c, kTollexFinalStatus, "RQ00409", "Платеж уже в конечном статусе");
    p->status = kTollexCancelled;
    showPayment(c, *p);
    respond(c, "RQ00000", "Платеж отменен");
    return static_cast<int>(kOk);
  });
  w.addBehaviour("TollexRefund", [](CallContext& c) {
    auto& service = c.world.state<TollexService>();
    // Refund finds the payment by TollexServerPaymentID, not by the object's last one, so any
    // object can refund any payment.
    const auto it = service.payments.find(c.getStr("TollexServerPaymentID"));
    if (it == service.payments.end()) return fail(c, kTollexUnknownPayment, "RQ00404", "Платеж не найден");
    TollexPayment& p = it->second;
    const Currency amount = c.get<PropType::Currency>("Summ1");
    if (amount.raw <= 0) return fail(c, kInvalidValue, "RQ00001", "Некорректная сумма");
    // Only a paid payment has something to give back.
    const bool paid = p.status == kTollexSuccess || p.status == kTollexPartlyRefunded;
    // An unpaid payment has 0 left, so every positive refund of it is too big. Paid 1000 with 400
    // refunded leaves 600: refunding 600 ends in kTollexRefunded, while 700 is refused.
    const int64_t left = paid ? p.amount.raw - p.refunded.raw : 0;
    if (amount.raw > left) return fail(c, kTollexRefundTooBig, "RQ00422", "Сумма возврата больше оплаченной суммы");
    p.refunded.raw += amount.raw;
    p.status = p.refunded == p.amount ? kTollexRefunded : kTollexPartlyRefunded;
    // The refunded payment becomes this object's current one for later status queries and cancel.
    service.lastPayment[c.state.id] = p.serverId;
    showPayment(c, p);
    respond(c, "RQ00000", "Возврат выполнен");
    return static_cast<int>(kOk);
  });
  w.addBehaviour("TollexCreateCashRegisterCode", [](CallContext& c) {
    // Codes have their own counter, apart from payments. TollexCreatePayDataByCode later uses the
    // whole code as the payment's link and leaves BarCode unset.
    const int n = ++c.world.state<TollexService>().codeCount;
    c.setStr("TollexCashRegisterCode", kLinkHost + numbered("AS%030lld", n) + "?type=01&cur=RUB");
    respond(c, "RQ00000", "Кассовая ссылка создана");
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
