/*
 * Merges one book item into another: what belonged to or pointed at the second item passes to the
 * first, and the second leaves the book. An entry point of TOVLObjectsMerger fills a request, Run
 * shows the dialog, OVLCheckMergeChoice vets the pair, and a merger made by a factory does the
 * work. TAbstractObjectsMerger::Merge runs the DoMerge steps inside a database transaction when
 * there is a connection. The steps register how to put memory back through OnFailure, while
 * removal from memory waits in OnCommitted until the commit has succeeded.
 */
#include "ModelServices/OVLObjectsMergerU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ModelServices/ClassifierItemLinksSearcherU.h"
#include "ModelServices/OVLObjectsMergeMessagesClassifierU.h"
#include "OVLUndoControllerU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The function-local static is created on first use, so the dialogs can be set at any moment of
// start-up. Until then the pointer is empty and Run returns false.
std::shared_ptr<IOVLObjectsMergeDialogs>& MergeDialogs() {
  static std::shared_ptr<IOVLObjectsMergeDialogs> dialogs;
  return dialogs;
}

// The common first two checks of the filters: both chosen, and different.
bool CheckPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText,
               const QString& ABoth, const QString& ADifferent) {
  // The text is cleared first so that a pass never leaves an older message behind. The null check
  // has to precede the comparison: two missing items are equal pointers and would otherwise be
  // reported as the same item chosen twice.
  AErrorText.clear();
  if (!AFirst || !ASecond) {
    AErrorText = ABoth;
    return false;
  }
  if (AFirst == ASecond) {
    AErrorText = ADifferent;
    return false;
  }
  return true;
}

// Puts a list's current entries back when called.
std::function<void()> ListRestorer(IObjectList* AList) {
  // The entries are copied now, not when the returned function runs, so this must be called before
  // the list is changed. A list [A, B] that later became [A, C] goes back to [A, B]. The list
  // object itself must outlive the returned function.
  QList<TObject*> old;
  for (int i = 0; i < AList->GetCount(); ++i) old.append(AList->GetObjectIntf(i));
  return [AList, old] {
    AList->Clear();
    for (TObject* entry : old) AList->AddObjectIntf(entry);
  };
}

// Table and column names cannot be bound as query parameters, so they are quoted into the text;
// the identity is bound.
void DeleteRowsWhere(TDbConnection* AConnection, const QString& ATable, const QString& AColumn, int AnID) {
  TOVLDALService::ExecuteQuery(AConnection,
                               u"DELETE FROM "_s + TDbDialect::QuoteName(ATable) + u" WHERE "_s +
                                   TDbDialect::QuoteName(AColumn) + u" = ?"_s,
                               {AnID});
}

}  // namespace

void OVLSetObjectsMergeDialogs(std::shared_ptr<IOVLObjectsMergeDialogs> ADialogs) {
  MergeDialogs() = std::move(ADialogs);
}

// ---- filters ---------------------------------------------------------------------------------------------

bool TESNEnterpriseFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText) {
  if (!CheckPair(AFirst, ASecond, AErrorText,
                 u"Должны быть выбраны обе территориальные системы или предприятия"_s,
                 u"Должны быть выбраны две разных территориальных системы или предприятия"_s))
    return false;
  auto* first = ObjectCast<TOVLTESNEnterprise>(AFirst);
  auto* second = ObjectCast<TOVLTESNEnterprise>(ASecond);
  if (!first || !second) return false;
  // MoveChilds hangs the children of the merged item under the main one, so an enterprise is
  // refused as the main item as soon as the other has children.
  if (first->GetIsEnterprise() && second->GetChildCount() > 0) {
    AErrorText = u"Объединение невозможно, так как у \""_s + second->GetShortName() +
                 u"\" есть дочерние предприятия"_s;
    return false;
  }
  // The scan below matters only for a main item at the top level. There, one energy object
  // attached directly to the merged item is enough to refuse, because RepointReferences would
  // attach it to the top-level item.
  if (first->GetParent()) return true;
  if (auto* energyObjects = ClassifiersController()->Get<TOVLEnergyObjects>())
    for (int i = 0; i < energyObjects->GetItemCount(); ++i)
      if (static_cast<TOVLEnergyObject*>(energyObjects->GetItem(i))->GetTESNEnterprise() == second) {
        AErrorText = u"Нельзя объединить \""_s + second->GetShortName() +
                     u"\" с энергосистемой первого уровня, "_s +
                     u"так как есть энергообъкты, принадлежащие \""_s + second->GetShortName() + u"\""_s;
        return false;
      }
  return true;
}

bool OrganizationFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText) {
  if (!CheckPair(AFirst, ASecond, AErrorText, u"Должны быть выбраны обе организации"_s,
                 u"Должны быть выбраны две разные организации"_s))
    return false;
  auto* first = ObjectCast<TOVLOrganization>(AFirst);
  auto* second = ObjectCast<TOVLOrganization>(ASecond);
  if (!first || !second) return false;
  // The references of the merged organisation pass to the main one unchanged, so both must have
  // the same type.
  if (first->GetOrganizationType() != second->GetOrganizationType()) {
    AErrorText = u"Объединяемые организации должны быть одного типа"_s;
    return false;
  }
  return true;
}

