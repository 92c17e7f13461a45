/*
 * Builds the filter panel from one table of field descriptions passed to the base form, then finds
 * the two service life controls inside their row and connects them itself. User changes go to the
 * base's FieldChanged; the entered values leave through FillFilterData, which copies them into the
 * devices' filter data and finishes with BeforeFilterItems. Fields are reached by object name, so
 * a name in the table must match the one used in FillFilterData, ApplyUserDefaults and the
 * constructor.
 */
#include "ClassifierScreens/OVLSecondEquipmentPanelFilterFormU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Common/OVLUserSettingsU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelFilterForm, TOVLComplexFilterForm)

namespace {

using TState = TFilterStateService;

// Returns a factory, not a popup: the organizations book is fetched and the tree built when the
// factory is called with an owner. AKeep is a plain function pointer captured by value, so it
// stays valid after this call returns; the inner lambda only adapts it to the hierarchy item type
// the tree passes.
std::function<TOVLPopup*(QWidget*)> CheckTree(bool (*AKeep)(const TBaseClassifierItem*)) {
  return [AKeep](QWidget* AOwner) -> TOVLPopup* {
    return new TOVLPopupCheckTreeList(AOwner, ClassifiersController()->Get<TOVLOrganizations>(),
                                      [AKeep](TBaseHierarchyClassifierItem* AnItem) { return AKeep(AnItem); },
                                      {}, {});
  };
}

// The same kind of factory for a flat book. TBook can't be deduced from an argument, so the table
// names it, as in CheckGrid<TOVLExecutions>().
template <class TBook>
std::function<TOVLPopup*(QWidget*)> CheckGrid() {
  return [](QWidget* AOwner) -> TOVLPopup* {
    return new TOVLPopupCheckGrid(AOwner, ClassifiersController()->Get<TBook>(), {}, false,
                                  OVLSimpleComparison);
  };
}

// The order is tied to the cases of ServiceLifeComparer, which receives the bare list index: entry
// 0 is "меньше" and gives <, entry 4 is "больше" and gives >. Insert or reorder in both places
// together.
const QStringList& Conditions() {
  static const QStringList conditions{u"меньше"_s, u"меньше или равно"_s, u"равно"_s, u"больше или равно"_s,
                                      u"больше"_s};
  return conditions;
}

// The condition list, the limit in years (digits only) and "лет" in one row.
QWidget* NewServiceLife(QWidget* AOwner) {
  auto* box = new QWidget(AOwner);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* condition = new QComboBox(box);
  condition->setObjectName(u"cmbServiceLife"_s);
  condition->addItems(Conditions());
  // Filling an empty combo box makes its first entry current; -1 puts it back to "no condition",
  // so the panel doesn't start out comparing with "меньше".
  condition->setCurrentIndex(-1);
  auto* limit = new QLineEdit(u"0"_s, box);
  limit->setObjectName(u"edtServiceLife"_s);
  limit->setMaxLength(4);
  // Digits only, so no sign can be typed and the limit stays within 0 to 9999. An empty field is
  // accepted too and is read as 0 in FillFilterData.
  limit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,4}"_s), limit));
  limit->setMaximumWidth(60);
  row->addWidget(condition, 1);
  row->addWidget(limit);
  row->addWidget(new QLabel(u"лет"_s, box));
  return box;
}

}  // namespace

