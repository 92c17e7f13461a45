/*
 * Answers the questions reports ask about energy objects and cards: where an item stands in the
 * chosen grouping, whether a date, voltage or object passes a filter, and how numbers and
 * selections are shown. Climbing goes through OVLReportGetParent, whose list overload passes over
 * ancestors that are not listed; levels, indents and outline numbers build on that overload. The
 * group filters climb with OVLAnyGroupAncestor instead, which looks at listed and unlisted
 * ancestors alike. A null list asserts in some routines, gives false or empty text in others and
 * true in TReportHelpers::IsListContains, so look at the routine before passing one.
 */
#include "Reports/Common/OVLReportHelpersU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoControllerU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace {

const QString KVoltageUnit = QStringLiteral("кВ");

// Marked noreturn so that functions with a result can end in this call without a return after it.
[[noreturn]] void AssertionFailed(const char* AWhat) { throw EAssertionFailed(QString::fromLatin1(AWhat)); }

// Power systems and organisations: the tree items the grouping climbs.
bool IsGroupTreeItem(const TBaseClassifierItem* AnItem) {
  return ObjectCast<TOVLTESNEnterprise>(AnItem) || ObjectCast<TOVLOrganization>(AnItem);
}

bool IsKiloVolt(const TOVLVoltageClassifierItem* AVoltage) {
  // No voltage gives false, so callers read the value after a true result without a null check of
  // their own.
  return AVoltage && AVoltage->GetVoltageUnit() == KVoltageUnit;
}

bool HasItem(const IBaseClassifierItemList& AList, const TBaseClassifierItem* AnItem) {
  return AnItem && AList.ContainsItem(AnItem);
}

}  // namespace

// Children are told apart by hash code alone, with 0 for no item. The returned pointer stays valid
// when more children are added, because the vector moves only the unique_ptrs, not the nodes.
TReportHierarchyItem* TReportHierarchyItem::AddNotExistedItem(TBaseClassifierItem* AnItem) {
  const int hash = AnItem ? AnItem->GetHashCode() : 0;
  for (const auto& child : FItems) {
    const TBaseClassifierItem* item = child->ClassifierItem();
    if ((item ? item->GetHashCode() : 0) == hash) return child.get();
  }
  FItems.push_back(std::make_unique<TReportHierarchyItem>(AnItem));
  return FItems.back().get();
}

// A null object with a known grouping gives null; only another grouping asserts.
// GetGroupItemByType returns null in both cases, so it cannot tell an unsupported grouping from an
// object without a group.
TBaseClassifierItem* OVLReportGetEnergyObjectParent(TOVLEnergyObjectsGroupType AGroupType,
                                                    const TOVLEnergyObject* AnEnergyObject) {
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return GetGroupItemByType(AnEnergyObject, AGroupType);
    default:
      AssertionFailed("OVLReportGetEnergyObjectParent: unknown grouping");
  }
}

TBaseClassifierItem* GetGroupItemByType(const TOVLEnergyObject* AnEnergyObject,
                                        TOVLEnergyObjectsGroupType AGroupType) {
  // Lets OVLAnyGroupAncestor take a null object: its loop then ends before the first visit.
  if (!AnEnergyObject) return nullptr;
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
      return AnEnergyObject->GetTESNEnterprise();
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      return AnEnergyObject->GetManagingOrganization();
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return AnEnergyObject->GetDispatchingOrganization();
    default:
      return nullptr;
  }
}

// With ByTESNEnterprise a function leads to its device, the device to its energy object, that to
// its power system and then up the system's tree. Primary equipment has no branch because it can
// belong to several energy objects; OVLFillItemNumbers treats it apart.
TBaseClassifierItem* OVLReportGetParent(TOVLEnergyObjectsGroupType AGroupType,
                                        const TBaseClassifierItem* AnItem) {
  if (const auto* object = ObjectCast<TOVLEnergyObject>(AnItem))
    return OVLReportGetEnergyObjectParent(AGroupType, object);
  if (IsGroupTreeItem(AnItem)) return static_cast<const TBaseHierarchyClassifierItem*>(AnItem)->GetParent();
  if (const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem))
    return function->GetSecondEquipmentPanel();
  if (const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem)) return device->GetEnergyObject();
  AssertionFailed("OVLReportGetParent: no parent for this item");
}

