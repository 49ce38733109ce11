/*
 * Tests the program's startup object and its page tree. A TBrisko shows the main window with its
 * twelve groups and builds the two payment dialogs at once, while the reason-codes dialog is built
 * only on the first call of ReasonCodesDialog(), which also sets the global fmReasonCodes.
 * Destroying the TBrisko clears that global, stores the dialogs' inputs, and a later TBrisko
 * restores them. The tree from BriskoPageTree() is checked against a fixed table of group
 * captions, tab captions and page classes; missing tabs are allowed, but those present must keep
 * the table's order.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "PageFixture.h"
#include "fmuExPayments.h"
#include "fmuExPayments2.h"
#include "fmuReasonCodes.h"
#include "fmuFNFiscalization.h"
#include "DriverTypes.h"
#include "untUtil.h"
#include "untPageTree.h"
#include "untStartup.h"

namespace {

class StartupTest : public PageTest {};

TEST_F(StartupTest, MainWindowWithTwelveGroupsAndTheThreeDialogs) {
  {
    TBrisko brisko;
    TfmMain* main = brisko.MainForm();
    auto* list = Find<QListWidget>(main, "ListBox");
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->item(0)->text(), "  01. Состояние");
    EXPECT_EQ(list->item(11)->text(), "  12. Tollex");
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(fmExPayments && fmExPayments2);
    // The reason-codes dialog waits for its first use.
    EXPECT_EQ(fmReasonCodes, nullptr);
    EXPECT_TRUE(std::ranges::none_of(QApplication::topLevelWidgets(),
                                     [](QWidget* w) { return w->objectName() == "fmReasonCodes"; }));
    // The first call builds the dialog, so from here on fmReasonCodes is no longer null.
    ASSERT_NE(ReasonCodesDialog(), nullptr);
    EXPECT_EQ(ReasonCodesDialog(), fmReasonCodes);
    // This code is what the second start must restore, once the dialog has stored it at exit.
    fmReasonCodes->SetCode(0x80000001u);
  }
  EXPECT_EQ(fmReasonCodes, nullptr);
  EXPECT_EQ(ReasonCodesDialog(), nullptr);
  // The dialogs stored their inputs at exit and restore them at the next start; a run that
  // never opens the reason codes leaves its stored boxes as they were.
  { TBrisko unused; }
  // The run just before never opened the reason codes, so the stored code is still the one set
  // above and this start reads it back.
  TBrisko again;
  EXPECT_EQ(ReasonCodesDialog()->GetCode(), 0x80000001u);
  EXPECT_TRUE(OpenParamsKey(false)->contains("fmReasonCodes.scrlbx.chk22"));
}

// The registration page's "..." builds the program's dialog on first use and takes the mask
// from it.
TEST_F(StartupTest, TheRegistrationPageOpensTheProgramsReasonCodesDialog) {
  TBrisko brisko;
  ASSERT_EQ(fmReasonCodes, nullptr);
  auto* page = brisko.MainForm()->Pages()->PageByClass<TfmFNFiscalization>();
  ASSERT_NE(page, nullptr);
  Find<QLineEdit>(page, "edtReasonCodeEx")->setText("2");
  QString shown;
  // The hook stands in for showing the dialog: it checks that the dialog is the program's own,
  // sets bit 31 on the code it was given, and accepts without any user input.
  TestDialogs.onExec = [&](QDialog* d) {
    shown = d->objectName();
    EXPECT_EQ(d, fmReasonCodes);
    static_cast<TfmReasonCodes*>(d)->SetCode(0x80000000u | static_cast<TfmReasonCodes*>(d)->GetCode());
    return int(QDialog::Accepted);
  };
  Find<QPushButton>(page, "btn1")->click();
  EXPECT_EQ(shown, "fmReasonCodes");
  // The text "2" gives the dialog the code 2; with bit 31 set it is 0x80000002, which the page
  // writes back in decimal as 2147483650.
  EXPECT_EQ(Find<QLineEdit>(page, "edtReasonCodeEx")->text(), "2147483650");
}

TEST_F(StartupTest, TheTreeHasEveryGroupInOrder) {
  const TPageTree tree = BriskoPageTree();
  ASSERT_EQ(tree.size(), 12u);
  EXPECT_STREQ(tree[2].Caption, "ФН чеки (ФФД 1.05-1.2)");
  EXPECT_FALSE(tree[11].Translated);
  // Every group except the last has a translated caption.
  for (size_t i = 0; i + 1 < tree.size(); ++i) EXPECT_TRUE(tree[i].Translated) << i;
}

// Every group of the tree with its tabs, in order: the tab caption and the page's class.
struct TExpectedPage {
  const char* Caption;
  const char* Class;
};
struct TExpectedGroup {
  const char* Caption;
  std::vector<TExpectedPage> Pages;
};

const std::vector<TExpectedGroup>& ExpectedTree() {
  // A function-local static, so the table is built once, on first use, and shared by every later
  // call.
  static const std::vector<TExpectedGroup> tree = {
      {"Состояние", {{"Запросы", "TfmDeviceStatus"}, {"Полное состояние", "TfmFullStatus"}}},
      {"ФН сервис",
       {{"Состояние ФН", "TfmFN"}, {"Фискализация ФН", "TfmFNFiscalization"}, {"Данные", "TfmFNData"},
        {"ОФД", "TfmFNOFD"}, {"Архив ФН", "TfmFNArchive"}, {"РНМ", "TfmRNM"}}},
      {"ФН чеки (ФФД 1.05-1.2)",
       {{"Операции ФН", "TfmFNOperation"}, {"Атрибуты чека", "TfmFNCheckAttributes"}, {"Теги ОФД", "TfmFNTag"},
        {"Чек коррекции (ФФД 1.05)", "TfmFNOperation2"}, {"КТ", "TfmFNKTN"}, {"КТ 2", "TfmFNKTN2"},
        {"Агент", "TfmFNAgent"}}},
      {"Чеки (ФФД 1.0)",
       {{"Регистрация (устаревш.)", "TfmReceipt"}, {"Тестовый чек", "TfmTestReceipt"},
        {"Тестовые чеки", "TfmTestMultiReceipt"}}},
      {"Отчеты", {{"Отчеты", "TfmReports"}}},
      {"Печать текста",
       {{"Текст", "TfmPrintText"}, {"Клише", "TfmPrintHeader"}, {"Реквизиты", "TfmPrintAttribute"},
        {"Буфер", "TfmPrintBuffer"}, {"Операции", "TfmPrintOperations"}, {"Тесты", "TfmPrintTest"},
        {"Кодировки", "TfmTestEncoding"}}},
      {"Печать графики",
       {{"Изображение", "TfmPrintImage"}, {"Изображение из файла", "TfmPrintImage2"}, {"Штрихкод", "TfmPrintBarcode"},
        {"Штрихкод 2", "TfmPrintBarcodePrinter"}, {"Линия", "TfmPrintLine"}, {"2D штрихкод", "Tfm2DBarcode"},
        {"PDF417", "TfmPDF417"}}},
      {"Параметры устройства",
       {{"Таблицы", "TfmTable"}, {"Регистры", "TfmTotalizers"}, {"Денежные регистры", "TfmCashTotalizer"},
        {"Операционные регистры", "TfmWorkTotalizer"}, {"Шрифты", "TfmFont"}, {"Товары", "TfmWares"},
        {"Загрузчик", "TfmLoader"}, {"Необнуляемые суммы", "TfmNonClearableSumm"},
        {"Печать реквизитов", "TfmPrintCheckAttributeParams"}, {"Минимизация ЭФ", "TfmMinimizeEF"}}},
      {"Сервис",
       {{"Прошивка", "TfmFirmwareUpdate"}, {"Дата и время", "TfmDateTime"}, {"Программирование", "TfmWriteSerial"},
        {"Обнуление", "TfmResetSettings"}, {"Дамп", "TfmReadDump"}, {"Денежный ящик", "TfmCashDrawer"},
        {"SD-карта", "TfmSDCard"}, {"НИ", "TfmTaxOfficer"}, {"НИ 2", "TfmTaxOfficer2"}, {"Авторизация", "TfmAuthKey"},
        {"Перезагрузка", "TfmReboot"}}},
      {"БД чеков", {{"БД чеков", "TfmDB"}, {"Контрольная лента", "TfmDBSession"}}},
      {"Прочее",
       {{"Расширенное", "TfmExtendedService"}, {"Проверка связи", "TfmConnectionTest"}, {"ЛУ", "TfmLogicDevice"},
        {"Поиск устройства", "TfmFindDevice"}, {"Сервер печати", "TfmPrintServer"}, {"CashControl", "TfmCashControl"},
        {"Презентер", "TfmPresenter"}, {"Принтер IBM", "TfmIBMPrinter"}, {"Команда", "TfmCommand"},
        {"CashCore", "TfmCashCore"}, {"Тест", "TfmTest"}, {"Связь", "TfmConnection"}}},
      {"Tollex", {{"Tollex", "TfmTollex"}}},
  };
  return tree;
}

// Pages still being built may be missing; those present keep the table's captions,
// classes and order.
TEST_F(StartupTest, EveryTabHasItsCaptionClassAndPlace) {
  const TPageTree tree = BriskoPageTree();
  const auto& expected = ExpectedTree();
  ASSERT_EQ(tree.size(), expected.size());
  for (size_t g = 0; g < tree.size(); ++g) {
    SCOPED_TRACE(expected[g].Caption);
    EXPECT_STREQ(tree[g].Caption, expected[g].Caption);
    // Each tab is searched for only after the table entry the previous tab matched. With a table
    // A, B, C and tabs A, C, B: A sets next to 1, C is found at 2 and sets next to 3, and B is
    // then not found.
    size_t next = 0;  // the table's entries before it are used up
    for (const TPageTreeItem& item : tree[g].Pages) {
      const auto& pages = expected[g].Pages;
      auto at = std::find_if(pages.begin() + static_cast<std::ptrdiff_t>(next), pages.end(),
                             [&](const TExpectedPage& p) { return std::string_view(p.Caption) == item.Caption; });
      // A caption that is not found from next on is told apart by a search of the whole table:
      // found there means out of order, otherwise it belongs to no tab of this group.
      if (at == pages.end()) {
        const bool known = std::ranges::any_of(pages, [&](const auto& p) { return std::string_view(p.Caption) == item.Caption; });
        ADD_FAILURE() << "tab " << item.Caption << (known ? " out of order" : " not of this group");
        continue;
      }
      next = static_cast<size_t>(at - pages.begin()) + 1;
      // The page is built with no parent and owned by the unique_ptr, so it is destroyed as soon
      // as its class has been compared.
      std::unique_ptr<TPage> page(item.Create(nullptr));
      EXPECT_STREQ(page->metaObject()->className(), at->Class) << item.Caption;
    }
  }
}

}  // namespace
