/*
 * Supplies reports with rows through cursors: an index over a counted source, sorted lists of
 * event or function cards, a chart view laid over another data set, and text lines describing the
 * chosen settings. A reader calls First, then takes values and calls Next until Eof; Eof and Value
 * pass a variable to a handler, which fills it. The card cursors rebuild their list on First and
 * step over filtered cards, so after First or Next they stand on an accepted card or at the end.
 * The chart view moves its source's own cursor, so nobody else may iterate that source meanwhile.
 * The settings note is a single shared object, overwritten by each fill.
 */
#include "Reports/OVLUserDataSetsU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/OVLReportU.h"

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(ENoteDataSet, Exception)
OVL_DEFINE_CLASS(TNoteDataSetService, TBaseSingleton)

namespace {

// Throws in every build, unlike the assert macro. The message is decoded as UTF-8 because the
// texts are Cyrillic.
void Check(bool ACondition, const char* AWhat) {
  if (!ACondition) throw EAssertionFailed(QString::fromUtf8(AWhat));
}

}  // namespace

// ---- custom --------------------------------------------------------------------------------------------

bool TOVLCustomUserDataSet::Eof() {
  // Starts as true so that a handler which leaves the argument alone ends the reader's loop
  // instead of keeping it running.
  bool eof = true;
  OnCheckEOFHandler(eof);
  return eof;
}

QVariant TOVLCustomUserDataSet::Value(const QString& AFieldName) {
  // Stays an invalid QVariant when the handler assigns nothing, as the function card set does at
  // its end.
  QVariant value;
  OnGetValueHandler(AFieldName, value);
  return value;
}

// ---- rows by index -------------------------------------------------------------------------------------

void TOVLUserDataSet::OnFirstHandler() {
  FIndex = 0;
  // The count isn't asked for here, so progress starts with a total of 0; the real total comes
  // with the next step.
  OnProgress(0, 0);
}

void TOVLUserDataSet::OnNextHandler() {
  const int count = GetCount();
  // Moving from the last row to the position behind it is allowed, since that position is what Eof
  // reports. With 3 rows the index may go from 2 to 3; another Next throws and leaves it at 3.
  Check(FIndex + 1 <= count, "TOVLUserDataSet.Next: за концом набора данных");
  ++FIndex;
  OnProgress(FIndex, count);
}

void TOVLUserDataSet::OnPriorHandler() {
  const int count = GetCount();
  // Going back from the end to the last row is allowed, for 3 rows from 3 to 2. The upper bound
  // matters when the count has shrunk: index 5 with 3 rows left would land on 4 and throws.
  Check(FIndex - 1 >= 0 && FIndex - 1 <= count - 1, "TOVLUserDataSet.Prior: перед началом набора данных");
  --FIndex;
  OnProgress(FIndex, count);
}

void TOVLUserDataSet::OnCheckEOFHandler(bool& AEof) { AEof = FIndex >= GetCount(); }

void TOVLUserDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  // The position behind the last row has no values, so an empty set throws here straight after
  // First.
  Check(FIndex >= 0 && FIndex < GetCount(), "TOVLUserDataSet.GetValue: нет текущей записи");
  AValue = GetVar(AVarName, FIndex);
}

// ---- event cards ---------------------------------------------------------------------------------------

void TOVLEventCardUserDataSet::OnFirstHandler() {
  // The cards are collected anew on each First, so changes in the book show up in the next pass.
  // Without the book the list stays empty and Eof is true at once.
  FEventCardList.clear();
  if (auto* book = ClassifiersController()->Get<TOVLEventCards>()) {
    FEventCardList.reserve(static_cast<size_t>(book->GetItemCount()));
    for (int i = 0; i < book->GetItemCount(); ++i) FEventCardList.push_back(book->GetItem(i));
  }
  // Chronological, with the ID deciding between cards of the same time, so the order doesn't
  // depend on that of the book.
  std::stable_sort(FEventCardList.begin(), FEventCardList.end(), [](TOVLEventCard* A, TOVLEventCard* B) {
    if (A->GetTimestamp() != B->GetTimestamp()) return A->GetTimestamp() < B->GetTimestamp();
    return A->GetID() < B->GetID();
  });
  FEventCardIndex = 0;
  SkipFiltered();
}

