/*
 * Builds the OFD tag page: a tag number, a list of tag types whose item data is the driver's type
 * code, one input per value kind, and buttons that send a tag, send a tag bound to an operation,
 * or read a tag's description. kTypes maps each code to the inputs that code uses. UpdateControls
 * enables only those inputs, and UpdateDrvObject writes to the driver only the values of enabled
 * inputs. The inputs refresh on creation, on each show and on each type change. Reading a
 * description puts the driver's type, length and text back into the form.
 */
#include "fmuFNTag.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <optional>

#include "AmountText.h"
#include "BinUtils.h"
#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTagTypes.h"
#include "untUtil.h"

using namespace fntag;

namespace {

// The value inputs a type fills.
enum TInput { iInt = 1, iStr = 2, iFVLN = 4, iBin = 8, iDate = 16, iLength = 32 };

// Text is the list caption, Code is the driver tag type, and Inputs is an OR of TInput bits naming
// the inputs that type fills.
struct TTypeItem {
  const char* Text;
  int Code;
  int Inputs;
};

// List order is the combo order, and the caption numbers do not follow it: FVLN, numbered 11, sits
// fifth. STLV and ByteArray enable no value input.
const TTypeItem kTypes[] = {
    {"0. Тип Byte", ttByte, iInt},
    {"1. Тип Uint16", ttUInt16, iInt},
    {"2. Тип UInt32", ttUInt32, iInt},
    {"3. Тип VLN", ttVLN, iBin | iLength},
    {"11. Тип FVLN", ttFVLN, iFVLN | iLength},
    {"5. Тип \"битовое поле\"", ttBitField, iBin | iLength},
    {"6. Тип UnixTime\"", ttUnixTime, iDate},
    {"7. Тип \"строка\"\"", ttString, iStr},
    {"8. Тип STLV", ttSTLV, 0},
    {"9. Тип ByteArray", ttByteArray, 0},
};

// A linear search. A code missing from kTypes yields 0, so every value input is disabled.
int InputsOf(int Code) {
  for (const TTypeItem& t : kTypes)
    if (t.Code == Code) return t.Inputs;
  return 0;
}

}  // namespace

TfmFNTag::TfmFNTag(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNTag");
  setWindowTitle(GetRes("Теги ОФД"));

  edtTagNumber = PageEdit("edtTagNumber", "TagNumber", "0");
  edtTagDescription = ReadOnlyEdit("edtTagDescription", "TagDescription");
  cbTagType = Named(new QComboBox, "cbTagType", "TagType");
  edtTagValueInt = PageEdit("edtTagValueInt", "TagValueInt", "0");
  edtTagValueStr = PageEdit("edtTagValueStr", "TagValueStr", " ");
  const QDateTime now = QDateTime::currentDateTime();
  dtPickerDate = DatePicker("dtPickerDate", "TagValueDateTime");
  dtPickerDate->setDate(now.date());
  // The time picker shares the date picker's hint. Both feed the single date-time value that
  // UpdateDrvObject encodes.
  dtPickerTime = Named(new QTimeEdit(now.time()), "dtPickerTime", "TagValueDateTime");
  dtPickerTime->setDisplayFormat("HH:mm:ss");
  edtTagVAlueFVLN = PageEdit("edtTagVAlueFVLN", "TagValueFVLND", "0");
  edtTagValueBin = PageEdit("edtTagValueBin", "TagValueBin", "0");
  edtTagValueLength = PageEdit("edtTagValueLength", "TagValueLength", "0");

  auto* btnFNSendTag = PageButton("btnFNSendTag", "Отправить тег", "FNSendTag");
  auto* btnSendTagOperation = PageButton("btnSendTagOperation", "Отпр. тег привязанный к операции", "FNSendTagOperation");
  auto* btnFNGetTagDescription = PageButton("btnFNGetTagDescription", "Получить описание тега", "FNGetTagDescription");
  auto* btnSetCurrent = PageButton("btnSetCurrent", "Текущие дата и время");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Номер тега:", edtTagNumber);
  AddRow(grid, row, "Описание:", edtTagDescription);
  AddRow(grid, row, "Тип тега:", cbTagType);
  AddRow(grid, row, "Значение тега целое:", edtTagValueInt);
  AddRow(grid, row, "Значение тега строка:", edtTagValueStr);
  auto* dateTime = new QHBoxLayout;
  dateTime->addWidget(dtPickerDate);
  dateTime->addWidget(dtPickerTime);
  dateTime->addWidget(btnSetCurrent);
  grid->addWidget(Caption("Значение тега дата и время:", dtPickerDate), row, 0);
  grid->addLayout(dateTime, row++, 1);
  AddRow(grid, row, "Значение тега FVLN:", edtTagVAlueFVLN);
  AddRow(grid, row, "Значение тега BIN:", edtTagValueBin);
  AddRow(grid, row, "Длина значеня тега, байт:", edtTagValueLength);
  grid->setColumnStretch(1, 1);

  // A column of buttons beside the inputs, or above them where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->AddLayout(grid);
  layout->AddLayout(ButtonColumn({btnFNSendTag, btnSendTagOperation, btnFNGetTagDescription}));
  layout->SetStackedOrder({1, 0});

  ConnectAction(btnFNSendTag, &TfmFNTag::btnFNSendTagClick);
  ConnectAction(btnSendTagOperation, &TfmFNTag::btnSendTagOperationClick);
  ConnectAction(btnFNGetTagDescription, &TfmFNTag::btnFNGetTagDescriptionClick);
  // Pickers only: no driver call, no bracket.
  connect(btnSetCurrent, &QPushButton::clicked, this, [this] { btnSetCurrentClick(); });
  connect(cbTagType, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  FormCreate();
}

void TfmFNTag::FormCreate() {
  cbTagType->clear();
  for (const TTypeItem& t : kTypes) cbTagType->addItem(t.Text, t.Code);
  cbTagType->setCurrentIndex(0);
  UpdateControls();
}

void TfmFNTag::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateControls();
}

