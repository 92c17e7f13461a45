#pragma once

// The command sets of the simple reference-book pages: one set class per book, named as the book's
// descriptor says and built from the shared commands; the power systems, organisations, factory names
// and the merging trees add commands of their own.

#include "ClassifierScreens/OVLClassifierCommandsU.h"

struct TOVLSimplePageDescriptor;

// Registers the set of the descriptor's book, and takes it out again.
void OVLRegisterBookCommandSet(const TOVLSimplePageDescriptor& ADescriptor);
void OVLUnregisterBookCommandSet(const TOVLSimplePageDescriptor& ADescriptor);

// Merge of factory names: the grid's first selected item as the main one.
class TOVLPanelNamesMergeWithCommand final : public TOVLSimpleClassifierMergeCommand {
 public:
  void Execute() override;
};

// Power systems: a root or sibling power system, a subordinate power system, a subordinate enterprise.
class TOVLTESNEnterpriseCreateTESRoot final : public TOVLHSimpleClassifierCreateNewCommand {
 public:
  QString ResourceID() const override { return QStringLiteral("IDB_TES_CREATE_ROOT_16X16"); }
  bool Enabled() const override;
};

class TOVLTESNEnterpriseCreateTESChild : public TOVLHSimpleClassifierCreateNewChildCommand {
 public:
  QUuid ActionID() const override { return COVLCreateTESChildActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_TES_CREATE_CHILD_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  // The two subordinate commands share their caption; the hint tells them apart.
  void DoInitialize(int AParam) override;
  virtual bool IsEnterprise() const { return false; }
};

class TOVLTESNEnterpriseCreateEnterprise final : public TOVLTESNEnterpriseCreateTESChild {
 public:
  QUuid ActionID() const override { return COVLCreateEnterpriseActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_ENTERPRISE_CREATE_16X16"); }

 protected:
  bool IsEnterprise() const override { return true; }
};

// Organisations: new items take their parent's organisation type.
class TOVLOrganizationCreateItemCommand final : public TOVLHSimpleClassifierCreateNewCommand {
 public:
  QUuid ActionID() const override { return COVLCreateNewItemActionID; }
  void Execute() override;
};

class TOVLOrganizationCreateChildItemCommand final : public TOVLHSimpleClassifierCreateNewChildCommand {
 public:
  QUuid ActionID() const override { return COVLCreateNewChildItemActionID; }
  void Execute() override;
};

// After an undo, the descendants of the restored organisation take its type again.
class TOVLOrganizationUndoCommand final : public TOVLHSimpleClassifierUndoCommand {
 protected:
  void OnAfterUndo(TBaseClassifierItem* AProcessedItem) override;
};

// Up and down in a sorted tree, shown in the new order at once.
class TOVLSortedTreeUpCommand final : public TOVLHSortedClassifierUpItemCommand {
 public:
  void Execute() override;
};
class TOVLSortedTreeDownCommand final : public TOVLHSortedClassifierDownItemCommand {
 public:
  void Execute() override;
};
