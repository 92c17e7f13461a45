/*
 * Runs the import page: an exchange file is loaded into the shared import helper, summed up as one
 * row per class, reviewed, imported and written back to a file. The helper owns the state; the
 * rows are only a snapshot of counts and statuses, so whatever changes the items has to be
 * followed by Rebuild. The conflict check before an import and the enabling of the buttons after a
 * load read that snapshot, not the items. A failed load empties both the helper and the page so
 * that they stay in step. The review screen and the dependencies dialog are reached through
 * handlers that RegisterImportScreens sets.
 */
#include "ExchangeScreens/OVLImportFormU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLMessagesU.h"
#include "Export/OVLExportHelperU.h"
#include "ExchangeScreens/OVLImportDependenciesU.h"
#include "ExchangeScreens/OVLImportObjectsReviewU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLOneItemImporterU.h"
#include "Import/OVLXMLNodeU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLWaitCursorU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLImages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLImportForm, TCustomPageForm)

namespace {

// A static inside a function is built on first use, so the handler can be set at any moment of
// start-up. Until it is set it is empty, and the view actions stay disabled.
TOVLImportReviewHandler& ReviewHandler() {
  static TOVLImportReviewHandler handler;
  return handler;
}

const QString KParseError =
    u"Ошибка при разборе импортируемого файла. Возможно, файл повреждён или имеет неверный формат"_s;

// A file read through it keeps the window painted and reports how far the reader has got; user input
// waits, so nothing can touch the helper while it loads.
class TProgressDevice final : public QIODevice {
 public:
  // The source is held by reference and has to outlive this device.
  TProgressDevice(QIODevice& ASource, std::function<void(qint64)> AOnProgress)
      : FSource(ASource), FOnProgress(std::move(AOnProgress)) {
    FTimer.start();
  }
  // Neither size nor seek is passed on from the source, so a reader may only go forward.
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* AData, qint64 AMaxSize) override {
    const qint64 read = FSource.read(AData, AMaxSize);
    // An error comes back as -1 and must not reduce the count.
    if (read > 0) FDone += read;
    // At most one report per 50 ms: with reads ending at 10, 30 and 55 ms only the third one
    // reports, with the bytes of all three. The value is set before the events are processed, so
    // the repaint already shows it.
    if (FTimer.elapsed() >= 50) {
      FTimer.restart();
      FOnProgress(FDone);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return read;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QIODevice& FSource;
  std::function<void(qint64)> FOnProgress;
  QElapsedTimer FTimer;
  qint64 FDone = 0;
};

}  // namespace

void OVLSetImportReviewHandler(TOVLImportReviewHandler AHandler) { ReviewHandler() = std::move(AHandler); }

// ---- the class list ----------------------------------------------------------------------------------

void TImportCollectionsDataSource::SetRows(std::vector<TOVLImportCollectionInfo> ARows) {
  // The reset drops the view's selection without a selectionChanged signal, so callers update the
  // actions themselves.
  beginResetModel();
  FRows = std::move(ARows);
  endResetModel();
}

// The pointer leads into FRows and is valid only until the next SetRows. A row out of range,
// including -1 of an invalid index, gives null.
const TOVLImportCollectionInfo* TImportCollectionsDataSource::Row(int ARow) const {
  return ARow >= 0 && ARow < static_cast<int>(FRows.size()) ? &FRows[static_cast<size_t>(ARow)] : nullptr;
}

int TImportCollectionsDataSource::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TImportCollectionsDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : colCountOfColumns;
}

QVariant TImportCollectionsDataSource::data(const QModelIndex& AIndex, int ARole) const {
  const TOVLImportCollectionInfo* row = Row(AIndex.row());
  if (!row) return {};
  if (ARole == Qt::DecorationRole && AIndex.column() == colName)
    return TOVLImages::ImportStatusImages().value(TOVLImportItem::GetImportImageIndex(row->FConflictStatus));
  if (ARole != Qt::DisplayRole) return {};
  switch (AIndex.column()) {
    case colOrder:
      return row->FOrder;
    case colName:
      return row->FName;
    case colCount:
      return row->FItemsCount;
    case colConflicts:
      // A zero is shown as an empty cell, so that classes with conflicts stand out.
      return row->FConflictCount == 0 ? QVariant() : QVariant(row->FConflictCount);
    default:
      return {};
  }
}

QVariant TImportCollectionsDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                  int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  static const QStringList captions{u"Рекомендуемый порядок импорта"_s, u"Элементы"_s, u"Количество"_s,
                                    u"Конфликты"_s};
  return captions.value(ASection);
}

