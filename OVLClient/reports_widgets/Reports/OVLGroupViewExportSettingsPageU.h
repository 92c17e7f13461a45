#pragma once

// The grouping page of the export for analysis: the cards of which energy systems or of which operation
// zones go to the database for analysis. Unlike the report grouping page it offers two groupings, three
// levels and no ownership, and a grouping chosen by the user starts from the user's own branch.
//
//   OVLRegisterGroupViewExportSettingsPage();
//   auto* page = static_cast<TGroupViewSettingsPage*>(
//       OVLReportSettingsController()->CreateSettingsPage(rspGroupViewExport, tab));
//   page->FillReportData(&data);   // grouping, ticked group items, the tree's view

#include "Reports/OVLReportSettingsPagesU.h"

#include <QPair>
#include <QSet>

#include <array>
#include <memory>

class QComboBox;

class TGroupViewSettingsPage final : public TChangableReportSettingsPage {
  OVL_CLASS(TGroupViewSettingsPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspGroupViewExport; }
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{QStringLiteral("Представление-Единица представления")}};
  }
  explicit TGroupViewSettingsPage(QWidget* AOwner,
                                  TBaseReportSettingsPageClass AClass = ClassOf<TGroupViewSettingsPage>());
  ~TGroupViewSettingsPage() override;

  // ByTESNEnterprise or ByDispatchingOrganization.
  TOVLEnergyObjectsGroupType GetGroupType() const;
  // The ticks of the tree shown.
  const TOVLSelectedItems* GetSelectedItems();
  // Refreshes the trees first (the books may have been read again); the ticks survive the refresh.
  void FillReportData(TOVLBaseReportData* AReportData) override;

  QComboBox* GroupTypeBox() const { return cmbGroupType; }
  TOVLPopupCheckTreeListWithLevels* CurrentPopup() const { return FPopups.at(FCurrent).get(); }
  TOVLPopupCheckTreeListWithLevels* Popup(int AnIndex) const { return FPopups.at(size_t(AnIndex)).get(); }

 protected:
  // Every item of both trees ticked.
  void DoResetControls() override;
  void DoUpdateControls() override;

 private:
  // The tree of the combo line shows, ticked on the user's own branch.
  void ChooseGroupType(int AnIndex);
  void ShowTree(size_t AnIndex);

  QComboBox* cmbGroupType;
  QWidget* pnlTree;
  std::array<std::unique_ptr<TOVLPopupCheckTreeListWithLevels>, 2> FPopups;  // territory, operation zones
  std::array<QSet<QPair<TClass, int>>, 2> FTicked;  // class and ID of each tree's ticked items
  size_t FCurrent = 0;
};

// The export for analysis brings its page kind into the settings-page registry.
void OVLRegisterGroupViewExportSettingsPage();
void OVLUnregisterGroupViewExportSettingsPage();
