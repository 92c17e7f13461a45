// What travels with an exported object, and the export helper's set and file: the closure of a device
// function and of an event card, each object walked once, the set after an export, and a file that reads
// back into an empty installation with every reference resolved.

#include "ExchangeInstallation.h"

#include "Export/OVLExportHelperU.h"
#include "Export/OVLExportPreparersU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

class ExportPreparersTest : public ExchangeInstallationFixture {
 protected:
  void SetUp() override {
    ExchangeInstallationFixture::SetUp();
    OVLRegisterExportPreparers();
    OVLExportHelper()->ClearExportedObjects();
  }
  void TearDown() override {
    OVLExportHelper()->ClearExportedObjects();
    ExchangeInstallationFixture::TearDown();
  }

  // Every object the preparers add for AnObject, and how often the callback saw each.
  static QHash<const TObject*, int> Closure(TObject* AnObject) {
    QHash<const TObject*, int> seen;
    TOVLExportPreparation run([&](TObject* AnAdded) { ++seen[AnAdded]; });
    run.AddObjectWithPrepare(AnObject);
    return seen;
  }
  static QSet<const TObject*> Keys(const QHash<const TObject*, int>& ASeen) {
    return QSet<const TObject*>(ASeen.keyBegin(), ASeen.keyEnd());
  }
};

TEST_F(ExportPreparersTest, EveryNamedReferenceIsAReferencePropertyOfItsClass) {
  // The preparers check their property names when they are made; a misspelt one would refuse here.
  ASSERT_GT(OVLDatabaseExportPreparerController()->GetPreparerCount(), 0);
  for (int i = 0; i < OVLDatabaseExportPreparerController()->GetPreparerCount(); ++i) {
    const auto* preparer = OVLDatabaseExportPreparerController()->GetPreparer(i);
    const auto* named = dynamic_cast<const TOVLBaseExportPreparer*>(preparer);
    if (!named) continue;
    for (const TPropertyInfo* property : named->References())
      EXPECT_TRUE(property->IsObject() || property->IsList()) << property->Name().toStdString();
  }
}

TEST_F(ExportPreparersTest, ADeviceFunctionBringsItsDeviceEquipmentAndEveryParentUpToTheRoot) {
  const QHash<const TObject*, int> seen = Closure(Function);
  const QSet<const TObject*> expected{
      Function,     Device,     PanelName, Cabinet, Owner,
      OwnerType,                                           // the device, its factory name, producer
      Object,       Substation, Grid,      System,  Kv04,  // its energy object
      Branch,       Complex,    Idle,                      // the device's organisations, complex, idle time
      StandardName, Group,      Medium,                    // the function's standard name and medium
      Line,         Overhead,   Lines,     Unnamed};       // the equipment it protects
  EXPECT_EQ(Keys(seen), expected);
  for (auto it = seen.cbegin(); it != seen.cend(); ++it)
    EXPECT_EQ(it.value(), 1) << it.key()->ClassName().toStdString();  // each once, though reached twice
}

TEST_F(ExportPreparersTest, AnEventCardBringsWhatItsSubCardsReferTo) {
  // A device, a complex, an organisation and a reason that only the sub-cards refer to.
  auto* otherDevice = Named<TOVLSecondEquipmentPanel>(Book<TOVLSecondEquipmentPanels>()->Add(), u"ШЭ-2"_s);
  otherDevice->SetEnergyObject(Unnamed);
  auto* otherComplex =
      Named<TOVLSecondEquipmentType>(Book<TOVLSecondEquipmentTypeClassifier>()->Add(), u"КБ"_s);
  auto* culprit = Named<TOVLOrganization>(Book<TOVLOrganizations>()->AddRootItem(), u"Подрядчик"_s);
  auto* parentReason = Named<TOVLTechnicalReason>(Book<TOVLTechnicalReasons>()->AddRootItem(), u"Износ"_s);
  auto* childReason = Named<TOVLTechnicalReason>(parentReason->AddChild(), u"Износ изоляции"_s);
  auto* deviceCard = static_cast<TOVLSecondEquipmentCard*>(Book<TOVLSecondEquipmentCardClassifier>()->AddItem(
      std::make_unique<TOVLSecondEquipmentCard>(Card, otherDevice, false)));
  deviceCard->AddTechnicalReason(childReason);
  AddLine(deviceCard, Cause, Category, culprit);
  Card->GetSecondEquipmentCards().Add(deviceCard);
  Card->GetSecondEquipmentTypeCards().Add(
      static_cast<TOVLSecondEquipmentTypeCard*>(Book<TOVLSecondEquipmentTypeCardClassifier>()->AddItem(
          std::make_unique<TOVLSecondEquipmentTypeCard>(Card, otherComplex))));

  const QSet<const TObject*> closure = Keys(Closure(Card));
  // The receiver must resolve every reference of the card, these too.
  for (const TObject* object :
       QList<const TObject*>{otherDevice, otherComplex, culprit, parentReason, childReason})
    EXPECT_TRUE(closure.contains(object)) << object->ClassName().toStdString();
  for (const TObject* object :
       QList<const TObject*>{Card, FunctionCard, Circuit, Function, Line, Right, Reason, Cause, Category,
                             Form, Place, Device, Complex, Branch})
    EXPECT_TRUE(closure.contains(object)) << object->ClassName().toStdString();
  // Device and complex cards travel inside the event card, not on their own.
  EXPECT_FALSE(closure.contains(DeviceCard));
  EXPECT_FALSE(closure.contains(ComplexCard));
  EXPECT_EQ(Keys(Closure(NewCard)), QSet<const TObject*>{NewCard});
}

