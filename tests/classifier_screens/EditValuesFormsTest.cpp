// The edit-values forms of energy objects and primary equipment over a seeded database: what OK writes,
// pushes and answers, what a refusal leaves (nothing in the database, the item in memory as before), and
// that the link buttons of the equipment form change nothing before OK.

#include "ClassifierScreens/OVLEnergyObjectEditValuesFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentEditValuesFormU.h"
#include "ComplexBooksFixture.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The organisations dialog of the authority buttons, answering with the given organisations.
class TScriptedOrganizationsDialog final : public IOVLHierarchySelectClassifierForm {
 public:
  // The list keeps the item pointers and not copies, so the items must outlive the dialog.
  explicit TScriptedOrganizationsDialog(QList<TBaseClassifierItem*> AnItems) {
    for (TBaseClassifierItem* item : AnItems) FItems.AddItem(item);
  }
  // Answers true at once without waiting for a user, so the form's add method goes straight on to
  // the selected items.
  bool ShowModal() override { return true; }
  const TOVLBaseItemList<TBaseClassifierItem>& GetSelectedItems() const override { return FItems; }

 private:
  TOVLBaseItemList<TBaseClassifierItem> FItems;
};

// Complex records are undone against the book of the active page.
class TActiveBook final : public IOVLActivePageClassifier {
 public:
  explicit TActiveBook(TClass AClass) : FClass(AClass) {}
  TClass GetActivePageClassifierClass() const override { return FClass; }

 private:
  TClass FClass;
};

// The energy object selector, the dialog factory and the active page are set through static or
// free functions, so they belong to no test object and stay set until something resets them. What
// the forms answer is gathered in FResults.
class EditValuesFormsTest : public TComplexBooksTest {
 protected:
  // The page is active only for the length of the undo. Resetting it to null keeps one book from
  // being taken for the active page by whatever the test does next.
  static void UndoIn(TClass ABook) {
    OVLSetActivePageClassifier(std::make_shared<TActiveBook>(ABook));
    OVLUndoController()->UndoLastAction();
    OVLSetActivePageClassifier(nullptr);
  }
  // Both hooks may hold lambdas with raw pointers to this test's items. Clearing them before the
  // base tears down keeps them out of the next test.
  void TearDown() override {
    TOVLPrimaryEquipmentEdValueForm::SetEnergyObjectSelector({});
    OVLSetHierarchySelectClassifierFormFactory({});
    TComplexBooksTest::TearDown();
  }
  // The result handler is attached before the item is loaded, so an answer given during loading
  // would be recorded too. It captures this, so the form must not outlive the test; the returned
  // unique_ptr, kept in a local, sees to that.
  template <class TForm>
  std::unique_ptr<TForm> FormFor(TBaseClassifierItem* AnItem) {
    auto form = std::make_unique<TForm>();
    form->FOnFormResult = [this](TCustomEditValuesForm*, int ACode) { FResults << ACode; };
    form->UpdateControls(CreateSelectionData(AnItem));
    return form;
  }
  // Looks the field up by object name and gives null if there is none, so the names used in the
  // tests must match those in the forms. The template keyword is needed because the type of AForm
  // depends on the parameter.
  template <class TForm>
  static QLineEdit* Edit(TForm* AForm, const QString& AName) {
    return AForm->template findChild<QLineEdit*>(AName);
  }
  static void ChooseEnergyObject(TOVLEnergyObject* AnObject) {
    // Stands in for the selection dialog: the object goes out through AResult, and true says that
    // a choice was made. It stays in place, so a second add picks the same object.
    TOVLPrimaryEquipmentEdValueForm::SetEnergyObjectSelector(
        [AnObject](QWidget*, TOVLEnergyObject*& AResult) {
          AResult = AnObject;
          return true;
        });
  }
  static void ChooseOrganizations(QList<TBaseClassifierItem*> AnItems) {
    // The list is captured by value, since the factory runs after this function has returned. The
    // filter and class arguments are ignored, so the given organisations come back whatever the
    // form asks for.
    OVLSetHierarchySelectClassifierFormFactory(
        [AnItems](QWidget*, bool, const TOVLItemFilter&, TClass, const QString&) {
          return std::make_unique<TScriptedOrganizationsDialog>(AnItems);
        });
  }

