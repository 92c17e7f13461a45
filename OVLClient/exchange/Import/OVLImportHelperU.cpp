#include "Import/OVLImportHelperU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportAttributeListU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportVerifiersU.h"
#include "Import/OVLOneItemImporterU.h"
#include "Import/OVLXMLBookFilterU.h"
#include "platform/db/OVLDbConnection.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QLocale>
#include <QXmlStreamReader>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <cmath>

namespace {

const QString KOldFormat = QStringLiteral("Формат файла экспорта устарел и больше не поддерживается");
const QString KNoRecords = QStringLiteral("В файле нет ни одной записи для импорта");
constexpr int KBatchSize = 200;

}  // namespace

QString OVLImportShortNameOf(const TObject* AnItem) {
  if (const auto* named = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) return named->GetShortName();
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) return named->GetShortName();
  return {};
}

QUuid OVLImportGuidOf(const TObject* AnItem) {
  if (const auto* item = ObjectCast<TBaseNameClassifierItemWithGuid>(AnItem)) return item->GetGUID();
  if (const auto* card = ObjectCast<TOVLEventCard>(AnItem)) return card->GetGUID();
  if (const auto* card = ObjectCast<TOVLFunctionCard>(AnItem)) return card->GetGUID();
  return {};
}

namespace {

// What every verified item gets after its verifier: the conflict flags, and its element let go (only
// the tree verifiers read it, for its Parent).
void SettleVerified(TOVLImportItem& AnItem) {
  TImportAttributeList::SettleConflictsResolved(AnItem);
  TOVLXmlNodeRef node = AnItem.GetXmlNode();
  node.Element.reset();
  AnItem.SetXmlNode(node);
}

}  // namespace

// The comparisons of items with their counterparts (found on the window thread) on a thread of their
// own, in the order handed over. The items, their objects and what those refer to are
// no longer changed by the reading; nothing on this thread asks the helper or any singleton.
class TOVLImportHelper::TApartVerification final {
 public:
  TApartVerification() : FThread([this] { Run(); }) {}
  ~TApartVerification() { Stop(true); }
  TApartVerification(const TApartVerification&) = delete;
  TApartVerification& operator=(const TApartVerification&) = delete;

  void Add(TOVLImportItem& AnItem, TObject* ACounterpart, const TOVLCustomObjectVerifier& AVerifier) {
    FBatch.push_back({&AnItem, ACounterpart, &AVerifier});
    if (FBatch.size() >= KBatch) Flush();
  }
  void Flush() {
    if (FBatch.empty()) return;
    {
      std::lock_guard lock(FMutex);
      FQueue.insert(FQueue.end(), FBatch.begin(), FBatch.end());
    }
    FBatch.clear();
    FChanged.notify_one();
  }
  // Every item handed over verified (up to the first failure), the thread joined.
  void Finish() {
    Flush();
    Stop(false);
  }
  int Count() const { return FCount; }
  std::exception_ptr Failure() const { return FFailure; }

 private:
  struct TTask {
    TOVLImportItem* Item;
    TObject* Counterpart;
    const TOVLCustomObjectVerifier* Verifier;
  };
  static constexpr size_t KBatch = 64;

  void Stop(bool ADrop) {
    {
      std::lock_guard lock(FMutex);
      FEnd = true;
      if (ADrop) FDrop = true;
    }
    FChanged.notify_one();
    if (FThread.joinable()) FThread.join();
  }
  void Run() {
    std::vector<TTask> tasks;
    for (;;) {
      {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return !FQueue.empty() || FEnd; });
        if (FDrop || FQueue.empty()) return;
        tasks.swap(FQueue);
      }
      for (const TTask& task : tasks) {
        if (FFailure || FDrop) break;
        try {
          task.Verifier->VerifyWith(*task.Item, task.Counterpart);
          SettleVerified(*task.Item);
          ++FCount;
        } catch (...) {
          FFailure = std::current_exception();
        }
      }
      tasks.clear();
    }
  }

  std::vector<TTask> FBatch;  // the window thread's, handed over KBatch at a time
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<TTask> FQueue;
  bool FEnd = false;
  std::atomic<bool> FDrop = false;
  // The thread's own until it is joined.
  int FCount = 0;
  std::exception_ptr FFailure;
  std::thread FThread;  // last: starts once everything above is made
};

