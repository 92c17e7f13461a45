#include "Shell/OVLClassifierPopupForm.h"

#include "OVLUndoControllerU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLFunctionsU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The tree a focus predicate walks: a tree page's tree, or a complex page's active view when it is one.
TOVLTreeList* PredicateTree(TCustomPageForm* APage) {
  if (auto* tree = dynamic_cast<TCustomTreeListPageForm*>(APage)) return tree->GetTreeView();
  if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(APage))
    return qobject_cast<TOVLTreeList*>(complex->GetActiveUIComponent());
  return nullptr;
}

TOVLGridView* PredicateGrid(TCustomPageForm* APage) {
  if (auto* grid = dynamic_cast<TCustomGridPageForm*>(APage)) return grid->GetGridView();
  if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(APage))
    return qobject_cast<TOVLGridView*>(complex->GetActiveUIComponent());
  return nullptr;
}

// Depth first over the data source; the first shown node that AMatch accepts.
QModelIndex FirstShownNode(const TOVLTreeList* ATree, const QModelIndex& AParent,
                           const std::function<bool(const QModelIndex&)>& AMatch) {
  const QAbstractItemModel* source = ATree->DataSource();
  for (int row = 0, rows = source->rowCount(AParent); row < rows; ++row) {
    const QModelIndex node = source->index(row, 0, AParent);
    if (ATree->IsNodeVisible(node) && AMatch(node)) return node;
    const QModelIndex found = FirstShownNode(ATree, node, AMatch);
    if (found.isValid()) return found;
  }
  return {};
}

}  // namespace

TOVLClassifierPopupForm::TOVLClassifierPopupForm(QWidget* AOwner, TClass AClassifierClass,
                                                 TBaseClassifierItem* AClassifierItem,
                                                 bool ACloseFormOnOkOrCancel, bool AnIsNeedUpdateActiveFormUI)
    : QDialog(AOwner),
      FClassifierClass(AClassifierClass),
      FClassifierItem(AClassifierItem),
      FCloseFormOnOkOrCancel(ACloseFormOnOkOrCancel) {
  setObjectName(u"OVLClassifierPopupForm"_s);
  setWindowTitle(u"VOR"_s);
  setModal(true);
  resize(779, 523);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FView = new TClientViewForm(this, AnIsNeedUpdateActiveFormUI, true, true);
  column->addWidget(FView, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(u"stbrMain"_s);
  column->addWidget(status);
  FView->FOnHostFormInfo = [this](const THostFormsInfo& AInfo) {
    if (AInfo.MainForm && AInfo.MainForm->PageClass())
      setWindowTitle(u"VOR - "_s + AInfo.MainForm->PageClass()->Name);
  };
  if (FCloseFormOnOkOrCancel) FView->FOnEditFormResult = [this] { close(); };
  // A linked record opens in the main window, so this one goes first.
  FView->FOnBeforeNavigate = [this] {
    hide();
    done(QDialog::Rejected);
  };
}

TOVLClassifierPopupForm::~TOVLClassifierPopupForm() { FView->close(); }

void TOVLClassifierPopupForm::showEvent(QShowEvent* AnEvent) {
  QDialog::showEvent(AnEvent);
  // The view pushes this window's hosting context as it is shown.
  FView->show();
  TOVLPageFormController* controller = OVLPageFormController();
  if (TCustomPageForm* page = controller->GetPageByServicedClass(FClassifierClass)) {
    FView->ActivatePage(page);
    OnAfterActivatePage();
    if (FClassifierItem)
      if (auto* classifierPage = dynamic_cast<TCustomClassifierPageForm*>(controller->GetActivePage()))
        classifierPage->Select(FClassifierItem);
  }
  // The docked forms lay themselves out once the window has its size.
  resize(width() + 1, height());
  resize(width() - 1, height());
}

void TOVLClassifierPopupForm::OnAfterActivatePage() {
  if (!FIsActiveViewItem) return;
  TCustomPageForm* page = OVLPageFormController()->GetActivePage();
  if (TOVLTreeList* tree = PredicateTree(page); tree && tree->DataSource()) {
    const QModelIndex node = FirstShownNode(tree, {}, [&](const QModelIndex& ANode) {
      TBaseClassifierItem* item = OVLNodeItem(ANode);
      return item && FIsActiveViewItem(item);
    });
    if (!node.isValid()) return;
    for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
      tree->SetNodeExpanded(parent, true);
    tree->SetFocusedNode(node);
    tree->setFocus();
    return;
  }
  // A grid view: the first row whose item passes.
  if (TOVLGridView* grid = PredicateGrid(page)) {
    auto* classifierPage = dynamic_cast<TCustomClassifierPageForm*>(page);
    TBaseClassifier* book = classifierPage ? classifierPage->GetClassifier() : nullptr;
    for (int row = 0; book && row < grid->RowCount(); ++row) {
      const int record = grid->RecordIndexOfRow(row);
      if (record >= 0 && record < book->GetItemCount() && FIsActiveViewItem(book->GetItem(record))) {
        grid->SetFocusedRowIndex(row);
        grid->setFocus();
        return;
      }
    }
  }
}

void TOVLClassifierPopupForm::done(int AResult) {
  // What was recorded here is not the opener's to undo; the view gives the main context back.
  OVLUndoController()->Clear();
  FView->close();
  QDialog::done(AResult);
}