TOVLSecondEquipmentPanelFilterForm::TOVLSecondEquipmentPanelFilterForm(QWidget* AParent)
    : TOVLComplexFilterForm(
          {{TOVLFilterField::Check,
            u"chbShowDismounted"_s,
            u"Отображать выведенные из эксплуатации устройства VOR"_s,
            {},
            true},
           {TOVLFilterField::Check, u"chbShowAllTree"_s, u"Показать всё дерево"_s},
           {TOVLFilterField::Text, u"edtIdentifier"_s, u"Идентификатор"_s},
           {TOVLFilterField::Popup, u"pedManaging"_s, u"Владелец / эксп.\nорганизация"_s,
            CheckTree(OVLIsManagingOrganization), false, TState::ManagingOrganizations, 1},
           {TOVLFilterField::Popup, u"pedEnergyObjects"_s, u"Энергообъект"_s, CheckGrid<TOVLEnergyObjects>(),
            false, TState::EnergyObjects, 4},
           {TOVLFilterField::Popup, u"pedExecutions"_s, u"Вид исполнения"_s, CheckGrid<TOVLExecutions>(),
            false, TState::Executions, 5},
           {TOVLFilterField::Popup, u"pedTESNEnterprise"_s, u"Энергосистема"_s,
            [](QWidget* AOwner) -> TOVLPopup* {
              // Written out because CheckTree is bound to the organizations book, while this tree
              // shows TOVLTESNEnterprises and keeps items by another test.
              return new TOVLPopupCheckTreeList(
                  AOwner, ClassifiersController()->Get<TOVLTESNEnterprises>(),
                  [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); },
                  {}, {});
            },
            false, TState::TESNEnterprises, 0},
           {TOVLFilterField::Popup, u"pedDispatchingManagement"_s, u"Диспетчерское\nуправление"_s,
            CheckTree(OVLIsDispatchingOrganization), false, TState::DispatchingOrganizations, 3},
           {TOVLFilterField::Widget,
            u"pnlServiceLife"_s,
            u"Срок эксплуатации"_s,
            {},
            false,
            TState::ListCount,
            0,
            NewServiceLife},
           {TOVLFilterField::Popup, u"pedDispatchingAuthority"_s, u"Диспетчерское\nведение"_s,
            CheckTree(OVLIsDispatchingOrganization), false, TState::DispatchingAuthorities, 2},
           {TOVLFilterField::Popup, u"pedRegistrationGroups"_s, u"Группа учёта"_s,
            CheckGrid<TOVLRegistrationGroups>(), false, TState::RegistrationGroups, 6},
           {TOVLFilterField::Popup, u"pedPanelNames"_s, u"Заводское наименование\nустройства VOR"_s,
            CheckGrid<TOVLPanelNames>(), false, TState::PanelNames, 7},
           {TOVLFilterField::Popup, u"pedTechnologyManagement"_s, u"Технологическое\nуправление"_s,
            CheckTree(OVLIsManagingOrganization)},
           {TOVLFilterField::Popup, u"pedTechnologicalAuthority"_s, u"Технологическое\nведение"_s,
            CheckTree(OVLIsManagingOrganization)},
           {TOVLFilterField::Popup, u"pedOperationZone"_s, u"Дисп./техн.\nупр./ведение"_s,
            CheckTree(OVLIsOrganizationTypeFilled), false, TState::AllManagements, 8},
           {TOVLFilterField::Popup, u"pedTechnologicalAccounting"_s, u"Тех. учет и анализ\nосуществляется:"_s,
            [](QWidget* AOwner) -> TOVLPopup* {
              // Unlike the other popups, this one is a plain grid without check boxes and takes
              // the class of the book instead of the book object.
              return new TOVLPopupGrid(AOwner, TOVLTechnologicalAccountings::ClassInfo(), {}, true,
                                       OVLSimpleComparison, false, false);
            }}},
          AParent) {
  setObjectName(u"TOVLSecondEquipmentPanelFilterForm"_s);
  // Both lookups rely on the object names set in NewServiceLife. The results are dereferenced
  // right below without a test, so the names have to agree.
  cmbServiceLife = Control(u"pnlServiceLife"_s)->findChild<QComboBox*>(u"cmbServiceLife"_s);
  edtServiceLife = Control(u"pnlServiceLife"_s)->findChild<QLineEdit*>(u"edtServiceLife"_s);
  cmbServiceLife->installEventFilter(this);
  // Connected after NewServiceLife has set its starting values, so building the panel raises no
  // FieldChanged from this pair.
  connect(cmbServiceLife, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
  connect(edtServiceLife, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
}

TClass TOVLSecondEquipmentPanelFilterForm::ServicedClass() { return TOVLSecondEquipmentPanels::ClassInfo(); }

// Turns the list index into a test of (years, limit). With 25 years and a limit of 25, index 3
// (>=) answers true and index 4 (>) answers false.
std::function<bool(int, int)> TOVLSecondEquipmentPanelFilterForm::ServiceLifeComparer(int AnIndex) {
  switch (AnIndex) {
    case 0:
      return [](int AYears, int ALimit) { return AYears < ALimit; };
    case 1:
      return [](int AYears, int ALimit) { return AYears <= ALimit; };
    case 2:
      return [](int AYears, int ALimit) { return AYears == ALimit; };
    case 3:
      return [](int AYears, int ALimit) { return AYears >= ALimit; };
    case 4:
      return [](int AYears, int ALimit) { return AYears > ALimit; };
    default:
      // No condition chosen (-1) gives an empty function. Calling it would throw
      // std::bad_function_call, so whoever receives it must test it first; empty means no
      // comparison was asked for.
      return {};
  }
}

// Delete in the condition list takes the condition away.
bool TOVLSecondEquipmentPanelFilterForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AWatched == cmbServiceLife && AnEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(AnEvent)->key() == Qt::Key_Delete) {
    // Taking away a chosen condition changes the index, so the connected signal reports
    // FieldChanged just as a choice with the mouse does.
    cmbServiceLife->setCurrentIndex(-1);
    // The key ends here and isn't passed on to the combo box; other keys and other objects go to
    // the base.
    return true;
  }
  return TOVLComplexFilterForm::eventFilter(AWatched, AnEvent);
}