OVL_DEFINE_CLASS(TOVLImportHelper, TBaseSingleton)

TOVLImportHelper* OVLImportHelper() { return TOVLImportHelper::Instance(); }

TOVLImportHelper::TOVLImportHelper() = default;
TOVLImportHelper::~TOVLImportHelper() = default;

void TOVLImportHelper::FinalizeInstance() {
  Clear();
  FProcessors.clear();
}

const QList<TClass>& TOVLImportHelper::ImportPriority() {
  static const QList<TClass> priority = {
      TOVLOrganizationType::ClassInfo(),
      TOVLVoltageClassifierItem::ClassInfo(),
      TOVLTransmissionMedium::ClassInfo(),
      TOVLTESNEnterprise::ClassInfo(),
      TOVLEnergyObjectType::ClassInfo(),
      TOVLEquipmentGroup::ClassInfo(),
      TOVLExecution::ClassInfo(),
      TOVLRegistrationGroup::ClassInfo(),
      TOVLEstimation::ClassInfo(),
      TOVLStaffCategory::ClassInfo(),
      TOVLStaffCulpability::ClassInfo(),
      TOVLTechnicalReason::ClassInfo(),
      TOVLShortCircuitPlace::ClassInfo(),
      TOVLShortCircuitForm::ClassInfo(),
      TOVLOrganization::ClassInfo(),
      TOVLPanelName::ClassInfo(),
      TOVLSecondEquipmentName::ClassInfo(),
      TOVLEnergyObject::ClassInfo(),
      TOVLPrimaryEquipment::ClassInfo(),
      TOVLSecondEquipmentType::ClassInfo(),
      TOVLSecondEquipmentPanel::ClassInfo(),
      TOVLSecondEquipment::ClassInfo(),
      TOVLEventCard::ClassInfo(),
  };
  return priority;
}

void TOVLImportHelper::RegisterImportProcessor(std::unique_ptr<TOVLCustomImportProcessor> AProcessor) {
  FProcessors.push_back(std::move(AProcessor));
}

const TOVLCustomImportProcessor* TOVLImportHelper::GetImportProcessor(TClass AClass) const {
  for (const auto& processor : FProcessors)
    if (processor->ServicedClass() == AClass) return processor.get();
  return nullptr;
}

void TOVLImportHelper::LoadImportData(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EOVLImportError(
        QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(AFileName, file.errorString()));
  LoadImportData(file);
}

void TOVLImportHelper::LoadImportData(QIODevice& ADevice) {
  Clear();
  const qint64 origin = ADevice.pos();
  try {
    // A device that cannot go back is read in the priority order at once.
    if (!ReadImportData(ADevice, !ADevice.isSequential())) {
      Clear();
      if (!ADevice.seek(origin))
        throw EOVLImportError(QStringLiteral("Не удалось прочитать файл: %1").arg(ADevice.errorString()));
      ReadImportData(ADevice, false);
    }
  } catch (...) {
    // Nothing of a refused file stays.
    Clear();
    throw;
  }

  int count = FVerifiedCount;
  if (FApart) {
    FApart->Finish();
    count += FApart->Count();
    const std::exception_ptr failure = FApart->Failure();
    FApart.reset();
    FVerified.insert(FApartClass);
    if (failure) std::rethrow_exception(failure);
  }
  for (TClass itemClass : ImportPriority())
    if (!FVerified.contains(itemClass)) count += VerifyClass(itemClass);
  // The books may change from now on (imports): look-ups index them afresh.
  FStored.clear();
  if (count == 0) throw EOVLImportError(KNoRecords);
}

