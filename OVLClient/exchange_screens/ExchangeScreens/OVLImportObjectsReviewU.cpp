/*
 * Shows the objects of one class waiting for import in a banded table, where the user picks a side
 * for differing values, imports ticked rows and exports resolved conflicts. A shared base window
 * builds the table model, the status filter, the header, the popup and the stored column widths;
 * the class review adds the import, parent, dependency and card actions. The decisions live in the
 * import items, so handlers change an item or a row wrapper and then call AfterChange, which
 * redraws, filters again and recomputes the buttons. Row numbers passed between methods are source
 * rows of the table model; view positions are mapped back first, as sorting and filtering shift
 * them. Card windows opened from the table report back through callbacks and are closed before the
 * review ends.
 */
#include "ExchangeScreens/OVLImportObjectsReviewU.h"

#include "ExchangeScreens/OVLImportCardsReviewU.h"
#include "Import/OVLImportProcessorsU.h"
#include "platform/widgets/OVLBandedHeader.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ExchangeScreens/OVLImportFormU.h"
#include "ExchangeScreens/OVLImportParentChoiceU.h"
#include "Import/OVLImportHelperU.h"
#include "Shell/OVLWaitCursorU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLLayoutStorage.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// ---- the status filter -------------------------------------------------------------------------------

TOVLImportObjectsFilter::TOVLImportObjectsFilter(TOVLViewImportObjectsDataSource& ARows, QObject* AParent)
    : QSortFilterProxyModel(AParent), FRows(ARows) {
  setSourceModel(&ARows);
}

// Replaces the test and filters at once. The test receives a source row number, and an empty
// function lets each row through.
void TOVLImportObjectsFilter::SetRowTest(std::function<bool(int ARow)> ATest) {
  FRowTest = std::move(ATest);
  invalidateFilter();
}

bool TOVLImportObjectsFilter::filterAcceptsRow(int ASourceRow, const QModelIndex&) const {
  return !FRowTest || FRowTest(ASourceRow);
}

// The table model compares the two source rows by the sorted column. Equal rows give false both
// ways, as the proxy's sort requires of a strict order.
bool TOVLImportObjectsFilter::lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  return FRows.Compare(ALeft.row(), ARight.row(), ALeft.column()) < 0;
}

// ---- the window --------------------------------------------------------------------------------------

namespace {

const QColor KSelectedRow(166, 202, 240);

const QString KOrderCaption = u"Нарушен рекомендуемый порядок импорта"_s;
const QString KOrderQuestion =
    u"Нарушен рекомендуемый порядок импорта, в связи с чем импорт может занять длительное время и его "
    u"остановка будет невозможна. Вы уверены, что хотите импортировать данный справочник сейчас?"_s;

// The captions of the popup, in order; an empty one is a separator. The last entry opens the
// dependencies dialog of the row's item.
const int KDependencies = 14;
// The position in this list is an entry's identity: the object names "popup0" to "popup14", the
// trigger handler and PreparePopup all go by it. The separators take numbers too (4, 7, 10, 13),
// so the pairs are 2-3 for a column, 5-6 for checked bands, 8-9 for a row and 11-12 for checked
// rows. An inserted entry shifts those after it and requires the numbers elsewhere to follow.
const QStringList KPopup{u"Импортировать"_s,
                         u"Выбрать родителя"_s,
                         u"Использовать существующее в текущем столбце"_s,
                         u"Использовать импортируемое в текущем столбце"_s,
                         QString(),
                         u"Использовать существующее в выделенных столбцах"_s,
                         u"Использовать импортируемое в выделенных столбцах"_s,
                         QString(),
                         u"Использовать существующее в текущей строке"_s,
                         u"Использовать импортируемое в текущей строке"_s,
                         QString(),
                         u"Использовать существующее в выделенных строках"_s,
                         u"Использовать импортируемое в выделенных строках"_s,
                         QString(),
                         u"Посмотреть зависимости"_s};

// Sets the imported side for each attribute of the item and, recursively, of its children. The
// loop runs over a copy of the decisions, because SetAttributeDiffAction changes the item while
// the loop is still going.
void UseImportedEverywhere(TOVLImportItem& AnItem) {
  for (const auto& [attribute, action] : TOVLImportItem::TDiffActions(AnItem.GetAttributeDiffActions()))
    AnItem.SetAttributeDiffAction(attribute, daUseImported);
  for (const auto& child : AnItem.GetChildItems()) UseImportedEverywhere(*child);
}

// Joins the item's messages into one text for an error box, parted by carriage returns; empty when
// the item has none.
QString MessagesOf(const TOVLImportItem& AnItem) {
  QStringList texts;
  for (const QString& text : *AnItem.GetMessages()) texts.append(text);
  return texts.join(u"\r"_s);
}

}  // namespace

// ---- what both review windows share ------------------------------------------------------------------