bool EquipmentGroupFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText) {
  return CheckPair(AFirst, ASecond, AErrorText, u"Должны быть выбраны оба комплекса оборудования"_s,
                   u"Должны быть выбраны два разных комплекса оборудования"_s);
}

bool EnergyObjectTypeFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText) {
  return CheckPair(AFirst, ASecond, AErrorText, u"Должны быть выбраны оба типа энергообъектов"_s,
                   u"Должны быть выбраны два разных типа энергообъектов"_s);
}

// ---- the dialog checks ------------------------------------------------------------------------------------

namespace {

struct TOwnDialogTexts {
  QString Both;
  QString Different;
};

// The texts of the dialogs that have checks of their own; the generic ones take theirs from the message book.
bool OwnDialogTexts(TOVLMergeDialogKind AKind, TOwnDialogTexts& ATexts) {
  switch (AKind) {
    case TOVLMergeDialogKind::EnergyObjects:
      ATexts = {u"Должны быть выбраны оба энергообъекта"_s,
                u"Должны быть выбраны два разных энергообъекта"_s};
      return true;
    case TOVLMergeDialogKind::PrimaryEquipments:
      ATexts = {u"Должны быть выбраны оба первичных оборудования"_s,
                u"Должны быть выбраны две разных единицы первичного оборудования"_s};
      return true;
    case TOVLMergeDialogKind::SecondEquipments:
      ATexts = {u"Должны быть выбраны обе функции VOR"_s, u"Должны быть выбраны две разных функции VOR"_s};
      return true;
    case TOVLMergeDialogKind::SecondEquipmentPanels:
      ATexts = {u"Должны быть выбраны оба устройства VOR"_s,
                u"Должны быть выбраны два разных устройства VOR"_s};
      return true;
    // False sends OVLCheckMergeChoice on to the message book, which is looked up by the class in
    // the request.
    default:
      return false;
  }
}

// The walk starts at the parent, so an item is not its own ancestor. A null item gives false.
bool IsAncestor(const TBaseHierarchyClassifierItem* AAncestor, const TBaseHierarchyClassifierItem* AnItem) {
  for (const TBaseHierarchyClassifierItem* p = AnItem ? AnItem->GetParent() : nullptr; p; p = p->GetParent())
    if (p == AAncestor) return true;
  return false;
}

}  // namespace

// The first refusal wins, so AErrorText carries one cause. The order runs from the choice itself
// through required fields and the filter to the rules of the dialog kind; a later check may rely
// on the earlier ones. On success the text stays empty.
bool OVLCheckMergeChoice(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem* AFirst,
                         TBaseClassifierItem* ASecond, QString& AErrorText) {
  AErrorText.clear();
  const auto refuse = [&](const QString& AText) {
    AErrorText = AText;
    return false;
  };
  TOwnDialogTexts own;
  if (OwnDialogTexts(ARequest.Kind, own)) {
    if (!AFirst || !ASecond) return refuse(own.Both);
    if (AFirst == ASecond) return refuse(own.Different);
  } else if (const TOVLBaseObjectMergeMessage* message =
                 OVLObjectMergeMessagesClassifier()->GetMessage(ARequest.ClassifierClass)) {
    if (!AFirst || !ASecond) return refuse(message->FMustSelectedError);
    if (AFirst == ASecond) return refuse(message->FMustBeDifferentError);
  }
  // Without texts of its own a dialog leaves a missing item to the filter; none may get past it.
  if ((!AFirst || !ASecond) && (ARequest.Kind == TOVLMergeDialogKind::PanelNames || !ARequest.Filter))
    return refuse(u"Должны быть заданы оба элемента."_s);
  if (AFirst && !AFirst->IsRequiredFieldFilling())
    return refuse(u"Должны быть заполнены обязательные поля в первом выбранном элементе"_s);
  if (ASecond && !ASecond->IsRequiredFieldFilling())
    return refuse(u"Должны быть заполнены обязательные поля во втором выбранном элементе"_s);
  if (ARequest.Filter) {
    // The filter writes into a local text, so whatever it leaves there on success does not reach
    // the caller.
    QString error;
    if (!ARequest.Filter(AFirst, ASecond, error)) return refuse(error);
  }
  // Last guard before the casts below. It stops, for example, one item chosen twice in a dialog
  // that has neither texts of its own nor a filter, a pair that gets through everything above.
  if (!AFirst || !ASecond || AFirst == ASecond) return refuse(u"Должны быть заданы оба элемента."_s);
  switch (ARequest.Kind) {
    // Both functions must give the same panel pointer. An item that is not a function at all fails
    // the cast and is refused with the same text.
    case TOVLMergeDialogKind::SecondEquipments: {
      auto* first = ObjectCast<TOVLSecondEquipment>(AFirst);
      auto* second = ObjectCast<TOVLSecondEquipment>(ASecond);
      if (!first || !second || first->GetSecondEquipmentPanel() != second->GetSecondEquipmentPanel())
        return refuse(
            u"Можно объединять функции только в пределах первичного оборудования и устройства VOR"_s);
      break;
    }
    // The same rule one level up: both devices must give the same energy object pointer.
    case TOVLMergeDialogKind::SecondEquipmentPanels: {
      auto* first = ObjectCast<TOVLSecondEquipmentPanel>(AFirst);
      auto* second = ObjectCast<TOVLSecondEquipmentPanel>(ASecond);
      if (!first || !second || first->GetEnergyObject() != second->GetEnergyObject())
        return refuse(u"Можно объединять устройства только в пределах одного энергообъекта"_s);
      break;
    }
    default: {
      // Flat books fail these casts and need no further check. In a tree, neither item may stand
      // above the other at any depth: if the main item were a child of the merged one, MoveChilds
      // would take it for one of the children to move and insert it under itself.
      auto* first = ObjectCast<TBaseNameHierarchyClassifierItem>(AFirst);
      auto* second = ObjectCast<TBaseNameHierarchyClassifierItem>(ASecond);
      if (!first || !second) break;
      const auto* ancestor = IsAncestor(first, second) ? first : IsAncestor(second, first) ? second : nullptr;
      if (ancestor) {
        const auto* descendant = ancestor == first ? second : first;
        return refuse(u"Объединение невозможно, так как объект \""_s + ancestor->GetShortName() +
                      u"\" является родительским для \""_s + descendant->GetShortName() +
                      u"\". Приведите объекты на одинаковый уровень и попробуйте снова"_s);
      }
      break;
    }
  }
  return true;
}

