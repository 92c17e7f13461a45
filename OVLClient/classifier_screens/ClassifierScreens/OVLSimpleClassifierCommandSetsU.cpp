/*
 * Gives each classifier book its set of context commands and carries out the commands that add,
 * merge and sort items. OVLRegisterBookCommandSet creates a runtime class for the book and
 * registers a factory for it; the helper that factory makes fills the command group according to
 * the kind named in the page descriptor. The commands work on the active page and its focused or
 * selected items: additions are recorded for undo, while merges clear the undo stack. Class
 * records live in static containers for the whole run, so a book registered again gets the same
 * class.
 */
#include "ClassifierScreens/OVLSimpleClassifierCommandSetsU.h"

#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

void RefreshCommands() { OVLPageFormController()->RefreshCommands(); }

// A missing page or tree view is accepted and nothing happens. A data source of another type gets
// no DataChanged, but the tree is expanded all the same.
void AnnounceTreeChange(TCustomTreeListPageForm* APage) {
  if (!APage || !APage->GetTreeView()) return;
  if (auto* source =
          qobject_cast<TOVLCustomSimpleHierarchyClassifierDataSource*>(APage->GetTreeView()->DataSource()))
    source->DataChanged();
  APage->ExpandTreeView();
}

// The merge of a tree book; the undo stack goes whether the user merged or cancelled.
using TTreeMerge = bool (TOVLObjectsMerger::*)(TBaseClassifierItem*);
// The merge method is a template argument because CreateCommand is given only a type: each merge
// thus becomes a command class of its own with no state to pass in.
template <TTreeMerge AMerge>
class TTreeMergeCommand final : public TOVLHSimpleClassifierMergeWithCommand {
 public:
  void Execute() override {
    TCustomTreeListPageForm* page = OVLActiveTreePage();
    TBaseClassifierItem* item = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
    // Page and item come from separate lookups, so their books are compared before merging.
    // Leaving here happens before TAfter exists, and the undo stack is kept.
    if (!page || !item || page->GetServicedClass() != item->GetClassifier()->ClassType()) return;
    // The clean-up sits in a destructor so that it runs after the merge however it ends, by a
    // result of either kind or by an exception. The merge's answer is therefore not looked at.
    struct TAfter {
      TTreeMergeCommand* Command;
      TCustomTreeListPageForm* Page;
      ~TAfter() {
        Command->ClearUndo();
        AnnounceTreeChange(Page);
      }
    } after{this, page};
    (OVLObjectsMerger()->*AMerge)(item);
  }
};

// The book is matched by exact class. A book outside these four gets no merge command, and the
// rest of its set is built as usual.
void BuildTreeMergeCommand(TCustomContextCommandGroup* ARoot, TClass ABook) {
  if (ABook == TOVLEnergyObjectTypes::ClassInfo())
    ARoot->CreateCommand<TTreeMergeCommand<&TOVLObjectsMerger::MergeEnergyObjectTypes>>();
  else if (ABook == TOVLEquipmentGroups::ClassInfo())
    ARoot->CreateCommand<TTreeMergeCommand<&TOVLObjectsMerger::MergeEquipmentGroups>>();
  else if (ABook == TOVLTESNEnterprises::ClassInfo())
    ARoot->CreateCommand<TTreeMergeCommand<&TOVLObjectsMerger::MergeTESNEnterprises>>();
  else if (ABook == TOVLOrganizations::ClassInfo())
    ARoot->CreateCommand<TTreeMergeCommand<&TOVLObjectsMerger::MergeOrganizations>>();
}

// The common end of the tree sets that BuildCommands writes out itself. ASorted adds the up and
// down commands, for books whose items the user can order.
void BuildTreeTail(TCustomContextCommandGroup* ARoot, bool ASorted) {
  ARoot->CreateCommand<TOVLHSimpleClassifierExpandAllCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierCollapseAllCommand>();
  if (ASorted) {
    ARoot->CreateCommand<TOVLSortedTreeUpCommand>();
    ARoot->CreateCommand<TOVLSortedTreeDownCommand>();
  }
  ARoot->CreateCommand<TOVLHSimpleClassifierReloadCommand>();
  auto* exports = ARoot->CreateCommandGroup<TOVLHSimpleExportCommandGroup>();
  exports->CreateCommand<TOVLHSimpleClassifierExportToExcelItemCommand>();
  exports->CreateCommand<TOVLHSimpleClassifierExportToHtmlItemCommand>();
}

