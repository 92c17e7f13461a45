/*
 * Builds the export page's filter panel and turns its fields into criteria for the page on the
 * active tab. A change in a field goes through OnValueChange, which saves the shared selections
 * and starts the delayed apply. That ends in TurnFilterOn, which looks the hosted page up afresh
 * and chooses by its type how to filter it. Event and complex pages get their own filter data
 * filled in, while trees and plain grids get a predicate over their items. DoUpdateFilterControls
 * blocks storing before it clears the fields, so that the shared selections survive until they are
 * restored.
 */
#include "ExchangeScreens/OVLExportPageFilterFormU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "Common/OVLUserSettingsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardFilterControlsU.h"
#include "ExchangeScreens/OVLExportFormU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLExportPageFilterForm, TCustomFilterForm)

namespace {

// Compares the serviced class for equality, so a page for a derived class does not match. A null
// page matches no book, which is how FieldsOf gives an empty set when no page is hosted.
bool Serves(const TCustomPageForm* APage, TClass ABook) {
  return APage && APage->GetServicedClass() == ABook;
}

// One bit for each field: efCount is 10, so this is (1 << 10) - 1 = 1023, bits 0 to 9. It stays
// right only while efCount is the last enumerator and the others are numbered from 0 without gaps.
constexpr TEnableFieldsSet KAll = (1u << efCount) - 1;

// Joins the fields' bits with OR, so order and repeats do not matter: Bits({efTESNEnterprise,
// efVoltage}) is 1 | 32 = 33.
TEnableFieldsSet Bits(std::initializer_list<TEnableField> AFields) {
  TEnableFieldsSet result = 0;
  for (TEnableField field : AFields) result |= OVLFieldBit(field);
  return result;
}

// A grid whose rows pass when nothing is chosen or their item is among the chosen.
void FilterGridByItems(TCustomPageForm* APage, const TOVLSelectedItems* AChosen) {
  // Any other kind of page, or a grid page without a view, is left alone, so callers need not
  // check the type first.
  auto* page = dynamic_cast<TCustomGridPageForm*>(APage);
  TOVLGridView* grid = page ? page->GetGridView() : nullptr;
  if (!grid) return;
  // An empty choice means no restriction, so the filter is taken off; the predicate below would
  // otherwise reject every row. TurnFilterOff passes null to get the same result.
  if (!AChosen || AChosen->GetCount() == 0) {
    grid->SetRecordFilter({});
    return;
  }
  // The predicate gets a record number of the source model, so the item is read from that model
  // and not from the rows as the view shows them.
  QAbstractItemModel* source = grid->DataSource();
  grid->SetRecordFilter([source, AChosen](int ARecord, const QModelIndex&) {
    // The classifier item is taken from column 0 under the item role. A record that yields no
    // classifier item is hidden while a choice is in force.
    auto* item = dynamic_cast<TBaseClassifierItem*>(
        VarToObject(source->index(ARecord, 0).data(OVLClassifierItemRole)));
    return item && AChosen->ContainsItem(item);
  });
}

}  // namespace

