/*
 * Implements two editors that adapt Qt widgets by standing between them and their own state. The
 * check combo keeps its ticks in a QStandardItemModel: clicks, keys and callers all go through
 * SetChecked, and the model's itemChanged signal turns a change into a repaint and one
 * CheckedChanged. The date edit represents "empty" by the minimum of its range and translates that
 * date to a null QDate in Date and DateChanged, so callers should use SetDate and Date rather than
 * the inherited setDate and date.
 */
#include "platform/widgets/OVLEditors.h"

#include "platform/widgets/OVLWidgetStrings.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

using namespace Qt::StringLiterals;

// ---- TOVLCheckComboBox ------------------------------------------------------------------------------

TOVLCheckComboBox::TOVLCheckComboBox(QWidget* AParent)
    : QComboBox(AParent), FModel(new QStandardItemModel(this)) {
  setModel(FModel);
  view()->viewport()->installEventFilter(this);
  connect(FModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem*) {
    // A bulk change holds FUpdating above zero and does its own repaint and signal afterwards.
    if (FUpdating > 0) return;
    update();
    emit CheckedChanged();
  });
}

int TOVLCheckComboBox::AddItem(const QString& AText, const QVariant& AData, bool AChecked) {
  auto* item = new QStandardItem(AText);
  item->setData(AData, Qt::UserRole);
  // Without the selectable flag a row carries only its tick, no selection of its own.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  ++FUpdating;
  item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
  FModel->appendRow(item);
  --FUpdating;
  update();
  return FModel->rowCount() - 1;
}

// Emits no CheckedChanged even if ticked items go, because the model announces a reset here and
// not an item change.
void TOVLCheckComboBox::ClearItems() {
  FModel->clear();
  update();
}

bool TOVLCheckComboBox::IsChecked(int AnIndex) const {
  const QStandardItem* item = FModel->item(AnIndex);
  // An index outside the list finds no item and reads as unticked.
  return item != nullptr && item->checkState() == Qt::Checked;
}

void TOVLCheckComboBox::SetChecked(int AnIndex, bool AChecked) {
  if (QStandardItem* item = FModel->item(AnIndex); item != nullptr && IsChecked(AnIndex) != AChecked)
    item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TOVLCheckComboBox::SetAllChecked(bool AChecked) {
  bool changed = false;
  ++FUpdating;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    // Reads the old state, so it must come before the new one is set. With ticks on, off, on and
    // AChecked true, the second row sets changed and the listeners get one signal instead of one
    // per row.
    changed = changed || IsChecked(row) != AChecked;
    FModel->item(row)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
  }
  --FUpdating;
  update();
  if (changed) emit CheckedChanged();
}

QList<int> TOVLCheckComboBox::CheckedIndexes() const {
  QList<int> checked;
  for (int row = 0; row < FModel->rowCount(); ++row)
    if (IsChecked(row)) checked << row;
  return checked;
}

// Follows the order of the list, not the order of ticking: items A, B and C with C ticked first
// and then A give "A;C".
QString TOVLCheckComboBox::DisplayText() const {
  QStringList texts;
  for (int row : CheckedIndexes()) texts << FModel->item(row)->text();
  return texts.join(FDelimiter);
}

void TOVLCheckComboBox::SetDelimiter(const QString& ADelimiter) {
  FDelimiter = ADelimiter;
  update();
}

void TOVLCheckComboBox::SetEmptyText(const QString& AText) {
  FEmptyText = AText;
  update();
}

bool TOVLCheckComboBox::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == view()->viewport() && AEvent->type() == QEvent::MouseButtonRelease) {
    const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
    // The release ticks the item and goes no further: neither the delegate (which would tick it a
    // second time) nor the popup (which would close) sees it.
    if (index.isValid()) {
      SetChecked(index.row(), !IsChecked(index.row()));
      return true;
    }
  }
  return QComboBox::eventFilter(AWatched, AEvent);
}

