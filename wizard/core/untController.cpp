/*
 * Forwards the controller's navigation and enable calls to the main window. Each call does nothing
 * while fmMain is null. ClearRegParams also resets every page to its defaults when a new job
 * starts.
 */
#include "untController.h"

#include "fmuMain.h"

TController& Controller() {
  // The instance is never deleted, so a reference taken from Controller() stays valid for the rest
  // of the process.
  static TController* instance = new TController;  // lives until the process ends
  return *instance;
}

void TController::Next() {
  if (fmMain) fmMain->Next();
}
void TController::Prev() {
  if (fmMain) fmMain->Prev();
}
void TController::Home() {
  if (fmMain) fmMain->Home();
}
void TController::EnableNext(bool Value) {
  if (fmMain) fmMain->EnableNext(Value);
}
void TController::EnablePrev(bool Value) {
  if (fmMain) fmMain->EnablePrev(Value);
}
void TController::EnableHome(bool Value) {
  if (fmMain) fmMain->EnableHome(Value);
}
void TController::EnableSettings(bool Value) {
  if (fmMain) fmMain->EnableSettings(Value);
}
TParamPage* TController::FindPageByClass(const TParamPageClass& Class) {
  return fmMain ? fmMain->Pages().PageByClass(Class) : nullptr;
}
void TController::ClearRegParams() {
  ::ClearRegParams(RegParams);
  RegistrationDone = false;
  if (fmMain) fmMain->Pages().SetDefaults();
}
