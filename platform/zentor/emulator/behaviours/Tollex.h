#pragma once
// The payment service behind the driver's Tollex* methods: payments with a server ID and
// a 16-digit client ID, a payment link in BarCode, a status that each TollexGetPayStatus
// moves on (new -> created -> in progress -> success), cancel, partial and full refunds, and
// the register's static cash-register link. The service outlives driver objects; each
// object works on the payment it created last. Tests read or fill
// World::instance().state<TollexService>().

#include <map>
#include <string>

#include "ZentorTypes.h"

namespace zentor {

inline constexpr int kTollexNoPayment = -70;       // no payment created on this driver object
inline constexpr int kTollexUnknownPayment = -71;  // no payment with that server ID
inline constexpr int kTollexRefundTooBig = -72;    // a refund above what is left of the paid sum
inline constexpr int kTollexFinalStatus = -73;     // cancel of a payment already in a final status

// Payment status codes.
enum TollexStatus : int {
  kTollexNew = 1,
  kTollexCreated = 2,
  kTollexInProgress = 3,
  kTollexSuccess = 4,
  kTollexError = 5,
  kTollexCancelled = 6,
  kTollexPartlyRefunded = 7,
  kTollexRefunded = 8,
  kTollexRefundInProgress = 9,
};

bool TollexStatusFinal(int status);

struct TollexPayment {
  std::string serverId;
  std::string clientId;
  std::string link;  // the QR code's text
  Currency amount;
  Currency refunded;
  int status = kTollexNew;
};

struct TollexService {
  std::map<std::string, TollexPayment> payments;  // by server ID
  std::map<int, std::string> lastPayment;         // driver object -> server ID
  int paymentCount = 0;
  int codeCount = 0;
};

}  // namespace zentor
