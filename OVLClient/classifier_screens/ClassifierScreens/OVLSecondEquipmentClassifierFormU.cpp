/*
 * Shows device functions in three trees, one per grouping, and in a flat list, and adds the page's
 * colours to both. The data() overrides answer the colour roles, with OVLIsShownDismounted() as
 * their common rule for functions out of service. CreateHelper() gives each tree a helper whose
 * AcceptsSelectNode() decides which of a function's rows may be selected. View nodes exist only in
 * the trees, so GetSelectedViewItem() returns null on the list tab.
 */
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"

#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Common/OVLUserSettingsU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentClassifierForm, TOVLComplexClassifierPageForm)

namespace {

using TFunction = TOVLSecondEquipment;

// A column of the list over the function of the row.
template <class F>
TOVLViewColumn Column(const QString& ACaption, F AValue) {
  // AValue is captured by copy because the column is used long after this call has returned. A row
  // that is not a function gives an empty string.
  return {ACaption, [AValue](TBaseClassifierItem* AnItem, TBaseClassifierItem*) -> QVariant {
            const auto* function = ObjectCast<TFunction>(AnItem);
            return function ? QVariant(AValue(function)) : QVariant(QString());
          }};
}

TOVLViewColumns GridColumns() {
  return {
      Column(u"Первичное оборудование *"_s,
             [](const TFunction* AnItem) { return AnItem->GetPrimaryEquipmentItemsAsString(); }),
      Column(u"Идентификатор *"_s, [](const TFunction* AnItem) { return AnItem->GetShortName(); }),
      Column(u"Полное наименование"_s, [](const TFunction* AnItem) { return AnItem->GetName(); }),
      Column(u"Функция VOR"_s,
             [](const TFunction* AnItem) { return AnItem->GetSecondEquipmentNameShortName(); }),
      Column(u"Код"_s, [](const TFunction* AnItem) { return AnItem->GetCode(); }),
      Column(u"Заводское наименование устройства VOR"_s,
             [](const TFunction* AnItem) { return AnItem->GetPanelNameShortName(); }),
      Column(u"Группа учёта"_s,
             [](const TFunction* AnItem) { return AnItem->GetRegistrationGroupShortName(); }),
      Column(u"Дата ввода"_s, [](const TFunction* AnItem) { return AnItem->GetStartDateAsString(); }),
      Column(u"Дата вывода"_s, [](const TFunction* AnItem) { return AnItem->GetStopDateAsString(); }),
      Column(u"Шифр"_s,
             [](const TFunction* AnItem) { return AnItem->GetGUID().toString(QUuid::WithBraces).toUpper(); }),
  };
}

}  // namespace

// Accepts null and answers false, so callers can pass the result of a cast without testing it.
bool OVLIsShownDismounted(const TOVLSecondEquipment* AFunction) {
  return AFunction && OVLUserSettings()->HighlightDismountedEquipment() && !AFunction->IsMounted();
}

// ---- data sources

QVariant TOVLSecondEquipmentPageViewDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // Only the two colour roles are decided here; text and all other roles come from the base
  // source.
  if (ARole != Qt::BackgroundRole && ARole != Qt::ForegroundRole)
    return TOVLSecondEquipmentViewDataSource::data(AIndex, ARole);
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  THierarchyViewItem* node = GetRecordNode(AIndex);
  const TOVLSecondEquipment* function = FunctionOf(node);
  // Rows without a function, such as grouping rows, get no colour of their own.
  if (!function) return {};
  const QString caption = headerData(AIndex.column(), Qt::Horizontal).toString();
  // The validator is given the column's caption, not its number, so renaming a column can change
  // what is checked. This test comes before the dismounted one and wins: on a dismounted function
  // with one incorrect cell, that cell is black on the invalid background, while the other cells
  // get the dismounted foreground.
  if (!TTreeValidatorHelpers::IsNodeValueCorrect(true, caption, GetValue(node, AIndex.column()), true))
    return ARole == Qt::BackgroundRole ? OVLInvalidDataBackground() : QVariant(QBrush(Qt::black));
  if (ARole == Qt::ForegroundRole && OVLIsShownDismounted(function)) return OVLDismountedForeground();
  return {};
}

TOVLSecondEquipmentDataSource::TOVLSecondEquipmentDataSource(QObject* AParent)
    : TOVLComplexGridDataSource(TOVLSecondEquipments::ClassInfo(), GridColumns(), AParent) {}

