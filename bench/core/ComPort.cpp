/*
 * Maps the driver's baud-rate code through qx::baudRateOfCode, falling back to 4800.
 */
#include "ComPort.h"

#include "ZentorFacts.h"

int IntToBaudRate(int code) { return qx::baudRateOfCode(code, 4800); }
