/*
 * Gathers the tax systems, work modes, extended modes and agent signs as bit sets, along with the
 * automat number, reason codes and time zone. FormShow takes each group's values from the job's
 * registration data or, for a re-registration, from the register. It passes them to ShowBoxes,
 * which keeps the user's choices per group for the job until ClearEntries. Next checks the
 * entries, writes the time zone to the register and stores the rest in RegParams.
 */
#include "fmuWorkMode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

namespace {

// One time zone's tooltip parts.
struct TZone {
  const char* offset;  // from Moscow time, in words
  const char* utc;
  const char* regions;
  bool sameLine;  // the regions follow the heading after a blank
};

// Zone n is entry n-1 here and in kZoneEntries, and combo index i names zone i+1, so both tables
// must keep the same order.
const TZone kZones[11] = {
    {"МСК-1, московское время минус 1 час", "UTC+2", "Калининградская область", false},
    {"МСК, московское время", "UTC+3",
     "г. Москва, г. Санкт-Петербург, г. Севастополь, Республика Крым и другие субъекты европейской части России",
     false},
    {"МСК+1, московское время плюс 1 час", "UTC+4",
     "Астраханская, Самарская, Саратовская и Ульяновская области, Удмуртская Республика", false},
    {"МСК+2, московское время плюс 2 часа", "UTC+5",
     "Республика Башкортостан, Пермский край, Курганская, Оренбургская, Свердловская, Тюменская и Челябинская "
     "области, Ханты-Мансийский и Ямало-Ненецкий автономные округа",
     false},
    {"МСК+3, московское время плюс 3 часа", "UTC+6", "Омская область", true},
    {"МСК+4, московское время плюс 4 часа", "UTC+7",
     "Республики Алтай, Тыва и Хакасия, Алтайский и Красноярский края, Кемеровская, Новосибирская и Томская области",
     false},
    {"МСК+5, московское время плюс 5 часов", "UTC+8", "Республика Бурятия и Иркутская область", true},
    {"МСК+6, московское время плюс 6 часов", "UTC+9",
     "Республика Саха (Якутия) (часть), Забайкальский край, Амурская область", false},
    {"МСК+7, московское время плюс 7 часов", "UTC+10",
     "Республика Саха (Якутия) (часть), Приморский и Хабаровский края, Еврейская автономная область", false},
    {"МСК+8, московское время плюс 8 часов", "UTC+11",
     "Республика Саха (Якутия) (часть), Магаданская и Сахалинская области", false},
    {"МСК+9, московское время плюс 9 часов", "UTC+12", "Камчатский край и Чукотский автономный округ", true},
};

const char* const kZoneEntries[11] = {
    "1-я часовая зона (МСК-1, UTC+2)",   "2-я часовая зона (МСК, UTC+3)",    "3-я часовая зона (МСК+1, UTC+4)",
    "4-я часовая зона (МСК+2, UTC+5)",   "5-я часовая зона (МСК+3, UTC+6)",  "6-я часовая зона (МСК+4, UTC+7)",
    "7-я часовая зона (МСК+5, UTC+8)",   "8-я часовая зона (МСК+6, UTC+9)",  "9-я часовая зона (МСК+7, UTC+10)",
    "10-я часовая зона (МСК+8, UTC+11)", "11-я часовая зона (МСК+9, UTC+12)",
};

// Fills the grid row by row: index 9 with 2 columns lands in row 4, column 1. This is how the
// extended modes, passed as 8 + i, continue below the eight work modes.
QCheckBox* Box(QWidget* page, QGridLayout* grid, const QString& name, const char* text, int index, int columns) {
  auto* box = new QCheckBox(Tr(text), page);
  box->setObjectName(name);
  grid->addWidget(box, index / columns, index % columns);
  return box;
}

}  // namespace

// Returns an empty string outside 1 to 11. Zone 5 uses kZones[4], whose regions follow the colon
// after a blank instead of on a new line.
QString TimeZoneDescription(int Zone) {
  if (Zone < 1 || Zone > 11) return {};
  const TZone& z = kZones[Zone - 1];
  return QString::number(Zone) + Tr("-я часовая зона (") + Tr(z.offset) + ", " + z.utc + "):" +
         (z.sameLine ? " " : "\n") + Tr(z.regions);
}

