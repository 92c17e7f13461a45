/*
 * Shows the idle periods of a device as an editable table and checks them against each other and
 * against the device's dates. The frame works on its own copies: FOwned keeps them alive, FPeriods
 * gives their order, and the model reads FPeriods through a pointer. An edit goes from the
 * delegate through setData into the period, after which the rows are checked again and
 * PeriodChanged is passed on as Changed. One check class colours the rows and also words the error
 * messages, so the two agree.
 */
#include "ClassifierScreens/OVLIdlePeriodsFrameU.h"

#include "Common/DateUtilsU.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLItemViews.h"

#include <QBrush>
#include <QColor>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Asks for the width of its columns, so that the form around it opens wide enough to show all three
// captions without scrolling sideways.
class TIdlePeriodsGrid final : public QTableView {
 public:
  using QTableView::QTableView;
  // Adds both frame edges, a scroll bar and the column widths. With a frame of 1, a bar of 17 and
  // columns of 140, 140 and 100 that is 2 + 17 + 380 = 399. The usual hint wins if it is wider,
  // and its height is kept.
  QSize sizeHint() const override {
    QSize hint = QTableView::sizeHint();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
      width += horizontalHeader()->sectionSize(column);
    hint.setWidth(std::max(hint.width(), width));
    return hint;
  }
};

const QString KDateTimeFormat = u"dd.MM.yyyy HH:mm"_s;

// Zero stands for a date that is not filled in.
bool HasValue(TDateTime AValue) { return AValue.Value() != 0; }

// The date and time editor of the two date columns: the grid's format, a calendar, the current
// minute for an empty cell.
class TIdlePeriodDateDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QDateTimeEdit(AParent);
    editor->setDisplayFormat(KDateTimeFormat);
    editor->setDateTimeRange(QDateTime(TDateUtils::FirstDate(), QTime(0, 0)),
                             QDateTime(TDateUtils::LastDate(), QTime(23, 59)));
    editor->setCalendarPopup(true);
    return editor;
  }
  void setEditorData(QWidget* AnEditor, const QModelIndex& AIndex) const override {
    // For an unfilled date the model returns an empty variant under EditRole, which becomes an
    // invalid QDateTime here.
    QDateTime value = AIndex.data(Qt::EditRole).toDateTime();
    if (!value.isValid()) value = TDateUtils::NowByMinutes().ToQDateTime();
    static_cast<QDateTimeEdit*>(AnEditor)->setDateTime(value);
  }
  void setModelData(QWidget* AnEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override {
    AModel->setData(AIndex, static_cast<QDateTimeEdit*>(AnEditor)->dateTime(), Qt::EditRole);
  }
};

}  // namespace

// Periods of non-zero length that merely touch do not intersect. Against 10:00-12:00, 08:00-10:00
// leaves at the second test and 12:00-14:00 fails the last comparison, while 11:00-13:00 starts
// before 12:00 and intersects. Equal periods are caught first, which includes two rows with no
// dates filled in.
bool OVLIdlePeriodsIntersect(const TOVLIdlePeriod* ALeft, const TOVLIdlePeriod* ARight) {
  const TDateTime leftStart = ALeft->GetStartDate(), leftStop = ALeft->GetStopDate();
  const TDateTime rightStart = ARight->GetStartDate(), rightStop = ARight->GetStopDate();
  if (rightStart == leftStart && rightStop == leftStop) return true;
  if (rightStart < leftStart && rightStop <= leftStart) return false;
  if (rightStart < leftStop) return true;
  return rightStop <= leftStop;
}

TOVLIdlePeriodsCheck::TOVLIdlePeriodsCheck(const QList<TOVLIdlePeriod*>& APeriods, TDateTime AStartDate,
                                           TDateTime AnEndDate)
    : FPeriods(APeriods), FStartDate(AStartDate.DatePart()), FEndDate(AnEndDate.DatePart()) {}

// A device has a handful of periods; the pairwise test is what the rule says.
bool TOVLIdlePeriodsCheck::HasIntersections() const {
  // The inner loop starts after the outer row, so a pair is tested once and a period is not
  // compared with itself.
  for (int left = 0; left < FPeriods.size(); ++left)
    for (int right = left + 1; right < FPeriods.size(); ++right)
      if (OVLIdlePeriodsIntersect(FPeriods[left], FPeriods[right])) return true;
  return false;
}

