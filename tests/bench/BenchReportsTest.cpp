// A generated installation feeds the reports: the distributions of wrong actuations by device have rows
// in every card view over the whole period.

#include "OVLBenchGenerator.h"

#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"
#include "support/OVLTestInstallation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class BenchReportsTest : public TOVLInstallationTest {
 protected:
  BenchReportsTest() : TOVLInstallationTest(QString(), {}) {}
};

}  // namespace

// Two reports times three card views make six builds over one generated installation. The books
// are read after the rows are generated, so that the model holds them.
TEST_P(BenchReportsTest, TheDistributionsByDeviceHaveRowsInEveryCardView) {
  if (!IsInstalled()) return;
  OVLGenerateInstallation(Connection(), TBenchScale::Small);
  ReadBooks();
  for (TClass report : {TOVLStaffCulpabilityBySecondEquipmentReport::ClassInfo(),
                        TOVLTechnicalReasonBySecondEquipmentReport::ClassInfo()})
    for (TOVLCardViewType view : {cvFunctionCard, cvSecondEquipmentCard, cvSecondEquipmentTypeCard}) {
      // A new report for each pair, so no rows or settings carry over from the previous build. It
      // is kept in scope while its data is used.
      std::unique_ptr<TOVLReport> handler = TOVLReport::NewInstance(report);
      // The cast is unchecked: a report added to the list above must also use
      // TOVLBySecondEquipmentData.
      auto* data = static_cast<TOVLBySecondEquipmentData*>(handler->GetReportData());
      data->SetStartDate(TDateTime::EncodeDate(2015, 1, 1));
      data->SetEndDate(TDateTime::EncodeDate(2026, 12, 31));
      data->SetCardViewType(view);
      data->Build();
      // At least six rows are required, so a nearly empty distribution fails too; the message
      // names the report and view.
      EXPECT_GT(data->GetRowStatList().GetCount(), 5) << report->Name().toStdString() << " view " << view;
      EXPECT_EQ(handler->GetVar(u"NoData"_s).toString(), QString());
    }
}

OVL_INSTANTIATE_DB_SUITE(BenchReportsTest);