TOVLViewImportCustomForm::TOVLViewImportCustomForm(QWidget* AParent, TClass AnItemClass,
                                                   const QList<TOVLImportItem*>& AnItems,
                                                   bool AWithImportEntries)
    : QDialog(AParent), FItemClass(AnItemClass) {
  resize(1150, 600);
  // The table model comes first: the filter keeps a reference to it, and the bands, checks and
  // popup below all ask it. Both are children of the window and go with it.
  FRows = new TOVLViewImportObjectsDataSource(AnItemClass, AnItems, this);
  FFilter = new TOVLImportObjectsFilter(*FRows, this);
  auto* layout = new QVBoxLayout(this);

  auto* filters = new QHBoxLayout();
  filters->addWidget(new QLabel(u"Фильтрация"_s, this));
  // The order is fixed: ShownStatuses reads the boxes by index 0 to 3, and the review of one class
  // unticks index 0 to hide existing objects.
  const QList<QPair<QString, QString>> checks{{u"chkShowNotNeeded"_s, u"Не требующие импорта"_s},
                                              {u"chkShowReady"_s, u"Готовые к импорту"_s},
                                              {u"chkShowConflicted"_s, u"Конфликтные"_s},
                                              {u"chkShowImported"_s, u"Импортированные"_s}};
  for (const auto& [name, caption] : checks) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    // Ticked before the signal is connected, since DoFilter repaints FHeader, which does not exist
    // yet at this point.
    check->setChecked(true);
    connect(check, &QCheckBox::toggled, this, [this] { DoFilter(); });
    FStatusChecks.append(check);
    filters->addWidget(check);
  }
  filters->addStretch();
  layout->addLayout(filters);

  lstImportObjects = new QTreeView(this);
  lstImportObjects->setObjectName(u"lstImportObjects"_s);
  lstImportObjects->setRootIsDecorated(false);
  lstImportObjects->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstImportObjects->setSelectionMode(QAbstractItemView::SingleSelection);
  lstImportObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstImportObjects->setItemDelegate(new TOVLGridCellDelegate(lstImportObjects));
  // A selected row paints on sky blue, each cell in its own style's colour.
  QPalette palette = lstImportObjects->palette();
  // Set for the inactive group as well, so the selected row keeps its colour when another window,
  // such as a card window, has the focus.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Highlight, KSelectedRow);
  lstImportObjects->setPalette(palette);
  FHeader = new TOVLBandedHeader(lstImportObjects);
  lstImportObjects->setHeader(FHeader);
  // The model must be attached before the sections are configured below: the header has no
  // sections to set a mode or a width for until then.
  lstImportObjects->setModel(FFilter);
  // Band 0 of the header holds the check and status columns; data band k is header band k + 1.
  QList<TOVLHeaderBand> bands{{QString(), 0, TOVLViewImportObjectsDataSource::KFirstValueColumn, false}};
  // A data band starts at its OriginalColumn and spans two columns, or one when it is a
  // single-column band.
  for (int band = 0; band < FRows->BandCount(); ++band)
    bands.append({FRows->Band(band).Caption, FRows->OriginalColumn(band),
                  FRows->Band(band).SingleColumnBand ? 1 : 2, !FRows->Band(band).SingleColumnBand});
  FHeader->SetBands(bands);
  FHeader->SetBandCheckFunction([this](int ABand) { return FRows->IsBandChecked(ABand - 1); });
  // The tick in the header of the check column is on when there is at least one visible row and
  // each visible row is ticked. The test for an empty list is needed because all_of is true for no
  // rows. Other columns answer nullopt, which is distinct from an unticked box.
  FHeader->SetColumnCheckFunction([this](int AColumn) -> std::optional<bool> {
    if (AColumn != TOVLViewImportObjectsDataSource::KCheckColumn) return std::nullopt;
    const QList<int> rows = VisibleRows();
    return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(),
                                          [this](int ARow) { return FRows->Row(ARow).CheckedForImport(); });
  });
  QFont bold = FHeader->font();
  bold.setBold(true);
  FHeader->setFont(bold);
  connect(FHeader, &TOVLBandedHeader::BandClicked, this, [this](int ABand) { BandClicked(ABand); });
  QHeaderView* header = FHeader;
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(TOVLViewImportObjectsDataSource::KCheckColumn, QHeaderView::Fixed);
  header->setSectionResizeMode(TOVLViewImportObjectsDataSource::KStatusColumn, QHeaderView::Fixed);
  header->setMinimumSectionSize(20);
  header->resizeSection(TOVLViewImportObjectsDataSource::KCheckColumn, 24);
  header->resizeSection(TOVLViewImportObjectsDataSource::KStatusColumn, 24);
  // Sorting is driven by hand here, so that a click on the check column can toggle the ticks
  // instead. For other columns the first click sorts ascending, a second on the same column
  // descending, a third ascending again; a click on a different column starts over with ascending.
  connect(header, &QHeaderView::sectionClicked, this, [this, header](int ASection) {
    if (ASection == TOVLViewImportObjectsDataSource::KCheckColumn) {
      ToggleAllChecked();
      return;
    }
    const Qt::SortOrder order = header->isSortIndicatorShown() &&
                                        header->sortIndicatorSection() == ASection &&
                                        header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(ASection, order);
    FFilter->sort(ASection, order);
  });
  // FSizing is set while showEvent sets the widths, so those resizes do not count as the user's.
  // FLayoutChanged later decides whether done() stores the layout.
  connect(header, &QHeaderView::sectionResized, this, [this] {
    if (!FSizing) FLayoutChanged = true;
  });
  connect(lstImportObjects, &QTreeView::doubleClicked, this, [this](const QModelIndex& AnIndex) {
    const QModelIndex source = FFilter->mapToSource(AnIndex);
    ValueDoubleClicked(source.row(), source.column());
  });
  // Ticks and decisions changed inside the model reach the buttons through this signal, without a
  // call to AfterChange.
  connect(FRows, &QAbstractItemModel::dataChanged, this, [this] { UpdateButtons(); });
  layout->addWidget(lstImportObjects, 1);

  pmImport = new QMenu(this);
  for (int i = 0; i < KPopup.size(); ++i) {
    if (KPopup[i].isEmpty()) {
      pmImport->addSeparator();
      continue;
    }
    // Without import entries the numbers 0, 1 and 14 get no action, but the others keep their
    // numbers. PopupAction returns null for the skipped ones.
    if ((i <= 1 || i == KDependencies) && !AWithImportEntries) continue;
    QAction* action = pmImport->addAction(KPopup[i]);
    action->setObjectName(u"popup%1"_s.arg(i));
    // The side is read from the caption itself, so a reworded caption must keep "существующее" to
    // go on meaning the original. For the entries 0, 1 and 14 the value is computed but not used.
    const TOVLDiffAction side = KPopup[i].contains(u"существующее"_s) ? daUseOriginal : daUseImported;
    // The target is read from FPopupRow and FPopupColumn at the moment of the click, as
    // PreparePopup left them. The chain of upper bounds relies on separators having no action: 5
    // and 6 both fall into "i <= 6", and 4 cannot arrive.
    connect(action, &QAction::triggered, this, [this, i, side] {
      if (i == 0)
        ImportCurrent(FPopupRow);
      else if (i == 1)
        SelectParent(FPopupRow);
      else if (i == KDependencies)
        ShowDependencies(FPopupRow);
      else if (i <= 3)
        FRows->SelectDiffActionForColumn(FPopupColumn, side, FCardLookup);
      else if (i <= 6)
        FRows->SelectDiffActionForCheckedBands(side, FCardLookup);
      else if (i <= 9)
        FRows->SelectDiffActionForRow(FPopupRow, side, FCardLookup);
      else if (i <= 12)
        FRows->SelectDiffActionForCheckedRows(side, FCardLookup);
      AfterChange();
    });
  }
  if (AWithImportEntries) pmImport->setDefaultAction(pmImport->actions().value(0));
  lstImportObjects->setContextMenuPolicy(Qt::CustomContextMenu);
  // A click below the last row gives an invalid index and is passed on as row -1, which
  // PreparePopup treats as no row.
  connect(lstImportObjects, &QTreeView::customContextMenuRequested, this, [this](const QPoint& APos) {
    const QModelIndex source = FFilter->mapToSource(lstImportObjects->indexAt(APos));
    PreparePopup(source.isValid() ? source.row() : -1, source.column(), false)
        ->exec(lstImportObjects->viewport()->mapToGlobal(APos));
  });
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& APos) {
    // Over a band, its first column stands for it.
    const int band = FHeader->BandAt(APos);
    const int column = band >= 0 ? FHeader->Bands()[band].FirstColumn : FHeader->logicalIndexAt(APos);
    // No menu over the check and status columns, which belong to no data band, nor over the result
    // column, where there is no side to choose.
    if (FRows->BandOfColumn(column) < 0 || column == FRows->ResultColumn()) return;
    PreparePopup(-1, column, true)->exec(FHeader->mapToGlobal(APos));
  });

  FButtons = new QHBoxLayout();
  btnExportConflicts = new QPushButton(u"Экспортировать конфликты"_s, this);
  btnExportConflicts->setObjectName(u"btnExportConflicts"_s);
  FButtons->addWidget(btnExportConflicts);
  layout->addLayout(FButtons);
}

