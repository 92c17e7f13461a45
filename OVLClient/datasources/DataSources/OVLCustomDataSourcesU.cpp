/*
 * Serves reference books and hierarchy views to Qt views as table and tree models, and writes cell
 * edits back to the items. The flat and the tree model look their book up on demand, keep it and
 * forward its row announcements; the view model reads the nodes of a THierarchyView. The two undo
 * models pass an edit from setData through SetValue to TSetValueDataSourceHelper, which converts
 * the value, saves the item and only then puts an undo record on the stack. Their property sets
 * must be filled by Initialize before a view can edit.
 */
#include "DataSources/OVLCustomDataSourcesU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "OVLUndoControllerU.h"

#include <QLocale>

#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// One refresher for the process, in a function-local static so that it exists at its first use. It
// is empty until OVLSetCommandsRefresher gives one.
std::shared_ptr<IOVLCommandsRefresher>& CommandsRefresher() {
  static std::shared_ptr<IOVLCommandsRefresher> refresher;
  return refresher;
}

// Marked noreturn, so that a function with a return type may end in this call.
[[noreturn]] void Assert(const QString& AText) { throw EAssertionFailed(AText); }

// A cleared cell: no value, a null pointer, or empty text (what a cleared editor hands back).
bool IsNullCell(const QVariant& AValue) {
  if (!AValue.isValid() || AValue.isNull()) return true;
  // An empty QString is still a valid QVariant, so text needs a test of its own.
  if (AValue.metaType() == QMetaType::fromType<QString>()) return AValue.toString().isEmpty();
  if (AValue.metaType() == QMetaType::fromType<TObject*>()) return AValue.value<TObject*>() == nullptr;
  return false;
}

// A number, or text with a decimal point, converts at once: "1.5" gives 1.5. Other text is read by
// the default locale, so "1,5" gives 1.5 where the comma is the decimal sign. The error quotes the
// text as it came in.
double CellToFloat(const QVariant& AValue) {
  bool ok = false;
  const double value = AValue.toDouble(&ok);
  if (ok) return value;
  QString text = AValue.toString();
  text.replace(u'.', QLocale().decimalPoint());
  const double localValue = QLocale().toDouble(text, &ok);
  if (!ok)
    throw EConvertError(
        Format(QStringLiteral("'%s' is not a valid floating point value"), {AValue.toString()}));
  return localValue;
}

QVariant CellToInteger(const QVariant& AValue, bool AIs64) {
  bool ok = false;
  const QString text = AValue.toString();
  // Read as 64 bits first, so that a value too large for int is noticed and not cut: "3000000000"
  // passes for Int64 and fails for Integer. Empty text and "1.5" fail for both.
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok || (!AIs64 && (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())))
    throw EConvertError(Format(QStringLiteral("'%s' is not a valid integer value"), {text}));
  return AIs64 ? QVariant(value) : QVariant(static_cast<int>(value));
}

// Puts the value from before the edit back, when the edit changed it.
void RestoreValue(const TPropertyInfo& AProperty, TBaseClassifierItem* AnItem, const QVariant& AnOldValue) {
  // Writes only on a difference, so a value refused before the setter ran causes no second write.
  // Objects are compared as pointers, other kinds as variants.
  if (AProperty.IsObject()) {
    TObject* old = VarToObject(AnOldValue);
    if (AProperty.GetObject(AnItem) != old) AProperty.SetObject(AnItem, old);
  } else if (AProperty.GetValue(AnItem) != AnOldValue) {
    AProperty.SetValue(AnItem, AnOldValue);
  }
}

// Runs AChange; when it fails, ARestore puts the model back as it was and the error goes on. An error
// of ARestore itself is dropped: the first one is the one to report.
void ChangeOrRestore(const std::function<void()>& AChange, const std::function<void()>& ARestore) {
  try {
    AChange();
  } catch (...) {
    try {
      ARestore();
    } catch (...) {
    }
    // The inner handler has ended by now, so this passes on the error of AChange and not one from
    // ARestore.
    throw;
  }
}

// The row of ANode among its siblings in ASource: the remembered one while it still holds there, else
// the node's whole sibling list is indexed once.
template <class TSource, class TNode>
int CachedRowOf(const TSource& ASource, QHash<const TNode*, int>& ARows, const TNode* ANode) {
  // ARows holds hints: a remembered row counts only while the source still has ANode there. If
  // ANode was row 5 and a sibling came in before it, row 5 holds another node and the siblings are
  // numbered again in one pass, which also serves later lookups for them. The result is -1 when
  // ANode is not among its parent's children.
  const TNode* parent = ANode->GetParent();
  const int count = ASource.GetChildCount(parent);
  const auto found = ARows.constFind(ANode);
  // The range test comes before the fetch, as the sibling list may have become shorter than the
  // remembered row.
  if (found != ARows.cend() && found.value() < count &&
      ASource.GetChildRecordHandle(parent, found.value()) == ANode)
    return found.value();
  int result = -1;
  for (int i = 0; i < count; ++i) {
    const TNode* sibling = ASource.GetChildRecordHandle(parent, i);
    ARows.insert(sibling, i);
    if (sibling == ANode) result = i;
  }
  return result;
}

}  // namespace

