#pragma once

// Everything read from one exchange file: the readers by class, the import items of the last file per
// class, and the look-ups through which readers and verifiers resolve references, the books in memory
// first and the objects read from the file second.
//
//   OVLRegisterImportProcessors();  OVLRegisterImportVerifiers();      // once at start
//   OVLImportHelper()->LoadImportData(path);     // EOVLImportError with a finished text on refusal
//   for (TOVLImportItem* item : OVLImportHelper()->GetImportItemList(TOVLEventCard::ClassInfo())) ...
//
// The file is read as a stream and each object is built as soon as its element is read, its element
// tree dropped then (a tree book's kept for its Parent until verification). The references resolve as
// in the priority order: the classes after the one being read are not looked into, and should an
// object have looked in vain into a class before its own that the file brings only later, the file is
// read again with every object waiting as an element tree for its class's turn. While the last class's
// book is streamed, its objects are compared with the books on a thread of their own (the classes read
// before it verified first). Window thread only.

#include "Common/CommonClassesU.h"
#include "Import/OVLImportItemU.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TBaseClassifierItem;

// One reader: fills a new object of its class from the object's element (OVLImportProcessorsU.h).
class TOVLCustomImportProcessor {
 public:
  virtual ~TOVLCustomImportProcessor() = default;
  virtual TClass ServicedClass() const = 0;
  // Raises EOVLImportError on invalid content.
  virtual void FillObject(TObject& AnObject, const TOVLXMLNode& AnElement,
                          TOVLImportItem* AnImportItem) const = 0;

  template <class T>
  static void Register();
};

class TOVLImportHelper final : public TBaseSingleton {
  OVL_SINGLETON(TOVLImportHelper)
 public:
  // The 23 item classes in the order they are read (and recommended for import).
  static const QList<TClass>& ImportPriority();

  void RegisterImportProcessor(std::unique_ptr<TOVLCustomImportProcessor> AProcessor);
  // The reader of exactly that class; null when none is registered.
  const TOVLCustomImportProcessor* GetImportProcessor(TClass AClass) const;

  // Reads the file into the item lists, verifies every item and builds its differences. Raises
  // EOVLImportError for a malformed file, a missing or too old Format, an invalid value, and a file
  // without any object; the lists of an earlier file are gone either way.
  void LoadImportData(const QString& AFileName);
  void LoadImportData(QIODevice& ADevice);

  // The items of a class read from the current file; null when the class was not read.
  const std::vector<std::unique_ptr<TOVLImportItem>>* GetImportItemList(TClass AClass) const;
  QList<TOVLImportItem*> GetImportItems(TClass AClass) const;
  // The item, in the list of the object's exact class, whose import object is that very object.
  TOVLImportItem* FindItemByImportObject(const TObject* AnObject) const;
  // The import object of the first item of T's list that satisfies APredicate.
  template <class T>
  T* SearchImportObject(const std::function<bool(const T&)>& APredicate) const;
  void Clear();

  // The import of one item into the database (the one-item importer registers it at start); true on
  // success. Without a registered importer nothing can be imported: EOVLImportError.
  using TOneItemImporter = std::function<bool(TOVLImportItem& AnItem, bool AStoreToDB)>;
  void SetOneItemImporter(TOneItemImporter AnImporter) { FOneItemImporter = std::move(AnImporter); }
  bool ImportOneItem(TOVLImportItem& AnItem, bool AStoreToDB) const;
  // Imports the items that differ or are new, a tree item after the parents read with it; the
  // messages of every failed item, and the text of every error raised on the way, are collected and
  // the list goes on. Null for a null or empty list. AStopAtError (the dependencies of one object,
  // which share its transaction): the first error passes on, and a failed item raises its messages.
  IHashSet<QString> ImportList(const QList<TOVLImportItem*>* AnItems, bool AStoreToDB,
                               bool AStopAtError = false) const;
  // The one-item importer's answers for an item.
  bool HasNotImportedDependencies(TOVLImportItem& AnItem) const;
  void ShowDependencies(TOVLImportItem& AnItem) const;

