#pragma once

// The report parameter object and the base classes of built report data.
//
// The settings pages of a report form write the user's choices into the handler's TOVLBaseReportData on the
// window thread; Build then runs on the build task and turns them into data that the report's datasets read
// afterwards on the window thread. The two never overlap, so nothing here locks.
//
//   auto data = std::make_unique<TOVLBaseReportData>();
//   data->SetVoltages(std::make_unique<TOVLReportItemList>());   // the parameter object owns its lists
//   data->GetVoltages()->ContainsItem(kv110);                     // nullptr: no page wrote the field
//
// A built table has one row per reference-book item and a total row:
//
//   class TMyData : public TOVLExtendedReportData {
//     void Build() override { InitTableData(items); for (card : cards) AddObjectValueWithParents(card,
//     object); } void AddObjectValue(TOVLSEBuildedReportTableItem* ARow, TObject* ACard) override {
//     ARow->AddColValue(u"N"_s, 1); }
//   };

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Common/DateTimeU.h"
#include "Common/OVLClassInfoU.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>
#include <vector>

class THierarchyView;
class TOVLEventCard;

using TOVLReportItemList = TOVLBaseItemList<TBaseClassifierItem>;

// Which estimated cards a report counts.
enum TOVLCardViewType : int { cvFunctionCard, cvSecondEquipmentCard, cvSecondEquipmentTypeCard };

class TAbstractReportData : public TObject {
  OVL_CLASS(TAbstractReportData)
 public:
  // Runs on the build task. A long Build asks IsBuildCancelled between its steps and returns early when
  // it is set: the page that started it waits for the task to end before anything may change the model.
  virtual void Build() = 0;

  // The page asks a running build to stop (window thread); cleared before each build.
  void RequestBuildCancel() { FBuildCancelled.store(true); }
  void ResetBuildCancel() { FBuildCancelled.store(false); }
  bool IsBuildCancelled() const { return FBuildCancelled.load(); }

 private:
  std::atomic<bool> FBuildCancelled{false};
};

class TOVLBaseReportData : public TAbstractReportData {
  OVL_CLASS(TOVLBaseReportData)
 public:
  // Every field starts empty: False, zero dates, absent lists, empty texts.
  TOVLBaseReportData() = default;
  TOVLBaseReportData(const TOVLBaseReportData&) = delete;
  TOVLBaseReportData& operator=(const TOVLBaseReportData&) = delete;
  ~TOVLBaseReportData() override;

  // The parameter object of a handler without data of its own builds nothing: an abstract call.
  void Build() override;

  // "по территории", "по принадлежности", "по операционным зонам"; EAssertionFailed for another value.
  QString EnergyObjectGroupTypeToString() const;
  // "функциям устройств VOR", "устройствам VOR", "комплексам VOR"; empty for another value.
  QString GetCardViewTypeDisplayText() const;
  QString CardViewTypeDisplayText() const { return GetCardViewTypeDisplayText(); }
  // "Функции устройств VOR", "Устройства VOR", "Комплексы VOR"; empty for another value.
  QString CardViewTypeToStr() const;
  // The needs-correction rule of the event card filters under FCalcWithNeedCorrect.
  bool CheckNeedCorrect(const TOVLEventCard* AnEventCard) const;

