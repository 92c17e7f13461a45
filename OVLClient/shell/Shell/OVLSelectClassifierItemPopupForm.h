#pragma once

// The select dialog: the whole page of a large reference book in a modal dialog, with its views, filters,
// toolbar and edit panel, taking the item the user focused there; it also serves for editing only. It
// hosts the page through the page host view of the main window, in a hosting context of its own.
//
//   TOVLSelectClassifierItemForm dialog(TOVLEnergyObjects::ClassInfo(), nullptr, u"энергообъект"_s,
//                                       opAllowSelect, false, nullptr);
//   if (dialog.exec() == QDialog::Accepted) use(dialog.SelectedClassifierItem());
//
// Window thread only; modal.

#include "Shell/OVLMainFormU.h"

#include <QDialog>

#include <functional>

class QPushButton;

enum TOVLSelectClassifierItemFormOption : int { opAllowSelect = 1, opAllowEdit = 2, opHideFilter = 4 };
using TOVLSelectClassifierItemFormOptions = int;

class TOVLSelectClassifierItemForm : public QDialog {
  Q_OBJECT
 public:
  // For the book AClassifierClass; no item is focused when it opens.
  TOVLSelectClassifierItemForm(TClass AClassifierClass, TBaseClassifierItem* AClassifierParentItem,
                               const QString& AItemCaption, TOVLSelectClassifierItemFormOptions AOptions,
                               bool AnIsNeedUpdateActiveFormUI, std::function<void()> AOnAfterActivateForm);
  // For the book of AClassifierItem (required), focused under AClassifierParentItem when it opens.
  TOVLSelectClassifierItemForm(TBaseClassifierItem* AClassifierItem,
                               TBaseClassifierItem* AClassifierParentItem, const QString& AItemCaption,
                               TOVLSelectClassifierItemFormOptions AOptions, bool AnIsNeedUpdateActiveFormUI,
                               std::function<void()> AOnAfterActivateForm);
  ~TOVLSelectClassifierItemForm() override;

  // Three quarters of the screen, in whole quarters.
  static int WidthForScreen(int AScreenWidth) { return (AScreenWidth / 4) * 3; }

  bool GetAllowSelect() const { return FOptions & opAllowSelect; }
  bool GetAllowEdit() const { return FOptions & opAllowEdit; }
  bool GetHideFilter() const { return FOptions & opHideFilter; }
  int FindOptions() const { return FSelectOptions; }
  void SetFindOptions(int AValue) { FSelectOptions = AValue; }
  TClientViewForm* ClientViewForm() const { return FClientViewForm; }
  // After OK; none before.
  TBaseClassifierItem* SelectedClassifierItem() const { return FSelectedClassifierItem; }
  TBaseClassifierItem* SelectedClassifierParentItem() const { return FSelectedClassifierParentItem; }

  // The OK button: the focused item of the dialog's book closes the dialog, anything else asks for one.
  void OkClicked();
  void done(int AResult) override;

 protected:
  void showEvent(QShowEvent* AnEvent) override;

 private:
  void Build();

  TClientViewForm* FClientViewForm = nullptr;
  TBaseClassifierItem* FClassifierItem = nullptr;
  TBaseClassifierItem* FClassifierParentItem;
  TClass FClassifierClass;
  QString FItemCaption;
  TOVLSelectClassifierItemFormOptions FOptions;
  TBaseClassifierItem* FSelectedClassifierItem = nullptr;
  TBaseClassifierItem* FSelectedClassifierParentItem = nullptr;
  int FSelectOptions = 0;
  std::function<void()> FOnAfterActivateForm;
  bool FIsNeedUpdateActiveFormUI;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