TOVLExportPageFilterForm::TOVLExportPageFilterForm(QWidget* AParent) : TCustomFilterForm(AParent) {
  setObjectName(u"OVLExportPageFilterForm"_s);
  chkNeedCorrect = new QCheckBox(u"С учетом требующих корректировки"_s, this);
  chkNeedCorrect->setObjectName(u"chkNeedCorrect"_s);
  // Set before the toggled signal is connected further down, so the default state does not count
  // as a change by the user.
  chkNeedCorrect->setChecked(true);
  dtStartDate = OVLNewDateEdit(this, u"dtStartDate"_s);
  dtEndDate = OVLNewDateEdit(this, u"dtEndDate"_s);
  pedTESNEnterprise = OVLNewFilterPopupEdit(this, u"pedTESNEnterprise"_s);
  pedManagingOrganization = OVLNewFilterPopupEdit(this, u"pedManagingOrganization"_s);
  pedOperationZone = OVLNewFilterPopupEdit(this, u"pedOperationZone"_s);
  pedAllManagement = OVLNewFilterPopupEdit(this, u"pedAllManagement"_s);
  pedEnergyObject = OVLNewFilterPopupEdit(this, u"pedEnergyObject"_s);
  pedSEType = OVLNewFilterPopupEdit(this, u"pedSEType"_s);
  pedVoltage = OVLNewFilterPopupEdit(this, u"pedVoltage"_s);
  pedSecondEquipmentName = OVLNewFilterPopupEdit(this, u"pedSecondEquipmentName"_s);
  pedTechnologicalAccounting = OVLNewFilterPopupEdit(this, u"pedTechnologicalAccounting"_s);

  // One organisations book feeds three popups: two narrow it with a predicate, to managing and to
  // dispatching organisations, and FAllManagementPopup passes none. The same organisation can
  // therefore be ticked in more than one of them.
  auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
  FTESNEnterprisePopup = new TOVLPopupCheckTreeList(
      this, ClassifiersController()->Get<TOVLTESNEnterprises>(),
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); }, {}, {});
  FManagingOrganizationPopup = new TOVLPopupCheckTreeList(
      this, organizations,
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); }, {}, {});
  FOperationZonePopup = new TOVLPopupCheckTreeList(
      this, organizations,
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); }, {}, {});
  FAllManagementPopup = new TOVLPopupCheckTreeList(this, organizations, {}, {}, {});
  FEnergyObjectPopup =
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLEnergyObjects>(), {}, false, {});
  FSETypePopup = new TOVLPopupCheckGrid(
      this, ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>(), {}, false, {});
  FVoltagePopup = new TOVLPopupCheckGridVoltage(this, false);
  FSecondEquipmentNamePopup =
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLSecondEquipmentNames>(), {}, false, {});
  FTechnologicalAccountingPopup =
      new TOVLPopupGrid(this, TOVLTechnologicalAccountings::ClassInfo(), {}, true, {}, true, false);
  // Ties each popup to its edit. A new popup has to be added here and in Popups() as well, or it
  // would not be cleared, refreshed and detached with the others.
  const std::pair<TOVLPopup*, TOVLPopupEdit*> popups[] = {
      {FTESNEnterprisePopup, pedTESNEnterprise},
      {FManagingOrganizationPopup, pedManagingOrganization},
      {FOperationZonePopup, pedOperationZone},
      {FAllManagementPopup, pedAllManagement},
      {FEnergyObjectPopup, pedEnergyObject},
      {FSETypePopup, pedSEType},
      {FVoltagePopup, pedVoltage},
      {FSecondEquipmentNamePopup, pedSecondEquipmentName},
      {FTechnologicalAccountingPopup, pedTechnologicalAccounting}};
  for (const auto& [popup, edit] : popups) {
    popup->AttachToPopupEdit(edit);
    // The popup passes itself as the sender, but OnValueChange singles out only the two date
    // edits, so a change in any popup is handled alike.
    popup->SetOnChange([this](TOVLPopup* ASender) { OnValueChange(ASender); });
  }

  const TOVLFilterButtons buttonsOf = OVLNewFilterButtons(this);
  btnOK = buttonsOf.OK;
  btnClear = buttonsOf.Clear;
  pnlFilterIndicator = buttonsOf.IndicatorPanel;
  connect(btnOK, &QToolButton::clicked, this, [this] { OnButtonOkClick(btnOK); });
  connect(btnClear, &QToolButton::clicked, this, [this] { OnButtonClearClick(btnOK); });
  // textChanged fires on every keystroke, so OnValueChange also sees unfinished dates and has to
  // hold them back.
  for (QLineEdit* edit : {dtStartDate, dtEndDate})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnValueChange(edit); });
  connect(chkNeedCorrect, &QCheckBox::toggled, this, [this] { OnValueChange(chkNeedCorrect); });

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  const auto place = [&](int ARow, int AColumn, QWidget* AControl, const QString& ACaption) {
    OVLPlaceCaptioned(grid, ARow, AColumn, AControl, ACaption);
  };
  // Both date edits share one container, so that the pair takes a single captioned place in the
  // grid. Adding them to its layout makes the container their parent instead of the panel.
  auto* dates = new QWidget(this);
  auto* datesRow = new QHBoxLayout(dates);
  datesRow->setContentsMargins(0, 0, 0, 0);
  auto* from = new QLabel(u"с"_s, dates);
  from->setBuddy(dtStartDate);
  auto* to = new QLabel(u"по"_s, dates);
  to->setBuddy(dtEndDate);
  datesRow->addWidget(from);
  datesRow->addWidget(dtStartDate, 1);
  datesRow->addWidget(to);
  datesRow->addWidget(dtEndDate, 1);
  // Three captioned columns, as on the events page's panel: a fourth squeezed the popups to nothing.
  place(0, 0, pedTESNEnterprise, u"Энергосистема"_s);
  place(0, 1, pedManagingOrganization, u"Управляющая\r\nкомпания"_s);
  place(0, 2, pedEnergyObject, u"Энергообъект"_s);
  place(1, 0, dates, u"Дата события \r\nв диапазоне"_s);
  place(1, 1, pedOperationZone, u"Операционная зона"_s);
  place(1, 2, pedSEType, u"Комплекс VOR"_s);
  place(2, 0, pedVoltage, u"Напряжение"_s);
  place(2, 1, pedAllManagement, u"Дисп./техн. упр./ведение"_s);
  place(2, 2, pedSecondEquipmentName, u"Стандартная функция"_s);
  // The longest caption breaks between its words rather than widening its column.
  auto* accountingCaption = qobject_cast<QLabel*>(
      OVLPlaceCaptioned(grid, 3, 1, pedTechnologicalAccounting, u"Тех. учет и анализ осуществляется:"_s));
  if (accountingCaption) accountingCaption->setWordWrap(true);
  // The check box and the buttons are put in by raw grid column, whereas place() counts captioned
  // columns. The box covers raw columns 0 and 1, and the buttons go in column 5.
  grid->addWidget(chkNeedCorrect, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnClear);
  buttons->addWidget(pnlFilterIndicator, 1);
  grid->addLayout(buttons, 3, 5);
  // Only the columns that hold controls share the spare width; the caption columns 0, 2 and 4 keep
  // the width their text needs.
  for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  // Tab runs down each captioned column in turn and ends at the buttons. Without this chain Qt
  // would follow the order in which the widgets were created.
  QWidget* const order[] = {pedTESNEnterprise,
                            dtStartDate,
                            dtEndDate,
                            pedVoltage,
                            chkNeedCorrect,
                            pedManagingOrganization,
                            pedOperationZone,
                            pedAllManagement,
                            pedTechnologicalAccounting,
                            pedEnergyObject,
                            pedSEType,
                            pedSecondEquipmentName,
                            btnOK,
                            btnClear};
  // setTabOrder links two neighbours at a time, so the pairs must be set from first to last: 14
  // controls give 13 calls.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

