// Reading books through the data access service: the reflection caches, flat and tree reads, the link
// tables, the refresh of referenced books and the splash progress.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Common/CommonStringUtilsU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLDebugU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLGuidU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/DALIntfU.h"
#include "DAL/OVLDALCachesU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

// ---- table nest ------------------------------------------------------------------------------------------

void TTableNamesCache::BeginReadTable(const QString& ATableName) {
  FTableList.append(ATableName);
  ++FLevel;
}

void TTableNamesCache::EndReadTable() {
  assert(FLevel > 0);
  if (--FLevel == 0) FTableList.clear();
}

bool TTableNamesCache::ShouldReadTable(const QString& ATableName) const {
  return !FTableList.contains(ATableName, Qt::CaseInsensitive);
}

void TOVLIdIndex::AddOrSetValue(int AID, TBaseClassifierItem* AItem) {
  // The vector grows only while it stays within a few times the count of items held.
  const qsizetype denseLimit = 2 * FCount + 4096;
  if (AID >= 0 && (static_cast<size_t>(AID) < FDense.size() || AID < denseLimit)) {
    const auto slot = static_cast<size_t>(AID);
    if (slot >= FDense.size()) FDense.resize(std::max(slot + 1, FDense.size() + FDense.size() / 2), nullptr);
    if (!FDense[slot]) ++FCount;
    FDense[slot] = AItem;
    return;
  }
  if (!FSparse.contains(AID)) ++FCount;
  FSparse.insert(AID, AItem);
}

QList<int> TOVLIdIndex::GetKeys() const {
  QList<int> ids;
  ids.reserve(FCount);
  for (size_t i = 0; i < FDense.size(); ++i)
    if (FDense[i]) ids.append(static_cast<int>(i));
  for (auto it = FSparse.cbegin(); it != FSparse.cend(); ++it) ids.append(it.key());
  return ids;
}

const TOVLAttribute* OVLFindClassAttribute(TClass AClass, std::initializer_list<TOVLAttributeKind> AKinds) {
  if (!AClass) return nullptr;
  for (const TOVLAttribute& a : AClass->Attributes())
    for (TOVLAttributeKind kind : AKinds)
      if (a.Kind == kind) return &a;
  return nullptr;
}

namespace {

std::function<void(const QString&)>& SplashHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}

std::function<void(TBaseClassifier*)>& DataDetailHandler() {
  static std::function<void(TBaseClassifier*)> handler;
  return handler;
}

// Ends the table of a read however the read is left.
class TTableScope final {
 public:
  TTableScope(TTableNamesCache& ACache, const QString& ATableName) : FCache(ACache) {
    FCache.BeginReadTable(ATableName);
  }
  ~TTableScope() { FCache.EndReadTable(); }
  TTableScope(const TTableScope&) = delete;
  TTableScope& operator=(const TTableScope&) = delete;

 private:
  TTableNamesCache& FCache;
};

// An integer cell as int. The drivers hand integers over as qlonglong, which QVariant::toInt converts
// through the meta-type system, costly over millions of cells.
int CellToInt(const QVariant& AValue) {
  if (AValue.typeId() == QMetaType::LongLong)
    return static_cast<int>(*static_cast<const qlonglong*>(AValue.constData()));
  if (AValue.typeId() == QMetaType::Int) return *static_cast<const int*>(AValue.constData());
  return AValue.toInt();
}

QString SelectStatement(const QString& ATableName, const QString& AOrderBy = {}) {
  QString statement = QStringLiteral("SELECT * FROM ") + TDbDialect::QuoteName(ATableName);
  if (!AOrderBy.isEmpty()) statement += QStringLiteral(" ORDER BY ") + TDbDialect::QuoteName(AOrderBy);
  return statement;
}

// The next row; a fetch that breaks off raises as a failed statement would.
bool NextRow(TDbRows& ARows, const QString& AStatement) {
  try {
    return ARows.Next();
  } catch (const EDbError& e) {
    TOVLDALService::RaiseDbError(e, AStatement);
  }
}

double UserTimeZoneDays() { return OVLUserSettings()->UserTimeZone() / 24.0; }

// Days from 30.12.1899 of a date and a time of day, without going through local time (each local-time
// conversion asks the C library for the zone, which dominates a large read).
double DaysOf(const QDate& ADate, const QTime& ATime) {
  constexpr qint64 KJulianDayOfEpoch = 2415019;  // 30.12.1899
  return double(ADate.toJulianDay() - KJulianDayOfEpoch) +
         (ATime.isValid() ? ATime.msecsSinceStartOfDay() : 0) / 86400000.0;
}

// "yyyy-MM-dd[ HH:mm:ss[.zzz]]" (the stored text form); false for any other text.
bool ParseStoredDateTime(const QString& AText, double& ADays) {
  const QStringView text = QStringView(AText).trimmed();
  auto number = [&text](qsizetype AFrom, qsizetype ALength, int& AValue) {
    if (AFrom + ALength > text.size()) return false;
    AValue = 0;
    for (qsizetype i = AFrom; i < AFrom + ALength; ++i) {
      const char16_t c = text[i].unicode();
      if (c < u'0' || c > u'9') return false;
      AValue = AValue * 10 + (c - u'0');
    }
    return true;
  };
  int year, month, day, hour = 0, minute = 0, second = 0, msec = 0;
  if (!number(0, 4, year) || text.size() < 10 || text[4] != u'-' || !number(5, 2, month) || text[7] != u'-' ||
      !number(8, 2, day))
    return false;
  if (text.size() > 10) {
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T') || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second))
      return false;
    if (text.size() > 19) {
      if (text[19] != u'.' || text.size() < 21) return false;
      const qsizetype digits = qMin<qsizetype>(3, text.size() - 20);
      if (!number(20, digits, msec)) return false;
      for (qsizetype i = digits; i < 3; ++i) msec *= 10;
    }
  }
  const QDate date(year, month, day);
  const QTime time(hour, minute, second, msec);
  if (!date.isValid() || !time.isValid()) return false;
  ADays = DaysOf(date, time);
  return true;
}

TDateTime StoredDateTime(const QVariant& AValue, const TDbDialect& ADialect) {
  // Parsed ahead by a read worker (DecodedOnWorker).
  if (AValue.metaType() == QMetaType::fromType<TDateTime>())
    return *static_cast<const TDateTime*>(AValue.constData());
  double days = 0;
  if (AValue.metaType() == QMetaType::fromType<QString>() && ParseStoredDateTime(AValue.toString(), days))
    return TDateTime(days);
  if (AValue.metaType() == QMetaType::fromType<QDateTime>()) {
    const QDateTime value = AValue.toDateTime();
    return TDateTime(DaysOf(value.date(), value.time()));
  }
  return TDateTime::FromQDateTime(ADialect.ToDateTime(AValue));
}

// A date column in the user's zone; a date property is cut to the day, no date stays 0.
TDateTime ColumnToDateTime(const TPropertyInfo* AProperty, const QVariant& AValue, const TDbDialect& ADialect,
                           double AZoneDays) {
  TDateTime value = StoredDateTime(AValue, ADialect);
  if (value.Value() < 1) return TDateTime();
  if (AProperty->Kind() == TPropertyKind::Date) return (value + AZoneDays).DatePart();
  // Kept to the millisecond, as a value read from an exchange file or typed is.
  return (value + AZoneDays).RoundedToMSecs();
}

QUuid ColumnToGuid(const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<QUuid>())
    return *static_cast<const QUuid*>(AValue.constData());
  const QString text = AValue.metaType() == QMetaType::fromType<QString>()
                           ? *static_cast<const QString*>(AValue.constData())
                           : AValue.toString();
  return OVLGuidFromString(QStringView(text).trimmed());
}

