#include "Shell/OVLFunctionsU.h"

#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"
#include "platform/widgets/OVLViewExport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString KNullLine = u"-"_s;

TOVLHierarchySelectClassifierFormFactory& SelectFormFactory() {
  static TOVLHierarchySelectClassifierFormFactory factory;
  return factory;
}

// Calls AHandle for every widget below AParent; a widget it handles is a control whose inner parts are
// its own, so the walk does not go below it.
void ForEachControl(QWidget* AParent, const std::function<bool(QObject*)>& AHandle) {
  for (QObject* child : AParent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || AHandle(widget)) continue;
    ForEachControl(widget, AHandle);
  }
}

bool ClearControl(QObject* AComponent) {
  if (auto* edit = qobject_cast<QLineEdit*>(AComponent)) {
    edit->clear();
    edit->setToolTip({});
  } else if (auto* checks = qobject_cast<TOVLCheckComboBox*>(AComponent)) {
    checks->SetAllChecked(false);
  } else if (auto* combo = qobject_cast<QComboBox*>(AComponent)) {
    combo->setCurrentIndex(-1);
  } else if (auto* date = qobject_cast<TOVLDateEdit*>(AComponent)) {
    date->Clear();
  } else if (auto* check = qobject_cast<QCheckBox*>(AComponent)) {
    check->setChecked(false);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(AComponent)) {
    memo->clear();
  } else if (auto* text = qobject_cast<QTextEdit*>(AComponent)) {
    text->clear();
  } else if (auto* popup = qobject_cast<TOVLPopupEdit*>(AComponent)) {
    popup->SetText({});
  } else {
    return false;
  }
  return true;
}

void Colour(QWidget* AWidget, bool AnEnabled) {
  QPalette palette = AWidget->palette();
  const QPalette standard = QApplication::palette(AWidget);
  palette.setColor(QPalette::Base,
                   AnEnabled ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
  palette.setColor(QPalette::Text, AnEnabled ? standard.color(QPalette::Text) : QColor(Qt::gray));
  AWidget->setPalette(palette);
}

bool EnableControl(QObject* AComponent, bool AnEnabled) {
  if (auto* edit = qobject_cast<QLineEdit*>(AComponent)) {
    edit->setReadOnly(!AnEnabled);
    Colour(edit, AnEnabled);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(AComponent)) {
    memo->setReadOnly(!AnEnabled);
    Colour(memo, AnEnabled);
  } else if (auto* text = qobject_cast<QTextEdit*>(AComponent)) {
    text->setReadOnly(!AnEnabled);
    Colour(text, AnEnabled);
  } else if (auto* date = qobject_cast<TOVLDateEdit*>(AComponent)) {
    date->setEnabled(AnEnabled);
    Colour(date, AnEnabled);
  } else if (qobject_cast<QComboBox*>(AComponent) || qobject_cast<QAbstractButton*>(AComponent) ||
             qobject_cast<QAbstractItemView*>(AComponent) || qobject_cast<TOVLPopupEdit*>(AComponent) ||
             qobject_cast<QAbstractSpinBox*>(AComponent)) {
    static_cast<QWidget*>(AComponent)->setEnabled(AnEnabled);
  } else {
    return false;
  }
  return true;
}

// Depth first, a parent before its children; stops at the first node AVisit accepts.
QModelIndex FindNode(const QAbstractItemModel& AModel, const QModelIndex& AParent,
                     const TOVLTreeListFilterFunc& AVisit) {
  for (int row = 0, rows = AModel.rowCount(AParent); row < rows; ++row) {
    const QModelIndex node = AModel.index(row, 0, AParent);
    if (AVisit(node)) return node;
    const QModelIndex found = FindNode(AModel, node, AVisit);
    if (found.isValid()) return found;
  }
  return {};
}

void ExportView(QAbstractItemView* AnUIComponent, const QString& AFilter, const QString& ASuffix,
                void (*AWrite)(const QAbstractItemView*, const QString&)) {
  Q_ASSERT(AnUIComponent);
  const QString fileName =
      TFileDialogService::GetSaveFileName({QString(), AFilter, ASuffix, QString(), true});
  if (fileName.isEmpty()) return;
  if (auto* grid = qobject_cast<TOVLGridView*>(AnUIComponent)) {
    OVLPrepareToExportGrid(grid, [&](TOVLGridView* AGrid) { AWrite(AGrid, fileName); });
    return;
  }
  AWrite(AnUIComponent, fileName);
}

}  // namespace