TOVLViewImportCustomForm::~TOVLViewImportCustomForm() = default;

// The filter runs at each showing, while the focus, the button setup and the column widths are
// done at the first one only, so a later showing keeps the widths the user has set.
void TOVLViewImportCustomForm::showEvent(QShowEvent* AnEvent) {
  QDialog::showEvent(AnEvent);
  DoFilter();
  if (FColumnsSized) return;
  FColumnsSized = true;
  // No button stands for Enter: the dialog would press the first one (the conflict export) from the grid.
  for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    button->setAutoDefault(false);
  // The grid takes the keys, its first row current.
  lstImportObjects->setFocus(Qt::OtherFocusReason);
  if (FFilter->rowCount() > 0) lstImportObjects->setCurrentIndex(FFilter->index(0, 0));
  FSizing = true;
  if (RestoreTreeSettings()) {
    // A restored layout counts as changed, so closing the window writes it back even if no column
    // was resized.
    FLayoutChanged = true;
  } else {
    // Once the rows are laid out: every caption whole, values up to a reasonable width (the hint shows
    // the rest).
    QHeaderView* header = lstImportObjects->header();
    for (int column = TOVLViewImportObjectsDataSource::KFirstValueColumn; column < FRows->columnCount();
         ++column) {
      lstImportObjects->resizeColumnToContents(column);
      // A band's caption needs room over its one or two columns.
      const int band = FRows->BandOfColumn(column);
      const int share = FRows->Band(band).SingleColumnBand ? 1 : 2;
      const int caption = FHeader->fontMetrics().horizontalAdvance(FRows->Band(band).Caption) + 36;
      // The width is the largest of 90, the header's own hint, the column's share of the band
      // caption rounded up, and the content width capped at 240. With a caption of 301 pixels over
      // two columns, 337 gives a share of 169; contents 500 wide count as 240, so the column gets
      // 240 unless the hint is larger.
      header->resizeSection(column,
                            std::max({90, header->sectionSizeHint(column), (caption + share - 1) / share,
                                      std::min(240, lstImportObjects->columnWidth(column))}));
    }
  }
  FSizing = false;
}

