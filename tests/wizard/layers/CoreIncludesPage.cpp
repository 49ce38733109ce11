// The wizard's core reaching for one of its pages. It must not build: the core (main window,
// page framework, flow controller) sees the page framework's header (found first, so the include
// path is the core's own) and never a page's; the pages are wired in by the program.
#include "untPages.h"
#include "fmuConnectDevice.h"
