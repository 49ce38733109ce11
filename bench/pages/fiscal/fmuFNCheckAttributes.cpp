/*
 * Builds the receipt-attributes page: six groups of inputs, each group with its send buttons, laid
 * out by a TColumnFlow inside a scroll area whose wheel scrolling eventFilter takes over. The
 * e-mails and the user attribute use dedicated driver calls, and the correction data goes as
 * separate tags. The customer, operation, industry and cashless data go as structured tags.
 * BeginSTLVTag opens the structure, AddTag calls fill it with the checked fields, and SendSTLVTag
 * or SendSTLVTagOperation sends it. Handlers that convert typed text do so before BeginSTLVTag, so
 * a conversion error is thrown while no structure is open. FormCreate fills the document-type
 * list, and UpdatePage ties the prescription-number edit to the correction type.
 */
#include "fmuFNCheckAttributes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTagTypes.h"

using namespace fntag;

namespace {

constexpr int kVLNLength = 6;  // the cashless sum, tag 1082

QLineEdit* LimitedEdit(const char* Name, int MaxLength, const QString& Value = {}) {
  auto* edit = PageEdit(Name, "TagValueStr", Value);
  edit->setMaxLength(MaxLength);
  return edit;
}

QLineEdit* DigitsEdit(const char* Name, int MaxLength, const QString& Value, QObject* Owner) {
  auto* edit = LimitedEdit(Name, MaxLength, Value);
  // The pattern accepts digits only, and empty text as well, so an empty INN or code can still be
  // sent. The validator is a child of Owner, which deletes it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Owner));
  return edit;
}

QCheckBox* UseBox(const char* Name) { return PageCheckBox(Name, "", nullptr, true); }

// Dates sent as text take a zero-padded day.month.year form: 5 March 1990 becomes "05.03.1990".
std::string DateText(const QDateEdit* Date) { return Date->date().toString("dd.MM.yyyy").toStdString(); }

// A group of captioned rows, each input with its box when it has one.
struct TGroup {
  QGroupBox* Box;
  QGridLayout* Grid;
  int Row = 0;
  explicit TGroup(const char* Title) : Box(new QGroupBox(GetRes(Title))), Grid(new QGridLayout(Box)) {
    Grid->setColumnStretch(1, 1);
  }
  // Rows without a box pass a null Use.
  void Add(const char* CaptionText, QWidget* Input, QWidget* Use = nullptr) { AddRow(Grid, Row, CaptionText, Input, Use); }
  // Right-aligned under the inputs, free to reach under the captions so that the group
  // stays narrow enough to stand beside others.
  void Button(QPushButton* B) { Grid->addWidget(B, Row++, 0, 1, 3, Qt::AlignRight); }
};

}  // namespace

