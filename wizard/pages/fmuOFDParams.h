#pragma once
// TfmOFDParams: the OFD's server, name, site and INN, the tax authority's site, the marking
// server and the sender e-mail; loads and saves them as templates in the templates folder.

#include <QStringList>

#include "untOFDTemplates.h"
#include "untPages.h"
#include "untRegParams.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The folder the templates folder lives in: the common application-data folder's
// "TestZentor" unless set (tests, a portable install); created when missing.
QString GetTemplatesRoot();
void SetTemplatesRoot(const QString& Root);
// GetTemplatesRoot()/Fenmar/Templates/, with its trailing delimiter.
QString TemplatesFolder();

class TfmOFDParams : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmOFDParams(QWidget* parent = nullptr);
  void FormShow() override;
  // The first showing in a job fills the edits; the user's entries stay for the rest of the
  // job. Those the job leaves (the marking code server without FFD 1.2, the OFD server without
  // an OFD table) start it empty.
  void ClearEntries() override;
  void Next() override;

  // Puts the template's values into the edits; a file that is no OFD template raises with
  // its name and changes nothing.
  void LoadTemplate(const QString& FileName);
  void SaveTemplate(const QString& FileName);

 private:
  void ReadFromKKT();
  void ShowMarkingServer();
  void SaveDefParams();
  void RestoreDefParams();
  void ValidateOFDParams();
  void CheckOFDINN();
  void CheckTextsFit();
  void SaveToKKT();
  void WriteOFDLink();
  TOFDTemplate EditValues() const;
  void SetEditValues(const TOFDTemplate& Values);
  void cbTemplateChange(int Index);
  void btnOpenFileClick();
  void btnSaveFileClick();

  QLineEdit* FEdits[tfCount];
  QLineEdit*& edtOFDServer = FEdits[tfOFDServer];
  QLineEdit*& edtOFDPort = FEdits[tfOFDPort];
  QLineEdit*& edtOFDName = FEdits[tfOFDName];
  QLineEdit*& edtOFDUrl = FEdits[tfOFDUrl];
  QLineEdit*& edtINNOFD = FEdits[tfINNOFD];
  QLineEdit*& edtTaxOfficeURL = FEdits[tfTaxOfficeURL];
  QLineEdit*& edtServerKM = FEdits[tfServerKM];
  QLineEdit*& edtPortKM = FEdits[tfPortKM];
  QLineEdit*& edtSenderEmail = FEdits[tfSenderEmail];
  QComboBox* cbTemplate;
  QPushButton* btnOpenFile;
  QPushButton* btnSaveFile;
  TOFDTemplate FDefRegParams;
  QStringList FFileList;
  // The template list's entry whose values the edits hold.
  int FTemplateIndex = 0;
  // The marking code server's edits, offered by FFD 1.2: they have been offered in this job,
  // they are now, and what the user left on them while the FFD chosen withholds them.
  bool FKMOffered = false;
  bool FKMEnabled = false;
  QString FServerKM, FPortKM;
};