  // Answer codes in order of arrival: 1 after OK, 0 after cancel. An empty list means that the
  // form has not answered.
  QList<int> FResults;
};

TEST_P(EditValuesFormsTest, EnergyObjectOkWithoutChangesWritesNothingAndAnswersOne) {
  // A run where IsInstalled answers false returns here and counts as passed, not as failed.
  if (!IsInstalled()) return;
  auto form = FormFor<TOVLEnergyObjectsEdValueForm>(EnergyObject(1));
  // The third part of the code follows the dispatching organisation and the last is the short
  // name. Here it is ОДУ for organisation 3; after organisation 4 is saved, the same object reads
  // РДУ.
  EXPECT_EQ(Edit(form.get(), u"edtCode"_s)->text(), u"ОЭС.Свердл/Владелец/ОДУ/ПС-1"_s);
  EXPECT_EQ(Edit(form.get(), u"edtShortName"_s)->text(), u"ПС-1"_s);
  // Changed behind the form's back: a save would write the name in memory over it.
  Connection().Exec(u"UPDATE \"EnergyObject\" SET \"Name\" = 'снаружи' WHERE \"ID\" = 1"_s, {});
  form->OkButton()->click();
  EXPECT_EQ(Rows(u"SELECT \"Name\" FROM \"EnergyObject\" WHERE \"ID\" = 1"_s), QStringList{u"снаружи"_s});
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  EXPECT_EQ(FResults, QList<int>{1});
  EXPECT_TRUE(MessageTexts().isEmpty());
}

// The panel answers the keyboard as a dialog would: Enter or keypad Enter in any single-line field is
// OK, Esc is "Отмена", and a list keeps its Enter.
TEST_P(EditValuesFormsTest, EnterInAnySingleLineFieldIsOkAndEscIsCancel) {
  if (!IsInstalled()) return;
  // A failed ASSERT in here leaves the lambda only; the test then goes on with the next form.
  const auto check = [this](TComplexEditValuesFormBase* AForm) {
    AForm->show();
    // Widgets take keyboard focus only in the active window, and the focusWidget check below
    // depends on it.
    QApplication::setActiveWindow(AForm);
    QList<QWidget*> fields;
    for (QWidget* widget : AForm->findChildren<QWidget*>()) {
      if (widget->window() != AForm) continue;  // the popups' own search fields
      // A spin box contains a line edit of its own. That inner edit is skipped and the spin box
      // taken instead, so it is tried once; edits that accept no focus are left out.
      auto* edit = qobject_cast<QLineEdit*>(widget);
      if ((edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
           edit->focusPolicy() != Qt::NoFocus) ||
          qobject_cast<QAbstractSpinBox*>(widget))
        fields << widget;
    }
    // Without a lower bound, a form whose fields were not found would pass the loop untested.
    ASSERT_GE(fields.size(), 3);
    for (QWidget* field : fields) {
      SCOPED_TRACE(field->objectName().toStdString());
      // A disabled field cannot take focus, so the assertion on focusWidget would fail for it.
      if (!field->isEnabled()) continue;
      // Qt reports the main Enter and the keypad Enter as different keys, so handling one does not
      // cover the other.
      for (const auto& [key, modifiers] :
           {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Cleared before each press so that exactly one answer is expected: an Enter handled by
        // both the field and the form would give 1, 1 and fail.
        FResults.clear();
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, key, modifiers);
        EXPECT_EQ(FResults, QList<int>{1});
      }
      FResults.clear();
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Escape);
      // The button's shortcut clicks it after its press animation.
      EXPECT_TRUE(QTest::qWaitFor([this] { return !FResults.isEmpty(); }, 2000));
      EXPECT_EQ(FResults, QList<int>{0});
    }
    if (auto* grid = AForm->findChild<QTableView*>()) {
      FResults.clear();
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Return);
      // Checking without a wait is enough, because OK by Enter answers within the key click, as
      // the field checks above show.
      EXPECT_TRUE(FResults.isEmpty());
    }
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'\n').toStdString();
  };
  auto energyObject = FormFor<TOVLEnergyObjectsEdValueForm>(EnergyObject(1));
  check(energyObject.get());
  auto equipment = FormFor<TOVLPrimaryEquipmentEdValueForm>(Equipment(1));
  check(equipment.get());
  // What was typed is saved by Enter as by OK.
  QApplication::setActiveWindow(energyObject.get());
  // The equipment form was the last one active, so the first form has been activated again before
  // its field takes focus.
  Edit(energyObject.get(), u"edtName"_s)->setFocus();
  Edit(energyObject.get(), u"edtName"_s)->setText(u"Новое имя"_s);
  QTest::keyClick(Edit(energyObject.get(), u"edtName"_s), Qt::Key_Return);
  EXPECT_EQ(Rows(u"SELECT \"Name\" FROM \"EnergyObject\" WHERE \"ID\" = 1"_s), QStringList{u"Новое имя"_s});
  // A form goes as the pages' forms do, hidden: a shown window closing in its destructor would ask the
  // models of its lists, already gone, for their rows.
  energyObject->hide();
  equipment->hide();
}