TOVLExportPageFilterForm::~TOVLExportPageFilterForm() {
  // Each popup lives in its edit's drop-down frame: it goes first, while its edit is still whole.
  for (TOVLPopup* popup : Popups()) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

// The one list that clearing, refreshing and destruction run over. A popup left out of it would
// keep its old selection after a reset and would not be detached before its edit goes.
QList<TOVLPopup*> TOVLExportPageFilterForm::Popups() const {
  return {FTESNEnterprisePopup, FManagingOrganizationPopup, FOperationZonePopup,
          FAllManagementPopup,  FEnergyObjectPopup,         FSETypePopup,
          FVoltagePopup,        FSecondEquipmentNamePopup,  FTechnologicalAccountingPopup};
}

// Looks the page up on every call instead of keeping a pointer, since the active page and its tab
// can change between a field change and the delayed apply. The result is null when there is no
// controller or when another form is active, and callers must allow for that.
TCustomPageForm* TOVLExportPageFilterForm::HostedPage() const {
  if (!TOVLPageFormController::HasInstance()) return nullptr;
  auto* form = dynamic_cast<TOVLExportForm*>(OVLPageFormController()->GetActivePage());
  return form ? form->GetCurrentClassifierPage() : nullptr;
}

bool TOVLExportPageFilterForm::AreDatesValid() const {
  return TOVLEventCardFilterForm::IsDateTextValid(dtStartDate->text()) &&
         TOVLEventCardFilterForm::IsDateTextValid(dtEndDate->text());
}

TEnableFieldsSet TOVLExportPageFilterForm::FieldsOf(const TCustomPageForm* APage) {
  // Event cards use every field but the complexes: 1023 without bit 4 (16) leaves 1007.
  if (Serves(APage, TOVLEventCards::ClassInfo())) return KAll & ~OVLFieldBit(efSETypes);
  if (Serves(APage, TOVLTESNEnterprises::ClassInfo())) return Bits({efTESNEnterprise});
  if (Serves(APage, TOVLOrganizations::ClassInfo())) return Bits({efManagingOrganization});
  if (Serves(APage, TOVLEnergyObjects::ClassInfo()))
    return Bits(
        {efTESNEnterprise, efManagingOrganization, efVoltage, efTechnologicalAccounting, efOperationZone});
  // The set shared by both equipment books: 1 + 2 + 4 + 32 + 128 + 256 + 512 = 935. Secondary
  // equipment adds bit 6 (64) for the standard function, which gives 999.
  const TEnableFieldsSet equipment =
      Bits({efTESNEnterprise, efEnergyObject, efManagingOrganization, efVoltage, efTechnologicalAccounting,
            efAllManagement, efOperationZone});
  if (Serves(APage, TOVLPrimaryEquipments::ClassInfo())) return equipment;
  if (Serves(APage, TOVLSecondEquipments::ClassInfo())) return equipment | OVLFieldBit(efSecondEquipmentName);
  if (Serves(APage, TOVLSecondEquipmentPanels::ClassInfo())) return KAll & ~OVLFieldBit(efDates);
  if (Serves(APage, TOVLVoltageClassifier::ClassInfo())) return Bits({efVoltage});
  if (Serves(APage, TOVLSecondEquipmentNames::ClassInfo())) return Bits({efSecondEquipmentName});
  return 0;
}

void TOVLExportPageFilterForm::EnableFilterFields(TCustomPageForm* APage) {
  const TEnableFieldsSet fields = FieldsOf(APage);
  // Both date edits hang on the single efDates bit, so they are switched together. Disabling a
  // control leaves its value in place, and the choice is still there when a tab that uses the
  // field comes back.
  const std::pair<TEnableField, QWidget*> controls[] = {
      {efTESNEnterprise, pedTESNEnterprise},
      {efEnergyObject, pedEnergyObject},
      {efManagingOrganization, pedManagingOrganization},
      {efDates, dtStartDate},
      {efDates, dtEndDate},
      {efSETypes, pedSEType},
      {efVoltage, pedVoltage},
      {efSecondEquipmentName, pedSecondEquipmentName},
      {efTechnologicalAccounting, pedTechnologicalAccounting},
      {efAllManagement, pedAllManagement},
      {efOperationZone, pedOperationZone}};
  for (const auto& [field, control] : controls) control->setEnabled((fields & OVLFieldBit(field)) != 0);
  // A page that uses no field, or no page at all, gives 0 and disables both buttons too.
  btnOK->setEnabled(fields != 0);
  btnClear->setEnabled(fields != 0);
}

// Reads every popup once and then branches on the page's type. Each branch overwrites or clears
// the criteria left by an earlier run before it asks the page to filter. A page that fits no
// branch is left as it is.
void TOVLExportPageFilterForm::TurnFilterOn() {
  TCustomPageForm* page = HostedPage();
  if (!page) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The guard puts the cursor back on every way out, including the early returns for a tree page
  // without a view and a complex page without filter data.
  const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  const TOVLSelectedItems& systems = *FTESNEnterprisePopup->GetSelectedItems();
  const TOVLSelectedItems& managing = *FManagingOrganizationPopup->GetSelectedItems();
  const TOVLSelectedItems& zones = *FOperationZonePopup->GetSelectedItems();
  const TOVLSelectedItems& all = *FAllManagementPopup->GetSelectedItems();
  const TOVLSelectedItems& objects = *FEnergyObjectPopup->GetSelectedItems();
  const TOVLSelectedItems& complexes = *FSETypePopup->GetSelectedItems();
  const TOVLSelectedItems& voltages = *FVoltagePopup->GetSelectedItems();
  const TOVLSelectedItems& standards = *FSecondEquipmentNamePopup->GetSelectedItems();
  const TOVLSelectedItems& accounting = *FTechnologicalAccountingPopup->GetSelectedItems();

  if (auto* events = dynamic_cast<TOVLEventCardClassifierForm*>(page)) {
    TOVLEventCardFilterData& criteria = *events->FFilterData;
    criteria.SetNeedCorrect(chkNeedCorrect->isChecked());
    // The panel has no control for either number, so both are reset; a value left in the page's
    // filter data would go on narrowing the cards unseen.
    criteria.SetInternalNumber(0);
    criteria.SetExternalNumber(QString());
    criteria.SetStartDate(OVLDateOfText(dtStartDate->text()));
    criteria.SetEndDate(OVLDateOfText(dtEndDate->text()));
    criteria.SetTESNEnterprise(&systems);
    criteria.SetManagingOrganization(&managing);
    criteria.SetDispatchingOrganization(&zones);
    criteria.SetVoltage(&voltages);
    criteria.SetTechnologicalAccounting(&accounting);
    criteria.SetAllManagement(&all);
    // Only the first chosen energy object restricts the cards.
    TOVLSelectedItems first;
    if (objects.GetCount() > 0) first.AddItem(objects.GetItem(0));
    criteria.SetEnergyObject(&first);
    criteria.SetPrimaryEquipment(nullptr);
    criteria.SetExportFilteringMode(true);
    criteria.SetEnabled(true);
    // Cleared first, because the panel sets only the standard functions here and older extended
    // criteria would otherwise still apply.
    events->FExtendedFilterData->Clear();
    events->FExtendedFilterData->SetSecondEquipmentName(&standards);
    // Enabled with no standard function chosen, it would keep only the cards with function cards.
    events->FExtendedFilterData->SetEnabled(standards.GetCount() > 0);
    // Called last, when both sets of criteria are complete, so the page filters once and not on a
    // half-filled state.
    events->ApplyFilter();
  } else if (Serves(page, TOVLTESNEnterprises::ClassInfo()) || Serves(page, TOVLOrganizations::ClassInfo())) {
    auto* treePage = dynamic_cast<TCustomTreeListPageForm*>(page);
    if (!treePage || !treePage->GetTreeView()) return;
    const bool systemsPage = Serves(page, TOVLTESNEnterprises::ClassInfo());
    OVLFilterTreeList(treePage->GetTreeView(), [&](const QModelIndex& ANode) {
      TBaseClassifierItem* item = treePage->GetClassifierItem(ANode);
      // With no system chosen every node passes. On the organisations page the two lists add up:
      // with A as managing and B as a zone, both A and B pass, and the page is unrestricted only
      // when both lists are empty.
      if (systemsPage) return systems.GetCount() == 0 || systems.ContainsItem(item);
      return (managing.GetCount() == 0 && zones.GetCount() == 0) || managing.ContainsItem(item) ||
             zones.ContainsItem(item);
    });
  } else if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(page)) {
    TBaseFilterData* criteria = complex->GetFilterData();
    if (!criteria) return;
    // Everything is cleared before the type is looked at, so a criterion that the branches below
    // do not set cannot linger from an earlier run.
    criteria->Clear();
    if (auto* energy = dynamic_cast<TOVLEnergyObjectFilterData*>(criteria)) {
      energy->SetTESNEnterprise(systems);
      energy->SetDispatchingOrganization(zones);
      energy->SetManagingOrganization(managing);
      energy->SetVoltage(voltages);
      energy->SetTechnologicalAccounting(accounting);
      energy->SetViewAllTree(false);
    } else if (auto* equipment = dynamic_cast<TOVLPrimaryEquipmentFilterData*>(criteria)) {
      equipment->SetTESNEnterprise(systems);
      equipment->SetOperationZone(zones);
      equipment->SetManagingOrganization(managing);
      // Primary equipment takes the energy objects as a map from GUID to item, so the chosen list
      // is converted; the secondary equipment and panel criteria below take the list itself.
      equipment->SetEnergyObjects(TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&objects));
      equipment->SetVoltage(voltages);
      equipment->SetTechnologicalAccounting(accounting);
      equipment->SetAllManagement(all);
      equipment->SetViewAllTree(false);
    } else if (auto* device = dynamic_cast<TOVLDeviceFilterDataBase*>(criteria)) {
      // Secondary equipment and panels share this base, so the common criteria are set once here.
      // The casts that follow add what differs: each sets the energy objects through its own type,
      // and only panels take complexes.
      device->SetTESNEnterprise(systems);
      device->SetOperationZone(zones);
      device->SetManagingOrganization(managing);
      device->SetVoltage(voltages);
      device->SetSecondEquipmentNames(standards);
      device->SetTechnologicalAccounting(accounting);
      device->SetAllManagement(all);
      device->SetViewAllTree(false);
      if (auto* functions = dynamic_cast<TOVLSecondEquipmentFilterData*>(criteria))
        functions->SetEnergyObjects(&objects);
      if (auto* panels = dynamic_cast<TOVLSecondEquipmentPanelFilterData*>(criteria)) {
        panels->SetSETypes(complexes);
        panels->SetEnergyObjects(objects);
      }
    }
    criteria->SetExportFilteringMode(true);
    // Reached for any type of criteria, so a type not handled above is enabled with its cleared
    // values.
    criteria->SetEnabled(true);
    complex->DoFilter(true);
    // Marks made under the previous filter are dropped, so that rows it showed do not stay
    // selected after the list has changed.
    complex->DeselectAll();
  } else if (Serves(page, TOVLVoltageClassifier::ClassInfo())) {
    FilterGridByItems(page, &voltages);
  } else if (Serves(page, TOVLSecondEquipmentNames::ClassInfo())) {
    FilterGridByItems(page, &standards);
  }
}