TfmWorkMode::TfmWorkMode(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 8);
  layout->setSpacing(4);
  // Adds a bold heading with an indented grid below it, and returns the grid for the group's
  // boxes.
  auto section = [&](QLabel*& label, const char* name, const char* text) {
    label = new QLabel(Tr(text), this);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    layout->addWidget(label);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 0, 0, 0);
    grid->setVerticalSpacing(2);
    layout->addLayout(grid);
    return grid;
  };
  auto* tax = section(lblTax, "lblTax", "Системы налогообложения");
  const char* taxTexts[5] = {"ОСН", "УСН доход", "УСН доход минус расход", "ЕСХН", "ПСН"};
  // Tax boxes are named after their bit in the tax value through kTaxBits, not after their
  // position.
  for (int i = 0; i < 5; ++i) chkTax[i] = Box(this, tax, QString("chkTax%1").arg(kTaxBits[i]), taxTexts[i], i, 5);
  auto* modes = section(lbl1, "lbl1", "Режим работы");
  const char* modeTexts[8] = {"Шифрование", "Автономный режим", "Автоматический режим", "Применение в сфере услуг",
                              "Режим БСО", "Применение в Интернет", "ККТ в общественном питании (ФФД 1.2 + ОСУ)",
                              "Опт. торговля с организациями и ИП (ФФД 1.2 + ОСУ)"};
  // Two columns: the longest texts side by side still fit a window on an 800-pixel screen.
  for (int i = 0; i < 8; ++i) chkWorkMode[i] = Box(this, modes, QString("chkWorkMode%1").arg(i), modeTexts[i], i, 2);
  const char* exTexts[8] = {"Продажа подакцизных товаров", "Проведение азартных игр", "Проведение лотереи",
                            "Установка принтера в автомате", "Торговля маркиров. товарами (ФФД 1.2)",
                            "Ломбардная деятельность (ФФД 1.2)", "Страховая деятельность (ФФД 1.2)",
                            "ККТ с торговым автоматом (ФФД 1.2 + ОСУ)"};
  for (int i = 0; i < 8; ++i)
    chkWorkModeEx[i] = Box(this, modes, QString("chkWorkModeEx%1").arg(i), exTexts[i], 8 + i, 2);
  auto* agents = section(lblAgent, "lblAgent", "Признак агента (ФФД 1.05)");
  const char* agentTexts[7] = {"Банк. плат. агент", "Банк. плат. субагент", "Плат. агент", "Плат. субагент",
                               "Поверенный", "Комиссионер", "Агент"};
  for (int i = 0; i < 7; ++i) chkAgent[i] = Box(this, agents, QString("chkAgent%1").arg(i), agentTexts[i], i, 4);

  auto* grid = NewFormGrid(layout);
  edtAutomatNumber = NewEdit(this, grid, "edtAutomatNumber", Tr("Номер автомата:"), 20);
  cbReasonCode = NewCombo(this, grid, "cbReasonCode", Tr("Код причины перерегистрации:"),
                          {Tr("2. Замена ОФД"), Tr("3. Изменение реквизитов"), Tr("4. Изменение настроек ККТ")});
  lblReasonCode = CaptionOf(cbReasonCode);
  const TReasonCodesRow codes = NewReasonCodesRow(this, grid);
  lblReasonCodexEx = codes.Label;
  edtReasonCodes = codes.Edit;
  btnSelectReasonCodes = codes.Button;
  cbTimeZone = NewCombo(this, grid, "cbTimeZone", Tr("Часовая зона:"));
  for (const char* entry : kZoneEntries) cbTimeZone->addItem(Tr(entry));
  // The empty entry at index 11 is the choice of no zone.
  cbTimeZone->addItem(QString());
  NewNote(this, layout, Tr("Укажите нужные параметры и нажмите \"Далее\""), "lbl2");

  // Only the automatic mode box, the third work mode, drives the automat number field.
  connect(chkWorkMode[2], &QCheckBox::clicked, this, [this] { UpdateAutomatNumberEdit(); });
  connect(cbTimeZone, &QComboBox::currentIndexChanged, this, [this] { cbTimeZoneChange(); });
  SetDefaults();
  // Run once so the tooltip matches the starting index before any change signal.
  cbTimeZoneChange();
}

// For a new job: reason codes back to 0, no zone, and each box group's remembered state emptied,
// so every box shows fresh values again.
void TfmWorkMode::ClearEntries() {
  edtAutomatNumber->clear();
  edtReasonCodes->setText("0");
  cbReasonCode->setCurrentIndex(0);
  cbTimeZone->setCurrentIndex(-1);
  FTax = FWorkMode = FWorkModeEx = FAgent = {};
}