// Turns a failed edit into a message and false. Exceptions that match neither handler pass through
// to the caller.
bool OVLEditShowingErrors(const std::function<void()>& AnEdit) {
  try {
    AnEdit();
    return true;
  } catch (const Exception& e) {
    OVLShowErrorMessage(e.Message());
  } catch (const std::exception& e) {
    OVLShowErrorMessage(QString::fromUtf8(e.what()));
  }
  return false;
}

// Replaces the earlier refresher. An empty pointer turns the refresh off, since SetValue tests for
// it.
void OVLSetCommandsRefresher(std::shared_ptr<IOVLCommandsRefresher> ARefresher) {
  CommandsRefresher() = std::move(ARefresher);
}

// ---- TSetValueDataSourceHelper ----------------------------------------------------------------------

TSetValueDataSourceHelper::TSetValueDataSourceHelper()
    : FClassifierItemProperties(TCollections::CreateDictionary<int, const TPropertyInfo*>()) {}

void TSetValueDataSourceHelper::AddItemProperty(TClass AClass, int AnIndex, const QString& APropertyName) {
  // A null class or an unknown name fails here, at set-up, and not at the first edit. Adding the
  // same index again replaces its property.
  const TPropertyInfo* property = AClass ? AClass->FindProperty(APropertyName) : nullptr;
  if (!property)
    throw std::logic_error("no property " + APropertyName.toStdString() + " in " +
                           (AClass ? AClass->Name().toStdString() : std::string("(no class)")));
  FClassifierItemProperties->AddOrSetValue(AnIndex, property);
}

void TSetValueDataSourceHelper::Initialize(const QObject& ASource, const std::function<void()>& AFill) {
  // The flag is set only after AFill has given at least one property, so a failed or empty fill is
  // tried again at the next call.
  if (FInitialized) return;
  AFill();
  if (GetCount() == 0)
    Assert(QStringLiteral("Не определен набор полей для ") +
           QString::fromLatin1(ASource.metaObject()->className()));
  FInitialized = true;
}

// Maps a cell value to what the property's setter takes. A cleared cell becomes false, 0, 0.0, a
// null object or empty text, depending on the kind; integers and the typed kinds have no such
// default here.
QVariant TSetValueDataSourceHelper::ConvertCellValue(const TPropertyInfo& AProperty, const QVariant& AValue) {
  const bool isNull = IsNullCell(AValue);
  switch (AProperty.Kind()) {
    case TPropertyKind::Boolean:
      return isNull ? false : AValue.toBool();
    case TPropertyKind::Enumeration:
      return isNull ? QVariant(0) : AValue;
    case TPropertyKind::Float:
      return isNull ? 0.0 : CellToFloat(AValue);
    case TPropertyKind::Object:
      return ObjectToVar(isNull ? nullptr : VarToObject(AValue));
    case TPropertyKind::Integer:
    case TPropertyKind::Int64:
      // A cleared integer cell is refused: CellToInteger throws on empty text, and SetValue then
      // leaves the item as it was.
      return CellToInteger(AValue, AProperty.Kind() == TPropertyKind::Int64);
    case TPropertyKind::Date:
    case TPropertyKind::DateTime:
    case TPropertyKind::Guid:
    case TPropertyKind::Blob:
    case TPropertyKind::Variant:
      // Date and GUID editors hand over typed values, which the property converts itself.
      return AValue;
    case TPropertyKind::String:
    case TPropertyKind::List:
      break;
  }
  return isNull ? QString() : AValue.toString();
}

// The order of the steps matters: the ID and the old value are read first, then the value is set
// and the item saved, and only then do the undo stack and the commands learn of it. An error
// leaves through ChangeOrRestore, so none of the later steps run.
void TSetValueDataSourceHelper::SetValue(TBaseClassifierItem* AnItem, int AColumnID, const QVariant& AValue) {
  // Read before the save, which can give a new item its ID.
  const int oldID = AnItem->GetID();
  const bool isNew = oldID <= 0;
  const TPropertyInfo& property = GetProperty(AColumnID);
  // The record holds the value from before any change. It joins the stack once the save held: a
  // refused value or a failed save must leave the stack as it was.
  auto record = std::make_unique<TSimpleUndoItem>(AnItem, property);
  // An object is wrapped in a variant too, so that RestoreValue gets either kind in one form.
  const QVariant oldValue =
      property.IsObject() ? ObjectToVar(property.GetObject(AnItem)) : property.GetValue(AnItem);
  ChangeOrRestore(
      [&] {
        // The conversion runs inside the guarded part: text it refuses throws before the setter is
        // reached, and the restore finds nothing to write.
        property.SetValue(AnItem, ConvertCellValue(property, AValue));
        AnItem->SetModified(true);
      },
      [&] { RestoreValue(property, AnItem, oldValue); });
  OVLUndoController()->AddUndoAction(std::move(record));
  // An ID of 0 or less marks a new item. One with ID -3 that was saved as 57 is reported as (-3,
  // 57), so that undo records made under the old ID can follow it.
  if (isNew) OVLUndoController()->ChangeItemID(oldID, AnItem->GetID());
  if (const auto& refresher = CommandsRefresher()) refresher->RefreshCommands();
}