bool TOVLImportHelper::ReadImportData(QIODevice& ADevice, bool AStreaming) {
  // The book element of each class read, by the book's class name; the first of each name counts.
  QHash<QString, TClass> classByBook;
  for (TClass itemClass : ImportPriority())
    if (TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(itemClass);
        book && GetImportProcessor(itemClass))
      classByBook.insert(book->ClassName(), itemClass);
  // The books skipped below are left out before they are tokenized.
  std::optional<TOVLXMLBookFilter> filter;
  QIODevice* input = &ADevice;
  if (!ADevice.isSequential()) {
    filter.emplace(ADevice,
                   [&classByBook](QStringView AName) { return classByBook.contains(AName.toString()); });
    filter->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    input = &*filter;
  }
  QXmlStreamReader reader(input);
  // The root, whatever its name; no document type (its entities are no part of an exchange file).
  while (!reader.atEnd() && !reader.isStartElement()) {
    reader.readNext();
    if (reader.isDTD())
      TOVLXMLNode::RaiseReaderError(reader, QStringLiteral("объявление типа документа не допускается"));
  }
  if (reader.hasError()) TOVLXMLNode::RaiseReaderError(reader, reader.errorString());
  if (!reader.isStartElement())
    TOVLXMLNode::RaiseReaderError(reader, QStringLiteral("нет корневого элемента"));
  bool isNumber = false;
  const double format = QLocale::c().toDouble(
      reader.attributes().value(QStringLiteral("Format")).toString().trimmed(), &isNumber);
  // "NaN" converts, and compares less than nothing.
  if (!isNumber || !std::isfinite(format) || format < 2) throw EOVLImportError(KOldFormat);

  std::unordered_map<TClass, std::vector<std::unique_ptr<TOVLXMLNode>>> pending;
  QSet<TClass> seen;
  // While streaming, the first refusal of an object waits for the end of the file: a malformed file is
  // named first, as when every object is built after the whole file was read.
  std::exception_ptr refusal;
  // A verification of the classes read before the last one failed: it is named after the file's faults.
  std::exception_ptr verifyFailure;
  // Each object's element is read into the same tree, whose room serves the next one.
  TOVLXMLNode scratch;
  struct TStreamScope {
    TOVLImportHelper& Helper;
    ~TStreamScope() {
      Helper.FStreamedPriority = -1;
      Helper.FStreamedComplete.clear();
      Helper.FLookedIntoEarly.clear();
    }
  } scope{*this};
  while (reader.readNextStartElement()) {
    const TClass itemClass = classByBook.value(reader.name().toString());
    if (!itemClass || seen.contains(itemClass)) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(itemClass);
    if (!AStreaming) {
      auto& elements = pending[itemClass];
      while (reader.readNextStartElement()) elements.push_back(TOVLXMLNode::Read(reader));
      continue;
    }
    // An object of a class read before looked in vain for one of this class: in the priority order it
    // would have found it.
    if (FLookedIntoEarly.contains(itemClass)) return false;
    if (itemClass == ImportPriority().last() && !refusal && !verifyFailure) {
      try {
        StartApartVerification(itemClass);
      } catch (...) {
        verifyFailure = std::current_exception();
      }
    }
    FStreamedPriority = static_cast<int>(ImportPriority().indexOf(itemClass));
    FImportObjects[itemClass];
    while (reader.readNextStartElement()) {
      TOVLXMLNode::ReadInto(reader, scratch);
      if (refusal) continue;
      try {
        BuildItem(itemClass, scratch, nullptr);
      } catch (...) {
        refusal = std::current_exception();
      }
    }
    if (FApart) FApart->Flush();
    FStreamedComplete.insert(itemClass);
  }
  if (reader.hasError()) TOVLXMLNode::RaiseReaderError(reader, reader.errorString());
  while (!reader.atEnd()) reader.readNext();  // what follows the root must be well-formed too
  if (reader.hasError()) TOVLXMLNode::RaiseReaderError(reader, reader.errorString());
  if (refusal) std::rethrow_exception(refusal);
  if (verifyFailure) std::rethrow_exception(verifyFailure);

  for (TClass itemClass : ImportPriority()) {
    auto found = pending.find(itemClass);
    if (found == pending.end()) continue;
    FImportObjects[itemClass];
    for (std::unique_ptr<TOVLXMLNode>& element : found->second) {
      const TOVLXMLNode& read = *element;
      BuildItem(itemClass, read, std::shared_ptr<const TOVLXMLNode>(std::move(element)));
    }
    pending.erase(found);
  }
  return true;
}

