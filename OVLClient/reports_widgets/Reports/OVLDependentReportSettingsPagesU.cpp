/*
 * Builds report wizard pages whose choices narrow one another: the energy objects ticked in the
 * grouping tree limit the primary equipment, and both limit the device functions and the card
 * lists. A downstream page pulls: its UpdateCaches asks the pages it follows for their selection,
 * which refreshes them first if they are stale, and keeps the answer in sets that its filter reads
 * item by item. So the caches have to be filled before a popup is refilled or its ticks are
 * filtered. FillReportData runs the filter once more over the ticked items and hands the result to
 * the report data. The two pages with a combo box create a popup per entry on first use and show
 * one at a time in a shared panel.
 */
#include "Reports/OVLDependentReportSettingsPagesU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLUndoRecordsU.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

OVL_DEFINE_CLASS(TGroupViewReportSettingsPage, TDependentReportSettingsPage)
OVL_DEFINE_CLASS(TPrimaryEquipmentReportSettingsPage, TDependentReportSettingsPage)
OVL_DEFINE_CLASS(TSecondEquipmentReportSettingsPage, TDependentReportSettingsPage)
OVL_DEFINE_CLASS(TCardViewReportSettingsPage, TDependentReportSettingsPage)

namespace {

// The layout is installed on APage by its constructor, so a page can call this only once; NewPanel
// then adds to the returned column.
QVBoxLayout* NewColumn(QWidget* APage, const QString& ALabel) {
  auto* layout = new QVBoxLayout(APage);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* label = new QLabel(ALabel, APage);
  label->setObjectName(QStringLiteral("lblDescription"));
  layout->addWidget(label);
  return layout;
}

QWidget* NewPanel(QWidget* APage, QVBoxLayout* ALayout, const QString& AName) {
  auto* panel = new QWidget(APage);
  panel->setObjectName(AName);
  // Stretch 1 gives the panel all the height the label and the combo box leave over.
  ALayout->addWidget(panel, 1);
  return panel;
}

// The energy objects the grouping page of the form stands for; AHasPage false (and nothing) without one.
void TakeSelectedEnergyObjects(TGroupViewReportSettingsPage* APage, bool& AHasPage,
                               QSet<const TBaseClassifierItem*>& AnObjects) {
  // Cleared before the null check, so a page without a grouping page does not keep objects from an
  // earlier call.
  AnObjects.clear();
  AHasPage = APage != nullptr;
  if (!APage) return;
  // This call brings a stale grouping page up to date first. The set keeps raw pointers after the
  // list is gone, so the items have to outlive the list.
  const std::unique_ptr<TOVLReportItemList> objects = APage->GetEnergyObjectForFiltering();
  AnObjects.reserve(objects->GetCount());
  for (TBaseClassifierItem* object : *objects) AnObjects.insert(object);
}

bool ContainsIn(const TOVLSelectedItems* AList, const TBaseClassifierItem* AnItem) {
  return AList->ContainsItem(AnItem);
}

}  // namespace

// ---- grouping -------------------------------------------------------------------------------------------

TGroupViewReportSettingsPage::TGroupViewReportSettingsPage(QWidget* AOwner,
                                                           TBaseReportSettingsPageClass AClass)
    : TDependentReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewColumn(this, QStringLiteral("Представление"));
  cmbGroupType = new QComboBox(this);
  cmbGroupType->setObjectName(QStringLiteral("cmbGroupType"));
  // The position of an entry is its meaning: 0, 1 and 2 index the groupings table and FPopups, and
  // are cast to the group type in GetGroupType. Reordering means changing all of them together.
  cmbGroupType->addItems({QStringLiteral("По территории"), QStringLiteral("По принадлежности"),
                          QStringLiteral("По операционным зонам")});
  column->addWidget(cmbGroupType);
  pnlTree = NewPanel(this, column, QStringLiteral("pnlTree"));
  // Connected after the entries are added, because a combo box selects its first entry on its own
  // and would otherwise build a tree during construction. FChoosing is non-zero while
  // ChooseGroupType moves the combo box itself, so only a choice from outside it gets here and
  // raises Change.
  connect(cmbGroupType, &QComboBox::currentIndexChanged, this, [this](int AnIndex) {
    if (FChoosing) return;
    ChooseGroupType(AnIndex);
    Change();
  });
}

// Detaches while the panel still exists: the popups are members and go after this body, the panel
// is a child widget and goes later still, in the QWidget destructor.
TGroupViewReportSettingsPage::~TGroupViewReportSettingsPage() {
  if (FCurrentPopup) FCurrentPopup->DetachFromPanel();
}

