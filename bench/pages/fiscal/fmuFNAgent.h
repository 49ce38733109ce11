#pragma once
// TfmFNAgent ("Агент"): the agent sign and the agent and supplier data of a receipt,
// sent either as tags of the current position (structured tags 1223, 1224) or as
// separate tags of the document. The FN receipts page calls the four position
// operations after adding a position.

#include <array>
#include <cstdint>
#include <string>

#include "untPages.h"

namespace zentor {
class TZentor;
}
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmFNAgent : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNAgent(QWidget* parent = nullptr);

  void btnFNSendAgentSignClick();
  void btnSendAgentDataClick();
  void btnSendSupplierINNClick();
  void btnSendSupplierDataClick();

  // The position form; every driver result goes to Check.
  void SendAgentSignPosition();
  void SendAgentDataPosition();
  void SendSupplierINN();
  void SendSupplierDataPosition();
  // The document form.
  void SendAgentSignDocument();
  void SendAgentDataDocument();
  void SendSupplierDataDocument();

  // The checked agent boxes as one byte.
  uint8_t GetAgentSign() const;
  void UpdateView();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct TTagField {
    int Tag;
    bool List;  // several values separated by commas, one tag each
    QLineEdit* Edit;
    QCheckBox* Use;
  };
  bool AnyAgentData() const;
  // Sends one field: into the open structure (FNAddTag) or as a document tag (FNSendTag).
  void SendField(const TTagField& Field, int (zentor::TZentor::*Method)());
  void SendString(int Tag, const std::string& Value, int (zentor::TZentor::*Method)());

  std::array<QCheckBox*, 7> chkAgent;
  std::array<TTagField, 7> FAgentData;  // 1075, 1044, 1073, 1074, 1026, 1005, 1016
  TTagField F1171, F1225, F1226;
  QRadioButton* rbTagsPosition;
  QRadioButton* rbTagsDocument;
  QPushButton* btnSendSupplierINN;
};
