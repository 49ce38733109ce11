// The library's main block: registers the component class and its methods once, when
// the library is loaded. An error ends the registration silently; the library stays
// loaded with what was registered so far.

#include "Extention30.h"

namespace {

bool RegisterComponents() {
  try {
    TExtention30::Register(ClassRegistry());
  } catch (...) {
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterComponents();

}  // namespace