void TOVLImportHelper::BuildItem(TClass AClass, const TOVLXMLNode& AnElement,
                                 std::shared_ptr<const TOVLXMLNode> AnOwned) {
  auto item = std::make_unique<TOVLImportItem>();
  TObject* object =
      item->AdoptImportObject(ClassifiersController()->GetClassifierByItemClass(AClass)->CreateItem());
  // Only the tree verifiers read the element later, for its Parent.
  std::shared_ptr<const TOVLXMLNode> kept;
  if (ObjectCast<TBaseHierarchyClassifierItem>(object))
    kept = AnOwned ? std::move(AnOwned) : AnElement.Copy();
  item->SetXmlNode({AnElement.LineNumber(), AnElement.ColumnNumber(), std::move(kept)});
  GetImportProcessor(AClass)->FillObject(*object, AnElement, item.get());
  TOVLImportConflictsProcessor::FillConflicts(*item, AnElement, nullptr);
  TOVLImportItem& appended = *item;
  AppendItem(AClass, std::move(item));
  if (FApart && AClass == FApartClass) VerifyApart(appended);
}

int TOVLImportHelper::VerifyClass(TClass AClass) {
  FVerified.insert(AClass);
  auto found = FImportObjects.find(AClass);
  if (found == FImportObjects.end()) return 0;
  for (const auto& item : found->second) {
    OVLImportVerifiersController()->DoVerify(*item);
    SettleVerified(*item);
  }
  return static_cast<int>(found->second.size());
}

void TOVLImportHelper::StartApartVerification(TClass AClass) {
  const TOVLCustomObjectVerifier* verifier = OVLImportVerifiersController()->GetVerifierForClass(AClass);
  if (!verifier || !verifier->VerifiesApart()) return;
  // The classes read so far are verified first, as they are before it at the end of the file, those
  // whose verifiers change objects (a tree item's parent, which comparisons may read) here and now.
  // They look into every class read, as they do then.
  const int streamed = FStreamedPriority;
  FStreamedPriority = -1;
  struct TRestore {
    int& Priority;
    int Value;
    ~TRestore() { Priority = Value; }
  } restore{FStreamedPriority, streamed};
  QList<TClass> apart;
  for (TClass itemClass : ImportPriority()) {
    if (!FStreamedComplete.contains(itemClass)) continue;
    const TOVLCustomObjectVerifier* own = OVLImportVerifiersController()->GetVerifierForClass(itemClass);
    if (own && own->VerifiesApart())
      apart.append(itemClass);
    else
      FVerifiedCount += VerifyClass(itemClass);
  }
  FApartClass = AClass;
  FApart = std::make_unique<TApartVerification>();
  for (TClass itemClass : apart) {
    FVerified.insert(itemClass);
    for (const auto& item : FImportObjects[itemClass]) VerifyApart(*item);
  }
  FApart->Flush();
}

void TOVLImportHelper::VerifyApart(TOVLImportItem& AnItem) {
  const TOVLCustomObjectVerifier* verifier =
      OVLImportVerifiersController()->GetVerifierForObject(AnItem.GetImportObject());
  if (verifier && verifier->VerifiesApart()) {
    FApart->Add(AnItem, verifier->FindCounterpart(AnItem), *verifier);
    return;
  }
  // Not its book's own item class (nothing reads such objects along): verified here, at once.
  OVLImportVerifiersController()->DoVerify(AnItem);
  SettleVerified(AnItem);
  ++FVerifiedCount;
}

bool TOVLImportHelper::ImportedVisible(TClass AClass) const {
  if (FStreamedPriority < 0) return true;
  const auto priority = static_cast<int>(ImportPriority().indexOf(AClass));
  // A class after the one being read is read after it in the priority order.
  if (priority > FStreamedPriority) return false;
  if (priority >= 0 && priority < FStreamedPriority && !FStreamedComplete.contains(AClass))
    FLookedIntoEarly.insert(AClass);
  return true;
}

void TOVLImportHelper::AppendItem(TClass AClass, std::unique_ptr<TOVLImportItem> AnItem) {
  TIndex& index = FImported[AClass];
  TBaseClassifierItem* object = ObjectCast<TBaseClassifierItem>(AnItem->GetImportObject());
  if (const QUuid guid = OVLImportGuidOf(object); !guid.isNull()) {
    // A reference by GUID could not tell the two apart.
    const qsizetype before = index.ByGuid.size();
    TBaseClassifierItem*& slot = index.ByGuid[guid];
    if (index.ByGuid.size() == before)
      throw EOVLImportError(QStringLiteral("В файле несколько объектов класса %1 с шифром %2.")
                                .arg(AClass->Name(), guid.toString(QUuid::WithBraces).toUpper()));
    slot = object;
  }
  ++FItemCount;
  FImportObjects[AClass].push_back(std::move(AnItem));
}

