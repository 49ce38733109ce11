#pragma once
// The receipt on the register: items of the older command set (Sale, Buy, the returns,
// Storno, discounts and charges; the FN set's positions are in FNReceipts), the subtotal, the
// closes with their payments, cancelling, cash in and out, the copy of the last
// document. Everything prints onto the paper record. Opening a receipt sets ECRMode 8,
// closing or cancelling it 2 (shift open); the first receipt of a day opens the shift. A
// receipt is an FN document (FiscalStorage); cash in and out take the register's own
// document number. A storno takes its item off the last position of the same name, price
// and department; a discount or charge on the whole receipt is spread over its positions at
// the close, so the FN's positions add up to its total. Busy answers (80, or 50 on
// FNCloseCheckEx) are scripted through World::script.

#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

struct Device;

// Result codes of the receipt behaviours.
inline constexpr int kReceiptOpen = 74;       // a receipt of another kind is open, or one is open at all
inline constexpr int kPaymentTooSmall = 69;   // the payments do not cover the total
inline constexpr int kNotEnoughCash = 70;     // cash out above the cash in the drawer
inline constexpr int kWrongMode = 115;        // no receipt open (subtotal, close, cancel) or no document to copy

struct ReceiptState {
  bool open = false;
  int type = 0;     // the older codes: 0 sale, 1 buy, 2 return of sale, 3 return of buy
  Currency total;   // the running subtotal
  int items = 0;
  int kpk = 0;             // last check code given by CloseCheckWithKPK
  std::vector<std::string> current;       // lines of the open document
  std::vector<std::string> lastDocument;  // lines of the last closed one, for the copy
};

ReceiptState& receiptState(Device& d);

// For the FN receipts (FNReceipts.cpp), which keep their positions and tags apart.
class CallContext;
// Opens a receipt of the older type with the title as its first line, or checks that the
// open one is of that type.
int openReceipt(CallContext& c, int type, const std::string& title);
// A line of the open document: onto the paper, and kept for the copy.
void receiptLine(CallContext& c, const std::string& text);
// Ends the open document (the FN's document is made by the caller).
void finishReceipt(CallContext& c);

}  // namespace zentor