// Bit i of each mask is box i. The checked state of every box enabled on the previous call is
// first saved into State.User. A box enabled now then shows User if an earlier call enabled it too
// (State.Offered), and Fresh otherwise or while disabled. Example: the work modes are shown with
// 0x3F and the user checks box 1. A later call with 0xFF keeps box 1 from User, while boxes 6 and
// 7 show Fresh and join Offered.
void TfmWorkMode::ShowBoxes(QCheckBox* const* Boxes, int Count, TBoxesState& State, unsigned Enabled,
                            unsigned Fresh) {
  for (int i = 0; i < Count; ++i) {
    const unsigned flag = 1u << i;
    if (State.Enabled & flag) State.User = Boxes[i]->isChecked() ? State.User | flag : State.User & ~flag;
  }
  State.Enabled = Enabled;
  for (int i = 0; i < Count; ++i) {
    const unsigned flag = 1u << i;
    Boxes[i]->setEnabled(Enabled & flag);
    const unsigned value = (Enabled & State.Offered & flag) ? State.User : Fresh;
    Boxes[i]->setChecked(value & flag);
  }
  State.Offered |= Enabled;
}

// Box i checked sets bit i whether it is enabled or not, so a disabled box showing a checked fresh
// value still counts.
unsigned TfmWorkMode::GetBits(QCheckBox* const* Boxes, int Count) {
  unsigned value = 0;
  for (int i = 0; i < Count; ++i)
    if (Boxes[i]->isChecked()) value |= 1u << i;
  return value;
}

// Each call also clears the time zone, so every showing of the page and every click on the
// automatic mode box leaves no zone chosen.
void TfmWorkMode::UpdateAutomatNumberEdit() {
  cbTimeZone->setCurrentIndex(-1);
  edtAutomatNumber->setEnabled(chkWorkMode[2]->isChecked());
}

void TfmWorkMode::cbTimeZoneChange() {
  const int index = cbTimeZone->currentIndex();
  // Indices 0 to 10 describe zones 1 to 11; the empty entry and no selection get the hint.
  cbTimeZone->setToolTip(index >= 0 && index < 11 ? TimeZoneDescription(index + 1)
                                                  : Tr("Выберите часовой пояс, если необходимо"));
}

void TfmWorkMode::FormShow() {
  const auto& c = Controller();
  const auto& P = c.RegParams;
  UpdateAutomatNumberEdit();
  // FFD values above 3 count as FFD 1.2 here.
  const bool ffd12 = P.FFD > 3;
  for (QWidget* w : std::initializer_list<QWidget*>{cbReasonCode, lblReasonCode, edtReasonCodes, lblReasonCodexEx,
                                                    btnSelectReasonCodes})
    w->setEnabled(!P.FirstTime);
  lblAgent->setEnabled(P.AgentRegistered());

  // What a box shows until the user has seen it enabled in this job, and while the FFD
  // disables it: the registration data's value, for a re-registration the register's. The
  // FFD 1.2 modes only with FFD 1.2, and agent signs only with the version that registers them.
  unsigned tax = P.TaxSystem == RegNotSet ? 0 : P.TaxSystem;
  unsigned modes = P.WorkMode == RegNotSet ? 0 : P.WorkMode;
  unsigned modesEx = P.WorkModeEx == RegNotSet ? 0 : P.WorkModeEx;
  unsigned agent = 0;
  if (P.AgentRegistered()) {
    if (P.Agent != RegNotSet) {
      agent = P.Agent;
    } else {
      TDisconnectGuard disconnect;
      agent = static_cast<unsigned>(TableReadIntOrZero(kAgentField));
    }
  }
  // The reason code combo shows only for a re-registration that keeps its FN. The extended reason
  // code row stays visible and is disabled on a first registration.
  const bool reason = !P.FirstTime && !P.NewFN;
  lblReasonCode->setVisible(reason);
  cbReasonCode->setVisible(reason);
  if (!P.FirstTime) {
    TDisconnectGuard disconnect;
    // A cash core keeps the automat number and the extended modes in fields of its own, where
    // the registration writes them.
    const bool cash = IsCashCore();
    if (!IsModel19()) {
      // The register's number once a job: back on the page the user's stays.
      if (FirstShowing() && P.OFDEnabled)
        edtAutomatNumber->setText(QString::fromStdString(TableReadStr(AutomatNumberField(cash))));
      // Read on every re-registration unless IsModel19, replacing any extended modes kept in the
      // job as the fresh value.
      modesEx = static_cast<unsigned>(TableReadIntOrZero(WorkModeExField(cash)));
    }
    auto& d = DriverObject();
    // On a zero result the driver's work mode and tax type are used for values the job has not
    // set.
    if (d.FNGetFiscalizationResult() == 0) {
      if (P.WorkMode == RegNotSet) modes = static_cast<unsigned>(d.WorkMode());
      if (P.TaxSystem == RegNotSet) tax = static_cast<unsigned>(d.TaxType());
    } else if (!cash) {
      // A new FN holds no registration yet; the register's table keeps what it was last
      // registered with. A cash core has no such fields: its boxes start empty.
      if (P.WorkMode == RegNotSet) modes = static_cast<unsigned>(TableReadIntOrZero(kWorkModeField));
      if (P.TaxSystem == RegNotSet) tax = static_cast<unsigned>(TableReadIntOrZero(kTaxSystemField));
    }
  }
  MarkShown();
  // Box i is checked when bit kTaxBits[i] of tax is set; Next maps the boxes back the same way.
  unsigned taxBoxes = 0;
  for (int i = 0; i < 5; ++i)
    if ((tax >> kTaxBits[i]) & 1) taxBoxes |= 1u << i;
  ShowBoxes(chkTax, 5, FTax, 0x1F, taxBoxes);
  // 0x3F enables the first six work modes and leaves the two FFD 1.2 ones to FFD 1.2. Likewise
  // 0x0F keeps the last four extended modes off, with their fresh bits masked away so none shows
  // checked.
  ShowBoxes(chkWorkMode, 8, FWorkMode, ffd12 ? 0xFF : 0x3F, modes);
  ShowBoxes(chkWorkModeEx, 8, FWorkModeEx, ffd12 ? 0xFF : 0x0F, modesEx & (ffd12 ? 0xFF : 0x0F));
  // Without agent registration the mask is 0 and agent is 0, so every agent box is disabled and
  // unchecked.
  ShowBoxes(chkAgent, 7, FAgent, P.AgentRegistered() ? 0x7F : 0, agent);
  UpdateAutomatNumberEdit();
}

