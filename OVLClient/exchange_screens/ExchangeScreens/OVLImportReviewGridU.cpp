/*
 * Holds the import review grid as a Qt table model and turns the user's choices into decisions on
 * the import items. Each row wraps an item it does not own, and each compared property takes two
 * neighbouring columns, so band and side are both computed from the column number. Choices between
 * stored and imported values go into the row's attribute list at once, while check marks stay in
 * the row until ApplyChanges copies them to the items. Commands on columns, rows and cards all
 * narrow down to one difference per row and band. Rows and bands are fixed at construction, so
 * later changes are announced as data changes.
 */
#include "ExchangeScreens/OVLImportReviewGridU.h"

#include "Common/CommonStringUtilsU.h"
#include "Common/OVLCustomAttributesU.h"
#include "platform/widgets/OVLImages.h"

#include <QColor>
#include <QFont>
#include <QLocale>

using namespace Qt::StringLiterals;

// ---- one row -----------------------------------------------------------------------------------------

TImportItemWrapper::TImportItemWrapper(TOVLImportItem& AnItem) : FItem(AnItem) { UpdateAttributes(); }

// The old list is destroyed before the new one is built, so a reference obtained earlier from
// Attributes() is dangling after this call.
void TImportItemWrapper::UpdateAttributes() {
  FAttributes.reset();
  FAttributes = std::make_unique<TImportAttributeList>(FItem);
}

// Marking an item that needs no import is silently ignored, so callers such as SetAllChecked can
// pass true for every row.
void TImportItemWrapper::SetCheckedForImport(bool AValue) { FChecked = AValue && !FItem.GetNotNeedImport(); }

// ---- the rows ----------------------------------------------------------------------------------------

TOVLViewImportObjectsDataSource::TOVLViewImportObjectsDataSource(TClass AnItemClass,
                                                                 const QList<TOVLImportItem*>& AnItems,
                                                                 QObject* AParent)
    : QAbstractTableModel(AParent), FItemClass(AnItemClass) {
  // One band per compared property in visible order (a later property of one order replaces an earlier).
  std::map<int, TOVLImportBand> bands;
  // Without a class there are no attribute bands, and the grid shows only the check, status and
  // result columns.
  if (AnItemClass)
    for (const TPropertyInfo* property : AnItemClass->Properties())
      for (const TOVLAttribute& attribute : property->Attributes())
        if (attribute.Kind == TOVLAttributeKind::PropertyInfo)
          bands[attribute.VisibleOrder] = {attribute.PropertyDescription, false, attribute.SortAsType,
                                           attribute.VisibleOrder};
  // The map yields ascending orders, so a band number is a position and not a VisibleOrder: orders
  // 2, 5 and 9 become bands 0, 1 and 2.
  for (auto& [order, band] : bands) FBands.push_back(std::move(band));
  // Must stay last: AttributeBandCount and ResultColumn both take the final band to be this one.
  FBands.push_back({u"Результат сравнения"_s, true, 0, -1});
  for (TOVLImportItem* item : AnItems) {
    // Skipped items get no row, so a row number need not equal the item's index in AnItems.
    if (!item || item->GetDiffAction() == daDelete) continue;
    auto row = std::make_unique<TImportItemWrapper>(*item);
    // Going through the setter keeps an item that needs no import unchecked even if it was decided
    // daChecked.
    row->SetCheckedForImport(item->GetDiffAction() == daChecked);
    FRows.push_back(std::move(row));
  }
}

TOVLViewImportObjectsDataSource::~TOVLViewImportObjectsDataSource() = default;

int TOVLViewImportObjectsDataSource::BandOfColumn(int AColumn) const {
  if (AColumn < KFirstValueColumn || AColumn > ResultColumn()) return -1;
  // With three attribute bands the value columns are 2 to 7: column 5 gives (5 - 2) / 2 = 1, and
  // result column 8 gives 3, the result band.
  return (AColumn - KFirstValueColumn) / 2;
}

TAttributeDifference* TOVLViewImportObjectsDataSource::Difference(int ARow, int AColumn) const {
  const int band = BandOfColumn(AColumn);
  // The upper limit shuts out the result band, which has no property and therefore no difference.
  if (ARow < 0 || ARow >= RowCount() || band < 0 || band >= AttributeBandCount()) return nullptr;
  return Row(ARow).Attributes().TryGetAttributeByVisibleIndex(Band(band).VisibleOrder);
}

QString TOVLViewImportObjectsDataSource::CellText(int ARow, int AColumn) const {
  if (ARow < 0 || ARow >= RowCount()) return {};
  if (AColumn == ResultColumn()) {
    QStringList messages;
    for (const QString& text : *Row(ARow).Item().GetMessages()) messages.append(text);
    return messages.join(u';');
  }
  const TAttributeDifference* difference = Difference(ARow, AColumn);
  if (!difference) return {};
  return (AColumn - KFirstValueColumn) % 2 == 0 ? difference->OriginalValue : difference->ImportedValue;
}