// ---- the merge
// ---------------------------------------------------------------------------------------------

void TAbstractObjectsMerger::Merge(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) {
  // The pair is checked again here, so Merge does not depend on the dialog having run. Both items
  // must belong to the very book instance the controller holds for GetServicedClass; the static
  // casts to item types in the DoMerge overrides rest on this.
  TBaseClassifier* book = ClassifiersController()->Get(GetServicedClass());
  if (!AFirst || !ASecond || AFirst == ASecond || !book || AFirst->GetClassifier() != book ||
      ASecond->GetClassifier() != book)
    throw Exception(u"Должны быть выбраны два разных элемента справочника \"%1\""_s.arg(
        book ? book->GetClassifierName() : QString()));
  FFirst = AFirst;
  FSecond = ASecond;
  // Both step lists start empty, so nothing left from an earlier call can run during this one.
  FUndo.clear();
  FCommitted.clear();
  // A connection is taken only when the books are stored through the DAL. With another storage it
  // stays null: no transaction is opened and DeleteItemWithRows issues no deletes.
  FConnection = ClassifierStorage() == OVLDALStorage() ? OVLDALService()->GetConnection() : nullptr;
  std::optional<TOVLDALTransaction> transaction;
  if (FConnection) transaction.emplace(FConnection);
  try {
    DoMerge();
    if (transaction) transaction->Commit();
  } catch (...) {
    transaction.reset();  // rolled back before memory is put back
    // Steps run last to first, since a later one may build on an earlier one. A moved child, for
    // instance, gets its old sort order back before it returns to its former parent.
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
      try {
        (*it)();
      } catch (...) {
        // Putting back a value the item held before cannot be refused; keep restoring the rest.
      }
    }
    FUndo.clear();
    FCommitted.clear();
    throw;
  }
  // These steps take the merged items out of memory and have no way back, so they wait for the
  // commit.
  for (const auto& step : FCommitted) step();
  FUndo.clear();
  FCommitted.clear();
  // The undo history is dropped because steps recorded before the merge may still name the item
  // that has just left its book.
  OVLUndoController()->Clear();
}

// The default sequence, enough for books without special links. Deletion comes last, once children
// and references have been moved off FSecond. Overrides add their own steps before it.
void TAbstractObjectsMerger::DoMerge() {
  MoveChilds();
  RepointReferences();
  DeleteObject();
}

// An unchanged value returns early and leaves no undo step. The step is registered before the
// setter runs, so a setter that throws halfway is put back too. It keeps a pointer to the
// property, which must therefore live as long as the merge does.
void TAbstractObjectsMerger::SetReference(TObject* AOwner, const TPropertyInfo& AProperty, TObject* AValue) {
  TObject* old = AProperty.GetObject(AOwner);
  if (old == AValue) return;
  const TPropertyInfo* property = &AProperty;
  OnFailure([AOwner, property, old] { property->SetObject(AOwner, old); });
  AProperty.SetObject(AOwner, AValue);
}

// AEntries is the complete new content, not an addition. The snapshot for the undo step has to be
// taken before Clear. An owner without the list is left alone.
void TAbstractObjectsMerger::SetListEntries(TObject* AOwner, const TPropertyInfo& AProperty,
                                            const QList<TObject*>& AEntries) {
  IObjectList* list = AProperty.GetList(AOwner);
  if (!list) return;
  OnFailure(ListRestorer(list));
  list->Clear();
  for (TObject* entry : AEntries) list->AddObjectIntf(entry);
}