// ---- TOVLCustomSimpleClassifierDataSource -----------------------------------------------------------

TOVLCustomSimpleClassifierDataSource::TOVLCustomSimpleClassifierDataSource(QObject* AParent)
    : QAbstractTableModel(AParent) {}

TOVLCustomSimpleClassifierDataSource::~TOVLCustomSimpleClassifierDataSource() = default;

void TOVLCustomSimpleClassifierDataSource::ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst,
                                                                  int ALast) {
  // A flat grid has top-level rows only, so announcements about the children of an item are
  // dropped. The flag is kept because the closing call does not say which parent it belongs to;
  // without it, endInsertRows could run with no beginInsertRows before it.
  FPassedOn.push_back(!AParent);
  if (!AParent) beginInsertRows(QModelIndex(), AFirst, ALast);
}

void TOVLCustomSimpleClassifierDataSource::ItemsInserted() {
  if (PopPassedOn()) endInsertRows();
}

void TOVLCustomSimpleClassifierDataSource::ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst,
                                                                 int ALast) {
  FPassedOn.push_back(!AParent);
  if (!AParent) beginRemoveRows(QModelIndex(), AFirst, ALast);
}

void TOVLCustomSimpleClassifierDataSource::ItemsRemoved() {
  if (PopPassedOn()) endRemoveRows();
}

void TOVLCustomSimpleClassifierDataSource::ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst,
                                                               int ALast,
                                                               TBaseClassifierItem* ADestinationParent,
                                                               int ADestinationRow) {
  const bool topLevel = !ASourceParent && !ADestinationParent;
  FPassedOn.push_back(topLevel);
  if (topLevel) beginMoveRows(QModelIndex(), AFirst, ALast, QModelIndex(), ADestinationRow);
}

void TOVLCustomSimpleClassifierDataSource::ItemsMoved() {
  if (PopPassedOn()) endMoveRows();
}

bool TOVLCustomSimpleClassifierDataSource::PopPassedOn() {
  // Last in, first out: a closing call takes the flag of the latest opening one. An opening call
  // must have come before, as back() needs an element.
  const bool passedOn = FPassedOn.back();
  FPassedOn.pop_back();
  return passedOn;
}

void TOVLCustomSimpleClassifierDataSource::ObservedDestroyed() {
  // The book is let go before the reset, because views read again when it ends: GetClassifier must
  // then look the book up anew and not hand out the dead pointer.
  FObserved.Forget();
  FBook = {};
  DataChanged();
}

TClass TOVLCustomSimpleClassifierDataSource::GetClassifierClass() const {
  return TBaseClassifier::ClassInfo();
}

// The lookup is repeated only when the kept book is not for the class now asked for. Observing
// starts here as well, so the model is tied to a book from the first time it is read.
TBaseClassifier* TOVLCustomSimpleClassifierDataSource::GetClassifier() const {
  const TClass bookClass = GetClassifierClass();
  if (!FBook.IsFor(bookClass)) FBook.Keep(bookClass, ClassifiersController()->Get(bookClass));
  FObserved.Follow(FBook.Book);
  return FBook.Book;
}

int TOVLCustomSimpleClassifierDataSource::GetRecordCount() const {
  const TBaseClassifier* book = GetClassifier();
  return book ? book->GetCount() : 0;
}

TBaseClassifierItem* TOVLCustomSimpleClassifierDataSource::GetRecordItem(int ARecordIndex) const {
  const TBaseClassifier* book = GetClassifier();
  // Null stands for a missing book as well as for a row out of range, so callers need one test
  // only.
  if (!book || ARecordIndex < 0 || ARecordIndex >= book->GetCount()) return nullptr;
  return book->GetItem(ARecordIndex);
}

int TOVLCustomSimpleClassifierDataSource::AppendRecord() {
  TBaseClassifier* book = GetClassifier();
  // Counted before the addition: with 3 records, the new one is row 3.
  const int row = book->GetCount();
  book->Add();  // the book announces the row
  return row;
}

// The wanted position is not used. The record is appended, and the returned row tells the caller
// where it went.
int TOVLCustomSimpleClassifierDataSource::InsertRecord(int /*ARecordIndex*/) { return AppendRecord(); }

void TOVLCustomSimpleClassifierDataSource::DeleteRecord(int ARecordIndex) {
  TBaseClassifierItem* item = GetRecordItem(ARecordIndex);
  if (!item) return;
  // The row goes first: when the database refuses, the item stays in the book and in the grid.
  TOVLClassifierExtension::DeleteClassifierItem(item, false);
  GetClassifier()->Delete(ARecordIndex);
}

