#pragma once

// The idle periods of a device or a device function as a small grid with add and delete buttons, and
// the checks of those periods against each other and against the equipment's service dates. The frame
// edits working copies: the owner's periods are copied in (IDs kept), rows are added, changed and
// removed there, and the owner puts the result back at OK. A refused or cancelled OK therefore leaves
// the owner's periods as they were.
//
//   frame->SetIdlePeriods(&device->GetIdlePeriods());
//   frame->SetEquipmentStartDate(device->GetStartDate());
//   const QStringList errors = frame->GetValidationErrors();   // empty: the periods may be stored
//   for (const TOVLIdlePeriod* period : frame->GetIdlePeriods())
//     ... period->GetID() == 0 for a new row, the stored ID for a kept one ...
//
// Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Common/DateTimeU.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QTableView;
class QToolButton;

// Whether R overlaps L. Periods that only touch (one stops when the other starts) do not; equal
// periods do.
bool OVLIdlePeriodsIntersect(const TOVLIdlePeriod* ALeft, const TOVLIdlePeriod* ARight);

// The checks of a list of periods against the equipment's start and end days (a zero date: none).
class TOVLIdlePeriodsCheck final {
 public:
  TOVLIdlePeriodsCheck(const QList<TOVLIdlePeriod*>& APeriods, TDateTime AStartDate, TDateTime AnEndDate);

  bool HasIntersections() const;
  bool IsBeforeStart(const TOVLIdlePeriod* APeriod) const;
  bool ReachesEnd(const TOVLIdlePeriod* APeriod) const;
  static bool StartsAfterStop(const TOVLIdlePeriod* APeriod);
  // The row's period intersects another, lies outside the dates or runs backwards.
  bool IsRowInvalid(int ARow) const;
  // The texts of the failed checks, in their fixed order; empty when all pass.
  QStringList GetValidationErrors() const;

 private:
  const QList<TOVLIdlePeriod*>& FPeriods;
  TDateTime FStartDate;
  TDateTime FEndDate;
};

class TOVLIdlePeriodsDataSource final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { cStartDate, cStopDate, cDuration, cColumnCount };

  explicit TOVLIdlePeriodsDataSource(QObject* AParent = nullptr);

  // The periods shown (not owned) and the equipment dates the row style is checked against.
  void SetPeriods(const QList<TOVLIdlePeriod*>* APeriods);
  void SetEquipmentDates(TDateTime AStartDate, TDateTime AnEndDate);
  void Reset();

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

  // "hh:mm" of the whole minutes from start to stop.
  static QString DurationText(const TOVLIdlePeriod* APeriod);

 signals:
  void PeriodChanged();

 private:
  void RecheckRows();

  const QList<TOVLIdlePeriod*>* FPeriods = nullptr;
  TDateTime FStartDate;
  TDateTime FEndDate;
  QList<bool> FInvalidRows;
};

class TframeIdlePeriods final : public QWidget {
  Q_OBJECT
 public:
  explicit TframeIdlePeriods(QWidget* AParent = nullptr);
  ~TframeIdlePeriods() override;

  // Copies the periods of the list (none: empties the frame); the copies keep IDs, owners and dates.
  void SetIdlePeriods(const TOVLBaseItemList<TOVLIdlePeriod>* AList);
  // The working periods in row order, owned by the frame until the next SetIdlePeriods or Clear.
  const QList<TOVLIdlePeriod*>& GetIdlePeriods() const { return FPeriods; }
  void Clear();
  // Whether the working periods differ from AList (count, IDs or dates, in order).
  bool IsChanged(const TOVLBaseItemList<TOVLIdlePeriod>& AList) const;

  // Whole days are kept; zero: none.
  void SetEquipmentStartDate(TDateTime AValue);
  void SetEquipmentEndDate(TDateTime AValue);
  void UpdateEnabledState(bool AnEnabled);

  // A new row without dates and ID 0; the delete button removes the focused row (nothing without one).
  void AddIdlePeriod();
  void DeleteIdlePeriod();

  QStringList GetValidationErrors() const;
  bool IsRowInvalid(int ARow) const;

  QTableView* Grid() const { return grdIdlePeriods; }
  TOVLIdlePeriodsDataSource* DataSource() const { return FDataSource; }

 signals:
  // A row was added, removed or edited.
  void Changed();

 private:
  void ListChanged();

  QLabel* lblCaption;
  QToolButton* btnAdd;
  QToolButton* btnDelete;
  QTableView* grdIdlePeriods;
  TOVLIdlePeriodsDataSource* FDataSource;
  std::vector<std::unique_ptr<TOVLIdlePeriod>> FOwned;
  QList<TOVLIdlePeriod*> FPeriods;
  TDateTime FStartDate;
  TDateTime FEndDate;
};