// One set class per book; the class answers the name its descriptor gives.
class TBookCommandSet final : public TCustomUIHelper {
 public:
  TBookCommandSet(TClass ASelf, TOVLSimpleCommandSet AKind, TClass ABook, TClass ATarget)
      : TCustomUIHelper(ATarget), FSelf(ASelf), FKind(AKind), FBook(ABook) {}
  // One C++ class stands for many runtime classes, so the class is carried per object. FSelf
  // points to a record kept by OVLRegisterBookCommandSet, which outlives the helper.
  TClass ClassType() const override { return FSelf; }

  // Some kinds hand the work to a ready-made helper for the same target class. That helper is a
  // temporary, gone at the end of the statement; what remains is what it put into ARoot. The other
  // kinds list their commands here: TreeMerged for TOVLEquipmentGroups gives create, create child,
  // delete, MergeEquipmentGroups, undo and then the tail without up and down.
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override {
    switch (FKind) {
      case TOVLSimpleCommandSet::Flat:
        TOVLSimpleClassifierCollectionUIHelper(FTargetClass).BuildCommands(ARoot, AContext);
        break;
      case TOVLSimpleCommandSet::FlatMerged:
        TOVLSimpleClassifierMergedCollectionUIHelper(FTargetClass).BuildCommands(ARoot, AContext);
        break;
      case TOVLSimpleCommandSet::PanelNames: {
        TPanelNamesSet(FTargetClass).BuildCommands(ARoot, AContext);
        break;
      }
      case TOVLSimpleCommandSet::Tree:
        TOVLHSimpleClassifierCollectionUIHelper(FTargetClass).BuildCommands(ARoot, AContext);
        break;
      case TOVLSimpleCommandSet::TreeMerged:
        ARoot->CreateCommand<TOVLHSimpleClassifierCreateNewCommand>();
        ARoot->CreateCommand<TOVLHSimpleClassifierCreateNewChildCommand>();
        ARoot->CreateCommand<TOVLHSimpleClassifierDeleteItemCommand>();
        BuildTreeMergeCommand(ARoot, FBook);
        ARoot->CreateCommand<TOVLHSimpleClassifierUndoCommand>();
        BuildTreeTail(ARoot, false);
        break;
      case TOVLSimpleCommandSet::TESNEnterprises:
        ARoot->CreateCommand<TOVLTESNEnterpriseCreateTESRoot>();
        ARoot->CreateCommand<TOVLTESNEnterpriseCreateTESChild>();
        ARoot->CreateCommand<TOVLTESNEnterpriseCreateEnterprise>();
        ARoot->CreateCommand<TOVLHSimpleClassifierDeleteItemCommand>();
        BuildTreeMergeCommand(ARoot, FBook);
        ARoot->CreateCommand<TOVLHSimpleClassifierUndoCommand>();
        BuildTreeTail(ARoot, true);
        break;
      case TOVLSimpleCommandSet::Organizations:
        ARoot->CreateCommand<TOVLOrganizationCreateItemCommand>();
        ARoot->CreateCommand<TOVLOrganizationCreateChildItemCommand>();
        ARoot->CreateCommand<TOVLHSimpleClassifierDeleteItemCommand>();
        BuildTreeMergeCommand(ARoot, FBook);
        // Organizations need their own undo command, since restoring one item's type has to be
        // carried down to its whole branch.
        ARoot->CreateCommand<TOVLOrganizationUndoCommand>();
        BuildTreeTail(ARoot, true);
        break;
    }
  }

 private:
  // The flat set with the factory names' own merge in the merge slot.
  class TPanelNamesSet final : public TOVLSimpleClassifierCollectionUIHelper {
   public:
    using TOVLSimpleClassifierCollectionUIHelper::TOVLSimpleClassifierCollectionUIHelper;

   protected:
    void BuildMergeCommand(TCustomContextCommandGroup* ARoot) override {
      ARoot->CreateCommand<TOVLPanelNamesMergeWithCommand>();
    }
  };

  TClass FSelf;
  TOVLSimpleCommandSet FKind;
  TClass FBook;
};

TOVLTESNEnterprise* FocusedPowerSystem() {
  return ObjectCast<TOVLTESNEnterprise>(TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem());
}

// Null when no tree page is active or the active one shows another book, so callers need only one
// test before they add items.
TCustomTreeListPageForm* ActivePageOf(TClass ABook) {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  return page && page->GetServicedClass() == ABook ? page : nullptr;
}

// A new organization starts with its parent's type. Without a parent organization, as at the top
// of the tree, the type is left as it was created.
void TakeParentType(TBaseHierarchyClassifierItem* AnItem) {
  auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  if (!organization) return;
  if (auto* parent = ObjectCast<TOVLOrganization>(organization->GetParent()))
    organization->SetOrganizationType(parent->GetOrganizationType());
}

