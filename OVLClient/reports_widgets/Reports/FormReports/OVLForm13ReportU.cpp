/*
 * Serves form 13: the idle periods go out as a row dataset, and the cross view is directed to the
 * main coefficient table. The dataset is made on the first request for "MasterData1" and kept with
 * the handler. The handler's destructor is defined here because the header only forward-declares
 * the dataset class, and destroying the unique_ptr needs the full type.
 */
#include "Reports/FormReports/OVLForm13ReportU.h"

#include "Common/OVLExceptionsU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

using namespace Qt::StringLiterals;

// The idle-period table: "Number", "Ident", "Period" of each row.
class TOVLDownStateDataset final : public TOVLUserDataSet2<TOVLForm13ReportData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  // Read from the report data at each call; without idle rows the count is 0, with no blank row
  // put in its place.
  int GetCount() override { return static_cast<int>(FReportData->GetDownStateRows().size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override {
    const auto& rows = FReportData->GetDownStateRows();
    if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size())) return {};
    const TDownStateData& row = rows[static_cast<size_t>(AnIndex)];
    if (AName == u"Number") return row.Number;
    if (AName == u"Ident") return row.Ident;
    if (AName == u"Period") return row.Period;
    return {};
  }
};

OVL_DEFINE_CLASS(TOVLForm13Report, TOVLCoefficientFormReport)
OVL_DEFINE_CLASS(TOVLForm13ReportForm, TOVLReportForm)

TOVLForm13Report::~TOVLForm13Report() = default;

TfrxUserDataSet* TOVLForm13Report::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  if (AName != u"MasterData1") return nullptr;
  // Later requests get the same object. It stores no rows of its own, so rows built after its
  // creation are still seen.
  if (!FDownStateDataset)
    FDownStateDataset =
        std::make_unique<TOVLDownStateDataset>(ObjectCast<TOVLForm13ReportData>(GetReportData()));
  return FDownStateDataset.get();
}

TOVLReportSettingsPageTypeList TOVLForm13Report::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView, rspEquipmentGroups,
                             rspPrimaryEquipment, rspRegistrationGroupRA, rspExecution, rspOrganizationsOVL,
                             rspPanelNameOVL, rspSE, rspSecondEquipmentNames, rspExecutorName});
}

TOVLCoefficientsReportData* TOVLForm13Report::TableOf(const TfrxCrossView* ACross) const {
  // Only one cross view name is accepted. Renaming it in the template without changing this text
  // stops the report with an exception that quotes the unknown name.
  if (ACross->Name() != u"CrossReport13")
    throw EAssertionFailed(u"Форма 13: неизвестная кросс-таблица "_s + ACross->Name());
  return MainTable();
}
