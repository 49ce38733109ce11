#pragma once
// TfmFNKTN2 ("КТ 2"): the marking-code commands of FFD 1.2: recognition of a product
// code, its check in the FN and with the marking server, accepting or declining it, the
// marking state, the notification transfer state, and the FN's sale notifications read
// block by block and confirmed. Every result is decoded into Russian text.

#include <QPlainTextEdit>
#include <QStringList>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TDriver;

// The code memo: a typed or pasted GS character (0x1D) appears as "<0x1D>".
class TBarcodeMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The notification transfer lines (after FNGetKMServerExchangeStatus), as this page and
// the OFD page show them.
QStringList KMServerExchangeStatusLines(TDriver& d);

class TfmFNKTN2 : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNKTN2(QWidget* parent = nullptr);

  void UpdatePage() override { UpdateForm(); }

  void btnFNSendItemBarcodeClick();
  void btnFNCheckItemBarcodeClick();
  void btnFNAcceptMakringCodeClick();
  void btnFNDeclineMarkingCodeClick();
  void btnFNGetMarkingCodeWorkStatusClick();
  void btnFNMarkingClearBufferClick();
  void btnFNGetKMServerExchangeStatusClick();
  void btnFNBeginReadNotificationsClick();
  void btnFNReadNotificationBlockClick();
  void btnReadNotificationClick();
  void btnFNConfirmNotificationReadClick();
  void UpdateForm();

  // How many block reads without data end the reading of a notification as failed.
  static constexpr int MaxIdleBlockReads = 3;

 private:
  void CreateMeasureUnit();
  // The memo's code without line breaks; Ansi passes it through the ANSI code page.
  QString CodeText(bool Ansi) const;
  void WriteCode(TDriver& d, const QString& Text);
  void AddLocalCheckLines(TDriver& d, bool Recognition);
  void ShowSavedResult(TDriver& d);
  void AddLine(const QString& Line) { memResult->appendPlainText(Line); }

  TBarcodeMemo* memBarcode;
  QRadioButton* rbASCII;
  QRadioButton* rbHEX;
  QComboBox* cbItemStatus;
  QComboBox* cbMeasureUnit;
  QLineEdit* edtQuantity;
  QCheckBox* chkDivisionalQuantity;
  QLineEdit* edtNumerator;
  QLineEdit* edtDenominator;
  QCheckBox* chkOSUSign;
  QCheckBox* chkSeparateKT;
  QLineEdit* edtNotificationNumber;
  QLineEdit* edtCheckSum;
  QPlainTextEdit* memResult;
};