bool TOVLImportHelper::ImportOneItem(TOVLImportItem& AnItem, bool AStoreToDB) const {
  if (!FOneItemImporter) throw EOVLImportError(QStringLiteral("Импорт записей недоступен."));
  // The books change: look-ups index them afresh.
  struct TForget {
    QHash<TClass, TIndex>& Stored;
    ~TForget() { Stored.clear(); }
  } forget{FStored};
  return FOneItemImporter(AnItem, AStoreToDB);
}

IHashSet<QString> TOVLImportHelper::ImportList(const QList<TOVLImportItem*>* AnItems, bool AStoreToDB,
                                               bool AStopAtError) const {
  if (!AnItems || AnItems->isEmpty()) return nullptr;
  IHashSet<QString> errors = TCollections::CreateHashSet<QString>();
  // A tree item goes after the parents read with it; a chain of parents that leads back to an item
  // already on the way is cut there.
  QSet<const TOVLImportItem*> onTheWay;
  std::function<bool(TOVLImportItem&)> importWithParents = [&](TOVLImportItem& AnItem) -> bool {
    onTheWay.insert(&AnItem);
    if (const auto* tree = ObjectCast<TBaseHierarchyClassifierItem>(AnItem.GetImportObject()))
      if (TOVLImportItem* parent = FindItemByImportObject(tree->GetParent());
          parent && !onTheWay.contains(parent) && parent->GetStatus() != istExistAnalogue &&
          parent->GetStatus() != istImportComplete && !importWithParents(*parent))
        return false;
    return ImportOneItem(AnItem, AStoreToDB);
  };
  // Storing, the objects are written in batches: one transaction with a savepoint per object (which can
  // fail alone), committed every KBatchSize objects, so that a commit's flush to disk is not paid per object.
  TDbConnection* connection = OVLDALService()->GetConnection();
  const bool batches = AStoreToDB && !AStopAtError && connection && connection->IsOpen() &&
                       connection->TransactionDepth() == 0 && ClassifierStorage() == OVLDALStorage();
  std::optional<TOVLDALTransaction> batch;
  int inBatch = 0;
  auto commit = [&] {
    if (!batch) return;
    inBatch = 0;
    try {
      batch->Commit();
    } catch (const Exception& e) {
      errors->Add(e.Message());
    }
    batch.reset();
  };
  for (TOVLImportItem* item : *AnItems) {
    const TOVLImportObjectStatus status = item->GetStatus();
    if (status != istExistDifferent && status != istDependsDifferent && status != istNotExist) continue;
    if (batches) {
      // A card merged is locked for other clients first: its lock row must not wait in a batch.
      const bool alone = status != istNotExist && ObjectCast<TOVLEventCard>(item->GetOriginalObject());
      if (alone || inBatch >= KBatchSize) commit();
      if (!alone && !batch) batch.emplace(connection);
      ++inBatch;
    }
    if (AStopAtError) {
      onTheWay.clear();
      if (!importWithParents(*item)) {
        QStringList messages;
        for (const QString& message : *item->GetMessages()) messages.append(message);
        throw EOVLImportError(messages.join(QStringLiteral("\r\n")));
      }
      continue;
    }
    try {
      onTheWay.clear();
      if (!importWithParents(*item)) errors->AddRange(item->GetMessages());
    } catch (const Exception& e) {
      errors->Add(e.Message());
    }
  }
  commit();
  return errors;
}

bool TOVLImportHelper::HasNotImportedDependencies(TOVLImportItem& AnItem) const {
  return TOVLOneItemImporter(AnItem).HasNotImportedDependencies();
}

void TOVLImportHelper::ShowDependencies(TOVLImportItem& AnItem) const {
  TOVLOneItemImporter(AnItem).ShowImportDependencies();
}

const std::vector<std::unique_ptr<TOVLImportItem>>* TOVLImportHelper::GetImportItemList(TClass AClass) const {
  auto found = FImportObjects.find(AClass);
  return found == FImportObjects.end() ? nullptr : &found->second;
}

QList<TOVLImportItem*> TOVLImportHelper::GetImportItems(TClass AClass) const {
  QList<TOVLImportItem*> result;
  if (const auto* items = GetImportItemList(AClass))
    for (const auto& item : *items) result.append(item.get());
  return result;
}

