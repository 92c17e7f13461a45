#pragma once

// The shared routines of the screens that work on widgets: combo boxes filled with items, tree-list
// filtering and search, clearing and enabling the input controls of a form, the export of grids and tree
// lists to Excel and HTML, and adding organisations to an authority list. The routines that need no
// widgets (display texts, item tests, item lists, the simple comparison) are in
// "Classifiers/OVLFunctionsU.h". No state; window thread only.
//
//   OVLFillComboBox(cmbExecution, true, *OVLGetItemList(*executions), card->GetExecution());
//   OVLFilterTreeList(tree, [&](const QModelIndex& ANode) { return filter.Accepts(OVLNodeItem(ANode)); });
//   OVLSelectTreeListNode(tree, item);
//   OVLExportToExcel(grid);                                 // asks for the file, then writes it

#include "Classifiers/OVLFunctionsU.h"

#include <QList>
#include <QModelIndex>
#include <QString>

#include <functional>
#include <memory>

class QAbstractItemView;
class QAction;
class QComboBox;
class QObject;
class QWidget;
class TOVLGridView;
class TOVLTreeList;

// ---- combo boxes -----------------------------------------------------------------------------------

// Lines with the display texts of AnItemList's items (first "-" for none with AnAllowNullFlag), and the
// line of AnItem selected (no line when it is absent). A box that already holds exactly these lines keeps
// them, so a refill does not disturb an open drop-down.
void OVLFillComboBox(QComboBox* AComboBox, bool AnAllowNullFlag, const IBaseClassifierItemList& AnItemList,
                     const TBaseClassifierItem* AnItem);
// The item of the selected line; none for the "-" line and without a selection.
TBaseClassifierItem* OVLComboBoxItem(const QComboBox* AComboBox);

// ---- tree lists ------------------------------------------------------------------------------------

// Nodes are indexes of the tree list's data source (column 0).
using TOVLTreeListFilterFunc = std::function<bool(const QModelIndex& ANode)>;
bool DefaultTreeListFilter(const QModelIndex& ANode);
// The reference-book item of a node (the data source's item role); none when it has none.
TBaseClassifierItem* OVLNodeItem(const QModelIndex& ANode);

// Shows a node when one of its children is shown, else when AFilterProc accepts it (it is not asked for
// a node with a shown child); the tree is redrawn once.
void OVLFilterTreeList(TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc);
// Every node is shown exactly when AFilterProc accepts it, whatever its parents and children (a hidden
// node still hides its subtree).
void OVLFilterTreeList2(TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc);
// The first node, a parent before its children, that AFilterProc accepts; invalid when none does.
QModelIndex OVLFindTreeListNode(const TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc);
// Focuses the first node of AnItem, its parents expanded, in the first column; none focuses nothing.
void OVLSelectTreeListNode(TOVLTreeList* ATreeList, const TBaseClassifierItem* AnItem);

// ---- input controls --------------------------------------------------------------------------------

// Empties an edit (text and tool tip), a combo box (no selection), a date edit, a check box, a memo or
// a popup edit; other objects are left alone.
void OVLClearInputControl(QObject* AComponent);
// Every input control on the form (the inner parts of a control are the control's own).
void OVLClearInputControls(QWidget* AForm);
void OVLClearInputControls(const QList<QWidget*>& AnEdits);
// Edits and memos turn read-only when disabled (so their text can still be selected and copied) and take
// the window colours when enabled, the button-face colour with grey text when disabled; a date edit is
// enabled or disabled and coloured the same way; buttons, combo boxes, check boxes, item views and the
// other editors are enabled or disabled; other objects are left alone.
void OVLEnableInputControl(QObject* AComponent, bool AnEnabledValue);
void OVLEnableInputControls(QWidget* AForm, bool AnEnabledValue);
void OVLEnableInputControls(const QList<QWidget*>& AComponents, bool AnEnabledValue);
void OVLEnableActions(const QList<QAction*>& AActions, bool AnEnabledValue);

// ---- screen cursor ---------------------------------------------------------------------------------

// The one busy cursor of the shell's long view operations (filtering, restoring a selection): busy
// shows the hourglass until the next call with false; repeated calls do not nest, and the waits that
// other code brackets itself keep their own count.
void OVLSetScreenCursorBusy(bool ABusy);

// ---- export ----------------------------------------------------------------------------------------

// Asks for a file through the file-dialog service ("Файлы Excel (*.xlsx)", overwrite confirmed) and
// writes what the grid or tree list shows: every row, every node (expanded or not), typed cells, the
// columns as shown. A file that cannot be written raises EOVLViewExportError.
void OVLExportToExcel(QAbstractItemView* AnUIComponent);
// The same as an HTML page ("Файлы HTML (*.html)").
void OVLExportToHTML(QAbstractItemView* AnUIComponent);
// Hides the grid's footer while ADoExport runs and restores it afterwards, also when the export fails.
void OVLPrepareToExportGrid(TOVLGridView* AGrid, const std::function<void(TOVLGridView* AGrid)>& ADoExport);

// ---- organisations of an authority ---------------------------------------------------------------

// The hierarchy selection dialog of the reference-book screens, which register its factory at start-up.
class IOVLHierarchySelectClassifierForm {
 public:
  virtual ~IOVLHierarchySelectClassifierForm() = default;
  // True when the user closed it with OK.
  virtual bool ShowModal() = 0;
  // The ticked items, in the dialog's order; owned by the dialog.
  virtual const TOVLBaseItemList<TBaseClassifierItem>& GetSelectedItems() const = 0;
};
using TOVLHierarchySelectClassifierFormFactory =
    std::function<std::unique_ptr<IOVLHierarchySelectClassifierForm>(
        QWidget* AOwner, bool ASingleSelection, const TOVLItemFilter& AFilter, TClass AClassifierClass,
        const QString& ACaption)>;
void OVLSetHierarchySelectClassifierFormFactory(TOVLHierarchySelectClassifierFormFactory AFactory);

// Lets the user tick organisations ("Организации", several, only those AFilter accepts); on OK calls
// AnAddOrganizationsProc for each ticked one in order, then ARaiseOrganizationsChangedProc once when
// any was ticked. Both callbacks must be given; without a registered dialog nothing happens.
void AddOrganizationsToAuthority(
    QWidget* AOwner, const TOVLItemFilter& AFilter,
    const std::function<void(TBaseClassifierItem* AnOrganization)>& AnAddOrganizationsProc,
    const std::function<void()>& ARaiseOrganizationsChangedProc);
