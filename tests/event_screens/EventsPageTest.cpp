// The events page: the texts of both grids' columns, the filters applied through the provider, the
// selection kept and set by card, the footer rebuilt after reference-book pages, the layouts per grid.

#include "event_screens/EventsPageFixture.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTest>

namespace {

using TMaster = TOVLEventCardGridDataSource;
using TDetail = TOVLFunctionCardDataSource;

class EventsPageTest : public EventsPageFixture {};

QStringList MasterTexts(const TOVLEventCardClassifierForm& APage, int ARecord) {
  QStringList texts;
  for (int column = 0; column < TMaster::ColumnCount; ++column)
    texts << APage.dsEventCard->GetValue(ARecord, column).toString();
  return texts;
}

QStringList DetailTexts(const TOVLFunctionCardDataSource& ASource, int ARow) {
  QStringList texts;
  for (int column = 0; column < TDetail::ColumnCount; ++column)
    texts << ASource.GetValue(ARow, column).toString();
  return texts;
}

TEST_F(EventsPageTest, TheMasterColumnsShowEachCardsTexts) {
  // The line stands on two energy objects; the second has neither a power system nor an owner.
  Second->SetTESNEnterprise(nullptr);
  Second->SetManagingOrganization(nullptr);
  TOVLEventCard* full = Card(7, u"Отказ ДЗ"_s);
  full->SetExternalNumber(u"12"_s);
  full->SetNeedCorrect(true);
  full->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 9, 5));
  NewDeviceCard(full, DeviceA);
  NewDeviceCard(full, DeviceB);  // on the same energy object: named once
  NewDeviceCard(full, nullptr);  // skipped
  TOVLEventCard* bare = Card(8);
  bare->SetPrimaryEquipment(nullptr);
  TOVLPrimaryEquipment* noVoltage = NewEquipment(u"Т-1"_s, {});
  noVoltage->SetVoltage(nullptr);
  TOVLEventCard* transformer = Card(9);
  transformer->SetPrimaryEquipment(noVoltage);

  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  ASSERT_EQ(Listed(), (QList<int>{7, 8, 9}));
  EXPECT_EQ(MasterTexts(*page, RecordOf(full)),
            (QStringList{u"7"_s, u"12"_s, u"10.03.2026 09:05"_s, u"Свердл, Не определено"_s, u"Владелец, "_s,
                         u"ОДУ, ОДУ"_s, u"ПС-1"_s, u"Л-1"_s, u"110 кВ"_s, u"Отказ ДЗ"_s, u"true"_s}));
  EXPECT_EQ(MasterTexts(*page, RecordOf(bare)),
            (QStringList{u"8"_s, QString(), u"10.03.2026 12:00"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s,
                         u"Не определено"_s, u"-"_s, QString(), u"false"_s}));
  // Primary equipment without energy objects: empty texts; without a voltage: "-".
  EXPECT_EQ(MasterTexts(*page, RecordOf(transformer)).mid(3, 6),
            (QStringList{QString(), QString(), QString(), u"-"_s, u"Т-1"_s, u"-"_s}));

  EXPECT_EQ(page->dsEventCard->GetValue(0, TMaster::ColumnCount).toString(), u"Не определено"_s);
  EXPECT_TRUE(page->dsEventCard->GetValue(3, TMaster::clmnInternalNumber).isNull());
  // The flag is a check box without text.
  const QModelIndex flag = page->dsEventCard->IndexOfRecord(RecordOf(full), TMaster::clmnNeedCorrect);
  EXPECT_EQ(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_TRUE(flag.data(Qt::DisplayRole).isNull());
  EXPECT_EQ(page->dsEventCard->headerData(TMaster::clmnDispatchingOrganization, Qt::Horizontal).toString(),
            u"Уровень диспетчеризации"_s);
}

