#pragma once

// The modal page window of a reference book: the whole page (views, filter panels, toolbar, edit-values
// panel, linked-items panel) in a window of its own, over the page host view of the main window, opened
// from the popups to look an item up, edit or add items and come back. It pushes a hosting context of its
// own while it is shown (its own page instances); closing it gives the main view back unchanged with the
// undo stack empty.
//
//   TOVLClassifierPopupForm window(nullptr, TOVLVoltageClassifier::ClassInfo(), chosen, true, false);
//   window.SetIsActiveViewItem([](TBaseClassifierItem* AnItem) { return IsWanted(AnItem); });
//   window.exec();
//
// Window thread only; modal.

#include "Shell/OVLMainFormU.h"

#include <QDialog>

#include <functional>

using TIsActiveViewItemPredicate = std::function<bool(TBaseClassifierItem* AnItem)>;

class TOVLClassifierPopupForm : public QDialog, public IUIMenuBuilder {
  Q_OBJECT
 public:
  // ACloseFormOnOkOrCancel: the edit-values form's OK or Cancel closes the window.
  TOVLClassifierPopupForm(QWidget* AOwner, TClass AClassifierClass, TBaseClassifierItem* AClassifierItem,
                          bool ACloseFormOnOkOrCancel, bool AnIsNeedUpdateActiveFormUI);
  ~TOVLClassifierPopupForm() override;

  // The first node (in tree order) whose item passes is focused when the window opens.
  void SetIsActiveViewItem(TIsActiveViewItemPredicate APredicate) {
    FIsActiveViewItem = std::move(APredicate);
  }

  // The window has no navigation menu.
  int AddGroup(const QString&) override { return -1; }
  int AddItem(const QString&, const QString&, TCustomPageForm*, int, bool) override { return -1; }

  TClientViewForm* ClientView() const { return FView; }
  void done(int AResult) override;

 protected:
  // After the page is activated: the predicate's node is focused.
  virtual void OnAfterActivatePage();
  void showEvent(QShowEvent* AnEvent) override;

 private:
  TClientViewForm* FView;
  TClass FClassifierClass;
  TBaseClassifierItem* FClassifierItem;
  TIsActiveViewItemPredicate FIsActiveViewItem;
  bool FCloseFormOnOkOrCancel;
};
