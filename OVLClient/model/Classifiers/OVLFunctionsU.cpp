/*
 * Turns items into display text, tests whether they may be offered, flattens trees into lists and
 * orders items by short name. The tests build on one another: the list routines and the
 * organisation checks rest on the item's own required-field test. Tree books are walked by
 * CollectRecursive and views by WalkView, both parent before children. OVLSimpleComparison
 * compares one pair, while OVLSimpleComparisonOrder makes lowered keys once for a whole list and
 * OVLSortBySimpleComparison applies the positions it returns.
 */
#include "Classifiers/OVLFunctionsU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "Common/OVLVersionPostfixU.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace {
const QString KNone = QStringLiteral("-");

// Quotes an entry so that the comma text can be split again: the text a"b becomes "a""b", while РЗ
// has nothing to quote and stays bare.
QString CommaTextEntry(const QString& AValue) {
  const bool quote = std::any_of(AValue.begin(), AValue.end(),
                                 [](QChar ch) { return ch == u' ' || ch == u',' || ch == u'"'; });
  if (!quote) return AValue;
  QString text = AValue;
  text.replace(u'"', QStringLiteral("\"\""));
  return u'"' + text + u'"';
}

bool HasOrganizationRole(const TBaseClassifierItem* AnItem, const QString& ATypeName) {
  const auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  if (!organization || !organization->GetOrganizationType() || !organization->IsRequiredFieldFilling())
    return false;
  // Blanks around the type's short name are forgiven, but letter case is not.
  return organization->GetOrganizationType()->GetShortName().trimmed() == ATypeName;
}
}  // namespace

QString OVLGetDisplayText(const TBaseClassifierItem* AnItem) {
  if (!AnItem) return KNone;
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) return named->GetShortName();
  if (const auto* named = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) return named->GetShortName();
  if (ObjectCast<TOVLVoltageClassifierItem>(AnItem) || ObjectCast<TOVLVoltageClassClassifierItem>(AnItem))
    return AnItem->ConvertToString();
  return {};
}

QString OVLGetDisplayText(const IBaseClassifierItemList& AList, const QString& ADelimiter) {
  QStringList texts;
  for (int i = 0; i < AList.GetCount(); ++i) texts.append(OVLGetDisplayText(AList.GetItemIntf(i)));
  return texts.join(ADelimiter);
}

QString OVLGetDisplayFullText(const TBaseClassifierItem* AnItem) {
  if (!AnItem) return KNone;
  QString shortName;
  QString name;
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) {
    shortName = named->GetShortName();
    name = named->GetName();
  } else if (const auto* node = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) {
    shortName = node->GetShortName();
    name = node->GetName();
  } else {
    // The assertion stops debug builds; where Qt assertions are disabled, the caller gets an empty
    // text instead.
    Q_ASSERT_X(false, "OVLGetDisplayFullText", "not a named item");
    return {};
  }
  // "МП" with the name "Микропроцессорное" gives "МП (Микропроцессорное)". With an empty short
  // name the text starts with a blank, which the final trim removes.
  if (!name.trimmed().isEmpty()) shortName += QStringLiteral(" (") + name + u')';
  return shortName.trimmed();
}

QString OVLGetDisplayFullText(const IBaseClassifierItemList& AList) {
  QStringList entries;
  for (int i = 0; i < AList.GetCount(); ++i)
    entries.append(CommaTextEntry(OVLGetDisplayFullText(AList.GetItemIntf(i))));
  return entries.join(u',');
}

QString OVLPopupGetDisplayText(const IBaseClassifierItemList& AList, bool ADisplayFullItemName) {
  QStringList texts;
  for (int i = 0; i < AList.GetCount(); ++i) {
    const TBaseClassifierItem* item = AList.GetItemIntf(i);
    texts.append(ADisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item));
  }
  return texts.join(u';');
}

bool OVLIsRequirementFieldFilling(const TBaseClassifierItem* AnItem) {
  return AnItem && AnItem->IsRequiredFieldFilling();
}

bool OVLIsActual(const TBaseClassifierItem* AnItem) {
  // IActuable is not a base of TBaseClassifierItem, so the interface has to be looked up on the
  // actual object at run time. A null item gives a null result and therefore counts as actual;
  // OVLIsRequirementAndActualFieldFilling rejects null through its first test.
  const auto* actuable = dynamic_cast<const IActuable*>(AnItem);
  return !actuable || actuable->GetActual();
}

bool OVLIsRequirementAndActualFieldFilling(const TBaseClassifierItem* AnItem) {
  return OVLIsRequirementFieldFilling(AnItem) && OVLIsActual(AnItem);
}

