/*
 * Lists in a modal dialog the items an imported object still depends on and imports them, either
 * one at a time or all together. The data source keeps the item pointers and turns each into a row
 * of class page, text and messages, while the dialog maps the selected row back to its item by
 * position in that same list. Both import paths go through the shared import helper, whose work
 * shows up as changed statuses on the items. After a single import the list is filled again from
 * those statuses, which drops the selection, so the context menu state has to be refreshed by
 * hand.
 */
#include "ExchangeScreens/OVLImportDependenciesU.h"

#include "Common/OVLMessagesU.h"
#include "ExchangeScreens/OVLImportFormU.h"
#include "Import/OVLImportHelperU.h"
#include "Shell/OVLWaitCursorU.h"
#include "platform/widgets/OVLImages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The whole list is replaced within a model reset, so row numbers and indexes taken earlier no
// longer hold afterwards.
void TOVLImportDependenciesDataSource::SetItems(QList<TOVLImportItem*> AnItems) {
  beginResetModel();
  FItems = std::move(AnItems);
  endResetModel();
}

// Quotation marks are doubled only inside entries that contain a blank. Messages Beta and a "b" c
// give "a ""b"" c";Beta: the sort runs after the quoting, so quoted entries come before those that
// start with a letter.
QString TOVLImportDependenciesDataSource::StatusText(const TOVLImportItem& AnItem) {
  QStringList texts;
  for (const QString& text : *AnItem.GetMessages())
    texts.append(text.contains(u' ') ? u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"' : text);
  texts.sort();
  return texts.join(u';');
}

// The tree view also asks for the children of each row; zero for a valid parent keeps the list
// flat.
int TOVLImportDependenciesDataSource::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : static_cast<int>(FItems.size());
}

int TOVLImportDependenciesDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : colCountOfColumns;
}

QVariant TOVLImportDependenciesDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // An invalid index has row -1, for which value() returns a null pointer, so the check below
  // covers both a bad row and a null entry.
  const TOVLImportItem* item = FItems.value(AIndex.row());
  if (!item) return {};
  if (ARole == Qt::DecorationRole && AIndex.column() == colElement)
    return TOVLImages::ImportStatusImages().value(TOVLImportItem::GetImportImageIndex(*item));
  if (ARole != Qt::DisplayRole) return {};
  switch (AIndex.column()) {
    case colElement:
      return TOVLImportForm::CollectionName(item->GetImportObjectClass());
    case colValue: {
      // An object that does not implement IStringable, or a null object, leaves the cell empty.
      const auto* text = dynamic_cast<const IStringable*>(item->GetImportObject());
      return text ? text->ConvertToString() : QString();
    }
    case colStatus:
      return StatusText(*item);
    default:
      return {};
  }
}

QVariant TOVLImportDependenciesDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                      int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  static const QStringList captions{u"Элемент"_s, u"Значение"_s, u"Статус"_s};
  return captions.value(ASection);
}

