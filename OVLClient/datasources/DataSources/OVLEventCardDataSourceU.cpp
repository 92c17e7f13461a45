/*
 * Presents the provider's event cards and their function cards to Qt views as a two-level tree. No
 * rows are cached: counts and cards are read from the provider on each call, so its change notices
 * are turned into matching begin and end calls for the views. The internal ID of an index tells
 * its level and, for a function card, the owning card. data() looks up the card object and leaves
 * the display values to virtual getters that a derived model overrides.
 */
#include "DataSources/OVLEventCardDataSourceU.h"

#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardDataProviderU.h"

// Internal IDs: 0 for a card row, the card's row + 1 for its function card rows.

TOVLEventCardDataSource::TOVLEventCardDataSource(QObject* AParent)
    : QAbstractItemModel(AParent), FProvider(OVLEventCardDataProvider()) {
  FProvider->AddObserver(this);
}

TOVLEventCardDataSource::~TOVLEventCardDataSource() {
  // FProvider is null once ObservedDestroyed has run, and there is then nothing to unregister
  // from.
  if (FProvider) FProvider->RemoveObserver(this);
}

TOVLEventCardDataProvider* TOVLEventCardDataSource::GetProvider() const { return OVLEventCardDataProvider(); }

void TOVLEventCardDataSource::ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  // Kept until ItemsInserted, which gets no parent of its own, because Qt needs the end call that
  // matches the begin call made here.
  FInsertPassedOn = !AParent;
  if (FInsertPassedOn)
    beginInsertRows(QModelIndex(), AFirst, ALast);
  else
    beginResetModel();
}

void TOVLEventCardDataSource::ItemsInserted() {
  if (FInsertPassedOn)
    endInsertRows();
  else
    endResetModel();
}

TOVLEventCard* TOVLEventCardDataSource::GetEventCard(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return nullptr;
  // A function card row under card row 4 carries internal ID 5, so 5 - 1 leads back to row 4.
  const int row = IsFunctionCardRow(AIndex) ? static_cast<int>(AIndex.internalId()) - 1 : AIndex.row();
  return GetProvider()->GetEventCard(row);
}

TOVLFunctionCard* TOVLEventCardDataSource::GetFunctionCard(const QModelIndex& AIndex) const {
  if (!IsFunctionCardRow(AIndex)) return nullptr;
  return GetProvider()->GetFunctionCard(static_cast<int>(AIndex.internalId()) - 1, AIndex.row());
}

QModelIndex TOVLEventCardDataSource::IndexOfRecord(int ARecordIndex, int AColumn) const {
  return index(ARecordIndex, AColumn);
}

void TOVLEventCardDataSource::DataChanged() {
  beginResetModel();
  endResetModel();
}

QModelIndex TOVLEventCardDataSource::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  if (!hasIndex(ARow, AColumn, AParent)) return {};
  if (!AParent.isValid()) return createIndex(ARow, AColumn, quintptr(0));
  // The + 1 keeps the children of card row 0 apart from card rows: they get ID 1, while 0 marks
  // the top level.
  return createIndex(ARow, AColumn, quintptr(AParent.row()) + 1);
}

QModelIndex TOVLEventCardDataSource::parent(const QModelIndex& AChild) const {
  if (!IsFunctionCardRow(AChild)) return {};
  // Column 0, because rowCount gives children to that column only.
  return createIndex(static_cast<int>(AChild.internalId()) - 1, 0, quintptr(0));
}

int TOVLEventCardDataSource::rowCount(const QModelIndex& AParent) const {
  if (!AParent.isValid()) return GetProvider()->GetRecordCount();
  // Function card rows have no rows of their own; only the first column of a card row has children.
  if (IsFunctionCardRow(AParent) || AParent.column() > 0) return 0;
  return GetProvider()->GetFunctionCardsCount(AParent.row());
}

int TOVLEventCardDataSource::columnCount(const QModelIndex& /*AParent*/) const { return GetColumnCount(); }

QVariant TOVLEventCardDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // Also refuses indexes of another model and rows or columns out of range.
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  if (IsFunctionCardRow(AIndex)) {
    TOVLFunctionCard* card = GetFunctionCard(AIndex);
    if (!card) return {};
    if (ARole == OVLClassifierItemRole) return ObjectToVar(card);
    if (ARole == Qt::DisplayRole || ARole == Qt::EditRole) return GetFunctionCardValue(card, AIndex.column());
    return {};
  }
  TOVLEventCard* card = GetEventCard(AIndex);
  if (!card) return {};
  if (ARole == OVLClassifierItemRole) return ObjectToVar(card);
  if (ARole == Qt::DisplayRole || ARole == Qt::EditRole) return GetEventCardValue(card, AIndex.column());
  return {};
}

QVariant TOVLEventCardDataSource::GetEventCardValue(TOVLEventCard* /*ACard*/, int /*AColumn*/) const {
  return {};
}

QVariant TOVLEventCardDataSource::GetFunctionCardValue(TOVLFunctionCard* /*ACard*/, int /*AColumn*/) const {
  return {};
}
