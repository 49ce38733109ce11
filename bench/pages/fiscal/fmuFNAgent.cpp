/*
 * Builds the agent page: seven agent-kind boxes that GetAgentSign packs into one byte, seven
 * agent-data fields and three supplier fields, each a TTagField that pairs its edit with the box
 * deciding whether it is sent. The radio pair picks the form of every send. The position form
 * opens a structured tag with FNBeginSTLVTag, adds the checked fields with FNAddTag and closes it
 * with FNSendSTLVTagOperation. The document form sends each checked field alone with FNSendTag.
 * UpdateView must follow every change of the pair, since only the position form takes the supplier
 * INN and name.
 */
#include "fmuFNAgent.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BinUtils.h"
#include "LangUtils.h"
#include "QtText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTagTypes.h"

using zentor::TZentor;

namespace {

// The agent sign goes as 1222 in the position form and as 1057 in the document form; 1223 and 1224
// are the structures that hold the agent and supplier fields in the position form.
constexpr int kAgentSignPosition = 1222;
constexpr int kAgentSignDocument = 1057;
constexpr int kAgentData = 1223;
constexpr int kSupplierData = 1224;

}  // namespace

TfmFNAgent::TfmFNAgent(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNAgent");
  setWindowTitle(GetRes("Агент"));

  const char* agentCaptions[] = {"Банк. пл. агент", "Банк. пл. субагент", "Пл. агент", "Пл. субагент",
                                 "Поверенный",      "Комиссионер",        "Агент"};
  auto* gbSign = new QGroupBox(GetRes("Признак агента"));
  auto* signGrid = new QGridLayout(gbSign);
  // Four boxes per grid row: bits 0..3 fill the first row and bits 4..6 the second.
  for (int bit = 0; bit < 7; ++bit) {
    const QByteArray name = "chkAgent" + QByteArray::number(bit);
    chkAgent[bit] = PageCheckBox(name.constData(), agentCaptions[bit], nullptr, false);
    signGrid->addWidget(chkAgent[bit], bit / 4, bit % 4);
  }

  // A tag's edit with the box that decides whether it is sent.
  auto field = [](int Tag, bool List, int MaxLength) {
    // Object names come from the tag, so tag 1075 gets "edt1075" and "chkUse1075". A MaxLength of
    // 0 leaves the edit's own limit, and every use box starts checked.
    const QByteArray edit = "edt" + QByteArray::number(Tag);
    const QByteArray use = "chkUse" + QByteArray::number(Tag);
    TTagField f{Tag, List, PageEdit(edit.constData(), "TagValueStr"), PageCheckBox(use.constData(), "", nullptr, true)};
    if (MaxLength > 0) f.Edit->setMaxLength(MaxLength);
    return f;
  };
  const struct {
    int tag;
    bool list;
    int maxLength;
    const char* caption;
  } agentFields[] = {
      {1075, true, 0, "Тел. оператора перевода*:"},   {1044, false, 24, "Опер. плат. агента:"},
      {1073, true, 0, "Тел. плат. агента*:"},         {1074, true, 0, "Тел. опер. по приему плат.*:"},
      {1026, false, 64, "Наим. операт. перевода:"},   {1005, false, 256, "Адр. операт. перевода:"},
      {1016, false, 12, "ИНН операт. перевода:"},
  };
  auto* gbAgent = new QGroupBox(GetRes("Данные агента"));
  auto* agentGrid = new QGridLayout(gbAgent);
  int row = 0;
  // agentFields has the same seven entries as FAgentData, in the same order, so index i pairs a
  // field with its caption.
  for (size_t i = 0; i < FAgentData.size(); ++i) {
    const auto& a = agentFields[i];
    FAgentData[i] = field(a.tag, a.list, a.maxLength);
    AddRow(agentGrid, row, a.caption, FAgentData[i].Edit, FAgentData[i].Use);
  }
  agentGrid->setColumnStretch(1, 1);

  auto* gbSupplier = new QGroupBox(GetRes("Данные поставщика"));
  auto* supplierGrid = new QGridLayout(gbSupplier);
  row = 0;
  F1171 = field(1171, true, 0);
  F1225 = field(1225, false, 256);
  AddRow(supplierGrid, row, "Тел. поставщика*:", F1171.Edit, F1171.Use);
  AddRow(supplierGrid, row, "Наим. поставщика:", F1225.Edit, F1225.Use);
  supplierGrid->setColumnStretch(1, 1);

  // field() named it "edt1226"; the INN edit carries "edtSupplierINN" instead.
  F1226 = field(1226, false, 12);
  F1226.Edit->setObjectName("edtSupplierINN");
  auto* innGrid = new QGridLayout;
  row = 0;
  AddRow(innGrid, row, "ИНН поставщика:", F1226.Edit, F1226.Use);
  innGrid->setColumnStretch(1, 1);

  rbTagsPosition = Named(new QRadioButton(GetRes("Передавать теги в составе позиции")), "rbTagsPosition");
  rbTagsDocument = Named(new QRadioButton(GetRes("Передавать теги в составе документа")), "rbTagsDocument");
  rbTagsPosition->setChecked(true);

  auto* btnFNSendAgentSign = PageButton("btnFNSendAgentSign", "Передать признак агента", "FNSendTagOperation");
  auto* btnSendAgentData = PageButton("btnSendAgentData", "Передать данные агента", "FNSendSTLVTagOperation");
  btnSendSupplierINN = PageButton("btnSendSupplierINN", "Передать ИНН поставщика", "FNSendTagOperation");
  auto* btnSendSupplierData = PageButton("btnSendSupplierData", "Передать данные поставщика", "FNSendSTLVTagOperation");

  auto* buttons = new QGridLayout;
  int index = 0;
  for (QPushButton* b : {btnFNSendAgentSign, btnSendAgentData, btnSendSupplierINN, btnSendSupplierData}) {
    buttons->addWidget(b, index / 2, index % 2);
    ++index;
  }

  auto* tags = new QVBoxLayout;
  tags->addLayout(innGrid);
  tags->addWidget(rbTagsPosition);
  tags->addWidget(rbTagsDocument);
  tags->addWidget(new QLabel(GetRes("* Можно указать несколько телефонных номеров, разделив их запятой")));
  // Side by side where the window is wide enough, so the buttons show without scrolling.
  auto* layout = new TColumnFlow(this);
  layout->addWidget(gbSign);
  layout->addWidget(gbAgent);
  layout->addWidget(gbSupplier);
  layout->AddLayout(tags);
  layout->AddLayout(buttons);

  ConnectAction(btnFNSendAgentSign, &TfmFNAgent::btnFNSendAgentSignClick);
  ConnectAction(btnSendAgentData, &TfmFNAgent::btnSendAgentDataClick);
  ConnectAction(btnSendSupplierINN, &TfmFNAgent::btnSendSupplierINNClick);
  ConnectAction(btnSendSupplierData, &TfmFNAgent::btnSendSupplierDataClick);
  // Only rbTagsPosition is connected. The two buttons share a parent, so checking rbTagsDocument
  // unchecks rbTagsPosition and this one signal covers both directions.
  connect(rbTagsPosition, &QRadioButton::toggled, this, [this] { UpdateView(); });
  UpdateView();
}

