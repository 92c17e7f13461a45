#pragma once

// The filter panel of the complex pages, built from a table of fields: text edits, selection popups
// and check boxes in a two-column grid, the apply and clear buttons and the indicator beside them. Any
// change of a field remembers the selections that the table marks for remembering and applies the
// filter after the panel's delay; a panel prepared for its page puts the remembered selections back, or
// the user's defaults when there are none. A book's panel gives the table and copies the fields into
// its criteria:
//
//   TOVLEnergyObjectsFilterForm()
//       : TOVLComplexFilterForm({{TOVLFilterField::Text, u"edtIdentifier"_s, u"Идентификатор"_s},
//                                {TOVLFilterField::Popup, u"pedTypes"_s, u"Тип объекта"_s, MakeTypes}, ...})
//                                {}
//   void FillFilterData(TBaseFilterData* AData) override { ... TextOf(u"edtIdentifier"_s) ... }

#include "Shell/CustomComplexPageFormU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include <QHash>
#include <QList>

#include <functional>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TOVLPopupEdit;

struct TOVLFilterField {
  enum TKind { Text, Popup, Check, Widget };
  TKind Kind;
  QString Name;
  QString Label;
  // Popup fields: the popup, made for the panel.
  std::function<TOVLPopup*(QWidget* AOwner)> CreatePopup = {};
  // Check fields: the value after a reset.
  bool ResetChecked = false;
  // Popup fields: the remembered list the selection goes to (ListCount: not remembered) and the place
  // of the field in the restore order.
  TFilterStateService::TList StateList = TFilterStateService::ListCount;
  int RestoreOrder = 0;
  // Widget fields: a control of the panel's own, which resets it and reports its changes (FieldChanged).
  std::function<QWidget*(QWidget* AOwner)> CreateWidget = {};
};

// A check tree popup over a tree book, offering the items AKeep keeps (all without one) with the
// subtrees below them.
std::function<TOVLPopup*(QWidget* AOwner)> OVLCheckTreePopup(TClass ABookClass,
                                                             bool (*AKeep)(const TBaseClassifierItem*));
// A check grid popup over a flat book, sorted by the simple comparison, without an empty entry.
std::function<TOVLPopup*(QWidget* AOwner)> OVLCheckGridPopup(TClass ABookClass);

class TOVLComplexFilterForm : public TCustomComplexFilterForm {
  OVL_CLASS(TOVLComplexFilterForm)
 public:
  explicit TOVLComplexFilterForm(QList<TOVLFilterField> AFields, QWidget* AParent = nullptr);
  ~TOVLComplexFilterForm() override;

  QLineEdit* TextEdit(const QString& AName) const;
  TOVLPopup* Popup(const QString& AName) const;
  QCheckBox* CheckBox(const QString& AName) const;
  QWidget* Control(const QString& AName) const { return FControls.value(AName); }
  QToolButton* OkButton() const { return btnOk; }
  QToolButton* ClearButton() const { return btnClear; }

  // The text of a text field, the state of a check field, the selection of a popup field (owned by it).
  QString TextOf(const QString& AName) const;
  bool IsChecked(const QString& AName) const;
  const TOVLSelectedItems& SelectionOf(const QString& AName) const;

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return pnlIndicator; }
  // The end of a reset counts as a change.
  void DoFilterUpdate() override { FieldChanged(); }
  // Popups reloaded, fields reset, filter off, then the remembered selections or the user's defaults.
  void DoUpdateFilterControls() override;
  void DoResetFilterFields() override;
  // When nothing was remembered: select the user's energy system or organisation.
  virtual void ApplyUserDefaults() {}
  void hideEvent(QHideEvent* AnEvent) override;

  // The branch of AnItem ticked in the popup field, when both are given.
  void SelectBranch(const QString& AName, TBaseClassifierItem* AnItem);
  // Remembers the selections and applies the filter after the delay, unless changes are quiet now.
  void FieldChanged();

 private:
  void StoreFilterState();
  void RestoreFilterState();

  QList<TOVLFilterField> FFields;
  QHash<QString, QWidget*> FControls;
  QHash<QString, TOVLPopup*> FPopups;
  QToolButton* btnOk;
  QToolButton* btnClear;
  QWidget* pnlIndicator;
  bool FQuiet = false;
};