void TAbstractObjectsMerger::SaveItem(TBaseClassifierItem* AnItem) {
  // Cards the detailing made in memory only are saved by the card editor, not here.
  if (AnItem->GetID() <= 0 && AnItem->InheritsFrom(TOVLBaseCard::ClassInfo())) return;
  // A save may hand out new identities (a card's culpability rows); a rolled-back merge takes them back.
  std::vector<std::pair<TBaseClassifierItem*, int>> ids{{AnItem, AnItem->GetID()}};
  // The rows of a card have identities of their own, so they are noted along with the card.
  if (auto* card = ObjectCast<TOVLBaseEstimatedCard>(AnItem))
    for (TOVLBaseStaffCulpability* entry : card->GetStaffCulpabilities())
      ids.emplace_back(entry, entry->GetID());
  // A row that had identity 0 and received 57 during the save gets 0 back, so after a rollback it
  // does not claim a database row that no longer exists.
  OnFailure([ids] {
    for (const auto& [item, id] : ids) item->SetID(id);
  });
  // Must stay after the identities were noted, as this call is what may change them.
  AnItem->SetModified(true);
}

// Does nothing for items outside a hierarchy, which lets the default DoMerge serve flat books as
// well.
void TAbstractObjectsMerger::MoveChilds() {
  auto* second = ObjectCast<TBaseHierarchyClassifierItem>(FSecond);
  auto* first = ObjectCast<TBaseHierarchyClassifierItem>(FFirst);
  if (!first || !second) return;
  // The pointers are copied first because ExtractChild changes the very collection Childs()
  // returns.
  std::vector<TBaseHierarchyClassifierItem*> children;
  for (const auto& child : second->Childs()) children.push_back(child.get());
  OnFailure([first, second, children] {
    for (TBaseHierarchyClassifierItem* child : children) {
      // If the merge failed midway, some children still sit under the second item. They are
      // skipped, and only those that reached the first item go back.
      if (child->GetParent() != first) continue;
      second->InsertChild(first->ExtractChild(child));
      child->SetParent(second);
    }
  });
  auto* sortedFirst = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(first);
  // In a sorted tree the newcomers follow the main item's own children, in the order they had.
  QHash<const TBaseHierarchyClassifierItem*, int> newSortOrders;
  if (sortedFirst) {
    std::vector<TBaseSortedNameHierarchyClassifierItem*> sorted;
    for (TBaseHierarchyClassifierItem* child : children)
      if (auto* sortedChild = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(child))
        sorted.push_back(sortedChild);
    // A stable sort keeps children with equal sort orders in the sequence they had.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* A, const auto* B) { return A->GetSortOrder() < B->GetSortOrder(); });
    // The highest order is read before any newcomer is inserted. If the main item's children end
    // at 4 and the merged item brings children with orders 1 and 3, they become 5 and 6.
    const int next = sortedFirst->GetMaxChildSortOrder() + 1;
    for (size_t i = 0; i < sorted.size(); ++i) newSortOrders.insert(sorted[i], next + static_cast<int>(i));
  }
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TBaseHierarchyClassifierItem* child = *it;
    auto* sortedChild = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(child);
    // A child that is not sortable is missing from the hash and gives 0, which is not used, as the
    // order is set only under the condition below.
    const int sortOrder = newSortOrders.value(child);
    // Ownership passes straight from one parent to the other, so the raw pointer in child stays
    // valid. The parent link is set separately on the next line.
    first->InsertChild(second->ExtractChild(child));
    child->SetParent(first);
    if (sortedFirst && sortedChild) {
      OnFailure([sortedChild, old = sortedChild->GetSortOrder()] { sortedChild->SetSortOrder(old); });
      sortedChild->SetSortOrder(sortOrder);
    }
    SaveItem(child);
  }
  if (sortedFirst) {
    sortedFirst->SortChilds();
    OnFailure([sortedFirst] { sortedFirst->UpdateSortedItems(); });
  }
  SaveItem(second);
  SaveItem(first);
}

// Visits the items of every book and replaces FSecond by FFirst wherever a reference points at it.
// FSecond itself, detail entries and the items in ASkip are passed over; a caller that skips an
// item has to deal with its references itself.
void TAbstractObjectsMerger::RepointReferences(const QSet<const TBaseClassifierItem*>& ASkip) {
  TClassifierController* books = ClassifiersController();
  std::vector<TOVLItemReference> references;
  for (int i = 0; i < books->GetItemCount(); ++i)
    books->GetItem(i)->ForEachItem([&](TBaseClassifierItem* AnItem) {
      if (AnItem == FSecond || ASkip.contains(AnItem) || OVLIsDetailEntry(AnItem)) return;
      // The vector is shared by all visits, so it is emptied for each item. References are
      // gathered first and changed afterwards, because changing a list while
      // OVLForEachItemReference walks it would disturb the walk.
      references.clear();
      OVLForEachItemReference(AnItem, [&](const TOVLItemReference& AReference) {
        if (AReference.Target == FSecond) references.push_back(AReference);
      });
      if (references.empty()) return;
      QSet<const TPropertyInfo*> listsDone;
      for (const TOVLItemReference& reference : references) {
        if (!reference.InList) {
          SetReference(reference.Owner, *reference.Property, FFirst);
          continue;
        }
        if (listsDone.contains(reference.Property)) continue;
        listsDone.insert(reference.Property);
        // The main item takes the merged item's place, unless the list holds it already.
        IObjectList* list = reference.Property->GetList(reference.Owner);
        // The list is rebuilt in its old order. [A, second, first] becomes [A, first], and
        // [second, B] becomes [first, B]. Any other repeated entry collapses to its first
        // occurrence as well.
        QList<TObject*> entries;
        for (int k = 0; k < list->GetCount(); ++k) {
          TObject* entry = list->GetObjectIntf(k) == FSecond ? FFirst : list->GetObjectIntf(k);
          if (!entries.contains(entry)) entries.append(entry);
        }
        SetListEntries(reference.Owner, *reference.Property, entries);
      }
      // Saved once, after all references of the item have been changed.
      SaveItem(AnItem);
    });
}