// Compares whole days and passes when no start date is set. With a start on 10.03, a period from
// 00:30 that day is accepted and one from 23:00 on 09.03 is not. An unfilled date is zero, so a
// fresh row fails as soon as a start date is known.
bool TOVLIdlePeriodsCheck::IsBeforeStart(const TOVLIdlePeriod* APeriod) const {
  return HasValue(FStartDate) &&
         (APeriod->GetStartDate().DatePart() < FStartDate || APeriod->GetStopDate().DatePart() < FStartDate);
}

// The end day itself is already outside, unlike the start day. With an end on 20.03, a period that
// stops on 19.03 at 23:59 passes and one that stops on 20.03 at 00:00 does not.
bool TOVLIdlePeriodsCheck::ReachesEnd(const TOVLIdlePeriod* APeriod) const {
  return HasValue(FEndDate) &&
         (APeriod->GetStartDate().DatePart() >= FEndDate || APeriod->GetStopDate().DatePart() >= FEndDate);
}

// Equal dates pass. A row with a start but no stop fails, because the missing stop is zero.
bool TOVLIdlePeriodsCheck::StartsAfterStop(const TOVLIdlePeriod* APeriod) {
  return APeriod->GetStartDate() > APeriod->GetStopDate();
}

bool TOVLIdlePeriodsCheck::IsRowInvalid(int ARow) const {
  const TOVLIdlePeriod* period = FPeriods.at(ARow);
  if (IsBeforeStart(period) || ReachesEnd(period) || StartsAfterStop(period)) return true;
  // Looks at the rows on both sides of this one, so both members of an overlapping pair are
  // marked, not just the later one.
  for (int other = 0; other < FPeriods.size(); ++other)
    if (other != ARow && OVLIdlePeriodsIntersect(period, FPeriods[other])) return true;
  return false;
}

// Gives one message per broken rule, however many rows break it, in a fixed order. An empty list
// gives no messages.
QStringList TOVLIdlePeriodsCheck::GetValidationErrors() const {
  QStringList errors;
  const auto any = [this](auto ATest) { return std::any_of(FPeriods.begin(), FPeriods.end(), ATest); };
  if (HasIntersections())
    errors << u"Таблица \"Периоды неработоспособности\" содержит пересекающиеся значения, измените значения "
              u"полей \"Начало\" и/или \"Конец\""_s;
  if (any([this](const TOVLIdlePeriod* APeriod) { return IsBeforeStart(APeriod); }))
    errors << u"Таблица \"Периоды неработоспособности\" содержит период(ы) неработоспособности выходящие за "
              u"дату наладки, измените значения полей \"Начало\" и/или \"Конец\"."_s;
  if (any([this](const TOVLIdlePeriod* APeriod) { return ReachesEnd(APeriod); }))
    errors << u"Значения таблицы \"Периоды неработоспособности\" не соответствуют значениям полей \"Дата "
              u"начала эксплуатации\"/ \"Дата демонтажа\""_s;
  if (any(&TOVLIdlePeriodsCheck::StartsAfterStop))
    errors << u"Таблица \"Периоды неработоспособности\" содержит значения дата и время начала которых позже "
              u"даты и времени конца, измените значения полей \"Начало\" и/или \"Конец\""_s;
  return errors;
}

// ---- data source

TOVLIdlePeriodsDataSource::TOVLIdlePeriodsDataSource(QObject* AParent) : QAbstractTableModel(AParent) {}

// Keeps the pointer, not a copy, so the list has to outlive its use here and Reset must follow
// when rows are added or removed outside the model. Null means an empty table.
void TOVLIdlePeriodsDataSource::SetPeriods(const QList<TOVLIdlePeriod*>* APeriods) {
  FPeriods = APeriods;
  Reset();
}

void TOVLIdlePeriodsDataSource::SetEquipmentDates(TDateTime AStartDate, TDateTime AnEndDate) {
  FStartDate = AStartDate;
  FEndDate = AnEndDate;
  RecheckRows();
  // Reports changed cells instead of a reset, so the current row is kept. Without rows the last
  // index would be row -1, hence the test.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cColumnCount - 1));
}