  bool GetCalcWithNeedCorrect() const { return FCalcWithNeedCorrect; }
  void SetCalcWithNeedCorrect(bool AValue) { FCalcWithNeedCorrect = AValue; }
  bool GetAllowNotActual() const { return FAllowNotActual; }
  void SetAllowNotActual(bool AValue) { FAllowNotActual = AValue; }
  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  TDateTime GetEndDate() const { return FEndDate; }
  void SetEndDate(TDateTime AValue) { FEndDate = AValue; }
  TOVLEnergyObjectsGroupType GetEnergyObjectGroupType() const { return FEnergyObjectGroupType; }
  void SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType AValue) { FEnergyObjectGroupType = AValue; }
  const TOVLReportItemList* GetEnergyObjectGroupItems() const { return FEnergyObjectGroupItems.get(); }
  // Frees the list it replaces.
  void SetEnergyObjectGroupItems(std::unique_ptr<TOVLReportItemList> AValue) {
    FEnergyObjectGroupItems = std::move(AValue);
  }
  // The view the group items were chosen in; owned by the grouping page, not by this object.
  THierarchyView* GetHierarchyView() const { return FHierarchyView; }
  void SetHierarchyView(THierarchyView* AValue) { FHierarchyView = AValue; }
  const QString& GetExecutorName() const { return FExecutorName; }
  void SetExecutorName(const QString& AValue) { FExecutorName = AValue; }
  const QString& GetExecutorPhone() const { return FExecutorPhone; }
  void SetExecutorPhone(const QString& AValue) { FExecutorPhone = AValue; }
  const TOVLReportItemList* GetVoltages() const { return FVoltages.get(); }
  void SetVoltages(std::unique_ptr<TOVLReportItemList> AValue) { FVoltages = std::move(AValue); }
  const QString& GetVoltageDisplayText() const { return FVoltageDisplayText; }
  void SetVoltageDisplayText(const QString& AValue) { FVoltageDisplayText = AValue; }
  const QString& GetRegistrationGroupDisplayText() const { return FRegistrationGroupDisplayText; }
  void SetRegistrationGroupDisplayText(const QString& AValue) { FRegistrationGroupDisplayText = AValue; }
  const TOVLReportItemList* GetRegistrationGroups() const { return FRegistrationGroups.get(); }
  void SetRegistrationGroups(std::unique_ptr<TOVLReportItemList> AValue) {
    FRegistrationGroups = std::move(AValue);
  }
  const QString& GetExecutionDisplayText() const { return FExecutionDisplayText; }
  void SetExecutionDisplayText(const QString& AValue) { FExecutionDisplayText = AValue; }
  const TOVLReportItemList* GetSecondEquipments() const { return FSecondEquipments.get(); }
  void SetSecondEquipments(std::unique_ptr<TOVLReportItemList> AValue) {
    FSecondEquipments = std::move(AValue);
  }
  const QString& GetSecondEquipmentDisplayText() const { return FSecondEquipmentDisplayText; }
  void SetSecondEquipmentDisplayText(const QString& AValue) { FSecondEquipmentDisplayText = AValue; }
  const TOVLReportItemList* GetSecondEquipmentTypes() const { return FSecondEquipmentTypes.get(); }
  void SetSecondEquipmentTypes(std::unique_ptr<TOVLReportItemList> AValue) {
    FSecondEquipmentTypes = std::move(AValue);
  }
  const QString& GetSecondEquipmentTypesDisplayText() const { return FSecondEquipmentTypesDisplayText; }
  void SetSecondEquipmentTypesDisplayText(const QString& AValue) {
    FSecondEquipmentTypesDisplayText = AValue;
  }
  const TOVLReportItemList* GetEquipmentGroups() const { return FEquipmentGroups.get(); }
  void SetEquipmentGroups(std::unique_ptr<TOVLReportItemList> AValue) {
    FEquipmentGroups = std::move(AValue);
  }
  const QString& GetEquipmentGroupsDisplayText() const { return FEquipmentGroupsDisplayText; }
  void SetEquipmentGroupsDisplayText(const QString& AValue) { FEquipmentGroupsDisplayText = AValue; }
  const QString& GetEstimationsDisplayText() const { return FEstimationsDisplayText; }
  void SetEstimationsDisplayText(const QString& AValue) { FEstimationsDisplayText = AValue; }
  const TOVLReportItemList* GetEstimations() const { return FEstimations.get(); }
  void SetEstimations(std::unique_ptr<TOVLReportItemList> AValue) { FEstimations = std::move(AValue); }
  TOVLCardViewType GetCardViewType() const { return FCardViewType; }
  void SetCardViewType(TOVLCardViewType AValue) { FCardViewType = AValue; }
  const TOVLReportItemList* GetCardViewItems() const { return FCardViewItems.get(); }
  void SetCardViewItems(std::unique_ptr<TOVLReportItemList> AValue) { FCardViewItems = std::move(AValue); }
  const TOVLReportItemList* GetPanelNames() const { return FPanelNames.get(); }
  void SetPanelNames(std::unique_ptr<TOVLReportItemList> AValue) { FPanelNames = std::move(AValue); }
  const QString& GetPanelNameDisplayText() const { return FPanelNameDisplayText; }
  void SetPanelNameDisplayText(const QString& AValue) { FPanelNameDisplayText = AValue; }
  const TOVLReportItemList* GetSEs() const { return FSEs.get(); }
  void SetSEs(std::unique_ptr<TOVLReportItemList> AValue) { FSEs = std::move(AValue); }
  const QString& GetSEDisplayText() const { return FSEDisplayText; }
  void SetSEDisplayText(const QString& AValue) { FSEDisplayText = AValue; }
  const TOVLReportItemList* GetSecondEquipmentNames() const { return FSecondEquipmentNames.get(); }
  void SetSecondEquipmentNames(std::unique_ptr<TOVLReportItemList> AValue) {
    FSecondEquipmentNames = std::move(AValue);
  }
  const QString& GetSecondEquipmentNamesDisplayText() const { return FSecondEquipmentNamesDisplayText; }
  void SetSecondEquipmentNamesDisplayText(const QString& AValue) {
    FSecondEquipmentNamesDisplayText = AValue;
  }
  const TOVLReportItemList* GetStaffCategories() const { return FStaffCategories.get(); }
  void SetStaffCategories(std::unique_ptr<TOVLReportItemList> AValue) {
    FStaffCategories = std::move(AValue);
  }
  const QString& GetStaffCategoryDisplayText() const { return FStaffCategoryDisplayText; }
  void SetStaffCategoryDisplayText(const QString& AValue) { FStaffCategoryDisplayText = AValue; }
  const TOVLReportItemList* GetStaffCulpabilities() const { return FStaffCulpabilities.get(); }
  void SetStaffCulpabilities(std::unique_ptr<TOVLReportItemList> AValue) {
    FStaffCulpabilities = std::move(AValue);
  }
  const QString& GetStaffCulpabilitiesDisplayText() const { return FStaffCulpabilitiesDisplayText; }
  void SetStaffCulpabilitiesDisplayText(const QString& AValue) { FStaffCulpabilitiesDisplayText = AValue; }
  const TOVLReportItemList* GetEnergyObjectTypes() const { return FEnergyObjectTypes.get(); }
  void SetEnergyObjectTypes(std::unique_ptr<TOVLReportItemList> AValue) {
    FEnergyObjectTypes = std::move(AValue);
  }
  const QString& GetEnergyObjectTypesDisplayText() const { return FEnergyObjectTypesDisplayText; }
  void SetEnergyObjectTypesDisplayText(const QString& AValue) { FEnergyObjectTypesDisplayText = AValue; }
  const TOVLReportItemList* GetExecutions() const { return FExecutions.get(); }
  void SetExecutions(std::unique_ptr<TOVLReportItemList> AValue) { FExecutions = std::move(AValue); }
  const TOVLReportItemList* GetPrimaryEquipments() const { return FPrimaryEquipments.get(); }
  void SetPrimaryEquipments(std::unique_ptr<TOVLReportItemList> AValue) {
    FPrimaryEquipments = std::move(AValue);
  }
  const QString& GetPrimaryEquipmentsDisplayText() const { return FPrimaryEquipmentsDisplayText; }
  void SetPrimaryEquipmentsDisplayText(const QString& AValue) { FPrimaryEquipmentsDisplayText = AValue; }
  bool GetIsAllOrganizationOVL() const { return FIsAllOrganizationOVL; }
  void SetIsAllOrganizationOVL(bool AValue) { FIsAllOrganizationOVL = AValue; }
  const TOVLReportItemList* GetOrganizationOVL() const { return FOrganizationOVL.get(); }
  void SetOrganizationOVL(std::unique_ptr<TOVLReportItemList> AValue) {
    FOrganizationOVL = std::move(AValue);
  }
  const QString& GetOrganizationOVLDisplayText() const { return FOrganizationOVLDisplayText; }
  void SetOrganizationOVLDisplayText(const QString& AValue) { FOrganizationOVLDisplayText = AValue; }
  const TOVLReportItemList* GetTechnicalReasons() const { return FTechnicalReasons.get(); }
  void SetTechnicalReasons(std::unique_ptr<TOVLReportItemList> AValue) {
    FTechnicalReasons = std::move(AValue);
  }
  const QString& GetTechnicalReasonsDisplayText() const { return FTechnicalReasonsDisplayText; }
  void SetTechnicalReasonsDisplayText(const QString& AValue) { FTechnicalReasonsDisplayText = AValue; }
  TOVLTreeSelectionMode GetTreeSelectionMode() const { return FTreeSelectionMode; }
  void SetTreeSelectionMode(TOVLTreeSelectionMode AValue) { FTreeSelectionMode = AValue; }

 private:
  bool FCalcWithNeedCorrect = false;
  bool FAllowNotActual = false;
  TDateTime FStartDate;
  TDateTime FEndDate;
  TOVLEnergyObjectsGroupType FEnergyObjectGroupType = TOVLEnergyObjectsGroupType::ByTESNEnterprise;
  std::unique_ptr<TOVLReportItemList> FEnergyObjectGroupItems;
  THierarchyView* FHierarchyView = nullptr;
  QString FExecutorName;
  QString FExecutorPhone;
  std::unique_ptr<TOVLReportItemList> FVoltages;
  QString FVoltageDisplayText;
  QString FRegistrationGroupDisplayText;
  std::unique_ptr<TOVLReportItemList> FRegistrationGroups;
  QString FExecutionDisplayText;
  std::unique_ptr<TOVLReportItemList> FSecondEquipments;
  QString FSecondEquipmentDisplayText;
  std::unique_ptr<TOVLReportItemList> FSecondEquipmentTypes;
  QString FSecondEquipmentTypesDisplayText;
  std::unique_ptr<TOVLReportItemList> FEquipmentGroups;
  QString FEquipmentGroupsDisplayText;
  QString FEstimationsDisplayText;
  std::unique_ptr<TOVLReportItemList> FEstimations;
  TOVLCardViewType FCardViewType = cvFunctionCard;
  std::unique_ptr<TOVLReportItemList> FCardViewItems;
  std::unique_ptr<TOVLReportItemList> FPanelNames;
  QString FPanelNameDisplayText;
  std::unique_ptr<TOVLReportItemList> FSEs;
  QString FSEDisplayText;
  std::unique_ptr<TOVLReportItemList> FSecondEquipmentNames;
  QString FSecondEquipmentNamesDisplayText;
  std::unique_ptr<TOVLReportItemList> FStaffCategories;
  QString FStaffCategoryDisplayText;
  std::unique_ptr<TOVLReportItemList> FStaffCulpabilities;
  QString FStaffCulpabilitiesDisplayText;
  std::unique_ptr<TOVLReportItemList> FEnergyObjectTypes;
  QString FEnergyObjectTypesDisplayText;
  std::unique_ptr<TOVLReportItemList> FExecutions;
  std::unique_ptr<TOVLReportItemList> FPrimaryEquipments;
  QString FPrimaryEquipmentsDisplayText;
  bool FIsAllOrganizationOVL = false;
  std::unique_ptr<TOVLReportItemList> FOrganizationOVL;
  QString FOrganizationOVLDisplayText;
  std::unique_ptr<TOVLReportItemList> FTechnicalReasons;
  QString FTechnicalReasonsDisplayText;
  TOVLTreeSelectionMode FTreeSelectionMode = tsmSingleItem;
};