void TAbstractObjectsMerger::DeleteItemWithRows(TBaseClassifierItem* AnItem,
                                                const std::function<void()>& ADetach) {
  // Without a connection, or for an item that never received an identity, there are no rows to
  // delete. The detach step below is registered in either case.
  if (FConnection && AnItem->GetID() > 0) {
    // Rows that mention the item in link tables go before the item's own row, so that none is left
    // pointing at a deleted identity.
    for (const TOVLAttribute* link : OVLDALService()->GetLinkAttribute(AnItem->ClassType()))
      DeleteRowsWhere(FConnection, link->TableName, link->ColumnName, AnItem->GetID());
    // The culpability and technical reason rows of a card are found by the card's identity, so
    // they too are removed before the card.
    if (auto* card = ObjectCast<TOVLBaseEstimatedCard>(AnItem)) {
      DeleteRowsWhere(FConnection, card->GetStaffCulpabilityTable(), card->GetFieldCardID(), card->GetID());
      DeleteRowsWhere(FConnection, card->GetTechnicalReasonTable(), card->GetFieldCardID(), card->GetID());
    }
    OVLDALService()->DeleteObject(AnItem);
  }
  // Until the commit the item stays in its book, so a rollback needs no step to put it back.
  OnCommitted(ADetach);
}

void TAbstractObjectsMerger::DeleteObject() {
  TBaseClassifierItem* item = FSecond;
  DeleteItemWithRows(item, [item] {
    std::unique_ptr<TBaseClassifierItem> owned;
    auto* treeItem = ObjectCast<TBaseHierarchyClassifierItem>(item);
    // A child is extracted from its parent and a top-level item from its book, since that is where
    // the owning pointer is held.
    if (treeItem && treeItem->GetParent())
      owned = treeItem->GetParent()->ExtractChild(treeItem);
    else if (TBaseClassifier* book = item->GetClassifier())
      owned = book->ExtractItem(item);
    // Without this handover, owned would destroy the item at the end of the step while other code
    // may still hold a pointer to it.
    if (owned) OVLObjectsMerger()->KeepMergedItem(std::move(owned));
  });
}

// ---- the mergers
// -------------------------------------------------------------------------------------------

TClass TOVLTESNEnterpiseMerger::GetServicedClass() const { return TOVLTESNEnterprises::ClassInfo(); }

TClass TOVLOrganizationMerger::GetServicedClass() const { return TOVLOrganizations::ClassInfo(); }
void TOVLOrganizationMerger::DoMerge() {
  MoveChilds();
  // The culpable organisation of a function card is kept in memory only, outside the mapping.
  if (auto* cards = ClassifiersController()->Get<TOVLFunctionCards>())
    for (int i = 0; i < cards->GetItemCount(); ++i) {
      auto* card = static_cast<TOVLFunctionCard*>(cards->GetItem(i));
      if (card->GetCulpableOrganization() != FSecond) continue;
      // RepointReferences does not reach this value, so it is changed here with an undo step of
      // its own. There is no SaveItem call because nothing stored changes.
      OnFailure([card, old = card->GetCulpableOrganization()] { card->SetCulpableOrganization(old); });
      card->SetCulpableOrganization(static_cast<TOVLOrganization*>(FFirst));
    }
  RepointReferences();
  DeleteObject();
}

TClass TOVLEquipmentGroupMerger::GetServicedClass() const { return TOVLEquipmentGroups::ClassInfo(); }

TClass TOVLEnergyObjectTypeMerger::GetServicedClass() const { return TOVLEnergyObjectTypes::ClassInfo(); }

TClass TOVLEnergyObjectsMerger::GetServicedClass() const { return TOVLEnergyObjects::ClassInfo(); }

