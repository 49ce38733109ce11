/*
 * Turns the FN's state and the shift's state into refusals before a job writes anything. Each
 * *Refusal function maps a state value to an empty string when the job may go on, or to a
 * translated message with the next step. Each Check* function reads that state through the shared
 * driver object and has Raise throw any non-empty refusal as a runtime_error. The refusal
 * functions make no driver calls; the Check functions need the driver object to exist, since
 * DriverObject throws otherwise.
 */
#include "untFNState.h"

#include <stdexcept>

#include "Translation.h"
#include "ZentorFacts.h"
#include "untDriverObject.h"

namespace {

std::string NewFNButton() {
  return Translate("Новый ФН устанавливает кнопка \"Установить новый ФН\" в настройках драйвера.");
}

// A new emulated register, like one after "Новая ККТ...", comes registered: its FN is
// in fiscal mode before any job has run.
std::string RegisteredNote() {
  return Translate("Эмулятор ККТ: новая ККТ уже зарегистрирована.") + " " + NewFNButton();
}

// Where the FN has to be replaced.
std::string NewFNNote() { return Translate("Эмулятор ККТ:") + " " + NewFNButton(); }

std::string NewFNWay() {
  return Translate("Чтобы зарегистрировать ККТ с новым ФН, закройте архив ФН (\"Закрытие архива ФН\"), "
                   "установите новый ФН и выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".");
}

std::string InstallNewFN() {
  return Translate("Установите новый ФН и выберите \"Регистрация новой ККТ\" или "
                   "\"Перерегистрация ККТ с заменой ФН\".");
}

void Raise(const std::string& refusal) {
  // An empty refusal means the check passed, and nothing is thrown.
  if (!refusal.empty()) throw std::runtime_error(refusal);
}

}  // namespace

std::string FNRegistrationRefusal(bool FirstTime, bool NewFN, int LifeState) {
  // A first registration and a re-registration with a new FN both need an FN that is set up and
  // not yet fiscal.
  const bool needsNewFN = FirstTime || NewFN;
  // The closed-archive bit is tested first, so it wins even when the fiscal-mode bit is set as
  // well.
  if (LifeState & qx::kFnFiscalModeClosed)
    return Translate("Архив ФН закрыт: регистрация на этом ФН невозможна.") + "\n" + InstallNewFN() + "\n" +
           NewFNNote();
  if (!(LifeState & qx::kFnSetUp))
    return Translate("ФН не готов к регистрации: настройка ФН не проведена (состояние ФН ") +
           std::to_string(LifeState) + ").";
  const bool fiscal = LifeState & qx::kFnFiscalModeOpened;
  // With FirstTime and a fiscal FN the text says the register is already registered; with only
  // NewFN it says the FN was not replaced.
  if (needsNewFN && fiscal) {
    if (FirstTime)
      return Translate("ККТ уже зарегистрирована: ФН в фискальном режиме.") + "\n" +
             Translate("Чтобы изменить параметры регистрации, выберите \"Перерегистрация ККТ без замены ФН\".") +
             "\n" + NewFNWay() + "\n" + RegisteredNote();
    return Translate("ФН не заменен: установленный ФН уже в фискальном режиме.") + "\n" +
           Translate("Чтобы изменить параметры регистрации без замены ФН, выберите "
                     "\"Перерегистрация ККТ без замены ФН\".") +
           "\n" + NewFNWay() + "\n" + RegisteredNote();
  }
  // A re-registration on the same FN needs the FN already in fiscal mode.
  if (!needsNewFN && !fiscal)
    return Translate("ФН еще не зарегистрирован: перерегистрация без замены ФН невозможна.") + "\n" +
           Translate("Выберите \"Регистрация новой ККТ\" или, если ККТ была зарегистрирована с прежним ФН, "
                     "\"Перерегистрация ККТ с заменой ФН\".");
  return {};
}

std::string FreeRegistrationRefusal(int FreeRegistration) {
  // Only a positive count passes; 0 or any negative count is refused.
  if (FreeRegistration > 0) return {};
  return Translate("В ФН не осталось отчетов о перерегистрации: перерегистрация без замены ФН невозможна.") + "\n" +
         Translate("Закройте архив ФН (\"Закрытие архива ФН\"), установите новый ФН и выберите "
                   "\"Перерегистрация ККТ с заменой ФН\".");
}

std::string FNFiscalJobRefusal(bool ArchiveClosing, int LifeState) {
  // Both jobs are refused on a closed archive, each with its own first line.
  if (LifeState & qx::kFnFiscalModeClosed)
    return (ArchiveClosing ? Translate("Архив ФН уже закрыт.")
                           : Translate("Архив ФН закрыт: отчет о текущем состоянии расчетов невозможен.")) +
           "\n" + InstallNewFN() + "\n" + NewFNNote();
  // Fiscal mode, with no closed-archive bit, passes both the report and the archive closing.
  if (LifeState & qx::kFnFiscalModeOpened) return {};
  if (ArchiveClosing)
    return Translate("ФН еще не зарегистрирован: закрывать его архив не нужно.") + "\n" +
           Translate("Чтобы работать с этим ФН, выберите \"Регистрация новой ККТ\" или "
                     "\"Перерегистрация ККТ с заменой ФН\".");
  return Translate("ФН еще не зарегистрирован: отчет о текущем состоянии расчетов невозможен.") + "\n" +
         Translate("Сначала зарегистрируйте ККТ: \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".");
}

std::string ShiftRefusal(int ECRMode) {
  // As on the status pages: the shift is closed exactly in mode 4.
  if (ECRMode == 4) return {};
  return Translate("Смена не закрыта: при открытой смене регистрация ККТ невозможна.") + "\n" +
         Translate("Закройте смену (\"Закрыть смену\" на странице \"Проверка состояния\") и нажмите \"Далее\" снова.");
}

void CheckFNForRegistration(bool FirstTime, bool NewFN) {
  auto& d = DriverObject();
  // FNGetStatus must succeed before FNLifeState is read.
  CheckDriverResult(d.FNGetStatus());
  Raise(FNRegistrationRefusal(FirstTime, NewFN, d.FNLifeState()));
  // A first registration and one with a new FN are the FN's first: only a re-registration
  // on the same FN spends one of its reports.
  if (FirstTime || NewFN) return;
  // FreeRegistration is read only after a checked FNGetExpirationTime.
  CheckDriverResult(d.FNGetExpirationTime());
  Raise(FreeRegistrationRefusal(d.FreeRegistration()));
}

void CheckFNForFiscalJob(bool ArchiveClosing) {
  auto& d = DriverObject();
  CheckDriverResult(d.FNGetStatus());
  Raise(FNFiscalJobRefusal(ArchiveClosing, d.FNLifeState()));
}

void CheckShiftClosed() {
  auto& d = DriverObject();
  // ECRMode is read only after a checked GetECRStatus.
  CheckDriverResult(d.GetECRStatus());
  Raise(ShiftRefusal(d.ECRMode()));
}
