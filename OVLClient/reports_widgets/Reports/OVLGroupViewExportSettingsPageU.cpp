/*
 * Offers two checkable trees of energy objects, grouped by territory or by operation zone, and
 * shows one at a time in a shared panel. The ticks live in each popup as items and in FTicked as
 * class and ID keys, so that they outlast a reload of the books. A user's tick reaches FTicked
 * through the popup's change callback; code that ticks with notifications off has to keep FTicked
 * right by itself. The combo line, FPopups, FTicked and FCurrent share one index, 0 for territory
 * and 1 for zones.
 */
#include "Reports/OVLGroupViewExportSettingsPageU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "OVLUndoRecordsU.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

OVL_DEFINE_CLASS(TGroupViewSettingsPage, TChangableReportSettingsPage)

namespace {

// An item by its class and ID: ticks are kept by these, since a reload of the books frees the items.
using TItemKey = QPair<TClass, int>;

// A null list gives an empty set, the same as a list without ticks.
QSet<TItemKey> KeysOf(const TOVLSelectedItems* AnItems) {
  QSet<TItemKey> keys;
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems) keys.insert({item->ClassType(), item->GetID()});
  return keys;
}

}  // namespace

TGroupViewSettingsPage::TGroupViewSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TChangableReportSettingsPage(AOwner, AClass) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* label = new QLabel(QStringLiteral("Представление"), this);
  label->setObjectName(QStringLiteral("lblDescription"));
  layout->addWidget(label);
  cmbGroupType = new QComboBox(this);
  cmbGroupType->setObjectName(QStringLiteral("cmbGroupType"));
  cmbGroupType->addItems({QStringLiteral("По территории"), QStringLiteral("По операционным зонам")});
  layout->addWidget(cmbGroupType);
  pnlTree = new QWidget(this);
  pnlTree->setObjectName(QStringLiteral("pnlTree"));
  layout->addWidget(pnlTree, 1);

  struct TGrouping {
    TClass Tree;
    TShouldCopyPredicate Copy;
    TIsRelatedPredicate Related;
    TParentKeyFunction Key;
  };
  // The order here must match the combo lines and GetGroupType, since only the index ties them
  // together.
  const TGrouping groupings[] = {
      {TOVLTESNEnterprises::ClassInfo(),
       [](TBaseHierarchyClassifierItem* AnItem) {
         // An item of another class casts to null and is left out, so the territory tree takes
         // only systems not flagged as enterprises.
         const auto* system = ObjectCast<TOVLTESNEnterprise>(AnItem);
         return OVLIsRequirementFieldFilling(AnItem) && system && !system->GetIsEnterprise();
       },
       &OVLIsRelatedToTESNEnterpriseWithRequiredField, &OVLTESNEnterpriseOfEnergyObject},
      {TOVLOrganizations::ClassInfo(),
       [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); },
       &OVLIsRelatedToDispatchingOrganizationWithRequiredField, &OVLDispatchingOrganizationOfEnergyObject},
  };
  TBaseClassifier* objects = ClassifiersController()->Get(TOVLEnergyObjects::ClassInfo());
  for (size_t i = 0; i < FPopups.size(); ++i) {
    auto* tree = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(groupings[i].Tree));
    if (!tree || !objects)
      throw EAssertionFailed(QStringLiteral("Справочники энергообъектов не зарегистрированы"));
    auto popup = std::make_unique<TOVLPopupCheckTreeListWithLevels>(
        nullptr, tree, groupings[i].Copy, QList<TBaseClassifier*>{objects}, groupings[i].Related,
        TTreeListLevels{tllOne, tllTwo, tllThree});
    popup->DataSource()->SetParentKeys({groupings[i].Key});
    // The index is captured by value, so each tree writes its own key set whichever tree is on
    // show.
    popup->SetOnChange([this, i](TOVLPopup* ASender) {
      FTicked.at(i) = KeysOf(ASender->GetSelectedItems());
      Change();
    });
    FPopups.at(i) = std::move(popup);
  }
  CurrentPopup()->AttachToPanel(pnlTree);
  connect(cmbGroupType, &QComboBox::currentIndexChanged, this,
          [this](int AnIndex) { ChooseGroupType(AnIndex); });
}

// The popups are destroyed as members before the base class deletes pnlTree, so the shown one
// leaves the panel while both still exist.
TGroupViewSettingsPage::~TGroupViewSettingsPage() { CurrentPopup()->DetachFromPanel(); }