// The bases of the statistical report data add nothing to the parameter object.
using TOVLVoltageReportData = TOVLBaseReportData;
using TOVLSEReportData = TOVLBaseReportData;

// Parameters of the regulatory forms. Its panel names are a list of its own, apart from the base's: the
// factory-name page of a form writes this one.
class TOVLEnergoReportData : public TOVLBaseReportData {
  OVL_CLASS(TOVLEnergoReportData)
 public:
  void Build() override {}

  const TOVLReportItemList* GetPanelNames() const { return FPanelNames.get(); }
  void SetPanelNames(std::unique_ptr<TOVLReportItemList> AValue) { FPanelNames = std::move(AValue); }
  const TOVLReportItemList* GetSENames() const { return FSENames.get(); }
  void SetSENames(std::unique_ptr<TOVLReportItemList> AValue) { FSENames = std::move(AValue); }
  const QString& GetDestination() const { return FDestination; }
  void SetDestination(const QString& AValue) { FDestination = AValue; }
  const QString& GetDepartment() const { return FDepartment; }
  void SetDepartment(const QString& AValue) { FDepartment = AValue; }
  const QString& GetOrganizationAddress() const { return FOrganizationAddress; }
  void SetOrganizationAddress(const QString& AValue) { FOrganizationAddress = AValue; }
  const QString& GetManagerName() const { return FManagerName; }
  void SetManagerName(const QString& AValue) { FManagerName = AValue; }
  const QString& GetOrganizationName() const { return FOrganizationName; }
  void SetOrganizationName(const QString& AValue) { FOrganizationName = AValue; }
  const QString& GetDestinationAddress() const { return FDestinationAddress; }
  void SetDestinationAddress(const QString& AValue) { FDestinationAddress = AValue; }

