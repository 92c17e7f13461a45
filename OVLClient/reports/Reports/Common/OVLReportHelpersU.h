#pragma once

// Routines the report data of every statistical and regulatory report share: the energy-object grouping
// walked upwards, numbering of group items, date and voltage-class filters, percentages, string arrays,
// the description of a chosen selection and the kind of actuation of a card. They keep no state and run
// on the build task and on the window thread alike.
//
//   OVLReportGetParent(TOVLEnergyObjectsGroupType::ByTESNEnterprise, object, &groupItems)  // nearest chosen
//   OVLFillItemNumbers(groupType, groupItems, numbers);   // numbers[item] == "1.2."
//   OVLReportFilterByDate(card->GetTimestamp(), start, end)
//   OVLReportGetPercent(1, 3, 2)                          // "33.33"
//
// Assertion failures (a grouping or item class a routine does not know, a missing list) raise
// EAssertionFailed.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Common/DateTimeU.h"
#include "EventCards/EstimationHelpersU.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TOVLBaseEstimatedCard;
class TOVLBaseReportData;
class TOVLEnergyObject;
class TOVLFunctionCard;
class TOVLSecondEquipmentPanel;
class TOVLVoltageClassClassifierItem;
class TOVLVoltageClassifierItem;

using TOVLStringArray = QStringList;
// Item -> its outline number ("1.", "1.2.").
using TOVLItemNumbers = QHash<const TBaseClassifierItem*, QString>;
// A predicate on a function card.
using TOVLFuncCardFilter = std::function<bool(const TOVLFunctionCard*)>;

// The voltage classes of the reports, in kV, both bounds included.
struct TOVLReportVoltageClass {
  double Min;
  double Max;
};
inline constexpr std::array<TOVLReportVoltageClass, 7> OVLReportVoltageClasses{
    {{6, 10}, {20, 35}, {110, 154}, {220, 220}, {330, 330}, {500, 500}, {750, 1150}}};

// A node of a temporary item tree; the root has no item.
class TReportHierarchyItem final {
 public:
  explicit TReportHierarchyItem(TBaseClassifierItem* AClassifierItem = nullptr)
      : FClassifierItem(AClassifierItem) {}
  // The child for AnItem: appended unless a child with an item of equal hash code is there.
  TReportHierarchyItem* AddNotExistedItem(TBaseClassifierItem* AnItem);

  const std::vector<std::unique_ptr<TReportHierarchyItem>>& Items() const { return FItems; }
  TBaseClassifierItem* ClassifierItem() const { return FClassifierItem; }

 private:
  std::vector<std::unique_ptr<TReportHierarchyItem>> FItems;
  TBaseClassifierItem* FClassifierItem;
};

// The energy object's power system, managing or dispatching organisation; an assertion for other groupings.
TBaseClassifierItem* OVLReportGetEnergyObjectParent(TOVLEnergyObjectsGroupType AGroupType,
                                                    const TOVLEnergyObject* AnEnergyObject);
// The object's group item for the grouping; none for another grouping.
TBaseClassifierItem* GetGroupItemByType(const TOVLEnergyObject* AnEnergyObject,
                                        TOVLEnergyObjectsGroupType AGroupType);
// AVisit on the object's group item for the grouping and on each of its ancestors, nearest first, until
// AVisit returns true; tells whether it did.
template <class TVisit>
bool OVLAnyGroupAncestor(const TOVLEnergyObject* AnEnergyObject, TOVLEnergyObjectsGroupType AGroupType,
                         TVisit&& AVisit) {
  for (const TBaseClassifierItem* group = GetGroupItemByType(AnEnergyObject, AGroupType); group;
       group = static_cast<const TBaseHierarchyClassifierItem*>(group)->GetParent())
    if (AVisit(group)) return true;
  return false;
}
// The parent in the grouping: an energy object's group item, a power system's or organisation's tree parent,
// a function's device, a device's energy object. Another class or no item is an assertion.
TBaseClassifierItem* OVLReportGetParent(TOVLEnergyObjectsGroupType AGroupType,
                                        const TBaseClassifierItem* AnItem);
// The nearest ancestor of AnItem in the grouping that is in AList; none when there is none. AList must exist.
TBaseClassifierItem* OVLReportGetParent(TOVLEnergyObjectsGroupType AGroupType,
                                        const TBaseClassifierItem* AnItem,
                                        const IBaseClassifierItemList* AList);
// Steps up to the top through OVLReportGetParent with AList.
int OVLReportGetLevel(TOVLEnergyObjectsGroupType AGroupType, const TBaseClassifierItem* AnItem,
                      const IBaseClassifierItemList* AList);
// Two blanks per level.
QString OVLReportGetIndent(TOVLEnergyObjectsGroupType AGroupType, const TBaseClassifierItem* AnItem,
                           const IBaseClassifierItemList* AList);