  // Reference look-ups: the first stored item of the class's book (roots in book order, then each
  // root's subtree), else the first import object read so far; short names compared exactly.
  TBaseClassifierItem* SearchByShortName(TClass AClass, const QString& AShortName) const;
  TBaseClassifierItem* SearchByGuid(TClass AClass, const QUuid& AGuid) const;
  // The stored side alone.
  TBaseClassifierItem* StoredByShortName(TClass AClass, const QString& AShortName) const;
  TBaseClassifierItem* StoredByGuid(TClass AClass, const QUuid& AGuid) const;
  // The file side alone.
  TBaseClassifierItem* ImportedByShortName(TClass AClass, const QString& AShortName) const;

 protected:
  TOVLImportHelper();
  ~TOVLImportHelper() override;
  void FinalizeInstance() override;

 private:
  struct TIndex {
    QHash<QString, TBaseClassifierItem*> ByShortName;
    QHash<QUuid, TBaseClassifierItem*> ByGuid;
    // Of the file's objects: how many of the class's list are in ByShortName. Their short names (some
    // made of other objects' names) are indexed when a reference first asks for one; so are the
    // books' when one is first asked for by short name.
    size_t Named = 0;
    bool GuidsMade = false;
    bool NamesMade = false;
  };
  class TApartVerification;
  const TIndex& StoredIndex(TClass AClass, bool AShortNames) const;
  void AppendItem(TClass AClass, std::unique_ptr<TOVLImportItem> AnItem);
  // Reads the objects of the file into the item lists; AStreaming: each built as it is read, false when
  // the file has to be read again in the priority order.
  bool ReadImportData(QIODevice& ADevice, bool AStreaming);
  // AnOwned, when given, is AnElement in a tree of its own (kept for a tree item instead of a copy).
  void BuildItem(TClass AClass, const TOVLXMLNode& AnElement, std::shared_ptr<const TOVLXMLNode> AnOwned);
  // Whether the objects read of AClass are looked into while a file is streamed (see above).
  bool ImportedVisible(TClass AClass) const;
  // Verifies the items of a class read and builds their differences; the number of items.
  int VerifyClass(TClass AClass);
  // At the start of the last class's book, when its verifier allows: the classes read so far are
  // verified, those whose verifiers only compare on a thread of their own, which then takes the class's
  // objects as they are read.
  void StartApartVerification(TClass AClass);
  void VerifyApart(TOVLImportItem& AnItem);

  std::vector<std::unique_ptr<TOVLCustomImportProcessor>> FProcessors;
  std::unordered_map<TClass, std::vector<std::unique_ptr<TOVLImportItem>>> FImportObjects;
  mutable QHash<TClass, TIndex> FStored;
  mutable QHash<TClass, TIndex> FImported;
  // Every item by its import object, made when first asked for after the lists grew.
  mutable QHash<const TObject*, TOVLImportItem*> FItemByObject;
  mutable size_t FItemsByObject = 0;
  size_t FItemCount = 0;
  TOneItemImporter FOneItemImporter;
  // While a file is streamed: the priority of the class being read, the classes read whole, and those
  // looked into before the file brought them.
  int FStreamedPriority = -1;
  QSet<TClass> FStreamedComplete;
  mutable QSet<TClass> FLookedIntoEarly;
  // The classes verified while the file was streamed, and their items.
  QSet<TClass> FVerified;
  int FVerifiedCount = 0;
  std::unique_ptr<TApartVerification> FApart;
  TClass FApartClass = nullptr;
};

TOVLImportHelper* OVLImportHelper();

template <class T>
void TOVLCustomImportProcessor::Register() {
  OVLImportHelper()->RegisterImportProcessor(std::make_unique<T>());
}

template <class T>
T* TOVLImportHelper::SearchImportObject(const std::function<bool(const T&)>& APredicate) const {
  const auto* items = ImportedVisible(T::ClassInfo()) ? GetImportItemList(T::ClassInfo()) : nullptr;
  if (!items) return nullptr;
  for (const auto& item : *items)
    if (T* object = ObjectCast<T>(item->GetImportObject()); object && APredicate(*object)) return object;
  return nullptr;
}

// The short name of a named item or named tree item; empty for any other object.
QString OVLImportShortNameOf(const TObject* AnItem);
// The GUID of an item that has one (named items with a GUID, event and function cards); null otherwise.
QUuid OVLImportGuidOf(const TObject* AnItem);