// The flags are rebuilt before endResetModel, since views read the rows again from that point on.
// PeriodChanged is not emitted, so loading a list does not look like an edit.
void TOVLIdlePeriodsDataSource::Reset() {
  beginResetModel();
  RecheckRows();
  endResetModel();
}

// The styles of all rows at once: one edit can make or end an overlap with any other row.
void TOVLIdlePeriodsDataSource::RecheckRows() {
  // FInvalidRows runs parallel to the period list, one flag per row, and has to be rebuilt
  // whenever the list, a period or a device date changes.
  FInvalidRows.clear();
  if (!FPeriods) return;
  const TOVLIdlePeriodsCheck check(*FPeriods, FStartDate, FEndDate);
  for (int row = 0; row < FPeriods->size(); ++row) FInvalidRows.append(check.IsRowInvalid(row));
}

int TOVLIdlePeriodsDataSource::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() || !FPeriods ? 0 : static_cast<int>(FPeriods->size());
}

int TOVLIdlePeriodsDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : cColumnCount;
}

// The text is empty until both dates are filled in. Hours run past 24: a day, two hours and five
// minutes is 1565 minutes, which gives "26:05".
QString TOVLIdlePeriodsDataSource::DurationText(const TOVLIdlePeriod* APeriod) {
  if (!HasValue(APeriod->GetStartDate()) || !HasValue(APeriod->GetStopDate())) return {};
  const double days = APeriod->GetStopDate() - APeriod->GetStartDate();
  // Whole minutes; the rounding to the millisecond keeps 10:00-12:00 from reading 01:59.
  const qint64 minutes = std::llround(days * 86400000.0) / 60000;
  return QString::asprintf("%2.2d:%2.2d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
}

QVariant TOVLIdlePeriodsDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // Also covers a missing list: rowCount is then 0, no index is valid and FPeriods is not
  // dereferenced below.
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  const TOVLIdlePeriod* period = FPeriods->at(AIndex.row());
  if (ARole == Qt::BackgroundRole)
    return FInvalidRows.value(AIndex.row()) ? QVariant(QBrush(QColor(255, 187, 187))) : QVariant();
  if (ARole != Qt::DisplayRole && ARole != Qt::EditRole) return {};
  if (AIndex.column() == cDuration) return DurationText(period);
  const TDateTime value = AIndex.column() == cStartDate ? period->GetStartDate() : period->GetStopDate();
  if (!HasValue(value)) return ARole == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  // The view gets formatted text and the editor a QDateTime, the type that setEditorData reads.
  return ARole == Qt::DisplayRole ? QVariant(value.ToString(KDateTimeFormat)) : QVariant(value.ToQDateTime());
}

bool TOVLIdlePeriodsDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (ARole != Qt::EditRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid) ||
      AIndex.column() == cDuration)
    return false;
  const QDateTime typed = AValue.toDateTime();
  // Values are brought to minutes, as the column format shows them. An invalid value clears the
  // date.
  const TDateTime value =
      typed.isValid() ? TDateUtils::ToDateTimeByMinutes(TDateTime::FromQDateTime(typed)) : TDateTime();
  TOVLIdlePeriod* period = FPeriods->at(AIndex.row());
  if (AIndex.column() == cStartDate)
    period->SetStartDate(value);
  else
    period->SetStopDate(value);
  RecheckRows();
  // The whole table is reported, because one date also changes the duration and may change the
  // colour of other rows. PeriodChanged follows even if the new value equals the old one.
  emit dataChanged(index(0, 0), index(rowCount() - 1, cColumnCount - 1));
  emit PeriodChanged();
  return true;
}

Qt::ItemFlags TOVLIdlePeriodsDataSource::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(AIndex);
  // The duration is worked out from the two dates and has no setter, so its cells stay read-only,
  // as in setData.
  if (AIndex.isValid() && AIndex.column() != cDuration) result |= Qt::ItemIsEditable;
  return result;
}

QVariant TOVLIdlePeriodsDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
    return QAbstractTableModel::headerData(ASection, AnOrientation, ARole);
  switch (ASection) {
    case cStartDate:
      return u"Начало"_s;
    case cStopDate:
      return u"Конец"_s;
    case cDuration:
      return u"Длительность"_s;
    default:
      return {};
  }
}