// Lifts the restriction from the page but leaves the panel's fields as they are, so the same
// choice can be applied again. Without a hosted page only the button, timer and indicator are
// reset.
void TOVLExportPageFilterForm::TurnFilterOff() {
  if (TCustomPageForm* page = HostedPage()) {
    if (auto* events = dynamic_cast<TOVLEventCardClassifierForm*>(page)) {
      // Event criteria are only switched off. Their values stay in the page's filter data until
      // the next TurnFilterOn overwrites them.
      events->FFilterData->SetEnabled(false);
      events->FExtendedFilterData->SetEnabled(false);
      events->ApplyFilter();
    } else if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(page)) {
      if (TBaseFilterData* criteria = complex->GetFilterData()) {
        // Here the criteria are emptied but stay enabled, unlike the event page's, and the page is
        // then filtered again with nothing to narrow it.
        criteria->Clear();
        criteria->SetEnabled(true);
      }
      complex->DoFilter(true);
      complex->DeselectAll();
    } else if (auto* treePage = dynamic_cast<TCustomTreeListPageForm*>(page)) {
      if (treePage->GetTreeView())
        OVLFilterTreeList(treePage->GetTreeView(), [](const QModelIndex&) { return true; });
    } else {
      // A null choice removes the record filter. Pages that are not grids also land here and are
      // ignored by the function's own check.
      FilterGridByItems(page, nullptr);
    }
  }
  btnOK->setChecked(false);
  btnOK->setToolTip(OVLApplyFilterHint());
  ResetFilterTimer();
  TurnFilterIndicator(false);
}