TfmFNCheckAttributes::TfmFNCheckAttributes(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNCheckAttributes");
  setWindowTitle(GetRes("Атрибуты чека"));

  // The default is a phone number, which this field also takes.
  edtCustomerEmail = PageEdit("edtCustomerEmail", "CustomerEmail", "+79001234567");
  edtSenderEmail = PageEdit("edtSenderEmail", "EmailAddress", "sender@example.com");
  edtUserAttributeName = LimitedEdit("edtUserAttributeName", 64);
  edtUserAttributeName->setToolTip("UserAttributeName");
  edtUserAttributeValue = LimitedEdit("edtUserAttributeValue", 256);
  edtUserAttributeValue->setToolTip("UserAttributeValue");
  // The combo index itself is sent as tag 1173, so the items must stay in the order 0, then 1.
  cbCorrectionType = PageCombo("cbCorrectionType", "TagValueInt", {"0. Cамостоятельно ", "1. По предписанию"});
  edtDocNumber = LimitedEdit("edtDocNumber", 32, "0");
  dtpDate = DatePicker("dtpDate", "TagValueDateTime");

  edtCustomer = LimitedEdit("edtCustomer", 256);
  chkCustomer = UseBox("chkCustomer");
  edtCustomerINN = DigitsEdit("edtCustomerINN", 12, "", this);
  chkCustomerINN = UseBox("chkCustomerINN");
  dtCustomerBirthday = DatePicker("dtCustomerBirthday", "TagValueStr");
  chkCustomerBirthday = UseBox("chkCustomerBirthday");
  edtCustomerOrigin = DigitsEdit("edtCustomerOrigin", 3, "643", this);
  chkCustomerOrigin = UseBox("chkCustomerOrigin");
  // FormCreate fills it, and each item carries its numeric code as item data.
  cbCustomerDocumentType = Named(new QComboBox, "cbCustomerDocumentType", "TagValueStr");
  chkCustomerDocumentType = UseBox("chkCustomerDocumentType");
  edtCustomerDocumentData = LimitedEdit("edtCustomerDocumentData", 64);
  chkCustomerDocumentData = UseBox("chkCustomerDocumentData");
  edtCustomerAddress = LimitedEdit("edtCustomerAddress", 256);
  chkCustomerAddress = UseBox("chkCustomerAddress");

  edtOperationID = DigitsEdit("edtOperationID", 3, "0", this);
  edtOperationID->setToolTip("TagValueInt");
  chkOperationID = UseBox("chkOperationID");
  edtOperationData = LimitedEdit("edtOperationData", 64);
  chkOperationData = UseBox("chkOperationData");
  dtOperationDate = DatePicker("dtOperationDate", "TagValueDateTime");
  // The time starts at the moment the page is built; the date comes from a separate DatePicker and
  // is joined with it when sent.
  dtOperationTime = Named(new QTimeEdit(QTime::currentTime()), "dtOperationTime", "TagValueDateTime");
  dtOperationTime->setDisplayFormat("HH:mm:ss");
  chkOperationDateTime = UseBox("chkOperationDateTime");

  edtFOIV = LimitedEdit("edtFOIV", 3, "001");
  chkFOIV = UseBox("chkFOIV");
  dtIndustryDocDate = DatePicker("dtIndustryDocDate", "TagValueStr");
  chkIndustryDocDate = UseBox("chkIndustryDocDate");
  edtIndustryDocNumber = LimitedEdit("edtIndustryDocNumber", 32);
  chkIndustryDocNumber = UseBox("chkIndustryDocNumber");
  edtIndustryReqValue = LimitedEdit("edtIndustryReqValue", 256);
  chkIndustryReqValue = UseBox("chkIndustryReqValue");

  edtCashlessSumm = PageEdit("edtCashlessSumm", "TagValueVLN", "0");
  edtCashlessPaymentSign = PageEdit("edtCashlessPaymentSign", "TagValueInt", "0");
  edtCashlessID = LimitedEdit("edtCashlessID", 256);
  edtCashlessDet = LimitedEdit("edtCashlessDet", 256);
  chCashlessDet = PageCheckBox("chCashlessDet", "", nullptr, false);

  auto button = [this](const char* Name, const char* CaptionText, const char* Method,
                       void (TfmFNCheckAttributes::*Handler)()) {
    auto* b = PageButton(Name, CaptionText, Method);
    ConnectAction(b, Handler);
    return b;
  };

  // The first group has no title and, below, a flat frame.
  TGroup contact("");
  contact.Add("E-mail или Тел. покупателя:", edtCustomerEmail);
  contact.Button(button("btnFnSendCustomerEmail", "Передать e-mail (тел.) покупателя", "FNSendCustomerEmail",
                        &TfmFNCheckAttributes::btnFnSendCustomerEmailClick));
  contact.Add("E-mail отправителя:", edtSenderEmail);
  contact.Button(button("btnSendSenderEmail", "Передать e-mail отправителя", "FNSendSenderEmail",
                        &TfmFNCheckAttributes::btnSendSenderEmailClick));
  contact.Add("Имя доп. реквизита пользователя:", edtUserAttributeName);
  contact.Add("Значение доп. реквизита пользователя:", edtUserAttributeValue);
  contact.Button(button("btnSendUserAttribute", "Передать доп. реквизит пользователя", "FNSendUserAttribute",
                        &TfmFNCheckAttributes::btnSendUserAttributeClick));

  TGroup correction("Атрибуты чека коррекции");
  correction.Add("Тип коррекции:", cbCorrectionType);
  correction.Add("Номер предписания налог. органа:", edtDocNumber);
  correction.Add("Дата док-та основания корр.:", dtpDate);
  correction.Button(button("btnSendCorrectionData", "Передать данные коррекции", "FNSendTag",
                           &TfmFNCheckAttributes::btnSendCorrectionDataClick));

  TGroup customer("Сведения о покупателе (ФФД 1.2)");
  customer.Add("Покупатель:", edtCustomer, chkCustomer);
  customer.Add("ИНН покупателя:", edtCustomerINN, chkCustomerINN);
  customer.Add("Д.р.. покупателя:", dtCustomerBirthday, chkCustomerBirthday);
  customer.Add("Гражданство:", edtCustomerOrigin, chkCustomerOrigin);
  customer.Add("Вид док-та, удост. личность:", cbCustomerDocumentType, chkCustomerDocumentType);
  customer.Add("Данные док-та, удост. личность:", edtCustomerDocumentData, chkCustomerDocumentData);
  customer.Add("Адрес покупателя:", edtCustomerAddress, chkCustomerAddress);
  customer.Button(button("btnSendCustomerData", "Передать сведения о покупателе", "FNSendSTLVTag",
                         &TfmFNCheckAttributes::btnSendCustomerDataClick));

  TGroup operation("Операционный реквизит чека (ФФД 1.2)");
  operation.Add("Ид. операции:", edtOperationID, chkOperationID);
  operation.Add("Данные операции:", edtOperationData, chkOperationData);
  auto* dateTime = new QWidget;
  // The date above the time: the group then fits a third of a wide window.
  auto* dateTimeLayout = new QVBoxLayout(dateTime);
  dateTimeLayout->setContentsMargins(0, 0, 0, 0);
  dateTimeLayout->addWidget(dtOperationDate);
  dateTimeLayout->addWidget(dtOperationTime);
  operation.Add("Дата, время операции:", dateTime, chkOperationDateTime);
  operation.Button(button("btnSendOperationRequisite", "Передать операционный реквизит", "FNSendSTLVTag",
                          &TfmFNCheckAttributes::btnSendOperationRequisiteClick));

  TGroup industry("Отраслевой реквизит (ФФД 1.2)");
  industry.Add("Ид. ФОИВ:", edtFOIV, chkFOIV);
  industry.Add("Дата док-та основан.:", dtIndustryDocDate, chkIndustryDocDate);
  industry.Add("№ док-та основания:", edtIndustryDocNumber, chkIndustryDocNumber);
  industry.Add("Значение отрасл. рекв:", edtIndustryReqValue, chkIndustryReqValue);
  industry.Button(button("btnSendIndustryRequisite", "Передать рекв. чека", "FNSendSTLVTag",
                         &TfmFNCheckAttributes::btnSendIndustryRequisiteClick));
  industry.Button(button("btnSendIndustryRequisiteOperation", "Передать рекв. предмета расчета",
                         "FNSendSTLVTagOperation", &TfmFNCheckAttributes::btnSendIndustryRequisiteOperationClick));

  TGroup cashless("Сведения об оплате безналичными");
  cashless.Add("Сумма оплаты безнал.:", edtCashlessSumm);
  cashless.Add("Признак способа оплаты безнал.:", edtCashlessPaymentSign);
  cashless.Add("Индентификаторы безнал. оплаты:", edtCashlessID);
  cashless.Add("Доп. сведения о безнал. оплате:", edtCashlessDet, chCashlessDet);
  cashless.Button(button("btnSendCashlessPaymentInfo", "Передать сведения безнал. оплаты", "FNSendSTLVTag",
                         &TfmFNCheckAttributes::btnSendCashlessPaymentInfoClick));

  auto* content = new QWidget;
  // The groups side by side where the page is wide enough, so their buttons show without
  // scrolling.
  auto* column = new TColumnFlow(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  contact.Box->setFlat(true);
  // TColumnFlow places the groups in this order.
  for (const TGroup* g : {&contact, &correction, &customer, &operation, &industry, &cashless})
    column->addWidget(g->Box);
  ScrollBox1 = Named(new QScrollArea, "ScrollBox1");
  ScrollBox1->setWidget(content);
  ScrollBox1->setWidgetResizable(true);
  // The filter watches the viewport, which is where wheel events over the scrolled content arrive.
  ScrollBox1->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollBox1);

  // UpdatePage reruns on each change of the correction type.
  connect(cbCorrectionType, &QComboBox::currentIndexChanged, this, [this] { UpdatePage(); });
  // FormCreate comes last because its UpdatePage reads cbCorrectionType and edtDocNumber, so every
  // widget must exist first.
  FormCreate();
}

