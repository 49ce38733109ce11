#pragma once
// TRadioGroup: a captioned group of radio buttons answering one ItemIndex (-1: none),
// in the manner of the Delphi radio group. Its buttons belong to it: the input walk
// stores the group's ItemIndex, never its buttons.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  void setItems(const QStringList& items);
  QStringList items() const { return FItems; }
  int count() const { return FItems.size(); }
  void setColumns(int columns);

  int ItemIndex() const;
  // Out of range values are clamped to -1 .. count()-1.
  void setItemIndex(int index);
  QRadioButton* button(int index) const;

 signals:
  // The user clicked an item (user-only: handlers that write to the driver hang here).
  void itemClicked(int index);
  // The selection changed, by the user or by code.
  void itemChanged(int index);

 private:
  void rebuild();

  QStringList FItems;
  int FColumns = 1;
  QButtonGroup* FGroup;
  QGridLayout* FLayout;
};