void TOVLExportPageFilterForm::OnValueChange(QObject* ASender) {
  // While the base class holds change notices back, nothing is stored and no apply is started.
  if (!GetCanRaiseOnChange()) return;
  if ((ASender == dtStartDate || ASender == dtEndDate) && !AreDatesValid()) {
    // A half-typed date applies nothing until both are dates or empty again.
    ResetFilterTimer();
    return;
  }
  // Stored before the apply is started, so the shared state already holds the new choice during
  // the delay.
  StoreSelections();
  VisualFilterOn(btnOK);
}

// Writes the selections that are shared between panels; RestoreSelections must read the same set,
// so a newly shared field needs a line in both. It does nothing while DoUpdateFilterControls has
// storing switched off.
void TOVLExportPageFilterForm::StoreSelections() {
  TFilterStateService* state = FilterStateService();
  if (!state->GetAllowStore()) return;
  state->SetTESNEnterprises(*FTESNEnterprisePopup->GetSelectedItems());
  state->SetManagingOrganizations(*FManagingOrganizationPopup->GetSelectedItems());
  state->SetOperationZones(*FOperationZonePopup->GetSelectedItems());
  state->SetEnergyObjects(*FEnergyObjectPopup->GetSelectedItems());
  state->SetVoltages(*FVoltagePopup->GetSelectedItems());
  state->SetSecondEquipmentNames(*FSecondEquipmentNamePopup->GetSelectedItems());
  state->SetAllManagements(*FAllManagementPopup->GetSelectedItems());
}

