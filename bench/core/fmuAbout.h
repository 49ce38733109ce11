#pragma once
// TfmAbout: the About box, created and freed on each use.

#include <QDialog>

#include "BaseForm.h"

class TfmAbout : public QDialog, public TBaseForm {
  Q_OBJECT
 public:
  explicit TfmAbout(QWidget* parent = nullptr);
};

// Shows the About box modally, owned by Parent.
void ShowAboutBox(QWidget* Parent);

// The maker's web site behind the About box's link.
inline constexpr char KestromWebSite[] = "https://www.kestrom.example/";
