#pragma once

// The device functions page: by territory, by ownership, by management and authority, and the list.
// A function stands under the primary equipment it protects, and only under the equipment at its
// device's energy object; a new function made under an equipment node is looked for under the energy
// object it was made at.

#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "ClassifierScreens/OVLComplexViewDataSourcesU.h"
#include "DataSources/OVLSecondEquipmentViewDataSourceU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/PageFormsU.h"

// A tree of the page: the grouping's rows with the page's styles (required cells missing their value,
// functions out of service when the user setting asks to show them apart).
class TOVLSecondEquipmentPageViewDataSource final : public TOVLSecondEquipmentViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentPageViewDataSource(TOVLSecondEquipmentGroupType AGroupType,
                                                 QObject* AParent = nullptr)
      : TOVLSecondEquipmentViewDataSource(AGroupType, nullptr, AParent) {}
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
};

// The list tab: one row per function, read-only.
class TOVLSecondEquipmentDataSource final : public TOVLComplexGridDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentDataSource(QObject* AParent = nullptr);
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex&, const QVariant&, int = Qt::EditRole) override { return false; }
};

// Whether the function is drawn as out of service: the user setting is on and it is not mounted.
bool OVLIsShownDismounted(const TOVLSecondEquipment* AFunction);

class TOVLSecondEquipmentTreeListUIHelper final : public TTreeListUIHelper {
 public:
  using TTreeListUIHelper::TTreeListUIHelper;
  // A function made at an energy object is chosen only under that energy object.
  bool AcceptsSelectNode(const QModelIndex& ANode, TBaseClassifierItem* AnItem) const override;
};

class TOVLSecondEquipmentClassifierForm final : public TOVLComplexClassifierPageForm {
  OVL_CLASS(TOVLSecondEquipmentClassifierForm)
 public:
  TOVLSecondEquipmentClassifierForm();
  ~TOVLSecondEquipmentClassifierForm() override;

  static TClass ServicedClass() { return TOVLSecondEquipments::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Функции устройств VOR"); }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_SECOND_EQUIPMENT_32X32"); }
  static int SortOrder() { return 13; }

  static constexpr int KTerritoryTab = 0;
  static constexpr int KOwnershipTab = 1;
  static constexpr int KAuthorityTab = 2;
  static constexpr int KListTab = 3;

  std::unique_ptr<TBaseComplexPageFormUIHelper> CreateHelper(QAbstractItemView* AComponent) override;
  // The view node of the active tree's focused row; none on the list tab.
  THierarchyViewItem* GetSelectedViewItem();
};