// The conversion of a column of AProperty that a read worker can make ahead, as ColumnToValue begins it:
// GUIDs parsed, stored date texts parsed (the user's zone is applied by the reader); none for the rest.
std::function<QVariant(const QVariant&)> DecodedOnWorker(const TPropertyInfo* AProperty) {
  switch (AProperty->Kind()) {
    case TPropertyKind::Guid:
      return [](const QVariant& AValue) { return QVariant::fromValue(ColumnToGuid(AValue)); };
    case TPropertyKind::Date:
    case TPropertyKind::DateTime:
      return [](const QVariant& AValue) {
        double days = 0;
        if (AValue.metaType() == QMetaType::fromType<QString>() &&
            ParseStoredDateTime(*static_cast<const QString*>(AValue.constData()), days))
          return QVariant::fromValue(TDateTime(days));
        return AValue;  // left to the reader's dialect
      };
    default:
      return {};
  }
}

// A column value as the value of AProperty: trimmed texts, Booleans, dates shifted into the user's zone
// (a date property cut to the day, no date stays 0), GUIDs parsed; NULL gives no value.
QVariant ColumnToValue(const TPropertyInfo* AProperty, const QVariant& AValue, const TDbDialect& ADialect,
                       double AZoneDays) {
  if (AValue.isNull()) return {};
  switch (AProperty->Kind()) {
    case TPropertyKind::String:
      return TrimBlanks(AValue.toString());
    case TPropertyKind::Boolean:
      return ADialect.ToBool(AValue);
    case TPropertyKind::Integer:
      return CellToInt(AValue);  // an int variant reaches the setter without another conversion
    case TPropertyKind::Int64:
      return AValue;
    case TPropertyKind::Enumeration:
      if (AValue.metaType() == QMetaType::fromType<QString>()) return TrimBlanks(AValue.toString());
      return CellToInt(AValue);
    case TPropertyKind::Float:
      return AValue.toDouble();
    case TPropertyKind::Date:
    case TPropertyKind::DateTime:
      return QVariant::fromValue(ColumnToDateTime(AProperty, AValue, ADialect, AZoneDays));
    case TPropertyKind::Guid:
      return QVariant::fromValue(ColumnToGuid(AValue));
    case TPropertyKind::Blob:
      return ADialect.ToBlob(AValue);
    case TPropertyKind::Variant:
      return AValue;
    case TPropertyKind::Object:
    case TPropertyKind::List:
      break;
  }
  throw TUnsupportedDatabaseDataTypeException(QString::fromLatin1(AValue.metaType().name()));
}

}  // namespace

namespace {

// The tree item with AID, placed under AParent (none: among the roots); none when the tree has no such
// item. An item that another client moved is moved here too, so that one ID never stands twice in the
// tree; it stays where it is when AParent lies in its own subtree (the rest of the read places it).
TBaseHierarchyClassifierItem* PlaceTreeItem(TBaseHierarchyClassifier* ABook,
                                            TBaseHierarchyClassifierItem* AParent, int AID) {
  auto* item = static_cast<TBaseHierarchyClassifierItem*>(ABook->GetItemByID(AID));
  if (!item || item->GetParent() == AParent) return item;
  for (TBaseHierarchyClassifierItem* p = AParent; p; p = p->GetParent())
    if (p == item) return item;
  std::unique_ptr<TBaseHierarchyClassifierItem> owned;
  if (TBaseHierarchyClassifierItem* oldParent = item->GetParent()) {
    owned = oldParent->ExtractChild(item);
  } else if (std::unique_ptr<TBaseClassifierItem> root = ABook->ExtractItem(item)) {
    owned.reset(static_cast<TBaseHierarchyClassifierItem*>(root.release()));
  }
  if (!owned) return item;
  item->SetParent(AParent);
  if (AParent)
    AParent->InsertChild(std::move(owned));
  else
    ABook->Insert(std::move(owned));
  return item;
}

// Equal texts of one read share one string: a value that another text column of the same row already
// has (a name and a short name alike), and the values of a column that repeats a few values over all its
// rows. A column that shows more distinct values than it is worth looking up is left alone from then on.
class TTextShare final {
 public:
  explicit TTextShare(size_t AColumns) : FColumns(AColumns) {}

  void NextRow() { FRow.clear(); }
  QString Share(size_t AColumn, QString AText) {
    if (AText.isEmpty()) return AText;
    for (const QString& other : FRow)
      if (other == AText) return other;
    TColumn& column = FColumns[AColumn];
    if (!column.Closed) {
      if (const auto found = column.Texts.constFind(AText); found != column.Texts.cend())
        AText = *found;
      else if (column.Texts.size() < KDistinct)
        column.Texts.insert(AText);
      else
        column = TColumn{{}, true};
    }
    FRow.push_back(AText);
    return AText;
  }

 private:
  static constexpr qsizetype KDistinct = 256;
  struct TColumn {
    QSet<QString> Texts;
    bool Closed = false;
  };
  std::vector<TColumn> FColumns;
  std::vector<QString> FRow;
};

}  // namespace

// ---- the reader -------------------------------------------------------------------------------------------

class TOVLDALReader final {
 public:
  explicit TOVLDALReader(TOVLDALService& AService) : FService(AService), FCaches(AService.Caches()) {}

  void ReadClassifier(TBaseClassifier* AClassifier, const QString& ATableName);
  void ReadHierarhicalClassifier(TBaseHierarchyClassifier* AClassifier, const QString& ATableName);
  // At the start of the program on a server: the tables of those of ABooks still unread are started on
  // free workers, to be taken when each book is read (a statement a round trip away).
  void PrefetchBooks(const QList<TClass>& ABooks);
  // The statement a book's read opens first; empty for a book read otherwise.
  QString BookStatement(const TBaseClassifier* ABook);

 private:
  // One column of the read: where it goes.
  struct TColumnPlan {
    int Field = 0;
    const TPropertyInfo* Property = nullptr;
    bool Reference = false;
    const TOVLIdIndex* Index = nullptr;  // flat reads: the referenced book's IDs
    // Flat reads: the referenced book's items are all of the property's class.
    bool OfClass = false;
    TBaseClassifier* Book = nullptr;  // tree reads: the referenced book
  };
  // One link attribute of the read: its rows by owner and where the linked items come from.
  struct TLinkPlan {
    const TOVLAttribute* Attribute = nullptr;
    const TOVLLinkRows* Rows = nullptr;
    TBaseClassifier* LinkedBook = nullptr;
    const TOVLIdIndex* LinkedIndex = nullptr;  // the linked book's IDs
    std::vector<const TPropertyInfo*> Lists;   // the lists the table fills
    // Where the last owner's rows ended: owners mostly come in the rows' order, so the next one's rows
    // usually start there.
    mutable TOVLLinkRows::const_iterator Next;
  };