// Returns the tree of one grouping, created on first request and kept for the page's lifetime.
// AnIndex must be 0 to 2; the table lookup does not check it, ChooseGroupType does before calling.
TOVLPopupCheckTreeListWithLevels* TGroupViewReportSettingsPage::PopupOf(int AnIndex) {
  std::unique_ptr<TOVLPopupCheckTreeListWithLevels>& popup = FPopups.at(static_cast<size_t>(AnIndex));
  if (popup) return popup.get();
  struct TGrouping {
    TClass Tree;
    TShouldCopyPredicate Copy;
    TIsRelatedPredicate Related;
    TParentKeyFunction Key;
  };
  // Entries 1 and 2 use the same organizations tree; what tells them apart is the copy predicate,
  // the relation test and the key function, managing for one and dispatching for the other.
  static const TGrouping groupings[] = {
      {TOVLTESNEnterprises::ClassInfo(),
       [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); },
       &OVLIsRelatedToTESNEnterpriseWithRequiredField, &OVLTESNEnterpriseOfEnergyObject},
      {TOVLOrganizations::ClassInfo(),
       [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); },
       &OVLIsRelatedToManagingOrganizationWithRequiredField, &OVLManagingOrganizationOfEnergyObject},
      {TOVLOrganizations::ClassInfo(),
       [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); },
       &OVLIsRelatedToDispatchingOrganizationWithRequiredField, &OVLDispatchingOrganizationOfEnergyObject},
  };
  const TGrouping& grouping = groupings[AnIndex];
  auto* tree = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(grouping.Tree));
  TBaseClassifier* objects = ClassifiersController()->Get(TOVLEnergyObjects::ClassInfo());
  // Thrown before the slot is filled, so a later call tries to build the tree again.
  if (!tree || !objects)
    throw EAssertionFailed(QStringLiteral("Справочники энергообъектов не зарегистрированы"));
  // Bound into the popup's filter, so each tree keeps its own relation test whichever grouping is
  // current.
  const TIsRelatedPredicate baseTest = grouping.Related;
  popup = std::make_unique<TOVLPopupCheckTreeListWithLevels>(
      nullptr, tree, grouping.Copy, QList<TBaseClassifier*>{objects},
      [this, baseTest](TBaseClassifierItem* AnItem, THierarchyViewItem* ANode) {
        return Filter(AnItem, ANode, baseTest);
      },
      TTreeListLevels{tllOne, tllTwo, tllThree, tllFour, tllEnergyObject});
  popup->DataSource()->SetParentKeys({grouping.Key});
  if (AnIndex == 0) popup->SetTruncatedDisplayText(false);
  // Ticks made in the tree travel through Change to the subscribers, which is how dependent pages
  // turn stale.
  popup->SetOnChange([this](TOVLPopup*) { Change(); });
  return popup.get();
}

// Switches the panel to the tree of AnIndex, called by the combo box, by a reset and by the first
// use of the page. It does not raise Change itself; the combo box handler does that afterwards.
void TGroupViewReportSettingsPage::ChooseGroupType(int AnIndex) {
  if (AnIndex < 0 || AnIndex > 2)
    throw EAssertionFailed(QStringLiteral("Неизвестное представление энергообъектов: %1").arg(AnIndex));
  // A counter rather than a flag, so a nested call does not lift the block for the outer one.
  ++FChoosing;
  try {
    if (FCurrentPopup) FCurrentPopup->DetachFromPanel();
    // Stays null until the new tree is attached. If PopupOf throws, FCachedGroupType still holds
    // the previous grouping and the next use rebuilds that one: after a failed switch from 0 to 2,
    // GetSelectedItems chooses 0 again and moves the combo box back.
    FCurrentPopup = nullptr;
    TOVLPopupCheckTreeListWithLevels* popup = PopupOf(AnIndex);
    FCachedGroupType = AnIndex;
    cmbGroupType->setCurrentIndex(AnIndex);
    popup->AttachToPanel(pnlTree);
    FCurrentPopup = popup;
    // Whatever was ticked before, a tree comes back with every node ticked.
    OVLWithoutNotify(popup, [popup] {
      // Refilled before SelectAll, so that the ticks cover the nodes of the current filling and
      // not those of an older one.
      popup->UpdateControl();
      popup->ResetControl();
      popup->SelectAll();
    });
  } catch (...) {
    // Without this the counter would stay above zero after a failure and the combo box would
    // ignore every later choice.
    --FChoosing;
    throw;
  }
  --FChoosing;
}

