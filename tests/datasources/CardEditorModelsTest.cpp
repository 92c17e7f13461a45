// The grid models the card editor's parts stand on, driven as the dialog and the grids drive them: the
// short-circuit dialog's copies with the "Нет КЗ" rules, the count check and OK into the editor's list;
// the staff culpability grid over the three card kinds' controllers.

#include "DataSources/OVLShortCircuitDataSourceU.h"
#include "DataSources/OVLStaffCulpabilityItemModelU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"

#include "cards/CardsModelFixture.h"
#include "platform/messages/OVLMessageService.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Sets up one editor list with a single changed-copy wrapper around a stored short circuit (form
// К1, place ВЛ) and a function card pointing at it. Tests open a source over that list and watch
// which of the layers an edit reaches.
class ShortCircuitDialogSourceTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first; the two books are registered on top of what it prepares and
    // must exist before their Get calls.
    CardsModelFixture::SetUp();
    TBaseClassifier::Register<TOVLShortCircuitForms>();
    TBaseClassifier::Register<TOVLShortCircuitPlaces>();
    auto* forms = ClassifiersController()->Get<TOVLShortCircuitForms>();
    auto* places = ClassifiersController()->Get<TOVLShortCircuitPlaces>();
    K1 = OVLNamedItem<TOVLShortCircuitForm>(forms->Add(), u"К1"_s, NextID());
    // Only this form gets a name, so it is listed as "К1 (Однофазное)" while the other shows its
    // bare short name.
    K1->SetName(u"Однофазное"_s);
    NoFault = OVLNamedItem<TOVLShortCircuitForm>(forms->Add(), u"Нет КЗ"_s, NextID());
    Line = OVLNamedItem<TOVLShortCircuitPlace>(places->Add(), u"ВЛ"_s, NextID());
    NoPlace = OVLNamedItem<TOVLShortCircuitPlace>(places->Add(), u"Без КЗ"_s, NextID());
    Event = NewEventCard(NextID());
    TOVLShortCircuit* stored = NewShortCircuit(Event);
    stored->SetID(NextID());
    stored->SetShortCircuitForm(K1);
    stored->SetShortCircuitPlace(Line);
    // The wrapper holds the edited values apart from the stored object, which remains reachable
    // through GetOriginalShortCircuit.
    Editor.push_back(std::make_unique<TShortCircuitMod>(stored));
    FuncCard.SetShortCircuit(Editor[0].get());
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, before the base fixture takes down its own part.
    TBaseClassifier::Unregister<TOVLShortCircuitPlaces>();
    TBaseClassifier::Unregister<TOVLShortCircuitForms>();
    CardsModelFixture::TearDown();
  }

  TOVLShortCircuitForm* K1 = nullptr;
  TOVLShortCircuitForm* NoFault = nullptr;
  TOVLShortCircuitPlace* Line = nullptr;
  TOVLShortCircuitPlace* NoPlace = nullptr;
  TOVLEventCard* Event = nullptr;
  TShortCircuitModList Editor;
  TFuncCardMod FuncCard;
  // Collects the messages the source reports, so tests can read their texts.
  TScopedMessageSink Messages;
};

using Source = TOVLShortCircuitDataSource;

TEST_F(ShortCircuitDialogSourceTest, NoFaultSetsItsPlaceAndZeroAndLeavingItClearsThePlace) {
  Source source(Event, &Editor);
  // Checks the model's consistency as its signals arrive. Declared after the source, so it is
  // destroyed before the model it watches.
  QAbstractItemModelTester tester(&source);
  EXPECT_EQ(source.GetFormTexts(), (QStringList{u"К1 (Однофазное)"_s, u"Нет КЗ"_s}));
  EXPECT_EQ(source.IndexOfSource(FuncCard.GetShortCircuit()), 0);
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitForm), u"К1 (Однофазное)"_s);

  // Choosing this one text changes three cells: the form, the place, which becomes "Без КЗ", and
  // the count, which drops from 1 to 0.
  source.SetValue(0, Source::cShortCircuitForm, u"Нет КЗ"_s);
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitPlace), u"Без КЗ"_s);
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitCount), 0);
  EXPECT_EQ(source.GetRecord(0)->GetOperation(), opUpdate);

  // Going back does not restore the earlier place ВЛ: the place is emptied and shows a dash, and
  // the count returns to 1.
  source.SetValue(0, Source::cShortCircuitForm, u"К1 (Однофазное)"_s);
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitPlace), u"-"_s);
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitCount), 1);
  EXPECT_EQ(Editor[0]->GetShortCircuitForm(), K1) << "the editor's list waits for OK";
}