TOVLImportDependenciesViewFrm::TOVLImportDependenciesViewFrm(const QList<TOVLImportItem*>& AnItems,
                                                             QWidget* AParent)
    : QDialog(AParent) {
  setObjectName(u"ImportDependenciesViewFrm"_s);
  setWindowTitle(u"Зависимости импортируемого объекта"_s);
  resize(640, 360);
  auto* layout = new QVBoxLayout(this);
  FDataSource = new TOVLImportDependenciesDataSource(this);
  FDataSource->SetItems(AnItems);
  tvItems = new QTreeView(this);
  tvItems->setObjectName(u"tvItems"_s);
  tvItems->setRootIsDecorated(false);
  tvItems->setSelectionMode(QAbstractItemView::SingleSelection);
  tvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvItems->setModel(FDataSource);
  tvItems->header()->resizeSection(TOVLImportDependenciesDataSource::colElement, 200);
  tvItems->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(tvItems, 1);

  actFirst = new QAction(u"Информация об элементе"_s, this);
  actFirst->setObjectName(u"actFirst"_s);
  actImport = new QAction(u"Импортировать"_s, this);
  actImport->setObjectName(u"actImport"_s);
  connect(actImport, &QAction::triggered, this, [this] { ImportSelected(); });
  auto* showDependencies = new QAction(u"Посмотреть зависимости"_s, this);
  // The selection model belongs to the model set above, so this connection has to come after
  // setModel.
  connect(tvItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateContextMenu(); });
  connect(tvItems, &QTreeView::customContextMenuRequested, this,
          [this, showDependencies](const QPoint& APos) {
            // The menu is brought up to date right before it opens, because an item's status can
            // change without the selection changing.
            UpdateContextMenu();
            QMenu menu(this);
            menu.addAction(actFirst);
            menu.addAction(actImport);
            menu.addAction(showDependencies);
            menu.exec(tvItems->viewport()->mapToGlobal(APos));
          });
  UpdateContextMenu();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  auto* importAll = buttons->addButton(u"Импортировать всё"_s, QDialogButtonBox::ActionRole);
  importAll->setObjectName(u"btnImportAll"_s);
  // A button with ActionRole does not close the dialog by itself; it closes only when ImportAll
  // returns true.
  connect(importAll, &QPushButton::clicked, this, [this] {
    if (ImportAll()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TOVLImportItem* TOVLImportDependenciesViewFrm::SelectedItem() const {
  const QModelIndexList rows = tvItems->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : FDataSource->Items().value(rows.first().row());
}

void TOVLImportDependenciesViewFrm::SelectRow(int ARow) {
  tvItems->selectionModel()->setCurrentIndex(FDataSource->index(ARow, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TOVLImportDependenciesViewFrm::UpdateContextMenu() {
  const TOVLImportItem* item = SelectedItem();
  const TOVLImportStatus visual = item ? item->GetVisualStatus() : isNoNeedImport;
  // A conflict whose own status is istExistDifferent keeps the information caption; the same
  // conflict with another status offers the choice of a parent.
  const bool choosesParent =
      item && (visual == isConflict || visual == isConflictResolved || visual == isNotChanged) &&
      item->GetStatus() != istExistDifferent;
  actFirst->setText(choosesParent ? u"Выбрать родителя"_s : u"Информация об элементе"_s);
  actFirst->setEnabled(item != nullptr);
  actImport->setEnabled(item != nullptr);
}

bool TOVLImportDependenciesViewFrm::ImportAll() {
  // The whole list is checked before the first import, so a refusal leaves every item untouched.
  for (const TOVLImportItem* item : FDataSource->Items())
    if (item->GetVisualStatus() == isConflict) {
      OVLShowWarningMessage(u"Среди зависимостей есть неисправленные конфликты"_s);
      return false;
    }
  const TOVLWaitCursor cursor;
  // The outer loop sets the order: the items are grouped by class and each group is passed on in
  // priority order, whatever their order in the list. An item whose class is not in ImportPriority
  // is not passed on.
  for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
    QList<TOVLImportItem*> items;
    for (TOVLImportItem* item : FDataSource->Items())
      if (item->GetImportObjectClass() == itemClass) items.append(item);
    if (!items.isEmpty()) OVLImportHelper()->ImportList(&items, true);
  }
  return true;
}

void TOVLImportDependenciesViewFrm::ImportSelected() {
  TOVLImportItem* item = SelectedItem();
  if (!item) return;
  OVLImportHelper()->ImportOneItem(*item, true);
  QList<TOVLImportItem*> left;
  // The full list is filtered, not just the chosen item, so other items that have become complete
  // leave too. An item whose import failed stays listed.
  for (TOVLImportItem* listed : FDataSource->Items())
    if (listed->GetStatus() != istImportComplete) left.append(listed);
  FDataSource->SetItems(left);
  // A model reset clears the selection without emitting selectionChanged, so the actions would
  // stay enabled with nothing selected.
  UpdateContextMenu();
}

void OVLShowImportDependencies(const QList<TOVLImportItem*>& AnItems) {
  // The dialog keeps only pointers to the items, so they must live until exec returns.
  TOVLImportDependenciesViewFrm dialog(AnItems, QApplication::activeWindow());
  dialog.exec();
}