TOVLImportItem* TOVLImportHelper::FindItemByImportObject(const TObject* AnObject) const {
  if (!AnObject) return nullptr;
  if (FItemsByObject != FItemCount) {
    FItemByObject.clear();
    FItemByObject.reserve(static_cast<qsizetype>(FItemCount));
    for (const auto& [itemClass, items] : FImportObjects)
      for (const auto& item : items)
        FItemByObject.insert(ObjectCast<TBaseClassifierItem>(item->GetImportObject()), item.get());
    FItemsByObject = FItemCount;
  }
  return FItemByObject.value(AnObject, nullptr);
}

void TOVLImportHelper::Clear() {
  // The comparisons still running read the items.
  FApart.reset();
  FApartClass = nullptr;
  FVerified.clear();
  FVerifiedCount = 0;
  FImportObjects.clear();
  FImported.clear();
  FStored.clear();
  FItemByObject.clear();
  FItemsByObject = FItemCount = 0;
}

const TOVLImportHelper::TIndex& TOVLImportHelper::StoredIndex(TClass AClass, bool AShortNames) const {
  auto found = FStored.find(AClass);
  if (found == FStored.end()) found = FStored.insert(AClass, {});
  TIndex& index = found.value();
  const bool guids = !index.GuidsMade, names = AShortNames && !index.NamesMade;
  if (!guids && !names) return index;
  auto add = [&](TBaseClassifierItem* AnItem) {
    if (names) {
      const QString shortName = OVLImportShortNameOf(AnItem);
      if (!index.ByShortName.contains(shortName)) index.ByShortName.insert(shortName, AnItem);
    }
    if (guids)
      if (const QUuid guid = OVLImportGuidOf(AnItem); !guid.isNull() && !index.ByGuid.contains(guid))
        index.ByGuid.insert(guid, AnItem);
  };
  // The search of the books: the items (a tree book's roots) in book order, then each root's subtree.
  if (TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(AClass)) {
    for (int i = 0; i < book->GetItemCount(); ++i) add(book->GetItem(i));
    for (int i = 0; i < book->GetItemCount(); ++i)
      book->GetItem(i)->ForEachInSubtree([&](TBaseClassifierItem* AnItem) {
        if (AnItem != book->GetItem(i)) add(AnItem);
      });
  }
  index.GuidsMade = true;
  index.NamesMade = index.NamesMade || names;
  return index;
}

TBaseClassifierItem* TOVLImportHelper::StoredByShortName(TClass AClass, const QString& AShortName) const {
  return StoredIndex(AClass, true).ByShortName.value(AShortName, nullptr);
}

TBaseClassifierItem* TOVLImportHelper::StoredByGuid(TClass AClass, const QUuid& AGuid) const {
  return StoredIndex(AClass, false).ByGuid.value(AGuid, nullptr);
}

TBaseClassifierItem* TOVLImportHelper::ImportedByShortName(TClass AClass, const QString& AShortName) const {
  if (!ImportedVisible(AClass)) return nullptr;
  auto found = FImported.find(AClass);
  if (found == FImported.end()) return nullptr;
  TIndex& index = found.value();
  // The first of a short name in the list's order counts.
  if (const auto* items = GetImportItemList(AClass))
    for (; index.Named < items->size(); ++index.Named) {
      auto* object = ObjectCast<TBaseClassifierItem>((*items)[index.Named]->GetImportObject());
      const QString shortName = OVLImportShortNameOf(object);
      if (!index.ByShortName.contains(shortName)) index.ByShortName.insert(shortName, object);
    }
  return index.ByShortName.value(AShortName, nullptr);
}

TBaseClassifierItem* TOVLImportHelper::SearchByShortName(TClass AClass, const QString& AShortName) const {
  if (TBaseClassifierItem* stored = StoredByShortName(AClass, AShortName)) return stored;
  return ImportedByShortName(AClass, AShortName);
}

TBaseClassifierItem* TOVLImportHelper::SearchByGuid(TClass AClass, const QUuid& AGuid) const {
  if (TBaseClassifierItem* stored = StoredByGuid(AClass, AGuid)) return stored;
  if (!ImportedVisible(AClass)) return nullptr;
  auto found = FImported.constFind(AClass);
  return found == FImported.cend() ? nullptr : found->ByGuid.value(AGuid, nullptr);
}
