#pragma once

// The settings pages by kind: the period, the text pages of the regulatory forms, the voltage classes, and
// the two families of reference-book pages (check grids over a flat book, check trees over a tree book).
// The pages that narrow their lists by the grouping and the equipment are in
// OVLDependentReportSettingsPagesU.h.
//
// A book page offers the items with their required fields filled that pass its additional filter, and
// retired items only while not actual values are allowed (pages that do not follow that switch always
// offer them). The lists a page writes into the parameter object are copies it owns.
//
//   TBaseReportSettingsPage* page = OVLReportSettingsController()->CreateSettingsPage(rspEstimation, tab);
//   page->ResetControls();                     // every estimation ticked
//   page->FillReportData(data);                // data->GetEstimations(), GetEstimationsDisplayText()

#include "Classifiers/OVLFunctionsU.h"
#include "Reports/OVLBaseReportSettingsPageU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/PopupCheckGridForm2.h"

#include <QSet>

class QLabel;
class QLineEdit;
class TOVLDateEdit;

// A copy of the list for the parameter object.
std::unique_ptr<TOVLReportItemList> OVLCopyReportItemList(const IBaseClassifierItemList* AList);
// The popup's change callback switched off while AProc runs (restored also when it raises).
void OVLWithoutNotify(TOVLPopup* APopup, const std::function<void()>& AProc);

// ---- plain pages ------------------------------------------------------------------------------------------

class TDateReportSettingsPage final : public TBaseReportSettingsPage {
  OVL_CLASS(TDateReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspDate; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Дата")}};
  }
  explicit TDateReportSettingsPage(QWidget* AOwner,
                                   TBaseReportSettingsPageClass AClass = ClassOf<TDateReportSettingsPage>());

  // Both dates set and the end's day not before the start's day.
  bool Validate(QString& AMessage) override;
  void FillReportData(TOVLBaseReportData* AReportData) override;

  TOVLDateEdit* StartDateEdit() const { return edtStartDate; }
  TOVLDateEdit* EndDateEdit() const { return edtEndDate; }

 protected:
  // 1 January of this year to today.
  void DoResetControls() override;

 private:
  TOVLDateEdit* edtStartDate;
  TOVLDateEdit* edtEndDate;
};

// Labelled edits, one per line, that keep texts of the user's report settings.
class TTextReportSettingsPage : public TBaseReportSettingsPage {
  OVL_CLASS(TTextReportSettingsPage)
 public:
  TTextReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass, const QStringList& ALabels);
  QLineEdit* Edit(int AIndex) const { return FEdits.at(AIndex); }
  QString Text(int AIndex) const;

 protected:
  // Fails with AMessage when the edits' texts together have more than AMaxLength characters.
  bool ValidateLength(int AMaxLength, const QString& AMessage, QString& AResult) const;

 private:
  QList<QLineEdit*> FEdits;
};

// The compiling organisation of a regulatory form.
class TOrganizationNameReportSettingsPage final : public TTextReportSettingsPage {
  OVL_CLASS(TOrganizationNameReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspOrganizationName; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Организация-составитель")}};
  }
  explicit TOrganizationNameReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TOrganizationNameReportSettingsPage>());
  // Only a form's parameters (or a custom report's form part) and the user settings take the texts.
  void FillReportData(TOVLBaseReportData* AReportData) override;

 protected:
  void DoResetControls() override;
};

class TDestinationNameReportSettingsPage final : public TTextReportSettingsPage {
  OVL_CLASS(TDestinationNameReportSettingsPage)
 public:
  static constexpr int KMaxLength = 125;
  static TOVLReportSettingsPageType SettingsPageType() { return rspDestinationName; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Получатель")}};
  }
  explicit TDestinationNameReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TDestinationNameReportSettingsPage>());
  // The recipient and its address together hold at most 125 characters.
  bool Validate(QString& AMessage) override;
  void FillReportData(TOVLBaseReportData* AReportData) override;

 protected:
  void DoResetControls() override;
};

class TExecutorNameReportSettingsPage final : public TTextReportSettingsPage {
  OVL_CLASS(TExecutorNameReportSettingsPage)
 public:
  static constexpr int KMaxLength = 31;
  static TOVLReportSettingsPageType SettingsPageType() { return rspExecutorName; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Исполнитель")}};
  }
  explicit TExecutorNameReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TExecutorNameReportSettingsPage>());
  // The executor and the phone together hold at most 31 characters.
  bool Validate(QString& AMessage) override;
  // Every parameter object and the user settings take both texts.
  void FillReportData(TOVLBaseReportData* AReportData) override;

 protected:
  void DoResetControls() override;
};

class TManagerNameReportSettingsPage final : public TTextReportSettingsPage {
  OVL_CLASS(TManagerNameReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspManagerName; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Управляющий")}};
  }
  explicit TManagerNameReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TManagerNameReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;

 protected:
  void DoResetControls() override;
};

// ---- voltage classes --------------------------------------------------------------------------------------

