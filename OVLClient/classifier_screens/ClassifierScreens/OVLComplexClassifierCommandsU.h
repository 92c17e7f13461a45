#pragma once

// The commands the complex books share (create, copy, undo, expand and collapse, export, edit element)
// and the command sets of energy objects and primary equipment. They act on the active complex page;
// without one they do nothing.

#include "ClassifierScreens/OVLClassifierCommandsU.h"

class TCustomComplexPageForm;

TCustomComplexPageForm* OVLActiveComplexPage();
// The selected item of the active complex page; none without one.
TBaseClassifierItem* OVLActiveComplexItem();

// Creates through CreateNewItem, keeps the new item in sight (the filter goes off when it would hide
// it) and selects it.
class TOVLComplexClassifierCreateNewItemCommand : public TOVLHSimpleClassifierExtendedHintCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierCreateNewActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_CREATE_ROOT_16X16"); }
  void Execute() override;

 protected:
  void InitializeCaption() override;
  // Creates, adds and saves the item; the book's command may push its own undo record.
  virtual TBaseClassifierItem* CreateNewItem(TCustomComplexPageForm* APageForm) = 0;
};

class TOVLComplexClassifierUndoCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHUndoCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_UNDO_ACTION_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLComplexClassifierExpandAllCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierExpandAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPAND_ALL_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLComplexClassifierCollapseAllCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLHSimpleClassifierCollapseAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_COLLAPSE_ALL_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLHComplexClassifierExportToExcelItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLHComplexClassifierExportToExcelActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_EXCEL_16X16"); }

 protected:
  bool ToExcel() const override { return true; }
  QAbstractItemView* GetView() const override;
};

class TOVLHComplexClassifierExportToHtmlItemCommand : public TOVLClassifierExportCommand {
 public:
  QUuid ActionID() const override { return COVLHComplexClassifierExportToHTMLActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_TO_HTML_16X16"); }

 protected:
  bool ToExcel() const override { return false; }
  QAbstractItemView* GetView() const override;
};

// Opens the selected item in the modal page window of its own book, then empties the undo stack.
class TOVLComplexClassifierEditElementCommand : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLEditElementCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EDIT_16X16"); }
  bool Enabled() const override { return DoGetEnabled(OVLActiveComplexItem()); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
  virtual bool DoGetEnabled(TBaseClassifierItem* AnItem) const = 0;
};

// The copy of the selected item of exactly class T: " копия" appended, a new GUID, saved with its link
// rows, an add record pushed.
class TOVLComplexClassifierCopyCommandBase : public TOVLHSimpleClassifierCopyCommand {
 public:
  bool Enabled() const override;
  void Execute() override;

 protected:
  virtual TClass ItemClass() const = 0;
};

template <class T>
class TOVLComplexClassifierCopyCommand final : public TOVLComplexClassifierCopyCommandBase {
 protected:
  TClass ItemClass() const override { return T::ClassInfo(); }
};

// The merge of the selected item of class AItemClass through AMerge; the undo stack is emptied after.
class TOVLComplexClassifierMergeWithCommand : public TOVLHSimpleClassifierMergeWithCommand {
 public:
  bool Enabled() const override;
  void Execute() override;

 protected:
  virtual TClass ItemClass() const = 0;
  virtual bool Merge(TBaseClassifierItem* AnItem) = 0;
};

// The toolbar of a complex book, in its fixed order.
template <class TCreate, class TDelete, class TItem, class TMerge, class TEdit>
void OVLBuildComplexBookCommands(TCustomContextCommandGroup* ARoot) {
  ARoot->CreateCommand<TCreate>();
  ARoot->CreateCommand<TDelete>();
  ARoot->CreateCommand<TOVLComplexClassifierCopyCommand<TItem>>();
  ARoot->CreateCommand<TMerge>();
  ARoot->CreateCommand<TOVLComplexClassifierUndoCommand>();
  ARoot->CreateCommand<TOVLComplexClassifierExpandAllCommand>();
  ARoot->CreateCommand<TOVLComplexClassifierCollapseAllCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierReloadCommand>();
  auto* exports = ARoot->CreateCommandGroup<TOVLHSimpleExportCommandGroup>();
  exports->CreateCommand<TOVLHComplexClassifierExportToExcelItemCommand>();
  exports->CreateCommand<TOVLHComplexClassifierExportToHtmlItemCommand>();
  ARoot->CreateCommand<TEdit>();
}

// ---- energy objects

class TOVLEnergyObjectsCreateNewItemCommand final : public TOVLComplexClassifierCreateNewItemCommand {
 public:
  QUuid ActionID() const override { return COVLEnergyObjectsCreateNewItemActionID; }
  // A sub-system, an organisation, or the list tab.
  bool Enabled() const override;

 protected:
  TBaseClassifierItem* CreateNewItem(TCustomComplexPageForm* APageForm) override;
};

class TOVLEnergyObjectsDeleteItemCommand final : public TOVLComplexClassifierDeleteItemCommand {
 public:
  QUuid ActionID() const override { return COVLEnergyObjectsDeleteItemActionID; }
  bool Enabled() const override;

 protected:
  void SelectItemBeforeDelete(TBaseClassifierItem* AnItem) override;
};

class TOVLEnergyObjectsMergeWithCommand final : public TOVLComplexClassifierMergeWithCommand {
 protected:
  TClass ItemClass() const override;
  bool Merge(TBaseClassifierItem* AnItem) override;
};

class TOVLEnergyObjectEditElementCommand final : public TOVLComplexClassifierEditElementCommand {
 protected:
  bool DoGetEnabled(TBaseClassifierItem* AnItem) const override;
};

class TOVLEnergyObjectsUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLEnergyObjectsUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass();
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};

// ---- primary equipment

class TOVLPrimaryEquipmentsCreateNewItemCommand final : public TOVLComplexClassifierCreateNewItemCommand {
 public:
  QUuid ActionID() const override { return COVLPrimaryEquipmentsCreateNewItemActionID; }
  // Not on the management tab; an energy object selected, or the list tab.
  bool Enabled() const override;

 protected:
  // Under a selected energy object the link row is written with the item, in one transaction.
  TBaseClassifierItem* CreateNewItem(TCustomComplexPageForm* APageForm) override;
};

class TOVLPrimaryEquipmentsDeleteItemCommand final : public TOVLComplexClassifierDeleteItemCommand {
 public:
  QUuid ActionID() const override { return COVLPrimaryEquipmentsDeleteItemActionID; }
  bool Enabled() const override;

 protected:
  void OnBeforeDelete(TBaseClassifierItem* AnItem) override;
  void SelectItemBeforeDelete(TBaseClassifierItem* AnItem) override;
};

class TOVLPrimaryEquipmentsMergeWithCommand final : public TOVLComplexClassifierMergeWithCommand {
 protected:
  TClass ItemClass() const override;
  bool Merge(TBaseClassifierItem* AnItem) override;
};

class TOVLPrimaryEquipmentEditElementCommand final : public TOVLComplexClassifierEditElementCommand {
 protected:
  bool DoGetEnabled(TBaseClassifierItem* AnItem) const override;
};

class TOVLPrimaryEquipmentsUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLPrimaryEquipmentsUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass();
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
