#pragma once

// Which group a device counts under in a regulatory form, decided from its functions. The forms decide
// it by different rules on purpose, so they share only this skeleton: the functions of the book are
// walked in book order and each is folded into its device's state by the form's rule object; a rule may
// leave a device out, and a device left out never returns. The form reads the states afterwards.
//
//   class TMyRule final : public TPanelGroupRule<QString> {
//     bool AddFunction(const TOVLSecondEquipment* F, QString& AColumn) const override { ... }
//   };
//   TPanelGroupStates<QString> states = OVLFoldPanelFunctions(TMyRule());
//   for (auto& [device, column] : states.States) ...       // devices in the order of their first function
//
// Runs on the build task over the registered function book.

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QSet>
#include <QString>

// The group of a multi-functional device.
inline const QString KMfuRegGroup = QStringLiteral("МФУ");

template <class TState>
class TPanelGroupRule {
 public:
  virtual ~TPanelGroupRule() = default;
  // False: the function is passed over; it neither counts for its device nor leaves it out.
  virtual bool TakesFunction(const TOVLSecondEquipment* /*AFunction*/) const { return true; }
  // False: the device is left out. Asked once per device, at its first function taken.
  virtual bool TakesPanel(const TOVLSecondEquipmentPanel* /*APanel*/) const { return true; }
  // Folds one function of a device not left out into the device's state (value-initialised before its
  // first function); False leaves the device out.
  virtual bool AddFunction(const TOVLSecondEquipment* AFunction, TState& AState) const = 0;
};

template <class TState>
struct TPanelGroupStates {
  TOVLOrderedMap<TOVLSecondEquipmentPanel*, TState> States;
  QSet<const TOVLSecondEquipmentPanel*> NotShownPanels;

  void NotShowPanel(TOVLSecondEquipmentPanel* APanel) {
    States.Remove(APanel);
    NotShownPanels.insert(APanel);
  }
};

template <class TState>
TPanelGroupStates<TState> OVLFoldPanelFunctions(const TPanelGroupRule<TState>& ARule) {
  TPanelGroupStates<TState> result;
  const auto* book =
      static_cast<TOVLSecondEquipments*>(ovl_detail::RegisteredReportBook(TOVLSecondEquipments::ClassInfo()));
  for (int i = 0; i < book->GetItemCount(); ++i) {
    const TOVLSecondEquipment* function = book->GetItem(i);
    TOVLSecondEquipmentPanel* panel = function->GetSecondEquipmentPanel();
    if (!panel || !ARule.TakesFunction(function) || result.NotShownPanels.contains(panel)) continue;
    TState* state = result.States.Find(panel);
    if (!state) {
      if (!ARule.TakesPanel(panel)) {
        result.NotShowPanel(panel);
        continue;
      }
      state = &result.States.GetOrAdd(panel);
    }
    if (!ARule.AddFunction(function, *state)) result.NotShowPanel(panel);
  }
  return result;
}