TClass TOVLPrimaryEquipmentMerger::GetServicedClass() const { return TOVLPrimaryEquipments::ClassInfo(); }
void TOVLPrimaryEquipmentMerger::DoMerge() {
  // The merged item's energy objects, last first, join the main item's; its authority rows go with it.
  auto* first = static_cast<TOVLPrimaryEquipment*>(FFirst);
  auto* second = static_cast<TOVLPrimaryEquipment*>(FSecond);
  const TPropertyInfo* property = nullptr;
  // The property is recognised by its list being the same object as GetEnergyObjectsList() of the
  // main item, so the search does not depend on a property name.
  for (const TPropertyInfo* p : TOVLPrimaryEquipment::ClassInfo()->Properties())
    if (p->IsList() && p->GetList(first) == &first->GetEnergyObjectsList()) property = p;
  if (property) {
    QList<TObject*> entries;
    for (int i = 0; i < first->GetEnergyObjectsList().GetCount(); ++i)
      entries.append(first->GetEnergyObjectsList().GetObjectIntf(i));
    bool changed = false;
    // Walking backwards gives the order: main [X] and merged [A, X, B] make [X, B, A]. X is
    // skipped because the main item already has it.
    for (int i = second->GetEnergyObjectsList().GetCount() - 1; i >= 0; --i) {
      TObject* energyObject = second->GetEnergyObjectsList().GetObjectIntf(i);
      if (entries.contains(energyObject)) continue;
      entries.append(energyObject);
      changed = true;
    }
    // When the merged item brings nothing new, the main item is neither rewritten nor saved.
    if (changed) {
      SetListEntries(first, *property, entries);
      SaveItem(first);
    }
  }
  RepointReferences();
  DeleteObject();
}

TClass TOVLPanelNameMerger::GetServicedClass() const { return TOVLPanelNames::ClassInfo(); }

TClass TOVLSecondEquipmentNameMerger::GetServicedClass() const {
  return TOVLSecondEquipmentNames::ClassInfo();
}

// Idle periods name their function or device by number, not by object reference, so they are
// matched and changed here by identity. The getter and setter passed in decide which of the two
// numbers is handled, which lets both mergers share the loop.
void TAbstractObjectsMerger::MoveIdlePeriods(int (TOVLIdlePeriod::*AGetID)() const,
                                             void (TOVLIdlePeriod::*ASetID)(int)) {
  auto* periods = ClassifiersController()->Get<TOVLIdlePeriods>();
  // An item without a stored identity has no periods to move; going on with 0 would match periods
  // whose number was simply not set.
  if (!periods || FSecond->GetID() <= 0) return;
  // The main item's own list is optional. If its class has no such list property, only the numbers
  // in the periods change.
  const TPropertyInfo* listProperty = FFirst->ClassType()->FindProperty(u"IdlePeriods"_s);
  IObjectList* mainList = listProperty && listProperty->IsList() ? listProperty->GetList(FFirst) : nullptr;
  bool listSaved = false;
  for (int i = 0; i < periods->GetItemCount(); ++i) {
    TOVLIdlePeriod* period = periods->GetItem(i);
    if ((period->*AGetID)() != FSecond->GetID()) continue;
    OnFailure([period, ASetID, oldID = FSecond->GetID()] { (period->*ASetID)(oldID); });
    (period->*ASetID)(FFirst->GetID());
    if (mainList) {
      // The list is noted once, before the first addition. That one snapshot undoes all of them,
      // and a merge that moves no period registers none.
      if (!listSaved) {
        OnFailure(ListRestorer(mainList));
        listSaved = true;
      }
      mainList->AddObjectIntf(period);
    }
    SaveItem(period);
  }
}

TClass TOVLSecondEquipmentMerger::GetServicedClass() const { return TOVLSecondEquipments::ClassInfo(); }
void TOVLSecondEquipmentMerger::DoMerge() {
  RepointReferences();
  // Has to run before DeleteObject, while the periods can still be matched through FSecond and
  // before the row they name is removed.
  MoveIdlePeriods(&TOVLIdlePeriod::GetSecondEquipmentID, &TOVLIdlePeriod::SetSecondEquipmentID);
  DeleteObject();
}

