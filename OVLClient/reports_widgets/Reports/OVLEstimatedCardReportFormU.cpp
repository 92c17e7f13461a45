#include "Reports/OVLEstimatedCardReportFormU.h"

#include "Common/CollectionsU.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

OVL_DEFINE_CLASS(TOVLEstimatedCardReportForm, TOVLReportForm)

namespace {
struct TScopedFlag {
  explicit TScopedFlag(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TScopedFlag() { FFlag = false; }
  TScopedFlag(const TScopedFlag&) = delete;
  TScopedFlag& operator=(const TScopedFlag&) = delete;
  bool& FFlag;
};
}  // namespace

TOVLEstimatedCardReportForm::TOVLEstimatedCardReportForm(QWidget* AParent) : TOVLReportForm(AParent) {
  FOnAfterCreateSettingsPage = [this](IReportSettingsPage* APage) { AfterCreateSettingsPage(APage); };
}

void TOVLEstimatedCardReportForm::AfterCreateSettingsPage(IReportSettingsPage* APage) {
  if (auto* view = dynamic_cast<TCardViewReportSettingsPage*>(APage))
    view->AddOnChangeSubscription([this](TBaseReportSettingsPage* ASender) { OnCardViewChange(ASender); });
}

QList<TReportSettingsPageInfo*> TOVLEstimatedCardReportForm::GetSettingsPageInfos(
    TOVLCardViewType ACardViewType) {
  const TOVLReportSettingsPageTypes hidden = OVLHiddenSettingsPageTypes(ACardViewType);
  QList<TReportSettingsPageInfo*> infos;
  for (const auto& info : FSettingsPageInfos) {
    if (hidden.Contains(info->FSettingsPage->GetSettingsPageType()))
      info->FSettingsPage->SetIsNeedUpdate(true);
    else
      infos.append(info.get());
  }
  return infos;
}

void TOVLEstimatedCardReportForm::OnCardViewChange(TBaseReportSettingsPage* ASender) {
  auto* view = ObjectCast<TCardViewReportSettingsPage>(ASender);
  // The card-view page also passes on the changes of the pages it follows: the list changes only with
  // the view, and never while it is being rebuilt.
  if (!view || FRebuilding || (FListedView && *FListedView == view->GetCardViewType())) return;
  FListedView = view->GetCardViewType();
  const TScopedFlag rebuilding(FRebuilding);
  const int row = lbParameters->currentRow();
  const QList<TReportSettingsPageInfo*> infos = GetSettingsPageInfos(view->GetCardViewType());
  TOVLReport* handler = Report();
  const IList<TOVLReportSettingsPageType> active = handler ? handler->GetActiveReportSettings() : nullptr;
  auto kinds = TCollections::CreateList<TOVLReportSettingsPageType>();
  {
    const QSignalBlocker blocker(lbParameters);
    lbParameters->clear();
    for (TReportSettingsPageInfo* info : infos) {
      const TOVLReportSettingsPageType kind = info->FSettingsPage->GetSettingsPageType();
      AddParameterItem(info);
      // A page that did not count until now shows fresh contents when it is chosen.
      if (!active || !active->Contains(kind)) info->FSettingsPage->SetIsNeedUpdate(true);
      kinds->Add(kind);
    }
  }
  if (handler) handler->SetActiveReportSettings(kinds);
  // The same row number, which may now stand for another page; a shorter list keeps its last row.
  SelectParameter(std::min(row, lbParameters->count() - 1));
}
