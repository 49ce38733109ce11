/*
 * Collects one notification by repeated block reads until the gathered bytes match the reported
 * size. It stops early on the end code 8, on a first block not at offset 0, on too many empty
 * blocks in a row, or on an overrun. Example: size 300 with blocks of 128, 128 and 44 ends as Ok,
 * while a third block of 128 makes 384 and fails.
 */
#include "untReadNotification.h"

#include "untDriver.h"

TNotificationRead ReadWholeNotification(TDriver& d, int& Number, std::string& Data, int MaxIdleReads) {
  Data.clear();
  int idle = 0;
  for (;;) {
    const int rc = d.FNReadNotificationBlock();
    if (rc == 8) {
      Data.clear();
      return TNotificationRead::End;
    }
    Check(rc);
    if (Data.empty() && d.DataOffset() != 0) return TNotificationRead::Failed;
    const int size = d.NotificationSize();
    Number = d.NotificationNumber();
    const std::string block = d.DataBlock();
    if (block.empty()) {
      if (++idle >= MaxIdleReads) return TNotificationRead::Failed;
    } else {
      idle = 0;
    }
    Data += block;
    if (size < 0 || Data.size() > static_cast<size_t>(size)) return TNotificationRead::Failed;
    if (Data.size() == static_cast<size_t>(size)) return TNotificationRead::Ok;
  }
}
