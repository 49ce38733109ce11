/*
 * Each TNotification keeps a back pointer to the TNotifications list that holds it. SetOwner,
 * InsertItem and RemoveItem keep that pointer and the list in agreement, and the list frees its
 * items.
 */
#include "Notifications.h"

#include <algorithm>

#include "Crc16.h"

TNotification::TNotification(TNotifications* AOwner) { SetOwner(AOwner); }

TNotification::~TNotification() { SetOwner(nullptr); }

void TNotification::SetOwner(TNotifications* AOwner) {
  // Skipping a move to the same owner keeps the item in its place instead of sending it to the end
  // of the list.
  if (AOwner == FOwner) return;
  if (FOwner) FOwner->RemoveItem(this);
  if (AOwner) AOwner->InsertItem(this);
}

std::uint16_t TNotification::GetCRC() const {
  std::string covered = FData.substr(0, 2);
  if (FData.size() > 4) covered.append(FData, 4);
  return CRCCITT16(covered, 0x1021, 0xFFFF);
}

std::string TNotification::GetData() const {
  // Lengths above 0xFFFF wrap here; GetFileData refuses such data first.
  const auto len = std::uint16_t(FData.size());
  std::string record{'\xC9', '\x00', char(len & 0xFF), char(len >> 8)};
  return record + FData;
}

TNotifications::~TNotifications() { Clear(); }

void TNotifications::Clear() {
  while (!FList.empty()) delete FList.front();  // each item leaves the list as it is freed
}

void TNotifications::InsertItem(TNotification* AItem) {
  FList.push_back(AItem);
  AItem->FOwner = this;
}

void TNotifications::RemoveItem(TNotification* AItem) {
  AItem->FOwner = nullptr;
  FList.erase(std::remove(FList.begin(), FList.end(), AItem), FList.end());
}