void TfmFNCheckAttributes::FormCreate() {
  const std::pair<int, const char*> types[] = {
      {21, "21. Паспорт гражданина Российской Федерации"},
      {22, "22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие "
           "личность гражданина Российской Федерации за пределами Российской Федерации"},
      {26, "26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления "
           "паспорта гражданина Российской Федерации"},
      {27, "27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в "
           "возрасте до 14 лет)"},
      {28, "28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации "
           "в соответствии с законодательством Российской Федерации"},
      {31, "31. Паспорт иностранного гражданина"},
      {32, "32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в "
           "соответствии с законодательством Российской Федерации и международным договором Российской Федерации"},
      {33, "33. Документ, выданный иностранным государством и признаваемый в соответствии с международным "
           "договором Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства."},
      {34, "34. Вид на жительство (для лиц без гражданства)"},
      {35, "35. Разрешение на временное проживание (для лиц без гражданства)"},
      {36, "36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории "
           "Российской Федерации по существу"},
      {37, "37. Удостоверение беженца"},
      {38, "38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в "
           "соответствии с законодательством Российской Федерации и международным договором Российской Федерации"},
      {40, "40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего "
           "личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в "
           "гражданство Российской Федерации"},
  };
  cbCustomerDocumentType->clear();
  // The text is shown and the code is kept as item data; btnSendCustomerDataClick sends the code,
  // not the index, so the item for 31 sends "31".
  for (const auto& [code, text] : types) cbCustomerDocumentType->addItem(text, code);
  cbCustomerDocumentType->setCurrentIndex(0);
  // The long names need a wide list; the closed box stays as wide as the page allows.
  cbCustomerDocumentType->view()->setMinimumWidth(1600);
  cbCustomerDocumentType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbCustomerDocumentType->setMinimumContentsLength(20);
  UpdatePage();
}

