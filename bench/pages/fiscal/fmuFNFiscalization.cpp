/*
 * Builds the FN fiscalization page and drives registration and re-registration through the driver.
 * The check boxes are the source of the tax, work-mode and extended work-mode numbers: each toggle
 * rebuilds the read-only edits, and the results' Add methods set the boxes back from an answer.
 * The begin, registration and re-registration buttons first run the OSU question and, where
 * needed, the INN check and the time-zone write, then run their driver part inside Action. The
 * result buttons read the driver's fiscalization answer into the memo through ShowResults.
 * UpdateForm runs on each show, on work-mode toggles and on INN type changes; it clears the time
 * zone and sets the INN length limit.
 */
#include "fmuFNFiscalization.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QValidator>
#include <QVBoxLayout>
#include <memory>

#include "BinUtils.h"
#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "fmuReasonCodes.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Driver setters and the runtime_error messages take std::string; this turns page text into it.
std::string S(const QString& Text) { return Text.toStdString(); }

// Eleven zones; btnFNFiscalizationClick writes the combo index plus 1, so the first entry goes out
// as 1. The order must match TimeZoneHints, which cbTimeZoneChange reads by the same index.
const char* const TimeZones[] = {
    "1-я часовая зона (МСК-1, UTC+2)",  "2-я часовая зона (МСК, UTC+3)",     "3-я часовая зона (МСК+1, UTC+4)",
    "4-я часовая зона (МСК+2, UTC+5)",  "5-я часовая зона (МСК+3, UTC+6)",   "6-я часовая зона (МСК+4, UTC+7)",
    "7-я часовая зона (МСК+5, UTC+8)",  "8-я часовая зона (МСК+6, UTC+9)",   "9-я часовая зона (МСК+7, UTC+10)",
    "10-я часовая зона (МСК+8, UTC+11)", "11-я часовая зона (МСК+9, UTC+12)",
};

// The regions of each zone, shown as the combo's hint once a zone is chosen.
const char* const TimeZoneHints[] = {
    "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\nКалининградская область",
    "2-я часовая зона (МСК, московское время, UTC+3):\n"
    "Республика Адыгея (Адыгея), Республика Дагестан, Донецкая Народная Республика, Республика Ингушетия,\n"
    "Кабардино-Балкарская Республика, Республика Калмыкия, Карачаево-Черкесская Республика\n"
    "Республика Карелия, Республика Коми, Республика Крым, Луганская Народная Республика,\n"
    "Республика Марий Эл, Республика Мордовия, Республика Северная Осетия - Алания,\n"
    "Республика Татарстан (Татарстан), Чеченская Республика, Чувашская Республика - Чувашия,\n"
    "Краснодарский край, Ставропольский край, Архангельская область, Белгородская область,\n"
    "Брянская область, Владимирская область, Волгоградская область, Вологодская область,\n"
    "Воронежская область, Запорожская область, Ивановская область, Калужская область,\n"
    "Кировская область, Костромская область, Курская область, Ленинградская область,\n"
    "Липецкая область, Московская область, Мурманская область, Нижегородская область,\n"
    "Новгородская область, Орловская область, Пензенская область, Псковская область,\n"
    "Ростовская область, Рязанская область, Смоленская область, Тамбовская область,\n"
    "Тверская область, Тульская область, Херсонская область, Ярославская область,\n"
    "города федерального значения Москва, Санкт-Петербург, Севастополь и Ненецкий автономный округ",
    "3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):\n"
    "Удмуртская Республика, Астраханская область, Самарская область, Саратовская область и Ульяновская область",
    "4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):\n"
    "Республика Башкортостан, Пермский край, Курганская область,\n"
    "Оренбургская область, Свердловская область, Тюменская область,\n"
    "Челябинская область, Ханты-Мансийский автономный округ - Югра и Ямало-Ненецкий автономный округ",
    "5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6): Омская область",
    "6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):\n"
    "Республика Алтай, Республика Тыва, Республика Хакасия, Алтайский край,\n"
    "Красноярский край, Кемеровская область, Новосибирская область и Томская область",
    "7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8): Республика Бурятия и Иркутская область",
    "8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):\n"
    "Республика Саха (Якутия) (Алданский, Амгинский, Анабарский,\n"
    "Булунский, Верхневилюйский, Вилюйский, Горный, Жиганский национальный эвенкийский,\n"
    "Кобяйский, Ленский, Мегино-Кангаласский, Мирнинский, Намский, Нерюнгринский,\n"
    "Нюрбинский, Олекминский, Оленекский эвенкийский национальный, Сунтарский,\n"
    "Таттинский, Томпонский, Усть-Алданский, Усть-Майский, Хангаласский,\n"
    "Чурапчинский и Эвено-Бытантайский улусы (районы), город республиканского значения Якутск), Забайкальский край "
    "и Амурская область",
    "9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):\n"
    "Республика Саха (Якутия) (Верхоянский, Оймяконский и Усть-Янский улусы (районы),\n"
    "Приморский край, Хабаровский край и Еврейская автономная область",
    "10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):\n"
    "Республика Саха (Якутия) (Абыйский, Аллаиховский, Верхнеколымский,\n"
    "Момский, Нижнеколымский и Среднеколымский улусы (районы),\n"
    "Магаданская область, Сахалинская область",
    "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): Камчатский край и Чукотский автономный округ",
};

