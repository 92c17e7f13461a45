/*
 * Tests the smaller shell helpers without a database: the linked-items broadcaster, the layout
 * routine for editors, the choice of image for an item and the splash screen. The broadcaster and
 * the splash screen are reached through global accessors, so their tests release the instance at
 * the end and leave no state to the next one. The broadcaster's panels write to a shared log where
 * the order of calls matters. The other tests build their widgets and classifiers locally and
 * check the results directly.
 */
#include "Shell/ClassifierItemLinksDisplayServiceU.h"
#include "Shell/CommonUIFunctionsU.h"
#include "Shell/OVLImagesU.h"
#include "Shell/OVLSplashScreenU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"

#include "platform/widgets/OVLPopupEdit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- linked-items broadcaster -----------------------------------------------------------------------

struct TRecordingPanel final : IClassifierItemLinksDisplayServiceImpl {
  // The log is held by reference, so several panels write to one list and the order between them
  // can be compared.
  TRecordingPanel(QStringList& ALog, QString AName) : Log(ALog), Name(std::move(AName)) {}
  void DoShowItems(TBaseClassifierItem*, const QList<TBaseClassifierItem*>& ALinkedItems) override {
    Log << Name + u" show "_s + QString::number(ALinkedItems.size());
  }
  void DoHideItems() override { Log << Name + u" hide"_s; }
  QStringList& Log;
  QString Name;
};

class LinksDisplayTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the controller is released while the log
  // its panels refer to still exists. The next test starts with no services.
  void TearDown() override { TClassifierItemLinksDisplayController::ReleaseInstance(); }
  TClassifierItemLinksDisplayController* Controller() { return ClassifierItemLinksDisplayController(); }
  QStringList Log;
};

TEST_F(LinksDisplayTest, RegistersOnceAndBroadcastsInRegistrationOrder) {
  auto main = std::make_shared<TRecordingPanel>(Log, u"main"_s);
  auto modal = std::make_shared<TRecordingPanel>(Log, u"modal"_s);
  Controller()->RegisterDisplayService(main);
  Controller()->RegisterDisplayService(main);
  Controller()->RegisterDisplayService(modal);
  // Three calls but two services: the repeat of the first panel is not counted.
  EXPECT_EQ(Controller()->ServiceCount(), 2);
  // The recording panel only counts the linked items, so null pointers will do: two of them give
  // "show 2".
  Controller()->Show(nullptr, {nullptr, nullptr});
  Controller()->Hide();
  EXPECT_EQ(Log, (QStringList{u"main show 2"_s, u"modal show 2"_s, u"main hide"_s, u"modal hide"_s}));
  // One unregister removes the twice-registered panel.
  Controller()->UnRegisterDisplayService(main);
  Log.clear();
  Controller()->Show(nullptr, {});
  EXPECT_EQ(Log, (QStringList{u"modal show 0"_s}));
}

TEST_F(LinksDisplayTest, NothingRegisteredOrUnknownPanelChangesNothing) {
  Controller()->Show(nullptr, {});
  Controller()->Hide();
  Controller()->UnRegisterDisplayService(std::make_shared<TRecordingPanel>(Log, u"never"_s));
  EXPECT_EQ(Controller()->ServiceCount(), 0);
  EXPECT_TRUE(Log.isEmpty());
}

TEST_F(LinksDisplayTest, APanelMayUnregisterItselfWhileItHides) {
  struct TSelfRemoving final : IClassifierItemLinksDisplayServiceImpl {
    // A weak pointer, since a shared pointer to itself would keep the panel alive for good.
    std::weak_ptr<IClassifierItemLinksDisplayServiceImpl> Self;
    int Hidden = 0;
    void DoShowItems(TBaseClassifierItem*, const QList<TBaseClassifierItem*>&) override {}
    void DoHideItems() override {
      ++Hidden;
      // Takes the panel out of the controller's list while Hide() is still going through the
      // panels.
      ClassifierItemLinksDisplayController()->UnRegisterDisplayService(Self.lock());
    }
  };
  auto first = std::make_shared<TSelfRemoving>();
  first->Self = first;
  auto second = std::make_shared<TSelfRemoving>();
  second->Self = second;
  Controller()->RegisterDisplayService(first);
  Controller()->RegisterDisplayService(second);
  Controller()->Hide();
  // Exactly one call each: the first panel's removal must not make the broadcast skip the second,
  // nor call either one twice.
  EXPECT_EQ(first->Hidden, 1);
  EXPECT_EQ(second->Hidden, 1);
  EXPECT_EQ(Controller()->ServiceCount(), 0);
}

// ---- layout routine ---------------------------------------------------------------------------------

