#include "ComPort.h"

int IntToBaudRate(int code) {
  static const int rates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
  if (code < 0 || code > 9) return 4800;
  return rates[code];
}
