#include "ExchangeScreens/OVLExportFormU.h"

#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "Common/ExceptionsNotifierU.h"
#include "Common/OVLMessagesU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "DataSources/OVLEventCardDataSourceU.h"
#include "DataSources/OVLSecondEquipmentViewDataSourceU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ExchangeScreens/OVLExportCheckProxyModelU.h"
#include "ExchangeScreens/OVLExportPageFilterFormU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLExportForm, TCustomPageForm)
OVL_DEFINE_CLASS(TOVLExportPageUIHelper, TCustomUIHelper)

namespace {

TOVLExportCheckProxyModel* CheckModelOf(QAbstractItemView* AView) {
  if (auto* grid = qobject_cast<TOVLGridView*>(AView))
    return qobject_cast<TOVLExportCheckProxyModel*>(grid->ColumnDecorator());
  if (auto* tree = qobject_cast<TOVLTreeList*>(AView))
    return qobject_cast<TOVLExportCheckProxyModel*>(tree->ColumnDecorator());
  return nullptr;
}

// The view check all acts on: the active view of a four-view page, the tree or grid of a book page, the
// master grid of the events page.
QAbstractItemView* CheckedViewOf(TCustomPageForm* APage) {
  if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(APage)) return complex->GetActiveUIComponent();
  if (auto* tree = dynamic_cast<TCustomTreeListPageForm*>(APage)) return tree->GetTreeView();
  if (auto* grid = dynamic_cast<TCustomGridPageForm*>(APage)) return grid->GetGridView();
  for (TOVLGridView* grid : APage->findChildren<TOVLGridView*>())
    if (CheckModelOf(grid)) return grid;
  return nullptr;
}

void Mark(TObject* AnObject, TOVLCheckType ACheckType) {
  if (!AnObject) return;
  if (ACheckType == ctCheck)
    OVLExportHelper()->AddExportedObject(AnObject);
  else
    OVLExportHelper()->DeleteExportedObject(AnObject);
}

void IterateGrid(TOVLGridView* AGrid, TOVLExportCheckProxyModel* ACheck, TOVLCheckType ACheckType) {
  // The rows the grid shows are the records that pass its filter.
  for (int row = 0, count = AGrid->RowCount(); row < count; ++row)
    Mark(ACheck->ObjectOfRecord(AGrid->RecordIndexOfRow(row)), ACheckType);
  AGrid->viewport()->update();
}

// Depth first in the data source's order, from the first shown node on: unchecking takes hidden nodes
// too, checking only shown nodes of the book's own items.
void IterateTree(TOVLTreeList* ATree, TOVLExportCheckProxyModel* ACheck, TClass AnItemClass,
                 TOVLCheckType ACheckType) {
  const QAbstractItemModel* source = ATree->DataSource();
  if (!source) return;
  bool started = false;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int row = 0, count = source->rowCount(AParent); row < count; ++row) {
      const QModelIndex node = source->index(row, 0, AParent);
      const bool shown = ATree->FromSource(node).isValid();
      started = started || shown;
      if (started) {
        TObject* object = ACheck->ObjectOfNode(node);
        if (ACheckType == ctUnCheck)
          Mark(object, ctUnCheck);
        else if (shown && object && (!AnItemClass || object->InheritsFrom(AnItemClass)))
          Mark(object, ctCheck);
      }
      walk(node);
    }
  };
  walk({});
  ATree->viewport()->update();
}

void FitCheckColumn(QHeaderView* AHeader, int AColumn) {
  AHeader->resizeSection(AColumn, std::max(AHeader->sectionSizeHint(AColumn), 40));
}

