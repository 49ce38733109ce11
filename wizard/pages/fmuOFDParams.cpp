#include "fmuOFDParams.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <stdexcept>

#include "QtText.h"
#include "SysUtils.h"
#include "untChecks.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untQ7Files.h"
#include "untWizardControls.h"

namespace {

QString FTemplatesRoot;
constexpr int kNoTemplate = 1000;
const char* const kXmlFilter = "*.xml (*.xml);;*.* (*)";

}  // namespace

QString GetTemplatesRoot() {
  QString root = FTemplatesRoot;
  if (root.isEmpty())
    root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/TestZentor";
  QDir().mkpath(root);
  return QDir(root).absolutePath() + "/";
}

void SetTemplatesRoot(const QString& Root) { FTemplatesRoot = Root; }

QString TemplatesFolder() { return GetTemplatesRoot() + "Fenmar/Templates/"; }

TfmOFDParams::TfmOFDParams(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 12, 24, 12);
  auto* grid = NewFormGrid(layout);
  edtOFDServer = NewEdit(this, grid, "edtOFDServer", Tr("Сервер ОФД (URL):"));
  edtOFDPort = NewEdit(this, grid, "edtOFDPort", Tr("Порт сервера ОФД:"));
  edtOFDName = NewEdit(this, grid, "edtOFDName", Tr("Имя ОФД:"));
  edtOFDUrl = NewEdit(this, grid, "edtOFDUrl", Tr("URL ОФД:"));
  edtINNOFD = NewEdit(this, grid, "edtINNOFD", Tr("ИНН ОФД:"));
  edtTaxOfficeURL = NewEdit(this, grid, "edtTaxOfficeURL", Tr("URL налог. органа:"));
  edtServerKM = NewEdit(this, grid, "edtServerKM", Tr("Сервер КМ:"), 64);
  edtPortKM = NewEdit(this, grid, "edtPortKM", Tr("Порт сервера КМ:"));
  edtSenderEmail = NewEdit(this, grid, "edtSenderEmail", Tr("E-mail отправителя:"), 64);
  cbTemplate = NewCombo(this, grid, "cbTemplate", Tr("Шаблоны:"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOpenFile = new QPushButton(Tr("Открыть шаблон..."), this);
  btnOpenFile->setObjectName("btnOpenFile");
  btnSaveFile = new QPushButton(Tr("Сохранить шаблон..."), this);
  btnSaveFile->setObjectName("btnSaveFile");
  buttons->addWidget(btnOpenFile);
  buttons->addWidget(btnSaveFile);
  layout->addLayout(buttons);
  layout->addStretch(1);
  connect(btnOpenFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenFileClick(); }, this); });
  connect(btnSaveFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveFileClick(); }, this); });
  connect(cbTemplate, &QComboBox::activated, this, [this](int i) { Guarded([this, i] { cbTemplateChange(i); }, this); });
}

void TfmOFDParams::ClearEntries() {
  for (QLineEdit* edit : FEdits) edit->clear();
  FKMOffered = FKMEnabled = false;
  FServerKM.clear();
  FPortKM.clear();
}

void TfmOFDParams::FormShow() {
  const QSignalBlocker block(cbTemplate);
  cbTemplate->clear();
  FFileList.clear();
  cbTemplate->addItem(Tr("--Выбрать шаблон--"), kNoTemplate);
  std::vector<std::string> files = FindTemplateFiles(TemplatesFolder().toStdString(), "*.xml");
  // Without templates (a fresh install) only the list stays empty; the values are still read.
  OrderTemplates(files);
  for (const auto& path : files) {
    FFileList << Q(path);
    cbTemplate->addItem(QFileInfo(Q(path)).completeBaseName(), FFileList.size() - 1);
  }
  cbTemplate->setCurrentIndex(0);
  FTemplateIndex = 0;
  const auto& P = Controller().RegParams;
  edtOFDServer->setEnabled(P.OFDEnabled);
  edtOFDPort->setEnabled(P.OFDEnabled);
  for (QLineEdit* e : {edtServerKM, edtPortKM}) {
    e->setEnabled(P.FFD == 4);
    CaptionOf(e)->setEnabled(P.FFD == 4);
  }
  // Back on the page in this job, the user's entries stay; only the FFD chosen meanwhile may
  // offer or withhold the marking code server.
  if (FirstShowing()) {
    ReadFromKKT();
  } else {
    TDisconnectGuard disconnect;
    ShowMarkingServer();
  }
  MarkShown();
  SaveDefParams();
}

