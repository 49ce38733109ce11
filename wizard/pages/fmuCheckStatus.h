#pragma once
// TfmCheckStatus: before a registration or an archive closing the shift must be closed
// and the OFD must have every message. Shows the computer's and the register's time,
// closes the shift, sets the register's clock; the three pages differ only in where
// they lead.

#include <cstdint>

#include "untPages.h"

class QLabel;
class QPushButton;

// The whole seconds between two times as the page shows them.
QString TimeDiffText(int64_t Seconds);

class TfmCheckStatus : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmCheckStatus(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

  void RefreshStatus();

 protected:
  // The page after this one.
  virtual TParamPageClass NextClass() const { return {}; }

 private:
  void btnUpdataStateClick();
  void btnCloseSessionClick();
  void btnSyncDateTimeClick();
  void btnSkipClick();

  QLabel* lblTimePC;
  QLabel* lblTimeKKT;
  QLabel* lblTimeDiff;
  QLabel* lblOFDStatus;
  QPushButton* btnUpdataState;
  QPushButton* btnCloseSession;
  QPushButton* btnSkip;
  QPushButton* btnSyncDateTime;
};

class TFmCheckStatusBeforeRegistration : public TfmCheckStatus {
  Q_OBJECT
 public:
  using TfmCheckStatus::TfmCheckStatus;

 protected:
  TParamPageClass NextClass() const override { return "TfmEnterSerial"; }
};

class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus {
  Q_OBJECT
 public:
  using TfmCheckStatus::TfmCheckStatus;

 protected:
  // Customer mode takes the registration data from the customer's files.
  TParamPageClass NextClass() const override;
};

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
  Q_OBJECT
 public:
  using TfmCheckStatus::TfmCheckStatus;

 protected:
  TParamPageClass NextClass() const override { return "TfmBeforeCloseFN"; }
};
