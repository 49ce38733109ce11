/*
 * Checks SaveControlParams and LoadControlParams. They write input controls under a form to
 * QSettings, with keys made of the dotted object names from the form down, and read them back.
 * TForm builds one control of each kind, plus controls that must be skipped: a read-only edit, a
 * control tagged 1000 and a control inside a widget tagged 1000. Each test uses a fresh INI file.
 * Most tests save from one TForm and load into a second, so any value seen after loading came
 * through the settings.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RadioGroup.h"
#include "DriverTypes.h"
#include "untUtil.h"

namespace {

// A form with one control of every kind, two of them of the same name under
// different parents, a tagged panel and a read-only edit.
struct TForm {
  // edt and edt2 share a name under different parents, so their keys differ only in the parent
  // segment (pnl or grp).
  TForm() {
    form.setObjectName("fmTest");
    auto* panel = new QWidget(&form);
    panel->setObjectName("pnl");
    edt = new QLineEdit(panel);
    edt->setObjectName("edt");
    auto* other = new QGroupBox(&form);
    other->setObjectName("grp");
    edt2 = new QLineEdit(other);
    edt2->setObjectName("edt");
    memo = new QPlainTextEdit(&form);
    memo->setObjectName("memo");
    se = new QSpinBox(&form);
    se->setObjectName("se");
    se->setRange(0, 1000);
    cb = new QComboBox(&form);
    cb->setObjectName("cb");
    cb->addItems({"a", "b", "c"});
    chk = new QCheckBox(&form);
    chk->setObjectName("chk");
    rb = new QRadioButton(&form);
    rb->setObjectName("rb");
    rg = new TRadioGroup("rg", {"x", "y", "z"}, &form);
    rg->setObjectName("rg");
    dt = new QDateTimeEdit(&form);
    dt->setObjectName("dt");
    readOnly = new QLineEdit(&form);
    readOnly->setObjectName("edtReadOnly");
    readOnly->setReadOnly(true);
    auto* tagged = new QWidget(&form);
    tagged->setObjectName("pnlTagged");
    // Tag 1000 on a container excludes every control inside it.
    tagged->setProperty("tag", 1000);
    inTagged = new QLineEdit(tagged);
    inTagged->setObjectName("edtInside");
    password = new QLineEdit(&form);
    password->setObjectName("edtPassword");
    // Tag 1000 on the control itself excludes it, even under an untagged parent.
    password->setProperty("tag", 1000);
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("PageControl");
    // The sheet has no object name, which produces the empty segment in "PageControl..edtTab".
    auto* sheet = new QWidget;
    tabs->addTab(sheet, "tab");
    inTab = new QLineEdit(sheet);
    inTab->setObjectName("edtTab");
    auto* scroll = new QScrollArea(&form);
    scroll->setObjectName("scrlbx");
    // The content widget is unnamed too, yet the expected key is "scrlbx.chkScroll", with no empty
    // segment between the two names.
    auto* content = new QWidget;
    inScroll = new QCheckBox(content);
    inScroll->setObjectName("chkScroll");
    scroll->setWidget(content);
  }
  QWidget form;
  QLineEdit *edt, *edt2, *readOnly, *inTagged, *password, *inTab;
  QPlainTextEdit* memo;
  QSpinBox* se;
  QComboBox* cb;
  QCheckBox *chk, *inScroll;
  QRadioButton* rb;
  TRadioGroup* rg;
  QDateTimeEdit* dt;
};

class ControlParamsTest : public ::testing::Test {
 protected:
  // Each test gets its own directory, so the INI starts empty and is removed together with the
  // fixture.
  QTemporaryDir dir;
  // Declared after dir, so the directory exists when settings is built from its path.
  QSettings settings{dir.filePath("params.ini"), QSettings::IniFormat};
};

TEST_F(ControlParamsTest, RoundTripOfEveryKind) {
  // Milliseconds are set to check that the value survives at full precision.
  const QDateTime when(QDate(2024, 3, 5), QTime(13, 45, 10, 250));
  {
    // Scoped so the first form is destroyed before the second one loads; the values can only come
    // from settings.
    TForm f;
    f.edt->setText("one");
    f.edt2->setText("two");
    f.memo->setPlainText("line 1\nline 2, with a comma");
    f.se->setValue(42);
    f.cb->setCurrentIndex(2);
    f.chk->setChecked(true);
    f.rb->setChecked(true);
    // Index 1 differs from the group's initial state, so restoring it proves the value was read
    // back.
    f.rg->setItemIndex(1);
    f.dt->setDateTime(when);
    f.inTab->setText("in tab");
    f.inScroll->setChecked(true);
    SaveControlParams("fmTest", &f.form, settings);
  }
  TForm g;
  LoadControlParams("fmTest", &g.form, settings);
  EXPECT_EQ(g.edt->text(), "one");
  EXPECT_EQ(g.edt2->text(), "two");
  EXPECT_EQ(g.memo->toPlainText(), "line 1\nline 2, with a comma");
  EXPECT_EQ(g.se->value(), 42);
  EXPECT_EQ(g.cb->currentIndex(), 2);
  EXPECT_TRUE(g.chk->isChecked());
  EXPECT_TRUE(g.rb->isChecked());
  EXPECT_EQ(g.rg->ItemIndex(), 1);
  EXPECT_EQ(g.dt->dateTime(), when);
  EXPECT_EQ(g.inTab->text(), "in tab");
  EXPECT_TRUE(g.inScroll->isChecked());
}

TEST_F(ControlParamsTest, ValueNamesAreDottedPaths) {
  TForm f;
  SaveControlParams("fmTest", &f.form, settings);
  const QStringList keys = settings.allKeys();
  // Untouched controls are saved too, each under its full dotted path.
  for (const char* key : {"fmTest.pnl.edt", "fmTest.grp.edt", "fmTest.memo", "fmTest.se", "fmTest.cb", "fmTest.chk",
                          "fmTest.rb", "fmTest.rg", "fmTest.dt", "fmTest.PageControl..edtTab", "fmTest.scrlbx.chkScroll"})
    EXPECT_TRUE(keys.contains(key)) << key;
  // The date-time as the 8 bytes of a Delphi date-time.
  EXPECT_EQ(settings.value("fmTest.dt").toByteArray().size(), 8);
}

TEST_F(ControlParamsTest, TaggedAndReadOnlyControlsAreNeverStoredOrRestored) {
  TForm f;
  f.readOnly->setText("shown");
  f.inTagged->setText("secret");
  f.password->setText("30");
  SaveControlParams("fmTest", &f.form, settings);
  for (const QString& key : settings.allKeys()) {
    EXPECT_FALSE(key.contains("edtReadOnly")) << key.toStdString();
    EXPECT_FALSE(key.contains("Tagged")) << key.toStdString();
    EXPECT_FALSE(key.contains("Password")) << key.toStdString();
  }
  // Values are planted by hand to show that loading skips these controls as well, not only saving.
  settings.setValue("fmTest.edtReadOnly", "stored");
  settings.setValue("fmTest.pnlTagged.edtInside", "stored");
  settings.setValue("fmTest.edtPassword", "1");
  TForm g;
  LoadControlParams("fmTest", &g.form, settings);
  EXPECT_EQ(g.readOnly->text(), "");
  EXPECT_EQ(g.inTagged->text(), "");
  EXPECT_EQ(g.password->text(), "");
}

TEST_F(ControlParamsTest, TextsAreCutAt4096OnSaveOnly) {
  TForm f;
  f.memo->setPlainText(QString(5000, 'm'));
  // Exactly 4096 characters is the limit itself and is stored whole; the 5000-character memo is
  // cut to 4096.
  f.edt->setText(QString(4096, 'e'));
  SaveControlParams("fmTest", &f.form, settings);
  EXPECT_EQ(settings.value("fmTest.memo").toString().size(), 4096);
  EXPECT_EQ(settings.value("fmTest.pnl.edt").toString().size(), 4096);
  // Longer text written outside a save loads in full, so the cut applies only when saving.
  settings.setValue("fmTest.memo", QString(5000, 'x'));
  TForm g;
  LoadControlParams("fmTest", &g.form, settings);
  EXPECT_EQ(g.memo->toPlainText().size(), 5000);
}

TEST_F(ControlParamsTest, AnUnreadableValueIsSkippedAndTheRestStillLoad) {
  // This is not a number, so the spin box keeps the 5 set below.
  settings.setValue("fmTest.se", "not a number");
  settings.setValue("fmTest.cb", 7);  // out of range: item 0
  // Three bytes instead of the eight a date-time takes, so dt keeps its value.
  settings.setValue("fmTest.dt", QByteArray("bad"));
  // A list is not a boolean, so the check box stays unchecked.
  settings.setValue("fmTest.chk", QStringList{"1", "2"});
  // The good values still load, so each failure skips only its own control.
  settings.setValue("fmTest.pnl.edt", "kept");
  settings.setValue("fmTest.rg", 2);
  TForm g;
  g.se->setValue(5);
  g.cb->setCurrentIndex(1);
  const QDateTime before = g.dt->dateTime();
  LoadControlParams("fmTest", &g.form, settings);
  EXPECT_EQ(g.se->value(), 5);
  EXPECT_EQ(g.cb->currentIndex(), 0);
  EXPECT_EQ(g.dt->dateTime(), before);
  EXPECT_FALSE(g.chk->isChecked());
  EXPECT_EQ(g.edt->text(), "kept");
  EXPECT_EQ(g.rg->ItemIndex(), 2);
}

TEST_F(ControlParamsTest, MissingValuesLeaveTheControlsAlone) {
  TForm g;
  g.edt->setText("design");
  // Index 0 is set by hand so the test can show that a missing key leaves it in place.
  g.rg->setItemIndex(0);
  LoadControlParams("fmTest", &g.form, settings);
  EXPECT_EQ(g.edt->text(), "design");
  EXPECT_EQ(g.rg->ItemIndex(), 0);
}

// OpenParamsKey(false) returns null while the key does not exist; OpenParamsKey(true) creates it.
TEST(ParamsKey, OpensWithoutCreatingOnlyWhenItExists) {
  if (auto left = OpenParamsKey(false)) left->remove("");  // an earlier test of this process made it
  EXPECT_EQ(OpenParamsKey(false), nullptr);
  OpenParamsKey(true)->setValue("x", 1);
  auto key = OpenParamsKey(false);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->value("x").toInt(), 1);
  // Removes the key again so later tests start without it.
  key->remove("");
}

}  // namespace