void TfmOFDParams::ReadFromKKT() {
  TDisconnectGuard disconnect;
  const auto& P = Controller().RegParams;
  if (P.OFDEnabled) {
    edtOFDServer->setText(Q(!P.OFDServer.empty() ? P.OFDServer : TableReadStr(kOFDServerField)));
    edtOFDPort->setText(QString::number(P.OFDPort != 0 ? P.OFDPort : TableReadInt(kOFDPortField)));
  }
  edtOFDName->setText(Q(!P.OFDName.empty() ? P.OFDName : TableReadStr(kOFDNameField)));
  edtOFDUrl->setText(Q(!P.OFDUrl.empty() ? P.OFDUrl : TableReadStr(kOFDUrlField)));
  edtINNOFD->setText(Q(!P.OFDINN.empty() ? P.OFDINN : TableReadStr(kOFDINNField)));
  edtTaxOfficeURL->setText(Q(!P.TaxOfficeURL.empty() ? P.TaxOfficeURL : std::string(kTaxServiceURL)));
  ShowMarkingServer();
  edtSenderEmail->setText(Q(!P.SenderEmail.empty() ? P.SenderEmail : TableReadStrOrEmpty(kSenderEmailField)));
}

// FFD 1.2 offers the marking code server: when first offered in a job the edits show the
// registration data's or the register's values, later what the user left on them. Withheld,
// they are empty.
void TfmOFDParams::ShowMarkingServer() {
  const auto& P = Controller().RegParams;
  const bool offered = P.FFD == 4;
  if (FKMEnabled && !offered) {
    FServerKM = edtServerKM->text();
    FPortKM = edtPortKM->text();
  }
  if (!offered) {
    edtServerKM->clear();
    edtPortKM->clear();
  } else if (!FKMOffered) {
    edtServerKM->setText(Q(!P.ServerKM.empty() ? P.ServerKM : TableReadStr(kServerKMField)));
    edtPortKM->setText(QString::number(P.PortKM != 0 ? P.PortKM : TableReadInt(kPortKMField)));
  } else if (!FKMEnabled) {
    edtServerKM->setText(FServerKM);
    edtPortKM->setText(FPortKM);
  }
  FKMOffered = FKMOffered || offered;
  FKMEnabled = offered;
}

TOFDTemplate TfmOFDParams::EditValues() const {
  TOFDTemplate values;
  for (int f = 0; f < tfCount; ++f) values[f] = Text(FEdits[f]);
  return values;
}

void TfmOFDParams::SetEditValues(const TOFDTemplate& Values) {
  for (int f = 0; f < tfCount; ++f) FEdits[f]->setText(Q(Values[f]));
}

void TfmOFDParams::SaveDefParams() { FDefRegParams = EditValues(); }
void TfmOFDParams::RestoreDefParams() { SetEditValues(FDefRegParams); }

void TfmOFDParams::cbTemplateChange(int Index) {
  if (cbTemplate->count() <= 1) return;
  const int object = cbTemplate->itemData(Index).toInt();
  try {
    if (object == kNoTemplate) RestoreDefParams();
    else if (object >= 0 && object < FFileList.size()) LoadTemplate(FFileList[object]);
  } catch (...) {
    // The list goes on naming the template whose values the edits still hold.
    const QSignalBlocker block(cbTemplate);
    cbTemplate->setCurrentIndex(FTemplateIndex);
    throw;
  }
  FTemplateIndex = Index;
}

void TfmOFDParams::LoadTemplate(const QString& FileName) {
  TOFDTemplate values;
  if (!LoadOFDTemplate(FileName.toStdString(), values))
    throw std::runtime_error(
        (Tr("Файл не является шаблоном параметров ОФД (нет корневого элемента \"OFDParams\"): ") + FileName)
            .toStdString());
  SetEditValues(values);
}

void TfmOFDParams::SaveTemplate(const QString& FileName) { SaveOFDTemplate(FileName.toStdString(), EditValues()); }

void TfmOFDParams::btnOpenFileClick() {
  const QString name = Dialogs().openFileName(this, Tr("Открыть шаблон..."), TemplatesFolder(), kXmlFilter);
  if (!name.isEmpty()) LoadTemplate(name);
}

void TfmOFDParams::btnSaveFileClick() {
  // The folder exists before the dialog opens in it.
  QDir().mkpath(TemplatesFolder());
  QString name = Dialogs().saveFileName(this, Tr("Сохранить шаблон..."), TemplatesFolder(), kXmlFilter);
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += ".xml";
  SaveTemplate(name);
}