bool OVLIsOrganizationTypeFilled(const TBaseClassifierItem* AnItem) {
  const auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  Q_ASSERT_X(organization || !AnItem, "OVLIsOrganizationTypeFilled", "not an organisation");
  return organization && organization->IsRequiredFieldFilling() && organization->GetOrganizationType();
}

bool OVLIsManagingOrganization(const TBaseClassifierItem* AnItem) {
  return HasOrganizationRole(AnItem, KOwnerOrganizationTypeName);
}

bool OVLIsDispatchingOrganization(const TBaseClassifierItem* AnItem) {
  return HasOrganizationRole(AnItem, KDispatchingOrganizationTypeName);
}

bool IsSecondEquipmentRZ(const TBaseClassifierItem* AnItem) {
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  // Each link of the chain from function to name to group may be missing; a gap at any step ends
  // in false.
  const TOVLSecondEquipmentName* name = function ? function->GetSecondEquipmentName() : nullptr;
  const TOVLRegistrationGroup* group = name ? name->GetRegistrationGroup() : nullptr;
  return group && group->GetShortName().compare(QStringLiteral("РЗ"), Qt::CaseInsensitive) == 0;
}

QString ReadVersionInfo() {
  const QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty()) return {};
  return TOVLVersionPostfix::GetHasVersionPosfix() ? version + u' ' + TOVLVersionPostfix::GetVersionPosfix()
                                                   : version;
}

QString OVLDateToStr(TDateTime ADate) {
  if (ADate.Value() == 0) return {};
  return ADate.ToString(QString::fromUtf16(OVLShortDateFormat));
}

namespace {
// Visits a node before its children and passes the depth down. A node that is not accepted is left
// out of the result, but its children are still visited, unless the level filter ends the descent.
void CollectRecursive(TBaseHierarchyClassifierItem* AnItem, int ALevel, bool AFilterByLevelFlag,
                      int ALevelFilter, bool AFilterByParentFlag,
                      const TBaseHierarchyClassifierItem* AParentFilter, bool ACustomFilterFlag,
                      const TOVLItemFilter& ACustomFilter, TOVLBaseItemList<TBaseClassifierItem>& AResult) {
  // The order matters to the custom filter: it is asked after the level and parent tests have
  // passed but before the required-field test, so it can be handed an item whose required fields
  // are not filled.
  const bool accepted = (!AFilterByLevelFlag || ALevel == ALevelFilter) &&
                        (!AFilterByParentFlag || AnItem->GetParent() == AParentFilter) &&
                        (!ACustomFilterFlag || !ACustomFilter || ACustomFilter(AnItem)) &&
                        OVLIsRequirementFieldFilling(AnItem);
  if (accepted) AResult.AddItem(AnItem);
  // With level filter 1, a root (0) fails the level test but is descended into, its children (1)
  // can be taken, and the walk ends there because deeper nodes could not match.
  if (AFilterByLevelFlag && ALevel >= ALevelFilter) return;
  for (const auto& child : AnItem->Childs())
    CollectRecursive(child.get(), ALevel + 1, AFilterByLevelFlag, ALevelFilter, AFilterByParentFlag,
                     AParentFilter, ACustomFilterFlag, ACustomFilter, AResult);
}

// The visitor's result steers the walk: false skips everything below the node, true goes on to its
// children. Siblings are visited either way.
void WalkView(THierarchyViewItem* ANode, const std::function<bool(THierarchyViewItem*)>& AVisit) {
  if (!AVisit(ANode)) return;
  for (int i = 0; i < ANode->GetCount(); ++i) WalkView(ANode->GetItem(i), AVisit);
}

void WalkView(const THierarchyView& AView, const std::function<bool(THierarchyViewItem*)>& AVisit) {
  for (int i = 0; i < AView.GetRootCount(); ++i) WalkView(AView.GetRootItem(i), AVisit);
}

// OVLSimpleComparison and AppendKey both take their text from here, which keeps the pairwise and
// the list ordering in step. Where Qt assertions are disabled, an item of another kind compares as
// an empty text.
QString ShortNameForComparison(const TBaseClassifierItem* AnItem) {
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) return named->GetShortName();
  if (const auto* node = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) return node->GetShortName();
  Q_ASSERT_X(false, "OVLSimpleComparison", "not a named item");
  return {};
}
}  // namespace

