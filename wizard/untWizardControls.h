#pragma once
// Controls several wizard pages share.

#include <QLabel>
#include <QListWidget>
#include <QStringList>

class QBoxLayout;
class TParamPage;

// A list of choices centred on the page; a double click acts as "Далее >".
QListWidget* NewChoiceList(TParamPage* Page, QBoxLayout* Layout, const QStringList& Items = {});
// Selects the first entry and focuses the list.
void SelectFirst(QListWidget* List);
// A label of the page, its text coloured.
void SetLabelColor(QLabel* Label, const QColor& Color);