TBaseClassifierItem* OVLReportGetParent(TOVLEnergyObjectsGroupType AGroupType,
                                        const TBaseClassifierItem* AnItem,
                                        const IBaseClassifierItemList* AList) {
  if (!AList) AssertionFailed("OVLReportGetParent: no list");
  // The first step comes before the list is asked, so AnItem itself need not be listed. For an
  // object under E2, which is under E1, with only E1 listed, E2 is passed over and E1 returned.
  TBaseClassifierItem* parent = OVLReportGetParent(AGroupType, AnItem);
  while (parent && !AList->ContainsItem(parent)) parent = OVLReportGetParent(AGroupType, parent);
  return parent;
}

// Only listed ancestors count: an object with E2 and E1 above it is on level 2 when both are
// listed and on level 1 when only one is.
int OVLReportGetLevel(TOVLEnergyObjectsGroupType AGroupType, const TBaseClassifierItem* AnItem,
                      const IBaseClassifierItemList* AList) {
  int level = 0;
  for (const TBaseClassifierItem* item = OVLReportGetParent(AGroupType, AnItem, AList); item;
       item = OVLReportGetParent(AGroupType, item, AList))
    ++level;
  return level;
}

QString OVLReportGetIndent(TOVLEnergyObjectsGroupType AGroupType, const TBaseClassifierItem* AnItem,
                           const IBaseClassifierItemList* AList) {
  return QString(2 * OVLReportGetLevel(AGroupType, AnItem, AList), u' ');
}

void OVLFillItemNumbers(TOVLEnergyObjectsGroupType AGroupType, const IBaseClassifierItemList& AGroupItems,
                        TOVLItemNumbers& AnItemNumbers) {
  // A node can hang under several parents (primary equipment under each of its energy objects), so the
  // nodes live in one pool and refer to their children.
  struct TNode {
    const TBaseClassifierItem* Item = nullptr;
    std::vector<TNode*> Children;
  };
  // Needed for the walk too, which takes an item found in this map as already numbered.
  AnItemNumbers.clear();
  std::vector<std::unique_ptr<TNode>> pool;
  // The pool owns the nodes and this hash only finds them; both outlive the walk, so the raw
  // pointers in Children hold.
  QHash<const TBaseClassifierItem*, TNode*> nodes;
  TNode root;
  auto nodeOf = [&](const TBaseClassifierItem* AnItem) -> TNode* {
    // No item stands for the root, which is how an item without a listed parent becomes a
    // top-level entry.
    if (!AnItem) return &root;
    // A reference, so that the entry made by the lookup is filled in place. An item may first turn
    // up as a parent, before its own turn in the list, and both uses must share one node.
    TNode*& node = nodes[AnItem];
    if (!node) {
      pool.push_back(std::make_unique<TNode>());
      node = pool.back().get();
      node->Item = AnItem;
    }
    return node;
  };

  for (int i = 0; i < AGroupItems.GetCount(); ++i) {
    const TBaseClassifierItem* item = AGroupItems.GetItemIntf(i);
    TNode* node = nodeOf(item);
    // The energy objects are not checked against the list here. An object that is not listed never
    // gets linked to the root, so equipment is numbered only through a listed one.
    if (const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(item)) {
      for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
        nodeOf(object)->Children.push_back(node);
    } else {
      nodeOf(OVLReportGetParent(AGroupType, item, &AGroupItems))->Children.push_back(node);
    }
  }

  // Depth first from the root; a node already numbered is not entered again.
  struct TFrame {
    const TNode* Node;
    QString Prefix;
  };
  std::vector<TFrame> stack{{&root, QString()}};
  while (!stack.empty()) {
    // Taken out by value, because the pushes below may reallocate the stack.
    const TFrame frame = std::move(stack.back());
    stack.pop_back();
    if (frame.Node != &root) {
      // Happens for equipment under a second energy object. Its position there stays used up: if
      // it was second under "2.", its neighbours are "2.1." and "2.3.".
      if (AnItemNumbers.contains(frame.Node->Item)) continue;
      AnItemNumbers.insert(frame.Node->Item, frame.Prefix);
    }
    // With E1 holding one object and E2 after it, the walk gives "1." to E1, "1.1." to the object
    // and "2." to E2.
    const auto& children = frame.Node->Children;
    // Pushed in reverse so that the first child is numbered (and its subtree walked) first.
    for (int index = static_cast<int>(children.size()) - 1; index >= 0; --index)
      stack.push_back({children[static_cast<size_t>(index)], GetFormatedRowNumber(frame.Prefix, index + 1)});
  }
}

