/*
 * Builds the dialog of reasons for changing a register's data. It holds one wrapping check box per
 * reason, and each box's "tag" property is its reason's bit, so GetCode and SetCode convert
 * between a 32-bit code and the boxes. ReasonCodesDialog creates the single fmReasonCodes on first
 * use, through the maker that SetReasonCodesMaker gives it. Persistence, when given, loads the
 * inputs at creation and saves them on destruction. OK runs UpdateObject before it accepts.
 */
#include "fmuReasonCodes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Translation.h"
#include "untDialogs.h"

// Stays null until a maker is set and the dialog is first asked for.
TfmReasonCodes* fmReasonCodes = nullptr;

namespace {
std::function<TfmReasonCodes*()>& ReasonCodesMaker() {
  // This is a function-local static, so it is constructed on first use and exists whenever
  // SetReasonCodesMaker or ReasonCodesDialog runs.
  static std::function<TfmReasonCodes*()> maker;
  return maker;
}
}  // namespace

TfmReasonCodes* ReasonCodesDialog() {
  // With no maker the answer stays null, so callers must check it. Once the dialog exists, every
  // later call returns the same one without using the maker again.
  if (!fmReasonCodes && ReasonCodesMaker()) fmReasonCodes = ReasonCodesMaker()();
  return fmReasonCodes;
}

void SetReasonCodesMaker(std::function<TfmReasonCodes*()> Maker) { ReasonCodesMaker() = std::move(Maker); }

namespace {

// Captions are stored untranslated and translated each time they are shown.
QString tr_(const char* text) { return QString::fromStdString(Translate(text)); }

struct TReason {
  int bit;
  const char* caption;
};

// Reason k uses bit k-1 for reasons 1 to 22. Bits 22 to 30 have no reason, and bit 31 is reason
// 32.
const TReason Reasons[] = {
    {0, "1. Замена фискального накопителя"},
    {1, "2. Замена оператора фискальных данных"},
    {2, "3. Изменение наименования пользователя контрольно-кассовой техники"},
    {3, "4. Изменение адреса и (или) места установки (применения) контрольно-кассовой техники"},
    {4, "5. Перевод ККТ из автономного режима в режим передачи данных"},
    {5, "6. Перевод ККТ из режима передачи данных в автономный режим"},
    {6, "7. Изменение версии модели ККТ"},
    {7, "8. Изменение перечня систем налогообложения, применяемых при осуществлении расчетов"},
    {8, "9. Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ"},
    {9, "10. Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)"},
    {10, "11. Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим"},
    {11, "12. Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО"},
    {12, "13. Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО"},
    {13, "14. Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, "
         "позволяющий печатать кассовый чек и БСО"},
    {14, "15. Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет "
         "(позволяющего не печатать кассовый чек и БСО)"},
    {15, "16. Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского "
         "платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского "
         "платежного агента"},
    {16, "17. Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского "
         "платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского "
         "платежного агента"},
    {17, "18. Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде "
         "выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ "
         "при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению "
         "азартных игр"},
    {18, "19. Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в "
         "виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ "
         "при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению "
         "азартных игр"},
    {19, "20. Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации "
         "лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в "
         "виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ "
         "при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме "
         "лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению "
         "лотерей"},
    {20, "21. Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации "
         "лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в "
         "виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при "
         "приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме "
         "лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению "
         "лотерей"},
    {21, "22. Изменение версии ФФД"},
    {31, "32. Иные причины"},
};

}  // namespace

// Answers an empty string for a bit with no reason, such as 25.
QString ReasonCodeCaption(int Bit) {
  for (const TReason& r : Reasons)
    if (r.bit == Bit) return tr_(r.caption);
  return {};
}

namespace {

// A check box whose caption wraps to the width it gets: some reasons run to several lines.
class TWrapCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    // Measures the text wrapped at the width left beside the indicator; the 100000 is only a box
    // tall enough to wrap in. The result is the taller of text and indicator, plus 2 pixels.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, qMax(1, w - textLeft()), 100000), Qt::TextWordWrap, text());
    return qMax(r.height(), style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)) + 2;
  }
  QSize sizeHint() const override {
    // Asks for about forty average characters beside the indicator; the layout then asks
    // heightForWidth for the width it actually gives.
    const int w = textLeft() + fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40;
    return {w, heightForWidth(w)};
  }
  QSize minimumSizeHint() const override { return {textLeft() + 40, heightForWidth(textLeft() + 40)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The text is removed from the option so the style draws only the indicator; the wrapped text
    // is drawn separately below.
    opt.text.clear();
    opt.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    // Centres the indicator on the first line of text rather than on the whole box, whose height
    // grows with the number of lines.
    opt.rect.moveTop(qMax(0, (fontMetrics().height() - opt.rect.height()) / 2));  // beside the first line
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    const QRect textRect = rect().adjusted(textLeft(), 0, 0, 0);
    p.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      // The focus frame hugs the wrapped text instead of the whole widget.
      focus.rect = fontMetrics().boundingRect(textRect, Qt::TextWordWrap, text());
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
  // A click anywhere on the box toggles it, on every line of the text and not only on the style's
  // one-line label area.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  // The text's left edge is the indicator's width plus the style's spacing; sizing, painting and
  // measuring all indent by it.
  int textLeft() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
  }
};

}  // namespace