// ---- combo boxes -----------------------------------------------------------------------------------

void OVLFillComboBox(QComboBox* AComboBox, bool AnAllowNullFlag, const IBaseClassifierItemList& AnItemList,
                     const TBaseClassifierItem* AnItem) {
  Q_ASSERT(AComboBox);
  struct TLine {
    QString Text;
    TBaseClassifierItem* Item;
  };
  QList<TLine> lines;
  lines.reserve(AnItemList.GetCount() + 1);
  int selected = -1;
  if (AnAllowNullFlag) {
    lines.append({KNullLine, nullptr});
    if (!AnItem) selected = 0;
  }
  for (int i = 0; i < AnItemList.GetCount(); ++i) {
    TBaseClassifierItem* item = AnItemList.GetItemIntf(i);
    Q_ASSERT_X(item, "OVLFillComboBox", "an empty list entry");
    if (selected < 0 && AnItem && item == AnItem) selected = int(lines.size());
    lines.append({OVLGetDisplayText(item), item});
  }
  bool same = AComboBox->count() == lines.size();
  for (int i = 0; same && i < lines.size(); ++i)
    same = AComboBox->itemText(i) == lines[i].Text && VarToObject(AComboBox->itemData(i)) == lines[i].Item;
  if (!same) {
    const QSignalBlocker blocker(AComboBox);
    AComboBox->clear();
    for (const TLine& line : lines)
      AComboBox->addItem(line.Text, line.Item ? ObjectToVar(line.Item) : QVariant());
  }
  AComboBox->setCurrentIndex(selected);
}

TBaseClassifierItem* OVLComboBoxItem(const QComboBox* AComboBox) {
  return ObjectCast<TBaseClassifierItem>(VarToObject(AComboBox->currentData()));
}

// ---- tree lists ------------------------------------------------------------------------------------

bool DefaultTreeListFilter(const QModelIndex&) { return true; }

TBaseClassifierItem* OVLNodeItem(const QModelIndex& ANode) {
  return ObjectCast<TBaseClassifierItem>(VarToObject(ANode.siblingAtColumn(0).data(OVLClassifierItemRole)));
}

void OVLFilterTreeList(TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc) {
  const QAbstractItemModel* source = ATreeList->DataSource();
  if (!source) return;
  QSet<quint64> hidden;
  const std::function<bool(const QModelIndex&)> visit = [&](const QModelIndex& ANode) {
    bool childShown = false;
    for (int row = 0, rows = source->rowCount(ANode); row < rows; ++row)
      childShown = visit(source->index(row, 0, ANode)) || childShown;
    const bool shown = childShown || AFilterProc(ANode);
    if (!shown) hidden.insert(ATreeList->KeyOf(ANode));
    return shown;
  };
  for (int row = 0, rows = source->rowCount(); row < rows; ++row) visit(source->index(row, 0));
  // One change of the proxy: the view is laid out once, not per node.
  ATreeList->Proxy()->SetHiddenKeys(std::move(hidden));
}

void OVLFilterTreeList2(TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc) {
  const QAbstractItemModel* source = ATreeList->DataSource();
  if (!source) return;
  QSet<quint64> hidden;
  FindNode(*source, {}, [&](const QModelIndex& ANode) {
    if (!AFilterProc(ANode)) hidden.insert(ATreeList->KeyOf(ANode));
    return false;
  });
  ATreeList->Proxy()->SetHiddenKeys(std::move(hidden));
}

QModelIndex OVLFindTreeListNode(const TOVLTreeList* ATreeList, const TOVLTreeListFilterFunc& AFilterProc) {
  const QAbstractItemModel* source = ATreeList->DataSource();
  return source ? FindNode(*source, {}, AFilterProc) : QModelIndex();
}

