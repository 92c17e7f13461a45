// The pages of the energo forms: the grouping page reads "Энергообъект", and 17-энерго offers on its
// standard-names page only the standard functions of its registration groups.

#include "reports/ReportSettingsPagesFixture.h"

#include "Reports/FormReports/OVLEnergoReportU.h"

#include <QListWidget>

#include <memory>

namespace {

// The forms are built with both reports registered, and the tests look at them in two ways: the
// captions in the visible list and the page objects behind it.
class EnergoFormPagesTest : public ReportSettingsPagesFixture {
 protected:
  void SetUp() override {
    ReportSettingsPagesFixture::SetUp();
    TOVLReport::Register<TOVL17EnergoReport>();
    TOVLReport::Register<TOVL18EnergoReport>();
  }
  // Undoes SetUp in reverse order, so the base fixture is taken down after both reports are gone.
  void TearDown() override {
    TOVLReport::Unregister<TOVL18EnergoReport>();
    TOVLReport::Unregister<TOVL17EnergoReport>();
    ReportSettingsPagesFixture::TearDown();
  }
  // The page class is set before the form is shown. The caller owns the form, and pages found
  // through PageOf must not be used after it is gone.
  template <class TForm>
  std::unique_ptr<TForm> Shown() {
    auto form = std::make_unique<TForm>();
    form->SetPageClass(TCustomPageForm::ClassOf<TForm>());
    form->resize(1200, 800);
    form->show();
    return form;
  }
  // Finds the list by its object name at any depth. If there is none, the result is empty and the
  // size checks fail instead of the test crashing.
  static QStringList Listed(const TOVLReportForm& AForm) {
    QStringList captions;
    const auto* list = AForm.findChild<QListWidget*>(u"lbParameters"_s);
    for (int i = 0; list && i < list->count(); ++i) captions << list->item(i)->text();
    return captions;
  }
  // Returns the first page that is a T or derives from it, else null.
  template <class T>
  static T* PageOf(const TOVLReportForm& AForm) {
    for (const auto& info : AForm.SettingsPageInfos())
      if (auto* page = dynamic_cast<T*>(info->FSettingsPage)) return page;
    return nullptr;
  }
};

TEST_F(EnergoFormPagesTest, TheGroupingPageOfBothFormsReadsEnergyObject) {
  const auto form17 = Shown<TOVL17EnergoReportForm>();
  const auto form18 = Shown<TOVL18EnergoReportForm>();
  for (const TOVLReportForm* form :
       {static_cast<TOVLReportForm*>(form17.get()), static_cast<TOVLReportForm*>(form18.get())}) {
    EXPECT_EQ(PageOf<TGroupViewReportSettingsPage>(*form)->GetCaption(), u"Энергообъект"_s);
    // Index 5 is the sixth entry. For a shorter list value() gives an empty string, so the check
    // fails without reading past the end.
    EXPECT_EQ(Listed(*form).value(5), u"Энергообъект"_s) << Listed(*form).join(u", "_s).toStdString();
  }
  EXPECT_EQ(Listed(*form17).size(), 9);
  EXPECT_EQ(Listed(*form18).size(), 8);
}

TEST_F(EnergoFormPagesTest, Form17OffersOnlyStandardFunctionsOfItsGroups) {
  // The book is filled before the form is created, so the entries exist whenever the page reads
  // it.
  auto* usa = OVLNamedItem<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"УСА"_s, NextID());
  usa->SetActual(true);
  auto* usaName =
      OVLNamedItem<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(), u"УСА-1"_s, NextID());
  usaName->SetRegistrationGroup(usa);
  auto* loose = OVLNamedItem<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(),
                                                      u"Без группы"_s, NextID());
  const auto form = Shown<TOVL17EnergoReportForm>();
  auto* names = PageOf<TSecondEquipmentNameReportSettingsPage>(*form);
  // Stops here on a missing page, as the next lines use the pointer.
  ASSERT_NE(names, nullptr);
  EXPECT_TRUE(names->Filter(Distance));   // РЗ
  EXPECT_TRUE(names->Filter(usaName));    // УСА
  EXPECT_FALSE(names->Filter(Shedding));  // РА is not a group of the form
  // A name without a registration group must be turned down, not cause a failure.
  EXPECT_FALSE(names->Filter(loose));
}

}  // namespace