TfmReasonCodes::TfmReasonCodes(QWidget* parent, TFormPersistence Persistence)
    : QDialog(parent, Qt::Tool), TBaseForm(this), FPersistence(std::move(Persistence)) {
  setObjectName("fmReasonCodes");
  setWindowTitle(tr_("Коды причин изменения сведений о ККТ"));
  resize(730, 519);
  setMinimumWidth(736);

  scrlbx = new QScrollArea(this);
  scrlbx->setObjectName("scrlbx");
  scrlbx->setFrameShape(QFrame::NoFrame);
  scrlbx->setWidgetResizable(true);
  // With horizontal scrolling off, the content takes the viewport's width, so long captions wrap
  // instead of widening the content.
  scrlbx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* boxes = new QVBoxLayout(content);
  int index = 0;
  for (const TReason& r : Reasons) {
    auto* chk = new TWrapCheckBox(content);
    // The names follow list order, so chk22 is the box for bit 31; a name is not the bit.
    chk->setObjectName(QStringLiteral("chk%1").arg(index++));
    // The tag holds the bit, which GetCode and FindCheckBox read back.
    chk->setProperty("tag", r.bit);
    chk->setText(tr_(r.caption));
    boxes->addWidget(chk);
  }
  // The stretch keeps the boxes packed at the top when the window is taller than they are.
  boxes->addStretch();
  scrlbx->setWidget(content);

  auto* pnlBotton = new QWidget(this);
  pnlBotton->setObjectName("pnlBotton");
  auto* bottom = new QHBoxLayout(pnlBotton);
  bottom->addStretch();
  auto* btnOk = new QPushButton(tr_("OK"), pnlBotton);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  bottom->addWidget(btnOk);
  ConnectGuarded(btnOk, this, [this] { btnOkClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrlbx, 1);
  layout->addWidget(pnlBotton);

  // Runs after every widget exists, because Load and UpdateObject work on the boxes.
  Guarded([this] { FormCreate(); }, this);
}

TfmReasonCodes::~TfmReasonCodes() {
  // Runs before QObject's destructor deletes the children, so Save still sees the boxes and their
  // states.
  if (FPersistence.Save) Guarded([this] { FPersistence.Save(this); });
}

void TfmReasonCodes::FormCreate() {
  if (FPersistence.Load) FPersistence.Load(this);
  UpdateObject();
}

void TfmReasonCodes::btnOkClick() {
  // UpdateObject runs before accept, so the object reflects the boxes when the dialog closes.
  UpdateObject();
  accept();
}

uint32_t TfmReasonCodes::GetCode() const {
  uint32_t code = 0;
  for (QCheckBox* chk : scrlbx->widget()->findChildren<QCheckBox*>()) {
    // The mask keeps the shift within 32 bits: tag 31 gives 0x80000000.
    if (chk->isChecked()) code |= 1u << (chk->property("tag").toInt() & 31);
  }
  return code;
}

void TfmReasonCodes::SetCode(uint32_t Value) {
  // Bits without a box, 22 to 30, are skipped, and each box whose bit is clear in Value is
  // unchecked.
  for (int i = 0; i < 32; ++i) {
    if (QCheckBox* chk = FindCheckBox(i)) chk->setChecked((Value >> i) & 1u);
  }
}

QCheckBox* TfmReasonCodes::FindCheckBox(int Tag) const {
  for (QCheckBox* chk : scrlbx->widget()->findChildren<QCheckBox*>()) {
    // Answers the first box with that tag, or null when no reason uses the bit.
    if (chk->property("tag").toInt() == Tag) return chk;
  }
  return nullptr;
}

void TfmReasonCodes::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? scrlbx->horizontalScrollBar()
                                                               : scrlbx->verticalScrollBar();
  // Moves the bar by the raw angle delta, 120 for a usual wheel notch, so one notch moves 120
  // pixels. The event is then ignored so it goes on to the parent.
  bar->setValue(bar->value() - event->angleDelta().y());
  event->ignore();
}
