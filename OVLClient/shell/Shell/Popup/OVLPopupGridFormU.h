#pragma once

// Single-choice popups: one item of a book (or none, where the owner allows it, shown as "-"), from a
// flat list (TOVLPopupGrid) or the book's tree (TOVLPopupTreeList). Typing narrows the list at once; a
// click or Enter chooses and closes. The book button opens the book's whole page in a modal window,
// after which the popup reloads.
//
//   auto* popup = new TOVLPopupGrid(form, TOVLExecutionClassifier::ClassInfo(), {}, true, {}, true, false);
//   popup->AttachToPopupEdit(edit);
//   popup->UpdateControl();
//   popup->SetSelectedItem(card->GetExecution());

#include "Classifiers/ViewHelpersU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include <memory>

class QLineEdit;
class QToolButton;
class QTreeWidget;

class TOVLPopupGridDataSource final {
 public:
  TOVLPopupGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter, TOVLItemComparison AComparer);

  // Rows: the book's items passing the filter and containing the search text (case ignored), sorted;
  // the empty entry first when allowed and no search is active.
  void DoFill(bool AnAllowNullFlag, const QString& ASearchText);
  QString GetText(int ARow) const;
  int GetRecordCount() const { return FList->GetCount(); }
  TBaseClassifierItem* GetItem(int ARow) const { return FList->GetItem(ARow); }
  int IndexOf(const TBaseClassifierItem* AnItem) const { return FList->IndexOf(AnItem); }
  bool DisplayFullItemName() const { return FDisplayFullItemName; }
  void SetDisplayFullItemName(bool AValue) { FDisplayFullItemName = AValue; }
  TClass ClassifierClass() const { return FClassifierClass; }

 private:
  bool FDisplayFullItemName = false;
  QString FSearchText;
  TClass FClassifierClass;
  TOVLItemComparison FComparer;
  TOVLItemFilter FFilter;
  std::unique_ptr<TOVLSelectedItems> FList;
};

class TOVLPopupGrid final : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLPopupGrid(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter, bool AnAllowNullFlag,
                TOVLItemComparison AComparer, bool AClassifierPopupVisible,
                bool ADontClearSelectedItemOnMouseDown);
  ~TOVLPopupGrid() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  // The same list for the popup's whole life.
  const TOVLSelectedItems* GetSelectedItems() override { return FSelectedItems.get(); }
  void SelectAll() override {}
  void ClearSelection() override;
  void UpdateControl() override;
  // Refills with the current search text, the choice kept.
  void UpdateData();
  void ResetControl() override;

  bool DisplayFullItemName() const { return FDataSource->DisplayFullItemName(); }
  void SetDisplayFullItemName(bool AValue);
  bool AllowHotTrack() const { return FAllowHotTrack; }
  void SetAllowHotTrack(bool AValue) { FAllowHotTrack = AValue; }
  void SetIsActiveViewItemForPageForm(std::function<bool(TBaseClassifierItem*)> APredicate) {
    FIsActiveViewItemForPageForm = std::move(APredicate);
  }
  int HighlightedRecordIndex() const { return FHighlightedRecordIndex; }

  QTreeWidget* Grid() const { return grdDataView; }
  QLineEdit* SearchEdit() const { return edtSearch; }
  QToolButton* ClassifierPopupButton() const { return btnClassifierPopup; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Fill();
  void Choose(TBaseClassifierItem* AnItem, bool AnyRow);
  void SetHighlighted(int ARow);

  QTreeWidget* grdDataView;
  QLineEdit* edtSearch;
  QToolButton* btnClassifierPopup;
  std::unique_ptr<TOVLPopupGridDataSource> FDataSource;
  int FHighlightedRecordIndex = -1;
  bool FAllowNullFlag;
  QString FSearchText;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  std::function<bool(TBaseClassifierItem*)> FIsActiveViewItemForPageForm;
  bool FAllowHotTrack = true;
  bool FClassifierPopupVisible;
  bool FDontClearSelectedItemOnMouseDown;
};

// (item, column, value): supplies every cell value of the tree when given.
using TGetDisplayValueFunc = std::function<void(TBaseClassifierItem* AnItem, int AColumn, QVariant& AValue)>;

class TOVLPopupTreeList final : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLPopupTreeList(QWidget* AnOwner, TClass AClassifierClass, TShouldCopyPredicate AFilter,
                    bool AnAllowNullFlag, TOVLItemComparison AComparer,
                    TGetDisplayValueFunc AOnGetDisplayValueFunc = {});
  ~TOVLPopupTreeList() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  const TOVLSelectedItems* GetSelectedItems() override { return FSelectedItems.get(); }
  void SelectAll() override {}
  void ClearSelection() override;
  void UpdateControl() override;
  void ResetControl() override;

  bool DisplayFullItemName() const { return FDisplayFullItemName; }
  void SetDisplayFullItemName(bool AValue) { FDisplayFullItemName = AValue; }
  bool AllowSelectParent() const { return FAllowSelectParent; }
  void SetAllowSelectParent(bool AValue) { FAllowSelectParent = AValue; }

  QTreeWidget* TreeList() const { return lstTreeList; }
  QLineEdit* SearchEdit() const { return edtSearch; }

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void Rebuild();
  void Clicked();
  QString NodeText(TBaseClassifierItem* AnItem) const;

  QTreeWidget* lstTreeList;
  QLineEdit* edtSearch;
  QToolButton* btnClassifierPopup;
  TClass FClassifierClass;
  TShouldCopyPredicate FFilter;
  bool FAllowNullFlag;
  TGetDisplayValueFunc FOnGetDisplayValueFunc;
  THierarchyView FView;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  bool FCanClose = true;
  bool FAllowSelectParent = true;
  TOVLItemComparison FComparer;
  bool FDisplayFullItemName = false;
};
