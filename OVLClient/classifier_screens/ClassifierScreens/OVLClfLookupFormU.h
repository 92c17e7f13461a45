#pragma once

// The lookup window of a reference cell: a small borderless popup at the mouse pointer that hosts the
// page of the referenced book, or a single-choice tree or grid list of it, preselects the current value
// and hands the chosen item back on OK.
//
//   auto* lookup = new TOVLClfLookupForm(page);
//   lookup->SetValue(item->GetExecution());
//   lookup->FOnApply = [=](TOVLClfLookupForm* ASender) { Write(ASender->Value()); };
//   lookup->Show(TOVLExecutions::ClassInfo(), pos.x(), pos.y());
//
// Esc, "Отмена" and a click elsewhere close it without the callback. The window frees itself when it
// closes. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class TCustomPageForm;

class TOVLClfLookupForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TOVLClfLookupForm(QWidget* AOwner);
  ~TOVLClfLookupForm() override;

  TBaseClassifierItem* Value() const { return FValue; }
  void SetValue(TBaseClassifierItem* AnItem) { FValue = AnItem; }
  std::function<void(TOVLClfLookupForm* ASender)> FOnApply;

  // Hosts the registered page of the book; nothing is shown when the book has none.
  void Show(TClass AClassifierClass, int X, int Y);
  void ShowTree(TClass AClassifierClass, int X, int Y, TShouldCopyPredicate AFilter);
  void ShowGrid(TClass AClassifierClass, int X, int Y, TOVLItemFilter AFilter);

  // What OK and "Отмена" do.
  void Ok();
  void Cancel();
  TCustomPageForm* HostedPage() const { return FPage; }
  TOVLPopup* HostedPopup() const { return FPopup; }

 protected:
  void keyPressEvent(QKeyEvent* AnEvent) override;
  bool event(QEvent* AnEvent) override;

 private:
  void ShowAtPointer();
  void Preselect();
  QWidget* FMainPanel;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  TBaseClassifierItem* FValue = nullptr;
  QPointer<TCustomPageForm> FPage;
  QPointer<TOVLPopup> FPopup;
  bool FClosing = false;
};