  // The rows of AStatement fetched by a free worker; none when no worker can take it. AStarted false:
  // the statement runs while the caller goes on; Started then waits for it.
  std::unique_ptr<TDbRows> QueryAhead(const QString& AStatement, bool AStarted = true);
  // Rows from QueryAhead(..., false) once their statement ran, its failure raised as QueryAhead raises it
  // (ACursor: as OpenCursor does); none when the worker's session was lost: the caller reads again.
  std::unique_ptr<TDbRows> Started(std::unique_ptr<TDbRows> ARows, const QString& AStatement, bool ACursor);
  // A large table read in parts, one worker each: the statement and each part's values; no parts where
  // the table is read whole.
  struct TSplitRead {
    QString Statement;
    std::vector<TDbReadOptions> Parts;
  };
  TSplitRead SplitRead(TClass AItemClass, const QString& ATableName, const QString& AIDName);
  // QueryAhead, else the rows straight from the connection.
  std::unique_ptr<TDbRows> Query(const QString& AStatement);
  // The rows of a book's table; any failure of the statement gives the no-connection text. AAheadOnly:
  // none when no worker can take it.
  std::unique_ptr<TDbRows> OpenCursor(const QString& AStatement, bool AAheadOnly = false,
                                      bool AStarted = true);
  void UpdateSplashScreen();
  void UpdateLinkedClassifiers(TBaseClassifier* AClassifier);
  void UpdateDetailClassifiers(TBaseClassifier* AClassifier);
  void UpdateClassifier(TBaseClassifier* AClassifier);
  // The link tables of the class that workers can take, started (none where no worker is free).
  std::vector<std::unique_ptr<TDbRows>> StartLinkTables(TClass AItemClass);
  // Takes in the link tables, the started ones and the rest one by one.
  void UpdateLinkMapping(TClass AItemClass, std::vector<std::unique_ptr<TDbRows>>& AStarted);
  const TOVLIdIndex& GetIdsToItemsMap(const QString& AClassifierItemClassName);
  std::vector<TColumnPlan> PlanColumns(TClass AItemClass, const QSqlRecord& ARecord, bool AFlat);
  // AShare (optional) shares the texts; AColumn is its AColumnIndex-th column.
  void SetProperty(TBaseClassifierItem* AItem, const TColumnPlan& AColumn, const QVariant& AValue,
                   const TDbDialect& ADialect, double AZoneDays, TTextShare* AShare = nullptr,
                   size_t AColumnIndex = 0);
  // ANew: the item was just created, its lists are empty.
  void FillLinks(TBaseClassifierItem* AItem, int AOwnerID, bool ANew, const std::vector<TLinkPlan>& ALinks);

  TOVLDALService& FService;
  TOVLDALCaches& FCaches;
};

std::unique_ptr<TDbRows> TOVLDALReader::QueryAhead(const QString& AStatement, bool AStarted) {
  // Table readers keep to the main service's connection, also for a service of another database.
  TDbConnection* connection = OVLDALService()->GetConnection();
  // Outside a transaction workers fetch and decode the rows while this thread builds the items; inside
  // one only this connection sees what the transaction wrote.
  if (!connection || !connection->IsOpen() || connection->TransactionDepth() > 0 ||
      !TDbReadAhead::CanReadAhead(connection->Params()))
    return nullptr;
  try {
    return FCaches.ReadAheads.Open(*connection, AStatement, AStarted);
  } catch (const EDbError& e) {
    TOVLDALService::RaiseDbError(e, AStatement);
  }
}

std::unique_ptr<TDbRows> TOVLDALReader::Started(std::unique_ptr<TDbRows> ARows, const QString& AStatement,
                                                bool ACursor) {
  if (!ARows) return nullptr;
  try {
    ARows->WaitStarted();
    return ARows;
  } catch (const EDbError& e) {
    // A session lost since the last read (a server restart): the pool gives that worker up on the next
    // statement.
    if (e.Error().Kind == TDbErrorKind::Connection) return nullptr;
    if (!ACursor) TOVLDALService::RaiseDbError(e, AStatement);
    try {
      TOVLDALService::RaiseDbError(e, AStatement);
    } catch (const EDatabaseError&) {
      throw EDatabaseError(TOVLDALService::NoConnectionText);
    }
  }
  return nullptr;
}

namespace {

// A table of at least this span of IDs is read in parts; each part takes KPartRun IDs of every
// KParts * KPartRun, so that every worker is at once ahead of the reader.
constexpr qint64 KSplitSpan = 16384;
constexpr int KParts = 3;
constexpr int KPartRun = 1024;
constexpr size_t KPartBlocksAhead = 3;

}  // namespace

TOVLDALReader::TSplitRead TOVLDALReader::SplitRead(TClass AItemClass, const QString& ATableName,
                                                   const QString& AIDName) {
  TDbConnection* connection = OVLDALService()->GetConnection();
  // A scan of a SQLite table runs in the order of its row IDs: merged by ID, the parts give the rows in
  // the order of the table read whole, as long as the ID is the row ID itself.
  if (AIDName.isEmpty() || !connection || !connection->IsOpen() || connection->TransactionDepth() > 0 ||
      connection->Params().Backend != TDbBackend::SQLite || !TDbReadAhead::CanReadAhead(connection->Params()))
    return {};
  TSplitRead split;
  QStringList texts;
  std::vector<std::pair<QString, std::function<QVariant(const QVariant&)>>> decoders;
  QHash<QString, const TPropertyInfo*> byColumn;
  const QHash<QString, const TPropertyInfo*>& mapping = FService.GetObjectMappingDictionary(AItemClass);
  for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
    byColumn.insert(it.key().toLower(), it.value());
  const QString id = TDbDialect::QuoteName(AIDName);
  try {
    // Each bound on its own: SQLite answers a lone MIN or MAX of the row ID from the tree's ends, an
    // expression of both by a scan of the table.
    const QString from = QStringLiteral(") FROM ") + TDbDialect::QuoteName(ATableName);
    QSqlQuery span = connection->Exec(QStringLiteral("SELECT (SELECT MAX(") + id + from +
                                      QStringLiteral(") - (SELECT MIN(") + id + from + QStringLiteral(")"));
    if (!span.next() || span.value(0).toLongLong() < KSplitSpan) return {};
    QSqlQuery columns = connection->Exec(
        QStringLiteral("SELECT name, upper(type), pk FROM pragma_table_info(?) ORDER BY cid"), {ATableName});
    QStringList selected;
    int keys = 0;
    bool idIsRowId = false;
    while (columns.next()) {
      const QString name = columns.value(0).toString();
      const QString type = columns.value(1).toString();
      if (columns.value(2).toInt() > 0) {
        ++keys;
        idIsRowId = name.compare(AIDName, Qt::CaseInsensitive) == 0 && type == u"INTEGER";
      }
      // Texts come as their bytes, decoded by the worker.
      if (type == u"TEXT") {
        selected.append(QStringLiteral("CAST(") + TDbDialect::QuoteName(name) +
                        QStringLiteral(" AS BLOB) AS ") + TDbDialect::QuoteName(name));
        texts.append(name);
        const TPropertyInfo* p = byColumn.value(name.toLower());
        if (p && !FService.IsForeignProperty(p))
          if (auto decoder = DecodedOnWorker(p)) decoders.emplace_back(name, std::move(decoder));
      } else {
        selected.append(TDbDialect::QuoteName(name));
      }
    }
    if (keys != 1 || !idIsRowId) return {};
    // Normalised so that a negative ID falls in a part too.
    split.Statement = QStringLiteral("SELECT ") + selected.join(u", ") + QStringLiteral(" FROM ") +
                      TDbDialect::QuoteName(ATableName) + QStringLiteral(" WHERE ((") + id +
                      QStringLiteral(" / ?) % ? + ?) % ? = ? ORDER BY ") + id;
  } catch (const EDbError&) {
    return {};  // read whole, as before
  }
  // The parts together hold as many rows ahead as one worker reading the whole table.
  for (int part = 0; part < KParts; ++part)
    split.Parts.push_back({{KPartRun, KParts, KParts, KParts, part}, texts, decoders, KPartBlocksAhead});
  return split;
}

std::unique_ptr<TDbRows> TOVLDALReader::Query(const QString& AStatement) {
  if (std::unique_ptr<TDbRows> rows = QueryAhead(AStatement)) return rows;
  std::unique_ptr<QSqlQuery> query =
      TOVLDALService::ExecuteQuery(OVLDALService()->GetConnection(), AStatement);
  return query ? TDbRows::FromQuery(std::move(*query)) : nullptr;
}