void TfmFNTag::UpdateControls() {
  // With no selection, currentData would be invalid, so the inputs fall to 0 directly.
  const int inputs = cbTagType->currentIndex() >= 0 ? InputsOf(cbTagType->currentData().toInt()) : 0;
  edtTagValueInt->setEnabled(inputs & iInt);
  edtTagValueStr->setEnabled(inputs & iStr);
  edtTagVAlueFVLN->setEnabled(inputs & iFVLN);
  edtTagValueBin->setEnabled(inputs & iBin);
  dtPickerDate->setEnabled(inputs & iDate);
  dtPickerTime->setEnabled(inputs & iDate);
  edtTagValueLength->setEnabled(inputs & iLength);
}

// Selection goes by item data, not by position, because captions and positions differ. An unknown
// code gives findData -1, which clears the selection.
void TfmFNTag::SetTagType(int Code) { cbTagType->setCurrentIndex(cbTagType->findData(Code)); }

void TfmFNTag::UpdateDrvObject() {
  // Every text converts before the first write, so a typo leaves the driver as it was.
  const int number = StrToInt(Text(edtTagNumber));
  const bool typed = cbTagType->currentIndex() >= 0;
  std::optional<int> valueInt, length;
  std::optional<double> fvln;
  std::optional<std::string> bin;
  if (edtTagValueInt->isEnabled())
    valueInt = static_cast<int>(static_cast<uint32_t>(StrToInt64(Text(edtTagValueInt))));
  if (edtTagVAlueFVLN->isEnabled()) fvln = StrToFloat(edtTagVAlueFVLN->text());
  // The length is parsed before the binary value because IntToBin takes it as the output size.
  // Every type in kTypes that enables the binary input also enables the length.
  if (edtTagValueLength->isEnabled()) length = StrToInt(Text(edtTagValueLength));
  if (edtTagValueBin->isEnabled()) bin = IntToBin(StrToInt64(Text(edtTagValueBin)), length.value_or(0));

  TDriver& d = Driver();
  d.setTagNumber(number);
  // Without a selected type the driver keeps the type its description gave.
  if (typed) d.setTagType(cbTagType->currentData().toInt());
  if (valueInt) d.setTagValueInt(*valueInt);
  if (edtTagValueStr->isEnabled()) d.setTagValueStr(Text(edtTagValueStr));
  if (fvln) d.setTagValueFVLND(*fvln);
  if (bin) d.setTagValueBin(*bin);
  // The date and time inputs are enabled together by iDate, so the time is read only alongside the
  // date. Milliseconds are always sent as 0.
  if (dtPickerDate->isEnabled()) {
    const QDate date = dtPickerDate->date();
    const QTime time = dtPickerTime->time();
    d.setTagValueDateTime(zentor::encodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                                 time.second(), 0));
  }
  if (length) d.setTagValueLength(*length);
}

// The form's values go into the driver first, so the send uses the tag the page shows.
void TfmFNTag::btnFNSendTagClick() {
  UpdateDrvObject();
  Driver().FNSendTag();
}

void TfmFNTag::btnSendTagOperationClick() {
  UpdateDrvObject();
  Driver().FNSendTagOperation();
}

// Only the tag number is written. The driver then supplies the type, length and description that
// the lines below copy into the form.
void TfmFNTag::btnFNGetTagDescriptionClick() {
  TDriver& d = Driver();
  d.setTagNumber(StrToInt(Text(edtTagNumber)));
  Check(d.FNGetTagDescription());
  // A type the list has no item for leaves no selection and every value input disabled.
  SetTagType(d.TagType());
  UpdateControls();
  edtTagValueLength->setText(QString::number(d.TagValueLength()));
  edtTagDescription->setText(QString::fromStdString(d.TagDescription()));
}

void TfmFNTag::btnSetCurrentClick() {
  const QDateTime now = QDateTime::currentDateTime();
  dtPickerDate->setDate(now.date());
  dtPickerTime->setTime(now.time());
}
