/*
 * Presents the controller's culpability entries as a flat Qt table and keeps no rows of its own.
 * Adding, deleting and loading rows go to the controller, whose data source reports back through
 * the handler set in the constructor. A cell edit writes straight into the entry and therefore
 * calls Changed itself. Changed resets the model first and then informs the owner, while the card
 * is written only by ModifyListItems.
 */
#include "DataSources/OVLStaffCulpabilityItemModelU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

TOVLStaffCulpabilityItemModel::TOVLStaffCulpabilityItemModel(TOVLBaseStaffCulpabilityController& AController,
                                                             QObject* AParent)
    : QAbstractTableModel(AParent), FController(AController) {
  // Assignment replaces whatever handler was there, so a controller serves one model at a time.
  FController.DataSource().OnChanged = [this] { Changed(); };
}

TOVLStaffCulpabilityItemModel::~TOVLStaffCulpabilityItemModel() {
  // The controller lives on, and its data source would otherwise call into a destroyed model.
  FController.DataSource().OnChanged = nullptr;
}

void TOVLStaffCulpabilityItemModel::Changed() {
  // Nothing stands between the two calls because the data has changed already. A reset makes views
  // drop their selection and indexes, so the owner has to restore the focus itself; its handler
  // runs last and sees the refreshed model.
  beginResetModel();
  endResetModel();
  if (OnChanged) OnChanged();
}

void TOVLStaffCulpabilityItemModel::SetItems(int AMasterKeyID, const TOVLStaffCulpabilityList& AnEntries) {
  FController.SetMasterKeyID(AMasterKeyID);
  FController.SetItems(&AnEntries);
}

void TOVLStaffCulpabilityItemModel::Clear() { FController.Clear(); }

int TOVLStaffCulpabilityItemModel::GetRecordCount() const {
  return FController.DataSource().GetRecordCount();
}

TOVLBaseStaffCulpability* TOVLStaffCulpabilityItemModel::GetRecord(int ARecordIndex) const {
  const TOVLBaseItemList<TOVLBaseStaffCulpability>& list = FController.DataSource().GetList();
  return ARecordIndex >= 0 && ARecordIndex < list.GetCount() ? list.GetItem(ARecordIndex) : nullptr;
}

void TOVLStaffCulpabilityItemModel::Add() { FController.Add(); }

int TOVLStaffCulpabilityItemModel::Delete(int ARecordIndex) {
  if (!GetRecord(ARecordIndex)) return -1;
  FController.Delete(ARecordIndex);
  // Compared with the count after the deletion. Of three rows, deleting row 1 leaves two and
  // returns 1, the row that moved up; deleting row 2 returns -1, as 2 is no longer below the
  // count.
  return ARecordIndex < GetRecordCount() ? ARecordIndex : -1;
}

void TOVLStaffCulpabilityItemModel::SetCellItem(int ARecordIndex, int AColumn, TBaseClassifierItem* AnItem) {
  TOVLBaseStaffCulpability* entry = GetRecord(ARecordIndex);
  if (!entry) return;
  switch (AColumn) {
    case cStaffCulpability:
      // ObjectCast gives null for an item of another class, so such an item clears the field just
      // as passing none does. The same holds for the other two columns.
      entry->SetStaffCulpability(ObjectCast<TOVLStaffCulpability>(AnItem));
      break;
    case cStaffCategory:
      entry->SetStaffCategory(ObjectCast<TOVLStaffCategory>(AnItem));
      break;
    case cOrganization:
      entry->SetOrganization(ObjectCast<TOVLOrganization>(AnItem));
      break;
    default:
      return;
  }
  // The entry was changed behind the controller's back, so no notice comes from the data source.
  Changed();
}

TBaseClassifierItem* TOVLStaffCulpabilityItemModel::GetCellItem(int ARecordIndex, int AColumn) const {
  const TOVLBaseStaffCulpability* entry = GetRecord(ARecordIndex);
  if (!entry) return nullptr;
  switch (AColumn) {
    case cStaffCulpability:
      return entry->GetStaffCulpability();
    case cStaffCategory:
      return entry->GetStaffCategory();
    case cOrganization:
      return entry->GetOrganization();
    default:
      return nullptr;
  }
}

void TOVLStaffCulpabilityItemModel::ModifyListItems(TOVLBaseEstimatedCard& ACard) const {
  // Borrowed pointers, gathered under the base class because the card takes its list in that form;
  // the entries stay with the controller's list.
  QList<TBaseClassifierItem*> entries;
  for (TOVLBaseStaffCulpability* entry : FController.DataSource().GetList()) entries.append(entry);
  ACard.ReplaceStaffCulpabilities(entries);
}

QString TOVLStaffCulpabilityItemModel::ColumnCaption(int AColumn) {
  switch (AColumn) {
    case cStaffCulpability:
      return QStringLiteral("Код причины");
    case cStaffCategory:
      return QStringLiteral("Категория персонала");
    case cOrganization:
      return QStringLiteral("Организация");
    default:
      return {};
  }
}

QString TOVLStaffCulpabilityItemModel::GetCellText(int ARecordIndex, int AColumn) const {
  return OVLGetDisplayText(GetCellItem(ARecordIndex, AColumn));
}

QString TOVLStaffCulpabilityItemModel::GetCellHint(int ARecordIndex, int AColumn) const {
  TBaseClassifierItem* item = GetCellItem(ARecordIndex, AColumn);
  if (!item) return {};
  // An organisation shows its type in brackets after the short name; the other classes fall
  // through to the full text.
  if (const auto* organization = ObjectCast<TOVLOrganization>(item))
    return QStringLiteral("%1 (%2)").arg(organization->GetShortName(),
                                         organization->GetOrganizationTypeShortName());
  return OVLGetDisplayFullText(item);
}

int TOVLStaffCulpabilityItemModel::rowCount(const QModelIndex& AParent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return AParent.isValid() ? 0 : GetRecordCount();
}

int TOVLStaffCulpabilityItemModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : ColumnCount;
}

QVariant TOVLStaffCulpabilityItemModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid()) return {};
  if (ARole == Qt::DisplayRole) return GetCellText(AIndex.row(), AIndex.column());
  if (ARole == Qt::ToolTipRole) {
    const QString hint = GetCellHint(AIndex.row(), AIndex.column());
    // An invalid value means no tooltip at all, where an empty string would still count as data.
    return hint.isEmpty() ? QVariant() : QVariant(hint);
  }
  return {};
}

QVariant TOVLStaffCulpabilityItemModel::headerData(int ASection, Qt::Orientation AnOrientation,
                                                   int ARole) const {
  // Also leaves the vertical header blank, where Qt's default would number the rows.
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  return ColumnCaption(ASection);
}