// Space on the focused check cell toggles it, as a click does; the pages' own delegates do not all handle
// check boxes, so the key is taken here and never reaches them twice.
class TCheckCellKeys final : public QObject {
 public:
  TCheckCellKeys(QAbstractItemView* AView, const TOVLExportCheckProxyModel* ACheck)
      : QObject(AView), FView(AView), FCheck(ACheck) {
    AView->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override {
    if (AWatched != FView || AnEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(AnEvent);
    if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) || key->modifiers() != Qt::NoModifier)
      return false;
    const QModelIndex current = FView->currentIndex();
    if (!current.isValid() || current.column() != FCheck->CheckColumn()) return false;
    const bool checked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    FView->model()->setData(current, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
  }

 private:
  QAbstractItemView* FView;
  const TOVLExportCheckProxyModel* FCheck;
};

// A click anywhere in a check cell toggles it, and so does Space. A delegate that did toggle it on the
// click already is left alone.
void ToggleOnClick(QAbstractItemView* AView, const TOVLExportCheckProxyModel* ACheck) {
  new TCheckCellKeys(AView, ACheck);
  auto pressed = std::make_shared<QVariant>();
  const auto isCheckCell = [ACheck](const QModelIndex& AnIndex) {
    return AnIndex.isValid() && AnIndex.column() == ACheck->CheckColumn();
  };
  QObject::connect(AView, &QAbstractItemView::pressed, AView,
                   [pressed, isCheckCell](const QModelIndex& AnIndex) {
                     *pressed = isCheckCell(AnIndex) ? AnIndex.data(Qt::CheckStateRole) : QVariant();
                   });
  QObject::connect(
      AView, &QAbstractItemView::clicked, AView, [AView, pressed, isCheckCell](const QModelIndex& AnIndex) {
        if (!isCheckCell(AnIndex) || !pressed->isValid()) return;
        const QVariant state = AnIndex.data(Qt::CheckStateRole);
        if (state != *pressed) return;
        AView->model()->setData(AnIndex, state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                Qt::CheckStateRole);
        *pressed = QVariant();
      });
}

}  // namespace

// ---- page --------------------------------------------------------------------------------------------

TOVLExportForm::TOVLExportForm(QWidget* AParent) : TCustomPageForm(AParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(u"pcMain"_s);
  pcMain->setUsesScrollButtons(true);
  layout->addWidget(pcMain, 1);
  pbExport = new QProgressBar(this);
  pbExport->setObjectName(u"pbExport"_s);
  pbExport->setFormat(u"Запись файла экспорта..."_s);
  pbExport->setTextVisible(true);
  pbExport->hide();
  layout->addWidget(pbExport);
  connect(pcMain, &QTabWidget::currentChanged, this, [this] {
    if (!FBuilding) UpdateActivePage(true);
  });
}

TOVLExportForm::~TOVLExportForm() {
  FBuilding = true;
  ClearPages();
}

QString TOVLExportForm::GetName() { return u"Экспорт"_s; }
QString TOVLExportForm::ResourceID() { return u"IDB_EXPORT_PAGE_32X32"_s; }

void TOVLExportForm::ClearPages() {
  const bool building = FBuilding;
  FBuilding = true;
  pcMain->hide();
  while (pcMain->count() > 0) {
    QWidget* tab = pcMain->widget(pcMain->count() - 1);
    pcMain->removeTab(pcMain->count() - 1);
    delete tab;
  }
  pcMain->show();
  FPrepared.clear();
  FBuilding = building;
  OVLExportHelper()->ClearExportedObjects();
}

void TOVLExportForm::BuildUI() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  ClearPages();
  FBuilding = true;
  const auto endBuilding = qScopeGuard([this] { FBuilding = false; });
  std::vector<TPageFormClassRef> classes;
  TClassifierController* books = ClassifiersController();
  for (int i = 0; i < books->GetItemCount(); ++i) {
    TPageFormClassRef pageClass =
        OVLPageFormController()->GetPageClassByServicedClass(books->GetItem(i)->ClassType());
    if (pageClass && std::find(classes.begin(), classes.end(), pageClass) == classes.end())
      classes.push_back(pageClass);
  }
  std::stable_sort(classes.begin(), classes.end(),
                   [](TPageFormClassRef A, TPageFormClassRef B) { return A->SortOrder < B->SortOrder; });
  int active = 0;
  for (TPageFormClassRef pageClass : classes) {
    if (!pageClass->IsEditing) continue;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    TCustomPageForm* page = pageClass->Create();
    // Layouts of their own: the check column must not reach the layouts of the book pages themselves.
    page->setObjectName(u"Export"_s + pageClass->Class->Name().mid(1));
    page->SetPageClass(pageClass);
    page->setParent(tab);
    page->hide();
    layout->addWidget(page);
    const int index = pcMain->addTab(tab, pageClass->Name);
    if (pageClass->ServicedClass == TOVLEventCards::ClassInfo()) active = index;
  }
  if (pcMain->count() > 0) pcMain->setCurrentIndex(active);
}