int OVLReportGetFuncCardCount(const TOVLFuncCardFilter& AFilter) {
  // Checked up front, since an empty std::function would otherwise throw only once the book holds
  // a card.
  if (!AFilter) AssertionFailed("OVLReportGetFuncCardCount: no filter");
  const auto* book =
      static_cast<TOVLFunctionCards*>(ovl_detail::RegisteredReportBook(TOVLFunctionCards::ClassInfo()));
  int count = 0;
  for (int i = 0; i < book->GetItemCount(); ++i) {
    const TOVLFunctionCard* card = book->GetItem(i);
    // A card weighs as much as its actuations: two accepted cards with 3 and 1 give 4.
    if (AFilter(card)) count += card->GetActuationCount();
  }
  return count;
}

bool OVLReportFilterByGroupItem(const TOVLEnergyObject* AnEnergyObject, TOVLEnergyObjectsGroupType AGroupType,
                                const TBaseClassifierItem* AnItem) {
  // Pointers are compared, so only the very same object matches.
  if (ObjectCast<TOVLEnergyObject>(AnItem)) return AnItem == AnEnergyObject;
  if (!IsGroupTreeItem(AnItem)) AssertionFailed("OVLReportFilterByGroupItem: not a group item");
  // Choosing a parent organisation thus also takes in the objects of the organisations below it.
  return OVLAnyGroupAncestor(AnEnergyObject, AGroupType,
                             [AnItem](const TBaseClassifierItem* AGroup) { return AGroup == AnItem; });
}

bool OVLReportFilterByGroupItemTotal(const TOVLEnergyObject* AnEnergyObject,
                                     TOVLEnergyObjectsGroupType AGroupType,
                                     const IBaseClassifierItemList* AnItemList) {
  if (!AnEnergyObject || !AnItemList) AssertionFailed("OVLReportFilterByGroupItemTotal: no object or list");
  // An empty list accepts nothing. The search stops at the first match, so an unsupported item
  // class asserts only when no earlier item matched.
  for (int i = 0; i < AnItemList->GetCount(); ++i)
    if (OVLReportFilterByGroupItem(AnEnergyObject, AGroupType, AnItemList->GetItemIntf(i))) return true;
  return false;
}

bool IsSuitableEnergyObject(const TOVLEnergyObject* AnEnergyObject,
                            const IBaseClassifierItemList* ASelectedItems,
                            TOVLEnergyObjectsGroupType AGroupType) {
  // Missing arguments give false here, while OVLReportFilterByGroupItemTotal asserts.
  if (!AnEnergyObject || !ASelectedItems) return false;
  if (ASelectedItems->ContainsItem(AnEnergyObject)) return true;
  // Ancestors are looked up in the list, not list items among the ancestors, so items of other
  // classes in the list do no harm and raise no assertion.
  return OVLAnyGroupAncestor(AnEnergyObject, AGroupType, [ASelectedItems](const TBaseClassifierItem* AGroup) {
    return ASelectedItems->ContainsItem(AGroup);
  });
}

// The whole part is the day and the fraction the time, so a bare time such as 0.5 counts as empty.
bool IsDateEmpty(TDateTime ADate) { return std::trunc(ADate.Value()) == 0; }

bool OVLReportFilterByDate(TDateTime ADate, TDateTime AStartDate, TDateTime AnEndDate) {
  // Only an exact 0 is empty here; a bare time such as 0.5 is compared as day 0.
  if (ADate.Value() == 0) return true;
  const double day = std::trunc(ADate.Value());
  // Dropping the times lets in the whole last day: with an end of 45010, a date of 45010.99
  // passes.
  return day >= std::trunc(AStartDate.Value()) && day <= std::trunc(AnEndDate.Value());
}

bool OVLReportWithinWholeMinutes(TDateTime AFirst, TDateTime ASecond, int AMinutes) {
  // The difference is in days. Rounding to milliseconds first keeps a floating-point error from
  // turning an exact six minutes into 359999 ms, which would count as five.
  const qint64 msecs = std::llround(std::abs(AFirst - ASecond) * 86400000.0);
  // Started minutes are dropped: with a limit of 5, a gap of 5 min 59 s passes and one of 6 min
  // does not.
  return msecs / 60000 <= AMinutes;
}

