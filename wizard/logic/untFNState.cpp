#include "untFNState.h"

#include <stdexcept>

#include "Translation.h"
#include "ZentorFacts.h"
#include "untDriverObject.h"

namespace {

// A new emulated register, like one after "Новая ККТ...", comes registered: its FN is
// in fiscal mode before any job has run.
std::string EmulatorNote() {
  return Translate("Эмулятор ККТ: новая ККТ уже зарегистрирована. Новый ФН устанавливает кнопка "
                   "\"Установить новый ФН\" в настройках драйвера.");
}

std::string NewFNWay() {
  return Translate("Чтобы зарегистрировать ККТ с новым ФН, закройте архив ФН (\"Закрытие архива ФН\"), "
                   "установите новый ФН и выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".");
}

}  // namespace

std::string FNRegistrationRefusal(bool FirstTime, bool NewFN, int LifeState) {
  const bool needsNewFN = FirstTime || NewFN;
  if (LifeState & qx::kFnFiscalModeClosed)
    return Translate("Архив ФН закрыт: регистрация на этом ФН невозможна.") + "\n" +
           Translate("Установите новый ФН и выберите \"Регистрация новой ККТ\" или "
                     "\"Перерегистрация ККТ с заменой ФН\".") +
           "\n" + EmulatorNote();
  if (!(LifeState & qx::kFnSetUp))
    return Translate("ФН не готов к регистрации: настройка ФН не проведена (состояние ФН ") +
           std::to_string(LifeState) + ").";
  const bool fiscal = LifeState & qx::kFnFiscalModeOpened;
  if (needsNewFN && fiscal) {
    if (FirstTime)
      return Translate("ККТ уже зарегистрирована: ФН в фискальном режиме.") + "\n" +
             Translate("Чтобы изменить параметры регистрации, выберите \"Перерегистрация ККТ без замены ФН\".") +
             "\n" + NewFNWay() + "\n" + EmulatorNote();
    return Translate("ФН не заменен: установленный ФН уже в фискальном режиме.") + "\n" +
           Translate("Чтобы изменить параметры регистрации без замены ФН, выберите "
                     "\"Перерегистрация ККТ без замены ФН\".") +
           "\n" + NewFNWay() + "\n" + EmulatorNote();
  }
  if (!needsNewFN && !fiscal)
    return Translate("ФН еще не зарегистрирован: перерегистрация без замены ФН невозможна.") + "\n" +
           Translate("Выберите \"Регистрация новой ККТ\" или, если ККТ была зарегистрирована с прежним ФН, "
                     "\"Перерегистрация ККТ с заменой ФН\".");
  return {};
}

void CheckFNForRegistration(bool FirstTime, bool NewFN) {
  auto& d = DriverObject();
  CheckDriverResult(d.FNGetStatus());
  const std::string refusal = FNRegistrationRefusal(FirstTime, NewFN, d.FNLifeState());
  if (!refusal.empty()) throw std::runtime_error(refusal);
}
