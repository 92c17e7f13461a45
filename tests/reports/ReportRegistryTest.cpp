// Report handlers and their two registries.

#include "OVLUndoControllerU.h"
#include "Reports/OVLReportU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The destructors below raise both counters, and SetUp sets them back to zero, so a test reads
// only the objects freed since it began.
int DataFreed = 0;
int HandlersFreed = 0;

class TCountedReportData final : public TOVLBaseReportData {
  OVL_CLASS(TCountedReportData)
 public:
  ~TCountedReportData() override { ++DataFreed; }
  void Build() override {}
};
OVL_DEFINE_CLASS(TCountedReportData, TOVLBaseReportData)

class TBaseTestReport : public TOVLReport {
  OVL_CLASS(TBaseTestReport)
 public:
  ~TBaseTestReport() override { ++HandlersFreed; }
  QString GetFastReportPath() override { return u"fr/Base.fr3"_s; }
  TClass GetServicedReportDataClass() override { return TCountedReportData::ClassInfo(); }
  // Keeps the parameter object as it is found right after the inherited Create, so that a test can
  // tell whether it already existed at that moment.
  void Create() override {
    TOVLReport::Create();
    DataSeenAtCreate = GetReportData();
  }
  TOVLBaseReportData* DataSeenAtCreate = nullptr;
};
OVL_DEFINE_CLASS(TBaseTestReport, TOVLReport)

class TDerivedTestReport final : public TBaseTestReport {
  OVL_CLASS(TDerivedTestReport)
 public:
  // Replaces the spreadsheet path only. The page path, the data class and the counting destructor
  // come from TBaseTestReport, so freeing this handler raises HandlersFreed too.
  QString GetFastReportXLSPath() override { return u"fr/DerivedXLS.fr3"_s; }
};
OVL_DEFINE_CLASS(TDerivedTestReport, TBaseTestReport)

class TPlainTestReport final : public TOVLReport {
  // Overrides nothing, so whatever a test reads from this handler is the behaviour of TOVLReport
  // itself.
  OVL_CLASS(TPlainTestReport)
};
OVL_DEFINE_CLASS(TPlainTestReport, TOVLReport)

class TTestChartReport final : public TOVLChartReport {
  OVL_CLASS(TTestChartReport)
};
OVL_DEFINE_CLASS(TTestChartReport, TOVLChartReport)

class ReportRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFreed = 0;
    HandlersFreed = 0;
  }
  // Both registries are single instances that outlive a test, so both are released here; a
  // registration left behind would change what the next test finds.
  void TearDown() override {
    TOVLReportController::ReleaseInstance();
    TOVLChartReportController::ReleaseInstance();
  }
};

TEST_F(ReportRegistryTest, ByClassTheFirstRegisteredMatchWins) {
  TOVLReport::Register<TBaseTestReport>();
  TOVLReport::Register<TDerivedTestReport>();
  TOVLReportController* registry = OVLReportController();
  TOVLReport* base = registry->GetItemByClass(TBaseTestReport::ClassInfo());
  TOVLReport* derived = registry->GetItemByClass(TDerivedTestReport::ClassInfo());
  ASSERT_NE(base, nullptr);
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(base->ClassType(), TBaseTestReport::ClassInfo());
  EXPECT_EQ(derived->ClassType(), TDerivedTestReport::ClassInfo());
  // A class that was never registered gives nullptr and raises no error.
  EXPECT_EQ(registry->GetItemByClass(TPlainTestReport::ClassInfo()), nullptr);
  int index = 0;
  // Asking for the ancestor matches both handlers, because they descend from it; position 0
  // belongs to TBaseTestReport, which was registered first.
  EXPECT_TRUE(registry->Find(TOVLReport::ClassInfo(), index));
  EXPECT_EQ(index, 0);
  // A failed search overwrites the index as well: the 0 left by the previous search becomes -1.
  EXPECT_FALSE(registry->Find(TPlainTestReport::ClassInfo(), index));
  EXPECT_EQ(index, -1);
}

TEST_F(ReportRegistryTest, ByNameTheClassNameMatchesExactly) {
  TOVLReport::Register<TBaseTestReport>();
  EXPECT_EQ(OVLReportController()->GetItemByName(u"TBaseTestReport"_s)->ClassType(),
            TBaseTestReport::ClassInfo());
  // The same letters in another case do not match, and neither does a known class that is not
  // registered.
  EXPECT_EQ(OVLReportController()->GetItemByName(u"tbasetestreport"_s), nullptr);
  EXPECT_EQ(OVLReportController()->GetItemByName(u"TDerivedTestReport"_s), nullptr);
}

