#pragma once

// Deleting a reference-book item: the confirmation dialog, the service that refuses a deletion while
// other records refer to the item (and offers to show them), the service that refuses a change of an
// item that event cards use, and the linked-records panel the windows dock below their pages.
//
//   if (!ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(item)) return;
//   ... push the undo record, delete the row, remove the item ...
//
// Window thread only.

#include "Shell/ClassifierItemLinksDisplayServiceU.h"

#include "Common/CommonClassesU.h"

#include <QDialog>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class TBaseClassifierItem;

enum TClassifierItemDeleteDialogKind { ciddkConfirmation, ciddkShowLinked, ciddkShowLinkedCards };

class TClassifierItemDeleteDialog final : public QDialog {
  Q_OBJECT
 public:
  TClassifierItemDeleteDialog(QWidget* AOwner, TClassifierItemDeleteDialogKind AKind);

  // True only for the action button ("Да", "Показать"); cancel, the close box and Esc give false.
  static bool ShowConfirmationDialog(QWidget* AOwner = nullptr);
  static bool ShowLinkedItemsDialog(QWidget* AOwner = nullptr);
  static bool ShowLinkedCardsDialog(QWidget* AOwner = nullptr);

  TClassifierItemDeleteDialogKind GetKind() const { return FKind; }

 private:
  static bool ShowDialog(QWidget* AOwner, TClassifierItemDeleteDialogKind AKind);

  TClassifierItemDeleteDialogKind FKind;
  QLabel* FMessage;
  QPushButton* FAction;
  QPushButton* FCancel;
};

class TClassifierItemDeleteDialogService final : public TBaseSingleton {
  OVL_SINGLETON(TClassifierItemDeleteDialogService)
 public:
  // True when nothing refers to the item and the user confirmed.
  bool ShowDeleteClassifierItemConfirmDialog(TBaseClassifierItem* ADeletingItem);
  // Every item of the list is checked (the first linked one is refused); one confirmation for all.
  bool ShowDeleteClassifierItemConfirmDialog(const QList<TBaseClassifierItem*>& ADeletingItems);
  // The panel was hidden: forget its item.
  void DeleteClassifierLinkFormClosed() { FClassifierItem = nullptr; }
  void UpdateLinkedItemsView();
  TBaseClassifierItem* GetClassifierItem() const { return FClassifierItem; }

 protected:
  TClassifierItemDeleteDialogService() = default;

 private:
  // False after the refusal dialog when something refers to AnItem.
  bool CheckNotLinked(TBaseClassifierItem* AnItem);
  void HidePanelsBeforeConfirmation(TBaseClassifierItem* ADeletingItem);
  void AfterConfirmation(TBaseClassifierItem* ADeletingItem);

  TBaseClassifierItem* FClassifierItem = nullptr;
};
TClassifierItemDeleteDialogService* ClassifierItemDeleteDialogService();

class TClassifierItemLinkedCardsDialogService final : public TBaseSingleton {
  OVL_SINGLETON(TClassifierItemLinkedCardsDialogService)
 public:
  // True (after the refusal dialog) when event cards refer to the item; other kinds of linked record do
  // not stop a change.
  bool ShowLinkedCards(TBaseClassifierItem* AnItem);

 protected:
  TClassifierItemLinkedCardsDialogService() = default;
};
TClassifierItemLinkedCardsDialogService* ClassifierItemLinkedCardsDialogService();

// Event cards and the cards, short circuits and attachments they hold.
bool OVLIsCardItem(const TBaseClassifierItem* AnItem);

// The docked panel: the records found, grouped under one row per book, over copies that stay when the
// records themselves change or go.
class TClassifierItemLinkedItemsForm final : public QWidget, public IClassifierItemLinksDisplayServiceImpl {
  Q_OBJECT
 public:
  using TNavigateTo = std::function<void(TBaseClassifierItem*)>;
  TClassifierItemLinkedItemsForm(QWidget* AOwner, TNavigateTo ANavigateTo);
  ~TClassifierItemLinkedItemsForm() override;

  void DoShowItems(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& ALinkedItems) override;
  void DoHideItems() override;

  bool IsShowed() const { return FShowed; }
  bool IsMinimized() const { return FMinimized; }
  void ToggleMinimized();
  // The records shown: book name -> texts, in display order.
  QList<QPair<QString, QStringList>> GetGroups() const;
  QString GetLinkText() const;
  int GetRecordCount() const { return static_cast<int>(FCopies.size()); }

  std::function<void(bool)> FOnShowedChanged;
  std::function<void(bool)> FOnMinimizedChanged;

 protected:
  void resizeEvent(QResizeEvent* AnEvent) override;

 private:
  void FitLinkLabel();
  void UpdateCollapseImage();

  TNavigateTo FNavigateTo;
  TBaseClassifierItem* FItem = nullptr;
  int FItemLinkWidth = 0;
  std::vector<std::unique_ptr<TBaseClassifierItem>> FCopies;
  bool FShowed = false;
  bool FMinimized = false;
  QLabel* FLink;
  QToolButton* FCollapse;
  QToolButton* FHide;
  QTreeView* FGrid;
  QStandardItemModel* FModel;
};
