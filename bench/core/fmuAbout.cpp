/*
 * Builds the About dialog in code: an icon, the product name in a larger bold font, a grid of
 * version and web-site rows, and an OK button that accepts. ShowAboutBox makes a new dialog on the
 * stack for each call and runs it through Dialogs(), so nothing carries over from one showing to
 * the next.
 */
#include "fmuAbout.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "VersionInfo.h"
#include "untDialogs.h"
#include "untPageControls.h"

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent), TBaseForm(this) {
  setObjectName("fmAbout");
  setWindowTitle(GetRes("О программе"));
  // Removes the title bar's context-help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* picture = new QLabel(this);
  picture->setObjectName("Image");
  // A standard style icon stands in as the picture, scaled to 48 by 48 pixels.
  picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop);

  auto* lblProduct = new QLabel(QStringLiteral("Quorim"), this);
  lblProduct->setObjectName("lblProduct");
  QFont big = lblProduct->font();
  big.setBold(true);
  // The size grows to one and a half times the inherited one: for example, 9 pt becomes 13.5 pt.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  lblProduct->setFont(big);

  // The driver row and the test row both show this same string.
  const QString version = QString::fromStdString(GetFileVersionInfoStr());
  auto* lblWebSite = Named(new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(KestromWebSite)), "lblWebSite");
  lblWebSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The label only reports the activated link; opening it with the desktop's handler happens here.
  connect(lblWebSite, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  auto* info = new QGridLayout;
  int row = 0;
  AddRow(info, row, "Версия драйвера:", Named(new QLabel(version), "lblDriverVersion"));
  AddRow(info, row, "Версия теста драйвера:", Named(new QLabel(version), "lblTestVersion"));
  AddRow(info, row, "Web-сайт: ", lblWebSite);

  auto* text = new QVBoxLayout;
  text->addWidget(lblProduct);
  text->addLayout(info);

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(8);
  top->addLayout(text, 1);

  auto* btnOK = PageButton("btnOK", "OK");
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOK);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  // With a fixed-size constraint, the dialog takes its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutBox(QWidget* Parent) {
  TfmAbout about(Parent);
  // The dialog is destroyed when this function returns.
  Dialogs().exec(&about);
}
