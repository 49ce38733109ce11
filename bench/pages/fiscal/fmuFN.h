#pragma once
// TfmFN ("Состояние ФН"): the fiscal storage's state decoded into aligned memo lines,
// its session and fiscal-mode commands, the calculation state report, the search of a
// fiscal document, the receipt's QR code and the OKP key update.

#include <QString>
#include <cstdint>

#include "untPages.h"

class QLineEdit;
class TDriver;
class QPlainTextEdit;
class QPushButton;

// Decoders of the FN's codes.
QString FNDocumentDataToStr(int Value);
QString FNSessionStateToStr(int Value);
QString FNVersionTypeToStr(int Value);
QString OSUSupportStatusToStr(int Value);
// The key-update state after a session opens, from UpdateKeysResultCode and UpdateKeysStatus.
QString GetUpdateKeysResult(int ResultCode, int Status);
// The text of the first answer byte of the OKP key update.
QString UpdateOKPKeysAnswerToStr(uint8_t Value);
// The text of a reason bit of the registration-data change, without its number; empty
// for a bit that has no reason.
QString ReasonBitText(int Bit);
// A driver date-time: the short date, then the long time unless it is exactly midnight.
QString DriverDateTimeToStr(double Value);

// The memo line shapes of the FN pages: " label: value", labels padded to a width.
class TFNMemo {
 public:
  explicit TFNMemo(QPlainTextEdit* Memo) : FMemo(Memo) {}
  void AddMemoLine(const QString& Text);
  void AddLineWidth(const QString& Label, const QString& Value, int Width);
  void AddLine(const QString& Label, const QString& Value) { AddLineWidth(Label, Value, 24); }
  void AddLine(const QString& Label, int64_t Value) { AddLine(Label, QString::number(Value)); }
  void AddBool(const QString& Label, bool Flag);
  void AddSeparator();
  // Header line with the value, then a yes/no row for each of the first Count bits.
  void AddBitRows(const QString& Header, int Value, const char* const* Names, int Count);
  // Header line and one row for each set reason bit (0..21 and 31).
  void AddRegistrationReasonCodeEx(uint32_t Value);

 private:
  QPlainTextEdit* FMemo;
};

// Names of the bits of the tax system (6), work mode (8) and extended work mode (8).
const char* const* TaxSystemNames();
const char* const* WorkModeNames();
const char* const* WorkModeExNames();

// Keys other than backspace, tab, digits and the point are discarded.
void SetNumberKeys(QLineEdit* Edit);
QString UIntToStr(int Value);

class TfmFN : public TPage {
  Q_OBJECT
 public:
  explicit TfmFN(QWidget* parent = nullptr);

  void btnFNGetStatusClick();
  void btnFNGetSerialClick();
  void btnFNGetExpirationTimeClick();
  void btnFNGetVersionClick();
  void btnFNGetImplementationClick();
  void btnFNGetDocumentSizeClick();
  void btnFNGetOSUSupportStatusClick();
  void btnFNGetFreeMemoryResourceClick();
  void btnFNCountersSyncClick();
  void btnFNResetStateClick();
  void btnFNBeginOpenSessioinClick();
  void btnFNOpenSessionClick();
  void btnFNGetCurrentSessionParamsClick();
  void btnFNBeginCloseSessionClick();
  void btnFNCloseSessionClick();
  void btnBeginCalculationStateReportClick();
  void btnBuildCalculationStateReportClick();
  void btnFNCancelDocumentClick();
  void btnFNBeginCloseFiscalModeClick();
  void btnFNCloseFiscalModeClick();
  void btnFNFindDocumentClick();
  void btnFNReadFiscalBarcodeClick();
  void btnFNUpdateOKPKeysClick();
  void btnSaveAsClick();

 private:
  // Memo cleared, then one checked call.
  void CheckedCall(int (TDriver::*Method)());
  // Memo cleared, then one call whose failure only leaves the memo empty; true on success.
  bool UncheckedCall(int (TDriver::*Method)());
  void AddDocumentData(int DocumentType);
  void AddDocHead();
  void AddDoc1();
  void AddTaxSystem();
  void AddWorkMode();
  void AddWorkModeEx();

  QLineEdit* edtRequestType;
  QLineEdit* edtDocumentNumber;
  QPlainTextEdit* Memo;
  TFNMemo M;
};