void TOVLViewImportObjectsDataSource::Redraw() {
  // An empty grid has no last row to form an index from, so only the header is announced.
  if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// ---- check marks -------------------------------------------------------------------------------------

void TOVLViewImportObjectsDataSource::BandCheckChanged(int ABand) {
  // A band never clicked has no entry and reads as unchecked, so its first click checks it.
  FBandChecks[ABand] = !IsBandChecked(ABand);
}

bool TOVLViewImportObjectsDataSource::IsBandChecked(int ABand) const {
  auto found = FBandChecks.find(ABand);
  return found != FBandChecks.end() && found->second;
}

bool TOVLViewImportObjectsDataSource::HasMultipleCheckedBands() const {
  int checked = 0;
  // Bands switched off again keep an entry holding false, so the values are counted rather than
  // the map's size.
  for (const auto& [band, value] : FBandChecks) checked += value ? 1 : 0;
  return checked > 1;
}

void TOVLViewImportObjectsDataSource::ClearBandCheckState() { FBandChecks.clear(); }

bool TOVLViewImportObjectsDataSource::HasMultipleConflictItemChecked() const {
  int checked = 0;
  // The counter rises only when both earlier conditions hold, and the search stops at the second
  // such row.
  for (const auto& row : FRows)
    if (row->CheckedForImport() && row->Item().GetHasConflictOrResolved() && ++checked >= 2) return true;
  return false;
}

void TOVLViewImportObjectsDataSource::SetAllChecked(bool AValue) {
  for (const auto& row : FRows) row->SetCheckedForImport(AValue);
  Redraw();
}

void TOVLViewImportObjectsDataSource::SetChecked(int ARow, bool AValue) {
  if (ARow < 0 || ARow >= RowCount()) return;
  Row(ARow).SetCheckedForImport(AValue);
  emit dataChanged(index(ARow, KCheckColumn), index(ARow, KCheckColumn));
  emit headerDataChanged(Qt::Horizontal, KCheckColumn, KCheckColumn);
}

// ---- decisions ---------------------------------------------------------------------------------------

namespace {

// Valid for value columns only: 2 is the stored side and 3 the imported one. The result column
// also has an even offset and would pass for a stored side, so callers rule it out first.
TOVLDiffAction SideOf(int AColumn) {
  return (AColumn - TOVLViewImportObjectsDataSource::KFirstValueColumn) % 2 == 0 ? daUseOriginal
                                                                                 : daUseImported;
}

}  // namespace

void TOVLViewImportObjectsDataSource::DecideRow(TImportItemWrapper& ARow, int ABand,
                                                TOVLDiffAction AnAction) {
  TAttributeDifference* difference =
      ARow.Attributes().TryGetAttributeByVisibleIndex(Band(ABand).VisibleOrder);
  // Equal values leave nothing to decide. The status test relies on the order of the enumeration,
  // where the values after isReadyToImport are the ones open to a decision.
  if (!difference || difference->IsValuesEqual() || ARow.Item().GetVisualStatus() <= isReadyToImport) return;
  ARow.Attributes().ChangeAttributeDiffAction(*difference, AnAction);
}

void TOVLViewImportObjectsDataSource::SelectDiffAction(int ARow, int AColumn) {
  // A missing difference also covers the check, status and result columns, for which the band
  // lookup and SideOf would have no meaning.
  if (ARow < 0 || ARow >= RowCount() || !Difference(ARow, AColumn)) return;
  DecideRow(Row(ARow), BandOfColumn(AColumn), SideOf(AColumn));
  Redraw();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForAll(int AColumn, TOVLDiffAction AnAction,
                                                             bool ARedraw) {
  // AColumn only picks the band, and the winning side comes from AnAction, so either column of a
  // band has the same effect.
  const int band = BandOfColumn(AColumn);
  if (band < 0 || band >= AttributeBandCount()) return;
  for (const auto& row : FRows) {
    if (!row->Item().GetHasConflictOrResolved()) continue;
    TAttributeDifference* difference =
        row->Attributes().TryGetAttributeByVisibleIndex(Band(band).VisibleOrder);
    if (difference && !difference->IsValuesEqual())
      row->Attributes().ChangeAttributeDiffAction(*difference, AnAction);
  }
  if (ARedraw) Redraw();
}

void TOVLViewImportObjectsDataSource::DecideCards(TImportItemWrapper& ARow, TClass ACardClass,
                                                  TOVLDiffAction AnAction) {
  QList<TOVLImportItem*> cards;
  for (TOVLImportItem* child : ARow.Item().GetChildItemsByClass(ACardClass))
    if (child->GetStatus() == istExistDifferent) cards.append(child);
  if (cards.isEmpty()) return;
  // A temporary grid over the cards supplies the bands of the card class, so the column command
  // can be reused for them. No view is attached to it, hence the calls without a redraw.
  TOVLViewImportObjectsDataSource children(ACardClass, cards);
  for (int band = 0; band < children.AttributeBandCount(); ++band)
    children.SelectDiffActionForAll(children.OriginalColumn(band), AnAction, false);
  // Set directly on the items, because the check marks of the temporary grid vanish with it.
  for (TOVLImportItem* child : cards) child->SetDiffAction(daChecked);
  // The parent's differences were computed before its cards were decided, so they are built anew.
  ARow.UpdateAttributes();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForAllInCard(TClass ACardClass,
                                                                   TOVLDiffAction AnAction) {
  for (const auto& row : FRows) DecideCards(*row, ACardClass, AnAction);
  Redraw();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForColumn(int AColumn, TOVLDiffAction AnAction,
                                                                const TCardClassLookup& ALookup) {
  const int band = BandOfColumn(AColumn);
  // An empty lookup must not be called, as std::function would throw; every band then counts as an
  // ordinary attribute.
  if (TClass card = ALookup && band >= 0 ? ALookup(band) : nullptr)
    SelectDiffActionForAllInCard(card, AnAction);
  else
    SelectDiffActionForAll(AColumn, AnAction, true);
  ClearBandCheckState();
  // Clearing the band marks notifies nobody, so this redraw comes after it even though the command
  // above has already redrawn.
  Redraw();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForCheckedBands(TOVLDiffAction AnAction,
                                                                      const TCardClassLookup& ALookup) {
  // Each column command clears the marks: the checked bands are taken first.
  QList<int> checked;
  for (int band = 0; band < AttributeBandCount(); ++band)
    if (IsBandChecked(band)) checked.append(band);
  for (int band : checked) SelectDiffActionForColumn(OriginalColumn(band), AnAction, ALookup);
  ClearBandCheckState();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForRow(int ARow, TOVLDiffAction AnAction,
                                                             const TCardClassLookup& ALookup) {
  if (ARow < 0 || ARow >= RowCount()) return;
  TImportItemWrapper& row = Row(ARow);
  // DecideCards may replace the row's attribute list midway, so no difference is kept across
  // bands; DecideRow looks its own up each time.
  for (int band = 0; band < AttributeBandCount(); ++band) {
    if (TClass card = ALookup ? ALookup(band) : nullptr)
      DecideCards(row, card, AnAction);
    else
      DecideRow(row, band, AnAction);
  }
  Redraw();
}

void TOVLViewImportObjectsDataSource::SelectDiffActionForCheckedRows(TOVLDiffAction AnAction,
                                                                     const TCardClassLookup& ALookup) {
  for (int row = 0; row < RowCount(); ++row)
    if (Row(row).CheckedForImport()) SelectDiffActionForRow(row, AnAction, ALookup);
}

void TOVLViewImportObjectsDataSource::ApplyChanges() {
  // An analogue is never imported, whatever its mark. A daDelete decision on other items survives,
  // so deletions made by DeleteChecked are not overwritten by the check marks.
  for (const auto& row : FRows) {
    TOVLImportItem& item = row->Item();
    if (item.GetStatus() == istExistAnalogue)
      item.SetDiffAction(daNone);
    else if (item.GetDiffAction() != daDelete)
      item.SetDiffAction(row->CheckedForImport() ? daChecked : daNone);
  }
}

void TOVLViewImportObjectsDataSource::DeleteChecked() {
  // Checked rows of any other status are left alone. The marked rows stay in this grid, and only a
  // newly constructed one leaves them out.
  for (const auto& row : FRows)
    if (row->CheckedForImport() && row->Item().GetStatus() == istExistLocal)
      row->Item().SetDiffAction(daDelete);
  Redraw();
}

// ---- looks and order ---------------------------------------------------------------------------------

TOVLImportCellStyle TOVLViewImportObjectsDataSource::CellStyle(int ARow, int AColumn) const {
  const TAttributeDifference* difference = Difference(ARow, AColumn);
  if (!difference) return TOVLImportCellStyle::Normal;
  // The order of tests matters. With daUseImported on a differing item, the imported cell is
  // Selected and the stored one falls through to Normal if the values differ. A conflict among the
  // children keeps a cell Normal even when its own values are equal.
  const TOVLImportObjectStatus status = Row(ARow).Item().GetStatus();
  if (status == istExistDifferent && difference->DiffAction == SideOf(AColumn))
    return TOVLImportCellStyle::Selected;
  if (difference->HasConflictInChilds) return TOVLImportCellStyle::Normal;
  if (!difference->IsValuesEqual() &&
      (status == istExistDifferent || status == istDependsDifferent || status == istExistLocal))
    return TOVLImportCellStyle::Normal;
  return TOVLImportCellStyle::Disabled;
}

double TOVLViewImportObjectsDataSource::SortNumber(const QString& AText) {
  QString kept;
  for (QChar c : AText)
    if (c.isDigit() || c == u'.' || c == u',') kept.append(c == u',' ? u'.' : c);
  bool ok = false;
  // The C locale keeps the result independent of regional settings. "1 250,5" becomes "1250.5" and
  // gives 1250.5, while "1.250,5" becomes "1.250.5", does not parse and gives 0.
  const double value = QLocale::c().toDouble(kept, &ok);
  return ok ? value : 0.0;
}

int TOVLViewImportObjectsDataSource::Compare(int ALeftRow, int ARightRow, int AColumn) const {
  // Unchecked sorts before checked, since 0 - 1 is negative. Row does no range check, so both row
  // numbers must be valid here.
  if (AColumn == KCheckColumn)
    return int(Row(ALeftRow).CheckedForImport()) - int(Row(ARightRow).CheckedForImport());
  if (AColumn == KStatusColumn)
    return int(Row(ALeftRow).Item().GetVisualStatus()) - int(Row(ARightRow).Item().GetVisualStatus());
  const QString left = CellText(ALeftRow, AColumn), right = CellText(ARightRow, AColumn);
  const int band = BandOfColumn(AColumn);
  if (band >= 0 && (Band(band).SortAsType == 3 || Band(band).SortAsType == 5)) {
    const double a = SortNumber(left), b = SortNumber(right);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // Compares by character code, so case matters and the user's language rules do not apply.
  return left.compare(right);
}

// ---- the model of the view ---------------------------------------------------------------------------

int TOVLViewImportObjectsDataSource::rowCount(const QModelIndex& AParent) const {
  // Rows have no children; answering the full count for a valid parent would make a tree view nest
  // the table inside each row.
  return AParent.isValid() ? 0 : RowCount();
}

int TOVLViewImportObjectsDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : ResultColumn() + 1;
}

QVariant TOVLViewImportObjectsDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= RowCount()) return {};
  const TImportItemWrapper& row = Row(AIndex.row());
  switch (AIndex.column()) {
    case KCheckColumn:
      if (ARole == Qt::CheckStateRole) return row.CheckedForImport() ? Qt::Checked : Qt::Unchecked;
      return {};
    case KStatusColumn:
      if (ARole == Qt::DecorationRole)
        return TOVLImages::ImportStatusImages().value(TOVLImportItem::GetImportImageIndex(row.Item()));
      // Gives the picture's number, so the status shown can be read without comparing icons.
      if (ARole == Qt::UserRole) return TOVLImportItem::GetImportImageIndex(row.Item());
      return {};
    default:
      if (ARole == Qt::FontRole &&
          CellStyle(AIndex.row(), AIndex.column()) == TOVLImportCellStyle::Selected) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      if (ARole == Qt::ForegroundRole &&
          CellStyle(AIndex.row(), AIndex.column()) == TOVLImportCellStyle::Disabled)
        return QColor(Qt::gray);
      if (ARole == Qt::DisplayRole) return CellText(AIndex.row(), AIndex.column());
      if (ARole == Qt::ToolTipRole) {
        const QString text = CellText(AIndex.row(), AIndex.column());
        if (text.isEmpty()) return {};
        // The last line's break would show as an empty line at the bottom of the hint.
        QString hint = GetWrappedHintString(text);
        if (hint.endsWith(QLatin1Char('\n'))) hint.chop(1);
        return hint;
      }
      return {};
  }
}

bool TOVLViewImportObjectsDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (!AIndex.isValid() || AIndex.column() != KCheckColumn || ARole != Qt::CheckStateRole) return false;
  // Anything but fully checked clears the mark. SetChecked may turn a mark down, and its change
  // signal makes the view read the actual state again.
  SetChecked(AIndex.row(), AValue.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TOVLViewImportObjectsDataSource::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(AIndex);
  // Without this flag the standard item delegate ignores clicks on the check box.
  if (AIndex.column() == KCheckColumn) result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant TOVLViewImportObjectsDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                     int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  // The result column is excluded before SideOf is asked, because its even offset would label it
  // as the stored value.
  if (ASection < KFirstValueColumn || ASection >= ResultColumn()) return QString();
  return SideOf(ASection) == daUseOriginal ? u"Текущее"_s : u"Импортируемое"_s;
}
