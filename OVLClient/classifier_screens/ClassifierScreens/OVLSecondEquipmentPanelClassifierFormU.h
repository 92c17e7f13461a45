#pragma once

// The devices page: by territory, by ownership, by management and authority, and the list. Closing the
// page tells the user to dismount the functions of a device dismounted in the edit form, unless the
// form's auto-fill of function dates did it already.

#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"
#include "Common/OVLExceptionsU.h"
#include "Shell/PageFormsU.h"

// A grouping the devices page does not know.
class TUnknownSecondEquipmentPanelGroupType final : public Exception {
  OVL_CLASS(TUnknownSecondEquipmentPanelGroupType)
 public:
  explicit TUnknownSecondEquipmentPanelGroupType(TOVLSecondEquipmentPanelGroupType AGroupType);
};

// The device columns of a tree tab and of the list tab.
const TOVLViewColumns& OVLSecondEquipmentPanelTreeColumns();
const TOVLViewColumns& OVLSecondEquipmentPanelGridColumns();

// One grouping of the devices over the view it owns. Devices out of service are drawn in silver while
// the user setting HighlightDismountedEquipment is on.
class TOVLSecondEquipmentPanelViewDataSource : public TOVLComplexViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentPanelViewDataSource(TOVLSecondEquipmentPanelGroupType AGroupType,
                                                  QObject* AParent = nullptr);
  TOVLSecondEquipmentPanelGroupType GetGroupType() const { return FGroupType; }
  // Refills the view with the grouping; TUnknownSecondEquipmentPanelGroupType for one outside the known.
  void Fill();
  bool IsItemDismounted(const TBaseClassifierItem* AnItem) const override;

 private:
  TOVLSecondEquipmentPanelGroupType FGroupType;
  TOVLSecondEquipmentPanelView FView;
};

class TOVLSecondEquipmentPanelClassifierForm final : public TOVLComplexClassifierPageForm {
  OVL_CLASS(TOVLSecondEquipmentPanelClassifierForm)
 public:
  TOVLSecondEquipmentPanelClassifierForm();
  ~TOVLSecondEquipmentPanelClassifierForm() override;

  static TClass ServicedClass() { return TOVLSecondEquipmentPanels::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Устройства VOR"); }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_SECOND_EQUIPMENT_32X32"); }
  static int SortOrder() { return 12; }

  // The tab index of "По управлению/ведению".
  static constexpr int KAuthorityTab = 2;

 protected:
  // The dismounting notice; closing is always allowed.
  void closeEvent(QCloseEvent* AnEvent) override;
};
