#pragma once

// The settings pages that narrow their lists by what was chosen on other pages of the same form: the
// grouping of energy objects, primary equipment, device functions and the card view. Each keeps caches of
// the pages it follows, taken anew at every refresh, and applies the same tests again when it fills the
// parameter object.
//
//   auto* grouping = static_cast<TGroupViewReportSettingsPage*>(
//       OVLReportSettingsController()->CreateSettingsPage(rspGroupView, tab));
//   std::unique_ptr<TOVLReportItemList> objects = grouping->GetEnergyObjectForFiltering();

#include "Reports/OVLReportPopupCheckGridsU.h"
#include "Reports/OVLReportSettingsPagesU.h"

#include <QHash>
#include <QSet>

#include <array>

class QComboBox;

class TGroupViewReportSettingsPage final : public TDependentReportSettingsPage {
  OVL_CLASS(TGroupViewReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspGroupView; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() { return {rspEnergyObjectType}; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Представление-Единица представления")}};
  }
  explicit TGroupViewReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TGroupViewReportSettingsPage>());
  ~TGroupViewReportSettingsPage() override;

  TOVLEnergyObjectsGroupType GetGroupType() const;
  // The current tree's ticks, after a refresh of a stale page.
  const TOVLSelectedItems* GetSelectedItems();
  // Every energy object at or below a ticked node of the current tree, each once. The caller owns the list.
  std::unique_ptr<TOVLReportItemList> GetEnergyObjectForFiltering();
  // The base relation test passed, the energy object's type ticked on the type page of the form (when it
  // does not have every node ticked), the additional filter passed.
  bool Filter(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem,
              const TIsRelatedPredicate& ABaseTest) const;
  void SetAdditionalFilter(TOVLItemFilter AValue) { FAdditionalFilter = std::move(AValue); }
  void FillReportData(TOVLBaseReportData* AReportData) override;

  QComboBox* GroupTypeBox() const { return cmbGroupType; }
  TOVLPopupCheckTreeListWithLevels* CurrentPopup() const { return FCurrentPopup; }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  // The tree of the grouping becomes current, fully ticked; EAssertionFailed for an index outside 0..2.
  void ChooseGroupType(int AnIndex);
  TOVLPopupCheckTreeListWithLevels* PopupOf(int AnIndex);

  QComboBox* cmbGroupType;
  QWidget* pnlTree;
  std::array<std::unique_ptr<TOVLPopupCheckTreeListWithLevels>, 3> FPopups;
  TOVLPopupCheckTreeListWithLevels* FCurrentPopup = nullptr;
  int FCachedGroupType = 0;
  TOVLItemFilter FAdditionalFilter;
  int FChoosing = 0;
};

class TPrimaryEquipmentReportSettingsPage final : public TDependentReportSettingsPage {
  OVL_CLASS(TPrimaryEquipmentReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspPrimaryEquipment; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() {
    return {rspGroupView, rspVoltage, rspEquipmentGroups};
  }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Первичное оборудование")}};
  }
  explicit TPrimaryEquipmentReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TPrimaryEquipmentReportSettingsPage>());
  ~TPrimaryEquipmentReportSettingsPage() override;

  // A new list: the ticks that pass FilterPrimaryEquipment, after a refresh of a stale page.
  std::unique_ptr<TOVLReportItemList> GetSelectedItems();
  bool FilterPrimaryEquipment(TBaseClassifierItem* AnItem);
  void FillReportData(TOVLBaseReportData* AReportData) override;
  TOVLPrimaryEquipmentPopupCheckGrid* Popup() const { return FPopup; }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  void UpdateCaches();

  TOVLPrimaryEquipmentPopupCheckGrid* FPopup;
  bool FHasGroupView = false;
  QSet<const TBaseClassifierItem*> FSelectedEnergyObjects;
};

class TSecondEquipmentReportSettingsPage final : public TDependentReportSettingsPage {
  OVL_CLASS(TSecondEquipmentReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspSecondEquipment; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() {
    return {rspGroupView, rspExecution, rspRegistrationGroup, rspPrimaryEquipment, rspPanelNameOVL};
  }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Функции устройств VOR")}};
  }
  explicit TSecondEquipmentReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TSecondEquipmentReportSettingsPage>());
  ~TSecondEquipmentReportSettingsPage() override;

  bool FilterSecondEquipment(TBaseClassifierItem* AnItem) const;
  void SetAdditionalFilter(TOVLItemFilter AValue) { FAdditionalFilter = std::move(AValue); }
  void FillReportData(TOVLBaseReportData* AReportData) override;
  TOVLSecondEquipmentPopupCheckGrid* Popup() const { return FPopup; }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  void UpdateCaches();

  TOVLSecondEquipmentPopupCheckGrid* FPopup;
  bool FHasGroupView = false;
  QSet<const TBaseClassifierItem*> FSelectedEnergyObjects;
  bool FHasPrimaryEquipment = false;
  QSet<const TBaseClassifierItem*> FCachedPrimaryEquipment;
  TOVLItemFilter FAdditionalFilter;
};

class TCardViewReportSettingsPage final : public TDependentReportSettingsPage {
  OVL_CLASS(TCardViewReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspCardView; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() {
    return {rspGroupView,        rspVoltage,      rspExecution,
            rspPrimaryEquipment, rspPanelNameOVL, rspSecondEquipmentNames,
            rspOrganizationsOVL};
  }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Вид представления")}};
  }
  explicit TCardViewReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TCardViewReportSettingsPage>());
  ~TCardViewReportSettingsPage() override;

  // The card view of the chosen line: complexes, devices, functions.
  TOVLCardViewType GetCardViewType() const;
  // The current list's ticks, after a refresh of a stale page.
  const TOVLSelectedItems* GetSelectedItems();
  bool FilterFunction(TBaseClassifierItem* AnItem) const;
  bool FilterSE(TBaseClassifierItem* AnItem) const;
  bool FilterSEType(TBaseClassifierItem* AnItem) const;
  void FillReportData(TOVLBaseReportData* AReportData) override;

  QComboBox* CardViewTypeBox() const { return cmbCardViewType; }
  TPopupCheckGrid2* CurrentPopup() const { return FCurrentPopup; }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  void UpdateCaches();
  // The list of the view becomes current, refilled and fully ticked without notifying.
  void ShowList(int AnIndex);
  TPopupCheckGrid2* PopupOf(int AnIndex);
  bool FilterOf(int AnIndex, TBaseClassifierItem* AnItem) const;

  QComboBox* cmbCardViewType;
  QWidget* pnlList;
  std::array<std::unique_ptr<TPopupCheckGrid2>, 3> FPopups;  // complexes, devices, functions
  TPopupCheckGrid2* FCurrentPopup = nullptr;
  bool FHasGroupView = false;
  QSet<const TBaseClassifierItem*> FSelectedEnergyObjects;
  bool FHasPrimaryEquipment = false;
  QSet<int> FPrimaryEquipmentIds;
  QHash<const TBaseClassifierItem*, QList<const TBaseClassifierItem*>> FPanelToPrimaryEquipmentMap;
  int FChoosing = 0;
};

// The kinds an estimated-card report hides for a card view.
TOVLReportSettingsPageTypes OVLHiddenSettingsPageTypes(TOVLCardViewType ACardViewType);
// The kinds of APageTypes, in order, that the card view shows.
TOVLReportSettingsPageTypeList OVLVisibleSettingsPageTypes(const TOVLReportSettingsPageTypeList& APageTypes,
                                                           TOVLCardViewType ACardViewType);