// ---- the page ----------------------------------------------------------------------------------------

TClass TOVLImportForm::ServicedClass() { return TOVLImportHelper::ClassInfo(); }

QString TOVLImportForm::GetName() { return u"Импорт"_s; }

QString TOVLImportForm::ResourceID() { return u"IDB_IMPORT_PAGE_32X32"_s; }

TOVLImportForm::TOVLImportForm(QWidget* AParent) : TCustomPageForm(AParent) {
  setObjectName(u"ImportForm"_s);
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout();
  auto* fileLabel = new QLabel(u"Файл импорта"_s, this);
  edtFileName = new QLineEdit(this);
  edtFileName->setObjectName(u"edtFileName"_s);
  edtFileName->setReadOnly(true);
  fileLabel->setBuddy(edtFileName);
  btnChooseFile = new QPushButton(u"Выбрать файл"_s, this);
  btnChooseFile->setObjectName(u"btnChooseFile"_s);
  connect(btnChooseFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(edtFileName, 1);
  fileRow->addWidget(btnChooseFile);
  layout->addLayout(fileRow);

  pbLoading = new QProgressBar(this);
  pbLoading->setObjectName(u"pbLoading"_s);
  pbLoading->setFormat(u"Чтение файла: %p%"_s);
  pbLoading->hide();
  layout->addWidget(pbLoading);

  chkHideExisting = new QCheckBox(u"Не показывать существующие"_s, this);
  chkHideExisting->setObjectName(u"chkHideExisting"_s);
  // Checked before the signal is connected: toggled would call Rebuild, which needs the data
  // source and the tree created further down.
  chkHideExisting->setChecked(true);
  connect(chkHideExisting, &QCheckBox::toggled, this, [this] { Rebuild(); });
  layout->addWidget(chkHideExisting);

  FDataSource = new TImportCollectionsDataSource(this);
  tvCollections = new QTreeView(this);
  tvCollections->setObjectName(u"tvCollections"_s);
  tvCollections->setRootIsDecorated(false);
  tvCollections->setUniformRowHeights(true);
  tvCollections->setSelectionMode(QAbstractItemView::SingleSelection);
  tvCollections->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvCollections->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvCollections->setModel(FDataSource);
  tvCollections->header()->setStretchLastSection(false);
  tvCollections->header()->setSectionResizeMode(TImportCollectionsDataSource::colName, QHeaderView::Stretch);
  tvCollections->header()->resizeSection(TImportCollectionsDataSource::colOrder, 240);
  tvCollections->setContextMenuPolicy(Qt::CustomContextMenu);
  // setModel has to come first, since it creates the selection model used here.
  connect(tvCollections->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SelectionChanged(); });
  connect(tvCollections, &QTreeView::doubleClicked, this, [this] { ViewCollectionItems(); });
  layout->addWidget(tvCollections, 1);

  actView = new QAction(u"Просмотреть элементы"_s, this);
  actView->setObjectName(u"actView"_s);
  connect(actView, &QAction::triggered, this, [this] { ViewCollectionItems(); });
  actContextView = new QAction(u"Просмотреть элементы"_s, this);
  actContextView->setObjectName(u"actContextView"_s);
  connect(actContextView, &QAction::triggered, this, [this] { ViewCollectionItems(); });
  connect(tvCollections, &QTreeView::customContextMenuRequested, this, [this](const QPoint& APos) {
    UpdateContextMenu();
    QMenu menu(this);
    menu.addAction(actContextView);
    menu.exec(tvCollections->viewport()->mapToGlobal(APos));
  });
  actImportAll = new QAction(u"Импортировать всё"_s, this);
  actImportAll->setObjectName(u"actImportAll"_s);
  connect(actImportAll, &QAction::triggered, this, [this] { ImportAll(); });
  actSaveImportFile = new QAction(u"Сохранить файл импорта"_s, this);
  actSaveImportFile->setObjectName(u"actSaveImportFile"_s);
  connect(actSaveImportFile, &QAction::triggered, this, [this] { SaveImportFile(); });

  auto* buttons = new QHBoxLayout();
  // Each button mirrors its action. The name is built from the action's: actView loses its first
  // three characters and gives btnView. The enabled state is copied only when the action reports a
  // change, so later code switches the actions and never the buttons.
  for (QAction* action : {actView, actImportAll, actSaveImportFile}) {
    auto* button = new QPushButton(action->text(), this);
    button->setObjectName(u"btn"_s + action->objectName().mid(3));
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);

  // Has to stay last: the actions are created enabled, and switching them off here is the change
  // that also disables the buttons connected above.
  ResetPage();
}

