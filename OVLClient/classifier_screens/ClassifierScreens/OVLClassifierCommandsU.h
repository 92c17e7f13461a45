#pragma once

// The command sets of the reference-book pages and the commands they share. The per-book sets derive
// from the four base sets and add or replace single commands; the base sets serve no class themselves.
//
//   class TOVLVoltageUIHelper final : public TOVLSimpleClassifierCollectionUIHelper {
//     OVL_CLASS(TOVLVoltageUIHelper)
//    public:
//     using TOVLSimpleClassifierCollectionUIHelper::TOVLSimpleClassifierCollectionUIHelper;
//     static TClass PairClass() { return TOVLVoltageClassifier::ClassInfo(); }
//   };
//
// Commands act on the active page of the page-form controller; one whose page condition fails does
// nothing. Every command that changes data or selection ends by refreshing the commands. Window thread.

#include "ClassifierScreens/OVLClassifierActionIDsU.h"
#include "Shell/ContextCommandU.h"
#include "Shell/UIHelperU.h"

#include <QAbstractItemView>

#include <functional>

class TBaseClassifier;
class TBaseClassifierItem;
class TBaseHierarchyClassifierItem;
class TCustomGridPageForm;
class TCustomTreeListPageForm;
class TOVLGridView;
class TOVLTreeList;

// Writes a view to a file the user picks (Excel or HTML); the shell's export routine is installed here.
using TOVLClassifierViewExporter = std::function<void(QAbstractItemView* AView, bool AToExcel)>;
void OVLSetClassifierViewExporter(TOVLClassifierViewExporter AnExporter);

// Adding items on the active tree page and finding the view the export and expand commands act on.
class TOVLUIClassifierExtension final {
 public:
  static TBaseHierarchyClassifierItem* AddRootHierarchyClassifierItem();
  // None, after the refusal message, below an unsaved item or one without a short name.
  static TBaseHierarchyClassifierItem* AddChildHierarchyClassifierItem();
  static TOVLGridView* GetCurrentGrid();
  static TOVLTreeList* GetCurrentTreeView();
  static TBaseHierarchyClassifierItem* GetCurrentHierarchyClassifierItem();
};

// The active page as a grid or tree page, and its book; none otherwise.
TCustomGridPageForm* OVLActiveGridPage();
TCustomTreeListPageForm* OVLActiveTreePage();
// Focuses the item's row and opens its identifier cell, as after an add: what is typed next fills it in.
void OVLSelectForEditing(TCustomTreeListPageForm* APage, TBaseClassifierItem* AnItem);
TBaseClassifier* OVLActiveClassifier();

// Hint: the caption, a blank, then the item-hint part of the active page's book.
class TOVLSimpleClassifierExtendedHintCommand : public TCustomContextCommand {
 protected:
  void DoInitialize(int AParam) override;
  virtual void InitializeCaption() = 0;
};
using TOVLHSimpleClassifierExtendedHintCommand = TOVLSimpleClassifierExtendedHintCommand;

// --- flat commands

class TOVLSimpleClassifierCreateNewCommand : public TOVLSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierCreateNewActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_CREATE_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
};

class TOVLSimpleClassifierDeleteCommand : public TOVLSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierDeleteActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_DELETE_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
};

class TOVLSimpleClassifierMergeCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierMergeActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_MERGE_OBJECTS_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLSimpleClassifierUndoCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierUndoActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_UNDO_ACTION_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLSimpleClassifierReloadCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierReloadActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_RELOAD_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLSimpleExportCommandGroup : public TCustomContextCommandGroup {
 public:
  using TCustomContextCommandGroup::TCustomContextCommandGroup;
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_16X16"); }

 protected:
  void DoInitialize(int AParam) override;
};
using TOVLHSimpleExportCommandGroup = TOVLSimpleExportCommandGroup;

// An export of the view that GetView finds (none: nothing happens).
class TOVLClassifierExportCommand : public TCustomContextCommand {
 public:
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
  virtual bool ToExcel() const = 0;
  virtual QAbstractItemView* GetView() const = 0;
};

class TOVLSimpleClassifierExportToExcelItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierExportToExcelActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_EXCEL_16X16"); }

 protected:
  bool ToExcel() const override { return true; }
  QAbstractItemView* GetView() const override;
};

class TOVLSimpleClassifierExportToHtmlItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLSimpleClassifierExportToHTMLActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_HTML_16X16"); }

 protected:
  bool ToExcel() const override { return false; }
  QAbstractItemView* GetView() const override;
};

// --- tree commands

