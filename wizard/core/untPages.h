#pragma once
// The wizard's page framework: TParamPage (every page) and TParamPages (the list the
// main window owns). A page class is named by its class name, so the flow can name a
// page before it exists; PageByClass matches the class and classes derived from it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include "BaseForm.h"

class TParamPages;

using TParamPageClass = QByteArray;

template <class T>
TParamPageClass PageClass() {
  return T::staticMetaObject.className();
}

// A text of the wizard in the chosen language, its line breaks as a label shows them.
QString Tr(const char* text);
// Raises the text, translated: how a page refuses its step.
[[noreturn]] void Fail(const char* text);

class TParamPage : public QWidget, public TBaseForm {
  Q_OBJECT
 public:
  explicit TParamPage(QWidget* parent = nullptr);
  ~TParamPage() override;

  void SetOwner(TParamPages* AOwner);
  TParamPages* Owner() const { return FOwner; }
  int GetIndex() const;

  // The title the main window shows above the page.
  QString Caption() const { return windowTitle(); }

  virtual QString GetPageInfo() { return {}; }
  virtual void CloseEvent() {}
  // Validates, talks to the register and names the following page (NextPageClass);
  // raising keeps the wizard on this page.
  virtual void Next() {}
  virtual void Prev() {}
  // After the driver's settings dialog: a page that shows the register's state reads it again.
  virtual void UpdatePage() {}
  // A new job: the page's next showing is its first in the job, and ClearEntries takes the
  // page back to the state it was created in.
  void SetDefaults();
  virtual void UpdateObject() {}
  virtual void Home() {}
  // Runs each time the page comes on screen.
  virtual void FormShow() {}

  TParamPage* PrevPage = nullptr;

 protected:
  // FormShow asks it: the page's first showing in the job fills the controls from the register
  // or the job's data; on later ones what they hold is the user's. FormShow calls MarkShown once
  // it has filled them, so a showing that raised before fills them again the next time.
  bool FirstShowing() const { return !FShownInJob; }
  void MarkShown() { FShownInJob = true; }
  // Nothing typed or chosen for one job is on the page in the next.
  virtual void ClearEntries() {}

 private:
  friend class TParamPages;
  TParamPages* FOwner = nullptr;
  bool FShownInJob = false;
};

class TParamPages {
 public:
  TParamPages() = default;
  ~TParamPages();
  TParamPages(const TParamPages&) = delete;
  TParamPages& operator=(const TParamPages&) = delete;

  int Count() const { return FList.size(); }
  TParamPage* GetItem(int Index) const { return FList.at(Index); }
  int IndexOfPage(const TParamPage* Page) const { return FList.indexOf(const_cast<TParamPage*>(Page)); }
  void AddPage(TParamPage* Page);
  void RemovePage(TParamPage* Page);
  TParamPage* PageByClass(const TParamPageClass& Class) const;
  template <class T>
  T* PageByClass() const {
    return static_cast<T*>(PageByClass(PageClass<T>()));
  }
  int PageIndexByTag(int Tag) const;
  void CloseEvent();
  void UpdatePage();
  void SetDefaults();
  void UpdateObject();

 private:
  QList<TParamPage*> FList;
};

// True when Page is of Class or of a class derived from it.
bool IsPageOfClass(const TParamPage* Page, const TParamPageClass& Class);