TOVLEnergyObjectsGroupType TGroupViewReportSettingsPage::GetGroupType() const {
  // Takes the combo box index and the enum value to be the same number, so the enum has to keep
  // the order of the entries.
  return static_cast<TOVLEnergyObjectsGroupType>(FCachedGroupType);
}

const TOVLSelectedItems* TGroupViewReportSettingsPage::GetSelectedItems() {
  // Refreshes only a stale page. A fresh page can still have no tree, for instance after a failed
  // switch, hence the second check. On return FCurrentPopup is set, which the callers below rely
  // on when they dereference it.
  UpdateControls();
  if (!FCurrentPopup) ChooseGroupType(FCachedGroupType);
  return FCurrentPopup->GetSelectedItems();
}

// Tests one item for the tree, and again for the report. ABaseTest is empty in the second case,
// where there is no node to relate the item to.
bool TGroupViewReportSettingsPage::Filter(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem,
                                          const TIsRelatedPredicate& ABaseTest) const {
  if (ABaseTest && !ABaseTest(AnItem, AParentViewItem)) return false;
  auto* types = DependencePage<TEnergyObjectTypeReportSettingsPage>();
  // Applies to energy objects only; other items pass. When every type is ticked the test is
  // skipped altogether, so an object without a type is kept too.
  if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem); object && types && !types->GetIsAllItemsSelected())
    if (!types->GetSelectedItems()->ContainsItem(object->GetEnergyObjectType())) return false;
  return !FAdditionalFilter || FAdditionalFilter(AnItem);
}

// Expands ticks on upper nodes into the energy objects below them. With an enterprise ticked and
// two objects under it, both are returned even if neither is ticked itself. The caller owns the
// list.
std::unique_ptr<TOVLReportItemList> TGroupViewReportSettingsPage::GetEnergyObjectForFiltering() {
  const TOVLSelectedItems* selected = GetSelectedItems();
  auto result = std::make_unique<TOVLReportItemList>();
  // A node counts when it or any node above it is ticked: one walk instead of a walk per ticked node.
  std::function<void(THierarchyViewItem*, bool)> walk = [&](THierarchyViewItem* ANode,
                                                            bool AnAncestorTicked) {
    const bool ticked = AnAncestorTicked || selected->ContainsItem(ANode->GetClassifierItem());
    if (ticked && ObjectCast<TOVLEnergyObject>(ANode->GetClassifierItem()))
      result->AddItem(ANode->GetClassifierItem());
    for (int i = 0; i < ANode->GetCount(); ++i) walk(ANode->GetItem(i), ticked);
  };
  THierarchyView& view = FCurrentPopup->View();
  for (int i = 0; i < view.GetRootCount(); ++i) walk(view.GetRootItem(i), false);
  return result;
}

// Goes back to the first grouping with its whole tree ticked; the combo box signal is muted on the
// way, so nobody is notified from here.
void TGroupViewReportSettingsPage::DoResetControls() { ChooseGroupType(0); }

void TGroupViewReportSettingsPage::DoUpdateControls() {
  if (!FCurrentPopup) {
    ChooseGroupType(FCachedGroupType);
    return;
  }
  // Goes through UpdateControl alone, without the SelectAll that ChooseGroupType adds, since this
  // is a refresh and not a new choice of tree.
  FCurrentPopup->UpdateControl();
}

void TGroupViewReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  // Needed for its effect as well: it refreshes a stale page and makes sure FCurrentPopup exists
  // before the next line uses it.
  const TOVLSelectedItems* selected = GetSelectedItems();
  TOVLPopupCheckTreeListDataSource* dataSource = FCurrentPopup->DataSource();
  // Sorting is allowed just for this one call and switched off again right after it.
  dataSource->SetAllowSortSelectedItems(true);
  dataSource->SortSelectedItems();
  dataSource->SetAllowSortSelectedItems(false);
  selected = FCurrentPopup->GetSelectedItems();  // sorting replaces the list
  // The relation to a node was tested when the tree was filled; the rest of the test applies again.
  AReportData->SetEnergyObjectGroupItems(OVLGetFilteredList<TBaseClassifierItem>(
      *selected, TOVLTypedItemFilter<TBaseClassifierItem>(
                     [this](TBaseClassifierItem* AnItem) { return Filter(AnItem, nullptr, nullptr); })));
  // Passed by address; the view itself belongs to the popup of the current grouping.
  AReportData->SetHierarchyView(&FCurrentPopup->View());
  AReportData->SetEnergyObjectGroupType(GetGroupType());
  AReportData->SetTreeSelectionMode(FCurrentPopup->TreeSelectionMode());
}

// ---- primary equipment ----------------------------------------------------------------------------------

