#pragma once

// The modal dialog in which the user ticks items of a tree book (the organisations added to an
// authority list): a check tree over the book's items that the filter accepts, nothing ticked at start,
// OK enabled only while something is ticked. With single selection a tick replaces the previous one.
//
//   TOVLHierarchySelectClassifierForm dialog(owner, false, filter, TOVLOrganizations::ClassInfo(),
//                                            u"Организации"_s);
//   if (dialog.ShowModal())
//     for (TBaseClassifierItem* organization : dialog.GetSelectedItems()) ...
//
// Window thread only.

#include "Shell/OVLFunctionsU.h"

#include <QDialog>

#include <memory>

class QPushButton;
class TOVLPopupCheckTreeList;

class TOVLHierarchySelectClassifierForm final : public QDialog, public IOVLHierarchySelectClassifierForm {
  Q_OBJECT
 public:
  // AClassifierClass must name a registered tree book (Exception otherwise); AFilter may be empty.
  TOVLHierarchySelectClassifierForm(QWidget* AOwner, bool ASingleSelection, const TOVLItemFilter& AFilter,
                                    TClass AClassifierClass, const QString& ACaption);
  ~TOVLHierarchySelectClassifierForm() override;

  bool ShowModal() override { return exec() == QDialog::Accepted; }
  // Owned by the check tree; valid until the dialog is freed.
  const TOVLBaseItemList<TBaseClassifierItem>& GetSelectedItems() const override;
  // Ticks the items (with single selection only the first of them).
  void SetSelectedItems(const TOVLBaseItemList<TBaseClassifierItem>& AnItems);

  TOVLPopupCheckTreeList* Popup() const { return FPopup.get(); }
  QPushButton* OkButton() const { return btnOK; }
  QPushButton* CancelButton() const { return btnCancel; }

 protected:
  void changeEvent(QEvent* AEvent) override;

 private:
  void UpdateOkButton();

  std::unique_ptr<TOVLPopupCheckTreeList> FPopup;
  QWidget* pnlClient;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  bool FSingleSelection;
};