TEST_F(EventsPageTest, TheDetailColumnsShowEachFunctionCardsTexts) {
  TOVLEventCard* card = Card(7);
  TOVLFunctionCard* full = NewFunctionCard(card, FunctionA, false, u"П"_s);
  full->SetNumber(3);
  full->SetActuatedStageNumber(2);
  full->SetActuationCount(4);
  full->SetControlActionCapacity(0.5);
  TOVLShortCircuit* circuit = NewShortCircuit(card);
  circuit->SetShortCircuitForm(Form);
  circuit->SetShortCircuitPlace(Place);
  full->SetShortCircuit(circuit);
  AddCulpability(full, Cause, DefaultCategory, Owner);
  Reason->SetName(u"Старение изоляции"_s);
  full->GetTechnicalReasons().AddItem(Reason);
  full->GetTechnicalReasons().AddItem(OtherReason);
  TOVLFunctionCard* bare = NewFunctionCard(card, nullptr);
  bare->SetShortCircuit(NewShortCircuit(card));  // a short circuit without form and place

  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  TOVLFunctionCardDataSource& detail = *page->dsFunctionCard;
  // No card focused: no rows, and "-" for every value.
  EXPECT_EQ(detail.rowCount(), 0);
  EXPECT_EQ(DetailTexts(detail, 0), QStringList(TDetail::ColumnCount, u"-"_s));

  page->grdViewEventCard->SetFocusedRecordIndex(RecordOf(card));
  ASSERT_EQ(detail.rowCount(), 2);
  EXPECT_EQ(DetailTexts(detail, 0), (QStringList{u"3"_s, u"К1"_s, u"ВЛ"_s, u"СШ"_s, u"ШЭ2607"_s,
                                                 u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"2"_s, u"П"_s, u"4"_s, u"Ошибка"_s,
                                                 u"Владелец"_s, u"\"Старение (Старение изоляции)\",Обрыв"_s,
                                                 u"РЗ"_s, u"Шкаф"_s, u"0.5"_s, u"ПС-1"_s}));
  EXPECT_EQ(DetailTexts(detail, 1),
            (QStringList{u"0"_s, u"Не определено"_s, u"Не определено"_s, u"-"_s, u"-"_s, u"Не определено"_s,
                         u"1"_s, u"-"_s, u"1"_s, u"Не определено"_s, u"Не определено"_s, QString(), u"-"_s,
                         u"-"_s, u"0"_s, u"-"_s}));
  EXPECT_TRUE(detail.GetValue(2, TDetail::clmnDetailNumber).isNull());
  EXPECT_EQ(detail.GetValue(0, TDetail::ColumnCount).toString(), u"Не определено"_s);
}

TEST_F(EventsPageTest, TheEnabledFiltersDecideWhichCardsAreListed) {
  TOVLEventCard* morning = Card(1, u"Отключение, АПВ успешное"_s);
  morning->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 0, 0));
  TOVLEventCard* evening = Card(2, u"Отказ выключателя"_s);
  evening->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 23, 59, 59));
  TOVLEventCard* nextDay = Card(3);
  nextDay->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 11, 0, 0));
  NewFunctionCard(evening, FunctionA)->SetNumber(1);
  TOVLEventCardClassifierForm* page = NewPage();

  // Every filter off: every card, with all its function cards.
  page->UpdateUI();
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3}));
  // The end date counts to the end of its day.
  page->FFilterData->SetStartDate(TDateTime::EncodeDate(2026, 3, 10));
  page->FFilterData->SetEndDate(TDateTime::EncodeDate(2026, 3, 10));
  page->FFilterData->SetEnabled(true);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), (QList<int>{1, 2}));
  // An enabled extended filter without criteria filters nothing, not even the cards without sub-cards.
  page->FExtendedFilterData->SetEnabled(true);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), (QList<int>{1, 2}));
  // A function card number that no function card has empties the list.
  page->FExtendedFilterData->SetFuncCardNumber(9);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), QList<int>());
  // A disabled simple filter restricts nothing any more.
  page->FExtendedFilterData->SetFuncCardNumber(1);
  page->FFilterData->SetEnabled(false);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), (QList<int>{2}));
  page->FExtendedFilterData->SetEnabled(false);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3}));
}

TEST_F(EventsPageTest, AHeaderClickSortsByTheComparersOrderOfTheColumn) {
  struct TCardValues {
    int ID;
    QString External;
    QString Description;
    TDateTime Timestamp;
  };
  for (const TCardValues& values : {
           TCardValues{1, u"10"_s, u"трансформатор"_s, TDateTime::EncodeDateTime(2026, 3, 12, 8, 0)},
           TCardValues{2, u"9"_s, u"авария"_s, TDateTime::EncodeDateTime(2026, 3, 10, 8, 0)},
           TCardValues{3, u"б/н"_s, u"выключатель"_s, TDateTime::EncodeDateTime(2026, 3, 11, 8, 0)},
       }) {
    TOVLEventCard* card = Card(values.ID, values.Description);
    card->SetExternalNumber(values.External);
    card->SetTimestamp(values.Timestamp);
  }
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  struct TCase {
    int Column;
    Qt::SortOrder Order;
    QList<int> IDs;
  };
  const TCase cases[] = {
      // A number that is none counts as 0.
      {TMaster::clmnExternalNumber, Qt::AscendingOrder, {3, 2, 1}},
      {TMaster::clmnTimestamp, Qt::AscendingOrder, {2, 3, 1}},
      {TMaster::clmnTimestamp, Qt::DescendingOrder, {1, 3, 2}},
      {TMaster::clmnDescription, Qt::AscendingOrder, {2, 3, 1}},
      {TMaster::clmnInternalNumber, Qt::DescendingOrder, {3, 2, 1}},
  };
  for (const TCase& c : cases) {
    page->grdViewEventCard->sortByColumn(c.Column, c.Order);
    EXPECT_EQ(Listed(), c.IDs) << "column " << c.Column;
  }
  // A filter keeps the order of the sorted column.
  page->FFilterData->SetExternalNumber(u"9"_s);
  page->FFilterData->SetEnabled(true);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), QList<int>{2});
}