TEST_F(ShortCircuitDialogSourceTest, WithoutTheSpecialPlaceNothingChangesByItself) {
  // Removed before the source is created. With no such place to set, the rule must leave both the
  // place and the count as they were.
  ClassifiersController()->Get<TOVLShortCircuitPlaces>()->DeleteItem(NoPlace);
  Source source(Event, &Editor);
  source.SetValue(0, Source::cShortCircuitForm, u"Нет КЗ"_s);
  EXPECT_EQ(source.GetRecord(0)->GetShortCircuitPlace(), Line);
  EXPECT_EQ(source.GetRecord(0)->GetShortCircuitCount(), 1);
}

TEST_F(ShortCircuitDialogSourceTest, ACountBelowZeroOrNoNumberIsRefusedAndTheCountStays) {
  Source source(Event, &Editor);
  // Covers both ways to fail: a number below zero and a text that is no number. Messages are
  // cleared each round so that exactly one is expected per attempt.
  for (const QString& bad : {u"-1"_s, u"два"_s}) {
    SCOPED_TRACE(bad.toStdString());
    Messages->Clear();
    EXPECT_FALSE(source.setData(source.index(0, Source::cShortCircuitCount), bad));
    ASSERT_EQ(Messages->Messages().size(), 1);
    EXPECT_EQ(Messages->Messages()[0].Text,
              u"Количество коротких замыканий должно быть положительным числом"_s);
    EXPECT_EQ(source.GetValue(0, Source::cShortCircuitCount), 1);
  }
  // A refused entry must not mark the record as changed, or OK would pass on an update that never
  // happened.
  EXPECT_EQ(source.GetRecord(0)->GetOperation(), opNone);
  EXPECT_TRUE(source.setData(source.index(0, Source::cShortCircuitCount), u"3"_s));
  EXPECT_EQ(source.GetValue(0, Source::cShortCircuitCount), 3);
}

TEST_F(ShortCircuitDialogSourceTest, OkNeedsAPlaceInEveryRecord) {
  Source source(Event, &Editor);
  const int row = source.CreateRecord();
  // The place is left out on purpose: it is the field that the message must name.
  source.SetValue(row, Source::cShortCircuitForm, u"К1 (Однофазное)"_s);
  // The second argument is the focused row, whose short circuit the card would receive. On refusal
  // nothing is handed over: the list keeps its one item and the card its pointer.
  EXPECT_FALSE(source.ApplyChanges(&FuncCard, row));
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"Не заполнено обязательное поле:\nМесто КЗ"_s);
  EXPECT_EQ(Editor.size(), 1u);
  EXPECT_EQ(FuncCard.GetShortCircuit(), Editor[0].get());
}

// Combines an update, an insert and a record that is created and dropped again. Row 0 and the
// created one remain, so OK turns the editor's list of one into a list of two.
TEST_F(ShortCircuitDialogSourceTest, OkHandsTheChangesToTheEditorsList) {
  Source source(Event, &Editor);
  source.SetValue(0, Source::cShortCircuitCount, 2);
  const int created = source.CreateRecord();
  source.SetValue(created, Source::cShortCircuitPlace, u"ВЛ"_s);
  const int dropped = source.CreateRecord();
  source.DeleteRecord(dropped);
  EXPECT_EQ(source.GetRecordCount(), 2);

  ASSERT_TRUE(source.ApplyChanges(&FuncCard, created));
  ASSERT_EQ(Editor.size(), 2u) << "a record created and deleted in one run leaves no trace";
  EXPECT_EQ(Editor[0]->GetShortCircuitCount(), 2);
  EXPECT_EQ(Editor[0]->GetOperation(), opUpdate);
  // Three layers hold the count: the dialog's copy and, after OK, the editor's item have 2, while
  // the stored object still has 1.
  EXPECT_EQ(Editor[0]->GetOriginalShortCircuit()->GetShortCircuitCount(), 1)
      << "the stored one waits for the save";
  EXPECT_EQ(Editor[1]->GetOperation(), opInsert);
  EXPECT_EQ(Editor[1]->GetShortCircuitPlace(), Line);
  EXPECT_EQ(FuncCard.GetShortCircuit(), Editor[1].get());
}

TEST_F(ShortCircuitDialogSourceTest, DeletingTheCardsShortCircuitAndOkWithoutFocusLeavesItWithout) {
  Source source(Event, &Editor);
  source.DeleteRecord(0);
  // Row -1 means that no record is focused, so the card is left without a short circuit.
  ASSERT_TRUE(source.ApplyChanges(&FuncCard, -1));
  // The deleted item stays in the editor's list, only marked, so that the deletion is still known
  // later. A new source must skip such items.
  EXPECT_EQ(Editor[0]->GetOperation(), opDelete);
  EXPECT_EQ(FuncCard.GetShortCircuit(), nullptr);
  Source again(Event, &Editor);
  EXPECT_EQ(again.GetRecordCount(), 0) << "a deleted item stays deleted in the next run";
}

class StaffCulpabilityModelTest : public CardsModelFixture {};