std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetItemListRecursive(
    const TBaseHierarchyClassifier& AClassifier, bool AFilterByLevelFlag, int ALevelFilter,
    bool AFilterByParentFlag, const TBaseHierarchyClassifierItem* AParentFilter, bool ACustomFilterFlag,
    const TOVLItemFilter& ACustomFilter) {
  auto result = std::make_unique<TOVLBaseItemList<TBaseClassifierItem>>();
  for (int i = 0; i < AClassifier.GetRootItemCount(); ++i) {
    TBaseHierarchyClassifierItem* root = AClassifier.GetRootItems(i);
    // This test drops the whole subtree of an unfilled root; CollectRecursive, by contrast, leaves
    // out an unfilled node below a root and still visits its children.
    if (!OVLIsRequirementFieldFilling(root)) continue;
    CollectRecursive(root, 0, AFilterByLevelFlag, ALevelFilter, AFilterByParentFlag, AParentFilter,
                     ACustomFilterFlag, ACustomFilter, *result);
  }
  return result;
}

std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetHierarchyViewItemListRecursive(
    const THierarchyView& AHierarchyView, const TOVLViewItemFilter& AFilter) {
  auto result = std::make_unique<TOVLBaseItemList<TBaseClassifierItem>>();
  WalkView(AHierarchyView, [&](THierarchyViewItem* ANode) {
    TBaseClassifierItem* item = ANode->GetClassifierItem();
    // A node without an item fails this test too, so its subtree is skipped as well.
    if (!OVLIsRequirementFieldFilling(item)) return false;
    // A node the filter rejects is left out, but the walk still goes on to its children.
    if (!AFilter || AFilter(ANode)) result->AddItem(item);
    return true;
  });
  return result;
}

std::unique_ptr<TOVLBaseItemList<TBaseClassifierItem>> OVLGetHierarchyViewItemBranchListRecursive(
    const THierarchyView& AHierarchyView, const TBaseClassifierItem* ARootItem) {
  auto result = std::make_unique<TOVLBaseItemList<TBaseClassifierItem>>();
  WalkView(AHierarchyView, [&](THierarchyViewItem* ANode) {
    TBaseClassifierItem* item = ANode->GetClassifierItem();
    const THierarchyViewItem* parent = ANode->GetParent();
    // Relies on parents being visited first. For A > B > C with ARootItem B, A is passed over, B
    // matches, and C is taken because B is already in the result. The lookup goes by the parent's
    // item, not by its node.
    if (!ARootItem || item == ARootItem || (parent && result->ContainsItem(parent->GetClassifierItem())))
      result->AddItem(item);
    // The walk must continue below nodes that were not taken, as the wanted item may lie deeper.
    return true;
  });
  return result;
}

int OVLGetHierarchyClassifierItemLevel(const TBaseHierarchyClassifierItem* AnItem) {
  int level = 0;
  // A null item has no parent to follow and gives 0, the same as a root.
  for (const TBaseHierarchyClassifierItem* parent = AnItem ? AnItem->GetParent() : nullptr; parent;
       parent = parent->GetParent())
    ++level;
  return level;
}

void AppendCopyTitleToItem(TBaseClassifierItem* AnItem) {
  static const QString KCopy = QStringLiteral(" копия");
  if (auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) {
    // The short name goes first because its setter may refuse a taken value with an exception; the
    // name is then still unchanged. Copying a copy adds the word again: "МП копия" becomes "МП
    // копия копия".
    named->SetShortName(named->GetShortName() + KCopy);
    named->SetName(named->GetName() + KCopy);
  } else if (auto* node = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) {
    node->SetShortName(node->GetShortName() + KCopy);
    node->SetName(node->GetName() + KCopy);
  }
}

int OVLSimpleComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  // With one side missing, the item that exists is the greater: item against none gives 1, none
  // against item -1, and two nones are equal.
  if (!ALeft || !ARight) return ALeft ? 1 : (ARight ? -1 : 0);
  return QString::localeAwareCompare(ShortNameForComparison(ALeft).toLower(),
                                     ShortNameForComparison(ARight).toLower());
}