// The sort asks for the text of cards sharing what it is made of (the primary equipment, the one energy
// object of all the card's devices) once; every column must still sort as the texts shown.
TEST_F(EventsPageTest, EachTextColumnSortsAsItsTextsShownWhateverTheCardsShare) {
  TOVLEnergyObject* third = NewObject(u"ПС-0"_s);
  TOVLPrimaryEquipment* bus = NewEquipment(u"А-СШ"_s, {third});
  TOVLPrimaryEquipment* line = NewEquipment(u"Я-Л"_s, {Second, third});
  TOVLSecondEquipmentPanel* elsewhere = NewDevice(u"ШЭ-3"_s);
  elsewhere->SetEnergyObject(Second);
  TOVLSecondEquipmentPanel* nowhere = NewDevice(u"ШЭ-4"_s);
  nowhere->SetEnergyObject(nullptr);
  struct TCardSetUp {
    TOVLPrimaryEquipment* Equipment;
    QList<TOVLSecondEquipmentPanel*> Devices;
  };
  const QList<TCardSetUp> setUps{{bus, {DeviceA}},
                                 {line, {DeviceA, DeviceB}},
                                 {bus, {elsewhere}},
                                 {nullptr, {}},
                                 {line, {DeviceA, elsewhere}},
                                 {bus, {nowhere, DeviceA}},
                                 {line, {DeviceB}},
                                 {bus, {nowhere}},
                                 {nullptr, {DeviceA, nullptr}},
                                 {bus, {elsewhere, DeviceB}}};
  for (int i = 0; i < setUps.size(); ++i) {
    TOVLEventCard* card = Card(i + 1);
    card->SetPrimaryEquipment(setUps[i].Equipment);
    for (TOVLSecondEquipmentPanel* device : setUps[i].Devices) NewDeviceCard(card, device);
  }
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseSensitive);
  for (const int column :
       {TMaster::clmnTESNEnterprise, TMaster::clmnManagingOrganization, TMaster::clmnDispatchingOrganization,
        TMaster::clmnEnergyObject, TMaster::clmnPrimaryEquipment}) {
    SCOPED_TRACE(column);
    page->grdViewEventCard->sortByColumn(TMaster::clmnInternalNumber, Qt::AscendingOrder);
    QList<int> expected = Listed();
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
      return collator.compare(
                 page->dsEventCard->GetValue(RecordOf(Book->GetItem(a - 1)), column).toString(),
                 page->dsEventCard->GetValue(RecordOf(Book->GetItem(b - 1)), column).toString()) < 0;
    });
    page->grdViewEventCard->sortByColumn(column, Qt::AscendingOrder);
    EXPECT_EQ(Listed(), expected);
  }
}

TEST_F(EventsPageTest, TheFocusedCardStaysFocusedWhileItIsListed) {
  for (int id = 1; id <= 4; ++id) Card(id)->SetExternalNumber(QString::number(id % 2));
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  page->grdViewEventCard->SetFocusedRecordIndex(RecordOf(static_cast<TOVLEventCard*>(Book->GetItemByID(3))));
  // Cards 1 and 3 only: card 3 is now the second row, still focused and selected.
  page->FFilterData->SetExternalNumber(u"1"_s);
  page->FFilterData->SetEnabled(true);
  page->ApplyFilter();
  EXPECT_EQ(Listed(), (QList<int>{1, 3}));
  EXPECT_EQ(FocusedId(), 3);
  EXPECT_EQ(page->grdViewEventCard->selectionModel()->selectedRows().size(), 1);
  // Filtered away, then listed again: the remembered card comes back.
  page->FFilterData->SetExternalNumber(u"0"_s);
  page->ApplyFilter();
  EXPECT_EQ(FocusedId(), 0);
  EXPECT_EQ(page->FSelectedCardId, 3);
  page->FFilterData->SetEnabled(false);
  page->ApplyFilter();
  EXPECT_EQ(FocusedId(), 3);
  // The detail follows the focused card.
  EXPECT_EQ(page->dsFunctionCard->GetMasterRecord(), page->grdViewEventCard->FocusedRecordIndex());
}

// The host focuses a page once it has shown it: on this page Down moves through the cards at once.
TEST_F(EventsPageTest, ThePageTakesTheFocusInItsCardsGrid) {
  for (int id = 1; id <= 3; ++id) Card(id);
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  page->show();
  QApplication::setActiveWindow(page);
  page->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), page->grdViewEventCard);
  const int first = FocusedId();
  ASSERT_NE(first, 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_NE(FocusedId(), first);
  EXPECT_EQ(page->grdViewEventCard->FocusedRowIndex(), 1);
}