// The controller given to the model decides the ids of new rows: function card rows count down
// from -1, while the device card row gets 0.
TEST_F(StaffCulpabilityModelTest, NewRowsFollowTheirCardKind) {
  TOVLFunctionCardStaffCulpabilityController functionRows;
  TOVLSECardStaffCulpabilityController deviceRows;
  TOVLStaffCulpabilityItemModel function(functionRows), device(deviceRows);
  QAbstractItemModelTester tester(&function);
  // Sets the master key that new rows take over, here 12, with no rows to begin with.
  function.SetItems(12, TOVLStaffCulpabilityList());
  function.Add();
  function.Add();
  device.Add();
  EXPECT_EQ(function.GetRecord(0)->GetID(), -1);
  EXPECT_EQ(function.GetRecord(1)->GetID(), -2);
  EXPECT_EQ(function.GetRecord(1)->GetMasterKeyID(), 12);
  EXPECT_EQ(device.GetRecord(0)->GetID(), 0);
  // A new row already carries the default category; culpability and organization are empty and
  // show a dash, and an empty organization has no hint.
  EXPECT_EQ(function.GetCellText(0, TOVLStaffCulpabilityItemModel::cStaffCategory), u"00"_s);
  EXPECT_EQ(function.GetCellText(0, TOVLStaffCulpabilityItemModel::cStaffCulpability), u"-"_s);
  EXPECT_EQ(function.GetCellText(0, TOVLStaffCulpabilityItemModel::cOrganization), u"-"_s);
  EXPECT_EQ(function.GetCellHint(0, TOVLStaffCulpabilityItemModel::cOrganization), QString());
}

TEST_F(StaffCulpabilityModelTest, WithoutTheDefaultCategoryAddingFailsAndTheGridStays) {
  // Adding looks up the default category "00", so removing it from the book makes Add fail.
  Categories->DeleteItem(DefaultCategory);
  TOVLSETypeCardStaffCulpabilityController rows;
  TOVLStaffCulpabilityItemModel model(rows);
  try {
    model.Add();
    FAIL() << "a row came without category";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"В базе данных отсутствует значение справочника \"Категории персонала\" с "
              u"идентификатором \"00\", используемое по умолчанию."_s);
  }
  // The failure must come before the row enters the grid, leaving no half-filled row behind.
  EXPECT_EQ(model.GetRecordCount(), 0);
}

TEST_F(StaffCulpabilityModelTest, DeletingFocusesTheRowThatMovedIntoItsPlace) {
  TOVLFunctionCardStaffCulpabilityController rows;
  TOVLStaffCulpabilityItemModel model(rows);
  // The rows get the ids -1, -2 and -3. Deleting row 1 removes -2 and moves -3 up into its place,
  // so the focus stays on 1. Deleting row 1 again leaves nothing below it, hence -1.
  for (int i = 0; i < 3; ++i) model.Add();
  EXPECT_EQ(model.Delete(1), 1);
  EXPECT_EQ(model.GetRecord(1)->GetID(), -3);
  EXPECT_EQ(model.Delete(1), -1) << "the last row leaves no focus";
  EXPECT_EQ(model.GetRecordCount(), 1);
}

TEST_F(StaffCulpabilityModelTest, CellsWriteBackOnlyThroughModifyListItems) {
  TOVLFunctionCard* card = NewFunctionCard(nullptr, FunctionA, false, u"НО"_s);
  card->SetID(NextID());
  TOVLBaseStaffCulpability* stored = AddCulpability(card, Cause, DefaultCategory, nullptr);
  auto* type = NewOrganizationType(u"Сетевая"_s);
  auto* owner = NewOrganization(u"МЭС"_s, u"Магистральные сети"_s, type);
  TOVLFunctionCardStaffCulpabilityController rows;
  TOVLStaffCulpabilityItemModel model(rows);
  int changes = 0;
  // Attached before the rows are loaded, so loading counts as well: SetItems and SetCellItem
  // together bring the counter to 2.
  model.OnChanged = [&changes] { ++changes; };
  model.SetItems(card->GetID(), card->GetStaffCulpabilities());
  model.SetCellItem(0, TOVLStaffCulpabilityItemModel::cOrganization, owner);
  EXPECT_EQ(changes, 2);
  // The hint joins the organization's short name with its type; the full name "Магистральные сети"
  // does not appear.
  EXPECT_EQ(model.GetCellHint(0, TOVLStaffCulpabilityItemModel::cOrganization), u"МЭС (Сетевая)"_s);
  // The stored object is untouched by the edit, because the grid works on rows of its own.
  EXPECT_EQ(stored->GetOrganization(), nullptr);

  // The step that carries the grid's rows into the card. The result is read from the card's list
  // again instead of through the earlier pointer.
  model.ModifyListItems(*card);
  ASSERT_EQ(card->GetStaffCulpabilities().GetCount(), 1);
  EXPECT_EQ(card->GetStaffCulpabilities().GetItem(0)->GetOrganization(), owner);
  EXPECT_NE(card->GetStaffCulpabilities().GetItem(0), model.GetRecord(0)) << "the card keeps copies";
}

}  // namespace