namespace {

// Whether QString::toLower may change the character: an upper or title case letter (also those whose
// lower case is two characters, which QChar::toLower leaves alone), a mapped sign, a surrogate.
bool HasLowerCase(char16_t AChar) {
  const char32_t c = AChar;
  return QChar::isSurrogate(c) || QChar::isUpper(c) || QChar::isTitleCase(c) || QChar::toLower(c) != c;
}

// Lowers the text from AStart on as QString::toLower does. ASCII and Russian letters are lowered here; a
// text with any other character that has a lower case (or a surrogate) is lowered by Qt as a whole (what is
// lowered here already, it lowers alike).
void LowerFrom(QString& ABuffer, qsizetype AStart) {
  // The non-const data() call gives the buffer storage of its own before it is written to. The
  // pointer holds as long as the buffer is not resized, which is why the branch that truncates and
  // appends returns at once.
  char16_t* text = reinterpret_cast<char16_t*>(ABuffer.data());
  for (qsizetype i = AStart; i < ABuffer.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      // 'A' is 0x41 and 'a' is 0x61, so adding 0x20 lowers the letter.
      if (c >= u'A' && c <= u'Z') text[i] = c + 0x20;
    } else if (c >= 0x0410 && c <= 0x042F) {
      // А to Я lie 0x20 below а to я: U+0410 becomes U+0430.
      text[i] = c + 0x20;
    } else if (c >= 0x0400 && c <= 0x040F) {
      // This block lies 0x50 below its lower-case letters: Ё, U+0401, becomes ё, U+0451.
      text[i] = c + 0x50;
    } else if ((c < 0x0430 || c > 0x045F) && HasLowerCase(c)) {
      // Lowering may change the length and a surrogate needs its partner, so the whole part from
      // AStart is replaced rather than one character. The copy is taken before the buffer is cut,
      // and keys of earlier items, which lie before AStart, stay untouched.
      const QString lowered = QStringView(ABuffer).sliced(AStart).toString().toLower();
      ABuffer.truncate(AStart);
      ABuffer += lowered;
      return;
    }
  }
}

// The text the simple comparison compares, lowered, appended to the buffer. A device's short name is
// composed at each call: composed into the buffer here.
void AppendKey(QString& ABuffer, const TBaseClassifierItem* AnItem) {
  const qsizetype start = ABuffer.size();
  if (const auto* device = dynamic_cast<const TOVLSecondEquipmentPanel*>(AnItem))
    device->AppendShortName(ABuffer);
  else
    ABuffer += ShortNameForComparison(AnItem);
  LowerFrom(ABuffer, start);
}

}  // namespace

// Works in two passes: first it builds a lowered key for each item in one buffer, then it sorts
// small records that point into it. The input list is left as it is.
std::vector<int> OVLSimpleComparisonOrder(const QList<TBaseClassifierItem*>& AItems) {
  // The keys lie side by side in one buffer: no text of its own per item, and the sort reads them close
  // together.
  struct TKeyed {
    // Offsets rather than pointers, because the buffer may move to new storage as it grows.
    qsizetype Start;
    qsizetype Length;
    int Position;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(size_t(AItems.size()));
  QString buffer;
  for (qsizetype i = 0; i < AItems.size(); ++i) {
    const qsizetype start = buffer.size();
    // A null entry gets a key of length 0, just as an empty short name would; the sort tells the
    // two apart by looking at the item itself.
    if (AItems[i]) AppendKey(buffer, AItems[i]);
    keyed.push_back({start, buffer.size() - start, static_cast<int>(i)});
  }
  // Taken once the keys are complete: appending to the buffer after this could leave the view
  // pointing at released storage.
  const QStringView keys(buffer);
  // Under the C locale (the client's default, for its decimal point) the locale-aware comparison is the
  // comparison of code units: made here without asking the collator at each step.
  const bool byCodeUnits = QLocale().language() == QLocale::C;
  // Equal keys keep their order (a sort by comparison in place was slower here: more comparisons).
  std::stable_sort(keyed.begin(), keyed.end(), [&](const TKeyed& ALeft, const TKeyed& ARight) {
    const bool leftNone = !AItems[ALeft.Position];
    const bool rightNone = !AItems[ARight.Position];
    int order = 0;
    if (leftNone || rightNone) {
      // With none on the left alone this is 0 - 1 = -1, so none sorts first; two nones give 0 and
      // fall through to their positions.
      order = int(rightNone) - int(leftNone);
    } else {
      const QStringView left = keys.sliced(ALeft.Start, ALeft.Length);
      const QStringView right = keys.sliced(ARight.Start, ARight.Length);
      order = byCodeUnits ? left.compare(right) : QString::localeAwareCompare(left, right);
    }
    // For equal keys the earlier position wins; an entry compared with itself gives false, as the
    // sort requires.
    return order != 0 ? order < 0 : ALeft.Position < ARight.Position;
  });
  std::vector<int> order;
  order.reserve(keyed.size());
  for (const TKeyed& key : keyed) order.push_back(key.Position);
  return order;
}

void OVLSortBySimpleComparison(QList<TBaseClassifierItem*>& AItems) {
  const std::vector<int> order = OVLSimpleComparisonOrder(AItems);
  // Keeps the old order readable while AItems is overwritten: order {2, 0, 1} turns [a, b, c] into
  // [c, a, b], and without the copy position 1 would read the c already written to position 0.
  const QList<TBaseClassifierItem*> items = AItems;
  for (size_t i = 0; i < order.size(); ++i) AItems[qsizetype(i)] = items[order[i]];
}
