#pragma once

// The driver's baud-rate code (0..9) in bits per second; any other code gives 4800.
int IntToBaudRate(int code);