TCustomPageForm* TOVLExportForm::GetCurrentClassifierPage() const {
  QWidget* tab = pcMain->currentWidget();
  if (!tab) return nullptr;
  for (QObject* child : tab->children())
    if (auto* page = dynamic_cast<TCustomPageForm*>(child)) return page;
  return nullptr;
}

void TOVLExportForm::AddCheckItem(TCustomPageForm* APage) {
  for (TOVLTreeList* tree : APage->findChildren<TOVLTreeList*>()) {
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectItems);
    QAbstractItemModel* source = tree->DataSource();
    if (!qobject_cast<TOVLCustomSimpleHierarchyClassifierDataSource*>(source) &&
        !qobject_cast<TOVLCustomSimpleHierarchyViewDataSource*>(source))
      continue;
    auto* check = new TOVLExportCheckProxyModel(tree);
    // In the device-function view a line's mark goes to the functions under it.
    if (qobject_cast<TOVLSecondEquipmentViewDataSource*>(source))
      check->SetCascadeClass(TOVLPrimaryEquipment::ClassInfo());
    check->SetOnChanged([tree] { tree->viewport()->update(); });
    tree->SetColumnDecorator(check);
    FitCheckColumn(tree->header(), check->CheckColumn());
    ToggleOnClick(tree, check);
  }
  for (TOVLGridView* grid : APage->findChildren<TOVLGridView*>()) {
    QAbstractItemModel* source = grid->DataSource();
    if (!source) continue;
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    if (!qobject_cast<TOVLCustomSimpleClassifierDataSource*>(source) &&
        !qobject_cast<TOVLEventCardDataSource*>(source))
      continue;
    auto* check = new TOVLExportCheckProxyModel(grid);
    check->SetSortRole(grid->Proxy()->SortRole());
    check->SetOnChanged([grid] { grid->viewport()->update(); });
    grid->SetColumnDecorator(check);
    FitCheckColumn(grid->horizontalHeader(), check->CheckColumn());
    ToggleOnClick(grid, check);
  }
}

void TOVLExportForm::PreparePage(TCustomPageForm* APage) {
  FPrepared.insert(APage);
  AddCheckItem(APage);
  APage->UpdateData(false);
  APage->show();
  APage->OnOpenFromMainMenu();
}

void TOVLExportForm::ApplyFilterPanel(TCustomPageForm* APage, bool ATurnFilterOn) {
  auto* panel = dynamic_cast<TOVLExportPageFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  if (!panel) return;
  if (ATurnFilterOn) panel->TurnFilterOn();
  panel->EnableFilterFields(APage);
}

void TOVLExportForm::UpdateActivePage(bool ATurnFilterOn) {
  TCustomPageForm* page = GetCurrentClassifierPage();
  if (!page) return;
  if (!FPrepared.contains(page)) PreparePage(page);
  // The keys of the page go to the view its marks are set in.
  setFocusProxy(CheckedViewOf(page));
  page->UpdateUI();
  ApplyFilterPanel(page, ATurnFilterOn);
  OVLPageFormController()->RefreshCommands();
}

void TOVLExportForm::UpdateData(bool AReloadFromDatabase) {
  if (!FBuilt) {
    FBuilt = true;
    BuildUI();
    if (TCustomPageForm* page = GetCurrentClassifierPage(); page && !FPrepared.contains(page)) {
      PreparePage(page);
      setFocusProxy(CheckedViewOf(page));
    }
    return;
  }
  if (AReloadFromDatabase)
    if (TCustomPageForm* page = GetCurrentClassifierPage()) page->UpdateData(true);
}

void TOVLExportForm::UpdateUI() { UpdateActivePage(true); }

void TOVLExportForm::closeEvent(QCloseEvent* AnEvent) {
  ClearPages();
  FBuilt = false;
  TCustomPageForm::closeEvent(AnEvent);
}