QVariant TOVLCustomSimpleClassifierDataSource::GetValueByIndex(int ARecordIndex, int AColumn) const {
  // A row past the end reads as empty and does not reach the subclass.
  if (ARecordIndex >= GetRecordCount()) return {};
  return DoGetValueByIndex(ARecordIndex, AColumn);
}

// A subclass has to override this: the base version throws on the first cell that is read.
QVariant TOVLCustomSimpleClassifierDataSource::DoGetValueByIndex(int /*ARecordIndex*/,
                                                                 int /*AColumn*/) const {
  Assert(QStringLiteral("Необходимо реализовать этот метод в конкретном источнике данных"));
}

void TOVLCustomSimpleClassifierDataSource::DataChanged() {
  beginResetModel();
  endResetModel();
}

int TOVLCustomSimpleClassifierDataSource::rowCount(const QModelIndex& AParent) const {
  // A valid parent is a cell of a flat table, and such cells have no children.
  return AParent.isValid() ? 0 : GetRecordCount();
}

int TOVLCustomSimpleClassifierDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : GetColumnCount();
}

QVariant TOVLCustomSimpleClassifierDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // An index of another model, or of a row that is gone, answers with an empty value.
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Both roles give the same value. GetDefaultItemID turns the model column into the ID that
      // the value methods and the property set are keyed by.
      return GetValueByIndex(AIndex.row(), GetDefaultItemID(AIndex.column()));
    case OVLClassifierItemRole:
      return ObjectToVar(GetRecordItem(AIndex.row()));
    default:
      return {};
  }
}

// ---- TOVLCustomSimpleClassifierUndoDataSource -------------------------------------------------------

TOVLCustomSimpleClassifierUndoDataSource::TOVLCustomSimpleClassifierUndoDataSource(QObject* AParent)
    : TOVLCustomSimpleClassifierDataSource(AParent) {}

void TOVLCustomSimpleClassifierUndoDataSource::Initialize() {
  // The source is passed for its class name, which the helper puts into the error for an empty
  // property set.
  FHelper.Initialize(*this, [this] { FillItemProperties(); });
}

void TOVLCustomSimpleClassifierUndoDataSource::FillItemProperties() {
  // The numbers are column IDs, not positions in the grid. For a book of another kind nothing is
  // added, and Initialize then fails unless a subclass fills in its own properties.
  if (ObjectCast<TBaseNameClassifier>(GetClassifier())) {
    AddItemProperty(0, QStringLiteral("ShortName"));
    AddItemProperty(1, QStringLiteral("Name"));
  }
}

void TOVLCustomSimpleClassifierUndoDataSource::AddItemProperty(int AnIndex, const QString& APropertyName) {
  // The name is resolved against the item class of the current book, so the book must be available
  // by now.
  FHelper.AddItemProperty(GetClassifier()->GetItemClass(), AnIndex, APropertyName);
}

void TOVLCustomSimpleClassifierUndoDataSource::SetValue(int ARecordIndex, int AColumn,
                                                        const QVariant& AValue) {
  // SetValue can be called without a view, so the properties are filled on demand here.
  Initialize();
  TBaseClassifierItem* item = GetClassifier()->GetItem(ARecordIndex);
  FHelper.SetValue(item, GetDefaultItemID(AColumn), AValue);
  // The whole row is announced, so that cells depending on the edited one are read again. The
  // column test avoids a last column of -1.
  if (columnCount() > 0) emit dataChanged(index(ARecordIndex, 0), index(ARecordIndex, columnCount() - 1));
}

bool TOVLCustomSimpleClassifierUndoDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue,
                                                       int ARole) {
  if (ARole != Qt::EditRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return false;
  // This is asked before SetValue gets to its own Initialize, so the property set has to be filled
  // before a view starts to edit.
  if (!FHelper.HasProperty(GetDefaultItemID(AIndex.column()))) return false;
  // False after the shown error tells the view that the value was not taken.
  return OVLEditShowingErrors([&] { SetValue(AIndex.row(), AIndex.column(), AValue); });
}

Qt::ItemFlags TOVLCustomSimpleClassifierUndoDataSource::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = TOVLCustomSimpleClassifierDataSource::flags(AIndex);
  // Views open an editor only on cells with this flag, so a column without a property stays
  // read-only.
  if (AIndex.isValid() && FHelper.HasProperty(GetDefaultItemID(AIndex.column())))
    result |= Qt::ItemIsEditable;
  return result;
}

// ---- TOVLCustomSimpleHierarchyClassifierDataSource --------------------------------------------------

TOVLCustomSimpleHierarchyClassifierDataSource::TOVLCustomSimpleHierarchyClassifierDataSource(QObject* AParent)
    : QAbstractItemModel(AParent) {}