void TOVLEventCardUserDataSet::SkipFiltered() {
  // The bound is tested first, because the filter must get an existing element. When no remaining
  // card passes, the index stops at the list's size, which is Eof.
  while (FEventCardIndex < FEventCardList.size() && !FilterEventCard(FEventCardList[FEventCardIndex]))
    ++FEventCardIndex;
}

void TOVLEventCardUserDataSet::OnNextHandler() {
  if (FEventCardList.empty()) return;
  // At the end the index stays where it is, so a surplus Next does nothing here, whereas the set
  // by index throws.
  if (FEventCardIndex < FEventCardList.size()) ++FEventCardIndex;
  SkipFiltered();
}

void TOVLEventCardUserDataSet::OnPriorHandler() {
  throw EAssertionFailed(u"TOVLEventCardUserDataSet.Prior не поддерживается"_s);
}

void TOVLEventCardUserDataSet::OnCheckEOFHandler(bool& AEof) {
  AEof = FEventCardIndex >= FEventCardList.size();
}

void TOVLEventCardUserDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  Check(FEventCardIndex < FEventCardList.size(), "TOVLEventCardUserDataSet.GetValue: нет текущей записи");
  AValue = GetVar(AVarName, FEventCardList[FEventCardIndex]);
}

// ---- function cards ------------------------------------------------------------------------------------

namespace {

// The energy object's ID of the card's device, or none.
std::optional<int> DeviceObjectID(const TOVLFunctionCard* ACard) {
  // Three results are kept apart for sorting: none when the card has no function or the function
  // no device, 0 when the device has no energy object, else the object's ID.
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  if (!device) return std::nullopt;
  return device->GetEnergyObject() ? device->GetEnergyObject()->GetID() : 0;
}

}  // namespace

// Event cards in the book's order; OnFirstHandler sorts the function cards taken from them, so no
// order is needed here.
std::vector<TOVLEventCard*> TOVLFuncCardUserDataSet::SourceEventCards() const {
  std::vector<TOVLEventCard*> events;
  if (auto* book = ClassifiersController()->Get<TOVLEventCards>()) {
    events.reserve(static_cast<size_t>(book->GetItemCount()));
    for (int i = 0; i < book->GetItemCount(); ++i) events.push_back(book->GetItem(i));
  }
  return events;
}

void TOVLFuncCardUserDataSet::OnFirstHandler() {
  FFuncCardsList.clear();
  // The sort keys are taken once per card, which spares the comparison the walk from card to
  // function, device and energy object.
  struct TKeyed {
    TOVLFunctionCard* Card;
    TDateTime Time;
    int EventID;
    std::optional<int> ObjectID;
  };
  std::vector<TKeyed> keyed;
  for (TOVLEventCard* event : SourceEventCards())
    for (TOVLFunctionCard* card : event->GetFunctionCards())
      keyed.push_back({card, event->GetTimestamp(), event->GetID(), DeviceObjectID(card)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& A, const TKeyed& B) {
    // Cards of one event stay together, and within it those of one energy object. For example,
    // cards with object none, 0, 7 (number 5) and 7 (number 9) come out in just this order.
    if (A.Time != B.Time) return A.Time < B.Time;
    if (A.EventID != B.EventID) return A.EventID < B.EventID;
    // Past this line both IDs are present or both absent, so testing A alone is enough before B is
    // dereferenced.
    if (A.ObjectID.has_value() != B.ObjectID.has_value()) return !A.ObjectID.has_value();
    if (A.ObjectID && *A.ObjectID != *B.ObjectID) return *A.ObjectID < *B.ObjectID;
    return A.Card->GetNumber() < B.Card->GetNumber();
  });
  FFuncCardsList.reserve(keyed.size());
  for (const TKeyed& entry : keyed) FFuncCardsList.push_back(entry.Card);
  FFuncCardIndex = 0;
  SkipFiltered();
}

void TOVLFuncCardUserDataSet::SkipFiltered() {
  while (FFuncCardIndex < FFuncCardsList.size() && !FilterFuncCard(FFuncCardsList[FFuncCardIndex]))
    ++FFuncCardIndex;
}

