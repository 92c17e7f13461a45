/*
 * Supplies a tree of device functions, grouped in one of several ways, with its headers and cell
 * values. FillView builds the nodes in FView, either through the view's own Fill or, for the
 * energy-object grouping with a filter method, from three levels collected here: objects, primary
 * equipment and functions. The constructors fill nothing, so DataChanged or FillView has to run
 * before there are nodes to show. Function rows have values in the columns of their grouping,
 * while parent rows show just their name in the first one.
 */
#include "DataSources/OVLSecondEquipmentViewDataSourceU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <QSet>
#include <QStringList>

// Leaves FFilterMethod empty, so FillView takes the FView.Fill path for this object whatever its
// grouping.
TOVLSecondEquipmentViewDataSource::TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType AGroupType,
                                                                     TIsFilterItemPredicate AFirstLevelFilter,
                                                                     QObject* AParent)
    : TOVLCustomSimpleHierarchyViewDataSource(AParent),
      FGroupType(AGroupType),
      FFirstLevelFilter(std::move(AFirstLevelFilter)) {}

// Leaves FFirstLevelFilter empty; the filter method does the selecting instead. FillView uses that
// method only with the energy-object grouping.
TOVLSecondEquipmentViewDataSource::TOVLSecondEquipmentViewDataSource(TOVLSecondEquipmentGroupType AGroupType,
                                                                     bool AByEnergyObject,
                                                                     TovlExtendedFilterMethod AFilterMethod,
                                                                     QObject* AParent)
    : TOVLCustomSimpleHierarchyViewDataSource(AParent),
      FGroupType(AGroupType),
      FFilterMethod(std::move(AFilterMethod)),
      FByEnergyObject(AByEnergyObject) {}

// Builds the derived class because the base constructor that takes a filter method is protected.
// No QObject parent is given, so the returned pointer is the sole owner.
std::unique_ptr<TOVLSecondEquipmentViewDataSourceByEnergyObjects>
TOVLSecondEquipmentViewDataSource::CreateForEnergoObjectGroupType(bool AByEnergyObject,
                                                                  TovlExtendedFilterMethod AFilterMethod) {
  return std::make_unique<TOVLSecondEquipmentViewDataSourceByEnergyObjects>(AByEnergyObject,
                                                                            std::move(AFilterMethod));
}

void TOVLSecondEquipmentViewDataSource::DataChanged() {
  // The nodes must be rebuilt before the base class announces the change, or the tree would read
  // the old ones again.
  FillView();
  TOVLCustomSimpleHierarchyViewDataSource::DataChanged();
}

void TOVLSecondEquipmentViewDataSource::FillView() {
  // Both conditions are needed: any other grouping goes to Fill, which is not given FFilterMethod.
  if (FFilterMethod && FGroupType == TOVLSecondEquipmentGroupType::ByEnergyObject)
    FillByFilterMethod();
  else
    FView.Fill(FGroupType, FFirstLevelFilter);
}

// Accepts a null node, and gives null for nodes whose item is not a function, so callers have to
// check the result.
TOVLSecondEquipment* TOVLSecondEquipmentViewDataSource::FunctionOf(THierarchyViewItem* ANode) {
  return ANode ? ObjectCast<TOVLSecondEquipment>(ANode->GetClassifierItem()) : nullptr;
}

QVariant TOVLSecondEquipmentViewDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                       int ARole) const {
  // The order must match TColumn, because the section number is used as the index. The ninth
  // caption is reached only in the authority tree, where GetColumnCount is 9; a new column needs
  // its caption at the same position and a matching count.
  static const QStringList captions{QStringLiteral("Идентификатор *"),
                                    QStringLiteral("Наименование"),
                                    QStringLiteral("Код"),
                                    QStringLiteral("Заводское наименование устройства VOR"),
                                    QStringLiteral("Группа учёта"),
                                    QStringLiteral("Шифр"),
                                    QStringLiteral("Дата ввода"),
                                    QStringLiteral("Дата вывода"),
                                    QStringLiteral("Тип управления/ведения")};
  if (AnOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 &&
      ASection < GetColumnCount())
    return captions.at(ASection);
  return TOVLCustomSimpleHierarchyViewDataSource::headerData(ASection, AnOrientation, ARole);
}