TOVLCustomSimpleHierarchyClassifierDataSource::~TOVLCustomSimpleHierarchyClassifierDataSource() = default;

// Announcements carry the general item type; the cast relies on the items of a tree book being
// hierarchy items. A null parent gives the invalid index, which is the root in Qt.
QModelIndex TOVLCustomSimpleHierarchyClassifierDataSource::IndexOfParent(TBaseClassifierItem* AParent) const {
  return IndexOfItem(static_cast<TBaseHierarchyClassifierItem*>(AParent));
}

void TOVLCustomSimpleHierarchyClassifierDataSource::ItemsAboutToBeInserted(TBaseClassifierItem* AParent,
                                                                           int AFirst, int ALast) {
  // Must run before the tree changes: the parent's index is worked out from the rows as they still
  // are.
  beginInsertRows(IndexOfParent(AParent), AFirst, ALast);
}

void TOVLCustomSimpleHierarchyClassifierDataSource::ItemsAboutToBeRemoved(TBaseClassifierItem* AParent,
                                                                          int AFirst, int ALast) {
  beginRemoveRows(IndexOfParent(AParent), AFirst, ALast);
}

void TOVLCustomSimpleHierarchyClassifierDataSource::ItemsAboutToBeMoved(
    TBaseClassifierItem* ASourceParent, int AFirst, int ALast, TBaseClassifierItem* ADestinationParent,
    int ADestinationRow) {
  // Qt counts the destination in the rows before the move: to put row 1 after row 2 of the same
  // parent, ADestinationRow is 3.
  beginMoveRows(IndexOfParent(ASourceParent), AFirst, ALast, IndexOfParent(ADestinationParent),
                ADestinationRow);
}

void TOVLCustomSimpleHierarchyClassifierDataSource::ItemsReset() {
  // The remembered rows go before the reset ends, because views start to read again at that point.
  // The matching beginResetModel must have run earlier.
  FRows.clear();
  endResetModel();
}

void TOVLCustomSimpleHierarchyClassifierDataSource::ObservedDestroyed() {
  FObserved.Forget();
  // Cleared before the reset for the same reason as in the flat model; DataChanged also drops the
  // rows remembered for the dead items.
  FBook = {};
  DataChanged();
}

TClass TOVLCustomSimpleHierarchyClassifierDataSource::GetClassifierClass() const {
  return TBaseHierarchyClassifier::ClassInfo();
}

TBaseHierarchyClassifier* TOVLCustomSimpleHierarchyClassifierDataSource::GetClassifier() const {
  const TClass bookClass = GetClassifierClass();
  if (!FBook.IsFor(bookClass)) {
    TBaseClassifier* book = ClassifiersController()->Get(bookClass);
    // Checked when the book is looked up and before it is kept, so a book of the wrong kind is not
    // remembered. The static_cast below relies on this test.
    if (book && !ObjectCast<TBaseHierarchyClassifier>(book))
      Assert(book->ClassName() + QStringLiteral(" is not a tree book"));
    FBook.Keep(bookClass, book);
  }
  auto* tree = static_cast<TBaseHierarchyClassifier*>(FBook.Book);
  if (tree) FObserved.Follow(tree);
  return tree;
}

int TOVLCustomSimpleHierarchyClassifierDataSource::GetChildCount(
    const TBaseHierarchyClassifierItem* AParent) const {
  // A null parent means the root level. Without a book that level is empty, so the tree shows no
  // rows.
  if (AParent) return AParent->GetChildCount();
  const TBaseHierarchyClassifier* book = GetClassifier();
  return book ? book->GetRootItemCount() : 0;
}

TBaseHierarchyClassifierItem* TOVLCustomSimpleHierarchyClassifierDataSource::GetChildRecordHandle(
    const TBaseHierarchyClassifierItem* AParent, int AnIndex) const {
  // AnIndex must be below GetChildCount for the same parent. This also covers the missing book,
  // which has no root rows, so the pointer is not tested below.
  if (AParent) return AParent->GetChild(AnIndex);
  return GetClassifier()->GetRootItems(AnIndex);
}

TBaseHierarchyClassifierItem* TOVLCustomSimpleHierarchyClassifierDataSource::AppendRecord() {
  return GetClassifier()->AddRootItem();  // the book announces the row
}

TBaseHierarchyClassifierItem* TOVLCustomSimpleHierarchyClassifierDataSource::GetRecordItem(
    const QModelIndex& AIndex) const {
  // The item pointer travels in the index, so no search is needed. An invalid index gives null,
  // which the child methods take as the root.
  return AIndex.isValid() ? static_cast<TBaseHierarchyClassifierItem*>(AIndex.internalPointer()) : nullptr;
}

int TOVLCustomSimpleHierarchyClassifierDataSource::RowOf(const TBaseHierarchyClassifierItem* AnItem) const {
  return CachedRowOf(*this, FRows, AnItem);
}

