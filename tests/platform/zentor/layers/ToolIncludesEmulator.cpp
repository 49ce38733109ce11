// A tool's source reaching past the driver contract for the emulated register. It must not
// build: a tool's library sees the shared units' headers (found first, so the include path is
// the tool's own) and never the emulator's.
#include "SysUtils.h"
#include "Emulator.h"