TEST_F(EventsPageTest, SelectFocusesAndSelectsExactlyTheCardsRow) {
  TOVLEventCard* first = Card(1);
  TOVLEventCard* second = Card(2);
  second->SetNeedCorrect(true);
  TOVLFunctionCard* functionCard = NewFunctionCard(second, FunctionA);
  Card(3);
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  TOVLGridView* master = page->grdViewEventCard;
  master->selectAll();
  EXPECT_EQ(page->GetMultiSelection()->GetCount(), 3);

  // Navigation to a function card opens its event card.
  page->NavigateTo(functionCard->GetEventCard());
  EXPECT_EQ(FocusedId(), 2);
  ASSERT_EQ(master->selectionModel()->selectedRows().size(), 1);
  auto selection = page->GetMultiSelection();
  ASSERT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->GetItem(0), second);
  EXPECT_EQ(page->GetSelection()->GetItem(), second);
  // Its function card in the detail grid.
  page->grdViewFunctionCard->SetFocusedRecordIndex(0);
  EXPECT_EQ(page->GetSelection(page->grdViewFunctionCard), functionCard);

  // A card the filter hides: nothing focused, nothing selected.
  page->FFilterData->SetEnabled(true);  // the need-correction flag is off
  page->ApplyFilter();
  page->Select(second);
  EXPECT_EQ(FocusedId(), 0);
  EXPECT_TRUE(master->selectionModel()->selectedRows().isEmpty());
  page->Select(first);
  EXPECT_EQ(FocusedId(), 1);
  page->Select(nullptr);
  EXPECT_EQ(FocusedId(), 0);
  EXPECT_TRUE(master->selectionModel()->selectedRows().isEmpty());
  EXPECT_EQ(page->GetSelection()->GetItem(), nullptr);
}

TEST_F(EventsPageTest, TheFooterIsRebuiltOnceAfterAReferenceBookPageWasShown) {
  Card(1);
  TOVLEventCardClassifierForm* page = NewPage();
  page->UpdateUI();
  // The flag is set at start.
  page->show();
  EXPECT_EQ(page->FooterBuildCount(), 1);
  EXPECT_TRUE(page->grdViewEventCard->IsFooterVisible());
  EXPECT_EQ(page->grdViewEventCard->Footer()->Text(), u"1"_s);
  page->hide();
  page->show();
  EXPECT_EQ(page->FooterBuildCount(), 1);
  // What the page-form controller does when it shows a reference-book page.
  page->hide();
  OVLClassifierChangesChecker()->FIsNeedUpdateEventCards = true;
  page->show();
  EXPECT_EQ(page->FooterBuildCount(), 2);
  EXPECT_FALSE(OVLClassifierChangesChecker()->FIsNeedUpdateEventCards);
}

TEST_F(EventsPageTest, EachGridKeepsItsOwnLayout) {
  TOVLEventCardClassifierForm* page = NewPage();
  EXPECT_EQ(page->FTableMasterInitSettingsIdent, page->objectName() + u"Master"_s);
  EXPECT_EQ(page->FTableDetailInitSettingsIdent, page->objectName() + u"Detail"_s);
  // The defaults: the external number and the short-circuit columns hidden.
  EXPECT_TRUE(page->grdViewEventCard->horizontalHeader()->isSectionHidden(TMaster::clmnExternalNumber));
  EXPECT_FALSE(page->grdViewEventCard->horizontalHeader()->isSectionHidden(TMaster::clmnTimestamp));
  EXPECT_TRUE(
      page->grdViewFunctionCard->horizontalHeader()->isSectionHidden(TDetail::clmnDetailShortCircuitForm));
  page->grdViewEventCard->horizontalHeader()->setSectionHidden(TMaster::clmnExternalNumber, false);
  page->grdViewEventCard->horizontalHeader()->resizeSection(TMaster::clmnTimestamp, 201);
  page->grdViewFunctionCard->horizontalHeader()->setSectionHidden(TDetail::clmnDetailNumber, true);
  Page.reset();

  page = NewPage();
  EXPECT_FALSE(page->grdViewEventCard->horizontalHeader()->isSectionHidden(TMaster::clmnExternalNumber));
  EXPECT_EQ(page->grdViewEventCard->horizontalHeader()->sectionSize(TMaster::clmnTimestamp), 201);
  EXPECT_TRUE(page->grdViewFunctionCard->horizontalHeader()->isSectionHidden(TDetail::clmnDetailNumber));
  EXPECT_FALSE(page->grdViewEventCard->horizontalHeader()->isSectionHidden(TMaster::clmnInternalNumber));
}

}  // namespace