bool OVLReportValidateDate(TDateTime AStartDate, TDateTime AnEndDate, QString& Msg) {
  const QString lineEnd = QStringLiteral("\r\n");
  // The heading is written even when the dates are in order, so callers must go by the result and
  // not by an empty Msg.
  Msg = QStringLiteral("Неправильно указанные параметры:") + lineEnd;
  bool result = true;
  if (AStartDate.Value() == 0) {
    Msg += QStringLiteral("Начальная дата") + lineEnd;
    result = false;
  }
  if (AnEndDate.Value() == 0) {
    Msg += QStringLiteral("Конечная дата") + lineEnd;
    result = false;
  }
  // Compared only when both are set, so that a missing end date is not also reported as too early.
  // Equal days pass whatever their times.
  if (AStartDate.Value() != 0 && AnEndDate.Value() != 0 &&
      std::trunc(AnEndDate.Value()) < std::trunc(AStartDate.Value())) {
    Msg += QStringLiteral("Начальная дата позже конечной даты") + lineEnd;
    result = false;
  }
  return result;
}

// For 2 of 3 with one decimal the value becomes 66.666667 and then "66.7".
QString OVLReportGetPercent(double AValue, double ATotalValue, int ARoundTo) {
  if (ATotalValue == 0) return QStringLiteral("-");
  double percent = AValue / ATotalValue * 100;
  // Eight significant digits first, then the decimals asked for.
  percent = QString::number(percent, 'g', 8).toDouble();
  // Negative zero equals 0, so the assignment only drops its sign.
  if (percent == 0) percent = 0;  // no "-0.00"
  return QString::number(percent, 'f', ARoundTo);
}

QString OVLReportGetPercentOrDefault(double AValue, double ATotalValue, int ARoundTo) {
  // For 0 of 5 with two decimals OVLReportGetPercent would give "0.00"; this shows a dash instead.
  if (AValue == 0) return QStringLiteral("-");
  return OVLReportGetPercent(AValue, ATotalValue, ARoundTo);
}

QString OVLReportGetVoltageClassDisplayText(int AVoltageClass) {
  // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
  // throws too.
  const TOVLReportVoltageClass& voltageClass = OVLReportVoltageClasses.at(static_cast<size_t>(AVoltageClass));
  const auto text = [](double AValue) {
    return QString::number(AValue, 'g', QLocale::FloatingPointShortest);
  };
  if (voltageClass.Min != voltageClass.Max)
    return text(voltageClass.Min) + u'-' + text(voltageClass.Max) + u' ' + KVoltageUnit;
  return text(voltageClass.Min) + u' ' + KVoltageUnit;
}

bool OVLReportFilterByVoltageClass(const TOVLVoltageClassifierItem* AVoltage, int AVoltageClass) {
  if (!IsKiloVolt(AVoltage)) return false;
  const TOVLReportVoltageClass& voltageClass = OVLReportVoltageClasses.at(static_cast<size_t>(AVoltageClass));
  // The classes leave gaps: 15 kV lies between 10 and 20 and passes for none of them.
  return voltageClass.Min <= AVoltage->GetVoltageValue() && AVoltage->GetVoltageValue() <= voltageClass.Max;
}

// The bounds come from the registered book, not from OVLReportVoltageClasses. Where two classes
// share a bound, the earlier in the book wins. Callers must expect null for a kV value outside all
// classes.
TOVLVoltageClassClassifierItem* OVLGetVoltageClass2(const TOVLVoltageClassifierItem* AVoltage) {
  const auto* book = static_cast<TOVLVoltageClassClassifier*>(
      ovl_detail::RegisteredReportBook(TOVLVoltageClassClassifier::ClassInfo()));
  if (!IsKiloVolt(AVoltage)) return book->GetUndefinedVoltageClassItem();
  const double value = AVoltage->GetVoltageValue();
  for (int i = 0; i < book->GetItemCount(); ++i) {
    TOVLVoltageClassClassifierItem* voltageClass = book->GetItem(i);
    if (voltageClass->GetMinVoltage() <= value && value <= voltageClass->GetMaxVoltage()) return voltageClass;
  }
  return nullptr;
}

int OVLReportSearchInArr(const QString& S, const TOVLStringArray& A) {
  return static_cast<int>(A.indexOf(S));
}

bool OVLReportFindInArr(const QString& S, const TOVLStringArray& A) { return A.contains(S); }

TOVLStringArray OVLReportCopyArr(const TOVLStringArray& A) { return A; }

