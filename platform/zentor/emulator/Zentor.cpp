#include "Zentor.h"

#include <map>

#include "Emulator.h"

namespace zentor {

namespace {

const std::map<std::string, PropType, std::less<>>& propertyTable() {
  static const std::map<std::string, PropType, std::less<>> table = {
#define ZENTOR_PROP(name, type) {#name, PropType::type},
#include "ZentorNames.def"
#undef ZENTOR_PROP
  };
  return table;
}

const std::map<std::string, bool, std::less<>>& methodTable() {
  static const std::map<std::string, bool, std::less<>> table = {
#define ZENTOR_METHOD(name) {#name, true},
#include "ZentorNames.def"
#undef ZENTOR_METHOD
  };
  return table;
}

template <PropType T> PropValue wrap(PropCppT<T> v) {
  if constexpr (T == PropType::Bytes || T == PropType::Str) return PropValue(std::in_place_type<std::string>, std::move(v));
  else return PropValue(std::move(v));
}

template <PropType T> PropCppT<T> unwrap(const PropValue& v) {
  using C = PropCppT<T>;
  return std::get<C>(v);
}

template <PropType T> PropCppT<T> defaultValue() { return PropCppT<T>{}; }

void checkType(std::string_view name, PropType want) {
  const PropType have = propertyType(name);
  if (have != want)
    throw std::logic_error("Driver property " + std::string(name) + " is " + propTypeName(have) + ", not " +
                           propTypeName(want));
}

}  // namespace

PropType propertyType(std::string_view name) {
  const auto& t = propertyTable();
  auto it = t.find(name);
  if (it == t.end()) throw std::logic_error("Unknown driver property: " + std::string(name));
  return it->second;
}

bool isProperty(std::string_view name) { return propertyTable().count(name) != 0; }
bool isMethod(std::string_view name) { return methodTable().count(name) != 0; }

TZentor::TZentor() : state_(World::instance().newObject()) {}

TZentor::~TZentor() {
  World& w = World::instance();
  std::lock_guard lock(w.mutex());
  state_->connected.reset();
}

int TZentor::objectId() const { return state_->id; }

template <PropType T> PropCppT<T> TZentor::get(std::string_view name) {
  checkType(name, T);
  World& w = World::instance();
  std::lock_guard lock(w.mutex());
  w.runReader(*state_, name);
  CallContext ctx(w, *state_);
  PropCppT<T> v = ctx.get<T>(name);
  w.journal().add({JournalEntry::Read, state_->id, std::string(name), valueText(T, wrap<T>(v))});
  return v;
}

template <PropType T> void TZentor::set(std::string_view name, PropCppT<T> value) {
  checkType(name, T);
  World& w = World::instance();
  std::lock_guard lock(w.mutex());
  PropValue pv = wrap<T>(std::move(value));
  w.journal().add({JournalEntry::Write, state_->id, std::string(name), valueText(T, pv)});
  auto it = state_->values.find(name);
  if (it == state_->values.end()) state_->values.emplace(std::string(name), std::move(pv));
  else it->second = std::move(pv);
  auto o = state_->writeOrder.find(name);
  if (o == state_->writeOrder.end()) state_->writeOrder.emplace(std::string(name), ++state_->writeCounter);
  else o->second = ++state_->writeCounter;
  w.runWriter(*state_, name);
}

int TZentor::call(std::string_view method) {
  if (!isMethod(method)) throw std::logic_error("Unknown driver method: " + std::string(method));
  return World::instance().runMethod(*state_, method);
}

template <PropType T> PropCppT<T> CallContext::get(std::string_view name) const {
  checkType(name, T);
  auto it = state.values.find(name);
  if (it == state.values.end()) return defaultValue<T>();
  return unwrap<T>(it->second);
}

template <PropType T> void CallContext::set(std::string_view name, PropCppT<T> value) {
  checkType(name, T);
  auto it = state.values.find(name);
  if (!replaced_.count(name))
    replaced_.emplace(std::string(name), it == state.values.end() ? std::nullopt : std::optional(it->second));
  if (it == state.values.end()) state.values.emplace(std::string(name), wrap<T>(std::move(value)));
  else it->second = wrap<T>(std::move(value));
}

void CallContext::restoreProperties() {
  for (auto& [name, before] : replaced_) {
    // The exchange bytes are what went over the link, refused or not.
    if (name == "ECRInput" || name == "ECROutput") continue;
    if (before) state.values.insert_or_assign(name, std::move(*before));
    else state.values.erase(name);
  }
  replaced_.clear();
}

#define ZENTOR_INSTANTIATE(T)                                                               \
  template PropCppT<PropType::T> TZentor::get<PropType::T>(std::string_view);               \
  template void TZentor::set<PropType::T>(std::string_view, PropCppT<PropType::T>);         \
  template PropCppT<PropType::T> CallContext::get<PropType::T>(std::string_view) const;     \
  template void CallContext::set<PropType::T>(std::string_view, PropCppT<PropType::T>);
ZENTOR_INSTANTIATE(Int)
ZENTOR_INSTANTIATE(Int64)
ZENTOR_INSTANTIATE(Str)
ZENTOR_INSTANTIATE(Bool)
ZENTOR_INSTANTIATE(Currency)
ZENTOR_INSTANTIATE(DateTime)
ZENTOR_INSTANTIATE(Double)
ZENTOR_INSTANTIATE(Variant)
ZENTOR_INSTANTIATE(Bytes)
#undef ZENTOR_INSTANTIATE

}  // namespace zentor