class TVoltageReportSettingsPage final : public TChangableReportSettingsPage {
  OVL_CLASS(TVoltageReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspVoltage; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Напряжение")}};
  }
  explicit TVoltageReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TVoltageReportSettingsPage>());
  ~TVoltageReportSettingsPage() override;

  // The ticked voltages, by value ascending.
  const TOVLSelectedItems* GetVoltageList();
  void FillReportData(TOVLBaseReportData* AReportData) override;
  TPopupCheckGrid2* Popup() const { return FPopup.get(); }

 protected:
  void DoResetControls() override;

 private:
  std::unique_ptr<TPopupCheckGrid2> FPopup;
};

// ---- the reference-book families --------------------------------------------------------------------------

// How a grid page's popup is made.
struct TCheckGridPageOptions {
  bool HighlightNoActual = true;
  TOVLItemComparison Comparison;
  bool FullNames = false;
};

class TSimpleCheckGridReportSettingsPage : public TDependentReportSettingsPage {
  OVL_CLASS(TSimpleCheckGridReportSettingsPage)
 public:
  // A class without its book attribute fails here (EAssertionFailed).
  TSimpleCheckGridReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass,
                                     TCheckGridPageOptions AOptions = {});
  ~TSimpleCheckGridReportSettingsPage() override;

  // The popup's ticks that still pass Filter, after a refresh of a stale page; kept until the ticks change.
  const TOVLSelectedItems* GetSelectedItems();
  // Required fields filled, the additional filter passed, actual unless not actual values are allowed.
  bool Filter(TBaseClassifierItem* AnItem) const;
  void SetAdditionalFilter(TOVLItemFilter AValue) { FAdditionalFilter = std::move(AValue); }
  TPopupCheckGrid2* Popup() const { return FPopup.get(); }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;
  // GetSelectedItems as a copy and its display text.
  std::unique_ptr<TOVLReportItemList> NewSelectedList() { return OVLCopyReportItemList(GetSelectedItems()); }
  QString SelectedDisplayText() { return OVLPopupGetDisplayText(*GetSelectedItems(), false); }

  TOVLItemFilter FAdditionalFilter;

 private:
  QLabel* lblDescription;
  std::unique_ptr<TPopupCheckGrid2> FPopup;  // detached from its panel before it is freed
  std::unique_ptr<TOVLSelectedItems> FSelectedItemsCache;
};

class TTreeListCheckGridReportSettingsPage : public TDependentReportSettingsPage {
  OVL_CLASS(TTreeListCheckGridReportSettingsPage)
 public:
  // A class without its tree-book attribute fails here (EAssertionFailed).
  TTreeListCheckGridReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass,
                                       bool ADisplayFullItemName = false);
  ~TTreeListCheckGridReportSettingsPage() override;

  // The popup's ticks, after a refresh of a stale page.
  const TOVLSelectedItems* GetSelectedItems();
  // Every node of the tree ticked.
  bool GetIsAllItemsSelected();
  bool Filter(TBaseClassifierItem* AnItem) const;
  void SetAdditionalFilter(TOVLItemFilter AValue) { FAdditionalFilter = std::move(AValue); }
  TOVLPopupCheckTreeList* Popup() const { return FPopup.get(); }

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;
  std::unique_ptr<TOVLReportItemList> NewSelectedList() { return OVLCopyReportItemList(GetSelectedItems()); }
  QString SelectedDisplayText() {
    return OVLPopupGetDisplayText(*GetSelectedItems(), FPopup->DisplayFullItemName());
  }

  TOVLItemFilter FAdditionalFilter;

 private:
  QLabel* lblDescription;
  std::unique_ptr<TOVLPopupCheckTreeList> FPopup;  // detached from its panel before it is freed
};

// Whether an item counts as chosen on another page of the form.
class TCheckGridHelpers final {
 public:
  // Every node ticked, or the item among the ticked.
  static bool IsContainsItemInTree(const TBaseClassifierItem* AnItem,
                                   TTreeListCheckGridReportSettingsPage* APage);
  static bool IsContainsItemInGrid(const TBaseClassifierItem* AnItem,
                                   TSimpleCheckGridReportSettingsPage* APage);
  // True without page or without item; else by the page's family.
  static bool IsContainsItemInPage(const TBaseClassifierItem* AnItem, TBaseReportSettingsPage* APage);
};

// ---- grid pages -------------------------------------------------------------------------------------------

class TEstimationReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TEstimationReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspEstimation; }
  static TReportSettingsAttributes Attributes();
  explicit TEstimationReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TEstimationReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TExecutionReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TExecutionReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspExecution; }
  static TReportSettingsAttributes Attributes();
  explicit TExecutionReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TExecutionReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TRegistrationGroupReportSettingsPage : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TRegistrationGroupReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspRegistrationGroup; }
  static TReportSettingsAttributes Attributes();
  explicit TRegistrationGroupReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TRegistrationGroupReportSettingsPage>());
  bool GetSupportAllowNotActual() const override { return true; }
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Only the groups of emergency automation and fault location.
class TRegistrationGroupRAReportSettingsPage final : public TRegistrationGroupReportSettingsPage {
  OVL_CLASS(TRegistrationGroupRAReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspRegistrationGroupRA; }
  explicit TRegistrationGroupRAReportSettingsPage(
      QWidget* AOwner,
      TBaseReportSettingsPageClass AClass = ClassOf<TRegistrationGroupRAReportSettingsPage>());
};

class TSecondEquipmentNameReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TSecondEquipmentNameReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspSecondEquipmentName; }
  static TReportSettingsAttributes Attributes();
  explicit TSecondEquipmentNameReportSettingsPage(
      QWidget* AOwner,
      TBaseReportSettingsPageClass AClass = ClassOf<TSecondEquipmentNameReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TSecondEquipmentTypeReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TSecondEquipmentTypeReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspSecondEquipmentType; }
  static TReportSettingsAttributes Attributes();
  explicit TSecondEquipmentTypeReportSettingsPage(
      QWidget* AOwner,
      TBaseReportSettingsPageClass AClass = ClassOf<TSecondEquipmentTypeReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Factory names of the producers and executions chosen on the form.
class TPanelNameOVLReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TPanelNameOVLReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspPanelNameOVL; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() { return {rspExecution, rspOrganizationsOVL}; }
  static TReportSettingsAttributes Attributes();
  explicit TPanelNameOVLReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TPanelNameOVLReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Standard functions of the registration groups chosen on the form.
class TSecondEquipmentNamesReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TSecondEquipmentNamesReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspSecondEquipmentNames; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() { return {rspRegistrationGroup}; }
  static TReportSettingsAttributes Attributes();
  explicit TSecondEquipmentNamesReportSettingsPage(
      QWidget* AOwner,
      TBaseReportSettingsPageClass AClass = ClassOf<TSecondEquipmentNamesReportSettingsPage>());
  bool GetSupportAllowNotActual() const override { return true; }
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Devices of the producers, energy objects and factory names chosen on the form.
class TSEReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TSEReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspSE; }
  static TOVLReportSettingsPageTypes DependedOnPageTypes() {
    return {rspGroupView, rspPanelNameOVL, rspOrganizationsOVL};
  }
  static TReportSettingsAttributes Attributes();
  explicit TSEReportSettingsPage(QWidget* AOwner,
                                 TBaseReportSettingsPageClass AClass = ClassOf<TSEReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;

 protected:
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  // The energy objects the grouping page stands for, taken once per refill.
  void UpdateCaches();
  bool FHasGroupView = false;
  QSet<const TBaseClassifierItem*> FSelectedEnergyObjects;
};

class TStaffCategoryReportSettingsPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TStaffCategoryReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspStaffCategory; }
  static TReportSettingsAttributes Attributes();
  explicit TStaffCategoryReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TStaffCategoryReportSettingsPage>());
  bool GetSupportAllowNotActual() const override { return true; }
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// ---- tree pages -------------------------------------------------------------------------------------------

class TEnergyObjectTypeReportSettingsPage final : public TTreeListCheckGridReportSettingsPage {
  OVL_CLASS(TEnergyObjectTypeReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspEnergyObjectType; }
  static TReportSettingsAttributes Attributes();
  explicit TEnergyObjectTypeReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TEnergyObjectTypeReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TEquipmentGroupsReportSettingsPage final : public TTreeListCheckGridReportSettingsPage {
  OVL_CLASS(TEquipmentGroupsReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspEquipmentGroups; }
  static TReportSettingsAttributes Attributes();
  explicit TEquipmentGroupsReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TEquipmentGroupsReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Only producers of VOR technology.
class TOrganizationsOVLReportSettingsPage final : public TTreeListCheckGridReportSettingsPage {
  OVL_CLASS(TOrganizationsOVLReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspOrganizationsOVL; }
  static TReportSettingsAttributes Attributes();
  explicit TOrganizationsOVLReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TOrganizationsOVLReportSettingsPage>());
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TStaffCulpabilityReportSettingsPage final : public TTreeListCheckGridReportSettingsPage {
  OVL_CLASS(TStaffCulpabilityReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspStaffCulpability; }
  static TReportSettingsAttributes Attributes();
  explicit TStaffCulpabilityReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TStaffCulpabilityReportSettingsPage>());
  bool GetSupportAllowNotActual() const override { return true; }
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

class TTechnicalReasonReportSettingsPage final : public TTreeListCheckGridReportSettingsPage {
  OVL_CLASS(TTechnicalReasonReportSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspTechnicalReason; }
  static TReportSettingsAttributes Attributes();
  explicit TTechnicalReasonReportSettingsPage(
      QWidget* AOwner, TBaseReportSettingsPageClass AClass = ClassOf<TTechnicalReasonReportSettingsPage>());
  bool GetSupportAllowNotActual() const override { return true; }
  void FillReportData(TOVLBaseReportData* AReportData) override;
};

// Every page class of the report wizard in the order that decides which class serves a kind; the
// export for analysis registers the page of its own kind itself.
void OVLRegisterReportSettingsPages();
void OVLUnregisterReportSettingsPages();
