#pragma once

// The report page of the reports over estimated cards: it follows the card-view page and lists only the
// settings pages that apply to function, device or complex cards, and tells the handler which kinds
// count. Hidden pages stay created and still fill the parameter object.
//
//   class TOVLSomeDistributionForm final : public TOVLEstimatedCardReportForm {
//     TOVLReportSettingsPageTypeList GetSettingsPages() override {
//       return CreatePageTypeList({rspDate, rspCardView, rspSecondEquipment, rspSE});
//     }
//   };

#include "Reports/OVLReportFormU.h"

#include <optional>

class TBaseReportSettingsPage;

class TOVLEstimatedCardReportForm : public TOVLReportForm {
  OVL_CLASS(TOVLEstimatedCardReportForm)
 public:
  explicit TOVLEstimatedCardReportForm(QWidget* AParent = nullptr);

  // The pages of the form in order without those the card view hides; the hidden ones turn stale.
  QList<TReportSettingsPageInfo*> GetSettingsPageInfos(TOVLCardViewType ACardViewType);

 protected:
  void AfterCreateSettingsPage(IReportSettingsPage* APage);
  // The parameter list narrowed or widened to the view of the card-view page, the row chosen before kept
  // by its number, the handler's kinds those of the listed pages.
  void OnCardViewChange(TBaseReportSettingsPage* ASender);

 private:
  std::optional<TOVLCardViewType> FListedView;
  bool FRebuilding = false;
};