TEST_F(ExportPreparersTest, AnExportWritesTheClosureAndLeavesTheUsersMarks) {
  QTemporaryDir folder;
  TScopedMessageSink sink;
  TOVLExportHelper* helper = OVLExportHelper();
  helper->AddExportedObject(Card);
  helper->AddExportedObject(Function);
  helper->AddExportedObject(Card);  // a second mark adds nothing
  EXPECT_EQ(helper->GetExportedObjectCount(), 2);

  EXPECT_FALSE(helper->DoExportToXML(u"  "_s, false));
  EXPECT_TRUE(sink->Messages().isEmpty());

  const QString path = folder.filePath(u"export.xml"_s);
  ASSERT_TRUE(helper->DoExportToXML(path, false));
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, u"Экспорт успешно завершён."_s);
  EXPECT_EQ(helper->ExportedObjects(), (QList<TObject*>{Card, Function}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = Decode(file.readAll());
  for (const QString& name : {u"ПС-1"_s, u"ШЭ2607"_s, u"МРСК"_s, u"Л-1"_s, u"<TOVLEventCards>"_s})
    EXPECT_TRUE(text.contains(name)) << name.toStdString();

  // The same marks write the same file; a conflicts export tells nothing itself.
  ASSERT_TRUE(helper->DoExportToXML(folder.filePath(u"again.xml"_s), true));
  EXPECT_EQ(sink->Messages().size(), 1);
  QFile again(folder.filePath(u"again.xml"_s));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  file.seek(0);
  EXPECT_EQ(again.readAll(), file.readAll());

  // A folder that cannot be written: the reason, the marks as they were, no file.
  const QString refused = folder.filePath(u"missing/export.xml"_s);
  EXPECT_THROW(helper->DoExportToXML(refused, false), Exception);
  EXPECT_FALSE(QFile::exists(refused));
  EXPECT_EQ(helper->ExportedObjects(), (QList<TObject*>{Card, Function}));

  helper->DeleteExportedObject(Card);
  EXPECT_FALSE(helper->IsObjectExported(Card));
  EXPECT_TRUE(helper->GetHasSelectedObjects());
}

TEST_F(ExportPreparersTest, TheFileDialogAsksForAnExchangeFile) {
  TScopedFileDialogSink dialogs;
  dialogs->SetNextFileName(u"/tmp/x.xml"_s);
  EXPECT_EQ(TOVLExportHelper::GetExportFileName(), u"/tmp/x.xml"_s);
  ASSERT_EQ(dialogs->Requests().size(), 1);
  EXPECT_EQ(dialogs->Requests()[0].Filter, u"Файл экспорта |*.xml"_s);
  EXPECT_EQ(dialogs->Requests()[0].DefaultSuffix, u"xml"_s);
  EXPECT_TRUE(dialogs->Requests()[0].OverwritePrompt);
}

// Every set reference of every object, as "class.property" counts: what a reader must resolve again. A
// class no exchange writer serves (the technological accounting) does not travel at all.
std::map<QString, int> SetReferences(const QList<const TObject*>& AObjects) {
  std::map<QString, int> result;
  for (const TObject* object : AObjects)
    for (const TPropertyInfo* property : object->ClassType()->Properties()) {
      if (!OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(property->ValueClass())) continue;
      IObjectList* list = property->IsList() ? property->GetList(object) : nullptr;
      if (property->IsObject() && property->GetObject(object))
        ++result[object->ClassName() + u'.' + property->Name()];
      else if (list)
        result[object->ClassName() + u'.' + property->Name()] += list->GetCount();
    }
  return result;
}

// The objects read as items of their own, with the function cards and short circuits of the event cards
// (those are read inside their card).
QList<const TObject*> AsRead(const QList<const TObject*>& AObjects) {
  const QList<TClass>& itemClasses = TOVLImportHelper::ImportPriority();
  QList<const TObject*> result;
  for (const TObject* object : AObjects) {
    if (!itemClasses.contains(object->ClassType())) continue;
    result.append(object);
    if (const auto* card = ObjectCast<TOVLEventCard>(object)) {
      for (const TOVLFunctionCard* functionCard : card->GetFunctionCards()) result.append(functionCard);
      for (const TOVLShortCircuit* shortCircuit : card->GetShortCircuits()) result.append(shortCircuit);
    }
  }
  return result;
}

TEST_F(ExportPreparersTest, AnExportedCardReadsBackIntoAnEmptyInstallationWithEveryReferenceResolved) {
  // A line without culpability does not travel.
  DropLinesWithoutCulpability();
  QTemporaryDir folder;
  TScopedMessageSink sink;
  OVLExportHelper()->AddExportedObject(Card);
  OVLExportHelper()->PrepareExportedObjects();
  const QList<TObject*> exported = OVLExportHelper()->ExportedObjects();
  const QList<const TObject*> written = AsRead(QList<const TObject*>(exported.cbegin(), exported.cend()));
  const std::map<QString, int> expected = SetReferences(written);
  const QString path = folder.filePath(u"card.xml"_s);
  ASSERT_TRUE(OVLExportHelper()->DoExportToXML(path, true));
  OVLExportHelper()->ClearExportedObjects();

  // The receiver: the same books, empty.
  ClassifiersController()->Clear();
  RegisterModelClasses();
  OVLImportHelper()->LoadImportData(path);
  QList<const TObject*> read;
  for (TClass itemClass : TOVLImportHelper::ImportPriority())
    for (TOVLImportItem* item : OVLImportHelper()->GetImportItems(itemClass))
      read.append(item->GetImportObject());
  read = AsRead(read);
  EXPECT_EQ(read.size(), written.size());
  // Each reference that did not come back, or came back more often, with both counts.
  const std::map<QString, int> got = SetReferences(read);
  QStringList differences;
  for (const auto& [name, count] : expected)
    if (got.count(name) == 0 || got.at(name) != count)
      differences << name + u' ' + QString::number(count) + u"->"_s +
                         QString::number(got.count(name) ? got.at(name) : -1);
  for (const auto& [name, count] : got)
    if (expected.count(name) == 0) differences << name + u" new"_s;
  EXPECT_EQ(differences, QStringList());
}

}  // namespace