// Passes without asking the driver when none of the three OSU boxes is checked: the last two work
// modes and the last extended mode. Otherwise codes 55 and 51 from the status request bring the
// firmware question, else an FN status of 255 brings the FN question, and any other answer passes.
// Returns false only when the user cancels.
bool TfmWorkMode::CheckOSUSupport() {
  TDisconnectGuard disconnect;
  if (!chkWorkModeEx[7]->isChecked() && !chkWorkMode[6]->isChecked() && !chkWorkMode[7]->isChecked()) return true;
  auto& d = DriverObject();
  const int code = d.FNGetOSUSupportStatus();
  const char* question = nullptr;
  if (code == 55 || code == 51)
    question = "Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в обществ. питании,\r\n Опт. "
               "торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?";
  else if (d.FNOSUSupportStatus() == 255)
    question = "ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в обществ. питании,\r\n Опт. "
               "торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?";
  return !question || AskOkCancel(this, Tr("Внимание"), Tr(question));
}

void TfmWorkMode::Next() {
  auto& P = Controller().RegParams;
  bool anyTax = false;
  for (auto* b : chkTax) anyTax = anyTax || b->isChecked();
  if (!anyTax) Fail("Внимание!\r\nВыберите систему налогообложения");
  const std::uint32_t codes = ReasonCodesOf(edtReasonCodes);
  // Extended reason codes are required only when the FFD value is 4 and the job is a
  // re-registration.
  if (P.FFD == 4 && !P.FirstTime) RequireReasonCodes(codes);
  if (chkWorkMode[2]->isChecked()) {
    // Checked before the time zone is written: the registration writes the number.
    RequireValue(edtAutomatNumber->text().trimmed(), "Номер автомата");
    TDisconnectGuard disconnect;
    CheckFitsField(edtAutomatNumber, AutomatNumberField());
  }
  if (!CheckOSUSupport()) Abort();
  // The empty last entry names no zone: nothing is written for it.
  const int zone = cbTimeZone->currentIndex();
  if (zone >= 0 && zone < 11) {
    TDisconnectGuard disconnect;
    TableWriteValue(kTimeZoneField, zone + 1);
  }
  // The casts keep the low eight bits, which is all that eight boxes can set.
  P.WorkMode = static_cast<std::uint8_t>(GetBits(chkWorkMode, 8));
  P.WorkModeEx = static_cast<std::uint8_t>(GetBits(chkWorkModeEx, 8));
  unsigned tax = 0;
  for (int i = 0; i < 5; ++i)
    if (chkTax[i]->isChecked()) tax |= 1u << kTaxBits[i];
  P.TaxSystem = static_cast<std::uint8_t>(tax);
  P.AutomatNumber = edtAutomatNumber->text().toStdString();
  // The first entry is reason 2, so index 0 stores 2 and index 2 stores 4.
  P.ReasonCode = cbReasonCode->currentIndex() + 2;
  // Not registered with this version: left unset, so a later choice of FFD 1.05 in this
  // job shows the register's signs again.
  P.Agent = P.AgentRegistered() ? static_cast<std::uint8_t>(GetBits(chkAgent, 7)) : RegNotSet;
  P.ReasonCodesEx = codes;
  Controller().NextPageClass = "TfmFiscalizationBefore";
}