void TOVLFuncCardUserDataSet::OnNextHandler() {
  if (FFuncCardIndex < FFuncCardsList.size()) ++FFuncCardIndex;
  SkipFiltered();
}

void TOVLFuncCardUserDataSet::OnPriorHandler() {}

void TOVLFuncCardUserDataSet::OnCheckEOFHandler(bool& AEof) {
  AEof = FFuncCardIndex >= FFuncCardsList.size();
}

void TOVLFuncCardUserDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  // At the end the value is left unassigned, so Value returns an invalid QVariant and doesn't
  // throw as the event card set does.
  if (FFuncCardIndex < FFuncCardsList.size()) AValue = GetVar(AVarName, FFuncCardsList[FFuncCardIndex]);
}

// ---- chart ---------------------------------------------------------------------------------------------

TOVLChartDataSet::TOVLChartDataSet(TfrxUserDataSet* ADataSet, const QStringList& AColumnList,
                                   const QStringList& AColumnTitleList, const QString& AIDColumn)
    : FDataSet(ADataSet), FColumnList(AColumnList), FColumnTitleList(AColumnTitleList), FIDColumn(AIDColumn) {
  // Only the source and the columns are checked here; the series, the rows and their enabled flags
  // are set up by SetSwapAxesFlag. The two lists must be equally long because a title is looked up
  // by its column's index.
  Check(FDataSet != nullptr, "TOVLChartDataSet: не задан исходный набор данных");
  Check(!FColumnList.isEmpty(), "TOVLChartDataSet: пустой список колонок");
  Check(FColumnList.size() == FColumnTitleList.size(), "TOVLChartDataSet: колонок и заголовков не поровну");
}

// Reads the whole source once to collect the row IDs and leaves it at its end, so First must
// follow before values are read. With 3 source rows and 2 columns, the plain layout has 2 series
// of 3 rows and the swapped one 3 series of 2 rows. All series and rows become enabled again, even
// if the flag didn't change, so switch any off after this call.
void TOVLChartDataSet::SetSwapAxesFlag(bool AValue) {
  FSwapAxesFlag = AValue;
  FIDColumnValueList.clear();
  for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
    FIDColumnValueList.append(FDataSet->Value(FIDColumn).toString());
  const int sourceRows = static_cast<int>(FIDColumnValueList.size());
  const int columns = static_cast<int>(FColumnList.size());
  FSeriesCount = FSwapAxesFlag ? sourceRows : columns;
  FRowCount = FSwapAxesFlag ? columns : sourceRows;
  FSeriesEnabledFlagList = QList<bool>(FSeriesCount, true);
  FRowEnabledFlagList = QList<bool>(FRowCount, true);
  FRowIndex = 0;
}

// Mirrors GetRowLabel: what titles the series in one layout labels the rows in the other. An index
// out of range gives an empty string.
QString TOVLChartDataSet::GetSeriesTitle(int AnIndex) const {
  return FSwapAxesFlag ? FIDColumnValueList.value(AnIndex) : FColumnTitleList.value(AnIndex);
}

QString TOVLChartDataSet::GetRowLabel(int AnIndex) const {
  return FSwapAxesFlag ? FColumnTitleList.value(AnIndex) : FIDColumnValueList.value(AnIndex);
}

void TOVLChartDataSet::SkipDisabledRows() {
  // Swapped rows are columns, so only the index moves; the source is positioned when a value is
  // read.
  if (FSwapAxesFlag) {
    while (FRowIndex < FRowCount && !FRowEnabledFlagList.value(FRowIndex)) ++FRowIndex;
    return;
  }
  // The source and FRowIndex must advance together, or labels and flags would belong to another
  // row. Source rows added since the flags were built have no flag, count as disabled and are
  // skipped.
  while (!FDataSet->Eof() && !FRowEnabledFlagList.value(FRowIndex)) {
    FDataSet->Next();
    ++FRowIndex;
  }
}

void TOVLChartDataSet::OnFirstHandler() {
  FRowIndex = 0;
  if (!FSwapAxesFlag) FDataSet->First();
  SkipDisabledRows();
}

void TOVLChartDataSet::OnNextHandler() {
  if (!FSwapAxesFlag) FDataSet->Next();
  ++FRowIndex;
  SkipDisabledRows();
}