void TOVLCheckComboBox::keyPressEvent(QKeyEvent* AEvent) {
  // Space ticks the current item of an open list.
  if (AEvent->key() == Qt::Key_Space && view()->isVisible() && view()->currentIndex().isValid()) {
    const int row = view()->currentIndex().row();
    SetChecked(row, !IsChecked(row));
    return;
  }
  QComboBox::keyPressEvent(AEvent);
}

void TOVLCheckComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QString text = DisplayText();
  // The combo's own current item means nothing here, so its text and icon, filled in by
  // initStyleOption, are replaced before drawing.
  option.currentText = text.isEmpty() ? FEmptyText : text;
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- TOVLDateEdit -----------------------------------------------------------------------------------

TOVLDateEdit::TOVLDateEdit(QWidget* AParent) : QDateEdit(AParent) {
  setCalendarPopup(true);
  setDisplayFormat(u"dd.MM.yyyy"_s);
  // Only 01.01.1900 to 30.12.9999 can be typed: what the databases store and give back exactly. The day
  // before stands for "empty", so no date typed can turn into none.
  setDateRange(EmptyDate(), QDate(9999, 12, 30));
  // Qt shows this text in place of the date while the value is the minimum. It is a blank because
  // an empty string would switch the feature off.
  setSpecialValueText(u" "_s);
  QDateEdit::setDate(EmptyDate());
  connect(this, &QDateEdit::dateChanged, this,
          [this](const QDate& ADate) { emit DateChanged(ADate == EmptyDate() ? QDate() : ADate); });
}

QDate TOVLDateEdit::EmptyDate() { return QDate(1899, 12, 31); }

QDate TOVLDateEdit::Date() const { return IsEmpty() ? QDate() : date(); }

void TOVLDateEdit::SetDate(const QDate& ADate) {
  // A null or invalid date, or one up to 31.12.1899, empties the edit.
  QDateEdit::setDate(ADate.isValid() && ADate > EmptyDate() ? ADate : EmptyDate());
}

bool TOVLDateEdit::IsEmpty() const { return date() == EmptyDate(); }

void TOVLDateEdit::Clear() { SetDate({}); }

void TOVLDateEdit::keyPressEvent(QKeyEvent* AEvent) {
  const bool wipe = AEvent->key() == Qt::Key_Delete || AEvent->key() == Qt::Key_Backspace;
  // Only a fully selected text is wiped at once; with a smaller selection the key edits the
  // section as usual.
  if (wipe && (lineEdit()->selectedText() == lineEdit()->text() || IsEmpty())) {
    Clear();
    return;
  }
  // Typing into an empty edit starts from today, so the sections have a date to change.
  if (IsEmpty() && !AEvent->text().isEmpty() && AEvent->text().at(0).isDigit()) {
    // Must precede the base class call, which then types the digit into the day section of a real
    // date. Listeners therefore hear of today's date before the typed one.
    SetDate(QDate::currentDate());
    setSelectedSection(QDateTimeEdit::DaySection);
  }
  QDateEdit::keyPressEvent(AEvent);
}

void TOVLDateEdit::mousePressEvent(QMouseEvent* AEvent) {
  // The calendar of an empty edit opens on the current month.
  if (IsEmpty() && calendarWidget() != nullptr)
    calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
  QDateEdit::mousePressEvent(AEvent);
  // Repeated because the base class may have just opened the popup and put it on the edit's own
  // date, which is 31.12.1899 while empty.
  if (IsEmpty() && calendarWidget() != nullptr)
    calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

void TOVLDateEdit::contextMenuEvent(QContextMenuEvent* AEvent) {
  QMenu menu(this);
  menu.addAction(OVLGridString(TOVLGridText::Today), this, [this] { SetDate(QDate::currentDate()); });
  menu.addAction(OVLGridString(TOVLGridText::Clear), this, [this] { Clear(); });
  menu.exec(AEvent->globalPos());
}

void TOVLDateEdit::focusInEvent(QFocusEvent* AEvent) {
  QDateEdit::focusInEvent(AEvent);
  // Comes after the base class, which may choose a selection of its own on focus.
  if (IsEmpty()) lineEdit()->selectAll();
}
