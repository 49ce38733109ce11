/*
 * Shows the user what went wrong with the emulated register's store file and carries out the
 * answer. RunOnRegisterStore opens the store and asks CheckRegisterStore about any problem found
 * on opening. While the program runs, WatchRegisterStore sends later problems from
 * World::onStoreProblem to the GUI thread. Both paths end in ResolveStoreProblem, which shows a
 * TfmStoreProblem window until the user continues, stops, or gets a fresh register whose old file
 * is set aside. The window's text and buttons depend on whether the file is damaged or only cannot
 * be written.
 */
#include "fmuStoreProblem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Store.h"
#include "Translation.h"
#include "untDialogs.h"

namespace {

using namespace zentor;

QString TrStore(const char* Text) { return QString::fromStdString(Translate(Text)); }

QString FromUtf8(const std::string& Text) { return QString::fromStdString(Text); }

// The reason without the file's name before it: the window names the file on its own line.
QString ReasonText(const World::StoreProblem& Problem) {
  std::string_view Reason = Problem.reason;
  const std::string Prefix = Problem.path + ": ";
  // With path "a.db" and reason "a.db: bad header", only "bad header" is shown; a reason without
  // that exact prefix is shown whole.
  if (Reason.substr(0, Prefix.size()) == Prefix) Reason.remove_prefix(Prefix.size());
  return FromUtf8(std::string(Reason));
}

// The part of the register's memory a state key holds, as the user knows it.
QString StoreRecordText(const World::StoreProblem& Problem) {
  // An empty key means the failure is not tied to one state key, so the whole file is named.
  if (Problem.key.empty()) return TrStore("файл целиком");
  struct TKeyName {
    const char* key;
    const char* name;
  };
  static constexpr TKeyName Names[] = {
      {kSettingsKey, "настройки драйвера"},
      {kTablesKey, "таблицы ККТ"},
      {kRegistersKey, "регистры ККТ"},
      {kWaresKey, "база товаров"},
      {kDrawersKey, "денежные ящики"},
      {kModelParamsKey, "параметры модели"},
      {kFiscalStorageKey, "ФН"},
      {kEcrStatusKey, "состояние ККТ"},
      {kReceiptKey, "открытый чек"},
      {kFnReceiptKey, "позиции открытого чека"},
      {kFiscalTagsKey, "реквизиты открытого чека"},
      {kMarkingKey, "коды маркировки открытого чека"},
      {kPaperKey, "нумерация строк ленты"},
  };
  // A key missing from the table is shown as the raw key; a known key gets its translated name.
  QString name = FromUtf8(Problem.key);
  for (const auto& n : Names)
    if (Problem.key == n.key) name = TrStore(n.name);
  // For the FN key a positive record names an FN document by its number; for other keys the record
  // is appended, and a record of zero or less adds nothing.
  if (Problem.key == kFiscalStorageKey && Problem.record > 0)
    name = TrStore("документ ФН № %1").arg(Problem.record);
  else if (Problem.record > 0)
    name += TrStore(", запись %1").arg(Problem.record);
  return name;
}

// Does what the user chose in the window; false when the program is to stop.
bool ResolveStoreProblem(World::StoreProblem Problem, QWidget* Parent) {
  // Only a fresh register that fails to start brings the window back; every other answer returns.
  for (;;) {
    TfmStoreProblem Dialog(Problem, Parent);
    const int Choice = Dialogs().exec(&Dialog);
    if (Choice == TfmStoreProblem::chContinue) return true;
    // Stop, and any other result the window can end with, such as closing it, means the program
    // stops.
    if (Choice != TfmStoreProblem::chFreshRegister) return false;
    std::string KeptAs;
    // KeptAs receives the name the old file was set aside under, and the message shows it to the
    // user.
    if (World::instance().freshRegister(&KeptAs)) {
      ShowInfo(Parent, TrStore("Память ККТ"),
               TrStore("ККТ начата с чистой памятью. Прежний файл сохранён как %1").arg(FromUtf8(KeptAs)));
      return true;
    }
    ShowErrorText(Parent, TrStore("Не удалось отложить файл %1 и начать новую ККТ").arg(FromUtf8(Problem.path)));
    // The next window shows the problem the store reports now, or the previous one when it reports
    // none.
    if (auto Now = World::instance().storeProblem()) Problem = *Now;
  }
}

// Blocks a second queued report from opening another window while one is shown; such a report is
// dropped, not kept for later.
bool WindowShown = false;  // one window at a time

}  // namespace

TfmStoreProblem::TfmStoreProblem(const World::StoreProblem& Problem, QWidget* parent) : QDialog(parent) {
  setObjectName("fmStoreProblem");
  setWindowTitle(TrStore("Память ККТ"));
  lblProblem = new QLabel(ProblemText(Problem));
  lblProblem->setObjectName("lblProblem");
  lblProblem->setWordWrap(true);
  lblProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A damaged file offers Stop and New register, an unwritable one offers Stop and Continue, so
  // two buttons show in either case.
  const bool Damaged = Problem.state == World::StoreState::Damaged;
  btnStop = new QPushButton(TrStore("Закрыть программу"));
  btnStop->setObjectName("btnStop");
  btnFreshRegister = new QPushButton(TrStore("Новая ККТ"));
  btnFreshRegister->setObjectName("btnFreshRegister");
  btnFreshRegister->setVisible(Damaged);
  btnContinue = new QPushButton(TrStore("Продолжить"));
  btnContinue->setObjectName("btnContinue");
  btnContinue->setVisible(!Damaged);
  connect(btnStop, &QPushButton::clicked, this, [this] { done(chStop); });
  connect(btnFreshRegister, &QPushButton::clicked, this, [this] { done(chFreshRegister); });
  connect(btnContinue, &QPushButton::clicked, this, [this] { done(chContinue); });
  // Enter keeps the file and stops: nothing is set aside without a click.
  btnStop->setDefault(true);

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btnStop);
  Buttons->addWidget(btnFreshRegister);
  Buttons->addWidget(btnContinue);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(lblProblem);
  Layout->addLayout(Buttons);
}