void TOVLChartDataSet::OnPriorHandler() {
  throw EAssertionFailed(u"TOVLChartDataSet.Prior не поддерживается"_s);
}

void TOVLChartDataSet::OnCheckEOFHandler(bool& AEof) {
  AEof = FSwapAxesFlag ? FRowIndex >= FRowCount : FDataSet->Eof();
}

// Fields are numbered from 1: "X3" gives 3, while "X", "X0", "X1a" and "Y1" throw.
int TOVLChartDataSet::SeriesNumber(const QString& AVarName) {
  bool ok = false;
  const int number = AVarName.startsWith(u'X') ? AVarName.mid(1).toInt(&ok) : 0;
  Check(ok && number > 0, "TOVLChartDataSet: неизвестное поле");
  return number;
}

void TOVLChartDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  if (AVarName == u"Label"_s) {
    AValue = FSwapAxesFlag ? FColumnTitleList.value(FRowIndex) : FIDColumnValueList.value(FRowIndex);
    return;
  }
  const int number = SeriesNumber(AVarName);
  if (!FSwapAxesFlag) {
    // In the plain layout a series is a column of the source's current row, so "X2" reads the
    // column at index 1.
    AValue = FDataSet->Value(FColumnList.value(number - 1));
    return;
  }
  // The series are the source rows: rewind the source to row n.
  FDataSet->First();
  // First already stands on row 1, so "X3" takes two steps. Each swapped read walks from the start
  // again, which makes a late series on a long source slow.
  for (int i = 1; i < number && !FDataSet->Eof(); ++i) FDataSet->Next();
  // The chart's row chooses the column here. A series number beyond the source's rows gives an
  // invalid value.
  AValue = FDataSet->Eof() ? QVariant() : FDataSet->Value(FColumnList.value(FRowIndex));
}

// ---- note ----------------------------------------------------------------------------------------------

QString TNoteDataSet::ListText(const TOVLReportItemList* AList) {
  // A missing list shows as a dash, while an empty one gives an empty text.
  if (!AList) return u"-"_s;
  if (AList->GetCount() == 1) return OVLGetDisplayText(AList->GetItem(0));
  QStringList texts;
  for (int i = 0; i < AList->GetCount(); ++i) {
    const QString text = OVLGetDisplayText(AList->GetItem(i));
    // Blank texts are dropped and don't count towards the limit of 100. A single item has already
    // been returned above, even if its text is blank.
    if (text.trimmed().isEmpty()) continue;
    texts.append(text);
    if (texts.size() == 100) return texts.join(u"; "_s) + u" ..."_s;
  }
  return texts.join(u"; "_s);
}