 private:
  std::unique_ptr<TOVLReportItemList> FPanelNames;
  std::unique_ptr<TOVLReportItemList> FSENames;
  QString FDestination;
  QString FDepartment;
  QString FOrganizationAddress;
  QString FManagerName;
  QString FOrganizationName;
  QString FDestinationAddress;
};

// One row of a built report table: the row's item (none for the total row) and its named columns.
class TOVLSEBuildedReportTableItem : public TObject {
  OVL_CLASS(TOVLSEBuildedReportTableItem)
 public:
  TOVLSEBuildedReportTableItem() = default;
  explicit TOVLSEBuildedReportTableItem(TBaseClassifierItem* AClassifierItem)
      : FClassifierItem(AClassifierItem) {}

  // Adds to the integer column, which starts at AValue.
  void AddColValue(const QString& AColName, int AValue) { FIntegers[AColName] += AValue; }
  void SetColValue(const QString& AColName, const QString& AValue) { FStrings[AColName] = AValue; }
  // The integer column when present, else the text column, else 0.
  QVariant GetColValue(const QString& AColName) const { return GetColValueOrDefault(AColName, 0); }
  QVariant GetColValueOrDefault(const QString& AColName, const QVariant& ADefaultValue) const;

  TBaseClassifierItem* GetClassifierItem() const { return FClassifierItem; }
  const QHash<QString, int>& GetIntegers() const { return FIntegers; }
  const QHash<QString, QString>& GetStrings() const { return FStrings; }