void MoveInSortedTree(TOVLHSortedClassifierMoveItemCommand* ACommand, const std::function<void()>& AMove) {
  (void)ACommand;
  // Page and item are read before the move, so the same item can be selected afterwards whatever
  // the move does to the focus.
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  TBaseClassifierItem* item = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
  AMove();
  if (!page || !item) return;
  // The book is sorted first, then the tree is told and expanded, and the item is selected last,
  // when the rows already stand in their new order.
  OVLResortSortedTree(page->GetClassifier());
  AnnounceTreeChange(page);
  page->Select(item);
  RefreshCommands();
}

}  // namespace

namespace {
// The set class of each book, made once for the run.
QHash<TClass, TClass>& SetClassesByBook() {
  static QHash<TClass, TClass> byBook;
  return byBook;
}
}  // namespace

void OVLUnregisterBookCommandSet(const TOVLSimplePageDescriptor& ADescriptor) {
  // An unknown book yields null and nothing is done. The map entry stays, so registering the book
  // again finds the same class.
  if (TClass self = SetClassesByBook().value(ADescriptor.BookClass)) TCustomUIHelper::Unregister(self);
}

void OVLRegisterBookCommandSet(const TOVLSimplePageDescriptor& ADescriptor) {
  // A deque, because adding at its end leaves existing elements where they are. Pointers to these
  // records are held in the map and by the helpers; a vector could move the records when it grows.
  static std::deque<TClassInfo> classes;
  QHash<TClass, TClass>& byBook = SetClassesByBook();
  TClass self = byBook.value(ADescriptor.BookClass);
  // The class record, with its name and parent, is made at the book's first registration. Later
  // calls reuse it and take only the command kind afresh.
  if (!self) {
    TClass parent = TCustomUIHelper::ClassInfo();
    // Chooses only the runtime parent of the new class. The commands don't follow from it:
    // TESNEnterprises has the plain tree parent, yet gets up and down because BuildCommands adds
    // them by kind.
    switch (ADescriptor.Commands) {
      case TOVLSimpleCommandSet::Flat:
      case TOVLSimpleCommandSet::PanelNames:
        parent = TOVLSimpleClassifierCollectionUIHelper::ClassInfo();
        break;
      case TOVLSimpleCommandSet::FlatMerged:
        parent = TOVLSimpleClassifierMergedCollectionUIHelper::ClassInfo();
        break;
      case TOVLSimpleCommandSet::Tree:
      case TOVLSimpleCommandSet::TreeMerged:
      case TOVLSimpleCommandSet::TESNEnterprises:
        parent = TOVLHSimpleClassifierCollectionUIHelper::ClassInfo();
        break;
      case TOVLSimpleCommandSet::Organizations:
        parent = TOVLHSortedClsCollectionUIHelper::ClassInfo();
        break;
    }
    self = &classes.emplace_back(ADescriptor.CommandSetClassName, parent);
    byBook.insert(ADescriptor.BookClass, self);
  }
  const TOVLSimpleCommandSet kind = ADescriptor.Commands;
  const TClass book = ADescriptor.BookClass;
  // Taken out first, so that a repeated call replaces the book's registration instead of adding a
  // second one.
  TCustomUIHelper::Unregister(self);
  // The factory is called later, so it captures copies of the kind and the book and doesn't depend
  // on ADescriptor still existing.
  UIHelperFactory()->RegisterHelper(self, book, [self, kind, book](TClass ATargetClass) {
    return std::make_unique<TBookCommandSet>(self, kind, book, ATargetClass);
  });
}

void TOVLPanelNamesMergeWithCommand::Execute() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  QList<int> records;
  // With no selection the command ends before TAfter is set up, and the undo stack survives.
  if (!page || !page->TryGetSelectedItems(records)) return;
  struct TAfter {
    TCustomGridPageForm* Page;
    ~TAfter() {
      OVLUndoController()->Clear();
      RefreshCommands();
      if (auto* source =
              qobject_cast<TOVLCustomSimpleClassifierDataSource*>(Page->GetGridView()->DataSource()))
        source->DataChanged();
    }
  } after{page};
  // Only the first selected record is passed on. This relies on TryGetSelectedItems delivering at
  // least one index whenever it answers true.
  OVLObjectsMerger()->MergePanelNames(page->GetClassifier()->GetItem(records.first()));
}

bool TOVLTESNEnterpriseCreateTESRoot::Enabled() const {
  if (!ActivePageOf(TOVLTESNEnterprises::ClassInfo())) return false;
  TOVLTESNEnterprise* focused = FocusedPowerSystem();
  // Nothing focused is fine here, so the first item can be added to an empty tree. A child, in
  // contrast, needs a focused parent; in both commands a focused enterprise rules the addition
  // out.
  return !focused || !focused->GetIsEnterprise();
}