TEST_P(EditValuesFormsTest, EnergyObjectChangeIsSavedWithOneUndoRecord) {
  if (!IsInstalled()) return;
  auto form = FormFor<TOVLEnergyObjectsEdValueForm>(EnergyObject(1));
  Edit(form.get(), u"edtName"_s)->setText(u"Новое имя"_s);
  // A plain field and a reference are changed together, to show that both go into one save and one
  // undo record.
  form->DispatchingOrganizationPopup()->SetSelectedItem(Organization(4));
  form->OkButton()->click();
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'\n').toStdString();
  EXPECT_EQ(Rows(u"SELECT \"Name\", \"DispatchingOrganizationID\" FROM \"EnergyObject\" WHERE \"ID\" = 1"_s),
            QStringList{u"Новое имя|4"_s});
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(FResults, QList<int>{1});
  EXPECT_EQ(Edit(form.get(), u"edtCode"_s)->text(), u"ОЭС.Свердл/Владелец/РДУ/ПС-1"_s)
      << "reloaded after save";
  // One undo has to bring back both columns: the name, and the organisation from 4 to 3.
  UndoIn(TOVLEnergyObjects::ClassInfo());
  EXPECT_EQ(Rows(u"SELECT \"Name\", \"DispatchingOrganizationID\" FROM \"EnergyObject\" WHERE \"ID\" = 1"_s),
            QStringList{u"Подстанция 1|3"_s});
}

// Every refusal leaves the database, the undo stack and the item in memory as before OK, shows its
// message, answers nothing and keeps what was typed.
TEST_P(EditValuesFormsTest, EnergyObjectRefusalsLeaveTheItemAsItWas) {
  if (!IsInstalled()) return;
  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObjectsEdValueForm*)> Enter;
    QString Message;
  };
  const QList<TCase> cases = {
      {"blank identifier",
       [](TOVLEnergyObjectsEdValueForm* AForm) {
         // Each case also types a valid new name, so a refusal that had applied part of the input
         // would show in the item's name or in its row.
         Edit(AForm, u"edtName"_s)->setText(u"Новое имя"_s);
         // Spaces alone count as no identifier.
         Edit(AForm, u"edtShortName"_s)->setText(u"   "_s);
       },
       u"Необходимо задать идентификатор"_s},
      {"identifier of another object with the same key",
       [](TOVLEnergyObjectsEdValueForm* AForm) {
         Edit(AForm, u"edtName"_s)->setText(u"Новое имя"_s);
         // Object 1 is ПС-1, and the clash is found although the case differs. The message quotes
         // the identifier as typed.
         Edit(AForm, u"edtShortName"_s)->setText(u"пс-1"_s);
       },
       u"Энергообъект \"пс-1\"\r\nс типом \"Подстанция\"\r\nс собственником \"ООО Владелец\"\r\nс "
       u"напряжением \"110 кВ\"\r\nуже существует в энергосистеме \"Свердловская\"."_s},
      {"no power system",
       [](TOVLEnergyObjectsEdValueForm* AForm) {
         Edit(AForm, u"edtName"_s)->setText(u"Новое имя"_s);
         // A new identifier that clashes with nothing, so the missing power system is what gets
         // refused. It also gives the rollback a short name to restore.
         Edit(AForm, u"edtShortName"_s)->setText(u"ПС-22"_s);
         AForm->TESNEnterprisePopup()->ClearSelection();
       },
       u"Необходимо задать энергосистему"_s},
  };
  // All cases edit object 2 in the same database, so each one relies on the previous refusal
  // having changed nothing.
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.Name);
    FMessages->Clear();
    FResults.clear();
    TOVLEnergyObject* object = EnergyObject(2);
    auto form = FormFor<TOVLEnergyObjectsEdValueForm>(object);
    testCase.Enter(form.get());
    // Read back before OK, so the later comparison also catches trimming: three spaces must still
    // be three spaces.
    const QString typed = Edit(form.get(), u"edtShortName"_s)->text();
    form->OkButton()->click();
    EXPECT_EQ(MessageTexts(), QStringList{testCase.Message});
    EXPECT_TRUE(FResults.isEmpty());
    EXPECT_EQ(OVLUndoController()->GetCount(), 0);
    EXPECT_EQ(object->GetShortName(), u"ПС-2"_s);
    EXPECT_EQ(object->GetName(), u"Подстанция 2"_s);
    EXPECT_EQ(object->GetTESNEnterprise(), System(2));
    EXPECT_EQ(
        Rows(
            u"SELECT \"Identifier\", \"Name\", \"TESNEnterpriseID\" FROM \"EnergyObject\" WHERE \"ID\" = 2"_s),
        QStringList{u"ПС-2|Подстанция 2|2"_s});
    EXPECT_EQ(Edit(form.get(), u"edtShortName"_s)->text(), typed);
    // If the index had kept the refused key, a search for ПС-2 would no longer find this object.
    EXPECT_EQ(ClassifiersController()->Get<TOVLEnergyObjects>()->FindByShortName(
                  u"ПС-2"_s, TShortNameComparison::CaseBlind),
              QList<TBaseClassifierItem*>{object})
        << "the short-name index follows the rollback";
  }
}