// Outline numbers of the group items under their nearest listed parents, children in list order; a primary
// equipment item is a child of each of its energy objects. An item reached twice keeps its first number.
void OVLFillItemNumbers(TOVLEnergyObjectsGroupType AGroupType, const IBaseClassifierItemList& AGroupItems,
                        TOVLItemNumbers& AnItemNumbers);
// Sum of the actuation counts of the registered function cards that AFilter accepts.
int OVLReportGetFuncCardCount(const TOVLFuncCardFilter& AFilter);

// For an energy-object item: the same object; for a power system or an organisation: the object's group
// item or one of its ancestors. Another item class is an assertion.
bool OVLReportFilterByGroupItem(const TOVLEnergyObject* AnEnergyObject, TOVLEnergyObjectsGroupType AGroupType,
                                const TBaseClassifierItem* AnItem);
// OVLReportFilterByGroupItem for some item of the list; object and list must exist.
bool OVLReportFilterByGroupItemTotal(const TOVLEnergyObject* AnEnergyObject,
                                     TOVLEnergyObjectsGroupType AGroupType,
                                     const IBaseClassifierItemList* AnItemList);
// The object itself is in the list, or its group item or one of that item's ancestors is.
bool IsSuitableEnergyObject(const TOVLEnergyObject* AnEnergyObject,
                            const IBaseClassifierItemList* ASelectedItems,
                            TOVLEnergyObjectsGroupType AGroupType);

// An empty date passes; else its day lies between the start and end days, both included.
bool OVLReportFilterByDate(TDateTime ADate, TDateTime AStartDate, TDateTime AnEndDate);
bool IsDateEmpty(TDateTime ADate);
// The two times lie at most AMinutes whole minutes apart, either way round.
bool OVLReportWithinWholeMinutes(TDateTime AFirst, TDateTime ASecond, int AMinutes);
// Both dates set and the end day not before the start day; Msg lists what is wrong, one line each.
bool OVLReportValidateDate(TDateTime AStartDate, TDateTime AnEndDate, QString& Msg);

// AValue / ATotalValue * 100, fixed-point with 8 significant digits and ARoundTo decimals, "." as the
// separator; "-" for a zero total.
QString OVLReportGetPercent(double AValue, double ATotalValue, int ARoundTo);
// "-" for a zero value, else OVLReportGetPercent.
QString OVLReportGetPercentOrDefault(double AValue, double ATotalValue, int ARoundTo);

// "6-10 кВ", "220 кВ"; AVoltageClass indexes OVLReportVoltageClasses.
QString OVLReportGetVoltageClassDisplayText(int AVoltageClass);
// A voltage in kV within the class's bounds.
bool OVLReportFilterByVoltageClass(const TOVLVoltageClassifierItem* AVoltage, int AVoltageClass);
// The undefined class for no voltage or another unit than kV; else the first class of the registered book
// holding the value; none when no class holds it.
TOVLVoltageClassClassifierItem* OVLGetVoltageClass2(const TOVLVoltageClassifierItem* AVoltage);

// Exact, case-sensitive.
int OVLReportSearchInArr(const QString& S, const TOVLStringArray& A);
bool OVLReportFindInArr(const QString& S, const TOVLStringArray& A);
TOVLStringArray OVLReportCopyArr(const TOVLStringArray& A);

// The chosen named tree items joined by "; ": a fully chosen branch named once by its top item, in a partly
// chosen branch every chosen item; empty without a list.
QString OVLReportGetGroupItemDescription(const IBaseClassifierItemList* ASelectedItemList);

// The kind of actuation of the card's estimation; atNone without card or estimation.
TActuationType OVLGetActuationType(const TOVLBaseEstimatedCard* ACard);

// The executor name, followed by "," when a phone is given.
QString GetExecutorName(const TOVLBaseReportData* AReportData);
// The device's factory name has no producer, or the producer is among the chosen manufacturers.
bool IsSecondEquipmentContainsInOrganizationOVL(const TOVLBaseReportData* AReportData,
                                                const TOVLSecondEquipmentPanel* ADevice);
// The prefix, the number and "." ("1." and 2 give "1.2.").
QString GetFormatedRowNumber(const QString& ANumberPrefix, int ANumber);

class TReportHelpers final {
 public:
  TReportHelpers() = delete;
  // True without a list, False for an empty list, else whether the item is in it (no item is in none).
  static bool IsListContains(const IBaseClassifierItemList* AList, const TBaseClassifierItem* AnItem);
  // The card's estimation is one of "НЛ", "НО", "НИ".
  static bool IsNegativeEstimation(const TOVLBaseEstimatedCard* ACard);
  // Some staff culpability of the card names a culpability whose short name is in AShortNames.
  static bool IsSuitableStaffCulpability(const TOVLBaseEstimatedCard* ACard, const QStringList& AShortNames);
};