bool TOVLTESNEnterpriseCreateTESChild::Enabled() const {
  TOVLTESNEnterprise* focused = FocusedPowerSystem();
  return focused && !focused->GetIsEnterprise();
}

void TOVLTESNEnterpriseCreateTESChild::DoInitialize(int AParam) {
  TOVLHSimpleClassifierCreateNewChildCommand::DoInitialize(AParam);
  // IsEnterprise makes two commands out of this class, one adding a network enterprise and one a
  // subordinate power system. The hint is set after the base's initialisation so that it has the
  // last word.
  FHint = IsEnterprise() ? u"Добавить предприятие электрических сетей"_s
                         : u"Добавить подчиненную энергосистему"_s;
}

void TOVLTESNEnterpriseCreateTESChild::Execute() {
  TCustomTreeListPageForm* page = ActivePageOf(TOVLTESNEnterprises::ClassInfo());
  if (!page) return;
  // Remembered before the attempt to add: if no item comes back, editing returns to the one that
  // was focused.
  TBaseClassifierItem* focused = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
  TBaseHierarchyClassifierItem* added = TOVLUIClassifierExtension::AddChildHierarchyClassifierItem();
  if (!added) {
    if (focused) OVLSelectForEditing(page, focused);
    return;
  }
  // The filter goes off before the new item is selected, since a filtered tree might not show an
  // item whose fields are still blank.
  TurnOffActiveFormFilter();
  // The flag is set before the addition is recorded for undo and before the item is opened for
  // editing, so both meet it already as an enterprise.
  if (IsEnterprise())
    if (auto* enterprise = ObjectCast<TOVLTESNEnterprise>(added)) enterprise->SetIsEnterprise(true);
  OVLUndoController()->AddAddUndoAction(added);
  RefreshCommands();
  OVLSelectForEditing(page, added);
}

void TOVLOrganizationCreateItemCommand::Execute() {
  TCustomTreeListPageForm* page = ActivePageOf(TOVLOrganizations::ClassInfo());
  if (!page) return;
  TBaseHierarchyClassifierItem* added = TOVLUIClassifierExtension::AddRootHierarchyClassifierItem();
  // Unlike the child command, a failed addition simply ends here and the focus isn't touched.
  if (!added) return;
  TurnOffActiveFormFilter();
  TakeParentType(added);
  OVLUndoController()->AddAddUndoAction(added);
  RefreshCommands();
  OVLSelectForEditing(page, added);
}

void TOVLOrganizationCreateChildItemCommand::Execute() {
  TCustomTreeListPageForm* page = ActivePageOf(TOVLOrganizations::ClassInfo());
  if (!page) return;
  TBaseClassifierItem* focused = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
  TBaseHierarchyClassifierItem* added = TOVLUIClassifierExtension::AddChildHierarchyClassifierItem();
  if (!added) {
    if (focused) OVLSelectForEditing(page, focused);
    return;
  }
  TurnOffActiveFormFilter();
  TakeParentType(added);
  OVLUndoController()->AddAddUndoAction(added);
  RefreshCommands();
  OVLSelectForEditing(page, added);
}

// Runs after an undo and brings the branch below the processed item back in line with its type.
// Items of other classes are ignored.
void TOVLOrganizationUndoCommand::OnAfterUndo(TBaseClassifierItem* AProcessedItem) {
  auto* organization = ObjectCast<TOVLOrganization>(AProcessedItem);
  if (!organization) return;
  // Held in a std::function because the lambda calls itself by name. It captures by reference,
  // which is sound as it is used only within this call.
  const std::function<void(TBaseHierarchyClassifierItem*)> down = [&](TBaseHierarchyClassifierItem* ANode) {
    for (int i = 0; i < ANode->GetChildCount(); ++i) {
      // The cast is unchecked: it relies on the organizations tree holding nothing but
      // TOVLOrganization nodes.
      auto* child = static_cast<TOVLOrganization*>(ANode->GetChild(i));
      // Only a child whose type differs is changed and marked modified. The descent goes on below
      // a matching child too, because deeper items may still differ: with type A above, a child A
      // is skipped but its own child B becomes A.
      if (child->GetOrganizationType() != organization->GetOrganizationType()) {
        child->SetOrganizationType(organization->GetOrganizationType());
        child->SetModified(true);
      }
      down(child);
    }
  };
  down(organization);
}

void TOVLSortedTreeUpCommand::Execute() {
  // The base's Execute is named with its class; a plain call would come back to this override and
  // never end.
  MoveInSortedTree(this, [this] { TOVLHSortedClassifierUpItemCommand::Execute(); });
}

void TOVLSortedTreeDownCommand::Execute() {
  MoveInSortedTree(this, [this] { TOVLHSortedClassifierDownItemCommand::Execute(); });
}