TEST_F(ReportRegistryTest, TheHandlerIsCreatedWithItsParameterObjectAndFreedOnceWithIt) {
  TOVLReport::Register<TBaseTestReport>();
  auto* handler =
      static_cast<TBaseTestReport*>(OVLReportController()->GetItemByClass(TBaseTestReport::ClassInfo()));
  ASSERT_NE(handler->GetReportData(), nullptr);
  EXPECT_EQ(handler->GetReportData()->ClassType(), TCountedReportData::ClassInfo());
  // The object seen during Create is the one the handler still holds, so a handler may set its
  // parameters up in Create.
  EXPECT_EQ(handler->DataSeenAtCreate, handler->GetReportData());
  EXPECT_FALSE(handler->GetActiveReportSettings());

  // Unregistering destroys the handler, and its parameter object goes with it: each counter rises
  // to 1. The release further down finds an empty registry, and the counters must stay at 1, which
  // rules out a second destruction.
  TOVLReport::Unregister<TBaseTestReport>();
  EXPECT_EQ(HandlersFreed, 1);
  EXPECT_EQ(DataFreed, 1);
  EXPECT_EQ(OVLReportController()->GetCount(), 0);
  TOVLReportController::ReleaseInstance();
  EXPECT_EQ(HandlersFreed, 1);
  EXPECT_EQ(DataFreed, 1);
}

TEST_F(ReportRegistryTest, MisuseOfTheRegistryIsAnAssertion) {
  EXPECT_THROW(OVLReportController()->RegisterReport(nullptr), EAssertionFailed);
  EXPECT_THROW(OVLReportController()->UnregisterReport(nullptr), EAssertionFailed);
  // Nothing is registered in this test, so the class is unknown to the registry, and removing it
  // is refused instead of being ignored.
  EXPECT_THROW(TOVLReport::Unregister<TBaseTestReport>(), EAssertionFailed);
}

TEST_F(ReportRegistryTest, ChartAndReportHandlersAreNotFoundInEachOthersRegistry) {
  TOVLReport::Register<TBaseTestReport>();
  TOVLChartReport::Register<TTestChartReport>();
  // Each registry is asked for a class that is registered, but in the other one. The last lookup
  // shows that the chart handler is present where it belongs.
  EXPECT_EQ(OVLReportController()->GetItemByClass(TTestChartReport::ClassInfo()), nullptr);
  EXPECT_EQ(OVLChartReportController()->GetItemByClass(TBaseTestReport::ClassInfo()), nullptr);
  EXPECT_NE(OVLChartReportController()->GetItemByClass(TTestChartReport::ClassInfo()), nullptr);
  TOVLChartReport::Unregister<TTestChartReport>();
  EXPECT_EQ(OVLChartReportController()->GetCount(), 0);
}

TEST_F(ReportRegistryTest, DefaultsOfTheContract) {
  TOVLReport::Register<TBaseTestReport>();
  TOVLReport::Register<TDerivedTestReport>();
  TOVLReport::Register<TPlainTestReport>();
  // The derived handler also descends from TBaseTestReport; the base handler is the answer because
  // it was registered before it.
  TOVLReport* base = OVLReportController()->GetItem<TBaseTestReport>();
  // Without an override the spreadsheet path falls back to GetFastReportPath, so both exports
  // share one template until a report names another.
  EXPECT_EQ(base->GetFastReportXLSPath(), u"fr/Base.fr3"_s);
  EXPECT_EQ(OVLReportController()->GetItem<TDerivedTestReport>()->GetFastReportXLSPath(),
            u"fr/DerivedXLS.fr3"_s);
  // Neither hook has a result to check; the calls pass by not throwing, even with a null
  // component.
  base->OnBeforeBuild();
  base->OnBeforePrint(nullptr);

  TOVLReport* plain = OVLReportController()->GetItem<TPlainTestReport>();
  EXPECT_EQ(plain->GetReportData()->ClassType(), TOVLBaseReportData::ClassInfo());
  try {
    plain->GetSettingsPages();
    // Reached only when the call above did not throw. FAIL leaves the test function at once, so
    // the checks after it do not run.
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"Переопределить метод в отчете."_s);
  }
  try {
    plain->FillCrossView(nullptr);
    FAIL() << "no abstract-call error";
  } catch (const ENotImplemented& e) {
    // The message names the class of the handler itself, not the class that declares the method,
    // which tells a maintainer which report lacks the override.
    EXPECT_EQ(e.Message(), u"TPlainTestReport.FillCrossView"_s);
  }
  EXPECT_THROW(plain->GetFastReportPath(), ENotImplemented);
  EXPECT_THROW(plain->GetVar(u"NoData"_s), ENotImplemented);
  // The default parameter class can be created but not built: a report that keeps it has to do
  // without Build or name a class of its own.
  EXPECT_THROW(plain->GetReportData()->Build(), ENotImplemented);
}

}  // namespace