std::unique_ptr<TDbRows> TOVLDALReader::OpenCursor(const QString& AStatement, bool AAheadOnly,
                                                   bool AStarted) {
  try {
    std::unique_ptr<TDbRows> rows = AAheadOnly ? QueryAhead(AStatement, AStarted) : Query(AStatement);
    if (!rows && !AAheadOnly) throw EDatabaseError(TOVLDALService::NoConnectionText);
    return rows;
  } catch (const EDatabaseError&) {
    throw EDatabaseError(TOVLDALService::NoConnectionText);
  }
}

void TOVLDALReader::UpdateSplashScreen() {
  ++FCaches.CurrentClassifierIndex;
  if (SplashHandler())
    SplashHandler()(Format(QStringLiteral("Загрузка данных: %d/%d"),
                           {FCaches.CurrentClassifierIndex, ClassifiersController()->GetItemCount()}));
}

void TOVLDALReader::UpdateClassifier(TBaseClassifier* AClassifier) {
  // At start every book is read once in registration order: one that has been read already stays.
  if (OVLCore()->GetIsProgramLoading() && AClassifier->GetFlatItemCount() > 0) return;
  TDebugMeasurer measure(Format(QStringLiteral("Загрузка справочника %s"), {AClassifier->ClassName()}));
  AClassifier->Update();
}

namespace {

void AddBookClass(QList<TClass>& ABooks, const TBaseClassifier* ABook) {
  if (ABook && !ABooks.contains(ABook->ClassType())) ABooks.append(ABook->ClassType());
}

}  // namespace

void TOVLDALReader::UpdateLinkedClassifiers(TBaseClassifier* AClassifier) {
  auto found = FCaches.LinkedClassifiersMap.constFind(AClassifier->ClassType());
  if (found == FCaches.LinkedClassifiersMap.cend()) {
    QList<TClass> books;
    const TClass itemClass = AClassifier->GetItemClass();
    for (const TPropertyInfo* p : itemClass->Properties()) {
      for (TClass bookClass : FService.GetLinkedWithClassifierProperty(p))
        AddBookClass(books, ClassifiersController()->Get(bookClass));
      if (FService.IsForeignProperty(p) && p->ValueClass())
        AddBookClass(books, ClassifiersController()->GetClassifierByItemClassName(p->ValueClass()->Name()));
    }
    for (const TOVLAttribute* link : FService.GetLinkAttribute(itemClass))
      AddBookClass(books, ClassifiersController()->GetClassifierByItemClass(link->LinkedType()));
    for (const TOVLAttribute& a : itemClass->Attributes())
      if (a.Kind == TOVLAttributeKind::ForeignClassifierNotUpdated && a.ClassifierClass())
        books.removeIf([&a](TClass ABook) { return ABook->InheritsFrom(a.ClassifierClass()); });
    found = FCaches.LinkedClassifiersMap.insert(AClassifier->ClassType(), books);
  }
  const QList<TClass> books = found.value();
  PrefetchBooks(books);
  for (TClass book : books)
    if (TBaseClassifier* instance = ClassifiersController()->Get(book)) UpdateClassifier(instance);
}

QString TOVLDALReader::BookStatement(const TBaseClassifier* ABook) {
  for (const TOVLAttribute& a : ABook->ClassType()->Attributes()) {
    if (a.Kind == TOVLAttributeKind::ClassifierDALSupport) return SelectStatement(a.TableName);
    if (a.Kind == TOVLAttributeKind::HierarchyClassifierDALSupport) {
      const QString idName = FService.GetIDFieldName(ABook->GetItemClass()).trimmed();
      return idName.isEmpty() ? QString() : SelectStatement(a.TableName, idName);
    }
  }
  return {};
}

void TOVLDALReader::PrefetchBooks(const QList<TClass>& ABooks) {
  if (!OVLCore()->GetIsProgramLoading()) return;
  TDbConnection* connection = OVLDALService()->GetConnection();
  if (!connection || !connection->IsOpen() || connection->TransactionDepth() > 0 ||
      connection->Params().Backend != TDbBackend::PostgreSQL)
    return;
  for (TClass bookClass : ABooks) {
    const TBaseClassifier* book = ClassifiersController()->Get(bookClass);
    if (book && book->GetFlatItemCount() == 0) FCaches.ReadAheads.Prefetch(*connection, BookStatement(book));
  }
}

void TOVLDALReader::UpdateDetailClassifiers(TBaseClassifier* AClassifier) {
  auto found = FCaches.DetailClassifiersMap.constFind(AClassifier->ClassType());
  if (found == FCaches.DetailClassifiersMap.cend()) {
    QList<TClass> books;
    for (const TPropertyInfo* p : AClassifier->GetItemClass()->Properties())
      if (FService.IsDetailProperty(p))
        AddBookClass(books, ClassifiersController()->GetClassifierByItemClass(p->ValueClass()));
    found = FCaches.DetailClassifiersMap.insert(AClassifier->ClassType(), books);
  }
  const QList<TClass> books = found.value();
  for (TClass book : books)
    if (TBaseClassifier* instance = ClassifiersController()->Get(book)) UpdateClassifier(instance);
}

std::vector<std::unique_ptr<TDbRows>> TOVLDALReader::StartLinkTables(TClass AItemClass) {
  std::vector<std::unique_ptr<TDbRows>> started;
  for (const TOVLAttribute* link : FService.GetLinkAttribute(AItemClass))
    started.push_back(QueryAhead(SelectStatement(link->TableName), false));
  return started;
}

void TOVLDALReader::UpdateLinkMapping(TClass AItemClass, std::vector<std::unique_ptr<TDbRows>>& AStarted) {
  const std::vector<const TOVLAttribute*>& links = FService.GetLinkAttribute(AItemClass);
  // A table no worker took is read on the connection, one at a time (a connection serves one statement
  // at a time).
  for (size_t i = 0; i < links.size(); ++i) {
    const TOVLAttribute* link = links[i];
    TOVLLinkRows& rows = FCaches.LinkIDSMap[link->TableName];
    rows.clear();
    const QString statement = SelectStatement(link->TableName);
    std::unique_ptr<TDbRows> query =
        i < AStarted.size() ? Started(std::move(AStarted[i]), statement, false) : nullptr;
    if (!query) query = Query(statement);
    if (!query) continue;
    const QSqlRecord& record = query->Record();
    const int owner = record.indexOf(link->IDColumnName());
    const int linked = record.indexOf(link->LinkedIDColumnName);
    if (owner < 0 || linked < 0) continue;
    while (NextRow(*query, statement))
      rows.emplace_back(CellToInt(query->Value(owner)), CellToInt(query->Value(linked)));
    // One run per owner, kept in row order, instead of a list per owner.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const std::pair<int, int>& A, const std::pair<int, int>& B) { return A.first < B.first; });
  }
}

const TOVLIdIndex& TOVLDALReader::GetIdsToItemsMap(const QString& AClassifierItemClassName) {
  auto found = FCaches.NameIdListClassifierMap.find(AClassifierItemClassName);
  if (found != FCaches.NameIdListClassifierMap.end()) return found.value();
  TOVLIdIndex index;
  if (TBaseClassifier* book =
          ClassifiersController()->GetClassifierByItemClassName(AClassifierItemClassName)) {
    index.SetCapacity(book->GetFlatItemCount());
    // A later item with the same ID replaces the earlier one. Whether every item is of the book's item
    // class is noted while each is at hand, so that references to them need not ask each one again.
    const TClass itemClass = book->GetItemClass();
    bool ofClass = true;
    book->ForEachItem([&index, &ofClass, itemClass](TBaseClassifierItem* AItem) {
      index.AddOrSetValue(AItem->GetID(), AItem);
      ofClass = ofClass && AItem->InheritsFrom(itemClass);
    });
    // Items the read adds to the index are made by the book, of its item class.
    if (ofClass) index.SetItemsClass(itemClass);
  }
  return FCaches.NameIdListClassifierMap.insert(AClassifierItemClassName, std::move(index)).value();
}

