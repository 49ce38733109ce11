#pragma once
// Reading one whole sale notification from the FN, block by block.

#include <string>

class TDriver;

enum class TNotificationRead {
  Ok,      // a whole notification
  End,     // the FN has no more data (result 8); a part read is dropped
  Failed,  // not at the start of a notification, more data than its size, or blocks that add nothing
};

// Calls FNReadNotificationBlock until the data reach the notification's size. A result
// other than 0 and 8 goes to Check. MaxIdleReads blocks in a row without data end the
// reading as failed, so a driver that answers 0 with nothing cannot hold the loop.
TNotificationRead ReadWholeNotification(TDriver& d, int& Number, std::string& Data, int MaxIdleReads);