TEST_P(EditValuesFormsTest, EnergyObjectFormHoldsOnlyEnergyObjects) {
  if (!IsInstalled()) return;
  // A power system is selected in place of an energy object: the form stays empty and OK is
  // disabled until a fitting item arrives.
  auto form = FormFor<TOVLEnergyObjectsEdValueForm>(System(2));
  EXPECT_FALSE(form->GetHasSelectedItem());
  EXPECT_FALSE(form->OkButton()->isEnabled());
  EXPECT_TRUE(Edit(form.get(), u"edtShortName"_s)->text().isEmpty());
  form->UpdateControls(CreateSelectionData(EnergyObject(3)));
  EXPECT_TRUE(form->OkButton()->isEnabled());
  EXPECT_EQ(Edit(form.get(), u"edtShortName"_s)->text(), u"ПС-3"_s);
  Edit(form.get(), u"edtShortName"_s)->setText(u"правка"_s);
  // Cancel does not only answer 0, it also reloads the fields from the item, so the typed text is
  // gone.
  form->CancelButton()->click();
  EXPECT_EQ(Edit(form.get(), u"edtShortName"_s)->text(), u"ПС-3"_s);
  EXPECT_EQ(FResults, QList<int>{0});
}

TEST_P(EditValuesFormsTest, EquipmentListButtonsChangeNothingBeforeOk) {
  if (!IsInstalled()) return;
  TOVLPrimaryEquipment* line = Equipment(1);
  auto form = FormFor<TOVLPrimaryEquipmentEdValueForm>(line);
  ChooseEnergyObject(EnergyObject(3));
  form->AddEnergyObject();
  // The item starts with objects 1 and 2, so the form's working list now has three while the item
  // still has two.
  EXPECT_EQ(form->EnergyObjects().GetCount(), 3);
  EXPECT_TRUE(Edit(form.get(), u"edtCode"_s)->text().contains(u"ПС-3"_s)) << "the code follows the list";
  EXPECT_EQ(line->GetEnergyObjectCount(), 2) << "the item keeps its list until OK";

  // Another item shown and this one again: the working copy starts from the item, not from the edit.
  form->UpdateControls(CreateSelectionData(Equipment(2)));
  form->UpdateControls(CreateSelectionData(line));
  EXPECT_EQ(form->EnergyObjects().GetCount(), 2);

  form->AddEnergyObject();
  form->CancelButton()->click();
  EXPECT_EQ(line->GetEnergyObjectCount(), 2);
  EXPECT_EQ(form->EnergyObjects().GetCount(), 2);
  // Rows read as equipment|energy object: the line is linked to 1 and 2, the transformer to 3.
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s), (QStringList{u"1|1"_s, u"1|2"_s, u"2|3"_s}));
  EXPECT_EQ(FResults, QList<int>{0});
}