std::vector<TOVLDALReader::TColumnPlan> TOVLDALReader::PlanColumns(TClass AItemClass,
                                                                   const QSqlRecord& ARecord, bool AFlat) {
  // Column names are matched regardless of case: drivers may report them folded.
  QHash<QString, const TPropertyInfo*> byColumn;
  const QHash<QString, const TPropertyInfo*>& mapping = FService.GetObjectMappingDictionary(AItemClass);
  for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
    byColumn.insert(it.key().toLower(), it.value());
  std::vector<TColumnPlan> plan;
  for (int field = 0; field < ARecord.count(); ++field) {
    const TPropertyInfo* p = byColumn.value(ARecord.fieldName(field).toLower());
    if (!p || FService.IsOnDemandProperty(p) || p->IsReadOnly()) continue;
    TColumnPlan column;
    column.Field = field;
    column.Property = p;
    column.Reference = FService.IsForeignProperty(p) && p->ValueClass();
    if (column.Reference) {
      if (AFlat) {
        const TClass itemsClass = GetIdsToItemsMap(p->ValueClass()->Name()).ItemsClass();
        column.OfClass = itemsClass && itemsClass->InheritsFrom(p->ValueClass()) &&
                         static_cast<bool>(p->ObjectOfClassSetter());
      } else
        column.Book = ClassifiersController()->GetClassifierByItemClassName(p->ValueClass()->Name());
    }
    plan.push_back(column);
  }
  // The ID indexes are all in place now; the references into the map stay valid while rows are read.
  if (AFlat)
    for (TColumnPlan& column : plan)
      if (column.Reference)
        column.Index = &FCaches.NameIdListClassifierMap[column.Property->ValueClass()->Name()];
  return plan;
}

namespace {

// Sets the value through the property's typed setter, with what ColumnToValue would give (NULL: the
// type's empty value); false when the property has none.
bool SetTyped(TObject* AItem, const TPropertyInfo* AProperty, const QVariant& AValue,
              const TDbDialect& ADialect, double AZoneDays, TTextShare* AShare, size_t AColumn) {
  const bool null = AValue.isNull();
  switch (AProperty->Kind()) {
    case TPropertyKind::Integer:
      if (!AProperty->IntSetter()) return false;
      AProperty->IntSetter()(AItem, null ? 0 : CellToInt(AValue));
      return true;
    case TPropertyKind::Boolean:
      if (!AProperty->BoolSetter()) return false;
      AProperty->BoolSetter()(AItem, !null && ADialect.ToBool(AValue));
      return true;
    case TPropertyKind::Float:
      if (!AProperty->FloatSetter()) return false;
      AProperty->FloatSetter()(AItem, null ? 0.0 : AValue.toDouble());
      return true;
    case TPropertyKind::String: {
      if (!AProperty->StringSetter()) return false;
      if (null) {
        AProperty->StringSetter()(AItem, QString());
        return true;
      }
      // A text cell is taken as it is, without the variant's conversion call.
      QString text =
          TrimBlanks(AValue.typeId() == QMetaType::QString ? *static_cast<const QString*>(AValue.constData())
                                                           : AValue.toString());
      AProperty->StringSetter()(AItem, AShare ? AShare->Share(AColumn, std::move(text)) : text);
      return true;
    }
    case TPropertyKind::Date:
    case TPropertyKind::DateTime:
      if (!AProperty->DateTimeSetter()) return false;
      AProperty->DateTimeSetter()(
          AItem, null ? TDateTime() : ColumnToDateTime(AProperty, AValue, ADialect, AZoneDays));
      return true;
    case TPropertyKind::Guid:
      if (!AProperty->GuidSetter()) return false;
      AProperty->GuidSetter()(AItem, null ? QUuid() : ColumnToGuid(AValue));
      return true;
    default:
      return false;
  }
}

}  // namespace

void TOVLDALReader::SetProperty(TBaseClassifierItem* AItem, const TColumnPlan& AColumn,
                                const QVariant& AValue, const TDbDialect& ADialect, double AZoneDays,
                                TTextShare* AShare, size_t AColumnIndex) {
  try {
    if (AColumn.Reference) {
      // A reference cleared in the database is cleared here too, or the next save would bring it back.
      if (AValue.isNull()) {
        AColumn.Property->SetObject(AItem, nullptr);
        return;
      }
      const int id = CellToInt(AValue);
      TBaseClassifierItem* target = AColumn.Index  ? AColumn.Index->GetItem(id)
                                    : AColumn.Book ? AColumn.Book->GetItemByID(id)
                                                   : nullptr;
      if (!target) return;
      if (AColumn.OfClass && AColumn.Index)
        AColumn.Property->ObjectOfClassSetter()(AItem, target);
      else
        AColumn.Property->SetObject(AItem, target);
      return;
    }
    if (SetTyped(AItem, AColumn.Property, AValue, ADialect, AZoneDays, AShare, AColumnIndex)) return;
    AColumn.Property->SetValue(AItem, ColumnToValue(AColumn.Property, AValue, ADialect, AZoneDays));
  } catch (const EOVLDBUniqueConstraint&) {
    // Duplicate names stored by older versions are read as far as they go.
  }
}

void TOVLDALReader::FillLinks(TBaseClassifierItem* AItem, int AOwnerID, bool ANew,
                              const std::vector<TLinkPlan>& ALinks) {
  // Rebuilt from the tables every time: a link removed at another client must not come back. Two link
  // tables may fill lists of one item class, so every list is emptied before any is filled.
  if (!ANew)
    for (const TLinkPlan& link : ALinks)
      for (const TPropertyInfo* list : link.Lists)
        if (IObjectList* entries = list->GetList(AItem)) entries->Clear();
  for (const TLinkPlan& link : ALinks) {
    if (!link.Rows || !link.LinkedIndex || !link.Attribute->AddProc) continue;
    auto row = link.Next;
    const bool startsHere = row != link.Rows->cend() && row->first == AOwnerID &&
                            (row == link.Rows->cbegin() || std::prev(row)->first < AOwnerID);
    if (!startsHere)
      row = std::lower_bound(link.Rows->cbegin(), link.Rows->cend(), AOwnerID,
                             [](const std::pair<int, int>& ARow, int AID) { return ARow.first < AID; });
    for (; row != link.Rows->cend() && row->first == AOwnerID; ++row)
      if (TBaseClassifierItem* linked = link.LinkedIndex->GetItem(row->second))
        link.Attribute->AddProc(AItem, linked);
    link.Next = row;
  }
}

