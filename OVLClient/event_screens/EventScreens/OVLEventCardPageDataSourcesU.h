#pragma once

// The two grid sources of the events page over the event card list provider: the cards listed (one
// record per listed card, eleven columns) and the function cards of one listed card (sixteen columns).
// Neither copies a card; both read through the provider's rows into the books. Values are the texts the
// grids show; the need-correction flag is a check box.
//
//   TOVLEventCardGridDataSource cards;     // follows the provider by itself
//   TOVLFunctionCardDataSource functions;
//   functions.SetMasterRecord(grid->FocusedRecordIndex());
//
// Window thread only.

#include "DataSources/OVLEventCardDataSourceU.h"
#include "EventCards/EventCardSortComparerU.h"

#include "platform/widgets/OVLGridProxyModel.h"

#include <QAbstractTableModel>

#include <vector>

class TOVLEventCardGridDataSource final : public TOVLEventCardDataSource, public IOVLRecordSorter {
  Q_OBJECT
 public:
  enum TColumn {
    clmnInternalNumber,
    clmnExternalNumber,
    clmnTimestamp,
    clmnTESNEnterprise,
    clmnManagingOrganization,
    clmnDispatchingOrganization,
    clmnEnergyObject,
    clmnPrimaryEquipment,
    clmnVoltage,
    clmnDescription,
    clmnNeedCorrect,
    ColumnCount
  };

  using TOVLEventCardDataSource::TOVLEventCardDataSource;

  // The value of a listed card's column: a text, the flag for column 10; null for a record without a
  // card, "Не определено" for an unknown column.
  QVariant GetValue(int ARecordIndex, int AColumn) const;
  static QVariant CardValue(const TOVLEventCard* ACard, int AColumn);
  // What the card's value of the column is made of: cards of one owner have the same value there. Null
  // where a card's value is its own.
  static const void* ValueOwner(const TOVLEventCard* ACard, int AColumn);

  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  // By the comparer: the texts of the text columns are ranked once per sort.
  void SortRecords(int AColumn, std::vector<int>& ARecords) override;

 protected:
  int GetColumnCount() const override { return ColumnCount; }
  QVariant GetEventCardValue(TOVLEventCard* ACard, int AColumn) const override;

 private:
  TEventCardSortComparer FComparer;
};

class TOVLFunctionCardDataSource final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn {
    clmnDetailNumber,
    clmnDetailShortCircuitForm,
    clmnDetailShortCircuitPlace,
    clmnDetailPrimaryEquipment,
    clmnDetailPanelName,
    clmnDetailSecondEquipment,
    clmnDetailActuatedStageNumber,
    clmnDetailEstimation,
    clmnDetailActuationCount,
    clmnDetailStaffCulpabilities,
    clmnDetailCulpableOrganization,
    clmnDetailTechnicalReason,
    clmnDetailRegistrationGroup,
    clmnDetailExecution,
    clmnDetailControlActionCapacity,
    clmnDetailEnergyObject,
    ColumnCount
  };

  using QAbstractTableModel::QAbstractTableModel;

  // The listed card whose function cards are shown; -1 for none.
  int GetMasterRecord() const { return FMasterRecord; }
  void SetMasterRecord(int ARecordIndex);
  // Views read every row again.
  void DataChanged();
  // The provider lists every sub-card of the listed card again.
  void UpdateCurrentFunctionCardsData(int ARecordIndex);

  // "-" for every column while there is no master record; null for a row without a function card;
  // "Не определено" for an unknown column.
  QVariant GetValue(int ARow, int AColumn) const;
  static QVariant FunctionCardValue(const TOVLFunctionCard* ACard, int AColumn);
  TOVLFunctionCard* GetFunctionCard(int ARow) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  int FMasterRecord = -1;
};
