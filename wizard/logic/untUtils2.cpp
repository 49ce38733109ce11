#include "untUtils2.h"

#include "ZentorFacts.h"

// Maps baud rates to driver codes and back, falling back to code 6 or rate 115200.
int TZentorBaudrate::BaudrateToCode(int32_t Baudrate) { return qx::baudCodeOfRate(Baudrate, 6); }

int32_t TZentorBaudrate::CodeToBaudrate(int Code) { return qx::baudRateOfCode(Code, 115200); }
