// The settings-page framework with small pages of the test's own: which class the registry picks for a
// kind, how changes run through the pages a form wires together, when a page refreshes, and what a form
// collects from its pages.

#include "Common/OVLCoreU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/OVLBaseReportSettingsPageU.h"
#include "platform/db/OVLDbConnection.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts its refreshes and resets; fails validation with its caption when told to.
template <class TBase>
class TCountingPage : public TBase {
 public:
  using TBase::TBase;
  // A field instead of a constant, so that one page can be tested with and without support for the
  // switch.
  bool GetSupportAllowNotActual() const override { return FSupportsAllowNotActual; }
  // The message is written in both cases, so a page that passes clears whatever text the caller
  // handed in. The base depends on the template parameter, hence the explicit this for GetCaption.
  bool Validate(QString& AMessage) override {
    AMessage = FFails ? this->GetCaption() : QString();
    return !FFails;
  }
  void FillReportData(TOVLBaseReportData*) override {}

  int Updates = 0;
  int Resets = 0;
  bool FSupportsAllowNotActual = false;
  bool FFails = false;

 protected:
  // UpdateControls decides whether this hook runs, so the counter shows refreshes that took place
  // and not the calls that asked for one.
  void DoUpdateControls() override { ++Updates; }
  void DoResetControls() override { ++Resets; }
};

// The arguments after the caption are the kinds the page follows; with none given the list is
// empty. The constructor takes the class as a parameter so that a subclass can hand up its own.
// OVL_DEFINE_CLASS names Base as the ancestor, so the counting template does not appear in the
// class chain.
#define TEST_PAGE(Name, Base, Kind, Caption, ...)                                                       \
  class Name : public TCountingPage<Base> {                                                             \
    OVL_CLASS(Name)                                                                                     \
   public:                                                                                              \
    static TOVLReportSettingsPageType SettingsPageType() { return Kind; }                               \
    static TOVLReportSettingsPageTypes DependedOnPageTypes() { return {__VA_ARGS__}; }                  \
    static TReportSettingsAttributes Attributes() { return {ReportSettingsCaptionAttribute{Caption}}; } \
    explicit Name(QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<Name>())               \
        : TCountingPage<Base>(AOwner, AClass) {}                                                        \
  };                                                                                                    \
  OVL_DEFINE_CLASS(Name, Base)

// The two date pages share one kind and differ in class and caption, which shows whom the registry
// picked. The grouping page follows the voltage page, and the equipment page follows both, so a
// voltage change reaches it on two paths. TFollowsDatePage follows a kind whose pages here derive
// from TBaseReportSettingsPage and not from TChangableReportSettingsPage.
TEST_PAGE(TPlainDatePage, TBaseReportSettingsPage, rspDate, u"Дата"_s)
TEST_PAGE(TOtherDatePage, TBaseReportSettingsPage, rspDate, u"Другая дата"_s)
TEST_PAGE(TVoltagePage, TChangableReportSettingsPage, rspVoltage, u"Напряжение"_s)
TEST_PAGE(TGroupPage, TDependentReportSettingsPage, rspGroupView, u"Группировка"_s, rspVoltage)
TEST_PAGE(TEquipmentPage, TDependentReportSettingsPage, rspPrimaryEquipment, u"Оборудование"_s, rspGroupView,
          rspVoltage)
TEST_PAGE(TFollowsDatePage, TDependentReportSettingsPage, rspCardView, u"Вид"_s, rspDate)

// A subclass of the voltage page: found under its own class only.
class TSubVoltagePage final : public TVoltagePage {
  OVL_CLASS(TSubVoltagePage)
 public:
  // The second argument matters: the default would be ClassOf<TVoltagePage>(), and the page would
  // present itself as its parent.
  explicit TSubVoltagePage(QWidget* AOwner) : TVoltagePage(AOwner, ClassOf<TSubVoltagePage>()) {}
};
OVL_DEFINE_CLASS(TSubVoltagePage, TVoltagePage)

// Declares no caption.
class TNamelessPage final : public TCountingPage<TBaseReportSettingsPage> {
  OVL_CLASS(TNamelessPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspManagerName; }
  explicit TNamelessPage(QWidget* AOwner) : TCountingPage(AOwner, ClassOf<TNamelessPage>()) {}
};
OVL_DEFINE_CLASS(TNamelessPage, TBaseReportSettingsPage)

