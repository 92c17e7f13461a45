#pragma once

// The reflection caches and read state of the data access service (private to OVLDALRead/OVLDALSave).
// Filled on first use and kept until the service goes; window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLClassInfoU.h"
#include "DAL/OVLDALU.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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

struct TDetailPropertyParams {
  const TOVLAttribute* Attribute = nullptr;
  TClass ItemClass = nullptr;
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
  QHash<const TPropertyInfo*, TDetailPropertyParams> DetailPropertyParams;
  // Book class -> classes of the books to refresh before it / of its detail lists. Kept by class, not by
  // instance, so that a registry filled anew (tests) never meets a freed book here.
  QHash<TClass, QList<TClass>> LinkedClassifiersMap;
  QHash<TClass, QList<TClass>> DetailClassifiersMap;
  // Link table -> owner ID -> linked IDs in row order, as last read.
  QHash<QString, QHash<int, QList<int>>> LinkIDSMap;
  // Item class name -> ID index of its book; rebuilt for every flat read.
  QHash<QString, QHash<int, TBaseClassifierItem*>> NameIdListClassifierMap;
  int CurrentClassifierIndex = 0;
  TTableNamesCache TableNamesCache;
};

// The first class attribute of AClass among AKinds, nullptr when none.
const TOVLAttribute* OVLFindClassAttribute(TClass AClass, std::initializer_list<TOVLAttributeKind> AKinds);
