#pragma once

// The rows and decisions of the import review grid: one row per import item of a class, a check mark
// for import, the status, for every compared property a band of the stored ("Текущее") and the imported
// ("Импортируемое") value, and the item's messages in the band "Результат сравнения". Clicking a value,
// or choosing a whole column, row or card, records which side wins through the item's attribute list;
// ApplyChanges hands the check marks to the items.
//
//   TOVLViewImportObjectsDataSource rows(TOVLEnergyObject::ClassInfo(), items);
//   rows.SelectDiffAction(0, rows.ImportedColumn(1));   // row 0 takes the imported value of band 1
//   rows.ApplyChanges();                                // checked rows become daChecked
//
// Window thread only.

#include "Import/OVLImportAttributeListU.h"
#include "Import/OVLImportItemU.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// One row: the item (not owned) and its attribute differences.
class TImportItemWrapper final {
 public:
  explicit TImportItemWrapper(TOVLImportItem& AnItem);

  TOVLImportItem& Item() const { return FItem; }
  TImportAttributeList& Attributes() const { return *FAttributes; }
  // Builds the differences anew, which also refreshes the item's resolved flag.
  void UpdateAttributes();
  bool CheckedForImport() const { return FChecked; }
  // An item that needs no import stays unchecked.
  void SetCheckedForImport(bool AValue);

 private:
  TOVLImportItem& FItem;
  std::unique_ptr<TImportAttributeList> FAttributes;
  bool FChecked = false;
};

// One data band: a compared property, or the single column of the comparison result.
struct TOVLImportBand {
  QString Caption;
  bool SingleColumnBand = false;
  int SortAsType = 0;     // 3 and 5 sort as numbers
  int VisibleOrder = -1;  // the key of the property's difference; -1 for the result band
};

enum class TOVLImportCellStyle { Normal, Selected, Disabled };

class TOVLViewImportObjectsDataSource final : public QAbstractTableModel {
 public:
  // Answers the card class a band of an event card stands for; nullptr for an ordinary attribute band.
  using TCardClassLookup = std::function<TClass(int ABand)>;
  enum : int { KCheckColumn = 0, KStatusColumn = 1, KFirstValueColumn = 2 };

  // Items with the decision daDelete are left out; an item decided daChecked starts checked.
  TOVLViewImportObjectsDataSource(TClass AnItemClass, const QList<TOVLImportItem*>& AnItems,
                                  QObject* AParent = nullptr);
  ~TOVLViewImportObjectsDataSource() override;

  TClass ItemClass() const { return FItemClass; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  TImportItemWrapper& Row(int ARow) const { return *FRows[static_cast<size_t>(ARow)]; }
  // The attribute bands, then the result band.
  int BandCount() const { return static_cast<int>(FBands.size()); }
  const TOVLImportBand& Band(int ABand) const { return FBands[static_cast<size_t>(ABand)]; }
  int AttributeBandCount() const { return BandCount() - 1; }
  int OriginalColumn(int ABand) const { return KFirstValueColumn + 2 * ABand; }
  int ImportedColumn(int ABand) const { return KFirstValueColumn + 2 * ABand + 1; }
  int ResultColumn() const { return KFirstValueColumn + 2 * AttributeBandCount(); }
  // The data band of a column; -1 for the check and status columns.
  int BandOfColumn(int AColumn) const;
  // The difference a value column shows for a row; none for other columns or a row without one.
  TAttributeDifference* Difference(int ARow, int AColumn) const;
  QString CellText(int ARow, int AColumn) const;

  // Band check marks, by band.
  void BandCheckChanged(int ABand);
  bool IsBandChecked(int ABand) const;
  bool HasMultipleCheckedBands() const;
  void ClearBandCheckState();
  bool HasMultipleConflictItemChecked() const;
  // Every row's check mark (the select-all of the check column's header).
  void SetAllChecked(bool AValue);
  void SetChecked(int ARow, bool AValue);

  // The clicked side wins for the row's property, when the values differ and the item is beyond ready.
  void SelectDiffAction(int ARow, int AColumn);
  // The side of AColumn (or AnAction) for every conflicting or resolved row that differs there.
  void SelectDiffActionForAll(int AColumn, TOVLDiffAction AnAction, bool ARedraw = true);
  // For the event cards of the rows: every differing child card of ACardClass takes AnAction on every
  // attribute and is checked.
  void SelectDiffActionForAllInCard(TClass ACardClass, TOVLDiffAction AnAction);
  // The current-column command, then every band check mark cleared.
  void SelectDiffActionForColumn(int AColumn, TOVLDiffAction AnAction, const TCardClassLookup& ALookup = {});
  // The current-column command on the first column of every checked band.
  void SelectDiffActionForCheckedBands(TOVLDiffAction AnAction, const TCardClassLookup& ALookup = {});
  // Every attribute band of the row, child-card bands through their cards.
  void SelectDiffActionForRow(int ARow, TOVLDiffAction AnAction, const TCardClassLookup& ALookup = {});
  void SelectDiffActionForCheckedRows(TOVLDiffAction AnAction, const TCardClassLookup& ALookup = {});

  // Check marks to the items' decisions.
  void ApplyChanges();
  // Every row shown anew, after the items changed outside these operations (an import, say).
  void Redraw();
  // Checked stored-only sub-cards are marked for deletion.
  void DeleteChecked();

  TOVLImportCellStyle CellStyle(int ARow, int AColumn) const;
  // <0, 0, >0 for the rows' values in AColumn; numeric bands compare as numbers.
  int Compare(int ALeftRow, int ARightRow, int AColumn) const;
  // A value of a numeric band as a number: digits, commas and full stops kept, a comma read as the
  // decimal point; 0 when that does not parse.
  static double SortNumber(const QString& AText);

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  // The decision for one row's difference, when it differs and the item is beyond ready.
  void DecideRow(TImportItemWrapper& ARow, int ABand, TOVLDiffAction AnAction);
  void DecideCards(TImportItemWrapper& ARow, TClass ACardClass, TOVLDiffAction AnAction);

  TClass FItemClass;
  std::vector<std::unique_ptr<TImportItemWrapper>> FRows;
  std::vector<TOVLImportBand> FBands;
  std::map<int, bool> FBandChecks;
};