void TNoteDataSet::Fill(const TOVLBaseReportData* AReportData,
                        const TOVLReportSettingsPageTypeList& AParametersTypes) {
  QStringList lines;
  const auto date = [](TDateTime AValue) { return AValue.ToString(u"dd.MM.yyyy"_s); };
  // The lines follow the order of the kinds passed in, and a kind listed twice is written twice.
  for (const TOVLReportSettingsPageType kind : AParametersTypes) {
    switch (kind) {
      case rspDate:
        lines << u"Начальная дата: "_s + date(AReportData->GetStartDate())
              << u"Конечная дата: "_s + date(AReportData->GetEndDate());
        break;
      case rspOrganizationName:
      case rspOrganizationsOVL:
        lines << u"Производитель техники VOR: "_s + ListText(AReportData->GetOrganizationOVL());
        break;
      case rspExecutorName: {
        // Trimming after joining removes the stray space when only the name or only the phone is
        // set, and leaves nothing when both are empty, which then shows as a dash.
        const QString executor =
            QString(AReportData->GetExecutorName() + u' ' + AReportData->GetExecutorPhone()).trimmed();
        lines << u"Исполнитель: "_s + (executor.isEmpty() ? u"-"_s : executor);
        break;
      }
      case rspGroupView: {
        QString grouping;
        // A grouping that can't be put into words raises an assertion; it is swallowed so that the
        // rest of the note is still written, with a dash here. Other exceptions pass through.
        try {
          grouping = AReportData->EnergyObjectGroupTypeToString();
        } catch (const EAssertionFailed&) {
        }
        lines << u"Вид представления: "_s + (grouping.trimmed().isEmpty() ? u"-"_s : grouping)
              << u"Представление-Единица представления: "_s +
                     ListText(AReportData->GetEnergyObjectGroupItems());
        break;
      }
      case rspVoltage:
        lines << u"Напряжение: "_s + ListText(AReportData->GetVoltages());
        break;
      case rspEstimation:
        lines << u"Оценка действия устройств: "_s + ListText(AReportData->GetEstimations());
        break;
      case rspExecution:
        lines << u"Вид исполнения: "_s + ListText(AReportData->GetExecutions());
        break;
      case rspRegistrationGroup:
        lines << u"Группа учета: "_s + ListText(AReportData->GetRegistrationGroups());
        break;
      case rspPrimaryEquipment:
        lines << u"Первичное оборудование: "_s + ListText(AReportData->GetPrimaryEquipments());
        break;
      case rspSecondEquipmentName:
      case rspSecondEquipmentNames:
        lines << u"Стандартные функции VOR: "_s + ListText(AReportData->GetSecondEquipmentNames());
        break;
      case rspSecondEquipment:
      case rspSE:
        lines << u"Устройства VOR: "_s + ListText(AReportData->GetSEs());
        break;
      case rspEnergyObjectType:
        lines << u"Тип объекта электроэнергетики: "_s + ListText(AReportData->GetEnergyObjectTypes());
        break;
      case rspSecondEquipmentType:
        lines << u"Комплекс оборудования: "_s + ListText(AReportData->GetSecondEquipmentTypes());
        break;
      case rspEquipmentGroups:
        lines << u"Комплекс оборудования: "_s + ListText(AReportData->GetEquipmentGroups());
        break;
      case rspPanelNameOVL:
        lines << u"Заводское наименование устройств VOR: "_s + ListText(AReportData->GetPanelNames());
        break;
      case rspCardView:
        lines << u"Вид представления: "_s + AReportData->CardViewTypeToStr();
        break;
      case rspStaffCategory:
        lines << u"Категория персонала: "_s + ListText(AReportData->GetStaffCategories());
        break;
      case rspStaffCulpability:
        lines << u"Организационные причины: "_s + ListText(AReportData->GetStaffCulpabilities());
        break;
      case rspTechnicalReason:
        lines << u"Технические причины: "_s + ListText(AReportData->GetTechnicalReasons());
        break;
      // These kinds add no line, and neither does a kind the switch doesn't name, as there is no
      // default branch.
      case rspDestinationName:
      case rspManagerName:
      case rspGroupViewExport:
      case rspRegistrationGroupRA:
        break;
    }
  }
  // One record per line, as the text would split at its CR LF line breaks.
  FNote = lines.join(u"\r\n"_s).split(u"\r\n"_s);
  // Splitting an empty string yields one empty string, so without this a report with no described
  // settings would have one blank record instead of none.
  if (lines.isEmpty()) FNote.clear();
  // The object is shared, so its position from the previous report must be reset.
  FIndex = 0;
}

QVariant TNoteDataSet::GetVar(const QString& AName, int AnIndex) {
  // A misspelt field in a report raises an error instead of printing blank; the comparison is
  // case-sensitive.
  if (AName != u"Note"_s) throw ENoteDataSet(u"Неизвестное поле: %1"_s.arg(AName));
  return FNote.value(AnIndex);
}

TNoteDataSet* OVLNoteDataSet() { return TNoteDataSetService::Instance()->GetNoteDataSet(); }

// Describes the active settings if the report has such a list, otherwise all its settings pages.
// An active list that exists but is empty doesn't fall back and gives an empty note. The result is
// the shared set, so filling it for another report replaces these lines.
TNoteDataSet* OVLFillNoteDataSet(TOVLReport* AHandler) {
  const IList<TOVLReportSettingsPageType>& active = AHandler->GetActiveReportSettings();
  TOVLReportSettingsPageTypeList kinds;
  if (active)
    for (int i = 0; i < active->GetCount(); ++i) kinds.append(active->GetItem(i));
  else
    kinds = AHandler->GetSettingsPages();
  OVLNoteDataSet()->Fill(AHandler->GetReportData(), kinds);
  return OVLNoteDataSet();
}