 private:
  TBaseClassifierItem* FClassifierItem = nullptr;
  QHash<QString, int> FIntegers;
  QHash<QString, QString> FStrings;
};

namespace ovl_detail {
// The nearest ancestor of AnItem in the grouping that is among AGroupItems (OVLReportGetParent).
TBaseClassifierItem* ReportParentInGroup(TOVLEnergyObjectsGroupType AGroupType, TBaseClassifierItem* AnItem,
                                         const TOVLReportItemList* AGroupItems);
// The registered book of that class; EAssertionFailed when none is registered.
TBaseClassifier* RegisteredReportBook(TClass AClassifierClass);
}  // namespace ovl_detail

// A table of rows of class T (a TOVLSEBuildedReportTableItem) per item, with a total row.
template <class T>
class TOVLSEBuildedReportData : public TOVLSEReportData {
 public:
  TOVLSEBuildedReportData() : FTotalTableItem(std::make_unique<T>()) {}

  // Adds one counted object to one row.
  virtual void AddObjectValue(T* ATableDataItem, TObject* AObject) = 0;

  // One row per item in the given order and a fresh total row.
  template <class Range>
  void InitTableData(const Range& AGroupItems) {
    ClearTable();
    for (auto* item : AGroupItems) AppendRow(item);
  }
  void InitTableData(const IBaseClassifierItemList& AGroupItems) {
    ClearTable();
    for (int i = 0; i < AGroupItems.GetCount(); ++i) AppendRow(AGroupItems.GetItemIntf(i));
  }
  // Every item of the registered book of that class, in book order.
  void InitTableData(TClass AClassifierClass) {
    TBaseClassifier* book = ovl_detail::RegisteredReportBook(AClassifierClass);
    ClearTable();
    for (int i = 0; i < book->GetItemCount(); ++i) AppendRow(book->GetItem(i));
  }

