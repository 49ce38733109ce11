/*
 * Builds the Tollex page, whose buttons drive payments through the driver's Tollex* methods. Each
 * handler sets driver inputs from the edits, calls one method through Check, shows the returned
 * IDs and appends lines to memResult. The cash-register link lives in the driver: UpdatePage
 * copies it into its edit and UpdateObject writes it back. DrawQr encodes text with ZXing through
 * EncodeQr into TQrPaintBox and remembers it in FQRCode, which btnPrintQRClick prints on the
 * register through PrintQR.
 */
#include "fmuTollex.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QHBoxLayout>
#include <QPainter>
#include <stdexcept>

#include "LangUtils.h"
#include "QtText.h"
#include "SbpClient.h"
#include "SbpTypes.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// Long IDs and links show from their start.
void ShowText(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(Q(Text));
  Edit->setCursorPosition(0);
}

constexpr int kQrQuietZone = 2;
// What the register prints the QR code with.
constexpr int kBarcodeTypeQR = 3;
// Lines fed after the sum, so the printed code clears the cutter.
constexpr int kFeedLines = 14;
// Characters per line assumed when the font metrics are not available.
constexpr int kDefaultPrintWidth = 40;

}  // namespace

// The service's own status texts.
QString StatusCodeToStr(int Status) { return SbpStatusText(Status); }

QImage EncodeQr(const QString& Text) {
  // A lone surrogate has no UTF-8 form: the encoder would drop it without a word.
  if (!Text.isValidUtf16()) throw std::runtime_error(GetRes("Ошибка построения QR-кода: ").toStdString() +
                                                     "invalid characters");
  // The matrix is filled inside the try, so any ZXing failure becomes one runtime_error with the
  // translated prefix.
  ZXing::BitMatrix matrix;
  try {
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(kQrQuietZone);
    // Plain ASCII is the same in every byte encoding and needs no ECI marker; anything
    // else goes as UTF-8, marked so for the reader.
    bool ascii = true;
    // Example: "ABC123" has every code below 0x80 and goes without a marker; "Оплата" does not, so
    // it goes as marked UTF-8.
    for (QChar ch : Text) ascii = ascii && ch.unicode() < 0x80;
    writer.setEncoding(ascii ? ZXing::CharacterSet::Unknown : ZXing::CharacterSet::UTF8);
    // A 0 by 0 size asks for the smallest matrix, one module per pixel.
    matrix = writer.encode(Text.toStdWString(), 0, 0);
  } catch (const std::exception& e) {
    throw std::runtime_error(GetRes("Ошибка построения QR-кода: ").toStdString() + e.what());
  }
  QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x) picture.setPixel(x, y, matrix.get(x, y) ? 0x000000u : 0xFFFFFFu);
  return picture;
}

QString GetCenterAlignedString(const QString& Text, int Width) {
  // Example: Width 40 and a 21-character text give (40 - 21) / 2 = 9 blanks; no trailing blanks
  // are added.
  if (Text.length() >= Width) return Text;
  return QString((Width - Text.length()) / 2, ' ') + Text;
}

TQrPaintBox::TQrPaintBox(QWidget* parent) : QWidget(parent) {}

void TQrPaintBox::SetPicture(const QImage& Picture) {
  FPicture = Picture;
  update();
}

void TQrPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Filling first means an empty picture still shows as a white box.
  painter.fillRect(rect(), Qt::white);
  if (FPicture.isNull()) return;
  // The shorter side sets the scale; modules stay sharp (no smoothing).
  const double k = width() < height() ? double(width()) / FPicture.width() : double(height()) / FPicture.height();
  const int side = static_cast<int>(k * FPicture.width());
  // No smooth-transform hint is set, so Qt scales by nearest pixel and the modules keep hard
  // edges.
  painter.drawImage(QRect(0, 0, side, side), FPicture);
}

