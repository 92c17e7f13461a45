// The grouping page of the export for analysis: two groupings over three levels, the user's own branch
// ticked when the user switches, every item ticked by a reset, and the user's ticks kept when the page
// refreshes before it writes the parameter object.

#include "reports/ReportSettingsPagesFixture.h"

#include "Reports/OVLGroupViewExportSettingsPageU.h"

#include <QComboBox>

namespace {

// The user's items by ID in the fixture's books.
class TBookItemProvider final : public IUserSettingsItemProvider {
 public:
  // One book name picks the enterprises, any other the organisations. The cast is needed because
  // the two branches of ?: are pointers to different classes.
  TObject* GetClassifierItem(int AItemID, const QString& ABookClassName) const override {
    TBaseClassifier* book =
        ABookClassName == u"TOVLTESNEnterprises"_s
            ? static_cast<TBaseClassifier*>(ClassifiersController()->Get<TOVLTESNEnterprises>())
            : ClassifiersController()->Get<TOVLOrganizations>();
    return book->GetItemByID(AItemID);
  }
  int GetClassifierItemID(const TObject* AItem) const override {
    return static_cast<const TBaseClassifierItem*>(AItem)->GetID();
  }
  bool IsDispatchingOrganization(const TObject* AnItem) const override {
    return OVLIsDispatchingOrganization(static_cast<const TBaseClassifierItem*>(AnItem));
  }
  bool IsManagingOrganization(const TObject*) const override { return false; }
};

class GroupViewExportPageTest : public ReportSettingsPagesFixture {
 protected:
  // Perm and Dispatcher are made by the base fixture, so its SetUp runs first. The page kind, the
  // provider and the user's own items have to be in place before MakeForm creates the page that
  // uses them.
  void SetUp() override {
    ReportSettingsPagesFixture::SetUp();
    OVLRegisterGroupViewExportSettingsPage();
    OVLSetUserSettingsItemProvider(std::make_shared<TBookItemProvider>());
    OVLUserSettings()->SetUserTESNEnterprise(Perm);
    OVLUserSettings()->SetUserOrganization(Dispatcher);
    MakeForm({rspGroupViewExport});
    Grouping = Page<TGroupViewSettingsPage>();
  }
  // Pages are deleted while their kind is still registered and before the base fixture is torn
  // down, and Pages is cleared so that no deleted pointer is left in it.
  void TearDown() override {
    OVLUserSettings()->SetUserTESNEnterprise(nullptr);
    OVLUserSettings()->SetUserOrganization(nullptr);
    OVLSetUserSettingsItemProvider(nullptr);
    qDeleteAll(Pages);
    Pages.clear();
    OVLUnregisterGroupViewExportSettingsPage();
    ReportSettingsPagesFixture::TearDown();
  }
  QStringList Ticked() { return OVLTexts(Grouping->GetSelectedItems()); }

  TGroupViewSettingsPage* Grouping = nullptr;
};

TEST_F(GroupViewExportPageTest, TheKindIsServedByTheExportPage) {
  ASSERT_NE(Grouping, nullptr);
  EXPECT_EQ(Grouping->GetCaption(), u"Представление-Единица представления"_s);
  EXPECT_FALSE(Grouping->GetSupportAllowNotActual());
  EXPECT_TRUE(Grouping->IsChangeable());
  QStringList lines;
  for (int i = 0; i < Grouping->GroupTypeBox()->count(); ++i) lines << Grouping->GroupTypeBox()->itemText(i);
  EXPECT_EQ(lines, (QStringList{u"По территории"_s, u"По операционным зонам"_s}));
  EXPECT_EQ(Grouping->GetGroupType(), TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  // Everything is ticked at first, although the user's system is already set to Пермь; the user's
  // own branch comes into play only on a switch.
  EXPECT_EQ(Ticked(), (QStringList{u"Свердл"_s, u"ПС-1"_s, u"Пермь"_s, u"ПС-2"_s}));
}

TEST_F(GroupViewExportPageTest, SwitchingTicksTheUsersOwnBranchAndTellsTheFollowers) {
  int changes = 0;
  Grouping->AddOnChangeSubscription([&](TBaseReportSettingsPage*) { ++changes; });
  struct TCase {
    int Line;
    TOVLEnergyObjectsGroupType Grouping;
    QStringList Ticked;
  };
  const TCase cases[] = {
      {1, TOVLEnergyObjectsGroupType::ByDispatchingOrganization, {u"ОДУ"_s, u"ПС-1"_s, u"ПС-2"_s}},
      {0, TOVLEnergyObjectsGroupType::ByTESNEnterprise, {u"Пермь"_s, u"ПС-2"_s}},
  };
  for (const TCase& c : cases) {
    const int before = changes;
    Grouping->GroupTypeBox()->setCurrentIndex(c.Line);
    EXPECT_EQ(changes, before + 1) << c.Line;
    EXPECT_EQ(Grouping->GetGroupType(), c.Grouping) << c.Line;
    EXPECT_EQ(Ticked(), c.Ticked) << c.Line;
    TOVLBaseReportData data;
    Grouping->FillReportData(&data);
    EXPECT_EQ(data.GetEnergyObjectGroupType(), c.Grouping) << c.Line;
    EXPECT_EQ(OVLTexts(data.GetEnergyObjectGroupItems()), c.Ticked) << c.Line;
    // The data gets the address of the popup's own view, not a copy, so it depends on the page
    // staying alive.
    EXPECT_EQ(data.GetHierarchyView(), &Grouping->CurrentPopup()->View()) << c.Line;
  }

  // The reset ticks everything in both trees again, without telling anybody.
  const int before = changes;
  Grouping->ResetControls();
  EXPECT_EQ(changes, before);
  // The last switch left only Пермь and ПС-2 ticked in this tree. The other tree is not the
  // current one, and the reset has to reach it too.
  EXPECT_TRUE(Grouping->Popup(0)->IsAllItemsSelected());
  EXPECT_TRUE(Grouping->Popup(1)->IsAllItemsSelected());
}

TEST_F(GroupViewExportPageTest, TheUsersTicksSurviveTheRefreshBeforeFilling) {
  TOVLSelectedItems sverdl;
  sverdl.AddItem(Sverdl);
  sverdl.AddItem(First);
  Grouping->CurrentPopup()->SetSelectedItems(&sverdl);
  Grouping->CurrentPopup()->RaiseOnChange();
  // A new energy object read meanwhile is offered, but nobody ticked it.
  OVLNewEnergyObject(*Book<TOVLEnergyObjects>(), u"ПС-3"_s, u"ПС-3 полное"_s, Substation, Sverdl, Owner,
                     Dispatcher, Kv110, NextID());
  // The second pass shows that ПС-3, brought in by the first refresh, does not turn into a tick
  // later.
  for (int pass = 0; pass < 2; ++pass) {
    TOVLBaseReportData data;
    Grouping->FillReportData(&data);
    EXPECT_EQ(OVLTexts(data.GetEnergyObjectGroupItems()), (QStringList{u"Свердл"_s, u"ПС-1"_s})) << pass;
  }
  // Свердл, ПС-1, Пермь and ПС-2 from the start, and the new ПС-3.
  EXPECT_EQ(Grouping->CurrentPopup()->View().GetFlatCount(), 5);
}

}  // namespace
