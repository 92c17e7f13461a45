#pragma once

// The edit-values form of the devices page: the selected device's values, its identifier derived from
// name, set and factory name, its authority lists, complexes and idle periods. The lists and periods are
// working copies until OK; OK checks everything first, then writes the row, the link rows and the idle
// periods in one transaction (unchanged periods keep their rows), and records one undo step. A refused OK
// leaves the device, its periods and the database as they were.

#include "ClassifierScreens/OVLComplexEditValuesFormU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <QStringList>

#include <memory>
#include <vector>

class TframeIdlePeriods;
class QComboBox;
class QLineEdit;
class QToolButton;
class TAggregateUndoItem;
class TOVLDateEdit;
class TOVLSecondEquipment;

class TOVLSecondEquipmentPanelEdValueForm final : public TOVLComplexEditValuesForm<TOVLSecondEquipmentPanel> {
  OVL_CLASS(TOVLSecondEquipmentPanelEdValueForm)
 public:
  explicit TOVLSecondEquipmentPanelEdValueForm(QWidget* AParent = nullptr);
  ~TOVLSecondEquipmentPanelEdValueForm() override;
  static TClass ServicedClass() { return TOVLSecondEquipmentPanels::ClassInfo(); }

  // "%s%s(%s)" of the name, the set and the factory name, each a blank-framed piece or nothing for "-".
  static QString DeriveIdentifier(const QString& AName, const QString& AKit, const QString& APanelName);
  // The set entries: "-" (none), "1к" to "10к".
  static const QStringList& KitValues();

  // Set by an OK that dismounted a device in service; the devices page reads and clears it on close.
  bool GetDismounting() const { return FDismounting; }
  void SetDismounting(bool AValue) { FDismounting = AValue; }

  // The working copies the grids show. Idle periods are copies of the device's (same IDs), new ones ID 0.
  const TOVLAuthorityList& DispatchersAuthorities() const { return FDispatchersAuthorities; }
  const TOVLAuthorityList& TechnologicalAuthorities() const { return FTechnologicalAuthorities; }
  const QList<TOVLIdlePeriod*>& IdlePeriods() const;
  TframeIdlePeriods* IdlePeriodsFrame() const { return frmIdlePeriods; }
  // A new working period (ID 0, no dates yet), at the end, as the frame's add button makes it.
  TOVLIdlePeriod* AddIdlePeriod();
  void DeleteIdlePeriod(TOVLIdlePeriod* APeriod);

  // The buttons' actions.
  void ChooseEnergyObject();
  void AddDispatchersAuthority();
  void DeleteDispatchersAuthority();
  void AddTechnologicalAuthority();
  void DeleteTechnologicalAuthority();

  QLineEdit* ShortNameEdit() const { return edtShortName; }
  QLineEdit* NameEdit() const { return edtName; }
  QLineEdit* EnergyObjectEdit() const { return edtEnergyObject; }
  QComboBox* KitCombo() const { return cmbKit; }
  TOVLDateEdit* StartDateEdit() const { return dteStartDate; }
  TOVLDateEdit* StopDateEdit() const { return dteStopDate; }
  TOVLPopup* PanelNamePopup() const { return FPanelNamePopup; }
  TOVLPopup* ComplexesPopup() const { return FComplexesPopup; }
  TOVLPopup* DispatchersManagementPopup() const { return FDispatchersManagementPopup; }
  TOVLPopup* TechnologyManagementPopup() const { return FTechnologyManagementPopup; }
  TOVLPopup* TechnologicalAccountingPopup() const { return FTechnologicalAccountingPopup; }

 protected:
  void LoadControls() override;
  void ClearControls() override;
  void EnableControls(bool AnEnabled) override;
  std::unique_ptr<TComplexUndoItem> CreateUndoItem() override;
  bool CheckControls() override;
  bool ApplyControls() override;
  void SaveItem(TBaseClassifierItem* AnItem) override;
  void PushUndo(std::unique_ptr<TComplexUndoItem> AnUndoItem) override;
  void DiscardChanges() override;
  void AfterSave() override;

 private:
  // What OK does to the idle-period book and the functions, kept to be undone when the save fails.
  struct TPeriodChange {
    TOVLIdlePeriod* Period;
    TDateTime Start;
    TDateTime Stop;
  };
  struct TFunctionChange {
    TOVLSecondEquipment* Function;
    TDateTime Start;
    TDateTime Stop;
  };

  void RefreshIdentifier();
  void RefreshExecution();
  void ListsChanged();
  void LoadIdlePeriods();
  QString KitText() const;
  TDateTime StartDate() const;
  TDateTime StopDate() const;
  // The idle-period errors of the working list against the entered dates.
  QStringList IdlePeriodErrors() const;
  // Puts the working periods into the device's list: kept rows get the new dates, new ones are added to
  // the book; the rows of the dropped ones are deleted in the save's transaction. True on any change.
  bool ApplyIdlePeriods();
  void UndoIdlePeriods();
  void FillFunctionDates();

  QLineEdit* edtCode;
  TOVLPopupEdit* pedPanelName;
  QLineEdit* edtShortName;
  QLineEdit* edtName;
  QLineEdit* edtExecution;
  QLineEdit* edtEnergyObject;
  QToolButton* btnEnergyObject;
  TOVLDateEdit* dteStartDate;
  TOVLDateEdit* dteStopDate;
  QComboBox* cmbKit;
  TOVLPopupEdit* pedDispatchersManagement;
  TOVLPopupEdit* pedTechnologyManagement;
  TOVLPopupEdit* pedComplexes;
  TOVLPopupEdit* pedTechnologicalAccounting;
  QTableView* grdDispatchersAuthority;
  QTableView* grdTechnologicalAuthority;
  TframeIdlePeriods* frmIdlePeriods;
  TOVLPopup* FPanelNamePopup;
  TOVLPopup* FComplexesPopup;
  TOVLPopup* FDispatchersManagementPopup;
  TOVLPopup* FTechnologyManagementPopup;
  TOVLPopup* FTechnologicalAccountingPopup;
  TOVLItemListModel* FDispatchersAuthorityModel;
  TOVLItemListModel* FTechnologicalAuthorityModel;
  TOVLEnergyObject* FEnergyObject = nullptr;
  TOVLAuthorityList FDispatchersAuthorities;
  TOVLAuthorityList FTechnologicalAuthorities;
  // The working periods: owned here, listed in the frame's order.
  // Filled by OK for the save and the undo record.
  QList<TOVLIdlePeriod*> FDroppedPeriods;
  QList<TOVLIdlePeriod*> FAddedPeriods;
  QList<TPeriodChange> FChangedPeriods;
  QList<TFunctionChange> FChangedFunctions;
  std::unique_ptr<TAggregateUndoItem> FUndo;
  QList<TOVLSecondEquipmentType*> FComplexesBefore;
  bool FDatesChanged = false;
  bool FWillDismount = false;
  bool FTreeChanged = false;
  bool FDismounting = false;
};