  // The first row whose item is AClassifierItem, or none.
  T* FindTableDataItem(const TBaseClassifierItem* AClassifierItem) const {
    return FRowByItem.value(AClassifierItem, nullptr);
  }
  bool TryGetDataItem(const TBaseClassifierItem* AClassifierItem, T*& ADataItem) const {
    ADataItem = FindTableDataItem(AClassifierItem);
    return ADataItem != nullptr;
  }

  // Counts AObject in the row of AnItem and of each of its ancestors among the chosen group items, and in
  // the total row: once, or (FTotalByColsIncludeParents off) once per row visited.
  void AddObjectValueWithParents(TObject* AObject, TBaseClassifierItem* AnAssociatedClassifierItem) {
    bool totalCounted = false;
    for (TBaseClassifierItem* item = AnAssociatedClassifierItem; item;
         item =
             ovl_detail::ReportParentInGroup(GetEnergyObjectGroupType(), item, GetEnergyObjectGroupItems())) {
      if (T* row = FindTableDataItem(item)) AddObjectValue(row, AObject);
      if (!FTotalByColsIncludeParents || !totalCounted) {
        AddObjectValue(FTotalTableItem.get(), AObject);
        totalCounted = true;
      }
    }
  }

  const std::vector<std::unique_ptr<T>>& GetTableData() const { return FTableData; }
  T* GetTotalTableItem() const { return FTotalTableItem.get(); }
  bool GetTotalByColsIncludeParents() const { return FTotalByColsIncludeParents; }
  void SetTotalByColsIncludeParents(bool AValue) { FTotalByColsIncludeParents = AValue; }

 protected:
  std::vector<std::unique_ptr<T>> FTableData;
  std::unique_ptr<T> FTotalTableItem;
  bool FTotalByColsIncludeParents = true;

 private:
  void ClearTable() {
    FRowByItem.clear();
    FTableData.clear();
    FTotalTableItem = std::make_unique<T>();
  }
  void AppendRow(TBaseClassifierItem* AnItem) {
    FTableData.push_back(std::make_unique<T>(AnItem));
    if (!FRowByItem.contains(AnItem)) FRowByItem.insert(AnItem, FTableData.back().get());
  }

  // Rows are looked up once per counted object and ancestor: hashed, keeping the first row of an item.
  QHash<const TBaseClassifierItem*, T*> FRowByItem;
};

// The base of the row statistics and of several form reports: builds nothing itself.
class TOVLExtendedReportData : public TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem> {
  OVL_CLASS(TOVLExtendedReportData)
 public:
  void Build() override {}
  // Classes that count through AddObjectValueWithParents provide it: an abstract call here.
  void AddObjectValue(TOVLSEBuildedReportTableItem* ATableDataItem, TObject* AObject) override;
};

// The parameters of the custom report: also those of a form and of an extended report, which the settings
// pages fill when they find this class.
class TOVLCustomReportData : public TOVLBaseReportData {
  OVL_CLASS(TOVLCustomReportData)
 public:
  TOVLCustomReportData();
  ~TOVLCustomReportData() override;
  void Build() override {}

  TOVLEnergoReportData* GetEnergoData() const { return FEnergoData.get(); }
  TOVLExtendedReportData* GetExtendedData() const { return FExtendedData.get(); }

 private:
  std::unique_ptr<TOVLEnergoReportData> FEnergoData;
  std::unique_ptr<TOVLExtendedReportData> FExtendedData;
};

// The error of a call to an operation that a class does not provide ("TClass.Operation").
[[noreturn]] void OVLReportAbstractError(const TObject* AnObject, const char* AnOperation);