void TfmOFDParams::ValidateOFDParams() {
  const auto& P = Controller().RegParams;
  if (P.OFDEnabled) {
    RequireValue(edtOFDServer->text(), "Сервер ОФД");
    RequireValue(edtOFDPort->text(), "Порт сервера ОФД");
  }
  RequireValue(edtOFDName->text(), "Имя ОФД");
  RequireValue(edtOFDUrl->text(), "URL ОФД");
  RequireValue(edtINNOFD->text(), "ИНН ОФД");
  RequireValue(edtTaxOfficeURL->text(), "URL налог. органа");
  if (Text(edtTaxOfficeURL) != kTaxServiceURL &&
      !AskOkCancel(this, Tr("Внимание!"),
                   Tr("URL налогового органа отличается от ") + "\n\"" + Q(kTaxServiceURL) + "\"\n" + Tr("Продолжить?")))
    Fail("Исправьте URL налогового органа");
  if (P.FFD == 4) {
    RequireValue(edtServerKM->text(), "Сервер KM");
    RequireValue(edtPortKM->text(), "Порт сервера KM");
  }
  RequireValue(edtSenderEmail->text(), "E-mail отправителя");
  if (!IsValidEmail(Text(edtSenderEmail))) Fail("Введен некорректный E-mail отправителя");
}

void TfmOFDParams::CheckOFDINN() {
  if (const char* error = OFDINNError(Trim(Text(edtINNOFD)))) Fail(error);
}

void TfmOFDParams::SaveToKKT() {
  auto& P = Controller().RegParams;
  // Both ports are read first (1 to 65535, the message naming the field), so a port the
  // register would refuse stops the page before anything is kept or written. A greyed edit
  // (no OFD table, no marking server before FFD 1.2) may be empty: nothing to check then.
  const int port = P.OFDEnabled ? PortOf(edtOFDPort) : StrToIntDef(Text(edtOFDPort), 0);
  const int portKM = P.FFD == 4 ? PortOf(edtPortKM) : StrToIntDef(Text(edtPortKM), 0);
  P.OFDServer = Text(edtOFDServer);
  P.OFDPort = port;
  P.OFDName = Text(edtOFDName);
  P.OFDUrl = Text(edtOFDUrl);
  P.OFDINN = Text(edtINNOFD);
  P.TaxOfficeURL = Text(edtTaxOfficeURL);
  P.ServerKM = Text(edtServerKM);
  P.PortKM = portKM;
  P.SenderEmail = Text(edtSenderEmail);
}

// The link setup job registers nothing, so the server and port reach the register here,
// and are read back to be sure it kept them; the user is told at once, whatever follows.
void TfmOFDParams::WriteOFDLink() {
  const auto& P = Controller().RegParams;
  if (!P.OFDEnabled) return;
  std::string written;
  {
    TDisconnectGuard disconnect;
    TableWriteStr(kOFDServerField, P.OFDServer);
    TableWriteValue(kOFDPortField, P.OFDPort);
    const std::string server = TableReadStr(kOFDServerField);
    const int port = TableReadInt(kOFDPortField);
    if (Trim(server) != Trim(P.OFDServer) || port != P.OFDPort)
      throw std::runtime_error(Format(Tr("ККТ не сохранила сервер и порт ОФД: прочитано %s:%d").toStdString().c_str(),
                                      server.c_str(), port));
    written = Format(Tr("Сервер и порт ОФД записаны в ККТ: %s:%d").toStdString().c_str(), Trim(server).c_str(), port);
  }
  // The link is closed before the message waits for the user.
  ShowMessage(this, QString::fromStdString(written));
}

// Every text the job writes, measured against the register's field before any is kept or
// written: the register would refuse a longer one halfway through the registration.
void TfmOFDParams::CheckTextsFit() {
  const auto& c = Controller();
  const auto& P = c.RegParams;
  TDisconnectGuard disconnect;
  if (P.OFDEnabled) CheckFitsField(edtOFDServer, kOFDServerField);
  if (c.IsOFDSettingMode) return;  // the link setup writes the server alone
  CheckFitsField(edtOFDName, kOFDNameField);
  CheckFitsField(edtOFDUrl, kOFDUrlField);
  CheckFitsField(edtINNOFD, kOFDINNField);
  CheckFitsField(edtTaxOfficeURL, kTaxOfficeURLField);
  if (P.FFD == 4) CheckFitsField(edtServerKM, kServerKMField);
  CheckFitsField(edtSenderEmail, kSenderEmailField);
}

void TfmOFDParams::Next() {
  ValidateOFDParams();
  CheckOFDINN();
  CheckTextsFit();
  SaveToKKT();
  if (Controller().IsOFDSettingMode) WriteOFDLink();
  Controller().NextPageClass = Controller().IsOFDSettingMode ? "TfmSelectNetType" : "TfmUserParams";
}
