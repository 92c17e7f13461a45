#pragma once

// Check grids of the report settings pages for primary equipment and device functions: the shell's grid
// with a check box that adds the energy objects to the shown text. The search of the primary-equipment
// grid never looks at the energy objects; that of the device-function grid searches what is shown.
//
//   auto* popup = new TOVLSecondEquipmentPopupCheckGrid(panel, {});
//   popup->ShowEnergyObjectBox()->setChecked(false);   // short names alone, ticks kept

#include "Shell/Popup/PopupCheckGridForm2.h"

class QCheckBox;

class TOVLPrimaryEquipmentPopupCheckGridDataSource final : public TPopupCheckGridDataSource {
  Q_OBJECT
 public:
  using TPopupCheckGridDataSource::TPopupCheckGridDataSource;

  // "Л-1 (ПС-1, ПС-2)" with the flag, "Л-1" without.
  QString GetText(const TBaseClassifierItem* AnItem) const override;
  // The item's own display text, whatever is shown.
  QString GetTextToFilter(const TBaseClassifierItem* AnItem) const override;

  bool ShowEnergyObjects() const { return FShowEnergyObjects; }
  // A new value redraws the grid.
  void SetShowEnergyObjects(bool AValue);

 signals:
  void TextsChanged();

 private:
  bool FShowEnergyObjects = true;
};

class TOVLPrimaryEquipmentPopupCheckGrid final : public TPopupCheckGrid2 {
  Q_OBJECT
 public:
  TOVLPrimaryEquipmentPopupCheckGrid(QWidget* AnOwner, bool AHighlightNoActual, bool AnUseTextToFilter,
                                     TOVLItemComparison AComparison, TOVLItemFilter AFilter,
                                     TClass AClassifierClass);

  QCheckBox* ShowEnergyObjectsBox() const { return chkShowEnergyObjects; }
  TOVLPrimaryEquipmentPopupCheckGridDataSource* EquipmentDataSource() const;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  QCheckBox* chkShowEnergyObjects;
};

class TOVLSecondEquipmentPopupCheckGridDataSource final : public TPopupCheckGridDataSource {
  Q_OBJECT
 public:
  using TPopupCheckGridDataSource::TPopupCheckGridDataSource;

  // "ДЗ (ПС-1)" with the flag for a function of a device, else the short name.
  QString GetText(const TBaseClassifierItem* AnItem) const override;
  QString GetTextToFilter(const TBaseClassifierItem* AnItem) const override { return GetText(AnItem); }

  bool ShowEnergyObject() const { return FShowEnergyObject; }
  void SetShowEnergyObject(bool AValue);

 signals:
  void TextsChanged();

 private:
  bool FShowEnergyObject = true;
};

// Every device function of the registered book, not actual ones highlighted, no item filter.
class TOVLSecondEquipmentPopupCheckGrid final : public TPopupCheckGrid2 {
  Q_OBJECT
 public:
  TOVLSecondEquipmentPopupCheckGrid(QWidget* AnOwner, TOVLItemComparison AComparison);

  QCheckBox* ShowEnergyObjectBox() const { return chkShowEnergyObject; }
  TOVLSecondEquipmentPopupCheckGridDataSource* FunctionDataSource() const;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  QCheckBox* chkShowEnergyObject;
};