// ---- frame

TframeIdlePeriods::TframeIdlePeriods(QWidget* AParent) : QWidget(AParent) {
  setObjectName(u"frameIdlePeriods"_s);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lblCaption = new QLabel(u"Периоды неработоспособности"_s, this);
  lblCaption->setObjectName(u"lblCaption"_s);
  // The frame sits in the narrow value panel: the caption breaks rather than widening the form.
  lblCaption->setWordWrap(true);
  btnAdd = new QToolButton(this);
  btnAdd->setObjectName(u"btnAdd"_s);
  btnAdd->setToolTip(u"Добавить"_s);
  btnAdd->setIcon(TOVLImages::Icon(u"IDB_CREATE_16X16"_s));
  btnDelete = new QToolButton(this);
  btnDelete->setObjectName(u"btnDelete"_s);
  btnDelete->setToolTip(u"Удалить"_s);
  btnDelete->setIcon(TOVLImages::Icon(u"IDB_DELETE_16X16"_s));
  layout->addWidget(lblCaption);

  FDataSource = new TOVLIdlePeriodsDataSource(this);
  FDataSource->SetPeriods(&FPeriods);
  grdIdlePeriods = new TIdlePeriodsGrid(this);
  grdIdlePeriods->setObjectName(u"grdIdlePeriods"_s);
  grdIdlePeriods->setModel(FDataSource);
  grdIdlePeriods->setMinimumHeight(70);
  grdIdlePeriods->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdIdlePeriods->setSelectionMode(QAbstractItemView::SingleSelection);
  grdIdlePeriods->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
  grdIdlePeriods->verticalHeader()->hide();
  grdIdlePeriods->horizontalHeader()->setStretchLastSection(true);
  // Both date columns share one delegate. The grid is made its parent because
  // setItemDelegateForColumn does not take ownership.
  auto* delegate = new TIdlePeriodDateDelegate(grdIdlePeriods);
  grdIdlePeriods->setItemDelegateForColumn(TOVLIdlePeriodsDataSource::cStartDate, delegate);
  grdIdlePeriods->setItemDelegateForColumn(TOVLIdlePeriodsDataSource::cStopDate, delegate);
  // Room for "dd.mm.yyyy hh:nn" in either date column.
  const int dateWidth = grdIdlePeriods->fontMetrics().horizontalAdvance(u"00.00.0000 00:00"_s) + 36;
  grdIdlePeriods->setColumnWidth(TOVLIdlePeriodsDataSource::cStartDate, dateWidth);
  grdIdlePeriods->setColumnWidth(TOVLIdlePeriodsDataSource::cStopDate, dateWidth);
  grdIdlePeriods->setColumnWidth(TOVLIdlePeriodsDataSource::cDuration, 0);
  OVLFitColumnsToCaptions(grdIdlePeriods->horizontalHeader());
  // The buttons beside the grid, as beside the other lists of the value panel.
  auto* row = new QHBoxLayout();
  row->addWidget(grdIdlePeriods, 1);
  auto* buttons = new QVBoxLayout();
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnDelete);
  buttons->addStretch();
  row->addLayout(buttons);
  layout->addLayout(row);

  connect(btnAdd, &QToolButton::clicked, this, &TframeIdlePeriods::AddIdlePeriod);
  connect(btnDelete, &QToolButton::clicked, this, &TframeIdlePeriods::DeleteIdlePeriod);
  connect(FDataSource, &TOVLIdlePeriodsDataSource::PeriodChanged, this, &TframeIdlePeriods::Changed);
}

TframeIdlePeriods::~TframeIdlePeriods() = default;

