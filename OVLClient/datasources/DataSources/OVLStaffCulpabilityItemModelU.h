#pragma once

// The grid of a card's staff culpabilities ("Организационные причины") over the card kind's detail
// controller, which holds copies of the card's entries; the card changes only through ModifyListItems:
//
//   TOVLFunctionCardStaffCulpabilityController controller;
//   TOVLStaffCulpabilityItemModel model(controller);
//   model.SetItems(card->GetID(), card->GetStaffCulpabilities());
//   model.Add();                                 // new row: the controller's ID rule, category "00"
//   model.SetCellItem(row, TOVLStaffCulpabilityItemModel::cStaffCulpability, cause);
//   model.ModifyListItems(*card);                // the card's list becomes copies of the rows
//
// Window thread only.

#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <functional>

class TOVLBaseEstimatedCard;

class TOVLStaffCulpabilityItemModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { cStaffCulpability, cStaffCategory, cOrganization, ColumnCount };

  // The controller outlives the model; the model takes its data source's change notice.
  explicit TOVLStaffCulpabilityItemModel(TOVLBaseStaffCulpabilityController& AController,
                                         QObject* AParent = nullptr);
  ~TOVLStaffCulpabilityItemModel() override;

  TOVLBaseStaffCulpabilityController& GetController() const { return FController; }
  // Master key and copies of AnEntries.
  void SetItems(int AMasterKeyID, const TOVLStaffCulpabilityList& AnEntries);
  // Master key 0 and no rows.
  void Clear();
  int GetRecordCount() const;
  // None outside the rows.
  TOVLBaseStaffCulpability* GetRecord(int ARecordIndex) const;
  // A new row at the end; the missing default staff category raises and leaves the rows as they were.
  void Add();
  // Deletes the row; the row to focus next: the same index when a row moved into it, else -1.
  int Delete(int ARecordIndex);
  // The row's culpability code, category or organisation (none allowed) by column.
  void SetCellItem(int ARecordIndex, int AColumn, TBaseClassifierItem* AnItem);
  TBaseClassifierItem* GetCellItem(int ARecordIndex, int AColumn) const;
  // The card's culpability list becomes copies of the rows.
  void ModifyListItems(TOVLBaseEstimatedCard& ACard) const;

  static QString ColumnCaption(int AColumn);
  // The cell's text: the item's short name, "-" for none.
  QString GetCellText(int ARecordIndex, int AColumn) const;
  // The cell's hint: the full text (the organisation with its type); empty without an item.
  QString GetCellHint(int ARecordIndex, int AColumn) const;

  // Raised on every change of the rows.
  std::function<void()> OnChanged;

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  void Changed();

  TOVLBaseStaffCulpabilityController& FController;
};