void OVLSelectTreeListNode(TOVLTreeList* ATreeList, const TBaseClassifierItem* AnItem) {
  const QModelIndex node =
      AnItem ? OVLFindTreeListNode(ATreeList,
                                   [&](const QModelIndex& ANode) { return OVLNodeItem(ANode) == AnItem; })
             : QModelIndex();
  if (!node.isValid()) {
    ATreeList->SetFocusedNode({});
    return;
  }
  for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
    ATreeList->SetNodeExpanded(parent, true);
  const int firstColumn = std::max(0, ATreeList->header()->logicalIndex(0));
  ATreeList->SetFocusedNode(node.siblingAtColumn(firstColumn));
}

// ---- input controls --------------------------------------------------------------------------------

void OVLClearInputControl(QObject* AComponent) { ClearControl(AComponent); }

void OVLClearInputControls(QWidget* AForm) { ForEachControl(AForm, ClearControl); }

void OVLClearInputControls(const QList<QWidget*>& AnEdits) {
  for (QWidget* edit : AnEdits) ClearControl(edit);
}

void OVLEnableInputControl(QObject* AComponent, bool AnEnabledValue) {
  EnableControl(AComponent, AnEnabledValue);
}

void OVLEnableInputControls(QWidget* AForm, bool AnEnabledValue) {
  ForEachControl(AForm, [&](QObject* AComponent) { return EnableControl(AComponent, AnEnabledValue); });
}

void OVLEnableInputControls(const QList<QWidget*>& AComponents, bool AnEnabledValue) {
  for (QWidget* component : AComponents) EnableControl(component, AnEnabledValue);
}

void OVLEnableActions(const QList<QAction*>& AActions, bool AnEnabledValue) {
  for (QAction* action : AActions) action->setEnabled(AnEnabledValue);
}

// ---- export ----------------------------------------------------------------------------------------

void OVLExportToExcel(QAbstractItemView* AnUIComponent) {
  ExportView(AnUIComponent, u"Файлы Excel (*.xlsx)"_s, u"xlsx"_s, OVLExportViewToXlsx);
}

void OVLExportToHTML(QAbstractItemView* AnUIComponent) {
  ExportView(AnUIComponent, u"Файлы HTML (*.html)"_s, u"html"_s, OVLExportViewToHtml);
}

void OVLPrepareToExportGrid(TOVLGridView* AGrid, const std::function<void(TOVLGridView*)>& ADoExport) {
  const bool footer = AGrid->IsFooterVisible();
  AGrid->SetFooterVisible(false);
  try {
    ADoExport(AGrid);
  } catch (...) {
    AGrid->SetFooterVisible(footer);
    throw;
  }
  AGrid->SetFooterVisible(footer);
}

// ---- organisations of an authority ---------------------------------------------------------------

void OVLSetHierarchySelectClassifierFormFactory(TOVLHierarchySelectClassifierFormFactory AFactory) {
  SelectFormFactory() = std::move(AFactory);
}

void AddOrganizationsToAuthority(QWidget* AOwner, const TOVLItemFilter& AFilter,
                                 const std::function<void(TBaseClassifierItem*)>& AnAddOrganizationsProc,
                                 const std::function<void()>& ARaiseOrganizationsChangedProc) {
  Q_ASSERT(AnAddOrganizationsProc && ARaiseOrganizationsChangedProc);
  if (!SelectFormFactory()) return;
  const std::unique_ptr<IOVLHierarchySelectClassifierForm> form =
      SelectFormFactory()(AOwner, false, AFilter, TOVLOrganizations::ClassInfo(), u"Организации"_s);
  if (!form || !form->ShowModal()) return;
  const TOVLBaseItemList<TBaseClassifierItem>& organizations = form->GetSelectedItems();
  for (TBaseClassifierItem* organization : organizations) AnAddOrganizationsProc(organization);
  if (!organizations.IsEmpty()) ARaiseOrganizationsChangedProc();
}

void OVLSetScreenCursorBusy(bool ABusy) {
  static bool busy = false;
  if (ABusy == busy) return;
  busy = ABusy;
  if (ABusy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}