void TOVLDALReader::ReadClassifier(TBaseClassifier* AClassifier, const QString& ATableName) {
  if (!FCaches.TableNamesCache.ShouldReadTable(ATableName)) return;
  TTableScope table(FCaches.TableNamesCache, ATableName);
  UpdateSplashScreen();
  const TClass itemClass = AClassifier->GetItemClass();
  const QString statement = SelectStatement(ATableName);
  const QString idName = FService.GetIDFieldName(itemClass);
  // A large table is read in parts, each fetched by a worker of its own, once the books it refers to are
  // read (their reads need the workers); the reader takes the rows merged in the order of their IDs.
  const TSplitRead split = SplitRead(itemClass, ATableName, idName);
  const std::vector<TDbReadOptions>& parts = split.Parts;
  // Else the book's table and its link tables are on their way, each on a worker of its own, while the
  // books it refers to are read.
  std::unique_ptr<TDbRows> rows = parts.empty() ? OpenCursor(statement, true, false) : nullptr;
  std::vector<std::unique_ptr<TDbRows>> linkRows = StartLinkTables(itemClass);
  UpdateLinkedClassifiers(AClassifier);
  UpdateLinkMapping(itemClass, linkRows);
  if (!parts.empty()) {
    std::vector<std::unique_ptr<TDbRows>> opened =
        FCaches.ReadAheads.OpenEach(*OVLDALService()->GetConnection(), split.Statement, parts);
    try {
      for (auto& part : opened) part->WaitStarted();
    } catch (const EDbError&) {
      opened.clear();  // the table is read whole instead, which reports its own failure
    }
    if (!opened.empty()) rows = TDbRows::Merged(std::move(opened), idName);
  } else {
    rows = Started(std::move(rows), statement, true);
  }
  if (!rows) rows = OpenCursor(statement);
  TDbConnection* connection = OVLDALService()->GetConnection();
  const TDbDialect& dialect = connection->Dialect();
  const double zone = UserTimeZoneDays();

  FCaches.NameIdListClassifierMap.clear();
  GetIdsToItemsMap(itemClass->Name());
  const std::vector<const TOVLAttribute*> linkAttributes = FService.GetLinkAttribute(itemClass);
  for (const TOVLAttribute* link : linkAttributes)
    if (ClassifiersController()->GetClassifierByItemClass(link->LinkedType()))
      GetIdsToItemsMap(link->LinkedType()->Name());
  const QSqlRecord& record = rows->Record();
  const std::vector<TColumnPlan> plan = PlanColumns(itemClass, record, true);
  TOVLIdIndex& index = FCaches.NameIdListClassifierMap[itemClass->Name()];

  std::vector<TLinkPlan> links;
  for (size_t i = 0; i < linkAttributes.size(); ++i) {
    TLinkPlan link;
    link.Attribute = linkAttributes[i];
    link.Rows = &FCaches.LinkIDSMap[link.Attribute->TableName];
    link.Next = link.Rows->cbegin();
    link.LinkedBook = ClassifiersController()->GetClassifierByItemClass(link.Attribute->LinkedType());
    if (link.LinkedBook)
      link.LinkedIndex = &FCaches.NameIdListClassifierMap[link.Attribute->LinkedType()->Name()];
    link.Lists = FCaches.LinkListProperties[itemClass][i];
    links.push_back(link);
  }

  const int idField = record.indexOf(idName);
  // Only the items held before the read can be gone; the first read of a book has none to follow.
  const QList<int> held = index.GetKeys();
  QSet<int> seen;
  // The book's own ID index is built once on its next use instead of following every new item.
  AClassifier->ResetIdCache();
  TTextShare texts(plan.size());
  while (idField >= 0 && NextRow(*rows, statement)) {
    const int id = CellToInt(rows->Value(idField));
    TBaseClassifierItem* item = index.GetItem(id);
    const bool isNew = !item;
    if (isNew) item = AClassifier->Add();
    texts.NextRow();
    for (size_t i = 0; i < plan.size(); ++i)
      SetProperty(item, plan[i], rows->Value(plan[i].Field), dialect, zone, &texts, i);
    if (isNew)
      index.AddOrSetValue(item->GetID(), item);
    else if (!held.isEmpty())
      seen.insert(id);
    FillLinks(item, id, isNew, links);
  }
  rows.reset();

  QSet<int> gone;
  for (int id : held)
    if (!seen.contains(id)) gone.insert(id);
  AClassifier->DeleteItemsByIDs(gone);
  FCaches.NameIdListClassifierMap.remove(itemClass->Name());

  UpdateDetailClassifiers(AClassifier);
  if (DataDetailHandler()) DataDetailHandler()(AClassifier);
}

void TOVLDALReader::ReadHierarhicalClassifier(TBaseHierarchyClassifier* AClassifier,
                                              const QString& ATableName) {
  if (!FCaches.TableNamesCache.ShouldReadTable(ATableName)) return;
  QSet<int> unseen;
  AClassifier->ForEachItem([&unseen](TBaseClassifierItem* AItem) { unseen.insert(AItem->GetID()); });
  TTableScope table(FCaches.TableNamesCache, ATableName);
  UpdateLinkedClassifiers(AClassifier);

  const TClass itemClass = AClassifier->GetItemClass();
  const QString idName = FService.GetIDFieldName(itemClass).trimmed();
  const QString parentName = FService.GetParentIDFieldName(itemClass).trimmed();
  if (idName.isEmpty() || parentName.isEmpty()) return;
  UpdateSplashScreen();
  const QString statement = SelectStatement(ATableName, idName);
  std::unique_ptr<TDbRows> rows = OpenCursor(statement);
  const TDbDialect& dialect = OVLDALService()->GetConnection()->Dialect();
  const double zone = UserTimeZoneDays();
  const QSqlRecord record = rows->Record();
  const std::vector<TColumnPlan> plan = PlanColumns(itemClass, record, false);
  const int idField = record.indexOf(idName);
  const int parentField = record.indexOf(parentName);
  if (idField < 0) return;

  struct TElement {
    int ID = 0;
    std::vector<QVariant> Values;
  };
  std::vector<TElement> elements;
  QHash<int, QList<int>> childrenOf;  // parent ID -> element positions in row order
  while (NextRow(*rows, statement)) {
    TElement element;
    element.ID = CellToInt(rows->Value(idField));
    element.Values.reserve(plan.size());
    for (const TColumnPlan& column : plan) element.Values.push_back(rows->Value(column.Field));
    const int parent = parentField >= 0 ? CellToInt(rows->Value(parentField)) : 0;  // NULL gives 0
    childrenOf[parent].append(static_cast<int>(elements.size()));
    unseen.remove(element.ID);
    elements.push_back(std::move(element));
  }
  rows.reset();
  // An empty table leaves the tree as it is.
  if (elements.empty()) return;

  std::vector<bool> placed(elements.size(), false);
  std::function<void(TBaseHierarchyClassifierItem*, int)> fill = [&](TBaseHierarchyClassifierItem* AItem,
                                                                     int AElement) {
    placed[static_cast<size_t>(AElement)] = true;
    const TElement& element = elements[static_cast<size_t>(AElement)];
    for (size_t i = 0; i < plan.size(); ++i) SetProperty(AItem, plan[i], element.Values[i], dialect, zone);
    const auto children = childrenOf.constFind(AItem->GetID());
    if (children == childrenOf.cend()) return;
    for (int child : children.value()) {
      // A row that names itself or an ancestor as its parent is placed once only.
      if (placed[static_cast<size_t>(child)]) continue;
      TBaseHierarchyClassifierItem* childItem =
          PlaceTreeItem(AClassifier, AItem, elements[static_cast<size_t>(child)].ID);
      if (!childItem) childItem = AItem->AddChild();
      fill(childItem, child);
    }
  };
  const QList<int> roots = childrenOf.value(0);
  for (int root : roots) {
    if (placed[static_cast<size_t>(root)]) continue;
    TBaseHierarchyClassifierItem* item =
        PlaceTreeItem(AClassifier, nullptr, elements[static_cast<size_t>(root)].ID);
    if (!item) item = AClassifier->AddRootItem();
    fill(item, root);
  }
  AClassifier->DeleteItemsByIDs(unseen);
}

// ---- the read workers
// --------------------------------------------------------------------------------------

