#pragma once

// The lookup window of a cell that refers to another reference book: a borderless window at the mouse
// pointer hosting the book's page or a compact tree or flat list of it, with the current value
// preselected. OK hands the chosen item back through the callback; "Отмена", Esc or a click elsewhere
// closes it without applying. Not modal: the page under it stays usable.
//
//   auto* lookup = new TOVLClfLookupForm(page);
//   lookup->SetValue(organization->GetOrganizationType());
//   lookup->FOnApply = [=](TOVLClfLookupForm* ASender) { ApplyType(organization, ASender->GetValue()); };
//   lookup->ShowGrid(TOVLOrganizationTypes::ClassInfo(), x, y, {});
//
// The window frees itself when it closes (owners keep a QPointer when they need one). Window thread only.

#include "Shell/Popup/OVLPopupFormU.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QPushButton;
class TCustomClassifierPageForm;

// Where a lookup window of ASize goes for the pointer at ACursor: its top left corner 20 pixels left of
// and above the pointer, then moved left or up to end at the work area's right or bottom edge, then right
// or down to start at its left or top edge.
QPoint OVLLookupWindowPosition(const QPoint& ACursor, const QSize& ASize, const QRect& AWorkArea);

class TOVLClfLookupForm final : public QFrame {
  Q_OBJECT
 public:
  explicit TOVLClfLookupForm(QWidget* AOwner);
  ~TOVLClfLookupForm() override;

  // Each places the window at the pointer (AX, AY, the cell editor's position, are not used for it),
  // hosts its content and shows the window. Show hosts the page registered for the book and shows
  // nothing when there is none.
  void Show(TClass AClassifierClass, int AX, int AY);
  void ShowTree(TClass AClassifierClass, int AX, int AY, const TOVLItemFilter& AFilter);
  void ShowGrid(TClass AClassifierClass, int AX, int AY, const TOVLItemFilter& AFilter);

  // The current value before showing; the chosen item (or none) once OK was pressed.
  TBaseClassifierItem* GetValue() const { return FValue; }
  void SetValue(TBaseClassifierItem* AValue) { FValue = AValue; }
  // Called after OK has set the value.
  std::function<void(TOVLClfLookupForm* ASender)> FOnApply;

  // The hosted content: a page, or a popup list (none after closing).
  QWidget* Content() const { return FForm; }
  QPushButton* OkButton() const { return btnOK; }
  QPushButton* CancelButton() const { return btnCancel; }

  void OkClick();
  void CancelClick();

 protected:
  void changeEvent(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  void Host(QWidget* AContent);
  void Place();
  void Preselect();
  void FreeContent();
  TCustomClassifierPageForm* HostedPage() const;

  QPointer<QWidget> FForm;
  QWidget* pnlMain;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TBaseClassifierItem* FValue = nullptr;
  bool FClosing = false;
};