void TfmFNCheckAttributes::UpdatePage() {
  TPage::UpdatePage();
  // Index 1 is the prescription case, the only one in which btnSendCorrectionDataClick also sends
  // tag 1179.
  edtDocNumber->setEnabled(cbCorrectionType->currentIndex() == 1);
}

bool TfmFNCheckAttributes::eventFilter(QObject* Watched, QEvent* Event) {
  // Every wheel event on the viewport is consumed and the content scrolls by a tenth of the angle
  // delta, clamped to 0..maximum. A usual notch of 120 moves the bar 12 units, and returning true
  // stops the scroll area from scrolling again.
  if (Watched == ScrollBox1->viewport() && Event->type() == QEvent::Wheel) {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    const int delta = static_cast<QWheelEvent*>(Event)->angleDelta().y();
    bar->setValue(std::clamp(bar->value() - delta / 10, 0, bar->maximum()));
    return true;
  }
  return TPage::eventFilter(Watched, Event);
}

void TfmFNCheckAttributes::btnFnSendCustomerEmailClick() {
  // In each of the three simple handlers, the driver properties are set first, then the call that
  // reads them is made.
  Driver().setCustomerEmail(Text(edtCustomerEmail));
  Check(Driver().FNSendCustomerEmail());
}

void TfmFNCheckAttributes::btnSendSenderEmailClick() {
  Driver().setEmailAddress(Text(edtSenderEmail));
  Check(Driver().FNSendSenderEmail());
}

void TfmFNCheckAttributes::btnSendUserAttributeClick() {
  Driver().setUserAttributeName(Text(edtUserAttributeName));
  Driver().setUserAttributeValue(Text(edtUserAttributeValue));
  Check(Driver().FNSendUserAttribute());
}

void TfmFNCheckAttributes::btnSendCorrectionDataClick() {
  TDriver& d = Driver();
  // The tags go in this order: 1173 with the correction-type index, then 1179 for a prescription
  // only, then 1178 with the base document's date as Unix time. Each send is checked, so a refusal
  // stops the ones after it.
  d.setTagNumber(1173);
  d.setTagType(ttByte);
  d.setTagValueInt(cbCorrectionType->currentIndex());
  Check(d.FNSendTag());
  if (cbCorrectionType->currentIndex() == 1) {
    d.setTagNumber(1179);
    d.setTagType(ttString);
    d.setTagValueStr(Text(edtDocNumber));
    Check(d.FNSendTag());
  }
  d.setTagNumber(1178);
  d.setTagType(ttUnixTime);
  d.setTagValueDateTime(DateToDriver(dtpDate->date()));
  Check(d.FNSendTag());
}

void TfmFNCheckAttributes::btnSendCustomerDataClick() {
  TDriver& d = Driver();
  // The boxes decide which fields go in; with none checked, an empty 1256 structure is still begun
  // and sent.
  d.BeginSTLVTag(1256);
  if (chkCustomer->isChecked()) d.AddTagStr(1227, Text(edtCustomer));
  if (chkCustomerINN->isChecked()) d.AddTagStr(1228, Text(edtCustomerINN));
  if (chkCustomerBirthday->isChecked()) d.AddTagStr(1243, DateText(dtCustomerBirthday));
  if (chkCustomerOrigin->isChecked()) d.AddTagStr(1244, Text(edtCustomerOrigin));
  if (chkCustomerDocumentType->isChecked())
    d.AddTagStr(1245, std::to_string(cbCustomerDocumentType->currentData().toInt()));
  if (chkCustomerDocumentData->isChecked()) d.AddTagStr(1246, Text(edtCustomerDocumentData));
  if (chkCustomerAddress->isChecked()) d.AddTagStr(1254, Text(edtCustomerAddress));
  d.SendSTLVTag(1256);
}