QModelIndex TOVLCustomSimpleHierarchyClassifierDataSource::IndexOfItem(
    const TBaseHierarchyClassifierItem* AnItem, int AColumn) const {
  if (!AnItem) return {};
  const int row = RowOf(AnItem);
  // An item that is no longer in the tree has no row and gets the invalid index, not one that
  // points at another item.
  if (row < 0) return {};
  return createIndex(row, AColumn, const_cast<TBaseHierarchyClassifierItem*>(AnItem));
}

// Cells stay empty until a subclass overrides this.
QVariant TOVLCustomSimpleHierarchyClassifierDataSource::GetValue(TBaseHierarchyClassifierItem* /*AnItem*/,
                                                                 int /*AColumn*/) const {
  return {};
}

void TOVLCustomSimpleHierarchyClassifierDataSource::DataChanged() {
  beginResetModel();
  // Cleared inside the reset, so that entries of removed items do not pile up and no view reads in
  // between.
  FRows.clear();
  endResetModel();
}

QModelIndex TOVLCustomSimpleHierarchyClassifierDataSource::index(int ARow, int AColumn,
                                                                 const QModelIndex& AParent) const {
  // Tests the row and column against the counts, so GetChildRecordHandle gets a row in range.
  if (!hasIndex(ARow, AColumn, AParent)) return {};
  // No row is remembered here: the base sorts by making two indexes per comparison.
  TBaseHierarchyClassifierItem* item = GetChildRecordHandle(GetRecordItem(AParent), ARow);
  return createIndex(ARow, AColumn, item);
}

QModelIndex TOVLCustomSimpleHierarchyClassifierDataSource::parent(const QModelIndex& AChild) const {
  const TBaseHierarchyClassifierItem* item = GetRecordItem(AChild);
  if (!item || !item->GetParent()) return {};
  // An index needs the parent's own row among its siblings. Views ask for parents often, and the
  // remembered rows spare them a scan on repeated calls.
  return IndexOfItem(item->GetParent());
}

int TOVLCustomSimpleHierarchyClassifierDataSource::rowCount(const QModelIndex& AParent) const {
  // By Qt custom, children hang on column 0 only; otherwise the same branch would appear again
  // under the other columns.
  if (AParent.column() > 0) return 0;
  return GetChildCount(GetRecordItem(AParent));
}

int TOVLCustomSimpleHierarchyClassifierDataSource::columnCount(const QModelIndex& /*AParent*/) const {
  return GetColumnCount();
}

QVariant TOVLCustomSimpleHierarchyClassifierDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  TBaseHierarchyClassifierItem* item = GetRecordItem(AIndex);
  switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return GetValue(item, GetDefaultItemID(AIndex.column()));
    case OVLClassifierItemRole:
      return ObjectToVar(item);
    default:
      return {};
  }
}

// ---- TOVLCustomSimpleHierarchyClassifierUndoDataSource ----------------------------------------------

TOVLCustomSimpleHierarchyClassifierUndoDataSource::TOVLCustomSimpleHierarchyClassifierUndoDataSource(
    QObject* AParent)
    : TOVLCustomSimpleHierarchyClassifierDataSource(AParent) {}

void TOVLCustomSimpleHierarchyClassifierUndoDataSource::Initialize() {
  FHelper.Initialize(*this, [this] { FillItemProperties(); });
}

void TOVLCustomSimpleHierarchyClassifierUndoDataSource::FillItemProperties() {
  // As in the flat model, 0 and 1 are column IDs, and a tree book of another kind needs a subclass
  // to add its properties.
  if (ObjectCast<TBaseNameHierarchyClassifier>(GetClassifier())) {
    AddItemProperty(0, QStringLiteral("ShortName"));
    AddItemProperty(1, QStringLiteral("Name"));
  }
}

void TOVLCustomSimpleHierarchyClassifierUndoDataSource::AddItemProperty(int AnIndex,
                                                                        const QString& APropertyName) {
  FHelper.AddItemProperty(GetClassifier()->GetItemClass(), AnIndex, APropertyName);
}

void TOVLCustomSimpleHierarchyClassifierUndoDataSource::SetValue(TBaseHierarchyClassifierItem* AnItem,
                                                                 int AColumn, const QVariant& AValue) {
  Initialize();
  FHelper.SetValue(AnItem, GetDefaultItemID(AColumn), AValue);
  // The index is built after the save, since saving may have moved the item; IndexOfItem checks
  // the remembered row against the tree. An item outside the tree is saved without an
  // announcement.
  const QModelIndex first = IndexOfItem(AnItem, 0);
  if (first.isValid() && columnCount() > 0) emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
}

bool TOVLCustomSimpleHierarchyClassifierUndoDataSource::setData(const QModelIndex& AIndex,
                                                                const QVariant& AValue, int ARole) {
  if (ARole != Qt::EditRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return false;
  // The property must be known by now, because SetValue runs its Initialize only after this test.
  if (!FHelper.HasProperty(GetDefaultItemID(AIndex.column()))) return false;
  return OVLEditShowingErrors([&] { SetValue(GetRecordItem(AIndex), AIndex.column(), AValue); });
}

Qt::ItemFlags TOVLCustomSimpleHierarchyClassifierUndoDataSource::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = TOVLCustomSimpleHierarchyClassifierDataSource::flags(AIndex);
  if (AIndex.isValid() && FHelper.HasProperty(GetDefaultItemID(AIndex.column())))
    result |= Qt::ItemIsEditable;
  return result;
}