TOVLImportForm::~TOVLImportForm() = default;

// Returns the page to its state before any file was chosen; the helper is emptied together with
// the list, so no items remain behind an empty page.
void TOVLImportForm::UpdateUI() {
  edtFileName->clear();
  OVLImportHelper()->Clear();
  ResetPage();
}

// Clears only the list and the actions. The file name stays, so after a failed load the user still
// sees which file it was.
void TOVLImportForm::ResetPage() {
  FDataSource->SetRows({});
  actView->setEnabled(false);
  actContextView->setEnabled(false);
  actImportAll->setEnabled(false);
  actSaveImportFile->setEnabled(false);
}

// Goes from the item class to its classifier and from there to the page that serves the
// classifier, whose title becomes the name. If either step finds nothing, the name is empty.
QString TOVLImportForm::CollectionName(TClass AClass) {
  TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(AClass);
  if (!book) return {};
  TPageFormClassRef page = OVLPageFormController()->GetPageClassByServicedClass(book->ClassType());
  return page ? page->Name : QString();
}

TOVLImportStatus TOVLImportForm::GetCollectionStatus(const QList<TOVLImportItem*>& AnItems) {
  QSet<TOVLImportStatus> statuses;
  for (const TOVLImportItem* item : AnItems) statuses.insert(item->GetVisualStatus());
  // The order of this list is the precedence. Items with isReadyToImport and isImportComplete give
  // isImportComplete, and a single isConflict outweighs all the others. Statuses not listed here
  // count as isNoNeedImport.
  for (TOVLImportStatus status : {isConflict, isConflictResolved, isImportComplete, isReadyToImport})
    if (statuses.contains(status)) return status;
  return isNoNeedImport;
}

void TOVLImportForm::UpdateDataFromHelper(bool AHideExisting) {
  std::vector<TOVLImportCollectionInfo> rows;
  int order = 1;
  for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
    const QList<TOVLImportItem*> items = OVLImportHelper()->GetImportItems(itemClass);
    if (items.isEmpty()) continue;
    TOVLImportCollectionInfo row;
    row.Class = itemClass;
    row.FName = CollectionName(itemClass);
    for (const TOVLImportItem* item : items) {
      const TOVLImportStatus status = item->GetVisualStatus();
      // Conflicts are counted apart from the filter, which hides only isNoNeedImport. A class with
      // a conflict therefore always keeps its row, and HasConflicts can rely on the rows.
      if (status == isConflict) ++row.FConflictCount;
      if (!(AHideExisting && status == isNoNeedImport)) ++row.FItemsCount;
    }
    // A class whose items are all hidden gets no row and uses up no number. If the second of three
    // classes holds only isNoNeedImport items, the rows are numbered 1 and 2 with the filter on,
    // and 1 to 3 with it off.
    if (row.FItemsCount == 0) continue;
    row.FConflictStatus = GetCollectionStatus(items);
    row.FOrder = order++;
    rows.push_back(std::move(row));
  }
  FDataSource->SetRows(std::move(rows));
  // Needed because the new rows have cleared the selection silently; without it the view actions
  // would keep their earlier state.
  SelectionChanged();
}

void TOVLImportForm::Rebuild() { UpdateDataFromHelper(HideExisting()); }

bool TOVLImportForm::HasConflicts() const {
  for (const auto& row : FDataSource->Rows())
    if (row.FConflictCount > 0) return true;
  return false;
}

bool TOVLImportForm::HasItemsToImport() const {
  // The filter does not affect the answer: a class that it removes entirely has only
  // isNoNeedImport items, and its row would not count here either.
  for (const auto& row : FDataSource->Rows())
    if (row.FConflictStatus != isNoNeedImport) return true;
  return false;
}

bool TOVLImportForm::HideExisting() const { return chkHideExisting->isChecked(); }

// Goes through the check box, so a real change emits toggled and rebuilds the list, while setting
// the same value does nothing.
void TOVLImportForm::SetHideExisting(bool AValue) { chkHideExisting->setChecked(AValue); }

QString TOVLImportForm::FileName() const { return edtFileName->text(); }

TClass TOVLImportForm::SelectedClass() const {
  const QModelIndexList rows = tvCollections->selectionModel()->selectedRows();
  if (rows.isEmpty()) return nullptr;
  const TOVLImportCollectionInfo* row = FDataSource->Row(rows.first().row());
  return row ? row->Class : nullptr;
}

