#pragma once
// TZentor: the fiscal-register driver object. Properties are read and written by
// name, each with one declared type; methods take no arguments and return the
// result code, after which ResultCode and ResultCodeDescription hold that code and
// its text. Here the object is backed by the emulated register (Emulator.h).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ZentorTypes.h"

namespace zentor {

struct ObjectState;
class CallContext;

// Raised when a driver object cannot be created; callers report it in their own words.
class CreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <PropType T> struct PropCpp;
template <> struct PropCpp<PropType::Int> { using type = int; };
template <> struct PropCpp<PropType::Int64> { using type = int64_t; };
template <> struct PropCpp<PropType::Str> { using type = std::string; };
template <> struct PropCpp<PropType::Bool> { using type = bool; };
template <> struct PropCpp<PropType::Currency> { using type = Currency; };
template <> struct PropCpp<PropType::DateTime> { using type = TDateTime; };
template <> struct PropCpp<PropType::Double> { using type = double; };
template <> struct PropCpp<PropType::Variant> { using type = TVariant; };
template <> struct PropCpp<PropType::Bytes> { using type = std::string; };
template <PropType T> using PropCppT = typename PropCpp<T>::type;

// Declared type of a property name; throws std::logic_error for an unknown name.
PropType propertyType(std::string_view name);
bool isProperty(std::string_view name);
bool isMethod(std::string_view name);

class TZentor {
 public:
  TZentor();  // throws CreateError when the driver cannot be created
  virtual ~TZentor();
  TZentor(const TZentor&) = delete;
  TZentor& operator=(const TZentor&) = delete;

  // Access by name. An unknown name, or a type other than the declared one, is a
  // programming error and throws std::logic_error.
  template <PropType T> PropCppT<T> get(std::string_view name);
  template <PropType T> void set(std::string_view name, PropCppT<T> value);
  int call(std::string_view method);

  // Identifies this object in the emulator's journal.
  int objectId() const;

  // Typed accessors: Name() reads, setName(v) writes, Name() of a method calls it.
#define ZENTOR_PROP(name, type)                                                   \
  PropCppT<PropType::type> name() { return get<PropType::type>(#name); }          \
  void set##name(PropCppT<PropType::type> v) { set<PropType::type>(#name, std::move(v)); }
#define ZENTOR_METHOD(name) \
  int name() { return call(#name); }
#include "ZentorNames.def"
#undef ZENTOR_PROP
#undef ZENTOR_METHOD

 private:
  friend class CallContext;
  std::shared_ptr<ObjectState> state_;
};

}  // namespace zentor