void TfmFNAgent::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateView();
}

void TfmFNAgent::UpdateView() {
  const bool position = rbTagsPosition->isChecked();
  // The INN edit, its button and the supplier name are disabled in the document form; F1226.Use
  // stays enabled either way.
  for (QWidget* w : std::initializer_list<QWidget*>{F1226.Edit, btnSendSupplierINN, F1225.Edit, F1225.Use})
    w->setEnabled(position);
}

uint8_t TfmFNAgent::GetAgentSign() const {
  uint8_t sign = 0;
  for (int bit = 0; bit < 7; ++bit)
    if (chkAgent[bit]->isChecked()) SetBit(sign, bit);
  return sign;
}

bool TfmFNAgent::AnyAgentData() const {
  for (const TTagField& f : FAgentData)
    if (f.Use->isChecked()) return true;
  return false;
}

// Number, string type and value are set on the driver before Method runs. Method is the TZentor
// member that decides whether the value goes into the open structure or to the document.
void TfmFNAgent::SendString(int Tag, const std::string& Value, int (TZentor::*Method)()) {
  TDriver& d = Driver();
  d.setTagNumber(Tag);
  d.setTagType(fntag::ttString);
  d.setTagValueStr(Value);
  Check((d.*Method)());
}

void TfmFNAgent::SendField(const TTagField& Field, int (TZentor::*Method)()) {
  if (!Field.List) {
    SendString(Field.Tag, Text(Field.Edit), Method);
    return;
  }
  // A list field sends one tag per item, all with the same number: two phone numbers in edt1075
  // make two calls of Method for tag 1075.
  for (const std::string& item : fntag::SplitTagList(Text(Field.Edit))) SendString(Field.Tag, item, Method);
}