// Builds the new copies in full before touching the old ones. FPeriods is replaced first and
// FOwned second, because the second assignment frees the old periods and the model's list must not
// point at them by then. Null empties the table.
void TframeIdlePeriods::SetIdlePeriods(const TOVLBaseItemList<TOVLIdlePeriod>* AList) {
  std::vector<std::unique_ptr<TOVLIdlePeriod>> copies;
  QList<TOVLIdlePeriod*> periods;
  if (AList)
    for (const TOVLIdlePeriod* source : *AList) {
      // Built field by field: a copy must not join the idle-period book.
      auto copy = std::make_unique<TOVLIdlePeriod>();
      copy->SetID(source->GetID());
      copy->SetSecondEquipmentID(source->GetSecondEquipmentID());
      copy->SetSecondEquipmentPanelID(source->GetSecondEquipmentPanelID());
      copy->SetStartDate(source->GetStartDate());
      copy->SetStopDate(source->GetStopDate());
      periods.append(copy.get());
      copies.push_back(std::move(copy));
    }
  FPeriods = periods;
  FOwned = std::move(copies);
  ListChanged();
}

void TframeIdlePeriods::Clear() { SetIdlePeriods(nullptr); }

// Compares by position, so the same periods in another order count as changed. The count test
// comes first and keeps GetItem within range. Adding a row and deleting it again gives false,
// since the lists match once more.
bool TframeIdlePeriods::IsChanged(const TOVLBaseItemList<TOVLIdlePeriod>& AList) const {
  if (AList.GetCount() != FPeriods.size()) return true;
  for (int i = 0; i < FPeriods.size(); ++i) {
    const TOVLIdlePeriod* stored = AList.GetItem(i);
    if (stored->GetID() != FPeriods[i]->GetID() || !stored->IsEqualByDates(FPeriods[i])) return true;
  }
  return false;
}

// The date is kept here and in the model: the model colours rows with its copy, and
// GetValidationErrors uses this one. Updating one alone would make them disagree.
void TframeIdlePeriods::SetEquipmentStartDate(TDateTime AValue) {
  FStartDate = AValue.DatePart();
  FDataSource->SetEquipmentDates(FStartDate, FEndDate);
  grdIdlePeriods->viewport()->update();
}

void TframeIdlePeriods::SetEquipmentEndDate(TDateTime AValue) {
  FEndDate = AValue.DatePart();
  FDataSource->SetEquipmentDates(FStartDate, FEndDate);
  grdIdlePeriods->viewport()->update();
}

void TframeIdlePeriods::UpdateEnabledState(bool AnEnabled) {
  btnAdd->setEnabled(AnEnabled);
  btnDelete->setEnabled(AnEnabled);
  grdIdlePeriods->setEnabled(AnEnabled);
}

void TframeIdlePeriods::AddIdlePeriod() {
  auto period = std::make_unique<TOVLIdlePeriod>();
  period->SetID(0);
  period->SetStartDate(TDateTime());
  period->SetStopDate(TDateTime());
  // The raw pointer goes into the ordered list before ownership moves to FOwned; a period has to
  // be in both. After the reset the new row is made current, row 3 if there were three before, and
  // then the change is reported.
  FPeriods.append(period.get());
  FOwned.push_back(std::move(period));
  ListChanged();
  grdIdlePeriods->setCurrentIndex(FDataSource->index(static_cast<int>(FPeriods.size()) - 1, 0));
  emit Changed();
}

void TframeIdlePeriods::DeleteIdlePeriod() {
  // Read before the list changes, because the reset in ListChanged drops the current index.
  // Without a current row nothing is deleted and no signal is sent.
  const QModelIndex current = grdIdlePeriods->currentIndex();
  if (!current.isValid() || current.row() >= FPeriods.size()) return;
  TOVLIdlePeriod* period = FPeriods.takeAt(current.row());
  // Frees the period, which takeAt has already removed from the list that the model reads.
  std::erase_if(FOwned, [period](const auto& AnOwned) { return AnOwned.get() == period; });
  ListChanged();
  emit Changed();
}

void TframeIdlePeriods::ListChanged() { FDataSource->Reset(); }

QStringList TframeIdlePeriods::GetValidationErrors() const {
  // Uses the same list, dates and rules as the row colours, so a marked row comes with at least
  // one message.
  return TOVLIdlePeriodsCheck(FPeriods, FStartDate, FEndDate).GetValidationErrors();
}

bool TframeIdlePeriods::IsRowInvalid(int ARow) const {
  return TOVLIdlePeriodsCheck(FPeriods, FStartDate, FEndDate).IsRowInvalid(ARow);
}
