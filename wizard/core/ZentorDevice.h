#pragma once
// TZentorDevice: a driver object of its own (a searcher's) that turns a nonzero result
// into an error "<code>, <description>".

#include <stdexcept>
#include <string>

#include "Zentor.h"

class TZentorDevice : public zentor::TZentor {
 public:
  void Check(int ResultCode) {
    if (ResultCode != 0) throw std::runtime_error(std::to_string(ResultCode) + ", " + ResultCodeDescription());
  }
};