void TfmFNCheckAttributes::btnSendOperationRequisiteClick() {
  TDriver& d = Driver();
  // Converted before the structure is begun, so a typo leaves none open in the driver.
  const int id = chkOperationID->isChecked() ? StrToInt(Text(edtOperationID)) : 0;
  d.BeginSTLVTag(1270);
  // The edit allows up to three digits, so values up to 999 can be typed. Only the low byte is
  // sent: 300 goes as 44 and 255 as 255.
  if (chkOperationID->isChecked()) d.AddTagByte(1271, static_cast<uint8_t>(id & 0xFF));
  if (chkOperationData->isChecked()) d.AddTagStr(1272, Text(edtOperationData));
  if (chkOperationDateTime->isChecked()) {
    const QDate date = dtOperationDate->date();
    const QTime time = dtOperationTime->time();
    // The date and time pickers are joined into one driver date-time, milliseconds included, and
    // sent as Unix time.
    d.AddTagUnixTime(1273, zentor::encodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                                  time.second(), time.msec()));
  }
  d.SendSTLVTag(1270);
}

void TfmFNCheckAttributes::AddIndustryTags(bool Operation) {
  TDriver& d = Driver();
  // With Operation set, each field goes as its own tag of the current position; otherwise it is
  // added to the structure the caller has opened.
  const auto add = [&](int Tag, const std::string& Value) {
    if (Operation)
      d.SendTagStrOperation(Tag, Value);
    else
      d.AddTagStr(Tag, Value);
  };
  if (chkFOIV->isChecked()) add(1262, Text(edtFOIV));
  if (chkIndustryDocDate->isChecked()) add(1263, DateText(dtIndustryDocDate));
  if (chkIndustryDocNumber->isChecked()) add(1264, Text(edtIndustryDocNumber));
  if (chkIndustryReqValue->isChecked()) add(1265, Text(edtIndustryReqValue));
}

void TfmFNCheckAttributes::btnSendIndustryRequisiteClick() {
  // The structure 1261 is sent through SendSTLVTag, unlike the position form below.
  Driver().BeginSTLVTag(1261);
  AddIndustryTags(false);
  Driver().SendSTLVTag(1261);
}

void TfmFNCheckAttributes::btnSendIndustryRequisiteOperationClick() {
  TDriver& d = Driver();
  // Without CapCashCore, the four fields go as separate position tags and no 1260 structure is
  // opened. With it, they go inside 1260, sent as a position tag.
  if (!d.CapCashCore()) {
    AddIndustryTags(true);
    return;
  }
  d.BeginSTLVTag(1260);
  AddIndustryTags(false);
  d.SendSTLVTagOperation(1260);
}

void TfmFNCheckAttributes::btnSendCashlessPaymentInfoClick() {
  TDriver& d = Driver();
  // Every input converts, and the sum must fit the six-byte VLN, before the structure
  // is begun: a typo leaves none open in the driver.
  const std::string summ = Text(edtCashlessSumm);
  const int64_t kopecks = DecimalToKopecks(summ);
  try {
    CheckUnsigned(kopecks, kVLNLength);
  } catch (const ETagValueError&) {
    // A sum too large for six bytes, above 2^48 − 1 kopecks, raises the same conversion error as
    // text that is not a number, naming the typed text.
    throw EConvertError(InvalidFloatText(summ));
  }
  const int sign = StrToInt(Text(edtCashlessPaymentSign));

  d.BeginSTLVTag(1235);
  // The sum is set through the generic tag properties, as a six-byte VLN whose value is the kopeck
  // count in decimal text.
  d.setTagNumber(1082);
  d.setTagType(ttVLN);
  d.setTagValueLength(kVLNLength);
  d.setTagValueVLN(std::to_string(kopecks));
  // A refused sum must not be followed by a structure reported as sent.
  Check(d.FNAddTag());
  // Tag 1236 takes only the low byte of the typed sign. Tag 1237 is sent even when empty, and 1238
  // is the only field with a box.
  d.AddTagByte(1236, static_cast<uint8_t>(sign & 0xFF));
  d.AddTagStr(1237, Text(edtCashlessID));
  if (chCashlessDet->isChecked()) d.AddTagStr(1238, Text(edtCashlessDet));
  d.SendSTLVTag(1235);
}
