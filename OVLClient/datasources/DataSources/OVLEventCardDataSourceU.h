#pragma once

// The model of the events grid: one top-level row per row of the event card list provider (the
// filtered view of the event card book), and under each card its visible function cards. The page
// supplies the columns and values; the provider is the one of OVLEventCardDataProvider:
//
//   class TEventsDataSource final : public TOVLEventCardDataSource {
//    protected:
//     int GetColumnCount() const override { return 11; }
//     QVariant GetEventCardValue(TOVLEventCard* ACard, int AColumn) const override { ... }
//     QVariant GetFunctionCardValue(TOVLFunctionCard* ACard, int AColumn) const override { ... }
//   };
//   provider->ApplyFilter(...);           // the grid follows: the provider tells its observers
//
// The model observes the provider: a card row added at the end is inserted, every other change of the
// rows is a reset (function card rows name their card's row, which a removal would shift). Window
// thread only.

#include "Classifiers/BaseClassifierU.h"

#include <QAbstractItemModel>
#include <QVariant>

class TOVLEventCard;
class TOVLFunctionCard;
class TOVLEventCardDataProvider;

class TOVLEventCardDataSource : public QAbstractItemModel, private IOVLItemsObserver {
  Q_OBJECT
 public:
  explicit TOVLEventCardDataSource(QObject* AParent = nullptr);
  ~TOVLEventCardDataSource() override;

  // The card of a card row, or the card a function card row belongs to; none for the invalid index.
  TOVLEventCard* GetEventCard(const QModelIndex& AIndex) const;
  // The function card of a function card row; none for a card row.
  TOVLFunctionCard* GetFunctionCard(const QModelIndex& AIndex) const;
  bool IsFunctionCardRow(const QModelIndex& AIndex) const {
    return AIndex.isValid() && AIndex.internalId() != 0;
  }
  // The index of the provider's row.
  QModelIndex IndexOfRecord(int ARecordIndex, int AColumn = 0) const;
  // Views read every row again.
  void DataChanged();

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

 protected:
  TOVLEventCardDataProvider* GetProvider() const;
  virtual int GetColumnCount() const { return 1; }
  // Unassigned here.
  virtual QVariant GetEventCardValue(TOVLEventCard* ACard, int AColumn) const;
  virtual QVariant GetFunctionCardValue(TOVLFunctionCard* ACard, int AColumn) const;

 private:
  void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsInserted() override;
  void ItemsAboutToBeRemoved(TBaseClassifierItem*, int, int) override { beginResetModel(); }
  void ItemsRemoved() override { endResetModel(); }
  void ItemsAboutToBeMoved(TBaseClassifierItem*, int, int, TBaseClassifierItem*, int) override {
    beginResetModel();
  }
  void ItemsMoved() override { endResetModel(); }
  void ItemsAboutToBeReset() override { beginResetModel(); }
  void ItemsReset() override { endResetModel(); }
  void ObservedDestroyed() override { FProvider = nullptr; }

  TOVLEventCardDataProvider* FProvider = nullptr;
  // Whether the insertion being told was passed on as one (else as a reset).
  bool FInsertPassedOn = false;
};