QString TfmStoreProblem::ProblemText(const World::StoreProblem& Problem) {
  const QString Path = FromUtf8(Problem.path);
  QString Text;
  // The first sentence tells three damaged cases apart: a file written by a newer version, an
  // unreadable whole file (empty key), or an unreadable part of it.
  if (Problem.state == World::StoreState::Damaged) {
    Text = Problem.newer         ? TrStore("Память эмулированной ККТ записана более новой версией программы, и эта "
                                           "версия её не читает.")
           : Problem.key.empty() ? TrStore("Память эмулированной ККТ повреждена и не читается.")
                                 : TrStore("Память эмулированной ККТ повреждена: часть её не читается.");
    Text += "\n\n" + TrStore("Файл: %1").arg(Path);
    Text += "\n" + TrStore("Не читается: %1").arg(StoreRecordText(Problem));
    // The reason line is left out when the reason is empty.
    if (!Problem.reason.empty()) Text += "\n" + TrStore("Причина: %1").arg(ReasonText(Problem));
    Text += "\n\n" + TrStore("Файл оставлен как есть, программа его не изменит. Пока вы не решите, ККТ отвечает "
                             "ошибкой %1 «Ошибка чтения памяти ККТ» на всё, что читает повреждённое или изменило "
                             "бы её память.")
                         .arg(zentor::kStoreDamaged);
    Text += "\n\n" + TrStore("«Закрыть программу»: файл останется нетронутым, его можно сохранить или восстановить.");
    Text += "\n" + TrStore("«Новая ККТ»: файл будет отложен рядом под именем «%1.unreadable-<номер>» (прежние "
                           "отложенные файлы не заменяются), и ККТ начнёт с чистой памятью.")
                       .arg(Path);
    // The settings a fresh register keeps are those that could be read.
    Text += " " + (Problem.settingsLost ? TrStore("Настройки драйвера в этом файле тоже не читаются: драйвер начнёт "
                                                  "с исходных (COM1, 115200 бод), их нужно будет задать заново.")
                                        : TrStore("Настройки драйвера сохранятся."));
  } else {
    // Any state other than Damaged is treated here as a file that cannot be written.
    Text = TrStore("Память эмулированной ККТ не может быть записана.");
    Text += "\n\n" + TrStore("Файл: %1").arg(Path);
    if (!Problem.reason.empty()) Text += "\n" + TrStore("Причина: %1").arg(ReasonText(Problem));
    Text += "\n\n" + TrStore("Что уже записано, сохранено. Пока память не может быть записана, ККТ отвечает ошибкой "
                             "%1 «Ошибка записи в память ККТ» на всё, что изменило бы её память.")
                         .arg(zentor::kStoreFailed);
    Text += "\n\n" + TrStore("«Закрыть программу»: исправьте доступ к файлу или освободите место на диске и "
                             "запустите программу снова.");
    Text += "\n" + TrStore("«Продолжить»: работать с ККТ, которая ничего не меняет в своей памяти.");
  }
  return Text;
}

// True when there is no problem or the user chose to go on; false means the program is to stop.
bool CheckRegisterStore(QWidget* Parent) {
  const auto Problem = World::instance().storeProblem();
  return !Problem || ResolveStoreProblem(*Problem, Parent);
}

void WatchRegisterStore() {
  World::instance().onStoreProblem = [](const World::StoreProblem& Problem) {
    // Told under the world's lock, on whichever thread found it: the window waits for the
    // GUI thread, where nothing holds the lock.
    if (!qApp) return;
    // Problem is copied into the lambda, which runs after this handler has returned.
    QMetaObject::invokeMethod(
        qApp,
        [Problem] {
          if (WindowShown) return;
          WindowShown = true;
          const bool GoOn = ResolveStoreProblem(Problem, QApplication::activeWindow());
          WindowShown = false;
          // Stop ends the Qt event loop through quit rather than ending the process at once.
          if (!GoOn) QApplication::quit();
        },
        Qt::QueuedConnection);
  };
}

// After this, a problem the store reports no longer queues a window.
void StopWatchingRegisterStore() { World::instance().onStoreProblem = nullptr; }

int RunOnRegisterStore(const std::function<int()>& Program) {
  zentor::World& world = zentor::World::instance();
  world.openStore();
  // If the user chooses to stop over a problem found at opening, the run ends with code 1 before
  // Program starts, and the store is still closed.
  if (!CheckRegisterStore()) {
    world.closeStore();
    return 1;
  }
  WatchRegisterStore();
  // Program's result becomes the return value once the watch is removed and the store closed.
  const int code = Program();
  StopWatchingRegisterStore();
  world.closeStore();
  return code;
}