void TOVLReadAheadPool::Start(TDbConnection& AConnection) {
  if (FConnection != &AConnection) {
    Clear();
    FConnection = &AConnection;
    // Only ever called on a pool that still exists: the connection holds the listener weakly.
    FCloseListener = std::make_shared<std::function<void()>>([this] { Clear(); });
    AConnection.AddCloseListener(FCloseListener);
  }
  // Every worker connects at once, on its own thread: one after another, their logins (a server's
  // password exchange, a process started for each session) would add up in the middle of a read.
  while (FWorkers.size() < KMaxWorkers && !FRefused)
    FWorkers.push_back(std::make_unique<TDbReadAhead>(AConnection.Params()));
}

void TOVLReadAheadPool::WaitConnected() const {
  for (const auto& worker : FWorkers) worker->WaitConnected();
}

std::unique_ptr<TDbRows> TOVLReadAheadPool::Open(TDbConnection& AConnection, const QString& AStatement,
                                                 bool AWaitStarted, const TDbReadOptions& AOptions) {
  Start(AConnection);
  for (auto prefetched = FPrefetched.begin(); prefetched != FPrefetched.end(); ++prefetched) {
    if (!AOptions.Values.isEmpty() || prefetched->first != AStatement) continue;
    std::unique_ptr<TDbRows> rows = std::move(prefetched->second);
    FPrefetched.erase(prefetched);
    if (!AWaitStarted) return rows;
    try {
      rows->WaitStarted();
      return rows;
    } catch (const EDbError& e) {
      // As below: a worker whose session was lost gives way.
      if (e.Error().Kind != TDbErrorKind::Connection) throw;
    }
    break;
  }
  for (auto worker = FWorkers.begin(); worker != FWorkers.end();) {
    // A worker still logging in is passed over: the read goes on without waiting for it.
    if ((*worker)->IsConnecting()) {
      ++worker;
      continue;
    }
    try {
      if (std::unique_ptr<TDbRows> rows = (*worker)->Open(AStatement, AWaitStarted, AOptions)) return rows;
      // A worker that could not connect: another would fare no better; the rest of the read keeps to
      // the workers that did and to the connection.
      if ((*worker)->IsUnavailable()) FRefused = true;
      ++worker;
    } catch (const EDbError& e) {
      // A worker whose session was lost since the last read (a server restart) gives way to a new one.
      if (e.Error().Kind != TDbErrorKind::Connection) throw;
      worker = FWorkers.erase(worker);
    }
  }
  return nullptr;
}

std::vector<std::unique_ptr<TDbRows>> TOVLReadAheadPool::OpenEach(TDbConnection& AConnection,
                                                                  const QString& AStatement,
                                                                  const std::vector<TDbReadOptions>& AParts) {
  std::vector<std::unique_ptr<TDbRows>> opened;
  for (const TDbReadOptions& part : AParts) {
    std::unique_ptr<TDbRows> rows = Open(AConnection, AStatement, false, part);
    if (!rows) return {};
    opened.push_back(std::move(rows));
  }
  return opened;
}

void TOVLDALService::StartReadAheads(TDbConnection& AConnection, bool AWait) {
  if (!AConnection.IsOpen() || !TDbReadAhead::CanReadAhead(AConnection.Params())) return;
  Caches().ReadAheads.Start(AConnection);
  if (AWait) Caches().ReadAheads.WaitConnected();
}

void TOVLReadAheadPool::EndRead() {
  if (FRefused) Clear();
}

void TOVLReadAheadPool::Prefetch(TDbConnection& AConnection, const QString& AStatement) {
  if (FConnection != &AConnection || AStatement.isEmpty()) return;
  for (const auto& prefetched : FPrefetched)
    if (prefetched.first == AStatement) return;
  TDbReadAhead* free = nullptr;
  int freeCount = 0;
  for (const auto& worker : FWorkers)
    if (worker->IsFree()) {
      ++freeCount;
      free = worker.get();
    }
  if (freeCount <= KKeptFree) return;
  if (std::unique_ptr<TDbRows> rows = free->Open(AStatement, false))
    FPrefetched.emplace_back(AStatement, std::move(rows));
}

void TOVLReadAheadPool::Clear() {
  FPrefetched.clear();
  FWorkers.clear();
  FConnection = nullptr;
  FRefused = false;
}

// ---- the service's reading operations ---------------------------------------------------------------------

TOVLDALCaches& TOVLDALService::Caches() {
  if (!FCaches) FCaches = std::make_shared<TOVLDALCaches>();
  return *FCaches;
}

namespace {
// How many of the books that follow in registration order the start of the program reads ahead.
constexpr int KPrefetchedBooks = 3;
}  // namespace

void TOVLDALService::ReadObject(TObject* AObject) {
  if (!AObject) return;
  // The books keep what the database holds even where it repeats a key (logged once), so that the next
  // save does not overwrite a stored value.
  TClassifierLoadingScope loading;
  // The row workers serve the whole nest of reads and go with the outermost one.
  struct TReadAheadScope {
    TOVLDALCaches& Caches;
    const bool Outermost = Caches.TableNamesCache.Level() == 0;
    ~TReadAheadScope() {
      if (!Outermost) return;
      Caches.ReadAheads.EndRead();
      if (!OVLCore()->GetIsProgramLoading()) Caches.ReadAheads.DropPrefetched();
    }
  } readAhead{Caches()};
  if (readAhead.Outermost) {
    if (!OVLCore()->GetIsProgramLoading()) {
      // Rows started ahead at the start of the program may be out of date by now.
      Caches().ReadAheads.DropPrefetched();
    } else if (auto* book = ObjectCast<TBaseClassifier>(AObject)) {
      // This book, then those after it in registration order, read next at start.
      QList<TClass> next{book->ClassType()};
      const TClassifierController* books = ClassifiersController();
      int index = -1;
      if (books->Find(book->ClassType(), index))
        for (int i = index + 1; i < books->GetItemCount() && next.size() <= KPrefetchedBooks; ++i)
          next.append(books->GetItem(i)->ClassType());
      TOVLDALReader(*this).PrefetchBooks(next);
    }
  }
  for (const TOVLAttribute& a : AObject->ClassType()->Attributes()) {
    if (a.Kind == TOVLAttributeKind::ClassifierDALSupport) {
      if (auto* book = ObjectCast<TBaseClassifier>(AObject))
        TOVLDALReader(*this).ReadClassifier(book, a.TableName);
    } else if (a.Kind == TOVLAttributeKind::HierarchyClassifierDALSupport) {
      if (auto* book = ObjectCast<TBaseHierarchyClassifier>(AObject))
        TOVLDALReader(*this).ReadHierarhicalClassifier(book, a.TableName);
    }
  }
}

QString TOVLDALService::GetIDFieldName(TClass AObjectClass) {
  GetIDProperty(AObjectClass);
  return Caches().IDFieldMap.value(AObjectClass);
}

namespace {

// The first property of AClass with an attribute of AKind, kept per class with that attribute's column.
const TPropertyInfo* CachedAttributedProperty(QHash<TClass, const TPropertyInfo*>& AProperties,
                                              QHash<TClass, QString>& AColumns, TClass AClass,
                                              TOVLAttributeKind AKind) {
  auto found = AProperties.constFind(AClass);
  if (found != AProperties.cend()) return found.value();
  const TPropertyInfo* property = nullptr;
  QString column;
  if (AClass)
    for (const TPropertyInfo* p : AClass->Properties())
      if (const TOVLAttribute* a = p->FindAttribute(AKind)) {
        property = p;
        column = a->ColumnName;
        break;
      }
  AColumns.insert(AClass, column);
  AProperties.insert(AClass, property);
  return property;
}

}  // namespace