TPrimaryEquipmentReportSettingsPage::TPrimaryEquipmentReportSettingsPage(QWidget* AOwner,
                                                                         TBaseReportSettingsPageClass AClass)
    : TDependentReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewColumn(this, QStringLiteral("Первичное оборудование"));
  QWidget* panel = NewPanel(this, column, QStringLiteral("pnlPopup"));
  // The popup is held by a raw pointer and deleted in the destructor. Its filter reads
  // FHasGroupView and FSelectedEnergyObjects, so UpdateCaches has to run before each refill.
  FPopup = new TOVLPrimaryEquipmentPopupCheckGrid(
      nullptr, true, true, {}, [this](TBaseClassifierItem* AnItem) { return FilterPrimaryEquipment(AnItem); },
      TOVLPrimaryEquipments::ClassInfo());
  FPopup->SetTruncatedDisplayText(false);
  FPopup->AttachToPanel(panel);
  FPopup->SetOnChange([this](TOVLPopup*) { Change(); });
}

TPrimaryEquipmentReportSettingsPage::~TPrimaryEquipmentReportSettingsPage() {
  // Detached first, so the panel, which outlives this body, does not hold a deleted popup.
  FPopup->DetachFromPanel();
  delete FPopup;
}

// Walks the grouping tree once per refill. Asking the grouping page from the filter would repeat
// that walk for every piece of equipment.
void TPrimaryEquipmentReportSettingsPage::UpdateCaches() {
  TakeSelectedEnergyObjects(DependencePage<TGroupViewReportSettingsPage>(), FHasGroupView,
                            FSelectedEnergyObjects);
}

// Decides both what the grid lists and what GetSelectedItems returns. The voltage, the equipment
// group and the energy object tests must all pass.
bool TPrimaryEquipmentReportSettingsPage::FilterPrimaryEquipment(TBaseClassifierItem* AnItem) {
  auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem);
  if (!equipment) return false;
  // Equipment without a voltage passes whatever voltages are ticked.
  if (auto* voltages = DependencePage<TVoltageReportSettingsPage>();
      voltages && equipment->GetVoltage() && !ContainsIn(voltages->GetVoltageList(), equipment->GetVoltage()))
    return false;
  if (!TCheckGridHelpers::IsContainsItemInPage(equipment->GetEquipmentGroup(),
                                               DependencePage<TEquipmentGroupsReportSettingsPage>()))
    return false;
  // Without a grouping page there is no restriction by object. With one, a single match is enough:
  // equipment linked to objects A and B passes when only B is ticked. Equipment linked to no
  // object fails, and so does everything when no object is ticked.
  if (!FHasGroupView) return true;
  const auto& objects = equipment->GetEnergyObjectsList();
  return std::any_of(objects.begin(), objects.end(), [this](const TOVLEnergyObject* AnObject) {
    return FSelectedEnergyObjects.contains(AnObject);
  });
}

// Filters the ticked items again, so a tick on an item that no longer passes does not reach the
// caller. The caches are not refreshed on a fresh page; that holds because a change in a followed
// page turns this one stale.
std::unique_ptr<TOVLReportItemList> TPrimaryEquipmentReportSettingsPage::GetSelectedItems() {
  UpdateControls();
  return OVLGetFilteredList<TBaseClassifierItem>(
      *FPopup->GetSelectedItems(),
      TOVLTypedItemFilter<TBaseClassifierItem>(
          [this](TBaseClassifierItem* AnItem) { return FilterPrimaryEquipment(AnItem); }));
}

void TPrimaryEquipmentReportSettingsPage::DoResetControls() {
  // Comes before the popup call because the popup's filter reads these caches.
  UpdateCaches();
  FPopup->FullResetWithoutNotify();
}

void TPrimaryEquipmentReportSettingsPage::DoUpdateControls() {
  UpdateCaches();
  FPopup->UpdateControl();
}

void TPrimaryEquipmentReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  std::unique_ptr<TOVLReportItemList> items = GetSelectedItems();
  // Built before the list is moved away below; afterwards items is null.
  const QString text = OVLPopupGetDisplayText(*items, false);
  TOVLBaseReportData* target = AReportData;
  // Custom report data takes the equipment in its extended data, so both setters have to go to
  // target and not to AReportData.
  if (auto* custom = ObjectCast<TOVLCustomReportData>(AReportData)) target = custom->GetExtendedData();
  target->SetPrimaryEquipments(std::move(items));
  target->SetPrimaryEquipmentsDisplayText(text);
}

// ---- device functions -----------------------------------------------------------------------------------