// Collects the candidates from the top down, each level limited by the one above. If a book is
// missing or no object passes, the levels below come out empty too.
void TOVLSecondEquipmentViewDataSource::FillByFilterMethod() {
  // The items belong to their books and the lists just refer to them. The sets repeat the first
  // two lists for quick lookups while the next level is collected.
  TOVLBaseItemList<TBaseClassifierItem> objects, equipment, functions;
  QSet<const TBaseClassifierItem*> objectSet, equipmentSet;
  if (auto* book = ClassifiersController()->Get<TOVLEnergyObjects>())
    for (const auto& item : book->Items()) {
      // Starts as false for each object and is not read afterwards, so all objects of the book are
      // put to the filter. The two null arguments are there because an object has no parents at
      // this level.
      bool stop = false;
      if (FFilterMethod(nullptr, nullptr, item.get(), stop, FByEnergyObject, &FView)) {
        objects.AddItem(item.get());
        objectSet.insert(item.get());
      }
    }
  if (auto* book = ClassifiersController()->Get<TOVLPrimaryEquipments>())
    for (const auto& item : book->Items()) {
      auto* piece = static_cast<TOVLPrimaryEquipment*>(item.get());
      // One accepted object is enough, and the break keeps a piece that belongs to several
      // accepted objects from being added twice.
      for (TOVLEnergyObject* object : piece->GetEnergyObjectsList())
        if (objectSet.contains(object)) {
          equipment.AddItem(piece);
          equipmentSet.insert(piece);
          break;
        }
    }
  if (auto* book = ClassifiersController()->Get<TOVLSecondEquipments>())
    for (const auto& item : book->Items()) {
      auto* function = static_cast<TOVLSecondEquipment*>(item.get());
      const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
      // The device's own object must be accepted as well. A function whose equipment belongs to
      // accepted object O1 but whose device stands at rejected object O2 is left out.
      if (!device || !objectSet.contains(device->GetEnergyObject())) continue;
      // As with equipment, the first match adds the function once; FillUltimate2 gets the function
      // that finds its parents.
      for (TOVLPrimaryEquipment* piece : function->GetPrimaryEquipments())
        if (equipmentSet.contains(piece)) {
          functions.AddItem(function);
          break;
        }
    }
  // The lists and the parent functions go together by position: objects have none, equipment looks
  // up its objects, and functions look up their equipment. The filter method is passed on too, so
  // the lists above are candidates rather than the final nodes.
  FView.FillUltimate2({&objects, &equipment, &functions}, FFilterMethod, FByEnergyObject,
                      {nullptr, OVLEnergyObjectsOfPrimaryEquipment, OVLPrimaryEquipmentOfFunction});
}

int TOVLSecondEquipmentViewDataSource::GetColumnCount() const {
  // Columns count from 0, so the authority tree has 8 + 1 = 9 and the other groupings have 7 + 1 =
  // 8, without the relation column.
  return FGroupType == TOVLSecondEquipmentGroupType::ByAuthority ? cAuthorityKind + 1 : cStopDate + 1;
}

namespace {

// "ДУ", "ТУ", "ДВ", "ТВ": what the organisation is to the device.
QString AuthorityKinds(const TOVLSecondEquipmentPanel* ADevice, const TBaseClassifierItem* AnOrganization) {
  if (!ADevice) return {};
  // One organisation can have several relations, listed in this fixed order: managing dispatch and
  // holding technological authority gives "ДУ, ТВ". No relation gives an empty text.
  QStringList kinds;
  if (ADevice->GetDispatchersManagement() == AnOrganization) kinds << QStringLiteral("ДУ");
  if (ADevice->GetTechnologyManagement() == AnOrganization) kinds << QStringLiteral("ТУ");
  if (ADevice->GetDispatchersAuthority().ContainsItem(AnOrganization)) kinds << QStringLiteral("ДВ");
  if (ADevice->GetTechnologicalAuthority().ContainsItem(AnOrganization)) kinds << QStringLiteral("ТВ");
  return kinds.join(QStringLiteral(", "));
}

}  // namespace

QVariant TOVLSecondEquipmentViewDataSource::DoGetValueForViewItem(TBaseClassifierItem* AnItem,
                                                                  TBaseClassifierItem* AParentItem,
                                                                  int AColumn, THierarchyViewItem* /*ANode*/,
                                                                  bool ADisplayText) const {
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  // Rows of parents, such as objects or organisations, end here, so the code below can rely on
  // having a function.
  if (!function) return AColumn == cShortName ? OVLGetDisplayText(AnItem) : QString();
  // May be null; it is used just by AuthorityKinds, which answers null with an empty text.
  const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
  switch (AColumn) {
    case cShortName:
      return function->GetShortName();
    case cName:
      return function->GetName();
    case cCode:
      return function->GetCode();
    case cPanelName:
      return function->GetPanelNameShortName();
    case cRegistrationGroup:
      return function->GetRegistrationGroupShortName();
    case cGUID:
      return function->GetGUID().toString(QUuid::WithBraces).toUpper();
    case cStartDate:
      // Without ADisplayText the caller gets the date's number, which compares in order of time,
      // as a formatted text need not. The stop date works the same way.
      return ADisplayText ? QVariant(function->GetStartDateAsString())
                          : QVariant(function->GetStartDate().Value());
    case cStopDate:
      return ADisplayText ? QVariant(function->GetStopDateAsString())
                          : QVariant(function->GetStopDate().Value());
    case cAuthorityKind:
      // The relation depends on the parent row, so the same function can show different kinds
      // under different organisations.
      if (FGroupType == TOVLSecondEquipmentGroupType::ByAuthority) return AuthorityKinds(device, AParentItem);
      return QString();
    // The column just past the last one gives an empty text, whereas other unknown columns give
    // the "Не определено" text.
    case cAuthorityKind + 1:
      return QString();
    default:
      return QStringLiteral("Не определено");
  }
}
