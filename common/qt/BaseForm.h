#pragma once
// TBaseForm: what every form of ours adds to its Qt widget class: EnableButtons with
// marks, so an action re-enables only the buttons it disabled itself.
//
// A mixin beside the widget class (QWidget for pages, QDialog for dialogs, the main
// window), since a Qt class has one QObject base: class TfmX : public QDialog, public TBaseForm.

#include <QPointer>
#include <QPushButton>

class TBaseForm {
 public:
  explicit TBaseForm(QWidget* form) : FForm(form) {}
  virtual ~TBaseForm() = default;
  TBaseForm(const TBaseForm&) = delete;
  TBaseForm& operator=(const TBaseForm&) = delete;

  // False: disables every enabled button and marks it (dynamic property "tag" = 1),
  // remembering the focused one. True: enables the marked buttons only and gives the
  // remembered one the focus back when it can take it.
  virtual void EnableButtons(bool Value);

  QWidget* form() const { return FForm; }

 protected:
  // The form's buttons, children before their parents.
  QList<QPushButton*> Buttons() const;

  QPointer<QPushButton> FActiveControl;

 private:
  QWidget* FForm;
};

#include <functional>

// Optional keeping of a form's inputs between runs: Load when the form is created, Save
// when it is destroyed. A program that keeps no settings passes none.
struct TFormPersistence {
  std::function<void(QWidget* form)> Load;
  std::function<void(QWidget* form)> Save;
};
