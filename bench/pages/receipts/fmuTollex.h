#pragma once
// TfmTollex ("Tollex"): payments through the payment service Tollex by the driver's
// Tollex* methods: a payment with a dynamic QR code, a payment on the register's static
// cash-register link, its status, cancel and refund, the creation of the static link. The
// page draws the QR code of the current link and prints it on the register.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "ZentorTypes.h"
#include "untPages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTollexClient;

// Text of a payment status; "Неизвестный" outside 1 .. 9.
QString StatusCodeToStr(int Status);
// The QR code of Text (UTF-8, the mode chosen by the encoder, a quiet zone of 2 modules),
// one pixel per module, black on white. Raises a std::runtime_error naming what the
// encoder refused (data too big, text it cannot carry).
QImage EncodeQr(const QString& Text);
// Text with (Width - length) div 2 blanks in front; a text of Width or more as it is.
QString GetCenterAlignedString(const QString& Text, int Width);

// The paint box of the QR code: the picture stretched from the top-left corner to the
// square the box's shorter side allows, on white; drawn on every paint.
class TQrPaintBox : public QWidget {
 public:
  explicit TQrPaintBox(QWidget* parent = nullptr);
  void SetPicture(const QImage& Picture);
  const QImage& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QImage FPicture;
};

class TfmTollex : public TPage {
  Q_OBJECT
 public:
  explicit TfmTollex(QWidget* parent = nullptr);
  ~TfmTollex() override;

  void UpdatePage() override;
  void UpdateObject() override;

  void btnCreatePayDataClick();
  void btnCreatePayDataByLinkClick();
  void btnCheckStatusClick();
  void btnCancelClick();
  void btnRefundClick();
  void btnCreateCashRegisterCodeClick();
  void btnShowLinkClick();
  void btnPrintQRClick();

  // The last text drawn as a QR code; empty until the first drawing.
  const QString& QRCode() const { return FQRCode; }
  TTollexClient* Client() const { return FClient.get(); }

 private:
  void Log(const QString& Line);
  void LogStatus();
  void LogResponse();
  zentor::Currency Amount() const;
  // Draws the QR code of T; an empty T changes nothing, and a text the encoder refuses
  // raises and leaves the code and the picture as they were.
  void DrawQr(const QString& T);
  int GetPrintWidth();
  void PrintQR();

  QString FQRCode;
  std::unique_ptr<TTollexClient> FClient;

  QLineEdit* edtSum;
  QLineEdit* edtServerPaymentID;
  QLineEdit* edtClientPaymentID;
  QLineEdit* edtCashRegisterCode;
  QPlainTextEdit* memResult;
  TQrPaintBox* pbQr;
  QPushButton* btnCreatePayData;
  QPushButton* btnCreatePayDataByLink;
  QPushButton* btnCheckStatus;
  QPushButton* btnCancel;
  QPushButton* btnRefund;
  QPushButton* btnCreateCashRegisterCode;
  QPushButton* btnShowLink;
  QPushButton* btnPrintQR;
};