TClass TOVLSecondEquipmentPanelMerger::GetServicedClass() const {
  return TOVLSecondEquipmentPanels::ClassInfo();
}
void TOVLSecondEquipmentPanelMerger::DoMerge() {
  // An event card keeps one device card per device and repeated-action flag: a card of the merged
  // device goes where the event card already has one of the main device with the same flag.
  QSet<const TBaseClassifierItem*> duplicates;
  // The set answers the skip test in RepointReferences; the vector keeps the cards in book order
  // for deletion.
  std::vector<TOVLSecondEquipmentCard*> duplicateCards;
  if (auto* cards = ClassifiersController()->Get<TOVLSecondEquipmentCardClassifier>()) {
    // Two passes are needed, as the main device's card may stand after the merged device's card in
    // the book. Example: an event card has (main, false), (merged, false) and (merged, true). The
    // second is a duplicate and is deleted; the third has no counterpart and is re-pointed to the
    // main device.
    QSet<QPair<const TOVLEventCard*, bool>> mainCards;
    for (int i = 0; i < cards->GetItemCount(); ++i) {
      TOVLSecondEquipmentCard* card = cards->GetItem(i);
      if (card->GetSecondEquipment() == FFirst)
        mainCards.insert({card->GetEventCard(), card->GetRepeatedAction()});
    }
    for (int i = 0; i < cards->GetItemCount(); ++i) {
      TOVLSecondEquipmentCard* card = cards->GetItem(i);
      if (card->GetSecondEquipment() == FSecond &&
          mainCards.contains({card->GetEventCard(), card->GetRepeatedAction()})) {
        duplicates.insert(card);
        duplicateCards.push_back(card);
      }
    }
  }
  // Without the skip the duplicates would be re-pointed too, and the event card would hold two
  // cards for one device and flag.
  RepointReferences(duplicates);
  MoveIdlePeriods(&TOVLIdlePeriod::GetSecondEquipmentPanelID, &TOVLIdlePeriod::SetSecondEquipmentPanelID);
  // The duplicates still refer to the merged device, so their rows are deleted before DeleteObject
  // removes the device itself.
  for (TOVLSecondEquipmentCard* card : duplicateCards)
    DeleteItemWithRows(card, [card] {
      // The card leaves the event card's list first and its book second, so the list is not left
      // holding a card that has been taken out of the book.
      if (TOVLEventCard* eventCard = card->GetEventCard()) eventCard->GetSecondEquipmentCards().Remove(card);
      if (TBaseClassifier* book = card->GetClassifier())
        if (auto owned = book->ExtractItem(card)) OVLObjectsMerger()->KeepMergedItem(std::move(owned));
    });
  DeleteObject();
}

TClass TOVLSecondEquipmentTypeMerger::GetServicedClass() const {
  return TOVLSecondEquipmentTypeClassifier::ClassInfo();
}
void TOVLSecondEquipmentTypeMerger::DoMerge() {
  // The devices are re-pointed from their side (which writes the link rows); the kept complex must list
  // them too, or memory disagrees with the database until the next read.
  auto* first = ObjectCast<TOVLSecondEquipmentType>(FFirst);
  auto* second = ObjectCast<TOVLSecondEquipmentType>(FSecond);
  if (first && second) {
    QList<TBaseNameClassifierItem*> added;
    const TOVLSecondEquipmentType::TSecondEquipmentList& devices = second->GetSecondEquipments();
    for (int i = 0; i < devices.GetCount(); ++i) {
      TBaseNameClassifierItem* device = devices.GetItem(i);
      // Devices listed in both complexes are skipped and stay out of added. The undo step
      // therefore removes only the newcomers and leaves what the main complex had before.
      if (first->GetSecondEquipments().ContainsItem(device)) continue;
      first->GetSecondEquipments().AddItem(device);
      added.append(device);
    }
    OnFailure([first, added] {
      for (TBaseNameClassifierItem* device : added) first->GetSecondEquipments().RemoveItem(device);
    });
  }
  // The usual steps follow: children, then references, which re-points the devices themselves,
  // then deletion.
  TAbstractObjectsMerger::DoMerge();
}

// ---- the entry points
// --------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLObjectsMerger, TBaseSingleton)
TOVLObjectsMerger* OVLObjectsMerger() { return TOVLObjectsMerger::Instance(); }

void TOVLObjectsMerger::DoStartup() {
  FMergers.clear();
  // Factories are stored instead of mergers because a merger keeps the state of its run: the pair,
  // the connection and the step lists. Each merge gets a fresh one. The other books are reached
  // through entry points that name their merger directly.
  FMergers.insert(TOVLPanelNames::ClassInfo(), [] { return std::make_unique<TOVLPanelNameMerger>(); });
  FMergers.insert(TOVLSecondEquipmentNames::ClassInfo(),
                  [] { return std::make_unique<TOVLSecondEquipmentNameMerger>(); });
  FMergers.insert(TOVLSecondEquipmentTypeClassifier::ClassInfo(),
                  [] { return std::make_unique<TOVLSecondEquipmentTypeMerger>(); });
}

// False means that nothing was done: no dialogs set, no merger for the book, or the dialog not
// accepted. A refused choice throws with the text of the check, and an error during the merge
// passes through to the caller. True means the merge is complete.
bool TOVLObjectsMerger::Run(TOVLMergeDialogRequest ARequest, const TMergerFactory& AMerger) {
  // The local copy keeps the dialogs alive during Execute even if OVLSetObjectsMergeDialogs
  // replaces them meanwhile.
  const std::shared_ptr<IOVLObjectsMergeDialogs> dialogs = MergeDialogs();
  if (!dialogs || !AMerger) return false;
  TBaseClassifierItem* first = nullptr;
  TBaseClassifierItem* second = nullptr;
  if (!dialogs->Execute(ARequest, first, second)) return false;
  QString error;
  if (!OVLCheckMergeChoice(ARequest, first, second, error)) throw Exception(error);
  AMerger()->Merge(first, second);
  return true;
}