namespace {

// The import file of the import page: the items of a loaded file with the user's decisions, written by the
// export helper and loaded again.
TEST_F(ExportPreparersTest, DecisionsOfImportItemsSurviveTheImportFile) {
  QTemporaryDir folder;
  const QString first = folder.filePath(u"first.xml"_s);
  for (TObject* object : QList<TObject*>{Line, Object}) OVLExportHelper()->AddExportedObject(object);
  ASSERT_TRUE(OVLExportHelper()->DoExportToXML(first, true));
  OVLExportHelper()->ClearExportedObjects();
  OVLImportHelper()->LoadImportData(first);
  const QList<TOVLImportItem*> lines = OVLImportHelper()->GetImportItems(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_EQ(lines.size(), 1);
  lines[0]->SetAttributeDiffAction(u"Name"_s, daUseImported);
  lines[0]->SetAttributeDiffAction(u"EquipmentGroup"_s, daUseOriginal);

  const QString second = folder.filePath(u"second.xml"_s);
  for (TClass itemClass : TOVLImportHelper::ImportPriority())
    for (TOVLImportItem* item : OVLImportHelper()->GetImportItems(itemClass))
      OVLExportHelper()->AddExportedObject(item);
  ASSERT_TRUE(OVLExportHelper()->DoExportToXML(second, true));
  OVLExportHelper()->ClearExportedObjects();
  OVLImportHelper()->Clear();
  OVLImportHelper()->LoadImportData(second);
  const QList<TOVLImportItem*> again = OVLImportHelper()->GetImportItems(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_EQ(again.size(), 1);
  const TOVLImportItem::TDiffActions expected{{u"Name"_s, daUseImported},
                                              {u"EquipmentGroup"_s, daUseOriginal}};
  EXPECT_EQ(again[0]->GetAttributeDiffActions(), expected);
}

}  // namespace
