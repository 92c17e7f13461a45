#pragma once

// The small grid "Организационные причины" of an estimated card with its add and delete buttons; each
// cell is chosen through a popup of its book (culpability code, staff category, organisation). The grid
// holds copies of the card's entries; the owner writes them back with ModifyListItems:
//
//   auto* grid = new TframeCardStaffCulpabilities(panel);            // function card: IDs -1, -2, ...
//   grid->SetItems(card->GetID(), card->GetStaffCulpabilities());
//   grid->SetOnChange([this] { RefreshReasonsHint(); });
//   grid->ModifyListItems(*card);
//
// Window thread only.

#include "DataSources/OVLStaffCulpabilityItemModelU.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TOVLGridView;
class TOVLPopup;

// The frame of a detail grid: the top panel with the add and delete buttons and the title, the grid.
class TframeBaseDetailClassifierGrid : public QWidget {
  Q_OBJECT
 public:
  explicit TframeBaseDetailClassifierGrid(QWidget* AParent = nullptr);

  void SetTitle(const QString& ATitle);
  QString Title() const;
  TOVLGridView* Grid() const { return FGrid; }
  QToolButton* AddButton() const { return FAddButton; }
  QToolButton* DeleteButton() const { return FDeleteButton; }
  // Buttons and cell editing on or off together.
  virtual void UpdateEnabledState(bool AnEnabled);
  bool IsEditingEnabled() const { return FEditingEnabled; }

 protected:
  virtual void AddRecord() = 0;
  virtual void DeleteRecord() = 0;

 private:
  QLabel* FTitle;
  QToolButton* FAddButton;
  QToolButton* FDeleteButton;
  TOVLGridView* FGrid;
  bool FEditingEnabled = true;
};

class TframeStaffCulpabilitiesDetail : public TframeBaseDetailClassifierGrid {
  Q_OBJECT
 public:
  ~TframeStaffCulpabilitiesDetail() override;

  TOVLStaffCulpabilityItemModel& Model() const { return *FModel; }
  // Master key and copies of the entries; Clear: key 0 and no rows.
  void SetItems(int AMasterKeyID, const TOVLStaffCulpabilityList& AnEntries);
  void Clear();
  // The card's list becomes copies of the rows.
  void ModifyListItems(TOVLBaseEstimatedCard& ACard) const;
  // Raised on every change of the rows.
  void SetOnChange(std::function<void()> AHandler) { FOnChange = std::move(AHandler); }
  // The popup of a column (code, category, organisation).
  TOVLPopup* ColumnPopup(int AColumn) const;
  void UpdateEnabledState(bool AnEnabled) override;

  // The add button: a new row (the missing default category is shown and adds nothing).
  void AddRecord() override;
  // The delete button: the focused row goes, the row that moved into its place takes the focus.
  void DeleteRecord() override;

 protected:
  TframeStaffCulpabilitiesDetail(std::unique_ptr<TOVLBaseStaffCulpabilityController> AController,
                                 QWidget* AParent);

 private:
  std::unique_ptr<TOVLBaseStaffCulpabilityController> FController;
  std::unique_ptr<TOVLStaffCulpabilityItemModel> FModel;
  TOVLPopup* FPopups[TOVLStaffCulpabilityItemModel::ColumnCount] = {};
  std::function<void()> FOnChange;
};

// The variants differ only in how their new rows are numbered.
class TframeCardStaffCulpabilities final : public TframeStaffCulpabilitiesDetail {
  Q_OBJECT
 public:
  explicit TframeCardStaffCulpabilities(QWidget* AParent = nullptr);
};

class TframeSECardStaffCulpabilities final : public TframeStaffCulpabilitiesDetail {
  Q_OBJECT
 public:
  explicit TframeSECardStaffCulpabilities(QWidget* AParent = nullptr);
};

class TframeSETypeCardStaffCulpabilities final : public TframeStaffCulpabilitiesDetail {
  Q_OBJECT
 public:
  explicit TframeSETypeCardStaffCulpabilities(QWidget* AParent = nullptr);
};
