#pragma once

// The reflection caches and read state of the data access service (private to OVLDALRead/OVLDALSave).
// Filled on first use and kept until the service goes; window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLClassInfoU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbReadAhead.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The tables being read in the current nest of reads: a book met again further down is skipped.
class TTableNamesCache final {
 public:
  void BeginReadTable(const QString& ATableName);
  void EndReadTable();
  bool ShouldReadTable(const QString& ATableName) const;
  int Level() const { return FLevel; }

 private:
  QStringList FTableList;
  int FLevel = 0;
};

// Item ID -> item. IDs of a book are mostly dense from 1, so they are kept in a vector indexed by ID; an ID
// far beyond the count (or below 0) goes to a hash instead.
class TOVLIdIndex final {
 public:
  TBaseClassifierItem* GetItem(int AID) const {
    if (AID >= 0 && static_cast<size_t>(AID) < FDense.size()) return FDense[static_cast<size_t>(AID)];
    return FSparse.isEmpty() ? nullptr : FSparse.value(AID);
  }
  // A later item with the same ID replaces the earlier one.
  void AddOrSetValue(int AID, TBaseClassifierItem* AItem);
  void SetCapacity(qsizetype ACount) { FDense.reserve(static_cast<size_t>(ACount) + 1); }
  bool IsEmpty() const { return FCount == 0; }
  QList<int> GetKeys() const;
  // A class every item of the index is of, as its builder found them; none when not known.
  TClass ItemsClass() const { return FItemsClass; }
  void SetItemsClass(TClass AClass) { FItemsClass = AClass; }

 private:
  TClass FItemsClass = nullptr;
  std::vector<TBaseClassifierItem*> FDense;
  QHash<int, TBaseClassifierItem*> FSparse;
  qsizetype FCount = 0;
};

// The rows of one link table as (owner ID, linked ID), ordered by owner and within an owner in row order.
using TOVLLinkRows = std::vector<std::pair<int, int>>;

// Workers that fetch table rows while the window thread builds the items: a book's table and its link
// tables are fetched at once, each by a worker of its own. They stay connected between reads, so that a
// reload costs only its rows, and close when the connection they read for closes.
class TOVLReadAheadPool final {
 public:
  TOVLReadAheadPool() = default;
  TOVLReadAheadPool(const TOVLReadAheadPool&) = delete;
  TOVLReadAheadPool& operator=(const TOVLReadAheadPool&) = delete;

  // The workers of AConnection's database, connecting on their own threads (a pool of another
  // connection gives way first).
  void Start(TDbConnection& AConnection);
  // Waits until every worker has logged in or failed to.
  void WaitConnected() const;
  // The rows of AStatement from a free worker on AConnection's database; none when no worker can take it.
  // Raises EDbError for a failed statement; AWaitStarted false: from the rows' WaitStarted instead.
  std::unique_ptr<TDbRows> Open(TDbConnection& AConnection, const QString& AStatement,
                                bool AWaitStarted = true, const TDbReadOptions& AOptions = {});
  // AStatement once with each of AParts, each on a worker of its own, started without waiting; none
  // unless a worker takes every one of them.
  std::vector<std::unique_ptr<TDbRows>> OpenEach(TDbConnection& AConnection, const QString& AStatement,
                                                 const std::vector<TDbReadOptions>& AParts);
  // At the end of the outermost read: workers that could not connect are given up, so that the next read
  // tries anew.
  void EndRead();
  // Starts AStatement on a free worker, if two others stay free for the read going on, so that the next
  // Open of that very statement takes rows already on their way. For the start of the program, where the
  // books are read one after another and nothing is written meanwhile.
  void Prefetch(TDbConnection& AConnection, const QString& AStatement);
  // Gives up the statements started ahead and not taken.
  void DropPrefetched() { FPrefetched.clear(); }

 private:
  static constexpr size_t KMaxWorkers = 6;
  static constexpr int KKeptFree = 2;
  void Clear();

  TDbConnection* FConnection = nullptr;
  std::vector<std::unique_ptr<TDbReadAhead>> FWorkers;
  // After the workers: gone before them (the rows wait for their worker to let go).
  std::vector<std::pair<QString, std::unique_ptr<TDbRows>>> FPrefetched;
  std::shared_ptr<std::function<void()>> FCloseListener;
  bool FRefused = false;  // a worker could not connect: the rest of the read keeps to the connection
};

struct TOVLDALCaches {
  QHash<TClass, QString> IDFieldMap;
  QHash<TClass, const TPropertyInfo*> IDPropertyMap;
  QHash<TClass, QString> ParentIDFieldMap;
  QHash<TClass, const TPropertyInfo*> ParentIDPropertyMap;
  QHash<TClass, QHash<QString, const TPropertyInfo*>> ObjectMappingDictionarys;
  QHash<TClass, std::vector<const TOVLAttribute*>> LinkAttributesMap;
  // Per class, aligned with its link attributes: the list properties each link table fills.
  QHash<TClass, std::vector<std::vector<const TPropertyInfo*>>> LinkListProperties;
  QHash<const TPropertyInfo*, bool> ForeignPropertyHash;
  QHash<const TPropertyInfo*, bool> OnDemandPropertyHash;
  QHash<const TPropertyInfo*, bool> DetailPropertyHash;
  // Book class -> classes of the books to refresh before it / of its detail lists. Kept by class, not by
  // instance, so that a registry filled anew (tests) never meets a freed book here.
  QHash<TClass, QList<TClass>> LinkedClassifiersMap;
  QHash<TClass, QList<TClass>> DetailClassifiersMap;
  // Link table -> its rows, as last read.
  QHash<QString, TOVLLinkRows> LinkIDSMap;
  // Item class name -> ID index of its book; rebuilt for every flat read.
  QHash<QString, TOVLIdIndex> NameIdListClassifierMap;
  int CurrentClassifierIndex = 0;
  TTableNamesCache TableNamesCache;
  TOVLReadAheadPool ReadAheads;
};

// "INSERT INTO <table> (<field 1>, <field 2>) VALUES (?, ?)": one row of a link table.
QString OVLLinkInsertStatement(const QString& ATableName, const QString& AField1, const QString& AField2);

// The first class attribute of AClass among AKinds, nullptr when none.
const TOVLAttribute* OVLFindClassAttribute(TClass AClass, std::initializer_list<TOVLAttributeKind> AKinds);