void TOVLImportForm::SelectRow(int ARow) {
  // The list can be shorter after a rebuild, so a row number kept from before may be past the end;
  // the selection is then cleared.
  if (ARow < 0 || ARow >= FDataSource->rowCount()) {
    tvCollections->selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = FDataSource->index(ARow, 0);
  tvCollections->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TOVLImportForm::SelectionChanged() {
  // Viewing needs both a selected class and a registered review handler.
  actView->setEnabled(SelectedClass() != nullptr && static_cast<bool>(ReviewHandler()));
  UpdateContextMenu();
}

void TOVLImportForm::UpdateContextMenu() {
  const QModelIndexList rows = tvCollections->selectionModel()->selectedRows();
  const TOVLImportCollectionInfo* row = rows.isEmpty() ? nullptr : FDataSource->Row(rows.first().row());
  // Follows the selected row's conflict count, so the caption changes back once a rebuild finds no
  // conflicts left.
  actContextView->setText(row && row->FConflictCount > 0 ? u"Исправить конфликты"_s
                                                         : u"Просмотреть элементы"_s);
  actContextView->setEnabled(row != nullptr && static_cast<bool>(ReviewHandler()));
}

void TOVLImportForm::ChooseFile() {
  const QString fileName = TFileDialogService::GetOpenFileName(
      {u"Выбрать файл"_s, u"Файл экспорта (*.xml);;Все файлы (*.*)"_s, u"xml"_s, edtFileName->text(), false});
  // An empty name means that nothing was chosen; the file loaded earlier stays as it is.
  if (fileName.isEmpty()) return;
  OpenFile(fileName);
}

void TOVLImportForm::LoadWithProgress(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EOVLImportError(u"Не удалось открыть файл \"%1\": %2"_s.arg(AFileName, file.errorString()));
  const qint64 size = file.size();
  // Progress is counted in thousandths, because the bar takes int values and a file size may not
  // fit. With 1500000 of 6000000 bytes read, the value is 250 and the bar shows 25%.
  pbLoading->setRange(0, 1000);
  pbLoading->setValue(0);
  TProgressDevice device(file, [this, size](qint64 ADone) {
    // The bar appears with the first report, so a file read in under 50 ms never makes it flash.
    if (!pbLoading->isVisible()) pbLoading->show();
    pbLoading->setValue(size > 0 ? static_cast<int>(ADone * 1000 / size) : 0);
  });
  // The wrapper needs its own open, besides that of the file: QIODevice refuses to read from a
  // device that is not open.
  device.open(QIODevice::ReadOnly);
  // The destructor hides the bar on every way out, including an exception from LoadImportData.
  struct THide {
    QProgressBar* Bar;
    ~THide() { Bar->hide(); }
  } hide{pbLoading};
  OVLImportHelper()->LoadImportData(device);
}

bool TOVLImportForm::OpenFile(const QString& AFileName) {
  // Clearing the selection switches the view actions off, since the rows of the earlier file stay
  // on screen until the load ends.
  tvCollections->selectionModel()->clearSelection();
  edtFileName->setText(AFileName);
  try {
    // Declared inside the try block, so it is destroyed before a catch branch shows its message.
    const TOVLWaitCursor cursor;
    // A parse error has its own branch first, because only it carries the line and column shown to
    // the user.
    LoadWithProgress(AFileName);
  } catch (const EOVLImportParseError& e) {
    // The helper has dropped the earlier file; a list left on screen would act on nothing.
    OVLImportHelper()->Clear();
    ResetPage();
    // The XML reader's own reason is in English: the log keeps it, the user reads where it stopped.
    OVLFileLogger()->Log(e.Message());
    OVLShowErrorMessage(KParseError + u" (строка %1, позиция %2)"_s.arg(e.Line()).arg(e.Column()));
    return false;
  } catch (const EOVLImportError& e) {
    OVLImportHelper()->Clear();
    ResetPage();
    OVLShowErrorMessage(e.Message());
    return false;
  }
  Rebuild();
  // Rebuild has to run first, as the answer comes from the new rows.
  const bool toImport = HasItemsToImport();
  actImportAll->setEnabled(toImport);
  actSaveImportFile->setEnabled(toImport);
  if (!toImport) {
    OVLShowInfoMessage(
        u"В импортируемом файле нет данных, которые нужно импортировать. Все данные из файла уже "
        u"присутствуют в базе"_s);
    // With the filter on, a file without news would leave an empty list. Unchecking the box
    // rebuilds the list through toggled and shows the existing items. The result is still true,
    // because the file has been loaded.
    SetHideExisting(false);
  }
  return true;
}

void TOVLImportForm::ImportAll() {
  // Nothing is imported while any row has a conflict. The check uses the counts of the last
  // Rebuild.
  if (HasConflicts()) {
    OVLShowWarningMessage(
        u"В импортируемом файле есть записи, которые конфликтуют с существующими записями в базе"_s);
    return;
  }
  QStringList errors;
  // The same text can come back from several classes; it is reported once, at its first
  // occurrence.
  QSet<QString> seen;
  {
    const TOVLWaitCursor cursor;
    // Rebuilds the list even when an import throws. Being declared after the cursor, it is
    // destroyed first, so the wait cursor still covers the rebuild, and both are gone before the
    // messages below.
    struct TRebuild {
      TOVLImportForm* Page;
      ~TRebuild() { Page->Rebuild(); }
    } rebuild{this};
    for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
      const QList<TOVLImportItem*> items = OVLImportHelper()->GetImportItems(itemClass);
      if (items.isEmpty()) continue;
      const IHashSet<QString> found = OVLImportHelper()->ImportList(&items, true);
      // A null set means that this class has no errors to report.
      if (!found) continue;
      QStringList texts(found->begin(), found->end());
      // The set has no order to rely on, so the texts are sorted within a class, while the classes
      // keep their import order. If the first class returns b and a, and the second a and c, the
      // report reads a, b, c.
      texts.sort();
      for (const QString& text : texts)
        if (!seen.contains(text)) {
          seen.insert(text);
          errors.append(text);
        }
    }
  }
  if (errors.isEmpty()) {
    OVLShowInfoMessage(u"Импорт успешно завершён"_s);
    return;
  }
  QString text = u"При импорте возникли следующие ошибки:\r\n\r\n"_s;
  for (const QString& error : errors) text += error + u"\r\n\r\n"_s;
  OVLShowErrorMessage(text);
}

// Takes the items from the helper and not from the rows, so those hidden by the filter are
// included.
QList<TOVLImportItem*> TOVLImportForm::AllItems() const {
  QList<TOVLImportItem*> result;
  for (TClass itemClass : TOVLImportHelper::ImportPriority())
    result += OVLImportHelper()->GetImportItems(itemClass);
  return result;
}

bool OVLWriteImportItems(const QList<TOVLImportItem*>& AnItems, const QString& AFileName) {
  TOVLExportHelper* exporter = OVLExportHelper();
  // The exporter is shared, so objects left in it from another export would get into this file.
  exporter->ClearExportedObjects();
  for (TOVLImportItem* item : AnItems) exporter->AddExportedObject(item);
  bool written = false;
  try {
    written = exporter->DoExportToXML(AFileName, true);
  } catch (const Exception& e) {
    // The exporter is emptied on failure as well as on success, so it does not go on holding these
    // import items after the call.
    exporter->ClearExportedObjects();
    OVLShowErrorMessage(e.Message());
    return false;
  }
  exporter->ClearExportedObjects();
  return written;
}

void TOVLImportForm::SaveImportFile() {
  // The whole loaded set is written, with the current state of the items, and not just the
  // selected class.
  const QList<TOVLImportItem*> items = AllItems();
  // The dialog starts from the name of the opened file; an empty result cancels the save.
  const QString fileName = TFileDialogService::GetSaveFileName({u"Сохранить файл импорта"_s,
                                                                u"Файл импорта (*.xml);;Все файлы (*.*)"_s,
                                                                u"xml"_s, edtFileName->text()});
  if (fileName.isEmpty()) return;
  if (OVLWriteImportItems(items, fileName)) OVLShowInfoMessage(u"Файл импорта успешно сохранен."_s);
}

void TOVLImportForm::ViewCollectionItems() {
  const TClass itemClass = SelectedClass();
  if (!itemClass || !ReviewHandler()) return;
  // Remembered before the review, since Rebuild clears the selection. SelectedClass has returned a
  // class, so a selected row exists here.
  const int row = tvCollections->selectionModel()->selectedRows().value(0).row();
  ReviewHandler()(*this, HideExisting(), itemClass);
  // The review can change statuses, so counts, captions and the conflict check are refreshed as
  // soon as the handler returns. The selection is restored by position, and SelectRow copes with a
  // list that has become shorter.
  Rebuild();
  SelectRow(row);
}

// Has to run before the page is used: it makes the page known to the page forms and sets both
// handlers. Through them the importer and the page open the other screens without calling them
// directly.
void RegisterImportScreens() {
  TCustomPageForm::Register<TOVLImportForm>();
  OVLSetShowDependenciesHandler(&OVLShowImportDependencies);
  OVLSetImportReviewHandler([](TOVLImportForm& APage, bool AHideExisting, TClass AClass) {
    OVLShowImportObjectsReview(&APage, AHideExisting, AClass);
  });
}