TSecondEquipmentReportSettingsPage::TSecondEquipmentReportSettingsPage(QWidget* AOwner,
                                                                       TBaseReportSettingsPageClass AClass)
    : TDependentReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewColumn(this, QStringLiteral("Функции устройств VOR"));
  QWidget* panel = NewPanel(this, column, QStringLiteral("pnlPopup"));
  // FilterSecondEquipment is not handed to this grid; it takes effect in FillReportData on the
  // ticked items. No change handler is set either, so ticking here does not raise Change.
  FPopup = new TOVLSecondEquipmentPopupCheckGrid(nullptr, {});
  FPopup->AttachToPanel(panel);
}

TSecondEquipmentReportSettingsPage::~TSecondEquipmentReportSettingsPage() {
  FPopup->DetachFromPanel();
  delete FPopup;
}

void TSecondEquipmentReportSettingsPage::UpdateCaches() {
  TakeSelectedEnergyObjects(DependencePage<TGroupViewReportSettingsPage>(), FHasGroupView,
                            FSelectedEnergyObjects);
  // Cleared before the early return, so nothing is left from a call made when the equipment page
  // was followed.
  FCachedPrimaryEquipment.clear();
  auto* equipment = DependencePage<TPrimaryEquipmentReportSettingsPage>();
  FHasPrimaryEquipment = equipment != nullptr;
  if (!equipment) return;
  // Already filtered by that page's own rules, so a voltage or equipment group choice reaches the
  // device functions through this set without a direct link.
  const std::unique_ptr<TOVLReportItemList> items = equipment->GetSelectedItems();
  for (TBaseClassifierItem* item : *items) FCachedPrimaryEquipment.insert(item);
}

// Walks from the function to its device, its standard name and the device's panel name. A function
// missing one of these three is rejected even if no page restricts it.
bool TSecondEquipmentReportSettingsPage::FilterSecondEquipment(TBaseClassifierItem* AnItem) const {
  auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  if (!device) return false;
  if (FHasGroupView && !FSelectedEnergyObjects.contains(device->GetEnergyObject())) return false;
  if (FHasPrimaryEquipment) {
    const auto& equipment = function->GetPrimaryEquipments();
    // True for an empty list as well, so a function without primary equipment is dropped whenever
    // the equipment page is followed.
    if (std::none_of(equipment.begin(), equipment.end(), [this](const TOVLPrimaryEquipment* AnEquipment) {
          return FCachedPrimaryEquipment.contains(AnEquipment);
        }))
      return false;
  }
  const TOVLSecondEquipmentName* standard = function->GetSecondEquipmentName();
  if (!standard) return false;
  if (auto* groups = DependencePage<TRegistrationGroupReportSettingsPage>();
      groups && !ContainsIn(groups->GetSelectedItems(), standard->GetRegistrationGroup()))
    return false;
  const TOVLPanelName* panelName = device->GetPanelName();
  if (!panelName) return false;
  if (auto* executions = DependencePage<TExecutionReportSettingsPage>();
      executions && !ContainsIn(executions->GetSelectedItems(), panelName->GetExecution()))
    return false;
  if (auto* panelNames = DependencePage<TPanelNameOVLReportSettingsPage>();
      panelNames && !ContainsIn(panelNames->GetSelectedItems(), panelName))
    return false;
  return !FAdditionalFilter || FAdditionalFilter(AnItem);
}

void TSecondEquipmentReportSettingsPage::DoResetControls() {
  UpdateCaches();
  FPopup->FullResetWithoutNotify();
}

void TSecondEquipmentReportSettingsPage::DoUpdateControls() {
  UpdateCaches();
  FPopup->UpdateControl();
}

// Does not go through UpdateControls. The caches are renewed even on a fresh page, because the
// filter below runs in either case.
void TSecondEquipmentReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  UpdateCaches();
  // A stale page is refilled and fully ticked, so ticks made before a followed page changed do not
  // survive; the filter then narrows the full list. For example, three ticked functions followed
  // by a new grouping give every function that fits the new grouping, unless the page was
  // refreshed in between.
  if (IsNeedUpdate()) {
    FPopup->UpdateControl();
    FPopup->SelectAll();
    // Cleared by hand, since UpdateControls, which refreshes a stale page once, is bypassed here.
    SetIsNeedUpdate(false);
  }
  std::unique_ptr<TOVLReportItemList> items = OVLGetFilteredList<TBaseClassifierItem>(
      *FPopup->GetSelectedItems(),
      TOVLTypedItemFilter<TBaseClassifierItem>(
          [this](TBaseClassifierItem* AnItem) { return FilterSecondEquipment(AnItem); }));
  // Has to precede the next line, which moves the list away.
  AReportData->SetSecondEquipmentDisplayText(OVLPopupGetDisplayText(*items, false));
  AReportData->SetSecondEquipments(std::move(items));
}