QString MessageOf(const std::function<void()>& AAction) {
  // An empty result means that the action ended without an exception. Exceptions not derived from
  // Exception pass through to the test.
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

class ReportSettingsFrameworkTest : public ::testing::Test {
 protected:
  // Remembers the classes registered before the test, in their order, and leaves them registered.
  void SetUp() override { FSaved = OVLReportSettingsController()->Classes(); }
  void TearDown() override {
    // The flag belongs to the shared core object, so it is cleared here even if a test stopped
    // while it was on.
    OVLCore()->SetIsProgramLoading(false);
    // One call per entry is needed, because a call takes out a single occurrence: a class
    // registered twice is listed twice and removed twice.
    for (TBaseReportSettingsPageClass pageClass : OVLReportSettingsController()->Classes())
      OVLReportSettingsController()->UnregisterClass(pageClass);
    // Registered again in the saved order, since the order decides which class serves a kind.
    for (TBaseReportSettingsPageClass pageClass : FSaved)
      OVLReportSettingsController()->RegisterClass(pageClass);
  }
  // Every page of the form in order, created by kind and wired as a form wires them.
  QList<TBaseReportSettingsPage*> Form(const TOVLReportSettingsPageTypeList& AKinds) {
    QList<TBaseReportSettingsPage*> pages;
    for (TOVLReportSettingsPageType kind : AKinds)
      pages.append(OVLReportSettingsController()->CreateSettingsPage(kind, &Owner));
    // Wiring needs the complete list, because a page is connected to other pages of the same form.
    OVLWireSettingsPages(pages);
    return pages;
  }

  // Parent of the pages. Pages that are locals of a test are destroyed before this member and
  // detach themselves from it, so they are not deleted twice.
  QWidget Owner;
  QList<TBaseReportSettingsPageClass> FSaved;
};

TEST_F(ReportSettingsFrameworkTest, FirstRegisteredClassServesTheKind) {
  struct TCase {
    const char* Name;
    QList<TBaseReportSettingsPageClass> Order;
    TClass Expected;
  };
  const TBaseReportSettingsPageClass plain = TBaseReportSettingsPage::ClassOf<TPlainDatePage>();
  const TBaseReportSettingsPageClass other = TBaseReportSettingsPage::ClassOf<TOtherDatePage>();
  const TCase cases[] = {
      {"plain first", {plain, other}, TPlainDatePage::ClassInfo()},
      {"other first", {other, plain}, TOtherDatePage::ClassInfo()},
      {"plain twice", {plain, plain}, TPlainDatePage::ClassInfo()},
  };
  for (const TCase& c : cases) {
    // Brings the registry back to the saved list, so that a case does not meet the classes of the
    // case before it.
    TearDown();
    for (TBaseReportSettingsPageClass pageClass : c.Order) TBaseReportSettingsPage::Register(pageClass);
    const QList<TBaseReportSettingsPage*> pages = Form(CreatePageTypeList({rspDate}));
    ASSERT_EQ(pages.size(), 1) << c.Name;
    EXPECT_EQ(pages[0]->ClassType(), c.Expected) << c.Name;
    EXPECT_EQ(pages[0]->parentWidget(), &Owner) << c.Name;
    // Deleted here because the parent would otherwise keep the page until the fixture ends.
    delete pages[0];
  }
  // Unregistering takes out the first occurrence only.
  TBaseReportSettingsPage::Unregister<TPlainDatePage>();
  // The last case registered the plain page twice, so after one removal the kind is still served.
  // The second removal takes the remaining entry, and FindClass answers nullptr.
  EXPECT_EQ(OVLReportSettingsController()->FindClass(rspDate), plain);
  TBaseReportSettingsPage::Unregister<TPlainDatePage>();
  EXPECT_EQ(OVLReportSettingsController()->FindClass(rspDate), nullptr);
}

TEST_F(ReportSettingsFrameworkTest, UnservedKindAndNamelessClassFail) {
  // Creating a page for an unserved kind throws, whereas FindClass answers nullptr for it.
  EXPECT_EQ(MessageOf([&] { OVLReportSettingsController()->CreateSettingsPage(rspTechnicalReason, &Owner); }),
            u"Не зарегистрирован класс настроек отчёта"_s);
  // The constructor itself fails when the class declares no caption. The check asks for some
  // message and does not fix its wording.
  EXPECT_FALSE(MessageOf([&] { TNamelessPage page(&Owner); }).isEmpty());
}

TEST_F(ReportSettingsFrameworkTest, CreatePageTypeListKeepsOrderAndDuplicates) {
  EXPECT_TRUE(CreatePageTypeList({}).isEmpty());
  const TOVLReportSettingsPageTypeList exportPages = CreatePageTypeList(
      {rspDate, rspVoltage, rspGroupViewExport, rspRegistrationGroup, rspExecution, rspSecondEquipment});
  EXPECT_EQ(exportPages,
            (TOVLReportSettingsPageTypeList{rspDate, rspVoltage, rspGroupViewExport, rspRegistrationGroup,
                                            rspExecution, rspSecondEquipment}));
  // Pins the number behind this kind, so that a kind inserted ahead of it in the enumeration is
  // noticed here.
  EXPECT_EQ(static_cast<int>(exportPages[2]), 6);
  EXPECT_EQ(CreatePageTypeList({rspSE, rspSE}).size(), 2);
}

TEST_F(ReportSettingsFrameworkTest, ChangesRunInOrderThroughChainsOnceLoadingEnded) {
  TBaseReportSettingsPage::Register<TVoltagePage>();
  TBaseReportSettingsPage::Register<TGroupPage>();
  TBaseReportSettingsPage::Register<TEquipmentPage>();
  const QList<TBaseReportSettingsPage*> pages =
      Form(CreatePageTypeList({rspVoltage, rspGroupView, rspPrimaryEquipment}));
  auto* voltage = static_cast<TVoltagePage*>(pages[0]);
  auto* group = static_cast<TGroupPage*>(pages[1]);
  auto* equipment = static_cast<TEquipmentPage*>(pages[2]);
  // After this call the pages are no longer stale, which the check of the grouping page further
  // down relies on. ResetControls on a single page would leave it marked for a refresh.
  OVLResetSettingsPages(pages);
  QStringList heard;
  voltage->AddOnChangeSubscription(
      [&](TBaseReportSettingsPage* ASender) { heard << u"1:"_s + ASender->GetCaption(); });
  voltage->AddOnChangeSubscription({});  // unassigned: skipped
  voltage->AddOnChangeSubscription(
      [&](TBaseReportSettingsPage* ASender) { heard << u"2:"_s + ASender->GetCaption(); });
  // The sender is the equipment page even when the voltage page started the change, because each
  // page of a chain passes the change on in its own name.
  equipment->AddOnChangeSubscription(
      [&](TBaseReportSettingsPage* ASender) { heard << u"3:"_s + ASender->GetCaption(); });

  // While the program loads, a change reaches no subscriber and marks no dependent page as stale.
  OVLCore()->SetIsProgramLoading(true);
  voltage->Change();
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_FALSE(group->IsNeedUpdate());

  // The earlier change is dropped and not postponed: the four entries expected below all come from
  // the next call, and a replay would have added four more.
  OVLCore()->SetIsProgramLoading(false);
  voltage->Change();
  // The pages wired first hear first; the equipment page follows the voltage page through the grouping
  // page and directly, so its own subscriber hears twice before the voltage page's later subscribers.
  EXPECT_EQ(heard,
            (QStringList{u"3:Оборудование"_s, u"3:Оборудование"_s, u"1:Напряжение"_s, u"2:Напряжение"_s}));
  EXPECT_TRUE(group->IsNeedUpdate());
  EXPECT_TRUE(equipment->IsNeedUpdate());
  EXPECT_FALSE(voltage->PageIsLoading());  // the form's reset ended the loading of every page
  // The wiring also gives a dependent page access to the pages it follows, looked up by their
  // class.
  EXPECT_EQ(equipment->DependencePage<TVoltagePage>(), voltage);
  EXPECT_EQ(equipment->DependencePage<TGroupPage>(), group);
  qDeleteAll(pages);
}

TEST_F(ReportSettingsFrameworkTest, LoadingPageStillNotifies) {
  TBaseReportSettingsPage::Register<TVoltagePage>();
  TVoltagePage page(&Owner);
  int heard = 0;
  page.AddOnChangeSubscription([&](TBaseReportSettingsPage*) { ++heard; });
  // A page counts as loading from its construction on. This state is separate from the loading of
  // the program and does not silence Change.
  EXPECT_TRUE(page.PageIsLoading());
  page.Change();
  EXPECT_EQ(heard, 1);
}

TEST_F(ReportSettingsFrameworkTest, DependencePageAnswersOnlyForTheExactClass) {
  TGroupPage group(&Owner);
  TSubVoltagePage sub(&Owner);
  group.AddDependingOnPage(&sub);
  // The lookup compares the class itself and ignores descent, so a page that expects TVoltagePage
  // gets nullptr if the form holds a subclass of it.
  EXPECT_EQ(group.DependencePage<TVoltagePage>(), nullptr);
  EXPECT_EQ(group.DependencePage<TSubVoltagePage>(), &sub);
  // A later page of the same class replaces the first.
  TSubVoltagePage second(&Owner);
  group.AddDependingOnPage(&second);
  EXPECT_EQ(group.DependencePage<TSubVoltagePage>(), &second);
}

TEST_F(ReportSettingsFrameworkTest, FollowingAPlainPageFailsTheWiring) {
  TBaseReportSettingsPage::Register<TPlainDatePage>();
  TBaseReportSettingsPage::Register<TFollowsDatePage>();
  // Built by hand and not through Form, so that the list is still at hand for deletion after the
  // wiring has thrown.
  QList<TBaseReportSettingsPage*> pages{
      OVLReportSettingsController()->CreateSettingsPage(rspDate, &Owner),
      OVLReportSettingsController()->CreateSettingsPage(rspCardView, &Owner)};
  // The followed page is not a changeable one and offers no subscription, so the dependency cannot
  // be kept; the wiring reports that at once.
  EXPECT_THROW(OVLWireSettingsPages(pages), EAssertionFailed);
  qDeleteAll(pages);
}

TEST_F(ReportSettingsFrameworkTest, RefreshesOncePerStaleness) {
  TVoltagePage page(&Owner);
  // A new page is stale, so the first call refreshes it; the second finds it up to date and does
  // nothing.
  page.UpdateControls();
  page.UpdateControls();
  EXPECT_EQ(page.Updates, 1);
  page.ResetControls();
  EXPECT_EQ(page.Resets, 1);
  // A reset makes the page stale without refreshing it: the counter moves from 1 to 2 only at the
  // next UpdateControls.
  EXPECT_TRUE(page.IsNeedUpdate());
  page.UpdateControls();
  EXPECT_EQ(page.Updates, 2);

  // Not actual values: ignored by a page that does not follow the switch, a refresh for one that does.
  page.SetAllowNotActual(false);
  // The setter leaves the value at true and causes no refresh, as the page does not support the
  // switch yet.
  EXPECT_TRUE(page.AllowNotActual());
  EXPECT_EQ(page.Updates, 2);
  page.FSupportsAllowNotActual = true;
  page.SetAllowNotActual(false);
  EXPECT_FALSE(page.AllowNotActual());
  // An accepted switch refreshes the page immediately, from 2 to 3, and leaves nothing to be done
  // later.
  EXPECT_EQ(page.Updates, 3);
  EXPECT_FALSE(page.IsNeedUpdate());
}

TEST_F(ReportSettingsFrameworkTest, ValidationCollectsEveryFailingPage) {
  TPlainDatePage date(&Owner);
  TVoltagePage voltage(&Owner);
  TOtherDatePage other(&Owner);
  date.FFails = true;
  other.FFails = true;
  QString message;
  // Validation goes on after the first failing page. The failing captions are joined in page
  // order, each followed by a line break, and the voltage page, which passes, adds nothing.
  EXPECT_FALSE(OVLValidateSettingsPages({&date, &voltage, &other}, message));
  EXPECT_EQ(message, u"Дата\r\nДругая дата\r\n"_s);
  other.FFails = date.FFails = false;
  EXPECT_TRUE(OVLValidateSettingsPages({&date, &voltage, &other}, message));
  // The variable still held the two captions from the previous call, so success has to empty it.
  EXPECT_EQ(message, QString());
}

}  // namespace