void TOVLExportPageFilterForm::RestoreSelections() {
  TFilterStateService* state = FilterStateService();
  FTESNEnterprisePopup->SetSelectedItems(&state->GetTESNEnterprises());
  FManagingOrganizationPopup->SetSelectedItems(&state->GetManagingOrganizations());
  FOperationZonePopup->SetSelectedItems(&state->GetOperationZones());
  FEnergyObjectPopup->SetSelectedItems(&state->GetEnergyObjects());
  FVoltagePopup->SetSelectedItems(&state->GetVoltages());
  FSecondEquipmentNamePopup->SetSelectedItems(&state->GetSecondEquipmentNames());
  FAllManagementPopup->SetSelectedItems(&state->GetAllManagements());
}

// Preselects the user's own system and organisation. The organisation goes into one popup at most:
// dispatching is tested first, so one that is both dispatching and managing becomes an operation
// zone. With no organisation set, only the system is selected.
void TOVLExportPageFilterForm::ApplyUserDefaults() {
  if (auto* system = dynamic_cast<TBaseClassifierItem*>(OVLUserSettings()->GetUserTESNEnterprise()))
    FTESNEnterprisePopup->SelectBranch(system);
  auto* organization = dynamic_cast<TBaseClassifierItem*>(OVLUserSettings()->GetUserOrganization());
  if (!organization) return;
  if (OVLIsDispatchingOrganization(organization))
    FOperationZonePopup->SelectBranch(organization);
  else if (OVLIsManagingOrganization(organization))
    FManagingOrganizationPopup->SelectBranch(organization);
}