namespace {

// The settings section of one column: for column 5 it is the layout name followed by "/5:
// TcxTreeListColumn". Reading and writing both build the name here, so they cannot drift apart.
QString ColumnSection(const QString& ALayout, int AColumn) {
  return u"%1/%2: TcxTreeListColumn"_s.arg(ALayout).arg(AColumn);
}

}  // namespace

// Applies the stored widths, or returns false when the settings cannot be opened or a column has
// no section; showEvent then computes the widths. All sections are checked before anything is
// changed, so a layout stored for fewer columns is not applied in part.
bool TOVLViewImportCustomForm::RestoreTreeSettings() {
  const std::unique_ptr<TCustomIniFile> ini = TDisplaySettingStoreService::OpenClientSettings();
  if (!ini) return false;
  const QString layout = LayoutName();
  const int columns = FRows->columnCount();
  for (int column = 0; column < columns; ++column)
    if (!ini->SectionExists(ColumnSection(layout, column))) return false;
  bool repaired = false;
  for (int column = 0; column < columns; ++column) {
    const QString section = ColumnSection(layout, column);
    // The place of a column follows from its number: column 5 gives ColIndex 1 and BandIndex 2. A
    // negative stored value is replaced by this default; a missing key reads as 0 and is left
    // alone. These three keys do not move columns in this window, which takes only the width from
    // the settings.
    const QList<QPair<QString, int>> defaults{
        {u"ColIndex"_s, column % 2}, {u"RowIndex"_s, 0}, {u"BandIndex"_s, column / 2}};
    for (const auto& [key, value] : defaults)
      if (ini->ReadInteger(section, key, 0) < 0) {
        ini->WriteInteger(section, key, value);
        repaired = true;
      }
  }
  // The file is rewritten and the log entry made once for the whole layout, however many values
  // were replaced.
  if (repaired) {
    ini->UpdateFile();
    OVLFileLogger()->Log(
        u"Найдены некорректные настройки отображения формы импорта %1. Восстановлены значения по умолчанию."_s
            .arg(layout));
  }
  QHeaderView* header = lstImportObjects->header();
  // The fixed check and status columns are skipped, and a missing, zero or negative width leaves
  // the column as it is.
  for (int column = TOVLViewImportObjectsDataSource::KFirstValueColumn; column < columns; ++column)
    if (const int width = ini->ReadInteger(ColumnSection(layout, column), u"Width"_s, 0); width > 0)
      header->resizeSection(column, width);
  return true;
}

// Writes a section for each column, the check and status columns included, because
// RestoreTreeSettings rejects a layout that lacks any of them. Without settings to open, nothing
// is stored.
void TOVLViewImportCustomForm::StoreTreeSettings() {
  const std::unique_ptr<TCustomIniFile> ini = TDisplaySettingStoreService::OpenClientSettings();
  if (!ini) return;
  const QString layout = LayoutName();
  for (int column = 0; column < FRows->columnCount(); ++column) {
    const QString section = ColumnSection(layout, column);
    ini->WriteInteger(section, u"ColIndex"_s, column % 2);
    ini->WriteInteger(section, u"RowIndex"_s, 0);
    ini->WriteInteger(section, u"BandIndex"_s, column / 2);
    ini->WriteInteger(section, u"Width"_s, lstImportObjects->columnWidth(column));
  }
  ini->UpdateFile();
}

