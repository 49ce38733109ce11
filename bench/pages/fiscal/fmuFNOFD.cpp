/*
 * Builds the "ОФД" page: a document-number edit, a column of driver buttons and a read-only memo.
 * The memo is written both through the TFNMemo helper M, which gives separators and captioned
 * lines, and through the plain AddLine. Each handler clears the memo, runs one driver command and
 * formats the properties it leaves. The plain and extended status buttons share
 * AddInfoExchangeStatus; the extended one also adds AddDeviceReport when the driver reports no
 * cash core capability. The memo text can be printed or saved as an ANSI text file.
 */
#include "fmuFNOFD.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "BinUtils.h"
#include "LangUtils.h"
#include "QtText.h"
#include "ServiceManager.h"
#include "SysUtils.h"
#include "fmuFNData.h"
#include "fmuFNKTN2.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untFNTexts.h"
#include "untMemoLines.h"
#include "untPageControls.h"

namespace {

// Captions for status bits 0 to 5 in order: AddInfoExchangeStatus labels bit n with
// ExchangeBits[n].
const char* const ExchangeBits[] = {"Транспортное соединение установлено", "Есть сообщение для передачи в ОФД",
                                    "Ожидание ответного сообщения от ОФД", "Есть команда от ОФД",
                                    "Изменились настройки соединения с ОФД", "Ожидание ответа на команду от ОФД"};

}  // namespace

// M starts with no memo and is bound to Memo once the memo has been created.
TfmFNOFD::TfmFNOFD(QWidget* parent) : TPage(parent), M(nullptr) {
  setObjectName("fmFNOFD");
  setWindowTitle(GetRes("ОФД"));

  edtDocumentNumber = PageEdit("edtDocumentNumber", "DocumentNumber", "0");
  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setReadOnly(true);
  Memo->setFont(QFont("Courier New"));
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  M = TFNMemo(Memo);

  struct TButton {
    const char* name;
    const char* caption;
    const char* method;
    void (TfmFNOFD::*handler)();
  };
  const TButton buttons[] = {
      {"btnFNGetInfoExchangeStatus", "Получить статус инф. обмена", "FNGetInfoExchangeStatus",
       &TfmFNOFD::btnFNGetInfoExchangeStatusClick},
      {"btnFNGetUnconfirmedDocCount", "Запрос кол-ва неподтвержденных ФД", "FNGetUnconfirmedDocCount",
       &TfmFNOFD::btnFNGetUnconfirmedDocCountClick},
      {"btnFNGetOFDTicketByDocNumber", "Получить квитанцию ОФД по номеру ФД", "FNGetOFDTicketByDocNumber",
       &TfmFNOFD::btnFNGetOFDTicketByDocNumberClick},
      {"btnFNPrintOperatorConfirm", "Распечатать подтв. оператора по номеру ФД", "FNPrintOperatorConfirm",
       &TfmFNOFD::btnFNPrintOperatorConfirmClick},
      {"btnFNGetKMServerExchangeStatus", "Получить сост. передачи уведомлений", "FNGetKMServerExchangeStatus",
       &TfmFNOFD::btnFNGetKMServerExchangeStatusClick},
      {"btnFNGetInfoExchangeStatusEx", "Получить статус инф. обмена (расш.)", "FNGetInfoExchangeStatus",
       &TfmFNOFD::btnFNGetInfoExchangeStatusExClick},
      {"btnPrint", "Печать", "PrintStringWithFont", &TfmFNOFD::btnPrintClick},
  };

  auto* column = new QVBoxLayout;
  auto* number = new QHBoxLayout;
  number->addWidget(Caption("№ФД:", edtDocumentNumber));
  number->addWidget(edtDocumentNumber);
  column->addLayout(number);
  for (const TButton& b : buttons) {
    auto* btn = PageButton(b.name, b.caption, b.method);
    ConnectAction(btn, b.handler);
    column->addWidget(btn);
  }
  auto* btnSaveAs = PageButton("btnSaveAs", "Сохранить...");
  // A cancelled file dialog is no driver action.
  ConnectGuarded(btnSaveAs, &TfmFNOFD::btnSaveAsClick);
  column->addWidget(btnSaveAs);
  column->addStretch();

  // The buttons beside the memo, or above it where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->addWidget(Memo);
  layout->AddLayout(column);
  layout->SetStackedOrder({1, 0});
}

void TfmFNOFD::AddLine(const QString& Line) { Memo->appendPlainText(Line); }

void TfmFNOFD::AddInfoExchangeStatus() {
  TDriver& d = Driver();
  const int status = d.InfoExchangeStatus();
  M.AddSeparator();
  // "%.1xh" prints the status in hex, at least one digit, followed by "h". Status 5 gives "5h" and
  // status 18 gives "12h".
  M.AddLine(GetRes("Статус инф. обмена"), Q(Format("%.1xh", status)));
  M.AddSeparator();
  // Each of the six low bits becomes one boolean line. For status 5 (binary 101), bits 0 and 2 are
  // shown as set and the others as clear.
  for (int bit = 0; bit < 6; ++bit) M.AddBool(GetRes(ExchangeBits[bit]), (status >> bit) & 1);
  M.AddSeparator();
  // Only message state 1 is shown as true.
  M.AddBool(GetRes("Состояние чтения сообщения"), d.MessageState() == 1);
  M.AddLine(GetRes("Количество сообщений для ОФД"), Q(Format("%d", d.MessageCount())));
  M.AddLine(GetRes("Номер документа для ОФД первого в очереди"), d.DocumentNumber());
  // Unlike KMServerExchangeStatusLines, this formats a zero date-time as it is, with no special
  // line.
  M.AddLine(GetRes("Дата и время документа для ОФД первого в очереди"),
            DriverDateTimeToStr(d.Date().value + d.Time().value));
}

