// The merge dialogs of the four complex books over a seeded database: their texts and context fields,
// what "Объединить" refuses, what the ellipsis buttons ask the select dialogs for, and that a merge of
// device functions runs only once the dialog accepted the pair.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "MergeDialogsFixture.h"
#include "ModelServices/OVLObjectsMergerU.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// Energy objects ПС-1, ПС-2; primary equipment Л-1 (ПС-1), Л-2 (ПС-2), Л-3 (both), Л-4 (none: not
// filled); devices ШЭ-1, ШЭ-2 on ПС-1 and ШЭ-3 on ПС-2; functions 1 and 3 of ШЭ-1, 2 of ШЭ-2 (all three
// on Л-1), 4 of ШЭ-3 on Л-2.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Диспетчер', 'Д');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (1, 'ОДУ Юга', 'ОДУ', 0, 1);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (1, 'ЕЭС', 'ЕЭС', 0, FALSE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'ПС', 'ПС');
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 500);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (1, 'ПС Южная', 'ПС-1', 1, 1, 1, 1, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (2, 'ПС Северная', 'ПС-2', 1, 1, 1, 1, 1);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier") VALUES (1, 'Линии', 'ЛЭП');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID") VALUES (1, 'Линия 1', 'Л-1', 1, 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID") VALUES (2, 'Линия 2', 'Л-2', 1, 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID") VALUES (3, 'Линия 3', 'Л-3', 1, 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID") VALUES (4, 'Линия 4', 'Л-4', 1, 1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (2, 2);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (3, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (3, 2);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID", "ProducerID") VALUES (1, 'ШЭ2607', 'ШЭ2607', TRUE, 1, 1);
  INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'РЗ', 'РЗ', TRUE);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (2, 'ТЗНП', 'ТЗНП', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (1, 'ШЭ-1', 'ШЭ-1', 1, 1, 1, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (2, 'ШЭ-2', 'ШЭ-2', 1, 1, 1, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (3, 'ШЭ-3', 'ШЭ-3', 1, 2, 1, 1, '-');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (1, 'ф1', 'ф1', 1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (2, 'ф2', 'ф2', 2, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (3, 'ф3', 'ф3', 1, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (4, 'ф4', 'ф4', 3, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (2, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (3, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (4, 2);
)";

class ComplexMergeDialogsTest : public TMergeDialogsInstallationTest {
 protected:
  // The tables are named in the order in which the seed fills them, so a table comes after those
  // its rows refer to. The two link tables, PrimaryEquipment_EnergyObject and
  // SecondEquipment_PrimaryEquipments, are filled by the seed but are not in this list.
  ComplexMergeDialogsTest()
      : TMergeDialogsInstallationTest(
            QString::fromUtf16(KSeed),
            {u"OrganizationType"_s, u"Organization"_s, u"TESNEnterprise"_s, u"EnergyObjectType"_s,
             u"Voltage"_s, u"EnergyObject"_s, u"EquipmentGroup"_s, u"PrimaryEquipment"_s, u"Execution"_s,
             u"PanelName"_s, u"RegistrationGroup"_s, u"SecondEquipmentNames"_s, u"SecondEquipmentPanel"_s,
             u"SecondEquipment"_s}) {}
  // This lookup and the three after it ask the book on each call and keep no pointer. That matters
  // after a merge: the merged item is gone and the same call then gives nullptr, which the last
  // test of this suite relies on.
  static TBaseClassifierItem* EnergyObject(int AnID) {
    return ClassifiersController()->Get<TOVLEnergyObjects>()->GetItemByID(AnID);
  }
  static TBaseClassifierItem* Equipment(int AnID) {
    return ClassifiersController()->Get<TOVLPrimaryEquipments>()->GetItemByID(AnID);
  }
  static TBaseClassifierItem* Device(int AnID) {
    return ClassifiersController()->Get<TOVLSecondEquipmentPanels>()->GetItemByID(AnID);
  }
  static TBaseClassifierItem* Function(int AnID) {
    return ClassifiersController()->Get<TOVLSecondEquipments>()->GetItemByID(AnID);
  }
  // Makes a new, empty dialog for the kind. The caller owns it, so each table case starts without
  // the items, the result or the visibility of the case before.
  static std::unique_ptr<TOVLComplexObjectsMergeFrm> NewDialog(TOVLMergeDialogKind AKind) {
    switch (AKind) {
      case TOVLMergeDialogKind::EnergyObjects:
        return std::make_unique<TOVLEnergyObjectsMergeFrm>();
      case TOVLMergeDialogKind::PrimaryEquipments:
        return std::make_unique<TOVLPrimaryEquipmentsMergeFrm>();
      case TOVLMergeDialogKind::SecondEquipments:
        return std::make_unique<TOVLSecondEquipmentsMergeFrm>();
      // Stands for SecondEquipmentPanels and gives every path a return value. A kind added to the
      // enum needs its own case above, or it will open the device dialog.
      default:
        return std::make_unique<TOVLSecondEquipmentPanelsMergeFrm>();
    }
  }
  // Sets both sides through the ellipsis buttons, as the user chooses them.
  static void Choose(TOVLComplexObjectsMergeFrm& ADialog, TBaseClassifierItem* AFirst,
                     TBaseClassifierItem* ASecond) {
    // Side 0 is the main item and side 1 the merged one. Both are set on each call, so passing
    // nullptr empties a side and does not leave what it had.
    for (int side : {0, 1}) {
      TBaseClassifierItem* choice = side == 0 ? AFirst : ASecond;
      // One generic lambda serves all four select callbacks: auto*& binds to whichever item
      // pointer a callback fills, and the trailing pack swallows its filter argument. The cast
      // down from the base class is unchecked, so the caller must pass an item of the class that
      // the dialog works with. A null choice still answers true, which means "chosen, and empty"
      // and not "cancelled".
      const auto answer = [choice](auto*& AnItem, const auto*...) {
        AnItem = static_cast<std::remove_reference_t<decltype(AnItem)>>(choice);
        return true;
      };
      // The answer holds the choice by value, so the stored callbacks stay valid after this pass
      // of the loop ends. They also stay installed after Choose returns; a test that needs other
      // answers has to install its own.
      OVLMergeSelectDialogs() = {answer, answer, answer, answer};
      ADialog.SelectClick(side);
    }
  }
};

// Compares whole lists of texts, so a missing, extra or reordered context field fails as surely as
// a wrong caption. Expected values come from the seed: function 1 has the name ДЗ and sits on
// device ШЭ-1 of panel type ШЭ2607, which gives "ДЗ ШЭ-1 (ШЭ2607)".
TEST_P(ComplexMergeDialogsTest, EachDialogShowsItsTextsAndTheContextOfItsItems) {
  if (!IsInstalled()) return;
  struct TCase {
    TOVLMergeDialogKind Kind;
    QStringList Captions;  // window, group, main, merged, then each context field's caption
    TBaseClassifierItem* Main;
    QStringList Shown;  // the main item's text, then its context fields
  } cases[] = {
      {TOVLMergeDialogKind::EnergyObjects,
       {u"Объединение энергообъектов"_s, u"Энергообъекты"_s, u"Основной энергообъект"_s,
        u"Объединяемый энергообъект"_s},
       EnergyObject(1),
       {u"ПС-1"_s}},
      {TOVLMergeDialogKind::PrimaryEquipments,
       {u"Объединение первичного оборудования"_s, u"Первичное оборудование"_s,
        u"Основное первичное оборудование"_s, u"Объединяемое первичное оборудование"_s, u"Энергообъект"_s},
       Equipment(3),
       {u"Л-3"_s, u"ПС-1, ПС-2"_s}},
      {TOVLMergeDialogKind::SecondEquipments,
       {u"Объединение функций VOR"_s, u"Функции VOR"_s, u"Основная функция VOR"_s,
        u"Объединяемая функция VOR"_s, u"Устройство VOR"_s, u"Первичное оборудование"_s},
       Function(1),
       {u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"ШЭ-1 (ШЭ2607)"_s, u"Л-1"_s}},
      {TOVLMergeDialogKind::SecondEquipmentPanels,
       {u"Объединение устройств VOR"_s, u"Устройства VOR"_s, u"Основное устройство VOR"_s,
        u"Объединяемое устройство VOR"_s, u"Энергообъект"_s},
       Device(3),
       {u"ШЭ-3 (ШЭ2607)"_s, u"ПС-2"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Captions.first().toStdString());
    std::unique_ptr<TOVLComplexObjectsMergeFrm> dialog = NewDialog(c.Kind);
    QStringList captions{dialog->windowTitle(), dialog->GroupBox()->title(), dialog->FirstCaption()->text(),
                         dialog->SecondCaption()->text()};
    // The dialog's own number of context fields drives the loop. The function dialog has two, so
    // lblContext1_0 and lblContext1_1 are read and the list ends with six captions; the energy
    // object dialog has none and stays at four.
    for (int i = 0; i < dialog->ContextEdits(0).size(); ++i)
      captions << dialog->findChild<QLabel*>(u"lblContext1_%1"_s.arg(i))->text();
    EXPECT_EQ(captions, c.Captions);
    // Empty sides until the merger preselects the main item.
    EXPECT_EQ(dialog->ObjectEdit(0)->Text(), QString());
    // Only the main side gets an item. The merged side is answered with nullptr, so its context
    // fields must still be blank below.
    Choose(*dialog, c.Main, nullptr);
    QStringList shown{dialog->ObjectEdit(0)->Text()};
    for (QLineEdit* field : dialog->ContextEdits(0)) shown << field->text();
    // Equipment 3 is linked to both substations, so its single context field joins them as "ПС-1,
    // ПС-2".
    EXPECT_EQ(shown, c.Shown);
    for (QLineEdit* field : dialog->ContextEdits(1)) EXPECT_EQ(field->text(), QString());
  }
}

// Each kind of dialog gets a missing item, the same item twice, pairs that break its own rule, and
// a pair it accepts. The device case with both sides empty also fixes the order of the checks:
// nullptr equals nullptr, yet the text must be the one for a missing item, so that check comes
// before the one for equal items.
TEST_P(ComplexMergeDialogsTest, PairsAreRefusedWithTheTextOfTheFirstFailingCheck) {
  if (!IsInstalled()) return;
  using K = TOVLMergeDialogKind;
  // Functions 1 and 2 share the equipment Л-1 but sit on devices ШЭ-1 and ШЭ-2, so it is the
  // device that makes the dialog refuse them. Functions 1 and 3 share both and pass. Devices 1 and
  // 3 stand on ПС-1 and ПС-2 and are refused, while 1 and 2 are both on ПС-1.
  struct TCase {
    const char* Name;
    K Kind;
    TBaseClassifierItem* Main;
    TBaseClassifierItem* Merged;
    QString Message;  // empty: accepted
  } cases[] = {
      {"energy objects, one missing", K::EnergyObjects, EnergyObject(1), nullptr,
       u"Должны быть выбраны оба энергообъекта"_s},
      {"energy objects, the same", K::EnergyObjects, EnergyObject(1), EnergyObject(1),
       u"Должны быть выбраны два разных энергообъекта"_s},
      {"energy objects", K::EnergyObjects, EnergyObject(1), EnergyObject(2), {}},
      {"equipment, one missing", K::PrimaryEquipments, nullptr, Equipment(1),
       u"Должны быть выбраны оба первичных оборудования"_s},
      {"equipment, the same", K::PrimaryEquipments, Equipment(2), Equipment(2),
       u"Должны быть выбраны две разных единицы первичного оборудования"_s},
      {"equipment without energy objects", K::PrimaryEquipments, Equipment(1), Equipment(4),
       u"Должны быть заполнены обязательные поля во втором выбранном элементе"_s},
      {"equipment", K::PrimaryEquipments, Equipment(1), Equipment(2), {}},
      {"functions, one missing", K::SecondEquipments, Function(1), nullptr,
       u"Должны быть выбраны обе функции VOR"_s},
      {"functions, the same", K::SecondEquipments, Function(1), Function(1),
       u"Должны быть выбраны две разных функции VOR"_s},
      {"functions of two devices", K::SecondEquipments, Function(1), Function(2),
       u"Можно объединять функции только в пределах первичного оборудования и устройства VOR"_s},
      {"functions of one device", K::SecondEquipments, Function(1), Function(3), {}},
      {"devices, one missing", K::SecondEquipmentPanels, nullptr, nullptr,
       u"Должны быть выбраны оба устройства VOR"_s},
      {"devices, the same", K::SecondEquipmentPanels, Device(2), Device(2),
       u"Должны быть выбраны два разных устройства VOR"_s},
      {"devices of two energy objects", K::SecondEquipmentPanels, Device(1), Device(3),
       u"Можно объединять устройства только в пределах одного энергообъекта"_s},
      {"devices of one energy object", K::SecondEquipmentPanels, Device(1), Device(2), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The message list outlives a single case, so without this a refusal would still be there when
    // the next pair is checked.
    FMessages->Clear();
    std::unique_ptr<TOVLComplexObjectsMergeFrm> dialog = NewDialog(c.Kind);
    // Shown without a modal loop, so the click below returns here at once. The dialog must be
    // visible beforehand, or the check that a refusal leaves it open would mean nothing.
    dialog->show();
    Choose(*dialog, c.Main, c.Merged);
    dialog->MergeButton()->click();
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(FMessages->Messages().isEmpty());
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
    } else {
      // The list must hold exactly one text: the checks stop at the first failure and do not pile
      // up messages.
      EXPECT_EQ(Texts(*FMessages), QStringList{c.Message});
      EXPECT_TRUE(dialog->isVisible());
    }
  }
}

// Replaces the select dialogs with a recorder and looks at what the function and device dialogs
// hand to it. The steps build on each other: each SelectClick starts from the items left by the
// one before, and the variable answer decides whether the pick is taken or cancelled.
TEST_P(ComplexMergeDialogsTest, TheMergedSideOffersOnlyWhatMayBeMergedWithTheMainItem) {
  if (!IsInstalled()) return;
  // What the select dialog was asked for: the side's item and the filter data's lists.
  struct TAsked {
    TBaseClassifierItem* Current = nullptr;
    bool Filtered = false;
    QStringList Offered, Excluded;
    int Count = 0;
  } asked;
  // Generic because the filters return lists of different item classes; each element converts to
  // the base pointer that the display text needs.
  const auto names = [](const auto& AList) {
    QStringList texts;
    for (TBaseClassifierItem* item : AList) texts << OVLGetDisplayText(item);
    return texts;
  };
  // Captured by reference, so assigning it between clicks changes what the installed callbacks do.
  // Null means that the user cancelled.
  TBaseClassifierItem* answer = nullptr;
  // Count adds up over the calls, while the other fields describe the latest call only.
  const auto select = [&](auto*& AnItem, const auto* AFilter) {
    ++asked.Count;
    // Read before the answer is written below, so it is the item that the side held when the
    // button was pressed.
    asked.Current = AnItem;
    asked.Filtered = AFilter != nullptr;
    // A call without a filter fills neither list, so leftovers of the previous call have to go
    // first.
    asked.Offered.clear();
    asked.Excluded.clear();
    // The function and device selectors pass different filter classes. The choice is made at
    // compile time because each branch calls the methods of its own filter class, and the branch
    // not taken is not instantiated.
    if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(AFilter)>>,
                                 TOVLSecondEquipmentSelectorFilter>) {
      if (AFilter) {
        asked.Offered = names(AFilter->PrimaryEquipments());
        asked.Excluded = names(AFilter->ExcludeSecondEquipments());
      }
    } else if (AFilter) {
      asked.Offered = names(AFilter->EnergyObjects());
    }
    // Leaves AnItem as it was and reports a cancel, which the dialog must take as "keep the
    // present item".
    if (!answer) return false;
    AnItem = static_cast<std::remove_reference_t<decltype(AnItem)>>(answer);
    return true;
  };
  // Only these two callbacks are replaced, since the test clicks only in the function and the
  // device dialog.
  OVLMergeSelectDialogs().SelectSecondEquipment = select;
  OVLMergeSelectDialogs().SelectSecondEquipmentPanel = select;

  TOVLSecondEquipmentsMergeFrm functions;
  functions.SelectClick(1);  // no main function yet: offered unfiltered, nothing fails
  EXPECT_EQ(asked.Count, 1);
  EXPECT_FALSE(asked.Filtered);
  functions.SetFirstSecondEquipment(Function(1));
  answer = Function(3);
  functions.SelectClick(1);
  EXPECT_TRUE(asked.Filtered);
  EXPECT_EQ(asked.Current, nullptr);
  EXPECT_EQ(asked.Offered, QStringList{u"Л-1"_s});
  // The main function itself is kept out of the offer, so it can't be picked as its own partner,
  // which the merge button would refuse.
  EXPECT_EQ(asked.Excluded, QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s});
  EXPECT_EQ(functions.ObjectEdit(1)->Text(), u"ТЗНП ШЭ-1 (ШЭ2607)"_s);
  answer = nullptr;  // cancelled: the side keeps its item
  functions.SelectClick(1);
  EXPECT_EQ(asked.Current, Function(3));
  EXPECT_EQ(functions.ObjectEdit(1)->Text(), u"ТЗНП ШЭ-1 (ШЭ2607)"_s);
  // The answer is still null here, so this click only records the request for the main side and
  // changes nothing in the dialog.
  functions.SelectClick(0);
  EXPECT_FALSE(asked.Filtered);  // the main side is never narrowed
  EXPECT_EQ(asked.Current, Function(1));

  TOVLSecondEquipmentPanelsMergeFrm devices;
  // Device 1 stands on ПС-1, so that is the one energy object the device selector may offer, in
  // line with the rule that devices merge only within one energy object.
  devices.SetFirstPanel(Device(1));
  devices.SelectClick(1);
  EXPECT_TRUE(asked.Filtered);
  EXPECT_EQ(asked.Offered, QStringList{u"ПС-1"_s});
}

// Swapping must carry the empty side over as well. Afterwards the main side is empty in the items,
// the text and the context fields, and a merge is refused as for any pair with a missing item.
TEST_P(ComplexMergeDialogsTest, SwapMovesAnEmptyMergedSideToTheMainSide) {
  if (!IsInstalled()) return;
  TOVLSecondEquipmentsMergeFrm dialog;
  dialog.show();
  dialog.SetFirstSecondEquipment(Function(1));
  dialog.SwapButton()->click();
  TBaseClassifierItem* first = nullptr;
  TBaseClassifierItem* second = nullptr;
  // Reads the items themselves through out parameters, so the swap is checked in the dialog's
  // state and not just in the texts it shows.
  dialog.GetSecondEquipments(first, second);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, Function(1));
  EXPECT_EQ(dialog.ObjectEdit(0)->Text(), QString());
  EXPECT_EQ(dialog.ContextEdits(1).value(0)->text(), u"ШЭ-1 (ШЭ2607)"_s);
  dialog.MergeButton()->click();
  EXPECT_EQ(Texts(*FMessages), QStringList{u"Должны быть выбраны обе функции VOR"_s});
}

// Runs the merger as a command would: it opens its own modal dialog and returns only once that is
// closed. The test then compares the return value, the database rows and the book in memory, which
// must all tell the same story.
TEST_P(ComplexMergeDialogsTest, FunctionsMergeOnlyAfterTheDialogAcceptedThePair) {
  if (!IsInstalled()) return;
  struct TCase {
    const char* Name;
    bool Ok;
  } cases[] = {{"cancelled", false}, {"accepted", true}};
  // The cancelled case has to come first. The accepted one removes function 3, which both cases
  // choose as the merged item.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FMessages->Clear();
    // MergeSecondEquipments below blocks in the dialog's event loop, so the script is queued
    // beforehand and runs inside that loop. It may capture by reference because the call ends
    // within the same pass.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TOVLSecondEquipmentsMergeFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The merger has already put the function it was called with on the main side before the
      // user does anything.
      EXPECT_EQ(dialog->ObjectEdit(0)->Text(), u"ДЗ ШЭ-1 (ШЭ2607)"_s);
      Choose(*dialog, Function(1), Function(2));
      dialog->MergeButton()->click();  // another device: refused, the dialog stays
      EXPECT_TRUE(dialog->isVisible());
      Choose(*dialog, Function(1), Function(3));
      (c.Ok ? dialog->MergeButton() : dialog->CancelButton())->click();
    });
    // The return value follows the user's final answer; the refused attempt in between does not
    // count as either outcome.
    EXPECT_EQ(OVLObjectsMerger()->MergeSecondEquipments(Function(1)), c.Ok);
    EXPECT_EQ(Texts(*FMessages),
              QStringList{
                  u"Можно объединять функции только в пределах первичного оборудования и устройства VOR"_s});
    // The seed has four functions. Accepting merges 3 into 1 and leaves three rows; cancelling
    // leaves all four, even though a valid pair had been chosen.
    EXPECT_EQ(Rows(u"SecondEquipment"_s), c.Ok ? 3 : 4);
    EXPECT_EQ(Function(3) == nullptr, c.Ok);
  }
}

// The tests are written with TEST_P, so their bodies run only through an instantiation such as
// this one.
OVL_INSTANTIATE_DB_SUITE(ComplexMergeDialogsTest);

}  // namespace
