// The QR payment page against the emulated payment service.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QPlainTextEdit>

#include "PageFixture.h"
#include "behaviours/FontMetrics.h"
#include "behaviours/Tollex.h"
#include "fmuTollex.h"

using namespace zentor;

namespace {

// Splits the memo on newlines and drops empty lines, so a blank separator never shifts the indices
// that the tests compare with mid() and value().
QStringList MemoLines(QWidget* page) {
  return page->findChild<QPlainTextEdit*>("memResult")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// What a reader makes of the paint box as it shows on the screen, with a white margin
// around it.
std::string DecodeShown(QWidget* box) {
  // Grabs the widget as it is rendered, so what gets decoded is the scaled paint and not the
  // stored Picture().
  const QImage shown = box->grab().toImage();
  // The frame adds 40 white pixels on every side (80 to each dimension), which gives the reader a
  // quiet zone even when the code is painted edge to edge; one byte per pixel matches the Lum
  // format handed to ZXing.
  QImage framed(shown.width() + 80, shown.height() + 80, QImage::Format_Grayscale8);
  framed.fill(Qt::white);
  // The temporary QPainter ends painting at the end of this statement, so the frame is complete
  // before its bits are read below.
  QPainter(&framed).drawImage(40, 40, shown);
  // Qt pads scanlines, so bytesPerLine is passed as the row stride; passing the width instead
  // would skew the rows whenever a row's bytes are not a multiple of four.
  const auto r = ZXing::ReadBarcode(
      {framed.constBits(), framed.width(), framed.height(), ZXing::ImageFormat::Lum, int(framed.bytesPerLine())},
      ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  // A failed read gives a marker rather than an empty string, so a mismatch with the expected link
  // prints something readable.
  return r.isValid() ? r.text() : std::string("<not read>");
}

class TollexTest : public PageTest {
 protected:
  // Builds the page on the main window and keeps its memo, so tests can clear the memo between
  // steps; call it before using memo.
  TfmTollex* Page() {
    auto* page = MakePageOnMain<TfmTollex>("Tollex");
    memo = page->findChild<QPlainTextEdit*>("memResult");
    return page;
  }
  // The emulated payment service's state lives in the World singleton, so it persists across every
  // click within one test.
  static TollexService& Service() { return World::instance().state<TollexService>(); }
  QPlainTextEdit* memo = nullptr;
};

TEST_F(TollexTest, CreatePayDataShowsIdsAndDrawsTheLink) {
  auto* page = Page();
  ClearJournal();
  Click(page, "btnCreatePayData");
  // With the sum field left as it is, the page writes 10.50 as Summ1; the link below carries the
  // same amount as sum=1050, in kopecks.
  EXPECT_EQ(Actions(), (Strings{"Summ1=10.5000", "TollexCreatePayData()"}));
  ASSERT_EQ(Service().payments.size(), 1u);
  const TollexPayment& p = Service().payments.begin()->second;
  EXPECT_EQ(Edit(page, "edtServerPaymentID")->text().toStdString(), p.serverId);
  // The client-side payment id is expected to be exactly 16 characters long.
  EXPECT_EQ(Edit(page, "edtClientPaymentID")->text().length(), 16);
  const std::string link = "https://qr.example.org/" + p.serverId + "?type=02&sum=1050&cur=RUB";
  EXPECT_EQ(page->QRCode().toStdString(), link);
  EXPECT_EQ(MemoLines(page), (QStringList{"CREATE PAY DATA",
                                          "Processing response: {\"code\":\"RQ00000\",\"message\":\"Запрос обработан успешно\"}"}));
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  // The picture is the link, one pixel per module with a quiet zone of two.
  auto* box = page->findChild<TQrPaintBox*>("pbQr");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), QSize(240, 240));
  // With one pixel per module and a quiet zone of two modules, pixel (0, 0) lies in the white
  // margin and pixel (2, 2) is the first dark module.
  EXPECT_EQ(box->Picture().pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(box->Picture().pixel(2, 2), 0xFF000000u);  // the finder pattern's corner
  EXPECT_EQ(DecodeShown(box), link);
  // Drawn on every paint, scaled to the shorter side, also after a resize.
  box->setFixedSize(300, 180);
  EXPECT_EQ(DecodeShown(box), link);
  const QImage shown = box->grab().toImage();
  // Module (2, 2), the finder pattern's corner, at the scale the shorter side sets.
  const int corner = static_cast<int>(2.5 * 180 / box->Picture().width());
  EXPECT_EQ(shown.pixel(corner, corner), 0xFF000000u);
  // x = 250 lies past the 180-pixel square but inside the 300-pixel box, so it must be background.
  EXPECT_EQ(shown.pixel(250, 90), 0xFFFFFFFFu);  // right of the square
}

// Each query moves the payment on until it is paid; refunds then give it back in parts.
TEST_F(TollexTest, StatusRefundAndCancel) {
  auto* page = Page();
  Click(page, "btnCreatePayData");
  memo->clear();
  ClearJournal();
  for (int i = 0; i < 4; ++i) Click(page, "btnCheckStatus");
  EXPECT_EQ(Calls(), Strings(4, "TollexGetPayStatus"));
  const QString ok = "Processing response: {\"code\":\"RQ00000\",\"message\":\"Запрос обработан успешно\"}";
  EXPECT_EQ(MemoLines(page).mid(0, 4),
            (QStringList{"STATUS", "Pay status:2 [создан в процессинге]", "Is status final: False", ok}));
  EXPECT_EQ(MemoLines(page).mid(8, 4),
            (QStringList{"STATUS", "Pay status:4 [успешно выполнен]", "Is status final: True", ok}));
  EXPECT_EQ(MemoLines(page).mid(12, 2), (QStringList{"STATUS", "Pay status:4 [успешно выполнен]"}));

  memo->clear();
  ClearJournal();
  const QString id = Edit(page, "edtServerPaymentID")->text();
  // The comma form is accepted as a decimal separator; 4,00 now plus 6.50 next adds up to the full
  // 10.50, which turns the partial refund (7) into a full one (8).
  Edit(page, "edtSum")->setText("4,00");
  Click(page, "btnRefund");
  EXPECT_EQ(Actions(), (Strings{"TollexServerPaymentID=" + id.toStdString(), "Summ1=4.0000", "TollexRefund()"}));
  Edit(page, "edtSum")->setText("6.50");
  Click(page, "btnRefund");
  EXPECT_EQ(MemoLines(page),
            (QStringList{"REFUND", "Pay status:7 [частично возвращен]",
                         "Processing response: {\"code\":\"RQ00000\",\"message\":\"Возврат выполнен\"}", "REFUND",
                         "Pay status:8 [возвращен полностью]",
                         "Processing response: {\"code\":\"RQ00000\",\"message\":\"Возврат выполнен\"}"}));
  // Nothing left to give back; an unknown payment.
  memo->clear();
  // Anything more once the whole 10.50 has been returned exceeds the paid sum.
  Edit(page, "edtSum")->setText("0.01");
  Click(page, "btnRefund");
  EXPECT_EQ(PanelText("edtResult"), QString("(%1) Сумма возврата больше оплаченной суммы").arg(kTollexRefundTooBig));
  Edit(page, "edtServerPaymentID")->setText("AD0");
  Click(page, "btnRefund");
  EXPECT_EQ(PanelText("edtResult"), QString("(%1) Платеж не найден").arg(kTollexUnknownPayment));
  // A failed refund still writes its header, but no status line and no response.
  EXPECT_EQ(MemoLines(page), (QStringList{"REFUND", "REFUND"}));

  // A new payment cancelled: the log keeps its own spelling.
  memo->clear();
  // The sum field still holds 0.01 from above, so it is reset before the new payment.
  Edit(page, "edtSum")->setText("10.50");
  Click(page, "btnCreatePayData");
  memo->clear();
  ClearJournal();
  Click(page, "btnCancel");
  EXPECT_EQ(Actions(), (Strings{"TollexCancel()"}));
  EXPECT_EQ(MemoLines(page), (QStringList{"CANCEL", "Pay status:6 [отменен]",
                                          "Processing respnose: {\"code\":\"RQ00000\",\"message\":\"Платеж отменен\"}"}));
  Click(page, "btnCheckStatus");
  EXPECT_EQ(MemoLines(page).mid(4, 2), (QStringList{"Pay status:6 [отменен]", "Is status final: True"}));
  Click(page, "btnCancel");
  EXPECT_EQ(PanelText("edtResult"), QString("(%1) Платеж уже в конечном статусе").arg(kTollexFinalStatus));
}

TEST_F(TollexTest, StatusOutsideTheListIsUnknown) {
  auto* page = Page();
  // The reply is overridden so that the driver reports status 12, which the page has no text for.
  Answer("TollexGetPayStatus", [](CallContext& c) { c.setInt("TollexPayStatus", 12); });
  Click(page, "btnCheckStatus");
  EXPECT_EQ(MemoLines(page).value(1), "Pay status:12 [Неизвестный]");
  // Code 0 is also unknown, while 9 is a known one; both go through the same lookup as the memo
  // line.
  EXPECT_EQ(StatusCodeToStr(0), "Неизвестный");
  EXPECT_EQ(StatusCodeToStr(9), "в процессе возврата");
}

// The static link: created, drawn, kept by SaveParams for the next driver object, and used
// for a payment.
TEST_F(TollexTest, CashRegisterCodeSurvivesInTheDriversSettings) {
  auto* page = Page();
  ClearJournal();
  // Creating the static code also calls SaveParams, which is what lets it outlive the driver
  // object below.
  Click(page, "btnCreateCashRegisterCode");
  const QString link = Edit(page, "edtCashRegisterCode")->text();
  EXPECT_TRUE(link.startsWith("https://qr.example.org/AS")) << link.toStdString();
  EXPECT_EQ(Actions(), (Strings{"TollexCreateCashRegisterCode()", "SaveParams()"}));
  EXPECT_EQ(page->QRCode(), link);
  EXPECT_EQ(DecodeShown(page->findChild<QWidget*>("pbQr")), link.toStdString());

  // A fresh driver object is created and the field is cleared; UpdatePage can then only refill the
  // field from the driver's saved settings.
  FreeDriver();
  Edit(page, "edtCashRegisterCode")->clear();
  page->UpdatePage();
  EXPECT_EQ(Edit(page, "edtCashRegisterCode")->text(), link);

  memo->clear();
  ClearJournal();
  // Paying by link writes the link first and then the sum, and the service records the payment
  // against that link.
  Click(page, "btnCreatePayDataByLink");
  EXPECT_EQ(Actions(), (Strings{"TollexCashRegisterCode=" + link.toStdString(), "Summ1=10.5000",
                                "TollexCreatePayDataByCode()"}));
  EXPECT_EQ(Service().payments.begin()->second.link, link.toStdString());
  EXPECT_FALSE(Edit(page, "edtServerPaymentID")->text().isEmpty());
  EXPECT_EQ(MemoLines(page).value(0), "CREATE PAY DATA BY CODE");

  // Leaving the page hands a typed link to the driver; not one of the stored inputs.
  ClearJournal();
  Edit(page, "edtCashRegisterCode")->setText("https://qr.example.org/AS9");
  page->UpdateObject();
  EXPECT_EQ(Actions(), (Strings{"TollexCashRegisterCode=https://qr.example.org/AS9"}));
  EXPECT_EQ(Edit(page, "edtCashRegisterCode")->property("tag").toInt(), 1000);
}

// A failing call ends the action: the emptied fields stay empty, no picture, no response.
TEST_F(TollexTest, FailedCallLeavesFieldsEmpty) {
  auto* page = Page();
  Edit(page, "edtServerPaymentID")->setText("old");
  Edit(page, "edtClientPaymentID")->setText("old");
  // The first TollexCreatePayData call answers -61; the page empties both id fields before the
  // call and leaves them empty after it fails.
  World::instance().script("TollexCreatePayData", {-61});
  Click(page, "btnCreatePayData");
  EXPECT_TRUE(Edit(page, "edtServerPaymentID")->text().isEmpty());
  EXPECT_TRUE(Edit(page, "edtClientPaymentID")->text().isEmpty());
  EXPECT_TRUE(page->QRCode().isEmpty());
  EXPECT_EQ(MemoLines(page), QStringList{"CREATE PAY DATA"});
  EXPECT_TRUE(PanelText("edtResult").startsWith("(-61)"));
  EXPECT_TRUE(TestDialogs.messages.empty());
  // No payment yet: status and cancel fail with the service's code.
  Click(page, "btnCheckStatus");
  EXPECT_EQ(PanelText("edtResult"), QString("(%1) Платеж не создан").arg(kTollexNoPayment));
}

// An invalid sum stops the action before its method, naming the field.
TEST_F(TollexTest, InvalidSumRaisesBeforeTheCall) {
  auto* page = Page();
  // The same bad text is checked on all three buttons that read the sum; the error is raised
  // before anything is written to the driver.
  Edit(page, "edtSum")->setText("10,5x");
  for (const char* button : {"btnCreatePayData", "btnCreatePayDataByLink", "btnRefund"}) {
    SCOPED_TRACE(button);
    ClearJournal();
    TestDialogs.messages.clear();
    Click(page, button);
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(TestDialogs.messages.size(), 1u);
    // The message names the driver property Summ1, not the field's widget name.
    EXPECT_EQ(TestDialogs.messages[0].text, "Некорректное значение в поле\n\"Summ1\"");
    EXPECT_TRUE(Find<QPushButton>(page, button)->isEnabled());
  }
}

TEST_F(TollexTest, PrintBeforeAnyCodeDoesNothing) {
  auto* page = Page();
  ClearJournal();
  int starts = 0;
  // Counts start notifications, so the check below proves that the print never began an action,
  // not just that nothing reached the driver.
  PageNotifier().OnChange = [&](TPageNotifier*, TChangeType t) { starts += t == ctStart; };
  Click(page, "btnPrintQR");
  PageNotifier().OnChange = nullptr;
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(starts, 0);
  for (auto* b : page->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(TollexTest, PrintsTheCodeWithTheSumCentred) {
  auto* page = Page();
  Edit(page, "edtCashRegisterCode")->setText("https://qr.example.org/AS1");
  Click(page, "btnShowLink");
  // A known BarCode is set beforehand so the test can see printing put it back as the last action.
  Driver().setBarCode("before");
  ClearJournal();
  Click(page, "btnPrintQR");
  // The sum line is 25 characters long; its 11 leading spaces come from the width that
  // GetFontMetrics reports for font 1, centred as in CentringToThePrintWidth.
  EXPECT_EQ(Actions(),
            (Strings{"BarCode=https://qr.example.org/AS1", "BarcodeType=3", "BarcodeStartBlockNumber=0",
                     "BarcodeParameter1=0", "BarcodeParameter2=0", "BarcodeParameter3=7", "BarcodeParameter4=0",
                     "BarcodeParameter5=1", "BarcodeAlignment=0", "LoadAndPrint2DBarcode()", "WaitForPrinting()",
                     "StringForPrinting= ", "PrintString()", "WaitForPrinting()", "FontType=1", "GetFontMetrics()",
                     "StringForPrinting=           Сумма к оплате: 10.50руб.", "PrintString()", "WaitForPrinting()",
                     "StringQuantity=14", "FeedDocument()", "BarCode=before"}));
  EXPECT_EQ(Driver().BarCode(), "before");
}

// Font metrics that cannot be read give 40 characters; a failed step still gives BarCode
// back.
TEST_F(TollexTest, PrintRestoresBarCodeAfterAFailedStep) {
  auto* page = Page();
  Click(page, "btnCreatePayData");
  Driver().setBarCode("before");
  World::instance().script("GetFontMetrics", {-1});
  // GetFontMetrics fails, so the width falls back to 40, and FeedDocument fails at the very end,
  // yet BarCode is still restored afterwards.
  World::instance().script("FeedDocument", {51});
  ClearJournal();
  Click(page, "btnPrintQR");
  // With a width of 40, 40 − 25 = 15, which halved and truncated gives the 7 leading spaces.
  EXPECT_EQ(World::instance().journal().lastWrite("StringForPrinting"), "       Сумма к оплате: 10.50руб.");
  const Strings actions = Actions();
  EXPECT_EQ(Strings(actions.end() - 3, actions.end()), (Strings{"StringQuantity=14", "FeedDocument()", "BarCode=before"}));
  EXPECT_EQ(Driver().BarCode(), "before");
  EXPECT_TRUE(PanelText("edtResult").startsWith("(51)"));

  // When the first step fails, nothing after it runs except the restore of BarCode.
  World::instance().script("LoadAndPrint2DBarcode", {51});
  ClearJournal();
  Click(page, "btnPrintQR");
  EXPECT_EQ(Actions().back(), "BarCode=before");
  EXPECT_EQ(Calls(), Strings{"LoadAndPrint2DBarcode"});
  EXPECT_TRUE(Find<QPushButton>(page, "btnPrintQR")->isEnabled());
}

TEST_F(TollexTest, CentringToThePrintWidth) {
  // (8 − 3) / 2 = 2 leading spaces and no trailing ones; a text as long as the width or longer is
  // returned unchanged.
  EXPECT_EQ(GetCenterAlignedString("abc", 8), "  abc");
  EXPECT_EQ(GetCenterAlignedString("abcdefgh", 8), "abcdefgh");
  EXPECT_EQ(GetCenterAlignedString("abcdefghi", 8), "abcdefghi");
}

// Texts the encoder refuses are shown; the code and the picture stay as they were.
TEST_F(TollexTest, EncoderFailuresAreShownAndChangeNothing) {
  auto* page = Page();
  auto* box = page->findChild<TQrPaintBox*>("pbQr");
  Edit(page, "edtCashRegisterCode")->setText("https://qr.example.org/AS1");
  Click(page, "btnShowLink");
  const QImage before = box->Picture();
  ASSERT_FALSE(before.isNull());

  struct TCase {
    QString Text;
    const char* Message;
  };
  // 3000 characters exceed what a QR code can hold, and a lone high surrogate (0xD800) is not
  // valid UTF-16, so it cannot be encoded as UTF-8.
  const TCase cases[] = {{QString(3000, 'x'), "Data too big"}, {QString(QChar(0xD800)) + "x", "invalid characters"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TestDialogs.messages.clear();
    Edit(page, "edtCashRegisterCode")->setText(c.Text);
    Click(page, "btnShowLink");
    ASSERT_EQ(TestDialogs.messages.size(), 1u);
    EXPECT_EQ(TestDialogs.messages[0].text, QString("Ошибка построения QR-кода: ") + c.Message);
    EXPECT_EQ(page->QRCode(), "https://qr.example.org/AS1");
    // QImage equality compares pixels, so this proves the picture was not redrawn at all.
    EXPECT_EQ(box->Picture(), before);
  }
  // Paying on a link that cannot be drawn stops before the payment.
  ClearJournal();
  // The field still holds the last refused text, so the page stops before writing anything to the
  // driver.
  Click(page, "btnCreatePayDataByLink");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Find<QPushButton>(page, "btnCreatePayDataByLink")->isEnabled());

  // Cyrillic goes as UTF-8.
  Edit(page, "edtCashRegisterCode")->setText("Оплата заказа №5");
  Click(page, "btnShowLink");
  EXPECT_EQ(DecodeShown(box), "Оплата заказа №5");
}

}  // namespace
