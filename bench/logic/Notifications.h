#pragma once
// Marking notifications read from the FN, kept in an owning list in the order read.

#include <cstdint>
#include <string>
#include <vector>

class TNotifications;

class TNotification {
 public:
  // Joins AOwner's list (none when null).
  explicit TNotification(TNotifications* AOwner);
  ~TNotification();
  TNotification(const TNotification&) = delete;
  TNotification& operator=(const TNotification&) = delete;

  void SetOwner(TNotifications* AOwner);
  TNotifications* Owner() const { return FOwner; }

  // CRC-16/CCITT-FALSE over bytes 1-2 and 5 to the end of FData; bytes 3-4 hold the stored value.
  std::uint16_t GetCRC() const;
  // The notification as an archive record: tag 201, the low 16 bits of the length, the data.
  std::string GetData() const;

  std::int32_t FNumber = 0;
  std::string FData;

 private:
  friend class TNotifications;
  TNotifications* FOwner = nullptr;
};

class TNotifications {
 public:
  TNotifications() = default;
  ~TNotifications();
  TNotifications(const TNotifications&) = delete;
  TNotifications& operator=(const TNotifications&) = delete;

  int GetCount() const { return int(FList.size()); }
  TNotification* GetItem(int Index) const { return FList.at(std::size_t(Index)); }
  // Frees every item.
  void Clear();

 private:
  friend class TNotification;
  void InsertItem(TNotification* AItem);
  void RemoveItem(TNotification* AItem);

  std::vector<TNotification*> FList;
};