TEST(UpdateComponentsLayoutTest, EditorsFillTheirPanelsAndDesignerTextIsCleared) {
  QWidget form;
  auto* first = new QWidget(&form);
  auto* named = new TOVLPopupEdit(first);
  named->setObjectName(u"pedtVoltage"_s);
  // Text equal to the object name counts as left over from the designer and is cleared. The second
  // edit's text differs from its name and must survive.
  named->SetText(u"pedtVoltage"_s);
  auto* second = new QWidget(&form);
  auto* filled = new TOVLPopupEdit(second);
  filled->setObjectName(u"pedtObjects"_s);
  filled->SetText(u"ПС-1"_s);
  auto* third = new QWidget(&form);
  auto* edit = new QLineEdit(third);
  auto* fourth = new QWidget(&form);
  new QLabel(u"Напряжение"_s, fourth);

  UpdateComponentsLayout(&form);

  EXPECT_TRUE(named->Text().isEmpty());
  EXPECT_EQ(filled->Text(), u"ПС-1"_s);
  for (QWidget* panel : {first, second, third}) {
    ASSERT_NE(panel->layout(), nullptr);
    // The margins are left, top, right and bottom, so the editor is set in by 10 on the left and
    // by 3 on the other sides.
    EXPECT_EQ(panel->layout()->contentsMargins(), QMargins(10, 3, 3, 3));
  }
  // indexOf gives -1 for a widget outside the layout, so 0 shows that the edit was really put into
  // it.
  EXPECT_EQ(third->layout()->indexOf(edit), 0);
  EXPECT_EQ(fourth->layout(), nullptr);  // a label is left alone
  // The popup edits' own line edits are not laid out again.
  EXPECT_EQ(named->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

// ---- item images ------------------------------------------------------------------------------------

TEST(ClassifierImageTest, IndexByClass) {
  // The classifiers are declared ahead of the cases, which hold only plain pointers to their
  // items, and so outlive them.
  TOVLTESNEnterprises systems;
  auto* system = static_cast<TOVLTESNEnterprise*>(systems.AddRootItem());
  auto* enterprise = static_cast<TOVLTESNEnterprise*>(systems.AddRootItem());
  // Both items have the same class. Only this flag separates the enterprise (1) from the power
  // system (2), so the class alone cannot decide the image.
  enterprise->SetIsEnterprise(true);
  TOVLOrganizations organizations;
  TOVLEnergyObjects objects;
  TOVLPrimaryEquipments equipments;
  TOVLVoltageClassifier voltages;
  struct TCase {
    const char* Name;
    const TBaseClassifierItem* Item;
    int Index;
  };
  const TCase cases[] = {
      {"energy object", objects.Add(), 0},
      {"enterprise", enterprise, 1},
      {"power system", system, 2},
      {"organisation", organizations.AddRootItem(), 3},
      {"primary equipment", equipments.Add(), 4},
      {"voltage", voltages.Add(), -1},
      {"no item", nullptr, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(OVLGetImageIndexByClassifierItem(c.Item), c.Index) << c.Name;

  QStandardItemModel model(2, 1);
  // Only the first row carries an item under this role. The second row has no data and the last
  // index is invalid, and both must give -1.
  model.setData(model.index(0, 0), ObjectToVar(enterprise), OVLClassifierItemRole);
  EXPECT_EQ(OVLGetImageIndexByTreeListNode(model.index(0, 0)), 1);
  EXPECT_EQ(OVLGetImageIndexByTreeListNode(model.index(1, 0)), -1);
  EXPECT_EQ(OVLGetImageIndexByTreeListNode(QModelIndex()), -1);
}

// ---- splash singleton -------------------------------------------------------------------------------

TEST(SplashSingletonTest, ShowsTheProgramVersionAndIgnoresStatusAfterHide) {
  // The version belongs to the whole application, so it is kept here and put back at the end for
  // the tests that follow.
  const QString version = QCoreApplication::applicationVersion();
  // Set before the splash screen is shown, as its label has to contain this version.
  QCoreApplication::setApplicationVersion(u"7.0.0.0"_s);
  OVLSplashScreen()->ShowSplashScreen();
  ASSERT_NE(OVLSplashScreen()->SplashForm(), nullptr);
  EXPECT_EQ(OVLSplashScreen()->SplashForm()->VersionLabel()->text(), u"Версия 7.0.0.0 ВК7"_s);
  OVLSplashScreen()->HideSplashScreen();
  // A late status message must neither fail nor bring the form back, so the form is still null
  // afterwards.
  OVLSplashScreen()->UpdateStatusStr(u"Загрузка данных ..."_s);
  EXPECT_EQ(OVLSplashScreen()->SplashForm(), nullptr);
  TOVLSplashScreen::ReleaseInstance();
  QCoreApplication::setApplicationVersion(version);
}

}  // namespace