namespace {

// A null item, or one whose class has no book, gives a null class. Merge and MergePanelNames then
// find no factory, and Run returns false before any dialog opens.
TClass BookClassOf(TBaseClassifierItem* AnItem) {
  TBaseClassifier* book =
      AnItem ? ClassifiersController()->GetClassifierByItemClass(AnItem->ClassType()) : nullptr;
  return book ? book->ClassType() : nullptr;
}

template <class TMerger>
std::unique_ptr<TAbstractObjectsMerger> Make() {
  return std::make_unique<TMerger>();
}

}  // namespace

// One class steers both halves: the message book finds the texts by it, and FMergers finds the
// merger.
bool TOVLObjectsMerger::Merge(TBaseClassifierItem* AFirstObject) {
  TOVLMergeDialogRequest request;
  request.ClassifierClass = BookClassOf(AFirstObject);
  request.FirstObject = AFirstObject;
  return Run(request, FMergers.value(request.ClassifierClass));
}

bool TOVLObjectsMerger::MergePanelNames(TBaseClassifierItem* APanelName) {
  TOVLMergeDialogRequest request;
  // This kind makes OVLCheckMergeChoice refuse a missing item by itself, even when a filter is
  // present.
  request.Kind = TOVLMergeDialogKind::PanelNames;
  request.ClassifierClass = BookClassOf(APanelName);
  request.FirstObject = APanelName;
  return Run(request, FMergers.value(request.ClassifierClass));
}

bool TOVLObjectsMerger::MergeTESNEnterprises(TBaseClassifierItem* AFirstTESNEnterprise) {
  // The request is filled by position: kind, book, filter, group caption, the captions of the main
  // and merged items, the item chosen beforehand. The filter supplies the error texts, as the
  // message book has no entry for this class at start-up.
  return Run(
      {TOVLMergeDialogKind::Objects, TOVLTESNEnterprises::ClassInfo(), TESNEnterpriseFilter, u"Предприятия"_s,
       u"Основное предприятие"_s, u"Объединяемое предприятие"_s, AFirstTESNEnterprise},
      Make<TOVLTESNEnterpiseMerger>);
}

bool TOVLObjectsMerger::MergeOrganizations(TBaseClassifierItem* AFirstOrganization) {
  return Run({TOVLMergeDialogKind::Objects, TOVLOrganizations::ClassInfo(), OrganizationFilter,
              u"Организации"_s, u"Основная организация"_s, u"Объединяемая организация"_s, AFirstOrganization},
             Make<TOVLOrganizationMerger>);
}

bool TOVLObjectsMerger::MergeEquipmentGroups(TBaseClassifierItem* AFirstEquipmentGroup) {
  return Run(
      {TOVLMergeDialogKind::Objects, TOVLEquipmentGroups::ClassInfo(), EquipmentGroupFilter,
       u"Комплексы оборудования"_s, u"Основной комплекс"_s, u"Объединяемый комплекс"_s, AFirstEquipmentGroup},
      Make<TOVLEquipmentGroupMerger>);
}

bool TOVLObjectsMerger::MergeEnergyObjectTypes(TBaseClassifierItem* AFirstEnergyObjectType) {
  return Run({TOVLMergeDialogKind::Objects, TOVLEnergyObjectTypes::ClassInfo(), EnergyObjectTypeFilter,
              u"Типы энергообъектов"_s, u"Основной тип"_s, u"Объединяемый тип"_s, AFirstEnergyObjectType},
             Make<TOVLEnergyObjectTypeMerger>);
}

bool TOVLObjectsMerger::MergeEnergyObjects(TBaseClassifierItem* AFirstEnergyObject) {
  // The empty braces leave out the filter and the captions. The errors for a missing or repeated
  // choice come from OwnDialogTexts through the kind.
  return Run({TOVLMergeDialogKind::EnergyObjects,
              TOVLEnergyObjects::ClassInfo(),
              {},
              {},
              {},
              {},
              AFirstEnergyObject},
             Make<TOVLEnergyObjectsMerger>);
}

bool TOVLObjectsMerger::MergePrimaryEquipments(TBaseClassifierItem* AFirstPrimaryEquipment) {
  return Run({TOVLMergeDialogKind::PrimaryEquipments,
              TOVLPrimaryEquipments::ClassInfo(),
              {},
              {},
              {},
              {},
              AFirstPrimaryEquipment},
             Make<TOVLPrimaryEquipmentMerger>);
}

bool TOVLObjectsMerger::MergeSecondEquipments(TBaseClassifierItem* AFirstSecondEquipment) {
  // The kind also brings in the rule that both functions share one panel, which stands in for a
  // filter.
  return Run({TOVLMergeDialogKind::SecondEquipments,
              TOVLSecondEquipments::ClassInfo(),
              {},
              {},
              {},
              {},
              AFirstSecondEquipment},
             Make<TOVLSecondEquipmentMerger>);
}

bool TOVLObjectsMerger::MergeSecondEquipmentPanels(TBaseClassifierItem* AFirstPanel) {
  // Here the kind adds the rule that both devices belong to one energy object.
  return Run({TOVLMergeDialogKind::SecondEquipmentPanels,
              TOVLSecondEquipmentPanels::ClassInfo(),
              {},
              {},
              {},
              {},
              AFirstPanel},
             Make<TOVLSecondEquipmentPanelMerger>);
}