// ---- card view ------------------------------------------------------------------------------------------

namespace {
struct TCardViewEntry {
  const char16_t* Text;
  TOVLCardViewType View;
  // A function rather than a class value, so the class is looked up when the grid is created and
  // not while the static table is initialised.
  TClass (*Book)();
};
// The row number is at once the combo box index, the FPopups slot and the index given to FilterOf.
// The range checks in GetCardViewType and ShowList are written for three rows and have to change
// with the table.
const TCardViewEntry KCardViews[] = {
    {u"Комплексы VOR", cvSecondEquipmentTypeCard, &TOVLSecondEquipmentTypeClassifier::ClassInfo},
    {u"Устройства VOR", cvSecondEquipmentCard, &TOVLSecondEquipmentPanels::ClassInfo},
    {u"Функции устройств VOR", cvFunctionCard, &TOVLSecondEquipments::ClassInfo},
};
}  // namespace

TCardViewReportSettingsPage::TCardViewReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TDependentReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewColumn(this, QStringLiteral("Представление"));
  cmbCardViewType = new QComboBox(this);
  cmbCardViewType->setObjectName(QStringLiteral("cmbCardViewType"));
  for (const TCardViewEntry& entry : KCardViews) cmbCardViewType->addItem(QString::fromUtf16(entry.Text));
  column->addWidget(cmbCardViewType);
  pnlList = NewPanel(this, column, QStringLiteral("pnlList"));
  // Connected after the entries are in, so filling the combo box does not call ShowList.
  connect(cmbCardViewType, &QComboBox::currentIndexChanged, this, [this](int AnIndex) {
    if (FChoosing) return;
    ShowList(AnIndex);
    Change();
  });
}

TCardViewReportSettingsPage::~TCardViewReportSettingsPage() {
  if (FCurrentPopup) FCurrentPopup->DetachFromPanel();
}

TOVLCardViewType TCardViewReportSettingsPage::GetCardViewType() const {
  // Qt gives -1 when no entry is current, which the check below turns into an exception instead of
  // reading outside the table.
  const int index = cmbCardViewType->currentIndex();
  if (index < 0 || index > 2) throw EAssertionFailed(QStringLiteral("Неизвестный вид представления карт"));
  return KCardViews[index].View;
}

// One grid per card view, created on first use. AnIndex is captured by value, so a grid keeps
// filtering by its own view when another one is current.
TPopupCheckGrid2* TCardViewReportSettingsPage::PopupOf(int AnIndex) {
  std::unique_ptr<TPopupCheckGrid2>& popup = FPopups.at(static_cast<size_t>(AnIndex));
  if (!popup)
    popup = std::make_unique<TPopupCheckGrid2>(
        nullptr, KCardViews[AnIndex].Book(),
        [this, AnIndex](TBaseClassifierItem* AnItem) { return FilterOf(AnIndex, AnItem); },
        TOVLItemComparison(), false, true);
  return popup.get();
}

bool TCardViewReportSettingsPage::FilterOf(int AnIndex, TBaseClassifierItem* AnItem) const {
  switch (KCardViews[AnIndex].View) {
    case cvFunctionCard:
      return FilterFunction(AnItem);
    case cvSecondEquipmentCard:
      return FilterSE(AnItem);
    case cvSecondEquipmentTypeCard:
      return FilterSEType(AnItem);
  }
  return false;
}

// Puts the list of AnIndex into the panel, filled afresh. Like ChooseGroupType it leaves Change to
// the combo box handler.
void TCardViewReportSettingsPage::ShowList(int AnIndex) {
  if (AnIndex < 0 || AnIndex > 2)
    throw EAssertionFailed(QStringLiteral("Неизвестный вид представления карт"));
  // The filters of a refill ask the pages followed, whose changes may come back here: the list being
  // refilled is not refilled again from inside its own refill.
  if (FChoosing) return;
  ++FChoosing;
  try {
    if (FCurrentPopup) FCurrentPopup->DetachFromPanel();
    // Null during the whole refill and after a failure. The combo box already shows the new index
    // by the time a grid can fail, so the next refresh tries that same view again.
    FCurrentPopup = nullptr;
    cmbCardViewType->setCurrentIndex(AnIndex);
    TPopupCheckGrid2* popup = PopupOf(AnIndex);
    // Before the reset, because the grid's filters read the caches.
    UpdateCaches();
    popup->FullResetWithoutNotify();
    popup->AttachToPanel(pnlList);
    FCurrentPopup = popup;
  } catch (...) {
    --FChoosing;
    throw;
  }
  --FChoosing;
}