// With the focus in the grid Enter is accepted and does nothing, so it cannot close the window or
// start an action. Other keys, Escape among them, keep the behaviour of QDialog.
void TOVLViewImportCustomForm::keyPressEvent(QKeyEvent* AnEvent) {
  if (AnEvent->key() != Qt::Key_Return && AnEvent->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(AnEvent);
    return;
  }
  // Enter presses the focused button only.
  if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
    button->click();
  AnEvent->accept();
}

// Both accept and reject end in done(), so the layout is stored whichever way the window is
// closed.
void TOVLViewImportCustomForm::done(int AResult) {
  if (FLayoutChanged) StoreTreeSettings();
  QDialog::done(AResult);
}

QCheckBox* TOVLViewImportCustomForm::StatusCheckBox(int AnIndex) const {
  return FStatusChecks.value(AnIndex);
}

// Source row numbers in the order shown on screen. ImportAll therefore works through the rows as
// the user has sorted them, and hidden rows stay out of imports, exports and the button states.
QList<int> TOVLViewImportCustomForm::VisibleRows() const {
  QList<int> rows;
  for (int row = 0; row < FFilter->rowCount(); ++row)
    rows.append(FFilter->mapToSource(FFilter->index(row, 0)).row());
  return rows;
}

QList<TOVLImportStatus> TOVLViewImportCustomForm::ShownStatuses() const {
  QList<TOVLImportStatus> shown;
  if (FStatusChecks[0]->isChecked()) shown << isNoNeedImport;
  // A resolved conflict is listed with the ready items; the "Конфликтные" box covers unresolved
  // ones only.
  if (FStatusChecks[1]->isChecked()) shown << isReadyToImport << isConflictResolved;
  if (FStatusChecks[2]->isChecked()) shown << isConflict;
  if (FStatusChecks[3]->isChecked()) shown << isImportComplete;
  return shown;
}

// DoFilter asks this after the status test, and a row must pass both. Here it takes each row, so
// the status alone decides.
bool TOVLViewImportCustomForm::RowShown(int) const { return true; }

// The shown statuses are copied into the test, so a toggled box needs a new call to take effect.
// The header is repainted because its tick in the check column depends on which rows are visible.
void TOVLViewImportCustomForm::DoFilter() {
  const QList<TOVLImportStatus> shown = ShownStatuses();
  FFilter->SetRowTest([this, shown](int ARow) {
    return shown.contains(FRows->Row(ARow).Item().GetVisualStatus()) && RowShown(ARow);
  });
  FHeader->viewport()->update();
  UpdateButtons();
}

// A decision can move an item to a status that is filtered out. The buttons count visible rows, so
// their state is final only after DoFilter, which recomputes them once more at its end.
void TOVLViewImportCustomForm::AfterChange() {
  FRows->Redraw();
  UpdateButtons();
  DoFilter();
}

// The new state is the opposite of FSelectAll, not of the ticks the rows carry at the moment.
void TOVLViewImportCustomForm::ToggleAllChecked() {
  FSelectAll = !FSelectAll;
  FRows->SetAllChecked(FSelectAll);
  UpdateButtons();
}

// Header band 0 and the bands after the attribute bands have nothing to toggle. With 5 attribute
// bands, header bands 1 to 5 pass and become data bands 0 to 4.
void TOVLViewImportCustomForm::BandClicked(int AHeaderBand) {
  if (AHeaderBand < 1 || AHeaderBand > FRows->AttributeBandCount()) return;
  FRows->BandCheckChanged(AHeaderBand - 1);
  FHeader->viewport()->update();
}

// Null for a separator's number and for an entry left out at construction, so callers must check
// unless the entry is one that both windows have.
QAction* TOVLViewImportCustomForm::PopupAction(int AnIndex) const {
  return pmImport->findChild<QAction*>(u"popup%1"_s.arg(AnIndex));
}

