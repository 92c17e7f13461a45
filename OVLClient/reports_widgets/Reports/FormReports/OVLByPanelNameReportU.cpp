/*
 * Feeds the templates of the reports by device name from their report data. Plain rows go through
 * a dataset that passes a field name and row index on to the data, while the twin reports also lay
 * rows, codes and totals out in a cross view. Variables are answered from the period first. In the
 * twins the other variables depend on the row dataset having been requested, so the order in which
 * the template asks matters.
 */
#include "Reports/FormReports/OVLByPanelNameReportU.h"

#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

using namespace Qt::StringLiterals;

// The rows of the report data; one line of unassigned fields without rows.
class TOVLByPanelNameDataSet final : public TOVLUserDataSet2<TOVLByPanelNameData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return std::max(1, FReportData->GetRowCount()); }
  QVariant GetVar(const QString& AName, int AnIndex) override {
    return FReportData->GetValue(AName, AnIndex);
  }
};

OVL_DEFINE_CLASS(TOVLByPanelNameReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLPanelStatsByPanelNameReport, TOVLByPanelNameReport)
OVL_DEFINE_CLASS(TOVLByPanelNameTwinReport, TOVLByPanelNameReport)
OVL_DEFINE_CLASS(TOVLPanelStaffCulpabilityByPanelNameReport, TOVLByPanelNameTwinReport)
OVL_DEFINE_CLASS(TOVLPanelTechnicalReasonByPanelNameReport, TOVLByPanelNameTwinReport)
OVL_DEFINE_CLASS(TPanelStatsByPanelNameReportForm, TOVLEstimatedCardReportForm)
OVL_DEFINE_CLASS(TPanelStaffCulpabilityByPanelNameReportForm, TOVLEstimatedCardReportForm)
OVL_DEFINE_CLASS(TPanelTechnicalReasonByPanelNameReportForm, TOVLEstimatedCardReportForm)

namespace {

// One list shared by both GetVar methods, built on first use.
const TOVLReportVariables& Period() {
  static const TOVLReportVariables vars({u"Date1"_s, u"Date2"_s});
  return vars;
}

}  // namespace

// Defined here because the unique_ptr member needs the complete dataset type to delete it, and the
// header only declares that type.
TOVLByPanelNameReport::~TOVLByPanelNameReport() = default;

TOVLByPanelNameData* TOVLByPanelNameReport::Data() const {
  return ObjectCast<TOVLByPanelNameData>(GetReportData());
}

TfrxUserDataSet* TOVLByPanelNameReport::GetUserDataSet(const QString& AName) {
  // Asking for the note does not create the row dataset, so HasDataset stays false after it.
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  if (!FDataset) FDataset = std::make_unique<TOVLByPanelNameDataSet>(Data());
  return FDataset.get();
}

QVariant TOVLByPanelNameReport::GetVar(const QString& AName) {
  QVariant value;
  if (Period().TryGetVar(GetReportData(), AName, {}, value)) return value;
  return {};
}

TOVLReportSettingsPageTypeList TOVLByPanelNameReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView, rspEquipmentGroups,
                             rspRegistrationGroup, rspExecution, rspOrganizationsOVL, rspPanelNameOVL});
}

QVariant TOVLByPanelNameTwinReport::GetVar(const QString& AName) {
  QVariant value;
  if (Period().TryGetVar(GetReportData(), AName, {}, value)) return value;
  // Until a name other than "MasterDataNote" has been requested from GetUserDataSet, even
  // "HasData" yields "-". The dates are answered above and do not depend on this.
  if (!HasDataset()) return u"-"_s;
  const auto* data = ObjectCast<TOVLByPanelNameTwinData>(GetReportData());
  if (AName == u"HasData") return data->GetRowCount() > 0;
  return data->GetTotalValue(AName);
}

void TOVLByPanelNameTwinReport::FillCrossView(TfrxCrossView* ACross) {
  const auto* data = ObjectCast<TOVLByPanelNameTwinData>(GetReportData());
  // Cleared before the row check, so a repeated fill neither doubles the cells nor keeps old ones
  // when there are no rows.
  ACross->ClearValues();
  ACross->SetVisible(data->GetRowCount() > 0);
  if (data->GetRowCount() == 0) return;
  const QStringList codes = data->GetCodes();
  const QString heading = u"Доля карточек устройств, %"_s;
  for (int i = 0; i < data->GetRowCount(); ++i) {
    // Each cell has two row heads, number and name, and two column heads, group and code. Two rows
    // with three codes give 2 * (1 + 3) cells here and 1 + 3 in the total line.
    ACross->AddValue({i + 1, data->GetValue(u"PN"_s, i)}, {u""_s, u"Всего"_s}, {data->GetValue(u"T"_s, i)});
    for (const QString& code : codes)
      ACross->AddValue({i + 1, data->GetValue(u"PN"_s, i)}, {heading, code}, {data->GetValue(code, i)});
  }
  ACross->AddValue({u""_s, u"Итого"_s}, {u""_s, u"Всего"_s}, {data->GetTotalValue(u"T"_s)});
  // The total line takes the percent, stored under "P" plus the code, because the bare code would
  // give the count: for a code "A" the key is "PA".
  for (const QString& code : codes)
    ACross->AddValue({u""_s, u"Итого"_s}, {heading, code}, {data->GetTotalValue(u"P"_s + code)});
}
