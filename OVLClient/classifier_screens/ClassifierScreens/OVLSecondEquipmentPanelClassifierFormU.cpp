/*
 * Builds the devices page from three trees that group the devices differently and one flat list,
 * all fed by column tables shared between the tabs. A tree tab has its own data source, which
 * hands its grouping to the view it owns when the tab's fill callback runs; the list tab reads the
 * devices book through a grid data source. The column functions turn a device into text at display
 * time and give blanks for rows that are not devices. On closing, the page looks up the edit form
 * of the same book and takes over its dismounting flag, so a dismounting is handled at one closing
 * and not again at the next.
 */
#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"

#include "ClassifierScreens/OVLSecondEquipmentPanelEditValuesFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLUserSettingsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QCloseEvent>
#include <QPalette>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TUnknownSecondEquipmentPanelGroupType, Exception)
OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelClassifierForm, TOVLComplexClassifierPageForm)

namespace {

using TDevice = TOVLSecondEquipmentPanel;

// Names the grouping for the exception text. A value that matches no case leaves the switch and is
// printed as its integer, so the message still tells which value arrived.
QString GroupTypeName(TOVLSecondEquipmentPanelGroupType AGroupType) {
  switch (AGroupType) {
    case TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise:
      return u"ByTESNEnterprise"_s;
    case TOVLSecondEquipmentPanelGroupType::ByManagingOrganization:
      return u"ByManagingOrganization"_s;
    case TOVLSecondEquipmentPanelGroupType::ByAuthority:
      return u"ByAuthority"_s;
    case TOVLSecondEquipmentPanelGroupType::ByEnergyObject:
      return u"ByEnergyObject"_s;
  }
  return QString::number(static_cast<int>(AGroupType));
}

// Wraps a device getter as a column. The row is cast to a device first, so AValue is never called
// with null: a group row of a tree gives an empty string instead.
template <class F>
TOVLViewColumn Column(const QString& ACaption, F AValue) {
  return {ACaption, [AValue](TBaseClassifierItem* AnItem, TBaseClassifierItem*) -> QVariant {
            const TDevice* device = ObjectCast<TDevice>(AnItem);
            return device ? QVariant(AValue(device)) : QVariant(QString());
          }};
}

// Accepts null, so getters that return an unset reference can be passed straight in and show as an
// empty cell.
QString ShortNameOf(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayText(AnItem) : QString();
}

// The nine columns both kinds of tab begin with; the list captions the name as the full one.
TOVLViewColumns DeviceColumns(const QString& ANameCaption) {
  return {Column(u"Идентификатор *"_s, [](const TDevice* ADevice) { return ADevice->GetShortName(); }),
          Column(ANameCaption, [](const TDevice* ADevice) { return ADevice->GetName(); }),
          Column(u"Код"_s, [](const TDevice* ADevice) { return ADevice->GetCode(); }),
          Column(u"Заводское наименование устройства VOR *"_s,
                 [](const TDevice* ADevice) { return ADevice->GetPanelNameShortName(); }),
          Column(u"Вид исполнения"_s,
                 [](const TDevice* ADevice) {
                   // The panel name is checked here because GetExecution is called on it; a panel
                   // name without an execution is then covered by ShortNameOf.
                   return ADevice->GetPanelName() ? ShortNameOf(ADevice->GetPanelName()->GetExecution())
                                                  : QString();
                 }),
          Column(u"Дата начала эксплуатации"_s,
                 [](const TDevice* ADevice) { return ADevice->GetStartDateAsString(); }),
          Column(u"Дата вывода из эксплуатации"_s,
                 [](const TDevice* ADevice) { return ADevice->GetStopDateAsString(); }),
          Column(u"Шифр"_s, [](const TDevice* ADevice) { return ADevice->GetGUIDAsString(); }),
          Column(u"Тех.учет и анализ осуществляется:"_s,
                 [](const TDevice* ADevice) { return ShortNameOf(ADevice->GetTechnologicalAccounting()); })};
}

}  // namespace

TUnknownSecondEquipmentPanelGroupType::TUnknownSecondEquipmentPanelGroupType(
    TOVLSecondEquipmentPanelGroupType AGroupType)
    : Exception(
          u"Отображение иерархии панелей VOR в виде %1 не поддерживается."_s.arg(GroupTypeName(AGroupType))) {
}

// Built at the first call and kept for the life of the program, so the data sources may hold on to
// the reference.
const TOVLViewColumns& OVLSecondEquipmentPanelTreeColumns() {
  static const TOVLViewColumns columns = DeviceColumns(u"Наименование"_s);
  return columns;
}

const TOVLViewColumns& OVLSecondEquipmentPanelGridColumns() {
  // The lambda runs once, at the first call: it takes the nine shared columns and appends three,
  // which makes twelve for the list.
  static const TOVLViewColumns columns = [] {
    TOVLViewColumns result = DeviceColumns(u"Полное наименование"_s);
    result << Column(u"Энергообъект *"_s,
                     [](const TDevice* ADevice) { return ShortNameOf(ADevice->GetEnergyObject()); })
           << Column(u"Диспетчерское управление"_s,
                     [](const TDevice* ADevice) { return ShortNameOf(ADevice->GetDispatchersManagement()); })
           << Column(u"Технологическое управление"_s,
                     [](const TDevice* ADevice) { return ShortNameOf(ADevice->GetTechnologyManagement()); });
    return result;
  }();
  return columns;
}