const TPropertyInfo* TOVLDALService::GetIDProperty(TClass AObjectClass) {
  TOVLDALCaches& caches = Caches();
  return CachedAttributedProperty(caches.IDPropertyMap, caches.IDFieldMap, AObjectClass,
                                  TOVLAttributeKind::IdentProperty);
}

QString TOVLDALService::GetParentIDFieldName(TClass AObjectClass) {
  GetParentProperty(AObjectClass);
  return Caches().ParentIDFieldMap.value(AObjectClass);
}

const TPropertyInfo* TOVLDALService::GetParentProperty(TClass AObjectClass) {
  TOVLDALCaches& caches = Caches();
  return CachedAttributedProperty(caches.ParentIDPropertyMap, caches.ParentIDFieldMap, AObjectClass,
                                  TOVLAttributeKind::HierarchyClassifierParentDALSupport);
}

const QHash<QString, const TPropertyInfo*>& TOVLDALService::GetObjectMappingDictionary(TClass AObjectClass) {
  TOVLDALCaches& caches = Caches();
  auto found = caches.ObjectMappingDictionarys.constFind(AObjectClass);
  if (found != caches.ObjectMappingDictionarys.cend()) return found.value();
  QHash<QString, const TPropertyInfo*> mapping;
  if (AObjectClass)
    for (const TPropertyInfo* p : AObjectClass->Properties())
      if (const TOVLAttribute* a = p->MappingAttribute())
        if (!mapping.contains(a->ColumnName)) mapping.insert(a->ColumnName, p);
  return caches.ObjectMappingDictionarys.insert(AObjectClass, std::move(mapping)).value();
}

const std::vector<const TOVLAttribute*>& TOVLDALService::GetLinkAttribute(TClass AObjectClass) {
  TOVLDALCaches& caches = Caches();
  auto found = caches.LinkAttributesMap.constFind(AObjectClass);
  if (found != caches.LinkAttributesMap.cend()) return found.value();
  std::vector<const TOVLAttribute*> links;
  std::vector<std::vector<const TPropertyInfo*>> lists;
  if (AObjectClass)
    for (const TPropertyInfo* p : AObjectClass->Properties())
      for (const TOVLAttribute& a : p->Attributes()) {
        if (a.Kind != TOVLAttributeKind::ClassifierLinkDalSupport) continue;
        links.push_back(&a);
        // The list a link table fills: the counting property itself when it is a list, else the lists of
        // the class that hold items of the linked class.
        std::vector<const TPropertyInfo*> filled;
        if (p->IsList()) {
          filled.push_back(p);
        } else {
          for (const TPropertyInfo* candidate : AObjectClass->Properties())
            if (candidate->IsList() && candidate->ValueClass() == a.LinkedType()) filled.push_back(candidate);
        }
        lists.push_back(std::move(filled));
      }
  caches.LinkListProperties.insert(AObjectClass, std::move(lists));
  return caches.LinkAttributesMap.insert(AObjectClass, std::move(links)).value();
}

bool TOVLDALService::IsForeignProperty(const TPropertyInfo* AProperty) {
  TOVLDALCaches& caches = Caches();
  auto found = caches.ForeignPropertyHash.constFind(AProperty);
  if (found != caches.ForeignPropertyHash.cend()) return found.value();
  const bool foreign =
      AProperty && (AProperty->HasAttribute(TOVLAttributeKind::ForeignPropertyDALSupport) ||
                    AProperty->HasAttribute(TOVLAttributeKind::HierarchyClassifierParentDALSupport));
  caches.ForeignPropertyHash.insert(AProperty, foreign);
  return foreign;
}

bool TOVLDALService::IsNullableForeignProperty(const TPropertyInfo* AProperty) {
  return AProperty && AProperty->HasAttribute(TOVLAttributeKind::NullableForeignPropertyDALSupport);
}

bool TOVLDALService::IsOnDemandProperty(const TPropertyInfo* AProperty) {
  TOVLDALCaches& caches = Caches();
  if (caches.OnDemandPropertyHash.contains(AProperty)) return true;
  const bool onDemand = AProperty && AProperty->HasAttribute(TOVLAttributeKind::OnDemand);
  if (onDemand) caches.OnDemandPropertyHash.insert(AProperty, true);
  return onDemand;
}

bool TOVLDALService::IsDetailProperty(const TPropertyInfo* AProperty) {
  TOVLDALCaches& caches = Caches();
  auto found = caches.DetailPropertyHash.constFind(AProperty);
  if (found != caches.DetailPropertyHash.cend()) return found.value();
  const bool detail = AProperty && AProperty->HasAttribute(TOVLAttributeKind::DetailPropertyDALSupport) &&
                      AProperty->ValueClass();
  caches.DetailPropertyHash.insert(AProperty, detail);
  return detail;
}

QList<TClass> TOVLDALService::GetLinkedWithClassifierProperty(const TPropertyInfo* AProperty) {
  QList<TClass> classes;
  if (!AProperty) return classes;
  for (const TOVLAttribute& a : AProperty->Attributes())
    if (a.Kind == TOVLAttributeKind::LinkedWithClassifier && a.ClassifierClass())
      classes.append(a.ClassifierClass());
  return classes;
}

QString TOVLDALService::GetTableNameByItem(const TObject* AObject) {
  assert(ObjectCast<TBaseClassifierItem>(AObject));
  const TOVLAttribute* a =
      AObject ? OVLFindClassAttribute(AObject->ClassType(), {TOVLAttributeKind::ClassifierItemDALSupport})
              : nullptr;
  return a ? a->TableName : QString();
}

QSet<TBaseClassifier*> TOVLDALService::GetClassifiersUsedBy(TBaseClassifier* AClassifier) {
  QSet<TBaseClassifier*> users;
  if (!AClassifier) return users;
  const TOVLDALCaches& caches = Caches();
  for (auto it = caches.LinkedClassifiersMap.cbegin(); it != caches.LinkedClassifiersMap.cend(); ++it)
    if (it.value().contains(AClassifier->ClassType()))
      if (TBaseClassifier* user = ClassifiersController()->Get(it.key())) users.insert(user);
  return users;
}

void TOVLDALService::SetSplashStatusHandler(std::function<void(const QString&)> AHandler) {
  SplashHandler() = std::move(AHandler);
}

void TOVLDALService::SetDataDetailHandler(std::function<void(TBaseClassifier*)> AHandler) {
  DataDetailHandler() = std::move(AHandler);
}

// ---- the books' storage
// -------------------------------------------------------------------------------------

namespace {

class TOVLDALStorage final : public IClassifierStorage {
 public:
  void ReadObject(TObject* AObject) override { OVLDALService()->ReadObject(AObject); }
  void SaveObject(TObject* AObject, bool AInsertAsOldObject) override {
    OVLDALService()->SaveObject(AObject, AInsertAsOldObject);
  }
};

}  // namespace

IClassifierStorage* OVLDALStorage() {
  static TOVLDALStorage storage;
  return &storage;
}

void OVLRegisterDALStorage() {
  SetClassifierStorage(OVLDALStorage());
  // The workers log in while the client builds its window, before the books are read.
  TOVLCore::SetConnectionOpenedHandler(
      [](TDbConnection& AConnection) { OVLDALService()->StartReadAheads(AConnection); });
  TOVLDALService::SetClassifiersTableNamesProvider([] {
    QHash<QString, QString> names;
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i) {
      TBaseClassifier* book = books->GetItem(i);
      const TOVLAttribute* a =
          OVLFindClassAttribute(book->ClassType(), {TOVLAttributeKind::ClassifierDALSupport});
      if (a && !names.contains(a->TableName)) names.insert(a->TableName, book->GetClassifierName());
    }
    return names;
  });
}
