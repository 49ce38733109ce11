#pragma once
// Model parameters that ReadModelParamValue answers: a description and a value,
// Boolean capabilities as bool variants and numbers as int64 variants. Tests change
// a value through modelParams(device).params[n].value.

#include <map>
#include <string>

#include "ZentorTypes.h"

namespace zentor {

struct Device;

struct ModelParam {
  std::string description;
  TVariant value;
};

struct ModelParams {
  // Too big to copy at every method: the store undoes it, as it keeps it (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::map<int, ModelParam> params;
  bool filled = false;
};

// The device's parameters, filled for its model on first use.
ModelParams& modelParams(Device& d);
// The same for a behaviour that only reads them (Device::peek).
const ModelParams& readModelParams(Device& d);

}  // namespace zentor
