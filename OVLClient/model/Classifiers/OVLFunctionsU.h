#pragma once

// The shared routines between the model and the screens that need no widgets: how an item is shown as
// text, which items are offered for selection, which organisations are managing or dispatching ones.
// They keep no state; the report build task calls them too.
//
//   OVLGetDisplayText(execution)                       // "МП" ("-" for none)
//   OVLGetDisplayFullText(execution)                   // "МП (Микропроцессорное)"
//   if (OVLIsRequirementAndActualFieldFilling(item)) offer(item);

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/CollectionHelpersU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Common/DateTimeU.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The role texts of organisation types.
inline const QString KOwnerOrganizationTypeName = QStringLiteral("Владелец или эксплуатирующая организация");
inline const QString KDispatchingOrganizationTypeName =
    QStringLiteral("Субъект оперативно-диспетчерского управления");

// "-" for none; a named item (flat or tree) its short name; a voltage level its value, a blank and its
// unit; a voltage class its text; empty for any other item.
QString OVLGetDisplayText(const TBaseClassifierItem* AnItem);
// The display texts of the items in order, joined with ADelimiter.
template <class Range>
QString OVLGetDisplayText(const Range& AList, const QString& ADelimiter) {
  QStringList texts;
  for (const auto& item : AList) texts.append(OVLGetDisplayText(item));
  return texts.join(ADelimiter);
}
QString OVLGetDisplayText(const IBaseClassifierItemList& AList, const QString& ADelimiter);
// "-" for none; a named item its short name followed by " (" name ")" when the name is not blank, the
// whole trimmed. Other kinds of items are a programming error.
QString OVLGetDisplayFullText(const TBaseClassifierItem* AnItem);
// The full texts of the list as one comma text: an entry holding a blank, comma or double quote is put
// in double quotes with inner double quotes doubled.
QString OVLGetDisplayFullText(const IBaseClassifierItemList& AList);
// The display (or full) texts joined with ";" without blanks; empty for an empty list.
QString OVLPopupGetDisplayText(const IBaseClassifierItemList& AList, bool ADisplayFullItemName);

// The item's own test of its required fields; false for none.
bool OVLIsRequirementFieldFilling(const TBaseClassifierItem* AnItem);
// True for an item that cannot be retired (no IActuable), else its actual flag.
bool OVLIsActual(const TBaseClassifierItem* AnItem);
bool OVLIsRequirementAndActualFieldFilling(const TBaseClassifierItem* AnItem);
// AnItem is an organisation with its required fields filled and a type.
bool OVLIsOrganizationTypeFilled(const TBaseClassifierItem* AnItem);
// An organisation with its required fields filled whose type's short name, trimmed, is the owner text /
// the dispatch-control text exactly. False for other items and for organisations without a type.
bool OVLIsManagingOrganization(const TBaseClassifierItem* AnItem);
bool OVLIsDispatchingOrganization(const TBaseClassifierItem* AnItem);
// A device function whose standard function's registration group has the short name "РЗ", letter case
// ignored (a protection function). False for none and for other items.
bool IsSecondEquipmentRZ(const TBaseClassifierItem* AnItem);

// ---- version, dates -----------------------------------------------------------------------------------

// The program's version ("1.2.3.4"), followed by a blank and the edition mark when there is one; empty
// when the program carries no version.
QString ReadVersionInfo();
// Empty for the zero date, else the date as "dd.MM.yyyy".
QString OVLDateToStr(TDateTime ADate);

// ---- item lists -----------------------------------------------------------------------------------------

// How report settings group devices and functions.
enum class TOVLExtendedGroupType {
  ByTESNEnterprise,
  ByManagingOrganization,
  ByDispatchingOrganization,
  ByManagementAndAuthority,
  ByRegistrationGroup,
  ByExecution,
};

class THierarchyView;
class THierarchyViewItem;

// Filters of the list routines; an empty function accepts everything.
template <class T>
using TOVLTypedItemFilter = std::function<bool(T* AnItem)>;
using TOVLItemFilter = std::function<bool(TBaseClassifierItem* AnItem)>;
// A filter of an item with two further arguments (the list routines pass none for both).
using THierarchyFilterProc = std::function<bool(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParent,
                                                TBaseClassifierItem* AnOwner)>;
using TOVLViewItemFilter = std::function<bool(THierarchyViewItem* AViewItem)>;