// Keeps the ticked primary equipment by ID and, for the device list, maps each device to the
// equipment of all its functions.
void TCardViewReportSettingsPage::UpdateCaches() {
  TakeSelectedEnergyObjects(DependencePage<TGroupViewReportSettingsPage>(), FHasGroupView,
                            FSelectedEnergyObjects);
  FPrimaryEquipmentIds.clear();
  FPanelToPrimaryEquipmentMap.clear();
  auto* equipment = DependencePage<TPrimaryEquipmentReportSettingsPage>();
  FHasPrimaryEquipment = equipment != nullptr;
  if (!equipment) return;
  const std::unique_ptr<TOVLReportItemList> items = equipment->GetSelectedItems();
  for (TBaseClassifierItem* item : *items) FPrimaryEquipmentIds.insert(item->GetID());
  // One pass over all functions replaces a search per device. If device D has function F1 with
  // equipment 5 and F2 with 7 and 9, its list becomes 5, 7, 9, and ticking 9 alone keeps D.
  // Equipment shared by two functions is listed twice, which does not alter the test.
  if (TBaseClassifier* functions = ClassifiersController()->Get(TOVLSecondEquipments::ClassInfo()))
    for (int i = 0; i < functions->GetItemCount(); ++i) {
      auto* function = static_cast<TOVLSecondEquipment*>(functions->GetItem(i));
      if (!function->GetSecondEquipmentPanel()) continue;
      // Creates the entry even when the function has no equipment; FilterSE treats such an empty
      // list like a missing one.
      QList<const TBaseClassifierItem*>& list =
          FPanelToPrimaryEquipmentMap[function->GetSecondEquipmentPanel()];
      for (const TOVLPrimaryEquipment* item : function->GetPrimaryEquipments()) list.append(item);
    }
}

// Accepts a function for the card list when its device, its standard name and its equipment fit
// the pages followed.
bool TCardViewReportSettingsPage::FilterFunction(TBaseClassifierItem* AnItem) const {
  auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  if (!device) return false;
  if (!TCheckGridHelpers::IsContainsItemInPage(function->GetSecondEquipmentName(),
                                               DependencePage<TSecondEquipmentNamesReportSettingsPage>()))
    return false;
  if (!TCheckGridHelpers::IsContainsItemInPage(device->GetPanelName(),
                                               DependencePage<TPanelNameOVLReportSettingsPage>()))
    return false;
  if (FHasGroupView && !FSelectedEnergyObjects.contains(device->GetEnergyObject())) return false;
  // A device without a panel name skips the producer test here, while FilterSE runs it with a null
  // producer.
  if (device->GetPanelName() &&
      !TCheckGridHelpers::IsContainsItemInPage(device->GetPanelName()->GetProducer(),
                                               DependencePage<TOrganizationsOVLReportSettingsPage>()))
    return false;
  if (FHasPrimaryEquipment) {
    const auto& equipment = function->GetPrimaryEquipments();
    // A function without primary equipment is rejected here as soon as the equipment page is
    // followed.
    if (std::none_of(equipment.begin(), equipment.end(), [this](const TOVLPrimaryEquipment* AnEquipment) {
          return FPrimaryEquipmentIds.contains(AnEquipment->GetID());
        }))
      return false;
  }
  return OVLIsRequirementFieldFilling(function);
}

bool TCardViewReportSettingsPage::FilterSE(TBaseClassifierItem* AnItem) const {
  auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem);
  if (!device) return false;
  const TOVLPanelName* panelName = device->GetPanelName();
  if (!TCheckGridHelpers::IsContainsItemInPage(panelName, DependencePage<TPanelNameOVLReportSettingsPage>()))
    return false;
  if (FHasGroupView && !FSelectedEnergyObjects.contains(device->GetEnergyObject())) return false;
  if (!TCheckGridHelpers::IsContainsItemInPage(panelName ? panelName->GetProducer() : nullptr,
                                               DependencePage<TOrganizationsOVLReportSettingsPage>()))
    return false;
  if (FHasPrimaryEquipment) {
    // Empty for a device that no function refers to. Unlike in FilterFunction, a device without
    // known equipment then passes: only one that has equipment, none of it ticked, is dropped.
    const QList<const TBaseClassifierItem*> equipment = FPanelToPrimaryEquipmentMap.value(device);
    if (!equipment.isEmpty() &&
        std::none_of(equipment.begin(), equipment.end(), [this](const TBaseClassifierItem* AnEquipment) {
          return FPrimaryEquipmentIds.contains(AnEquipment->GetID());
        }))
      return false;
  }
  return OVLIsRequirementFieldFilling(device);
}