void TOVLSecondEquipmentPanelFilterForm::DoResetFilterFields() {
  TOVLComplexFilterForm::DoResetFilterFields();
  // Until the constructor has looked the pair up the pointer is null, and a reset then covers the
  // base's fields alone.
  if (!cmbServiceLife) return;
  // Both controls stay blocked until the method returns, so putting back "no condition" and 0
  // doesn't call FieldChanged once for each control.
  const QSignalBlocker condition(cmbServiceLife);
  const QSignalBlocker limit(edtServiceLife);
  cmbServiceLife->setCurrentIndex(-1);
  edtServiceLife->setText(u"0"_s);
}

void TOVLSecondEquipmentPanelFilterForm::FillFilterData(TBaseFilterData* AFilterData) {
  // Filter data of another class is left untouched, without an error.
  auto* criteria = dynamic_cast<TOVLSecondEquipmentPanelFilterData*>(AFilterData);
  if (!criteria) return;
  criteria->SetIdentifier(TextOf(u"edtIdentifier"_s));
  // Empty text converts to 0. The limit is handed over even when no condition is chosen; the empty
  // comparer set next is what tells the two cases apart.
  criteria->SetServiceLifeLimit(edtServiceLife->text().toInt());
  criteria->SetServiceLifeRangeComparer(ServiceLifeComparer(cmbServiceLife->currentIndex()));
  criteria->SetManagingOrganization(SelectionOf(u"pedManaging"_s));
  criteria->SetEnergyObjects(SelectionOf(u"pedEnergyObjects"_s));
  criteria->SetExecutions(SelectionOf(u"pedExecutions"_s));
  criteria->SetTESNEnterprise(SelectionOf(u"pedTESNEnterprise"_s));
  criteria->SetDispatchingManagement(SelectionOf(u"pedDispatchingManagement"_s));
  criteria->SetDispatchingAuthority(SelectionOf(u"pedDispatchingAuthority"_s));
  criteria->SetRegistrationGroups(SelectionOf(u"pedRegistrationGroups"_s));
  criteria->SetPanelNames(SelectionOf(u"pedPanelNames"_s));
  criteria->SetTechnologicalManagement(SelectionOf(u"pedTechnologyManagement"_s));
  criteria->SetTechnologicalAuthority(SelectionOf(u"pedTechnologicalAuthority"_s));
  criteria->SetOperationZone(SelectionOf(u"pedOperationZone"_s));
  criteria->SetTechnologicalAccounting(SelectionOf(u"pedTechnologicalAccounting"_s));
  criteria->SetShowDismountedEquipment(IsChecked(u"chbShowDismounted"_s));
  criteria->SetViewAllTree(IsChecked(u"chbShowAllTree"_s));
  // This panel has no voltage field, so the criterion is given an empty selection explicitly.
  criteria->SetVoltage(TOVLSelectedItems());
  // Comes last because it is to work on the complete set of criteria; a setter called after it
  // would come too late for that step.
  criteria->BeforeFilterItems();
}

void TOVLSecondEquipmentPanelFilterForm::ApplyUserDefaults() {
  SelectBranch(u"pedTESNEnterprise"_s,
               ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserTESNEnterprise()));
  auto* organization = ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserOrganization());
  // The user's organization is preset only if it is a dispatching or a managing one. The popup's
  // own tree keeps items by a different test, OVLIsOrganizationTypeFilled.
  if (OVLIsDispatchingOrganization(organization) || OVLIsManagingOrganization(organization))
    SelectBranch(u"pedOperationZone"_s, organization);
}
