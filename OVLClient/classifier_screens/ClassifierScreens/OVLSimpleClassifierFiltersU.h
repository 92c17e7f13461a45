#pragma once

// The filter panels of the simple reference-book pages: an identifier field on every panel, and what a
// book adds (a type or reference combo box, the producers, the device and the stopped-equipment check
// box of complexes). One panel class serves all; each book's panel is registered under its own name.
//
//   RegisterSimpleClassifierFilters();       // with the pages, at start
//
// Tree panels hide the nodes that fail (their ancestors stay); grid panels filter the rows by the
// displayed texts, LIKE for the identifier, equality for a combo box, IN for the producers. Window
// thread only.

#include "Shell/CustomFilterFormU.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QToolButton;
class TOVLGridView;
class TOVLPopup;
class TOVLPopupEdit;
class TCustomTreeListPageForm;

// Filter panels of plain tree pages: a node stays when it passes FilterNode or a descendant stays.
class TTreeCustomFilterForm : public TCustomFilterForm {
 public:
  using TCustomFilterForm::TCustomFilterForm;
  void TurnFilterOn() override;
  void TurnFilterOff() override;

 protected:
  virtual bool FilterNode(TBaseClassifierItem* AnItem) = 0;
  TCustomTreeListPageForm* GetTreePage() const;
};

// Filter panels of grid pages: the grid of the active page, and its selection kept around a change.
class TGridCustomFilterForm : public TCustomFilterForm {
 public:
  using TCustomFilterForm::TCustomFilterForm;

 protected:
  TOVLGridView* GetGridView() const;
  void SaveSelection();
  void RestoreSelection();
  QList<int> FSelectedRecords;
  int FFocusedRecord = -1;
};

// The grid filter of the reference pages: "%" and "_" of a LIKE pattern are wildcards, letter case is
// ignored.
bool OVLLikeMatches(const QString& AText, const QString& APattern);

void RegisterSimpleClassifierFilters();