// ---- TOVLCustomSimpleHierarchyViewDataSource --------------------------------------------------------

TOVLCustomSimpleHierarchyViewDataSource::TOVLCustomSimpleHierarchyViewDataSource(QObject* AParent)
    : QAbstractItemModel(AParent) {}

int TOVLCustomSimpleHierarchyViewDataSource::GetChildCount(const THierarchyViewItem* AParent) const {
  if (AParent) return AParent->GetCount();
  // The view is asked for on each call and not kept, so a subclass can change to another one as
  // long as it calls DataChanged.
  const THierarchyView* view = GetView();
  return view ? view->GetRootCount() : 0;
}

THierarchyViewItem* TOVLCustomSimpleHierarchyViewDataSource::GetChildRecordHandle(
    const THierarchyViewItem* AParent, int AnIndex) const {
  if (AParent) return AParent->GetItem(AnIndex);
  // AnIndex must be below GetChildCount; with no view that count is 0, so this line is not reached
  // through index().
  return GetView()->GetRootItem(AnIndex);
}

QVariant TOVLCustomSimpleHierarchyViewDataSource::GetValue(THierarchyViewItem* ANode, int AColumn) const {
  if (!ANode) Assert(QStringLiteral("Не задан узел представления"));
  // Null both for a root node and for a parent node that carries no item, so an override has to
  // accept a null AParentItem.
  TBaseClassifierItem* parentItem = ANode->GetParent() ? ANode->GetParent()->GetClassifierItem() : nullptr;
  return DoGetValueForViewItem(ANode->GetClassifierItem(), parentItem, AColumn, ANode, false);
}

// Takes the same path as GetValue; the true at the end picks the display text instead of the
// value.
QString TOVLCustomSimpleHierarchyViewDataSource::GetDisplayText(THierarchyViewItem* ANode,
                                                                int AColumn) const {
  if (!ANode) Assert(QStringLiteral("Не задан узел представления"));
  TBaseClassifierItem* parentItem = ANode->GetParent() ? ANode->GetParent()->GetClassifierItem() : nullptr;
  return DoGetValueForViewItem(ANode->GetClassifierItem(), parentItem, AColumn, ANode, true).toString();
}

QVariant TOVLCustomSimpleHierarchyViewDataSource::GetValueForViewItem(TBaseClassifierItem* /*AnItem*/,
                                                                      TBaseClassifierItem* /*AParentItem*/,
                                                                      int /*AColumn*/,
                                                                      THierarchyViewItem* /*ANode*/) const {
  return QString();
}

QVariant TOVLCustomSimpleHierarchyViewDataSource::GetDisplayTextForViewItem(TBaseClassifierItem* AnItem,
                                                                            TBaseClassifierItem* AParentItem,
                                                                            int AColumn,
                                                                            THierarchyViewItem* ANode) const {
  // By default the display text is the value itself. A subclass overrides this where the two
  // differ, for example to format a number.
  return GetValueForViewItem(AnItem, AParentItem, AColumn, ANode);
}

QVariant TOVLCustomSimpleHierarchyViewDataSource::DoGetValueForViewItem(TBaseClassifierItem* AnItem,
                                                                        TBaseClassifierItem* AParentItem,
                                                                        int AColumn,
                                                                        THierarchyViewItem* ANode,
                                                                        bool ADisplayText) const {
  return ADisplayText ? GetDisplayTextForViewItem(AnItem, AParentItem, AColumn, ANode)
                      : GetValueForViewItem(AnItem, AParentItem, AColumn, ANode);
}

// Null is rejected here, so an override of DoAllowMoveItem can rely on having an item. The default
// answer is no, and a subclass has to opt in to moving.
bool TOVLCustomSimpleHierarchyViewDataSource::AllowMoveItem(TBaseClassifierItem* AnItem) const {
  if (!AnItem) Assert(QStringLiteral("Не задан перемещаемый элемент"));
  return DoAllowMoveItem(AnItem);
}

bool TOVLCustomSimpleHierarchyViewDataSource::CanMoveItemTo(TBaseClassifierItem* AnItem,
                                                            TBaseClassifierItem* ATargetItem) const {
  // Both items are required, which spares the overrides of DoCanMoveItemTo their own null tests.
  if (!AnItem || !ATargetItem) Assert(QStringLiteral("Не задан перемещаемый или целевой элемент"));
  return DoCanMoveItemTo(AnItem, ATargetItem);
}