// The integer a variant model parameter holds.
int VariantToInt(const zentor::TVariant& Value) {
  // A 64-bit integer is narrowed to int, and a bool maps true to -1 and false to 0. Any other
  // variant goes through its text, so the text "12" gives 12.
  if (const auto* i = std::get_if<int64_t>(&Value)) return static_cast<int>(*i);
  if (const auto* b = std::get_if<bool>(&Value)) return *b ? -1 : 0;
  return StrToInt(zentor::variantToText(Value));
}

// Parses as 64-bit and keeps the low 32 bits: "4294967297" gives 1, and "-1" gives 4294967295.
uint32_t Low32(const QString& Text) { return static_cast<uint32_t>(StrToInt64(S(Text))); }

// Digits and the point, as typed, up to a length. A shorter limit leaves the text as it
// is (the INN check then names the fault) and still lets the operator delete.
class TINNValidator : public QValidator {
 public:
  // The validator is parented to the edit it checks, so the two go together. FEdit lets validate
  // compare the new text with the text shown before the key.
  TINNValidator(QLineEdit* Edit) : QValidator(Edit), FEdit(Edit) {}
  // Set by UpdateForm from the INN type: 12 for the first type, 10 otherwise.
  int MaxLength = 12;
  State validate(QString& Input, int&) const override {
    static const QRegularExpression keys("[0-9.]*");
    // The pattern has no anchors, so its first match starts at 0 and may be empty. Comparing the
    // match's length with the input's length rejects any text holding another character: in "12a4"
    // only "12" matches, so the text is Invalid.
    if (!keys.match(Input).hasMatch() || keys.match(Input).capturedLength() != Input.size()) return Invalid;
    // A text over the limit passes only while it is shorter than the edit's current text. With a
    // limit of 10 and 12 characters shown, deleting down to 11 is Acceptable, but typing a 13th is
    // not.
    return Input.size() <= MaxLength || Input.size() < FEdit->text().size() ? Acceptable : Invalid;
  }

 private:
  QLineEdit* FEdit;
};

}  // namespace

// Codes 1 to 4 match the items of cbReasonCode, which BuildReport sends as index + 1. Any other
// nonzero code reads as unknown.
QString ReasonCodeToStr(int Code) {
  switch (Code) {
    case 0: return {};
    case 1: return GetRes("Замена ФН");
    case 2: return GetRes("Замена ОФД");
    case 3: return GetRes("Изменение реквизитов");
    case 4: return GetRes("Изменение настроек ККТ");
    default: return GetRes("Неизвестный код");
  }
}