TEST_P(EditValuesFormsTest, EquipmentAuthorityOnlyChangeWritesOneLinkRowAndOneUndoRecord) {
  if (!IsInstalled()) return;
  TOVLPrimaryEquipment* line = Equipment(1);
  auto form = FormFor<TOVLPrimaryEquipmentEdValueForm>(line);
  ChooseOrganizations({Organization(4)});
  form->AddDispathersAuthority();
  // The new authority is so far only in the form's list; the item gets it on OK.
  EXPECT_EQ(line->GetDispathersAuthorityItemCount(), 1);
  form->OkButton()->click();
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'\n').toStdString();
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_DispatchersAuthority"_s), (QStringList{u"1|3"_s, u"1|4"_s}));
  // The other link table must stay as it was, since only the authority list was changed.
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s), (QStringList{u"1|1"_s, u"1|2"_s, u"2|3"_s}));
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(line->GetDispathersAuthorityItemCount(), 2);
  EXPECT_EQ(FResults, QList<int>{1});

  UndoIn(TOVLPrimaryEquipments::ClassInfo());
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_DispatchersAuthority"_s), QStringList{u"1|3"_s});
}

TEST_P(EditValuesFormsTest, EquipmentAddedAndRemovedAgainPushesNothing) {
  if (!IsInstalled()) return;
  auto form = FormFor<TOVLPrimaryEquipmentEdValueForm>(Equipment(1));
  ChooseOrganizations({Organization(1)});
  form->AddTechnologicalAuthority();
  // Row 1 is selected next, and it exists only if the addition worked.
  ASSERT_EQ(form->TechnologicalAuthorities().GetCount(), 2);
  auto* grid = form->findChild<QTableView*>(u"grdTechnologicalAuthority"_s);
  // The added organisation is in the second row, after the original one. Removing it brings the
  // list back to its starting content, and OK then finds nothing to write, although two edits were
  // made.
  grid->setCurrentIndex(grid->model()->index(1, 0));
  form->DeleteTechnologicalAuthority();
  form->OkButton()->click();
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_TechnologicalAuthority"_s), QStringList{u"1|2"_s});
  EXPECT_EQ(FResults, QList<int>{1});
}

TEST_P(EditValuesFormsTest, EquipmentWithoutEnergyObjectsIsRefusedWithTheDatabaseUnchanged) {
  if (!IsInstalled()) return;
  TOVLPrimaryEquipment* transformer = Equipment(2);
  auto form = FormFor<TOVLPrimaryEquipmentEdValueForm>(transformer);
  // A valid change next to the refused one: if the name were saved before the list is checked, the
  // row or the item would show it.
  Edit(form.get(), u"edtName"_s)->setText(u"Новое имя"_s);
  auto* grid = form->findChild<QTableView*>(u"grdEnergyObjects"_s);
  form->DeleteEnergyObject();
  EXPECT_EQ(form->EnergyObjects().GetCount(), 1) << "no focused row: nothing removed";
  // Deleting works on the grid's current row, so the row has to be made current first. This
  // empties the list, which OK then refuses.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  form->DeleteEnergyObject();
  form->OkButton()->click();
  EXPECT_EQ(MessageTexts(), QStringList{u"Должен быть задан хотябы один энергообъект"_s});
  EXPECT_TRUE(FResults.isEmpty());
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s), (QStringList{u"1|1"_s, u"1|2"_s, u"2|3"_s}));
  EXPECT_EQ(Rows(u"SELECT \"Name\" FROM \"PrimaryEquipment\" WHERE \"ID\" = 2"_s),
            QStringList{u"Трансформатор 1"_s});
  EXPECT_EQ(transformer->GetEnergyObjectCount(), 1);
  EXPECT_EQ(transformer->GetName(), u"Трансформатор 1"_s);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

// The TEST_P bodies above run only for the parameters that this line supplies, and it must name
// the same suite.
OVL_INSTANTIATE_DB_SUITE(EditValuesFormsTest);

}  // namespace