bool TOVLCustomSimpleHierarchyViewDataSource::MoveItemTo(TBaseClassifierItem* AnItem,
                                                         TBaseClassifierItem* AnOldParentItem,
                                                         TBaseClassifierItem* ANewParentItem) {
  if (!AnItem || !AnOldParentItem || !ANewParentItem)
    Assert(QStringLiteral("Не задан перемещаемый элемент, его прежний или новый родитель"));
  const bool moved = OVLEditShowingErrors([&] {
    // The link is changed in memory first, and SetModified then saves it. If the save fails, the
    // same method runs with the two parents swapped, so an override has to work in both
    // directions.
    DoUpdateClassifiersLink(AnItem, AnOldParentItem, ANewParentItem);
    // After a failed save the row still names the old parent: so must the item, or its next save would
    // write the refused move.
    ChangeOrRestore([&] { AnItem->SetModified(true); },
                    [&] { DoUpdateClassifiersLink(AnItem, ANewParentItem, AnOldParentItem); });
  });
  // Only a move that held changes the tree, so a refused one costs no reset, and the views keep
  // their state.
  if (moved) DataChanged();
  return moved;
}

// Does nothing by default: a subclass that allows moves has to change the parent link here.
void TOVLCustomSimpleHierarchyViewDataSource::DoUpdateClassifiersLink(
    TBaseClassifierItem* /*AnItem*/, TBaseClassifierItem* /*AnOldParentItem*/,
    TBaseClassifierItem* /*ANewParentItem*/) {}

bool TOVLCustomSimpleHierarchyViewDataSource::DoCanMoveItemTo(TBaseClassifierItem* /*AnItem*/,
                                                              TBaseClassifierItem* /*ATargetItem*/) const {
  return false;
}

bool TOVLCustomSimpleHierarchyViewDataSource::DoAllowMoveItem(TBaseClassifierItem* /*AnItem*/) const {
  return false;
}

THierarchyViewItem* TOVLCustomSimpleHierarchyViewDataSource::GetRecordNode(const QModelIndex& AIndex) const {
  return AIndex.isValid() ? static_cast<THierarchyViewItem*>(AIndex.internalPointer()) : nullptr;
}

// The node knows its place; a node of another view than the one shown has none here.
int TOVLCustomSimpleHierarchyViewDataSource::RowOf(const THierarchyViewItem* ANode) const {
  const int row = ANode->GetRow();
  const THierarchyViewItem* parent = ANode->GetParent();
  // The range is tested before the row is used to fetch a child, and the child found there must be
  // ANode itself. Take row 2 of a view no longer shown: the current view has another node there,
  // or none, so the answer is -1.
  return row >= 0 && row < GetChildCount(parent) && GetChildRecordHandle(parent, row) == ANode ? row : -1;
}

QModelIndex TOVLCustomSimpleHierarchyViewDataSource::IndexOfNode(const THierarchyViewItem* ANode,
                                                                 int AColumn) const {
  if (!ANode) return {};
  const int row = RowOf(ANode);
  if (row < 0) return {};
  return createIndex(row, AColumn, const_cast<THierarchyViewItem*>(ANode));
}

void TOVLCustomSimpleHierarchyViewDataSource::DataChanged() {
  // Needed after any change to the nodes: the indexes carry raw node pointers, and the reset makes
  // the views drop them.
  beginResetModel();
  endResetModel();
}

QModelIndex TOVLCustomSimpleHierarchyViewDataSource::index(int ARow, int AColumn,
                                                           const QModelIndex& AParent) const {
  if (!hasIndex(ARow, AColumn, AParent)) return {};
  THierarchyViewItem* node = GetChildRecordHandle(GetRecordNode(AParent), ARow);
  return createIndex(ARow, AColumn, node);
}

QModelIndex TOVLCustomSimpleHierarchyViewDataSource::parent(const QModelIndex& AChild) const {
  const THierarchyViewItem* node = GetRecordNode(AChild);
  if (!node || !node->GetParent()) return {};
  return IndexOfNode(node->GetParent());
}

int TOVLCustomSimpleHierarchyViewDataSource::rowCount(const QModelIndex& AParent) const {
  // Only column 0 has children, as in the tree book model.
  if (AParent.column() > 0) return 0;
  return GetChildCount(GetRecordNode(AParent));
}

int TOVLCustomSimpleHierarchyViewDataSource::columnCount(const QModelIndex& /*AParent*/) const {
  return GetColumnCount();
}

QVariant TOVLCustomSimpleHierarchyViewDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  THierarchyViewItem* node = GetRecordNode(AIndex);
  switch (ARole) {
    case Qt::DisplayRole:
      // Here the display and edit roles can differ, and the column number goes to the subclass as
      // it is, without GetDefaultItemID.
      return GetDisplayText(node, AIndex.column());
    case Qt::EditRole:
      return GetValue(node, AIndex.column());
    case OVLClassifierItemRole:
      // Gives the item behind the node, not the node; it is null for a node that carries no item.
      return ObjectToVar(node->GetClassifierItem());
    default:
      return {};
  }
}