void TfmFNAgent::SendAgentSignPosition() {
  TDriver& d = Driver();
  d.setTagNumber(kAgentSignPosition);
  d.setTagType(fntag::ttByte);
  d.setTagValueInt(GetAgentSign());
  Check(d.FNSendTagOperation());
}

void TfmFNAgent::SendAgentSignDocument() {
  TDriver& d = Driver();
  d.setTagNumber(kAgentSignDocument);
  d.setTagType(fntag::ttByte);
  d.setTagValueInt(GetAgentSign());
  Check(d.FNSendTag());
}

void TfmFNAgent::SendAgentDataPosition() {
  // With no data box checked it returns before FNBeginSTLVTag, so no empty 1223 structure is
  // opened or sent.
  if (!AnyAgentData()) return;
  TDriver& d = Driver();
  d.setTagNumber(kAgentData);
  Check(d.FNBeginSTLVTag());
  for (const TTagField& f : FAgentData)
    if (f.Use->isChecked()) SendField(f, &TZentor::FNAddTag);
  Check(d.FNSendSTLVTagOperation());
}

void TfmFNAgent::SendAgentDataDocument() {
  if (!AnyAgentData()) return;
  for (const TTagField& f : FAgentData)
    if (f.Use->isChecked()) SendField(f, &TZentor::FNSendTag);
}

void TfmFNAgent::SendSupplierINN() {
  // An unchecked box sends nothing and reports nothing.
  if (F1226.Use->isChecked()) SendString(F1226.Tag, Text(F1226.Edit), &TZentor::FNSendTagOperation);
}

// This method has no guard of its own. The click handler returns when neither supplier box is
// checked, but a direct call begins the 1224 structure regardless.
void TfmFNAgent::SendSupplierDataPosition() {
  TDriver& d = Driver();
  d.setTagNumber(kSupplierData);
  Check(d.FNBeginSTLVTag());
  if (F1171.Use->isChecked()) SendField(F1171, &TZentor::FNAddTag);
  if (F1225.Use->isChecked()) SendField(F1225, &TZentor::FNAddTag);
  Check(d.FNSendSTLVTagOperation());
}

void TfmFNAgent::SendSupplierDataDocument() {
  // In the document form only the supplier phone is sent; UpdateView disables the name field
  // there.
  if (F1171.Use->isChecked()) SendField(F1171, &TZentor::FNSendTag);
}

void TfmFNAgent::btnFNSendAgentSignClick() {
  if (rbTagsPosition->isChecked())
    SendAgentSignPosition();
  else
    SendAgentSignDocument();
}

void TfmFNAgent::btnSendAgentDataClick() {
  if (rbTagsPosition->isChecked())
    SendAgentDataPosition();
  else
    SendAgentDataDocument();
}

void TfmFNAgent::btnSendSupplierINNClick() { SendSupplierINN(); }

void TfmFNAgent::btnSendSupplierDataClick() {
  if (!F1171.Use->isChecked() && !F1225.Use->isChecked()) return;
  if (rbTagsPosition->isChecked())
    SendSupplierDataPosition();
  else
    SendSupplierDataDocument();
}
