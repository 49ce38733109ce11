#include "untStartup.h"

#include <QCoreApplication>
#include <QSettings>

#include "fmuExPayments.h"
#include "fmuExPayments2.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "DriverTypes.h"
#include "LangUtils.h"
#include "QtTranslations.h"
#include "untUtil.h"
#include "untPageTree.h"

namespace {
// The reason-codes dialog keeps its boxes under the test bench's settings key.
TFormPersistence ParamsPersistence() {
  return {[](QWidget* form) {
            if (auto key = OpenParamsKey(false)) LoadControlParams(form->objectName(), form, *key);
          },
          [](QWidget* form) {
            if (auto key = OpenParamsKey(true)) SaveControlParams(form->objectName(), form, *key);
          }};
}
}  // namespace

TBrisko::TBrisko() {
  // Qt's own texts speak the language of the "Язык" menu.
  LoadQtTranslations(QCoreApplication::instance(), GetLanguage() == "RU");
  FMain = std::make_unique<TfmMain>(BriskoPageTree());
  // Built when a page first opens it; it restores its boxes then.
  SetReasonCodesMaker([this] {
    FReasonCodes = std::make_unique<TfmReasonCodes>(nullptr, ParamsPersistence());
    return FReasonCodes.get();
  });
  FExPayments2 = std::make_unique<TfmExPayments2>();
  fmExPayments2 = FExPayments2.get();
  FExPayments = std::make_unique<TfmExPayments>();
  fmExPayments = FExPayments.get();
  FMain->show();
}

TBrisko::~TBrisko() {
  fmExPayments = nullptr;
  FExPayments.reset();
  fmExPayments2 = nullptr;
  FExPayments2.reset();
  SetReasonCodesMaker({});
  fmReasonCodes = nullptr;
  FReasonCodes.reset();
  FMain.reset();
}