void TfmFNOFD::btnFNGetInfoExchangeStatusClick() {
  Memo->clear();
  Check(Driver().FNGetInfoExchangeStatus());
  AddInfoExchangeStatus();
}

void TfmFNOFD::btnFNGetUnconfirmedDocCountClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetUnconfirmedDocCount());
  M.AddLine(GetRes("Кол-во неподтвержденных документов"), d.DocumentCount());
}

// The document number is read from the edit and given to the driver before the request. The
// ticket's date, fiscal sign and document number then come from the driver's properties.
void TfmFNOFD::btnFNGetOFDTicketByDocNumberClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  Check(d.FNGetOFDTicketByDocNumber());
  M.AddSeparator();
  M.AddMemoLine(GetRes("Квитанция"));
  M.AddSeparator();
  M.AddLine(GetRes("Дата и время"), DriverDateTimeToStr(d.Date().value + d.Time().value));
  // One byte a character.
  M.AddLine(GetRes("Фискальный признак ОФД"), Q(StrToHex(QString::fromStdString(d.FiscalSignOFD()).toLatin1().toStdString())));
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
}

void TfmFNOFD::btnFNPrintOperatorConfirmClick() {
  TDriver& d = Driver();
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  d.FNPrintOperatorConfirm();
}

void TfmFNOFD::btnFNGetKMServerExchangeStatusClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetKMServerExchangeStatus());
  for (const QString& line : KMServerExchangeStatusLines(d)) AddLine(line);
}

// The memo is cleared and repainted first, so it shows empty while the driver is called. Updates
// are then held off while many lines are added, and the scope guard turns them back on however the
// function is left.
void TfmFNOFD::btnFNGetInfoExchangeStatusExClick() {
  Memo->clear();
  Memo->repaint();
  Memo->setUpdatesEnabled(false);
  const auto release = qScopeGuard([this] { Memo->setUpdatesEnabled(true); });
  TDriver& d = Driver();
  Check(d.FNGetInfoExchangeStatus());
  AddInfoExchangeStatus();
  if (!d.CapCashCore()) AddDeviceReport();
}

void TfmFNOFD::AddDeviceReport() {
  TDriver& d = Driver();
  M.AddSeparator();
  AddLine(GetRes(" Лог обмена с ОФД"));
  M.AddSeparator();
  // Fields 6 and 7 of table 20, row 1 are passed to OFDErrorToStr as the flag and the code. Fields
  // 8 to 17 follow as log lines, and empty ones are skipped.
  const int errorFlag = d.ReadTableInt(20, 1, 6);
  const int errorCode = d.ReadTableInt(20, 1, 7);
  AddLine(GetRes(" Код ответа ОФД: ") + Q(OFDErrorToStr(errorFlag, errorCode)));
  d.setTableNumber(20);
  d.setRowNumber(1);
  for (int field = 8; field <= 17; ++field) {
    const std::string text = d.ReadTableStr(20, 1, field);
    if (!text.empty()) AddLine(" " + Q(text));
  }

  M.AddSeparator();
  AddLine(GetRes(" Параметры обмена с ОФД"));
  M.AddSeparator();
  AddLine(" ИНН ОФД    : " + Q(d.ReadTableStr(18, 1, 12)));
  AddLine(" Сервер ОФД : " + Q(d.ReadTableStr(19, 1, 1)));
  AddLine(" Порт ОФД   : " + QString::number(d.ReadTableInt(19, 1, 2)));
  AddLine(QString());

  auto address = [&d](int firstField) {
    QStringList parts;
    for (int f = firstField; f < firstField + 4; ++f) parts << QString::number(d.ReadTableInt(16, 1, f));
    return parts.join('.');
  };
  AddLine(d.ReadTableInt(16, 1, 1) != 0 ? " IP KKT     : Статический" : " IP KKT     : Динамический");
  AddLine(" IP ККТ     : " + address(3));
  AddLine(QString());
  AddLine(d.ReadTableInt(16, 1, 19) != 0 ? " Socks5 клиент: Включен" : " Socks5 клиент: Выключен");
  AddLine(" IP Socks5  : " + address(20));
  AddLine(" Порт Socks5: " + QString::number(d.ReadTableInt(16, 1, 24)));
  AddLine(QString());

  // One of three states: not installed, running, or installed but stopped.
  const QString service = QStringLiteral("Dorvane");
  QString state;
  if (!ServiceInstalled(service)) state = GetRes("Служба не установлена");
  else if (ServiceRunning(service)) state = GetRes("Служба запущена");
  else state = GetRes("Служба остановлена");
  AddLine(" Dorvane    : " + state);
}

void TfmFNOFD::btnPrintClick() {
  TDriver& d = Driver();
  // Prints the memo text exactly as shown, then FinishDocument ends the document. Only the finish
  // result goes to Check.
  d.PrintText(Memo->toPlainText().toStdString(), 5);
  Check(d.FinishDocument());
}

void TfmFNOFD::btnSaveAsClick() {
  // SaveNameWithExt gets the dialog's choice together with ".txt". An empty result, as from a
  // cancelled dialog, saves nothing.
  const QString name = SaveNameWithExt(this, Dialogs().saveFileName(this, QString(), QString(), "*.txt;;*.*"), ".txt");
  if (name.isEmpty()) return;
  SaveTextAnsi(name, Memo->toPlainText());
}