// The base receives the address of FView before FView itself is constructed, because bases come
// before members. During its own construction the base may store the pointer but must not use the
// view.
TOVLSecondEquipmentPanelViewDataSource::TOVLSecondEquipmentPanelViewDataSource(
    TOVLSecondEquipmentPanelGroupType AGroupType, QObject* AParent)
    : TOVLComplexViewDataSource(TDevice::ClassInfo(), OVLSecondEquipmentPanelTreeColumns(), &FView, AParent,
                                QString(), u"Не определено"_s),
      FGroupType(AGroupType) {}

void TOVLSecondEquipmentPanelViewDataSource::Fill() {
  // There is no default branch: a value outside the four leaves the switch and reaches the throw
  // with the view untouched. A new grouping has to be added here and in GroupTypeName.
  switch (FGroupType) {
    case TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise:
    case TOVLSecondEquipmentPanelGroupType::ByManagingOrganization:
    case TOVLSecondEquipmentPanelGroupType::ByAuthority:
    case TOVLSecondEquipmentPanelGroupType::ByEnergyObject:
      FView.Fill(FGroupType);
      return;
  }
  throw TUnknownSecondEquipmentPanelGroupType(FGroupType);
}

// The user setting is read at each call, so switching it takes effect at the next query without
// refilling the view. Rows that are not devices are never reported as dismounted.
bool TOVLSecondEquipmentPanelViewDataSource::IsItemDismounted(const TBaseClassifierItem* AnItem) const {
  const auto* device = ObjectCast<TDevice>(AnItem);
  return device && OVLUserSettings()->HighlightDismountedEquipment() && !device->IsMounted();
}

TOVLSecondEquipmentPanelClassifierForm::TOVLSecondEquipmentPanelClassifierForm()
    : TOVLComplexClassifierPageForm(TDevice::ClassInfo()) {
  setObjectName(u"TOVLSecondEquipmentPanelClassifierForm"_s);
  // The order of this table gives the tab indexes: territory 0, ownership 1, authority 2.
  // KAuthorityTab is the constant 2 and must follow if a row is inserted or moved.
  const struct {
    QString Caption;
    QString Name;
    TOVLSecondEquipmentPanelGroupType GroupType;
  } trees[] = {
      {u"По территории"_s, u"tlTerritory"_s, TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise},
      {u"По принадлежности"_s, u"tlProperPlace"_s, TOVLSecondEquipmentPanelGroupType::ByManagingOrganization},
      {u"По управлению/ведению"_s, u"tlAuthority"_s, TOVLSecondEquipmentPanelGroupType::ByAuthority}};
  for (const auto& tree : trees) {
    // The page is the parent and so owns the source; the fill callback may therefore capture the
    // bare pointer.
    auto* source = new TOVLSecondEquipmentPanelViewDataSource(tree.GroupType, this);
    AddTreeTab(tree.Caption, tree.Name, source, [source] { source->Fill(); });
  }
  // Added after the trees, so the list takes the index behind them and leaves theirs unchanged.
  AddGridTab(u"Список"_s, u"gvList"_s,
             new TOVLComplexGridDataSource(TOVLSecondEquipmentPanels::ClassInfo(),
                                           OVLSecondEquipmentPanelGridColumns(), this));
  // Created by this constructor and deleted by this class's destructor.
  FFilterData = new TOVLSecondEquipmentPanelFilterData();
  FinishTabs();
  // Visible tree rows alternate white and very light blue; invalid and dismounted rows keep their own
  // colours from the data source on top of that.
  for (int i = 0; i < GetTreeCount(); ++i) {
    TOVLTreeList* list = Tree(i);
    // A copy of the list's own palette is changed, so the colour roles not set here stay as they
    // were.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(243, 251, 254));
    list->setPalette(palette);
    list->setAlternatingRowColors(true);
  }
}

TOVLSecondEquipmentPanelClassifierForm::~TOVLSecondEquipmentPanelClassifierForm() { delete FFilterData; }

void TOVLSecondEquipmentPanelClassifierForm::closeEvent(QCloseEvent* AnEvent) {
  // The cast gives null both when there is no edit form for this book and when it is of another
  // class; the dismounting step is then skipped.
  auto* form = dynamic_cast<TOVLSecondEquipmentPanelEdValueForm*>(
      OVLPageFormController()->GetEditValuesFormByServicedClass(ServicedClass()));
  // With the auto-fill the functions were dismounted with the device.
  if (form && form->GetDismounting()) {
    if (!OVLUserSettings()->AutoFillSecondEquipmentDates())
      OVLShowInfoMessage(u"Был произведен демонтаж устройства. Произведите демонтаж его функций вручную"_s);
    // Cleared whether or not the message was shown, otherwise the next closing would report the
    // same dismounting again.
    form->SetDismounting(false);
  }
  TOVLComplexClassifierPageForm::closeEvent(AnEvent);
  // Comes after the base handler, so the event ends up accepted even if the base ignored it.
  AnEvent->accept();
}