TfmFNFiscalization::TfmFNFiscalization(QWidget* parent)
    : TPage(parent, "fmFNFiscalization", "Фискализация ФН"), M(nullptr) {
  // The order matters: the layout places the widgets that the other two methods create, btn1 among
  // them.
  CreateInputs();
  CreateButtons();
  CreateLayout();

  // Boxes changed in code (results shown) also rewrite the edits, as a click does.
  for (QCheckBox* b : chbTax) connect(b, &QCheckBox::toggled, this, [this] { TaxSystemClick(); });
  for (QCheckBox* b : chbWorkMode) connect(b, &QCheckBox::toggled, this, [this] { WorkModeClick(); });
  for (QCheckBox* b : chkWorkModeEx) connect(b, &QCheckBox::toggled, this, [this] { WorkModeClick(); });
  // activated fires only on the operator's choice, so UpdateForm's reset to -1 sets no hint.
  connect(cbTimeZone, &QComboBox::activated, this, [this] { cbTimeZoneChange(); });
  connect(cbINNType, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
  // Sets the automat edit's state and the INN limit for the initial boxes and INN type.
  UpdateForm();
}

void TfmFNFiscalization::CreateInputs() {
  // The edits that show a value worked out from the boxes take digits and the point only.
  auto shown = [](const char* Name, const char* Hint) {
    auto* e = NumberEdit(Name, Hint, "0");
    e->setReadOnly(true);
    return e;
  };
  // Each box starts unchecked, so all three masks start at 0, which the edits' "0" text shows.
  auto box = [](const QString& Name, const char* Caption) {
    return PageCheckBox(Name.toLatin1().constData(), Caption, nullptr, false);
  };

  cbINNType = PageCombo("cbINNType", "", {"ИП (12 цифр)", "ЮР. лицо (10 цифр)"});
  edtINN = PageEdit("edtINN", "INN", "123456789012");
  FINNValidator = new TINNValidator(edtINN);
  edtINN->setValidator(FINNValidator);
  edtKKTRegistrationNumber = PageEdit("edtKKTRegistrationNumber", "KKTRegistrationNumber");

  // Each pair gives the tax system's bit in TaxType. No box exists for bit 3, so the page never
  // sets that bit.
  const std::pair<int, const char*> taxes[] = {
      {0, "ОСН"}, {1, "УСН доход"}, {2, "УСН доход минус расход"}, {4, "ЕСХН"}, {5, "ПСН"}};
  for (auto [bit, caption] : taxes) {
    QCheckBox* b = box(QString("chbTax%1").arg(bit), caption);
    // The bit rides on the box, so TaxSystemClick and AddTaxSystem find it without using the box's
    // position in chbTax.
    b->setProperty("bit", bit);
    chbTax.push_back(b);
  }
  edtTaxType = shown("edtTaxType", "TaxType");

  const char* modes[] = {"Шифрование",         "Автономный режим", "Автоматический режим",   "Применение в сфере услуг",
                         "Режим БСО",          "Применение в Интернет ", "ККТ в обществ. питании*",
                         "Опт. торговля с организациями и ИП*"};
  // Box i stands for bit i of WorkMode, as in WorkModeClick and AddWorkMode.
  for (int i = 0; i < 8; ++i)
    chbWorkMode.push_back(box(i == 0 ? QString("chbWorkmode0") : QString("chbWorkMode%1").arg(i), modes[i]));
  edtWorkMode = shown("edtWorkMode", "WorkMode");

  const char* modesEx[] = {"Продажа подакцизн. товара",         "Проведение азартных игр",
                           "Проведение лотереи",                "Призн. устан. принтера в автомате",
                           "Торговля маркиров. товарами (1.2)", "Ломбардная деятельность (1.2)",
                           "Страховая деятельность (1.2)",      "ККТ с торговым автоматом (1.2) *"};
  // Box i stands for bit i of the byte that WorkModeExByte builds.
  for (int i = 0; i < 8; ++i) chkWorkModeEx.push_back(box(QString("chkWorkModeEx%1").arg(i), modesEx[i]));
  edtWorkModeEx = shown("edtWorkModeEx", "");
  const QString osuHint = GetRes("Требуется ФФД 1.2 и ФН с поддержкой ОСУ");
  // These are the same three boxes that make CheckAndQueryforOSU ask about FN and firmware
  // support.
  for (QCheckBox* b : {chbWorkMode[6], chbWorkMode[7], chkWorkModeEx[7]}) b->setToolTip(osuHint);

  edtAutomatNumber = PageEdit("edtAutomatNumber", "ValueOfFieldString");
  cbTimeZone = Named(new QComboBox, "cbTimeZone", GetRes("Часовая зона места (адреса) расчетов"));
  for (const char* zone : TimeZones) cbTimeZone->addItem(GetRes(zone));
  // Index -1 means no zone. btnFNFiscalizationClick then writes nothing, and the placeholder
  // shows.
  cbTimeZone->setCurrentIndex(-1);
  cbTimeZone->setPlaceholderText(GetRes("Выберите часовой пояс, если необходимо"));
  // Holds the extended reason codes as a decimal number. It is read through Low32 and edited with
  // the dialog behind btn1.
  edtReasonCodeEx = PageEdit("edtReasonCodeEx", "", "0");
  cbReportTypeInt = PageCombo("cbReportTypeInt", "ReportTypeInt",
                              {"Отчет о регистрации ККТ",
                               "Отчет об изменении параметров регистрации ККТ в связи с заменой ФН",
                               "Отчет об изменении параметров регистрации ККТ без замены ФН"});
  cbReasonCode = PageCombo("cbReasonCode", "RegistrationReasonCode",
                           {"1. Замена ФН", "2. Замена ОФД", "3. Изменение реквизитов", "4. Изменение настроек ККТ"}, 1);
  // The drop-down is as wide as the longest report type.
  int widest = 0;
  // The widest item text plus 10 pixels lets the open list show each report type whole, while the
  // closed combo stays narrow.
  for (int i = 0; i < cbReportTypeInt->count(); ++i)
    widest = std::max(widest, cbReportTypeInt->fontMetrics().horizontalAdvance(cbReportTypeInt->itemText(i)));
  cbReportTypeInt->view()->setMinimumWidth(widest + 10);
  edtRegistrationNumber = PageEdit("edtRegistrationNumber", "RegistrationNumber", "1");
  edtTagNumber = PageEdit("edtTagNumber", "TagNumber", "0");
  lblInfosupport = Named(Caption("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ"), "lblInfosupport");

  Memo = ResultMemo("Memo", 0);
  // TFNMemo writes to Memo, so it is built only after the memo exists; until then M is null.
  M = TFNMemo(Memo);
}

void TfmFNFiscalization::CreateButtons() {
  using T = TfmFNFiscalization;
  // The questions, checks and the time-zone write come before the bracket.
  auto own = [this](const char* Name, const char* Caption, const char* Method, void (T::*Handler)()) {
    // The click goes straight to the handler, which itself wraps only the driver part in Action
    // after CheckAndQueryforOSU.
    auto* b = PageButton(Name, Caption, Method);
    connect(b, &QPushButton::clicked, this, [this, Handler] { (this->*Handler)(); });
    return b;
  };
  FButtons = {
      own("btnFNBeginFiscalization", "Начать отчет о регистрации ККТ", "FNBeginRegistrationReport",
          &T::btnFNBeginFiscalizationClick),
      own("btnFNFiscalization", "Сформировать отчет о регистрации ККТ", "FNBuildRegistrationReport",
          &T::btnFNFiscalizationClick),
      own("btnFNBuildReregistrationReport", "Сформ. отчет о перерегистрации ККТ", "FNBuildReregistrationReport",
          &T::btnFNBuildReregistrationReportClick),
      ActionButton("btnFNGetFiscalizationResult", "Запрос итогов фискализации", "FNGetFiscalizationResult",
                   &T::btnFNGetFiscalizationResultClick),
      ActionButton("btnFNGetFiscalizationResultByNumber", "Запрос итогов фискализ. по номеру",
                   "FNGetFiscalizationResultByNumber", &T::btnFNGetFiscalizationResultByNumberClick),
      ActionButton("btnReadRegistrationDoc", "Запрос документа о регистрации", "FNGetDocumentAsString",
                   &T::btnReadRegistrationDocClick),
      ActionButton("btnReadRegistrationTag", "Запрос тега документа о регистрации", "FNRequestRegistrationTLV",
                   &T::btnReadRegistrationTagClick),
  };
  // The reasons dialog is no driver action.
  btn1 = PageButton("btn1", "...");
  ConnectGuarded(btn1, &T::btn1Click);
}

void TfmFNFiscalization::CreateLayout() {
  // Two columns, so that the page fits a 1366x768 screen: the inputs above the memo on the
  // left; the boxes in two columns above the buttons on the right.
  auto* inputs = new QGridLayout;
  int row = 0;
  AddRow(inputs, row, "Тип ИНН:", cbINNType);
  AddRow(inputs, row, "ИНН:", edtINN);
  AddRow(inputs, row, "РНМ ККТ:", edtKKTRegistrationNumber);
  AddRow(inputs, row, "Код налогообложения:", edtTaxType);
  AddRow(inputs, row, "Режим работы:", edtWorkMode);
  AddRow(inputs, row, "Расш. режим работы:", edtWorkModeEx);
  AddRow(inputs, row, "Номер автомата:", edtAutomatNumber);
  AddRow(inputs, row, "Час. зона расчета:", cbTimeZone);
  AddRow(inputs, row, "Коды причин изм. сведений о ККТ (ФФД 1.2):", edtReasonCodeEx, btn1);
  AddRow(inputs, row, "Тип отчета:", cbReportTypeInt);
  AddRow(inputs, row, "Код причины перерегистрации:", cbReasonCode);
  AddRow(inputs, row, "Номер фискализации:", edtRegistrationNumber);
  AddRow(inputs, row, "Номер тега:", edtTagNumber);
  // btn1 is kept to its caption plus 20 pixels, so the reason-code edit gets the rest of the row.
  btn1->setMaximumWidth(btn1->fontMetrics().horizontalAdvance(btn1->text()) + 20);
  // The long lists open at full width; closed, they need not be as wide as their items.
  for (QComboBox* combo : {cbINNType, cbTimeZone, cbReportTypeInt, cbReasonCode}) {
    // Closed combos size to 18 characters, while the drop-down still shows full items.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(18);
  }
  // The hint of the time zones' list would make room for its whole placeholder text.
  cbTimeZone->setMinimumWidth(cbReasonCode->minimumSizeHint().width());

  auto* buttons = new QGridLayout;
  // Two buttons a row, in FButtons order: seven buttons fill rows 0 to 3, and the seventh (i = 6)
  // sits alone at row 3, column 0.
  for (int i = 0; i < static_cast<int>(FButtons.size()); ++i) buttons->addWidget(FButtons[i], i / 2, i % 2);

  // Taxation systems and work modes in one column, the extended modes in the other.
  auto* boxes = new QGridLayout;
  int first = 0;
  // first runs on across both loops: the five tax boxes take rows 0–4 and the eight work-mode
  // boxes rows 5–12. The extended boxes take rows 0–7 of column 1.
  for (QCheckBox* b : chbTax) boxes->addWidget(b, first++, 0);
  for (QCheckBox* b : chbWorkMode) boxes->addWidget(b, first++, 0);
  int second = 0;
  for (QCheckBox* b : chkWorkModeEx) boxes->addWidget(b, second++, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(inputs);
  left->addWidget(Memo, 1);

  auto* right = new QVBoxLayout;
  right->addLayout(boxes);
  right->addLayout(buttons);
  // The note goes under the buttons, where it does not widen the column of boxes.
  right->addWidget(lblInfosupport);
  right->addStretch(1);

  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  // Only the left column stretches, so the memo takes the spare width and the right column keeps
  // its natural size.
  top->addLayout(left, 1);
  top->addLayout(right);
}

void TfmFNFiscalization::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // Reapplied each time the page appears, which also clears any chosen time zone.
  UpdateForm();
}

void TfmFNFiscalization::UpdateForm() {
  // Every call forgets the chosen zone, including calls from WorkModeClick and from an INN type
  // change. The zone must therefore be picked after the boxes and the INN type.
  cbTimeZone->setCurrentIndex(-1);
  // Box 2 of the work modes enables the automat number; BuildReport writes that number only when
  // this box is on.
  const bool automat = chbWorkMode[2]->isChecked();
  edtAutomatNumber->setEnabled(automat);
  QPalette pal = edtAutomatNumber->palette();
  // A disabled edit takes the button colour as its base.
  pal.setColor(QPalette::Base, palette().color(automat ? QPalette::Base : QPalette::Button));
  edtAutomatNumber->setPalette(pal);
  // The cast holds because CreateInputs stores a TINNValidator here. The new limit applies to the
  // next edit, not to text already shown.
  static_cast<TINNValidator*>(FINNValidator)->MaxLength = cbINNType->currentIndex() == 0 ? 12 : 10;
}

void TfmFNFiscalization::TaxSystemClick() {
  int mask = 0;
  for (QCheckBox* b : chbTax)
    if (b->isChecked()) mask |= 1 << b->property("bit").toInt();
  edtTaxType->setText(QString::number(mask));
}

void TfmFNFiscalization::WorkModeClick() {
  int mask = 0;
  // Bit i comes from box i, so boxes 0 and 2 give 5.
  for (int i = 0; i < 8; ++i)
    if (chbWorkMode[static_cast<size_t>(i)]->isChecked()) mask |= 1 << i;
  edtWorkMode->setText(QString::number(mask));
  // The extended edit is rebuilt here too, since both groups of boxes call this method.
  edtWorkModeEx->setText(QString::number(WorkModeExByte()));
  // Recomputes the automat edit's state from box 2.
  UpdateForm();
}

// Used both for the read-only edit and directly by BuildReport, which sends the boxes' byte rather
// than the edit's text.
int TfmFNFiscalization::WorkModeExByte() const {
  int mask = 0;
  for (int i = 0; i < 8; ++i)
    if (chkWorkModeEx[static_cast<size_t>(i)]->isChecked()) mask |= 1 << i;
  return mask;
}

void TfmFNFiscalization::cbTimeZoneChange() {
  const int i = cbTimeZone->currentIndex();
  // A hint is set only for a real index, so the no-zone state (-1) keeps whatever hint was last
  // set.
  if (i >= 0 && i < static_cast<int>(std::size(TimeZoneHints))) cbTimeZone->setToolTip(GetRes(TimeZoneHints[i]));
}

bool TfmFNFiscalization::CheckAndQueryforOSU() {
  // With none of the three OSU boxes checked, no driver call is made and the report goes ahead.
  if (!chkWorkModeEx[7]->isChecked() && !chbWorkMode[6]->isChecked() && !chbWorkMode[7]->isChecked()) return true;
  bool ok = true;
  // completed is false when the guarded lambda does not finish. The report then does not start,
  // even though ok is still true.
  const bool completed = Guarded(
      [this, &ok] {
        TDriver& d = Driver();
        const int rc = d.FNGetOSUSupportStatus();
        const QString tail = GetRes(" ККТ в обществ. питании,") + "\n" + GetRes(" Опт. торговля с организациями и ИП,") +
                             "\n" + GetRes(" ККТ с торговым автоматом.") + "\n" + GetRes("Продолжить в любом случае?");
        QString text;
        // Return codes 55 and 51 lead to the firmware text; otherwise the FN's status is checked.
        // When neither case holds, the lambda returns with ok still true and asks nothing.
        if (rc == 55 || rc == 51)
          text = GetRes("Текущая прошивка ККТ ") + "\n" + GetRes("не поддерживает следующие параметры: ") + "\n" + tail;
        else if (d.FNOSUSupportStatus() == 255)
          text = GetRes("ФН не поддерживает ОСУ.") + "\n" + GetRes("Следующие параметры не поддерживаются:") + "\n" + tail;
        else
          return;
        // Cancel is the default button, so only an explicit OK lets the report go on.
        ok = Dialogs().messageBox(this, GetRes("Внимание"), text, QMessageBox::Warning,
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
      },
      this);
  return completed && ok;
}

void TfmFNFiscalization::CheckINN() {
  // The length counts characters, so a '.' that the validator lets through counts like a digit.
  const int length = static_cast<int>(edtINN->text().length());
  // It throws rather than returns, so the guarded caller stops before any driver write.
  if (cbINNType->currentIndex() == 0 && length != 12)
    throw std::runtime_error(S(GetRes("Длина ИНН должна быть 12 символов")));
  if (cbINNType->currentIndex() == 1 && length != 10)
    throw std::runtime_error(S(GetRes("Длина ИНН должна быть 10 символов")));
}

void TfmFNFiscalization::btnFNBeginFiscalizationClick() {
  if (!CheckAndQueryforOSU()) return;
  Action([this] {
    TDriver& d = Driver();
    Memo->clear();
    // The combo index, 0 to 2, is sent as the report type.
    d.setReportTypeInt(cbReportTypeInt->currentIndex());
    Check(d.FNBeginRegistrationReport());
  });
}

void TfmFNFiscalization::btnFNFiscalizationClick() {
  if (!CheckAndQueryforOSU()) return;
  const bool ready = Guarded(
      [this] {
        CheckINN();
        // The zone is written before the report is built, as index + 1; with no zone chosen,
        // nothing is written.
        if (cbTimeZone->currentIndex() >= 0) Driver().WriteTableInt(17, 1, 66, cbTimeZone->currentIndex() + 1);
      },
      this);
  // ready is false if CheckINN threw or the write failed, and then no report is built.
  if (ready) Action([this] { BuildReport(false); });
}

void TfmFNFiscalization::btnFNBuildReregistrationReportClick() {
  if (!CheckAndQueryforOSU()) return;
  // Re-registration checks only the INN; no time zone is written.
  if (Guarded([this] { CheckINN(); }, this)) Action([this] { BuildReport(true); });
}

void TfmFNFiscalization::BuildReport(bool Reregistration) {
  TDriver& d = Driver();
  Memo->clear();
  M.AddMemoLine(Reregistration ? GetRes("Сформировать отчет о перерегистрации")
                               : GetRes("Сформировать отчет о регистрации ККТ"));
  M.AddSeparator();
  // Index 0 to 3 goes out as code 1 to 4, the codes that ReasonCodeToStr names.
  if (Reregistration) d.setRegistrationReasonCode(cbReasonCode->currentIndex() + 1);
  d.setINN(S(edtINN->text()));
  d.setKKTRegistrationNumber(Trim(S(edtKKTRegistrationNumber->text())));
  // The tax and work modes come from the edits, which the boxes keep in step.
  d.setTaxType(StrToInt(S(edtTaxType->text())));
  d.setWorkMode(StrToInt(S(edtWorkMode->text())));
  // The automat number is written before the report. Model parameter 75 gives the table number,
  // and the text goes to row 1, field 1 of that table. A failing read or write stops the report.
  if (chbWorkMode[2]->isChecked()) {
    d.setModelParamNumber(75);
    Check(d.ReadModelParamValue());
    d.setTableNumber(VariantToInt(d.ModelParamValue()));
    d.setRowNumber(1);
    d.setFieldNumber(1);
    d.setValueOfFieldString(S(edtAutomatNumber->text()));
    Check(d.WriteTable());
  }
  // The registration reads the FS table number first; the re-registration only for the writes.
  int fs = Reregistration ? 0 : d.FSTableNumber();
  if (!d.IsModelType2()) {
    if (Reregistration) fs = d.FSTableNumber();
    // The boxes' extended byte goes to the same FS table place that ShowResults reads as its
    // fallback.
    d.WriteTableInt(fs, 1, 21, WorkModeExByte());
    // The extended reason code is written only when the value read there exceeds 2, and it is
    // written as Low32 of the edit's text.
    if (d.ReadTableInt(17, 1, 17) > 2) d.WriteTableInt(fs, 1, 22, static_cast<int>(Low32(edtReasonCodeEx->text())));
  }
  // The report takes long in the FN: at least 10 s, and the caller's timeout back on every path.
  const int timeout = d.Timeout();
  // A shorter timeout is raised, for example from 3000 to 10000 ms; a timeout of 15000 ms stays as
  // it is.
  if (timeout < 10000) d.setTimeout(10000);
  int rc;
  // On an exception, the old timeout is restored before the rethrow. On a return, it is restored
  // before Check, so a failing result also leaves the caller's value in place.
  try {
    rc = Reregistration ? d.FNBuildReregistrationReport() : d.FNBuildRegistrationReport();
  } catch (...) {
    d.setTimeout(timeout);
    throw;
  }
  d.setTimeout(timeout);
  Check(rc);
  // Reached only when Check passed.
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
  M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
}

void TfmFNFiscalization::AddTaxSystem(int Value) {
  // The edit gets the whole value first. Any box whose state changes then fires TaxSystemClick,
  // which rebuilds the edit from the boxes alone, so a bit with no box, such as 3, is dropped
  // whenever a box flips.
  edtTaxType->setText(QString::number(Value));
  M.AddBitRows(GetRes("Код сист. налогообложения"), Value, TaxSystemNames(), 6);
  for (QCheckBox* b : chbTax) b->setChecked((Value >> b->property("bit").toInt()) & 1);
}

void TfmFNFiscalization::AddWorkMode(int Value) {
  edtWorkMode->setText(QString::number(Value));
  M.AddBitRows(GetRes("Режим работы"), Value, WorkModeNames(), 8);
  // Each box that flips fires WorkModeClick, which rewrites both mode edits and clears the time
  // zone through UpdateForm.
  for (int bit = 0; bit < 8; ++bit) chbWorkMode[static_cast<size_t>(bit)]->setChecked((Value >> bit) & 1);
}

void TfmFNFiscalization::AddWorkModeEx(int Value) {
  // No edit is set here: edtWorkModeEx follows only from the boxes' toggles.
  M.AddBitRows(GetRes("Расширенные признаки работы ККТ"), Value, WorkModeExNames(), 8);
  for (int bit = 0; bit < 8; ++bit) chkWorkModeEx[static_cast<size_t>(bit)]->setChecked((Value >> bit) & 1);
}

void TfmFNFiscalization::ShowResults(const QString& Title, int FS) {
  TDriver& d = Driver();
  // A negative FS, which the by-number request passes, turns the table fallback off.
  const bool Fallback = FS >= 0;
  QString innOfd = Q(d.INNOFD());
  int workModeEx = d.WorkModeEx();
  if (Fallback) {
    // An empty OFD INN or a zero extended mode is read from the FS table instead, except on a
    // model of type 2.
    if (innOfd.isEmpty() && !d.IsModelType2()) innOfd = Q(d.ReadTableStr(FS, 1, 12));
    if (workModeEx == 0 && !d.IsModelType2()) workModeEx = d.ReadTableDef(FS, 1, 21, 0);
  }
  M.AddMemoLine(Title);
  M.AddSeparator();
  const QString inn = Q(d.INN());
  M.AddLine(GetRes("ИНН"), inn);
  M.AddLine(GetRes("ИНН ОФД"), innOfd);
  // The INN is trimmed only for the by-number answer; with the fallback it is shown as received.
  edtINN->setText(Fallback ? inn : Q(Trim(S(inn))));
  const QString rnm = Q(d.KKTRegistrationNumber());
  M.AddLine(GetRes("Рег. номер ККТ"), rnm);
  edtKKTRegistrationNumber->setText(Q(Trim(S(rnm))));
  // These set the boxes as well as the memo, so the page then holds the answer's values for a
  // later report.
  AddTaxSystem(d.TaxType());
  AddWorkMode(d.WorkMode());
  AddWorkModeEx(workModeEx);
  M.AddLine(GetRes("Дата"), DateToStr(d.Date()));
  M.AddLine(GetRes("Время"), TimeToStr(d.Time()));
  const int reason = d.RegistrationReasonCode();
  // Code 0 shows as "0, " because its text is empty.
  M.AddLine(GetRes("Код причины перерегистрации"), QString::number(reason) + ", " + ReasonCodeToStr(reason));
  M.AddRegistrationReasonCodeEx(static_cast<uint32_t>(d.RegistrationReasonCodeEx()));
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
  M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
}

void TfmFNFiscalization::btnFNGetFiscalizationResultClick() {
  TDriver& d = Driver();
  Memo->clear();
  // The FS table number is read before the request and passed on, which turns on ShowResults'
  // table fallback.
  const int fs = d.FSTableNumber();
  Check(d.FNGetFiscalizationResult());
  ShowResults(GetRes("Запрос итогов фискализации ФН"), fs);
}

void TfmFNFiscalization::btnFNGetFiscalizationResultByNumberClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setRegistrationNumber(StrToInt(S(edtRegistrationNumber->text())));
  Check(d.FNGetFiscalizationResultByNumber());
  ShowResults(GetRes("Запрос итогов фискализации ФН по номеру"), -1);
}

void TfmFNFiscalization::btnReadRegistrationDocClick() {
  TDriver& d = Driver();
  // Request type 1 is sent with tag numbers on, and the registration number picks the document.
  // StringForPrinting is then shown as it is.
  d.setRequestDocumentType(1);
  d.setShowTagNumber(true);
  d.setRegistrationNumber(StrToInt(S(edtRegistrationNumber->text())));
  d.FNGetDocumentAsString();
  Memo->setPlainText(Q(d.StringForPrinting()));
}

void TfmFNFiscalization::btnReadRegistrationTagClick() {
  TDriver& d = Driver();
  d.setTagNumber(StrToInt(S(edtTagNumber->text())));
  d.setRegistrationNumber(StrToInt(S(edtRegistrationNumber->text())));
  // The tag number and the registration number pick the tag, and its TLV bytes are shown as hex.
  d.FNRequestRegistrationTLV();
  Memo->setPlainText(Q(StrToHex(d.TLVData())));
}

void TfmFNFiscalization::btn1Click() {
  // The program's dialog keeps its boxes between runs; a private one serves without it.
  std::unique_ptr<TfmReasonCodes> own;
  // A null result means there is no program dialog. A private one then lives in own and is freed
  // when the method returns.
  TfmReasonCodes* dlg = ReasonCodesDialog();
  if (!dlg) {
    own = std::make_unique<TfmReasonCodes>(this);
    dlg = own.get();
  }
  // The dialog starts from Low32 of the edit's text and writes its code back as a decimal number
  // only on OK.
  dlg->SetCode(Low32(edtReasonCodeEx->text()));
  if (Dialogs().exec(dlg) == QDialog::Accepted) edtReasonCodeEx->setText(QString::number(dlg->GetCode()));
}