QVariant TOVLSecondEquipmentDataSource::data(const QModelIndex& AIndex, int ARole) const {
  const QVariant base = TOVLComplexGridDataSource::data(AIndex, ARole);
  // A foreground the base has already chosen is kept; the dismounted colour only fills in where
  // the base gives none.
  if (ARole != Qt::ForegroundRole || base.isValid() || !checkIndex(AIndex, CheckIndexOption::IndexIsValid))
    return base;
  return OVLIsShownDismounted(ObjectCast<TOVLSecondEquipment>(GetRecordItem(AIndex.row())))
             ? OVLDismountedForeground()
             : QVariant();
}

// ---- tree helper

bool TOVLSecondEquipmentTreeListUIHelper::AcceptsSelectNode(const QModelIndex& ANode,
                                                            TBaseClassifierItem* AnItem) const {
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  // Without a remembered energy object any row of the function will do, and items of other classes
  // are not restricted either.
  if (!function || !function->GetSeletedEnergyObject()) return true;
  // The function's parent row is its equipment and the one above is the energy object. With one
  // equipment item shown under objects A and B and a function made at B, the row under A is
  // refused and the one under B accepted. The parent of an invalid index is again invalid, so a
  // row too close to the root is refused too.
  const QModelIndex grandparent = ANode.parent().parent();
  return grandparent.isValid() &&
         GetClassifierItemFromNode(grandparent) == function->GetSeletedEnergyObject();
}

// ---- page

TOVLSecondEquipmentClassifierForm::TOVLSecondEquipmentClassifierForm()
    : TOVLComplexClassifierPageForm(TOVLSecondEquipment::ClassInfo()) {
  setObjectName(u"TOVLSecondEquipmentClassifierForm"_s);
  const auto addTree = [this](const QString& ACaption, const QString& AName,
                              TOVLSecondEquipmentGroupType AGroupType) {
    // The page is the source's parent and so its owner. The fill callback copies the pointer,
    // since this local variable is gone by the time the callback runs.
    auto* source = new TOVLSecondEquipmentPageViewDataSource(AGroupType, this);
    AddTreeTab(ACaption, AName, source, [source] { source->FillView(); });
  };
  // The order of these calls has to match KTerritoryTab, KOwnershipTab, KAuthorityTab and
  // KListTab, 0 to 3.
  addTree(u"По территории"_s, u"tlTerritory"_s, TOVLSecondEquipmentGroupType::ByTESNEnterprise);
  addTree(u"По принадлежности"_s, u"tlProperPlace"_s, TOVLSecondEquipmentGroupType::ByManagingOrganization);
  addTree(u"По управлению/ведению"_s, u"tlAuthority"_s, TOVLSecondEquipmentGroupType::ByAuthority);
  AddGridTab(u"Список"_s, u"gvList"_s, new TOVLSecondEquipmentDataSource(this));
  // Set up through its concrete type before being stored in FFilterData; the destructor deletes
  // it.
  auto* filter = new TOVLSecondEquipmentFilterData();
  filter->SetShowParentItemFromFilterList(true);
  FFilterData = filter;
  FinishTabs();
}

TOVLSecondEquipmentClassifierForm::~TOVLSecondEquipmentClassifierForm() { delete FFilterData; }

std::unique_ptr<TBaseComplexPageFormUIHelper> TOVLSecondEquipmentClassifierForm::CreateHelper(
    QAbstractItemView* AComponent) {
  // The base sets up the tree's node keys; the page's trees then get their own helper.
  std::unique_ptr<TBaseComplexPageFormUIHelper> helper =
      TOVLComplexClassifierPageForm::CreateHelper(AComponent);
  // For a tree, only the setup done by the base call is kept, and the helper it returned is
  // destroyed on return. For any other view the cast gives null and the base helper is passed on.
  if (auto* tree = qobject_cast<TOVLTreeList*>(AComponent))
    return std::make_unique<TOVLSecondEquipmentTreeListUIHelper>(tree, GetTreeViewIndex(), this);
  return helper;
}

THierarchyViewItem* TOVLSecondEquipmentClassifierForm::GetSelectedViewItem() {
  // Has to come first, as the list tab has no tree or tree source to ask.
  if (IsGridActive()) return nullptr;
  // The static cast holds because every tree source of this page is made by addTree in the
  // constructor; a tree tab with another kind of source would break it.
  auto* source = static_cast<TOVLSecondEquipmentViewDataSource*>(TreeSource(GetActiveIndex()));
  return source->GetRecordNode(Tree(GetActiveIndex())->FocusedNode());
}