// Returns the fields to their state after construction. It does not touch the hosted page; lifting
// its filter is the work of TurnFilterOff.
void TOVLExportPageFilterForm::DoResetFilterFields() {
  chkNeedCorrect->setChecked(true);
  for (QLineEdit* edit : {dtStartDate, dtEndDate}) edit->clear();
  for (TOVLPopup* popup : Popups()) popup->ClearSelection();
}

void TOVLExportPageFilterForm::DoUpdateFilterControls() {
  TFilterStateService* state = FilterStateService();
  // Must come before the clearing below: a cleared popup can report a change, and OnValueChange
  // would then write empty lists over the shared selections that are about to be restored.
  state->SetAllowStore(false);
  for (TOVLPopup* popup : Popups()) popup->UpdateControl();
  DoResetFilterFields();
  btnOK->setChecked(false);
  btnOK->setToolTip(OVLApplyFilterHint());
  // Placed after the clearing, because the changes it reports may have started the delayed apply,
  // which would then filter the page by empty fields.
  ResetFilterTimer();
  TurnFilterIndicator(false);
  const bool restoredBefore = state->RestoreFilterState([this] { RestoreSelections(); });
  // The user's defaults apply only when there was no earlier state, so they cannot replace
  // selections that have just been restored.
  if (!restoredBefore) ApplyUserDefaults();
}

// Stops a pending apply when the panel goes out of sight. TurnFilterOn takes whatever page is
// active when it runs, so a late one could narrow a page the user has since moved to.
void TOVLExportPageFilterForm::hideEvent(QHideEvent* AnEvent) {
  ResetFilterTimer();
  TCustomFilterForm::hideEvent(AnEvent);
}