// The book's items (a tree book: its roots) that have their required fields filled and that AFilter
// accepts, in book order. The caller owns the list; it refers to the book's items.
template <class T = TBaseClassifierItem>
std::unique_ptr<TOVLBaseItemList<T>> OVLGetItemListFiltered(const TBaseClassifier& AClassifier,
                                                            const TOVLTypedItemFilter<T>& AFilter) {
  auto result = std::make_unique<TOVLBaseItemList<T>>();
  for (const auto& item : AClassifier.Items()) {
    T* typed = static_cast<T*>(item.get());
    if (OVLIsRequirementFieldFilling(typed) && (!AFilter || AFilter(typed))) result->AddItem(typed);
  }
  return result;
}
template <class T = TBaseClassifierItem>
std::unique_ptr<TOVLBaseItemList<T>> OVLGetItemList(const TBaseClassifier& AClassifier) {
  return OVLGetItemListFiltered<T>(AClassifier, nullptr);
}

// The entries of AList that AFilter accepts, in order.
template <class T>
std::unique_ptr<TOVLBaseItemList<T>> OVLGetFilteredList(const TOVLBaseItemList<T>& AList,
                                                        const TOVLTypedItemFilter<T>& AFilter) {
  auto result = std::make_unique<TOVLBaseItemList<T>>();
  for (T* item : AList)
    if (!AFilter || AFilter(item)) result->AddItem(item);
  return result;
}
template <class T>
std::unique_ptr<TOVLBaseItemList<T>> OVLGetFilteredList(const TOVLBaseItemList<T>& AList,
                                                        const THierarchyFilterProc& AFilter) {
  return OVLGetFilteredList<T>(AList, TOVLTypedItemFilter<T>([&](T* AnItem) {
                                 return !AFilter || AFilter(AnItem, nullptr, nullptr);
                               }));
}

// The items of a tree book as a flat list, depth first. A root without its required fields is skipped
// with its subtree. An item is taken when its required fields are filled and every enabled filter
// accepts it: the level filter takes items of exactly that depth (roots 0) and stops the descent there,
// the parent filter items whose parent is AParentFilter, the custom filter those it accepts.
std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetItemListRecursive(
    const TBaseHierarchyClassifier& AClassifier, bool AFilterByLevelFlag, int ALevelFilter,
    bool AFilterByParentFlag, const TBaseHierarchyClassifierItem* AParentFilter, bool ACustomFilterFlag,
    const TOVLItemFilter& ACustomFilter);
// The items of a view, depth first: a node whose item lacks its required fields is skipped with its
// subtree; the others are taken when AFilter (none: all) accepts the node.
std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetHierarchyViewItemListRecursive(
    const THierarchyView& AHierarchyView, const TOVLViewItemFilter& AFilter);
// ARootItem followed by every item below its nodes, in visiting order; every item when ARootItem is none.
std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetHierarchyViewItemBranchListRecursive(
    const THierarchyView& AHierarchyView, const TBaseClassifierItem* ARootItem);

// ADest is emptied and takes the entries of ASource in order.
inline void AssignObjectList(IBaseClassifierItemList& ADest, const IBaseClassifierItemList& ASource) {
  TCollectionHelpers::Assign(ASource, ADest);
}

// The number of ancestors (0 for a root).
int OVLGetHierarchyClassifierItemLevel(const TBaseHierarchyClassifierItem* AnItem);

// Appends " копия" to the short name and the name of a named item (the copy commands); other items and
// none are left alone.
void AppendCopyTitleToItem(TBaseClassifierItem* AnItem);

// ---- comparison -----------------------------------------------------------------------------------------

// Orders two named (flat or tree) items by their short names in the locale's collation, letter case
// ignored; none before any item. Other kinds of items are a programming error.
int OVLSimpleComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight);
// Sorts AItems stably as OVLSimpleComparison orders them, each item's text made once.
void OVLSortBySimpleComparison(QList<TBaseClassifierItem*>& AItems);
// The positions of AItems in that order.
std::vector<int> OVLSimpleComparisonOrder(const QList<TBaseClassifierItem*>& AItems);
// OVLSimpleComparison as a less-than for std::sort and the sorted views.
struct OVLSimpleComparer {
  bool operator()(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) const {
    return OVLSimpleComparison(ALeft, ARight) < 0;
  }
};
