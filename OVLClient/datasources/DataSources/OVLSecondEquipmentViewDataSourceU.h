#pragma once

// The tree models of device functions over their own hierarchy view, one per grouping. The functions
// page shows three of them; the function popup of the card editor uses the energy-object one with a
// filter method of its own, which decides every node under its chain of parents:
//
//   auto source = TOVLSecondEquipmentViewDataSource::CreateForEnergoObjectGroupType(false, filter);
//   source->DataChanged();                 // refills the view, then the tree reads everything again
//
// Window thread only.

#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "DataSources/OVLCustomDataSourcesU.h"

#include <memory>

class TOVLSecondEquipmentViewDataSourceByEnergyObjects;
class THierarchyViewItem;

class TOVLSecondEquipmentViewDataSource : public TOVLCustomSimpleHierarchyViewDataSource {
  Q_OBJECT
 public:
  // The columns of a function row; the authority tree has the relation column as well.
  enum TColumn {
    cShortName,
    cName,
    cCode,
    cPanelName,
    cRegistrationGroup,
    cGUID,
    cStartDate,
    cStopDate,
    cAuthorityKind
  };

  explicit TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType AGroupType,
                                             TIsFilterItemPredicate AFirstLevelFilter = nullptr,
                                             QObject* AParent = nullptr);
  // The energy-object grouping filled level by level through AFilterMethod with AByEnergyObject.
  static std::unique_ptr<TOVLSecondEquipmentViewDataSourceByEnergyObjects> CreateForEnergoObjectGroupType(
      bool AByEnergyObject, TovlExtendedFilterMethod AFilterMethod);

  TOVLSecondEquipmentGroupType GetGroupType() const { return FGroupType; }
  bool GetByEnergyObject() const { return FByEnergyObject; }
  void SetByEnergyObject(bool AValue) { FByEnergyObject = AValue; }
  TOVLSecondEquipmentView& View() { return FView; }
  // The function of the node's row; none for the rows of its parents.
  static TOVLSecondEquipment* FunctionOf(THierarchyViewItem* ANode);

  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

  // Refills the view, then the tree reads everything again.
  void DataChanged();
  // Refills the view only (the page announces the change to its trees itself).
  void FillView();
  // The tree reads everything again; the view keeps its nodes.
  void DataChangedWithoutFill() { TOVLCustomSimpleHierarchyViewDataSource::DataChanged(); }

 protected:
  TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType AGroupType, bool AByEnergyObject,
                                    TovlExtendedFilterMethod AFilterMethod, QObject* AParent);
  THierarchyView* GetView() const override { return const_cast<TOVLSecondEquipmentView*>(&FView); }
  int GetColumnCount() const override;
  QVariant DoGetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AColumn,
                                 THierarchyViewItem* ANode, bool ADisplayText) const override;

 private:
  void FillByFilterMethod();

  TOVLSecondEquipmentView FView;
  TOVLSecondEquipmentGroupType FGroupType;
  TIsFilterItemPredicate FFirstLevelFilter;
  TovlExtendedFilterMethod FFilterMethod;
  bool FByEnergyObject = false;
};

class TOVLSecondEquipmentViewDataSourceByTESNEnterprise final : public TOVLSecondEquipmentViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentViewDataSourceByTESNEnterprise(QObject* AParent = nullptr)
      : TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType::ByTESNEnterprise, nullptr, AParent) {}
};

class TOVLSecondEquipmentViewDataSourceByManagingOrganization final
    : public TOVLSecondEquipmentViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentViewDataSourceByManagingOrganization(QObject* AParent = nullptr)
      : TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType::ByManagingOrganization, nullptr,
                                          AParent) {}
};

class TOVLSecondEquipmentViewDataSourceByAuthority final : public TOVLSecondEquipmentViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentViewDataSourceByAuthority(QObject* AParent = nullptr)
      : TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType::ByAuthority, nullptr, AParent) {}
};

class TOVLSecondEquipmentViewDataSourceByEnergyObjects final : public TOVLSecondEquipmentViewDataSource {
  Q_OBJECT
 public:
  TOVLSecondEquipmentViewDataSourceByEnergyObjects(bool AByEnergyObject,
                                                   TovlExtendedFilterMethod AFilterMethod,
                                                   QObject* AParent = nullptr)
      : TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType::ByEnergyObject, AByEnergyObject,
                                          std::move(AFilterMethod), AParent) {}
};