// Remembers the target for the trigger handler, hides the entries from 1 on and shows those that
// fit the place clicked. Entry 0 is left untouched for the class review to decide. A derived
// version has to call this one first, or its own entries would be hidden again.
QMenu* TOVLViewImportCustomForm::PreparePopup(int ARow, int AColumn, bool AOnHeader) {
  FPopupRow = ARow;
  FPopupColumn = AColumn;
  for (int i = 1; i < KPopup.size(); ++i)
    if (QAction* entry = PopupAction(i)) entry->setVisible(false);
  // Used for the decision entries only, which are created in either window, so the action is not
  // tested for null.
  const auto show = [this](std::initializer_list<int> AnEntries, bool AnEnabled) {
    for (int i : AnEntries) {
      PopupAction(i)->setVisible(true);
      PopupAction(i)->setEnabled(AnEnabled);
    }
  };
  if (AOnHeader) {
    // Over the header, the column entries need the column's band to be ticked, and the entries for
    // selected columns need several ticked bands.
    show({2, 3}, FRows->IsBandChecked(FRows->BandOfColumn(AColumn)));
    show({5, 6}, FRows->HasMultipleCheckedBands());
    return pmImport;
  }
  const bool onRow = ARow >= 0 && ARow < FRows->RowCount();
  // The row entries appear over the check and status columns only. Those for the current row need
  // it to be ticked and to have a conflict, open or resolved.
  if (onRow && AColumn <= TOVLViewImportObjectsDataSource::KStatusColumn) {
    const TImportItemWrapper& row = FRows->Row(ARow);
    show({8, 9}, row.CheckedForImport() && row.Item().GetHasConflictOrResolved());
    show({11, 12}, FRows->HasMultipleConflictItemChecked());
  }
  return pmImport;
}

// ---- the review of one class -------------------------------------------------------------------------