TfmTollex::TfmTollex(QWidget* parent) : TPage(parent, "fmTollex", "Tollex"), FClient(std::make_unique<TTollexClient>()) {
  edtSum = PageEdit("edtSum", "Summ1", "10.50");
  edtServerPaymentID = PageEdit("edtServerPaymentID", "TollexServerPaymentID");
  edtClientPaymentID = PageEdit("edtClientPaymentID", "TollexClientPaymentID");
  edtCashRegisterCode = PageEdit("edtCashRegisterCode", "TollexCashRegisterCode");
  // The link lives in the driver's own settings, not with the page's inputs.
  edtCashRegisterCode->setProperty("tag", kNotStoredTag);
  memResult = ResultMemo("memResult");
  pbQr = Named(new TQrPaintBox, "pbQr");
  // A fixed 240 by 240 square, so the scale is the same on both sides.
  pbQr->setFixedSize(240, 240);

  btnCreatePayData = ActionButton("btnCreatePayData", "Создать оплату", "TollexCreatePayData",
                                  &TfmTollex::btnCreatePayDataClick);
  btnCreatePayDataByLink = ActionButton("btnCreatePayDataByLink", "Создать оплату по ссылке",
                                        "TollexCreatePayDataByCode", &TfmTollex::btnCreatePayDataByLinkClick);
  btnCheckStatus =
      ActionButton("btnCheckStatus", "Проверить статус", "TollexGetPayStatus", &TfmTollex::btnCheckStatusClick);
  btnCancel = ActionButton("btnCancel", "Отмена операции", "TollexCancel", &TfmTollex::btnCancelClick);
  btnRefund = ActionButton("btnRefund", "Возврат", "TollexRefund", &TfmTollex::btnRefundClick);
  btnCreateCashRegisterCode = ActionButton("btnCreateCashRegisterCode", "Создать кассовую ссылку",
                                           "TollexCreateCashRegisterCode", &TfmTollex::btnCreateCashRegisterCodeClick);
  // Neither runs in the bracket: showing the link calls no driver method, and printing
  // brackets itself only when there is something to print.
  btnShowLink = PageButton("btnShowLink", "Показать кассовую ссылку");
  ConnectGuarded(btnShowLink, &TfmTollex::btnShowLinkClick);
  btnPrintQR = PageButton("btnPrintQR", "Распечатать QR на ККТ", "LoadAndPrint2DBarcode");
  ConnectGuarded(btnPrintQR, &TfmTollex::btnPrintQRClick);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Сумма, руб:", edtSum);
  AddRow(grid, row, "ID платежа на сервере:", edtServerPaymentID);
  AddRow(grid, row, "ID платежа Клиента:", edtClientPaymentID);
  AddRow(grid, row, "Кассовая ссылка:", edtCashRegisterCode);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QGridLayout;
  buttons->addWidget(btnCreatePayData, 0, 0);
  buttons->addWidget(btnCreatePayDataByLink, 0, 1);
  buttons->addWidget(btnCheckStatus, 1, 0);
  buttons->addWidget(btnCancel, 1, 1);
  buttons->addWidget(btnRefund, 2, 0);
  buttons->addWidget(btnCreateCashRegisterCode, 2, 1);
  buttons->addWidget(btnShowLink, 3, 0);
  buttons->addWidget(btnPrintQR, 3, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addLayout(buttons);
  left->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(pbQr, 0, Qt::AlignTop);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(memResult, 1);
}

// Defined here rather than in the header because TTollexClient is only forward-declared there, and
// the unique_ptr's deleter needs the complete type.
TfmTollex::~TfmTollex() = default;

// The edit shows the link the driver holds, from its start.
void TfmTollex::UpdatePage() { ShowText(edtCashRegisterCode, Driver().TollexCashRegisterCode()); }

// Edits to the link go back to the driver, since the page does not store this field with its own
// inputs.
void TfmTollex::UpdateObject() { Driver().setTollexCashRegisterCode(edtCashRegisterCode->text().toStdString()); }

void TfmTollex::Log(const QString& Line) { memResult->appendPlainText(Line); }

void TfmTollex::LogStatus() {
  const int status = Driver().TollexPayStatus();
  Log("Pay status:" + QString::number(status) + " [" + StatusCodeToStr(status) + "]");
}

void TfmTollex::LogResponse() { Log("Processing response: " + Q(Driver().TollexProcessingResponse())); }

zentor::Currency TfmTollex::Amount() const { return GetSumm(edtSum->text().toStdString(), "Summ1"); }

void TfmTollex::DrawQr(const QString& T) {
  if (T.isEmpty()) return;
  // Encoded first, so a text the encoder refuses leaves the code and the picture alone.
  const QImage picture = EncodeQr(T);
  FQRCode = T;
  pbQr->SetPicture(picture);
}

void TfmTollex::btnCreatePayDataClick() {
  TDriver& d = Driver();
  Log("CREATE PAY DATA");
  // Both IDs are cleared first, so the fields show only what this call returns.
  edtServerPaymentID->clear();
  edtClientPaymentID->clear();
  d.setSumm1(Amount());
  Check(d.TollexCreatePayData());
  ShowText(edtServerPaymentID, d.TollexServerPaymentID());
  ShowText(edtClientPaymentID, d.TollexClientPaymentID());
  // The QR text of a dynamic payment is whatever the driver left in BarCode after the call.
  DrawQr(Q(d.BarCode()));
  LogResponse();
}

void TfmTollex::btnCreatePayDataByLinkClick() {
  TDriver& d = Driver();
  Log("CREATE PAY DATA BY CODE");
  edtServerPaymentID->clear();
  edtClientPaymentID->clear();
  // The link goes to the driver before drawing; if the encoder refuses it, the exception ends the
  // handler before any payment is created.
  d.setTollexCashRegisterCode(edtCashRegisterCode->text().toStdString());
  DrawQr(edtCashRegisterCode->text());
  d.setSumm1(Amount());
  Check(d.TollexCreatePayDataByCode());
  ShowText(edtServerPaymentID, d.TollexServerPaymentID());
  ShowText(edtClientPaymentID, d.TollexClientPaymentID());
  LogResponse();
}

void TfmTollex::btnCheckStatusClick() {
  TDriver& d = Driver();
  Log("STATUS");
  Check(d.TollexGetPayStatus());
  LogStatus();
  Log(QString("Is status final: ") + (d.TollexIsStatusFinal() ? "True" : "False"));
  LogResponse();
}

void TfmTollex::btnCancelClick() {
  TDriver& d = Driver();
  Log("CANCEL");
  Check(d.TollexCancel());
  LogStatus();
  Log("Processing respnose: " + Q(d.TollexProcessingResponse()));
}

void TfmTollex::btnRefundClick() {
  TDriver& d = Driver();
  Log("REFUND");
  // The refund uses the ID currently in the edit, whether it was returned by a call or typed in.
  d.setTollexServerPaymentID(edtServerPaymentID->text().toStdString());
  d.setSumm1(Amount());
  Check(d.TollexRefund());
  LogStatus();
  LogResponse();
}

void TfmTollex::btnCreateCashRegisterCodeClick() {
  TDriver& d = Driver();
  edtCashRegisterCode->clear();
  // Cleared first, so a stale link is not shown next to a new result.
  Check(d.TollexCreateCashRegisterCode());
  DrawQr(Q(d.TollexCashRegisterCode()));
  ShowText(edtCashRegisterCode, d.TollexCashRegisterCode());
  d.SaveParams();  // the link survives in the driver's settings; its result is not tested
  LogResponse();
}

void TfmTollex::btnShowLinkClick() { DrawQr(edtCashRegisterCode->text()); }

void TfmTollex::btnPrintQRClick() {
  // With nothing drawn yet there is nothing to print, and the port is not locked.
  if (FQRCode.isEmpty()) return;
  Action([this] { PrintQR(); });
}

int TfmTollex::GetPrintWidth() {
  TDriver& d = Driver();
  d.setFontType(1);
  // A metrics error or a zero character width falls back to the default, which also avoids
  // dividing by zero. Example: PrintWidth 576 and CharWidth 12 give 48 characters.
  if (d.GetFontMetrics() != 0 || d.CharWidth() == 0) return kDefaultPrintWidth;
  return d.PrintWidth() / d.CharWidth();
}

void TfmTollex::PrintQR() {
  TDriver& d = Driver();
  // BarCode is shared with btnCreatePayDataClick, which reads the payment code from it, so it is
  // put back on both the normal and the error path.
  const std::string savedBarCode = d.BarCode();
  try {
    d.setBarCode(FQRCode.toStdString());
    d.setBarcodeType(kBarcodeTypeQR);
    d.setBarcodeStartBlockNumber(0);
    d.setBarcodeParameter1(0);
    d.setBarcodeParameter2(0);
    d.setBarcodeParameter3(7);
    d.setBarcodeParameter4(0);
    d.setBarcodeParameter5(1);
    d.setBarcodeAlignment(0);
    Check(d.LoadAndPrint2DBarcode());
    Check(d.WaitForPrinting());
    // A blank line separates the code from the sum.
    d.setStringForPrinting(" ");
    Check(d.PrintString());
    Check(d.WaitForPrinting());
    const QString sum = GetRes("Сумма к оплате: ") + edtSum->text() + GetRes("руб.");
    d.setStringForPrinting(GetCenterAlignedString(sum, GetPrintWidth()).toStdString());
    Check(d.PrintString());
    Check(d.WaitForPrinting());
    d.setStringQuantity(kFeedLines);
    Check(d.FeedDocument());
  } catch (...) {
    d.setBarCode(savedBarCode);
    throw;
  }
  // The catch above rethrows, so this line runs only after a full print.
  d.setBarCode(savedBarCode);
}