// With A chosen together with its only children A1 and A2 the text is "A"; without A2 it is "A;
// A1". A full branch shrinks to one name when its top item precedes its children in the list,
// because a child met earlier is already taken and the branch no longer counts as whole.
QString OVLReportGetGroupItemDescription(const IBaseClassifierItemList* ASelectedItemList) {
  if (!ASelectedItemList) return {};
  // The copy keeps the list order; taken items are flagged instead of removed, so each step is cheap.
  std::vector<const TBaseNameHierarchyClassifierItem*> copy;
  QHash<const TBaseClassifierItem*, bool> taken;  // item in the copy -> already named
  for (int i = 0; i < ASelectedItemList->GetCount(); ++i) {
    const auto* item = ObjectCast<TBaseNameHierarchyClassifierItem>(ASelectedItemList->GetItemIntf(i));
    if (item && !taken.contains(item)) {
      copy.push_back(item);
      taken.insert(item, false);
    }
  }
  const auto inCopy = [&](const TBaseClassifierItem* AnItem) {
    const auto found = taken.constFind(AnItem);
    return found != taken.constEnd() && !*found;
  };
  // A leaf counts as a whole branch. The type is std::function because the lambda calls itself by
  // name.
  std::function<bool(const TBaseHierarchyClassifierItem*)> wholeBranch =
      [&](const TBaseHierarchyClassifierItem* AnItem) {
        for (const auto& child : AnItem->Childs())
          if (!inCopy(child.get()) || !wholeBranch(child.get())) return false;
        return true;
      };

  QStringList names;
  const auto addName = [&](const TBaseClassifierItem* AnItem) {
    const QString name = OVLGetDisplayText(AnItem);
    if (!names.contains(name)) names.append(name);
  };
  // Names the item and, through its children in the copy, each of them; takes every item so named.
  std::function<void(const TBaseHierarchyClassifierItem*, bool)> take =
      [&](const TBaseHierarchyClassifierItem* AnItem, bool ANameChildren) {
        if (ANameChildren) addName(AnItem);
        // Set even when no name is added, so that the main loop passes over the children of a
        // whole branch.
        taken[AnItem] = true;
        for (const auto& child : AnItem->Childs())
          if (inCopy(child.get())) take(child.get(), ANameChildren);
      };
  for (const TBaseNameHierarchyClassifierItem* item : copy) {
    if (!inCopy(item)) continue;
    if (wholeBranch(item)) {
      addName(item);
      take(item, false);
    } else {
      // Descends through chosen children only; a chosen grandchild under an unchosen child is
      // named when the loop reaches it.
      take(item, true);
    }
  }
  return names.join(QStringLiteral("; "));
}

TActuationType OVLGetActuationType(const TOVLBaseEstimatedCard* ACard) {
  return ACard ? OVLGetActuationType(ACard->GetEstimation()) : atNone;
}

QString GetExecutorName(const TOVLBaseReportData* AReportData) {
  QString result = AReportData->GetExecutorName();
  if (!AReportData->GetExecutorPhone().trimmed().isEmpty()) result += u',';
  return result;
}

bool IsSecondEquipmentContainsInOrganizationOVL(const TOVLBaseReportData* AReportData,
                                                const TOVLSecondEquipmentPanel* ADevice) {
  const TOVLPanelName* panelName = ADevice ? ADevice->GetPanelName() : nullptr;
  const TOVLOrganization* producer = panelName ? panelName->GetProducer() : nullptr;
  // A missing device, panel name or producer lets the device through, and so does a missing
  // organisation list.
  return !producer || TReportHelpers::IsListContains(AReportData->GetOrganizationOVL(), producer);
}

QString GetFormatedRowNumber(const QString& ANumberPrefix, int ANumber) {
  return ANumberPrefix + QString::number(ANumber) + u'.';
}

bool TReportHelpers::IsListContains(const IBaseClassifierItemList* AList, const TBaseClassifierItem* AnItem) {
  if (!AList) return true;
  return HasItem(*AList, AnItem);
}

bool TReportHelpers::IsNegativeEstimation(const TOVLBaseEstimatedCard* ACard) {
  // Reports count only these three as wrong actuations; the model's wider negative set serves the cards.
  static const QSet<QString> negative{QStringLiteral("НЛ"), QStringLiteral("НО"), QStringLiteral("НИ")};
  return ACard && ACard->GetEstimation() && negative.contains(ACard->GetEstimation()->GetShortName());
}

bool TReportHelpers::IsSuitableStaffCulpability(const TOVLBaseEstimatedCard* ACard,
                                                const QStringList& AShortNames) {
  if (!ACard) return false;
  for (const TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities()) {
    // Empty entries are skipped and do not end the search.
    const TOVLStaffCulpability* culpability = entry ? entry->GetStaffCulpability() : nullptr;
    if (culpability && AShortNames.contains(culpability->GetShortName())) return true;
  }
  return false;
}