bool TOVLExportForm::ExportToFile(const QString& AFileName) {
  if (AFileName.trimmed().isEmpty()) return false;
  const QList<const TObject*> objects = OVLExportHelper()->PrepareExportSnapshot();
  // Read here: the worker touches no singleton that is not made yet.
  const QString version = TOVLXMLProducer::ReadVersionInfo();
  OVLXMLProducer();
  // Nothing may edit the books while the worker reads them.
  OVLIUIMenuControl()->EnableMenu(false);
  OVLApplicationCloseControl()->EnableClose(false);
  setEnabled(false);
  pbExport->setRange(0, 0);
  pbExport->show();
  std::exception_ptr error;
  {
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&error, AFileName, objects, version] {
      try {
        TOVLExportHelper::WriteExportFile(AFileName, objects, version);
      } catch (...) {
        error = std::current_exception();
      }
    }));
    if (!watcher.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
  }
  pbExport->hide();
  setEnabled(true);
  OVLApplicationCloseControl()->EnableClose(true);
  OVLIUIMenuControl()->EnableMenu(true);
  if (error) std::rethrow_exception(error);
  OVLShowInfoMessage(u"Экспорт успешно завершён."_s);
  return true;
}

// ---- check all ---------------------------------------------------------------------------------------

void TOVLExportItemsChecker::IterateAllItems(TOVLCheckType ACheckType) {
  auto* form = dynamic_cast<TOVLExportForm*>(OVLPageFormController()->GetActivePage());
  Q_ASSERT_X(form, "TOVLExportItemsChecker", "the export page is not active");
  if (!form) return;
  if (TCustomPageForm* page = form->GetCurrentClassifierPage()) IteratePageItems(page, ACheckType);
}

void TOVLExportItemsChecker::IteratePageItems(TCustomPageForm* APage, TOVLCheckType ACheckType) {
  QAbstractItemView* view = APage ? CheckedViewOf(APage) : nullptr;
  TOVLExportCheckProxyModel* check = view ? CheckModelOf(view) : nullptr;
  if (!check) return;
  if (auto* grid = qobject_cast<TOVLGridView*>(view)) {
    IterateGrid(grid, check, ACheckType);
    return;
  }
  auto* tree = qobject_cast<TOVLTreeList*>(view);
  if (!tree) return;
  TBaseClassifier* book = ClassifiersController()->Get(APage->GetServicedClass());
  TClass itemClass = book ? book->GetItemClass() : nullptr;
  tree->setUpdatesEnabled(false);
  IterateTree(tree, check, itemClass, ACheckType);
  tree->setUpdatesEnabled(true);
}

// ---- commands ----------------------------------------------------------------------------------------

void TOVLExportCheckAllCommand::DoInitialize(int) { FCaption = u"Выделить все"_s; }
void TOVLExportCheckAllCommand::Execute() { TOVLExportItemsChecker::IterateAllItems(ctCheck); }

void TOVLExportUnCheckAllCommand::DoInitialize(int) { FCaption = u"Снять выделение"_s; }
void TOVLExportUnCheckAllCommand::Execute() { TOVLExportItemsChecker::IterateAllItems(ctUnCheck); }

void TOVLExportCommand::DoInitialize(int) { FCaption = u"Экспортировать"_s; }

void TOVLExportCommand::Execute() {
  if (!OVLExportHelper()->GetHasSelectedObjects()) {
    OVLShowErrorMessage(u"Нет отмеченных объектов для экспорта."_s);
    return;
  }
  const QString fileName = TOVLExportHelper::GetExportFileName();
  try {
    if (auto* form = dynamic_cast<TOVLExportForm*>(OVLPageFormController()->GetActivePage()))
      form->ExportToFile(fileName);
    else
      OVLExportHelper()->DoExportToXML(fileName, false);
  } catch (...) {
    // Logged and shown as any unhandled error; the marks are the user's again already.
    TApplicationExceptions::HandleCurrentException();
  }
}

void TOVLExportPageUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  ARoot->CreateCommand<TOVLHSimpleClassifierExpandAllCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierCollapseAllCommand>();
  ARoot->CreateCommand<TOVLExportCheckAllCommand>();
  ARoot->CreateCommand<TOVLExportUnCheckAllCommand>();
  ARoot->CreateCommand<TOVLExportCommand>();
  ARoot->CreateCommand<TOVLSimpleClassifierReloadCommand>();
}