TOVLEnergyObjectsGroupType TGroupViewSettingsPage::GetGroupType() const {
  return FCurrent == 0 ? TOVLEnergyObjectsGroupType::ByTESNEnterprise
                       : TOVLEnergyObjectsGroupType::ByDispatchingOrganization;
}

const TOVLSelectedItems* TGroupViewSettingsPage::GetSelectedItems() {
  UpdateControls();
  return CurrentPopup()->GetSelectedItems();
}

void TGroupViewSettingsPage::ShowTree(size_t AnIndex) {
  if (AnIndex == FCurrent) return;
  CurrentPopup()->DetachFromPanel();
  FCurrent = AnIndex;
  CurrentPopup()->AttachToPanel(pnlTree);
}

void TGroupViewSettingsPage::ChooseGroupType(int AnIndex) {
  // A combo reports -1 when it loses its selection; that is refused here before it can index the
  // arrays.
  if (AnIndex < 0 || size_t(AnIndex) >= FPopups.size())
    throw EAssertionFailed(QStringLiteral("Неизвестное представление энергообъектов: %1").arg(AnIndex));
  ShowTree(size_t(AnIndex));
  TObject* own = AnIndex == 0 ? OVLUserSettings()->GetUserTESNEnterprise()
                              : OVLUserSettings()->GetUserDispatchingOrganization();
  TOVLPopupCheckTreeListWithLevels* popup = CurrentPopup();
  // The branch is ticked silently, so the keys are copied by hand below and listeners get a single
  // Change after both are consistent.
  OVLWithoutNotify(popup, [popup, own] { popup->SelectBranch(ObjectCast<TBaseClassifierItem>(own)); });
  FTicked.at(FCurrent) = KeysOf(popup->GetSelectedItems());
  Change();
}

void TGroupViewSettingsPage::DoResetControls() {
  // Both trees are reset, not just the shown one, so the hidden tree and its keys also start fully
  // ticked.
  for (size_t i = 0; i < FPopups.size(); ++i) {
    TOVLPopupCheckTreeListWithLevels* popup = FPopups.at(i).get();
    OVLWithoutNotify(popup, [popup] {
      popup->UpdateControl();
      popup->ResetControl();
      popup->SelectAll();
    });
    FTicked.at(i) = KeysOf(popup->GetSelectedItems());
  }
}

void TGroupViewSettingsPage::DoUpdateControls() {
  // A refill ticks every node; the user's ticks are put back by identity.
  for (size_t i = 0; i < FPopups.size(); ++i) {
    TOVLPopupCheckTreeListWithLevels* popup = FPopups.at(i).get();
    const QSet<TItemKey>& ticked = FTicked.at(i);
    // Notifications must stay off here: the refill's full ticking would otherwise run the callback
    // and overwrite the very keys being restored. With IDs 5 and 7 ticked and 7 gone from the
    // book, only 5 is ticked again; key 7 stays in FTicked and applies again if the item returns
    // at a later refresh. Items new to the book stay unticked.
    OVLWithoutNotify(popup, [popup, &ticked] {
      popup->UpdateControl();
      TOVLSelectedItems items;
      THierarchyView& view = popup->View();
      for (int node = 0; node < view.GetFlatCount(); ++node) {
        TBaseClassifierItem* item = view.GetFlatItem(node)->GetClassifierItem();
        if (ticked.contains({item->ClassType(), item->GetID()})) items.AddItem(item);
      }
      popup->SetSelectedItems(&items);
    });
  }
}

void TGroupViewSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  // Marking the page stale makes the UpdateControls call inside GetSelectedItems refresh the
  // trees, so the ticks and the view handed over below come from the same fresh contents.
  SetIsNeedUpdate(true);
  const TOVLSelectedItems* selected = GetSelectedItems();
  AReportData->SetEnergyObjectGroupType(GetGroupType());
  AReportData->SetEnergyObjectGroupItems(OVLCopyReportItemList(selected));
  AReportData->SetHierarchyView(&CurrentPopup()->View());
}

void OVLRegisterGroupViewExportSettingsPage() { TBaseReportSettingsPage::Register<TGroupViewSettingsPage>(); }

void OVLUnregisterGroupViewExportSettingsPage() {
  TBaseReportSettingsPage::Unregister<TGroupViewSettingsPage>();
}
