/*
 * Shows equipment and device functions in two check grids whose texts can carry the energy objects
 * in brackets. Each popup's constructor makes a data source, connects its TextsChanged signal to
 * Repaint, hands the source to the grid and adds a check box. A toggle goes to the source's
 * setter, which stores the flag and emits the signal, so the redrawn grid can take new texts from
 * GetText. The flag lives in the source, and showEvent copies the box's state into it again.
 */
#include "Reports/OVLReportPopupCheckGridsU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <QCheckBox>
#include <QLayout>

namespace {
// The popup must already have a layout, which the base constructor has to provide. The box is
// ticked before the caller connects toggled, so this first change reaches no handler; it matches
// the flag's initial true in both data sources.
QCheckBox* NewShowBox(QWidget* APopup, const QString& AName, const QString& AText) {
  auto* box = new QCheckBox(AText, APopup);
  box->setObjectName(AName);
  box->setChecked(true);
  APopup->layout()->addWidget(box);
  return box;
}
}  // namespace

// ---- primary equipment --------------------------------------------------------------------------------

QString TOVLPrimaryEquipmentPopupCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  const QString text = OVLGetDisplayText(AnItem);
  const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem);
  // An item that is not primary equipment keeps its plain text even with the flag on.
  if (!FShowEnergyObjects || !equipment) return text;
  return text + QStringLiteral(" (") +
         OVLGetDisplayText(equipment->GetEnergyObjectsList(), QStringLiteral(", ")) + u')';
}

QString TOVLPrimaryEquipmentPopupCheckGridDataSource::GetTextToFilter(
    const TBaseClassifierItem* AnItem) const {
  // With "Л-1 (ПС-1)" on screen this still gives "Л-1", so toggling the box cannot change what a
  // search matches.
  return OVLGetDisplayText(AnItem);
}

void TOVLPrimaryEquipmentPopupCheckGridDataSource::SetShowEnergyObjects(bool AValue) {
  // An unchanged value emits nothing, which spares a repaint when showEvent passes the same state
  // again.
  if (FShowEnergyObjects == AValue) return;
  FShowEnergyObjects = AValue;
  emit TextsChanged();
}

// The base gets copies of the filter and the comparison because the body moves these parameters
// into the data source afterwards. Moving them here already would leave the source with moved-from
// values.
TOVLPrimaryEquipmentPopupCheckGrid::TOVLPrimaryEquipmentPopupCheckGrid(
    QWidget* AnOwner, bool AHighlightNoActual, bool AnUseTextToFilter, TOVLItemComparison AComparison,
    TOVLItemFilter AFilter, TClass AClassifierClass)
    : TPopupCheckGrid2(AnOwner, AClassifierClass, AFilter, AComparison, AnUseTextToFilter,
                       AHighlightNoActual) {
  // The energy objects are only shown: the search keeps to the equipment's own text.
  auto dataSource = std::make_unique<TOVLPrimaryEquipmentPopupCheckGridDataSource>(
      AClassifierClass, std::move(AFilter), std::move(AComparison), false, QString(), true);
  // Connected before the hand-over: once the pointer is moved into SetDataSource, dataSource.get()
  // is null.
  connect(dataSource.get(), &TOVLPrimaryEquipmentPopupCheckGridDataSource::TextsChanged, this,
          &TOVLPrimaryEquipmentPopupCheckGrid::Repaint);
  SetDataSource(std::move(dataSource));
  chkShowEnergyObjects =
      NewShowBox(this, QStringLiteral("chkShowEnergyObjects"), QStringLiteral("Показывать энергообъекты"));
  // The source is looked up at each toggle instead of being captured, so the lambda holds no
  // pointer to it.
  connect(chkShowEnergyObjects, &QCheckBox::toggled, this,
          [this](bool AChecked) { EquipmentDataSource()->SetShowEnergyObjects(AChecked); });
}

TOVLPrimaryEquipmentPopupCheckGridDataSource* TOVLPrimaryEquipmentPopupCheckGrid::EquipmentDataSource()
    const {
  // The cast is unchecked and relies on the constructor having installed this type; a source of
  // another type would make it undefined behaviour.
  return static_cast<TOVLPrimaryEquipmentPopupCheckGridDataSource*>(DataSource());
}

void TOVLPrimaryEquipmentPopupCheckGrid::showEvent(QShowEvent* AEvent) {
  TPopupCheckGrid2::showEvent(AEvent);
  EquipmentDataSource()->SetShowEnergyObjects(chkShowEnergyObjects->isChecked());
}

// ---- device functions ---------------------------------------------------------------------------------

QString TOVLSecondEquipmentPopupCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  if (!function) return OVLGetDisplayText(AnItem);
  const QString text = function->GetShortName();
  const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
  // A function without a device has no energy object to name, so it shows its short name alone, as
  // with the flag off.
  if (!FShowEnergyObject || !device) return text;
  return text + QStringLiteral(" (") + OVLGetDisplayText(device->GetEnergyObject()) + u')';
}

// Here the flag also changes the search text, since GetTextToFilter returns GetText: "ДЗ (ПС-1)"
// becomes "ДЗ" when it is cleared.
void TOVLSecondEquipmentPopupCheckGridDataSource::SetShowEnergyObject(bool AValue) {
  if (FShowEnergyObject == AValue) return;
  FShowEnergyObject = AValue;
  emit TextsChanged();
}

TOVLSecondEquipmentPopupCheckGrid::TOVLSecondEquipmentPopupCheckGrid(QWidget* AnOwner,
                                                                     TOVLItemComparison AComparison)
    : TPopupCheckGrid2(AnOwner, TOVLSecondEquipments::ClassInfo(), {}, AComparison, false, true) {
  auto dataSource = std::make_unique<TOVLSecondEquipmentPopupCheckGridDataSource>(
      TOVLSecondEquipments::ClassInfo(), TOVLItemFilter(), std::move(AComparison), false, QString(), false);
  connect(dataSource.get(), &TOVLSecondEquipmentPopupCheckGridDataSource::TextsChanged, this,
          &TOVLSecondEquipmentPopupCheckGrid::Repaint);
  SetDataSource(std::move(dataSource));
  chkShowEnergyObject =
      NewShowBox(this, QStringLiteral("chkShowEnergyObject"), QStringLiteral("Показывать энергообъект"));
  connect(chkShowEnergyObject, &QCheckBox::toggled, this,
          [this](bool AChecked) { FunctionDataSource()->SetShowEnergyObject(AChecked); });
}

TOVLSecondEquipmentPopupCheckGridDataSource* TOVLSecondEquipmentPopupCheckGrid::FunctionDataSource() const {
  return static_cast<TOVLSecondEquipmentPopupCheckGridDataSource*>(DataSource());
}

void TOVLSecondEquipmentPopupCheckGrid::showEvent(QShowEvent* AEvent) {
  TPopupCheckGrid2::showEvent(AEvent);
  FunctionDataSource()->SetShowEnergyObject(chkShowEnergyObject->isChecked());
}