class TOVLHSimpleClassifierCreateNewCommand : public TOVLHSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierCreateNewActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_CREATE_ROOT_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
};

class TOVLHSimpleClassifierCreateNewChildCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierCreateNewChildActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_CREATE_CHILD_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLHSimpleClassifierDeleteItemCommand : public TOVLHSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierDeleteActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_DELETE_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
};

class TOVLHSimpleClassifierUndoCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHUndoCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_UNDO_ACTION_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
  // After the undo, with the item it returned or none.
  virtual void OnAfterUndo(TBaseClassifierItem* AProcessedItem) { (void)AProcessedItem; }
};

class TOVLHSimpleClassifierExpandAllCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierExpandAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPAND_ALL_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLHSimpleClassifierCollapseAllCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierCollapseAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_COLLAPSE_ALL_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLHSimpleClassifierReloadCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHReloadCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_RELOAD_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLHSimpleClassifierExportToExcelItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierExportToExcelActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_EXCEL_16X16"); }

 protected:
  bool ToExcel() const override { return true; }
  QAbstractItemView* GetView() const override;
};

class TOVLHSimpleClassifierExportToHtmlItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierExportToHTMLActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_HTML_16X16"); }

 protected:
  bool ToExcel() const override { return false; }
  QAbstractItemView* GetView() const override;
};

class TOVLHSortedClassifierMoveItemCommand : public TCustomContextCommand {
 public:
  void Execute() override;

 protected:
  virtual bool MoveDown() const = 0;
  TOVLTreeList* GetActiveTreeList() const;
};

class TOVLHSortedClassifierUpItemCommand : public TOVLHSortedClassifierMoveItemCommand {
 public:
  QUuid ActionID() const override { return COVLUpCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_UP_16X16"); }

 protected:
  void DoInitialize(int AParam) override;
  bool MoveDown() const override { return false; }
};

class TOVLHSortedClassifierDownItemCommand : public TOVLHSortedClassifierMoveItemCommand {
 public:
  QUuid ActionID() const override { return COVLDownCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_DOWN_16X16"); }

 protected:
  void DoInitialize(int AParam) override;
  bool MoveDown() const override { return true; }
};

// Every book that uses it supplies Execute (usually: the merger, then ClearUndo).
class TOVLHSimpleClassifierMergeWithCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierMergeWithActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_MERGE_OBJECTS_16X16"); }
  bool Enabled() const override;

 protected:
  void DoInitialize(int AParam) override;
  void ClearUndo();
};

class TOVLHSimpleClassifierCopyCommand : public TOVLHSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLHCopyCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_COPY_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
  void InitializeCaption() override;
};

// --- building blocks of the complex books

// Deletes the selected item of the active page with a complex delete record (it keeps the links). The
// link rows OnBeforeDelete removes and the item's row go in one transaction: a refused delete leaves
// both, and no record.
class TOVLComplexClassifierDeleteItemCommand : public TOVLHSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierDeleteActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_DELETE_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
  // After the confirmation, inside the transaction, just before the row goes; rows only.
  virtual void OnBeforeDelete(TBaseClassifierItem* AnItem) { (void)AnItem; }
  // The page moves its selection to the item's neighbour.
  virtual void SelectItemBeforeDelete(TBaseClassifierItem* AnItem) { (void)AnItem; }
};

// --- sets

class TOVLSimpleClassifierCollectionUIHelper : public TCustomUIHelper {
  OVL_CLASS(TOVLSimpleClassifierCollectionUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;

 protected:
  // Between delete and undo: nothing here, merge in the merged set.
  virtual void BuildMergeCommand(TCustomContextCommandGroup* ARoot) { (void)ARoot; }
};

class TOVLSimpleClassifierMergedCollectionUIHelper : public TOVLSimpleClassifierCollectionUIHelper {
  OVL_CLASS(TOVLSimpleClassifierMergedCollectionUIHelper)
 public:
  using TOVLSimpleClassifierCollectionUIHelper::TOVLSimpleClassifierCollectionUIHelper;

 protected:
  void BuildMergeCommand(TCustomContextCommandGroup* ARoot) override;
};

class TOVLHSimpleClassifierCollectionUIHelper : public TCustomUIHelper {
  OVL_CLASS(TOVLHSimpleClassifierCollectionUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};

class TOVLHSortedClsCollectionUIHelper : public TOVLHSimpleClassifierCollectionUIHelper {
  OVL_CLASS(TOVLHSortedClsCollectionUIHelper)
 public:
  using TOVLHSimpleClassifierCollectionUIHelper::TOVLHSimpleClassifierCollectionUIHelper;
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