// Looks at the devices of a complex for execution and producer; energy objects and primary
// equipment play no part.
bool TCardViewReportSettingsPage::FilterSEType(TBaseClassifierItem* AnItem) const {
  auto* complex = ObjectCast<TOVLSecondEquipmentType>(AnItem);
  if (!complex || !OVLIsRequirementFieldFilling(complex)) return false;
  const auto& devices = complex->GetSecondEquipments();
  // Needed because any_of over an empty list is false and would drop every complex without
  // devices.
  if (devices.IsEmpty()) return true;
  auto* executions = DependencePage<TExecutionReportSettingsPage>();
  auto* producers = DependencePage<TOrganizationsOVLReportSettingsPage>();
  // One device has to meet both conditions. If one has a ticked execution but another producer,
  // and a second the reverse, the complex is rejected. An entry without a panel name is enough to
  // keep it.
  return std::any_of(devices.begin(), devices.end(), [&](const TBaseNameClassifierItem* AnEntry) {
    const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnEntry);
    const TOVLPanelName* panelName = device ? device->GetPanelName() : nullptr;
    if (!panelName) return true;
    return TCheckGridHelpers::IsContainsItemInPage(panelName->GetExecution(), executions) &&
           TCheckGridHelpers::IsContainsItemInPage(panelName->GetProducer(), producers);
  });
}

const TOVLSelectedItems* TCardViewReportSettingsPage::GetSelectedItems() {
  UpdateControls();
  if (!FCurrentPopup) ShowList(cmbCardViewType->currentIndex());
  // ShowList returns at once when called from inside a refill and leaves FCurrentPopup null. The
  // grid of the current index then answers with the ticks it has at that moment.
  return (FCurrentPopup ? FCurrentPopup : PopupOf(cmbCardViewType->currentIndex()))->GetSelectedItems();
}

void TCardViewReportSettingsPage::DoResetControls() { ShowList(0); }

void TCardViewReportSettingsPage::DoUpdateControls() {
  if (!FCurrentPopup) {
    ShowList(cmbCardViewType->currentIndex());
    return;
  }
  // ShowList fills the caches itself; on this path it is not called, so they are renewed here
  // before the grid filters again.
  UpdateCaches();
  FCurrentPopup->UpdateControl();
}

void TCardViewReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  const TOVLSelectedItems* selected = GetSelectedItems();
  // GetSelectedItems leaves the caches alone on a fresh page, so they are renewed before the
  // filter below reads them.
  UpdateCaches();
  // The filter has to match the list that was read, so the index is taken once and captured
  // instead of being asked for per item.
  const int index = cmbCardViewType->currentIndex();
  AReportData->SetCardViewType(GetCardViewType());
  AReportData->SetCardViewItems(OVLGetFilteredList<TBaseClassifierItem>(
      *selected, TOVLTypedItemFilter<TBaseClassifierItem>(
                     [this, index](TBaseClassifierItem* AnItem) { return FilterOf(index, AnItem); })));
}

// ---- estimated-card forms -------------------------------------------------------------------------------

TOVLReportSettingsPageTypes OVLHiddenSettingsPageTypes(TOVLCardViewType ACardViewType) {
  // There is no default branch: a value outside the three views falls through to the empty set and
  // hides nothing.
  switch (ACardViewType) {
    case cvFunctionCard:
      return {rspSecondEquipmentType, rspPanelNameOVL};
    case cvSecondEquipmentCard:
      return {rspSecondEquipment, rspSecondEquipmentType, rspSecondEquipmentNames, rspSE};
    case cvSecondEquipmentTypeCard:
      return {rspSecondEquipment, rspPanelNameOVL, rspSecondEquipmentNames, rspSE};
  }
  return {};
}

// Keeps the order and any repeats of APageTypes. With cvFunctionCard, the list rspSecondEquipment,
// rspPanelNameOVL, rspVoltage becomes rspSecondEquipment, rspVoltage.
TOVLReportSettingsPageTypeList OVLVisibleSettingsPageTypes(const TOVLReportSettingsPageTypeList& APageTypes,
                                                           TOVLCardViewType ACardViewType) {
  const TOVLReportSettingsPageTypes hidden = OVLHiddenSettingsPageTypes(ACardViewType);
  TOVLReportSettingsPageTypeList result;
  for (TOVLReportSettingsPageType kind : APageTypes)
    if (!hidden.Contains(kind)) result.append(kind);
  return result;
}