TOVLViewImportObjectsForm::TOVLViewImportObjectsForm(QWidget* AParent, bool ADoNotShowExisting,
                                                     TClass AnItemClass)
    : TOVLViewImportCustomForm(AParent, AnItemClass, OVLImportHelper()->GetImportItems(AnItemClass), true) {
  setObjectName(u"ViewImportObjectsForm"_s);
  setWindowTitle(TOVLImportForm::CollectionName(AnItemClass) + u" - просмотр объектов импорта"_s);
  // The three card bands of an event card stand for its sub-cards.
  if (AnItemClass && AnItemClass->InheritsFrom(TOVLEventCard::ClassInfo()))
    FCardLookup = [this](int ABand) -> TClass {
      const QString caption =
          ABand >= 0 && ABand < FRows->BandCount() ? FRows->Band(ABand).Caption : QString();
      if (caption == u"Карточки функций VOR"_s) return TOVLFunctionCard::ClassInfo();
      if (caption == u"Карточки устройств VOR"_s) return TOVLSecondEquipmentCard::ClassInfo();
      if (caption == u"Карточки комплексов VOR"_s) return TOVLSecondEquipmentTypeCard::ClassInfo();
      return nullptr;
    };
  connect(btnExportConflicts, &QPushButton::clicked, this, [this] { ExportConflicts(); });
  btnImportAll = new QPushButton(u"Импортировать"_s, this);
  btnImportAll->setObjectName(u"btnImportAll"_s);
  connect(btnImportAll, &QPushButton::clicked, this, [this] { ImportAll(); });
  auto* close = new QPushButton(u"Закрыть"_s, this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  FButtons->addStretch();
  FButtons->addWidget(btnImportAll);
  FButtons->addStretch();
  FButtons->addWidget(close);
  // Must come after btnImportAll is created: a change of the box runs DoFilter, which ends in this
  // class's UpdateButtons. When the box stays ticked no signal is sent, hence the explicit
  // DoFilter below.
  FStatusChecks[0]->setChecked(!ADoNotShowExisting);
  DoFilter();
}

TOVLViewImportObjectsForm::~TOVLViewImportObjectsForm() = default;

// The class name is part of the layout name, so each reviewed class keeps its own column widths.
QString TOVLViewImportObjectsForm::LayoutName() const {
  return u"TOVLViewImportObjectsForm"_s + (FItemClass ? FItemClass->Name() : QString());
}

void TOVLViewImportObjectsForm::done(int AResult) {
  // Closing a card window forgets it: the walk runs over a snapshot.
  std::vector<TOVLViewImportCardsForm*> windows;
  for (const auto& [card, window] : FCardWindows) windows.push_back(window);
  for (TOVLViewImportCardsForm* window : windows) window->close();
  TOVLViewImportCustomForm::done(AResult);
}

// Looks at visible ticked rows only. Import needs at least one item that requires it and no such
// item that is unready; items needing no import neither enable nor block it. One ready and one
// unneeded row enable the button, an added unready row disables it, and an unneeded row alone
// leaves it disabled. Export needs one resolved conflict.
void TOVLViewImportObjectsForm::UpdateButtons() {
  bool toImport = false, allReady = true, resolved = false;
  for (int row : VisibleRows()) {
    const TImportItemWrapper& wrapper = FRows->Row(row);
    if (!wrapper.CheckedForImport()) continue;
    const TOVLImportItem& item = wrapper.Item();
    if (!item.GetNotNeedImport()) {
      toImport = true;
      allReady = allReady && item.GetIsItemReadyToImport();
    }
    resolved = resolved || item.GetVisualStatus() == isConflictResolved;
  }
  btnImportAll->setEnabled(toImport && allReady);
  btnExportConflicts->setEnabled(resolved);
}

// On a card band this opens the card window; on another value it chooses the side for that cell.
// Check and status cells change nothing but still refresh the view.
void TOVLViewImportObjectsForm::ValueDoubleClicked(int ARow, int AColumn) {
  if (ARow >= 0 && AColumn >= TOVLViewImportObjectsDataSource::KFirstValueColumn) {
    if (TClass card = FCardLookup ? FCardLookup(FRows->BandOfColumn(AColumn)) : nullptr)
      OpenCardWindow(ARow, card);
    else
      FRows->SelectDiffAction(ARow, AColumn);
  }
  AfterChange();
}

TOVLViewImportCardsForm* TOVLViewImportObjectsForm::CardWindow(TClass ACardClass) const {
  auto found = FCardWindows.find(ACardClass);
  return found == FCardWindows.end() ? nullptr : found->second;
}

// Keeps at most one window per card class. If one is open it is brought to the front with the item
// it was opened for, and ARow is not looked at. Null when a new window is needed and the row is
// out of range.
TOVLViewImportCardsForm* TOVLViewImportObjectsForm::OpenCardWindow(int ARow, TClass ACardClass) {
  if (TOVLViewImportCardsForm* open = CardWindow(ACardClass)) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  if (ARow < 0 || ARow >= FRows->RowCount()) return nullptr;
  auto* window = new TOVLViewImportCardsForm(
      this,
      [this](TOVLImportItem& AnItem) {
        // The export works on a clone: unchecked cards are removed from the copy, and the item
        // under review keeps them.
        std::vector<std::unique_ptr<TOVLImportItem>> clones;
        std::unique_ptr<TOVLImportItem> clone = AnItem.CloneForExport();
        TOVLImportItemHelper::DeleteOriginalUncheckedCards(*clone);
        clones.push_back(std::move(clone));
        ExportClones(std::move(clones));
      },
      [](TOVLImportItem& AnItem) { TOVLImportItemHelper::DeleteOriginalUnlinkedCards(AnItem); },
      [this](TClass AClass) { CardWindowClosed(AClass); }, FRows->Row(ARow).Item(), ACardClass);
  FCardWindows[ACardClass] = window;
  // Not modal, so the table behind it stays usable and windows for other card classes can be
  // opened beside it.
  window->setModal(false);
  window->show();
  return window;
}

// Forgets the window first, so a later double click opens a new one. Decisions about cards can
// change what the rows show, so all rows are read again; the signal is skipped for an empty table,
// which has no last row to name.
void TOVLViewImportObjectsForm::CardWindowClosed(TClass ACardClass) {
  FCardWindows.erase(ACardClass);
  for (int row = 0; row < FRows->RowCount(); ++row) FRows->Row(row).UpdateAttributes();
  if (FRows->RowCount() > 0)
    emit FRows->dataChanged(FRows->index(0, 0),
                            FRows->index(FRows->RowCount() - 1, FRows->columnCount() - 1));
  AfterChange();
}

// Asks at most once: the first row with a dependency not yet imported raises the question, and the
// answer holds for the whole list. With no such row, or no rows at all, the import goes ahead
// unasked.
bool TOVLViewImportObjectsForm::ConfirmOrder(const QList<int>& ARows) {
  for (int row : ARows)
    if (OVLImportHelper()->HasNotImportedDependencies(FRows->Row(row).Item()))
      return OVLYesNoMessageEx(KOrderCaption, KOrderQuestion);
  return true;
}

// Imports the visible ticked rows one after another. The list is fixed beforehand, as importing
// changes statuses and clears ticks. A refusal or an exception does not stop the loop: the text is
// collected, the row keeps its tick for another try, and the errors are shown together at the end.
void TOVLViewImportObjectsForm::ImportAll() {
  QList<int> rows;
  for (int row : VisibleRows())
    if (FRows->Row(row).CheckedForImport()) rows.append(row);
  if (!ConfirmOrder(rows)) return;
  QStringList errors;
  {
    const TOVLWaitCursor cursor;
    for (int row : rows) {
      TImportItemWrapper& wrapper = FRows->Row(row);
      try {
        if (!OVLImportHelper()->ImportOneItem(wrapper.Item(), true)) {
          errors.append(MessagesOf(wrapper.Item()));
          continue;
        }
      } catch (const Exception& e) {
        errors.append(e.Message());
        continue;
      }
      wrapper.SetCheckedForImport(false);
      wrapper.UpdateAttributes();
    }
  }
  AfterChange();
  if (errors.isEmpty()) return;
  QString text = u"При импорте возникли следующие ошибки:\r\r"_s;
  for (const QString& error : errors) text += error + u"\r"_s;
  OVLShowErrorMessage(text);
}

// The range is checked before ConfirmOrder, which reads the row. The row is refreshed after a
// refusal or an exception too, since a failed attempt may have changed the item.
void TOVLViewImportObjectsForm::ImportCurrent(int ARow) {
  if (ARow < 0 || ARow >= FRows->RowCount() || !ConfirmOrder({ARow})) return;
  TImportItemWrapper& wrapper = FRows->Row(ARow);
  try {
    const TOVLWaitCursor cursor;
    if (OVLImportHelper()->ImportOneItem(wrapper.Item(), true))
      wrapper.SetCheckedForImport(false);
    else
      OVLShowErrorMessage(MessagesOf(wrapper.Item()));
  } catch (const Exception& e) {
    OVLShowErrorMessage(e.Message());
  }
  wrapper.UpdateAttributes();
  AfterChange();
}

// The dialog works on the item itself; the row is read again only when the choice was accepted.
void TOVLViewImportObjectsForm::SelectParent(int ARow) {
  if (ARow < 0 || ARow >= FRows->RowCount()) return;
  TOVLParentChoice dialog(FRows->Row(ARow).Item(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  FRows->Row(ARow).UpdateAttributes();
  AfterChange();
}

void TOVLViewImportObjectsForm::ShowDependencies(int ARow) {
  if (ARow < 0 || ARow >= FRows->RowCount()) return;
  OVLImportHelper()->ShowDependencies(FRows->Row(ARow).Item());
  // Importing from the dialog changes what the rows show.
  for (int row = 0; row < FRows->RowCount(); ++row) FRows->Row(row).UpdateAttributes();
  AfterChange();
}

// Takes the visible ticked rows whose conflict is resolved and hands over clones, because
// ExportClones rewrites the objects it is given.
void TOVLViewImportObjectsForm::ExportConflicts() {
  std::vector<std::unique_ptr<TOVLImportItem>> clones;
  for (int row : VisibleRows()) {
    const TImportItemWrapper& wrapper = FRows->Row(row);
    if (!wrapper.CheckedForImport() || wrapper.Item().GetVisualStatus() != isConflictResolved) continue;
    clones.push_back(wrapper.Item().CloneForExport());
  }
  ExportClones(std::move(clones));
}

// Turns each clone into an item that carries the merged result, then writes them to a file the
// user picks. The clones belong to this function and are dropped on return, also when the file
// dialog is cancelled.
void TOVLViewImportObjectsForm::ExportClones(std::vector<std::unique_ptr<TOVLImportItem>> AClones) {
  if (AClones.empty()) return;
  for (const auto& clone : AClones) {
    // Merged without saving, the result stands in the clone's stored object.
    OVLImportHelper()->ImportOneItem(*clone, false);
    // The merged object has to be taken over before the original is cleared. With the imported
    // side then set everywhere, the file describes the result of the decisions rather than the
    // conflict.
    clone->SetImportObject(clone->GetOriginalObject());
    clone->SetOriginalObject(nullptr);
    UseImportedEverywhere(*clone);
  }
  const QString fileName = TFileDialogService::GetSaveFileName(
      {u"Экспортировать конфликты"_s, u"Файл экспорта (*.xml);;Все файлы (*.*)"_s, u"xml"_s, QString()});
  if (fileName.isEmpty()) return;
  QList<TOVLImportItem*> items;
  for (const auto& clone : AClones) items.append(clone.get());
  // Only success is reported here, as OVLWriteImportItems shows its own error.
  if (OVLWriteImportItems(items, fileName)) OVLShowInfoMessage(u"Конфликты успешно экспортированы"_s);
}

// Adds the entries for a single row to those chosen by the base. Import is visible on any row but
// enabled only for a ready item, dependencies are disabled once the import is complete, and the
// parent choice appears only for an item marked as needing one.
QMenu* TOVLViewImportObjectsForm::PreparePopup(int ARow, int AColumn, bool AOnHeader) {
  TOVLViewImportCustomForm::PreparePopup(ARow, AColumn, AOnHeader);
  QAction* importCurrent = PopupAction(0);
  const bool onRow = !AOnHeader && ARow >= 0 && ARow < FRows->RowCount();
  importCurrent->setVisible(onRow);
  importCurrent->setEnabled(onRow && FRows->Row(ARow).Item().GetIsItemReadyToImport());
  if (onRow) {
    PopupAction(KDependencies)->setVisible(true);
    PopupAction(KDependencies)->setEnabled(FRows->Row(ARow).Item().GetStatus() != istImportComplete);
  }
  if (onRow && FRows->Row(ARow).Item().HasParam(iopNeedParent)) {
    PopupAction(1)->setVisible(true);
    PopupAction(1)->setEnabled(true);
  }
  return pmImport;
}

// Returns only after the window is closed, so the caller can then read the items with the
// decisions taken.
void OVLShowImportObjectsReview(QWidget* AParent, bool AHideExisting, TClass AnItemClass) {
  TOVLViewImportObjectsForm review(AParent, AHideExisting, AnItemClass);
  review.exec();
}
