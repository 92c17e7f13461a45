/*
 * Selects event cards from the books in memory and writes copies of them, with the objects they
 * refer to, into another database whose tables are emptied first. Control starts in DoExport,
 * which takes trimmed copies from GetFilteredEventCards, hands them to the helper's set and lets
 * the helper open the target, complete the set and write it class by class. For each class the
 * controller picks a processor, which inserts the row and then any link rows through the data
 * access service. The set and the target connection live in process-wide singletons, so two runs
 * must not overlap. The processors must be registered before the first run, or the first class
 * that has objects ends it with an exception.
 */
#include "Export/OVLDatabaseExportU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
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
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLFormatU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALCachesU.h"
#include "EventCards/CommonFilterRoutinesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- settings ---------------------------------------------------------------------------------------------

namespace {

// The choice of one run, fixed at construction: every field is const, so the worker can read it
// while other threads hold the same pointer. The lists hold plain pointers and own nothing; the
// items must outlive the settings.
class TDatabaseExportForAnalyzeSettings final : public IDatabaseExportForAnalyzeSettings {
 public:
  // The end date comes before the start date here. Both have the same type, so swapped arguments
  // still compile and only show up as a wrong selection.
  TDatabaseExportForAnalyzeSettings(bool ANeedCorrect,
                                    std::optional<QList<TOVLVoltageClassifierItem*>> AVoltages,
                                    std::optional<QList<TOVLTESNEnterprise*>> AEnterprises,
                                    std::optional<QList<TOVLSecondEquipment*>> ASecondEquipments,
                                    std::optional<QList<TOVLOrganization*>> AOrganizations,
                                    TDateTime AEndDate, TDateTime AStartDate)
      : FStartDate(AStartDate),
        FEndDate(AEndDate),
        FVoltages(std::move(AVoltages)),
        FEnterprises(std::move(AEnterprises)),
        FOrganizations(std::move(AOrganizations)),
        FSecondEquipments(std::move(ASecondEquipments)),
        FNeedCorrect(ANeedCorrect) {}

  TDateTime GetStartDate() const override { return FStartDate; }
  TDateTime GetEndDate() const override { return FEndDate; }
  const std::optional<QList<TOVLVoltageClassifierItem*>>& GetVoltages() const override { return FVoltages; }
  const std::optional<QList<TOVLTESNEnterprise*>>& GetEnterprises() const override { return FEnterprises; }
  const std::optional<QList<TOVLOrganization*>>& GetOrganizations() const override { return FOrganizations; }
  const std::optional<QList<TOVLSecondEquipment*>>& GetSecondEquipments() const override {
    return FSecondEquipments;
  }
  bool GetNeedCorrect() const override { return FNeedCorrect; }

 private:
  const TDateTime FStartDate;
  const TDateTime FEndDate;
  // In this list, as in the next two, nullopt means no restriction, while an empty list lets no
  // card through. The two must not be merged into one "nothing chosen" state.
  const std::optional<QList<TOVLVoltageClassifierItem*>> FVoltages;
  const std::optional<QList<TOVLTESNEnterprise*>> FEnterprises;
  const std::optional<QList<TOVLOrganization*>> FOrganizations;
  // Differs from the other lists: GetFilteredEventCards returns nothing when this one is absent,
  // so a run needs it to export any card.
  const std::optional<QList<TOVLSecondEquipment*>> FSecondEquipments;
  const bool FNeedCorrect;
};

}  // namespace

std::shared_ptr<IDatabaseExportForAnalyzeSettings> CreateDatabaseExportForAnalyzeSettings(
    bool ANeedCorrect, std::optional<QList<TOVLVoltageClassifierItem*>> AVoltages,
    std::optional<QList<TOVLTESNEnterprise*>> AEnterprises,
    std::optional<QList<TOVLSecondEquipment*>> ASecondEquipments,
    std::optional<QList<TOVLOrganization*>> AOrganizations, TDateTime AEndDate, TDateTime AStartDate) {
  // The arguments go on in the order received, end date before start date, matching the
  // constructor.
  return std::make_shared<TDatabaseExportForAnalyzeSettings>(
      ANeedCorrect, std::move(AVoltages), std::move(AEnterprises), std::move(ASecondEquipments),
      std::move(AOrganizations), AEndDate, AStartDate);
}

namespace {

// Turns a list of a settings page into a typed one. Items of another class are dropped: of three
// items with one of a foreign type, two remain. If none fits, the result is an empty list, not
// nullopt, and so restricts to nothing.
template <class T>
std::optional<QList<T*>> ItemsOf(const TOVLReportItemList* AList) {
  // A list that was never set stays absent, which keeps it apart from one that was set and left
  // empty.
  if (!AList) return std::nullopt;
  QList<T*> result;
  for (TBaseClassifierItem* item : *AList)
    if (T* typed = ObjectCast<T>(item)) result << typed;
  return result;
}

}  // namespace

std::shared_ptr<IDatabaseExportForAnalyzeSettings> CreateDatabaseExportForAnalyzeSettings(
    const TOVLBaseReportData& AReportData) {
  // At most one of these two is filled. The same group items mean different things depending on
  // the grouping, so the other list must stay nullopt, or it would add a restriction nobody chose.
  std::optional<QList<TOVLTESNEnterprise*>> enterprises;
  std::optional<QList<TOVLOrganization*>> organizations;
  if (AReportData.GetEnergyObjectGroupType() == TOVLEnergyObjectsGroupType::ByDispatchingOrganization)
    organizations = ItemsOf<TOVLOrganization>(AReportData.GetEnergyObjectGroupItems());
  else
    enterprises = ItemsOf<TOVLTESNEnterprise>(AReportData.GetEnergyObjectGroupItems());
  return CreateDatabaseExportForAnalyzeSettings(
      AReportData.GetCalcWithNeedCorrect(), ItemsOf<TOVLVoltageClassifierItem>(AReportData.GetVoltages()),
      std::move(enterprises), ItemsOf<TOVLSecondEquipment>(AReportData.GetSecondEquipments()),
      std::move(organizations), AReportData.GetEndDate(), AReportData.GetStartDate());
}

// ---- exception
// ----------------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLDatabaseExportException, Exception)

TOVLDatabaseExportException::TOVLDatabaseExportException(const QString& ADetail)
    : Exception(Format(u"Ошибка при экспорте в внешнюю базу данных.%s%s"_s, {u"\r\n"_s, ADetail})) {}

// ---- target data access
// -------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLExportDALService, TOVLDALService)

TOVLExportDALService* OVLExportDALService() { return TOVLExportDALService::Instance(); }

// Opens the new target only after the old one is closed. If opening fails, the service is left
// with no connection and an empty string, because the string is stored only after success.
void TOVLExportDALService::SetConnectionString(const QString& AConnectionString) {
  Disconnect();
  QString error;
  FConnection = TOVLCore::OpenConnection(AConnectionString, error);
  if (!FConnection) throw TOVLDatabaseExportException(error);
  FConnectionString = AConnectionString;
}

// May be called repeatedly or without an open connection: the scope guard of a run,
// SetConnectionString and FinalizeInstance all end up here.
void TOVLExportDALService::Disconnect() {
  if (FConnection) FConnection->Close();
  FConnection.reset();
  FConnectionString.clear();
}

// Null until SetConnectionString has succeeded and again after Disconnect. The service keeps
// ownership, so a pointer taken here must not be used past the run.
TDbConnection* TOVLExportDALService::GetConnection() { return FConnection.get(); }

// Accepts the mapping attribute of a plain or of a hierarchical item; either one carries the table
// name.
bool TOVLExportDALService::TryGetTableNameByObjectClass(TClass AClass, QString& ATableName) {
  const TOVLAttribute* a = OVLFindClassAttribute(
      AClass,
      {TOVLAttributeKind::ClassifierItemDALSupport, TOVLAttributeKind::HierarchyClassifierItemDALSupport});
  ATableName = a ? a->TableName : QString();
  return a != nullptr;
}

// A class without a mapped table is passed over silently, so a missing attribute shows up here as
// a table that keeps its rows, not as an error.
void TOVLExportDALService::ClearTableByObjectClass(TClass AClass) {
  QString table;
  if (TryGetTableNameByObjectClass(AClass, table)) ClearTable(table);
}

// Deletes every row, with no condition. WriteExportedObjects calls this inside its transaction, so
// the rows are really gone only once that commits.
void TOVLExportDALService::ClearTable(const QString& ATableName) {
  ExecuteQuery(GetConnection(), u"DELETE FROM "_s + TDbDialect::QuoteName(ATableName));
}

// Rows are inserted with their own IDs and the service does not resync on each insert, so this is
// called once per class after its last row. Without it the target could later hand out an ID that
// an exported row already has.
void TOVLExportDALService::ResyncIdentity(TClass AClass) {
  QString table;
  if (!TryGetTableNameByObjectClass(AClass, table)) return;
  ExecuteDbOperation(GetConnection(), u"ResyncIdentity "_s + table, [&](TDbConnection& AConnection) {
    AConnection.Dialect().ResyncIdentityForward(AConnection, table);
  });
}

// ---- processors
// ---------------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLDatabaseExportBaseProcessor, TObject)
OVL_DEFINE_CLASS(TOVLSimpleClassifierDatabaseExportProcessor, TOVLDatabaseExportBaseProcessor)
OVL_DEFINE_CLASS(TOVLHierarchyClassifierDatabaseExportProcessor, TOVLSimpleClassifierDatabaseExportProcessor)
OVL_DEFINE_CLASS(TOVLLinkedClassifierDatabaseExportProcessor, TOVLSimpleClassifierDatabaseExportProcessor)
OVL_DEFINE_CLASS(TOVLPrimaryEquipmentDatabaseExportProcessor, TOVLLinkedClassifierDatabaseExportProcessor)
OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelDatabaseExportProcessor, TOVLLinkedClassifierDatabaseExportProcessor)
OVL_DEFINE_CLASS(TOVLSecondEquipmentDatabaseExportProcessor, TOVLLinkedClassifierDatabaseExportProcessor)

TClass TOVLSimpleClassifierDatabaseExportProcessor::ServicedClass() const {
  // Reached mostly by ancestry: a class with no processor of its own lands here when it descends
  // from this one and has only its row written.
  return TBaseClassifierItem::ClassInfo();
}

// The row goes in first and the hook second, since the link rows written by AfterInsert refer to
// the row just inserted.
void TOVLSimpleClassifierDatabaseExportProcessor::ExportObject(TObject* AnObject) const {
  OVLExportDALService()->InsertObject(AnObject);
  AfterInsert(AnObject);
}

TClass TOVLHierarchyClassifierDatabaseExportProcessor::ServicedClass() const {
  return TBaseHierarchyClassifierItem::ClassInfo();
}

// Finds the lists to write through the property metadata: for each link kind it scans the object's
// properties and takes the list properties whose LinkType attribute names that kind. A property
// without the attribute is ignored, so a new link list is exported only if it is marked and its
// kind is given to the processor.
void TOVLLinkedClassifierDatabaseExportProcessor::AfterInsert(TObject* AnObject) const {
  TDbConnection* connection = OVLExportDALService()->GetConnection();
  for (TOVLLinkType linkType : FLinkTypes)
    for (const TPropertyInfo* p : AnObject->ClassType()->Properties()) {
      if (!p->IsList()) continue;
      const TOVLAttribute* a = p->FindAttribute(TOVLAttributeKind::LinkType);
      if (!a || a->LinkType != linkType) continue;
      // A list property may yield no list for this object; it then simply has no link rows.
      if (IObjectList* list = p->GetList(AnObject))
        for (int i = 0; i < list->GetCount(); ++i)
          TOVLClassifierExtension::AddLink(connection, AnObject, linkType, list->GetObjectIntf(i));
    }
}

// The kinds are written in the order given here. Each kind added to a processor also needs its
// table in DatabaseExportLinkTables, so that old links are removed before new ones are written.
TOVLPrimaryEquipmentDatabaseExportProcessor::TOVLPrimaryEquipmentDatabaseExportProcessor()
    : TOVLLinkedClassifierDatabaseExportProcessor({ltPrimaryEquipmentToEnergyObject,
                                                   ltPrimaryEquipmentToDispathersAuthority,
                                                   ltPrimaryEquipmentToTechnologicalAuthority}) {}
TClass TOVLPrimaryEquipmentDatabaseExportProcessor::ServicedClass() const {
  return TOVLPrimaryEquipment::ClassInfo();
}

TOVLSecondEquipmentPanelDatabaseExportProcessor::TOVLSecondEquipmentPanelDatabaseExportProcessor()
    : TOVLLinkedClassifierDatabaseExportProcessor(
          {ltSecondEquipmentPanelToDispatchersAuthority, ltSecondEquipmentPanelToTechnologicalAuthority}) {}
TClass TOVLSecondEquipmentPanelDatabaseExportProcessor::ServicedClass() const {
  return TOVLSecondEquipmentPanel::ClassInfo();
}

TOVLSecondEquipmentDatabaseExportProcessor::TOVLSecondEquipmentDatabaseExportProcessor()
    : TOVLLinkedClassifierDatabaseExportProcessor({ltSecondEquipmentToPrimaryEquipment}) {}
TClass TOVLSecondEquipmentDatabaseExportProcessor::ServicedClass() const {
  return TOVLSecondEquipment::ClassInfo();
}

OVL_DEFINE_CLASS(TOVLDatabaseExportProcessorsController, TBaseSingleton)

TOVLDatabaseExportProcessorsController* OVLDatabaseExportProcessorsController() {
  return TOVLDatabaseExportProcessorsController::Instance();
}

// Takes ownership and does not look for duplicates. If two processors serve the same class, the
// one registered first is found and the later one is never chosen for it.
void TOVLDatabaseExportProcessorsController::RegisterProcessor(
    std::unique_ptr<TOVLDatabaseExportBaseProcessor> AProcessor) {
  FProcessors.push_back(std::move(AProcessor));
}

// Two passes are needed because the general processors are registered first. In a single pass by
// ancestry, primary equipment could be caught by the processor for the base item, and its links
// would be lost without any error.
const TOVLDatabaseExportBaseProcessor* TOVLDatabaseExportProcessorsController::GetProcessorByServicedClass(
    TClass AClass) const {
  for (const auto& processor : FProcessors)
    if (processor->ServicedClass() == AClass) return processor.get();
  // A null class finds nothing here, as the test on AClass comes before its use.
  for (const auto& processor : FProcessors)
    if (AClass && AClass->InheritsFrom(processor->ServicedClass())) return processor.get();
  return nullptr;
}

// The check is on the count, not on the classes: if any processor was registered before this call,
// none of those below is added.
void OVLRegisterDatabaseExportProcessors() {
  if (OVLDatabaseExportProcessorsController()->GetProcessorsCount() > 0) return;
  TOVLDatabaseExportBaseProcessor::Register<TOVLSimpleClassifierDatabaseExportProcessor>();
  TOVLDatabaseExportBaseProcessor::Register<TOVLHierarchyClassifierDatabaseExportProcessor>();
  TOVLDatabaseExportBaseProcessor::Register<TOVLPrimaryEquipmentDatabaseExportProcessor>();
  TOVLDatabaseExportBaseProcessor::Register<TOVLSecondEquipmentPanelDatabaseExportProcessor>();
  TOVLDatabaseExportBaseProcessor::Register<TOVLSecondEquipmentDatabaseExportProcessor>();
}

// Decides both what is emptied and what is written. Objects are looked up by their exact class, so
// an object whose class is not in this list is left out of the export without an error. Classes
// that others depend on stand earlier, which lets the reverse order serve for the deletes.
const QList<TClass>& DatabaseExportPriority() {
  static const QList<TClass> classes = {
      TOVLOrganizationType::ClassInfo(),  TOVLVoltageClassifierItem::ClassInfo(),
      TOVLTESNEnterprise::ClassInfo(),    TOVLEnergyObjectType::ClassInfo(),
      TOVLEquipmentGroup::ClassInfo(),    TOVLExecution::ClassInfo(),
      TOVLRegistrationGroup::ClassInfo(), TOVLEstimation::ClassInfo(),
      TOVLStaffCulpability::ClassInfo(),  TOVLTechnicalReason::ClassInfo(),
      TOVLShortCircuitPlace::ClassInfo(), TOVLShortCircuitForm::ClassInfo(),
      TOVLPanelName::ClassInfo(),         TOVLSecondEquipmentName::ClassInfo(),
      TOVLOrganization::ClassInfo(),      TOVLEnergyObject::ClassInfo(),
      TOVLPrimaryEquipment::ClassInfo(),  TOVLSecondEquipmentPanel::ClassInfo(),
      TOVLSecondEquipment::ClassInfo(),   TOVLEventCard::ClassInfo(),
      TOVLShortCircuit::ClassInfo(),      TOVLFunctionCard::ClassInfo()};
  return classes;
}

// One table for each link kind held by the three linked processors: three for primary equipment,
// two for panels and one for second equipment. Rows left in a table missing here would still point
// at equipment that has been deleted.
const QStringList& DatabaseExportLinkTables() {
  static const QStringList tables = {u"PrimaryEquipment_EnergyObject"_s,
                                     u"SecondEquipment_PrimaryEquipments"_s,
                                     u"PrimaryEquipment_DispatchersAuthority"_s,
                                     u"PrimaryEquipment_TechnologicalAuthority"_s,
                                     u"SecondEquipmentPanel_DispatchersAuthority"_s,
                                     u"SecondEquipmentPanel_TechnologicalAuthority"_s};
  return tables;
}

// ---- the export helper
// --------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLDatabaseExportHelper, TOVLExportHelper)

TOVLDatabaseExportHelper* OVLDatabaseExportHelper() { return TOVLDatabaseExportHelper::Instance(); }

// The checks run from cheapest to dearest, and nothing in the target changes until all have
// passed. The blank and same-database tests need no target connection; the version test needs one
// but comes before the set is completed and any table is emptied.
void TOVLDatabaseExportHelper::DoExportToDatabase(const QString& AConnectionString,
                                                  const QString& AWorkingConnectionString) {
  if (AConnectionString.trimmed().isEmpty()) return;
  // Emptying the target would empty the database everyone works with.
  if (TOVLCore::IsSameDatabase(AConnectionString, AWorkingConnectionString))
    throw TOVLDatabaseExportException(
        u"Выбрана боевая база. Экспорт в неё удалил бы рабочие данные; укажите другую базу данных."_s);
  TOVLExportDALService* service = OVLExportDALService();
  // The connection belongs to this thread: it goes with the run.
  const auto disconnect = qScopeGuard([service] { service->Disconnect(); });
  // The guard above is already set, so a failure to open, a wrong version or a failed write closes
  // the connection too. The transaction is local to WriteExportedObjects and thus ends before the
  // connection does.
  service->SetConnectionString(AConnectionString);
  QString message;
  if (!TOVLCore::CheckDBVersion(service->GetConnection(), message))
    throw TOVLDatabaseExportException(message);
  // Completes the set with the objects the cards refer to. It must come before the write, as the
  // keys checked at commit need the referenced rows to be there.
  PrepareExportedObjects();
  WriteExportedObjects(service->GetConnection());
  // Reached only on success. After an exception the set is still filled, and the guard in DoExport
  // empties it.
  ClearExportedObjects();
}

void TOVLDatabaseExportHelper::WriteExportedObjects(TDbConnection* AConnection) {
  // Groups by the run-time class of each object and keeps the order of the set within a class.
  QHash<TClass, QList<TObject*>> byClass;
  for (TObject* object : ExportedObjects()) byClass[object->ClassType()].append(object);

  TOVLExportDALService* service = OVLExportDALService();
  const TDbDialect& dialect = AConnection->Dialect();
  TOVLDALTransaction transaction(AConnection);
  // Rows refer to one another in both directions between classes (a panel name to its producer
  // organisation, written later): the keys are checked once, at commit.
  TOVLDALService::ExecuteQuery(AConnection, dialect.DeferConstraintsStatement());
  // Link rows refer to rows of the class tables, so they go first; the class tables follow from
  // the last written to the first. This happens even when the set is empty, in which case the
  // target ends up with these tables empty.
  for (const QString& table : DatabaseExportLinkTables()) service->ClearTable(table);
  const QList<TClass>& classes = DatabaseExportPriority();
  for (auto it = classes.crbegin(); it != classes.crend(); ++it) service->ClearTableByObjectClass(*it);

  bool written = false;
  for (TClass objectClass : classes) {
    const QList<TObject*> objects = byClass.value(objectClass);
    // The test comes before the search for a processor, so a class without objects needs none. A
    // missing processor is an error only when there is something to write, and the exception then
    // abandons the deletes as well.
    if (objects.isEmpty()) continue;
    const TOVLDatabaseExportBaseProcessor* processor =
        OVLDatabaseExportProcessorsController()->GetProcessorByServicedClass(objectClass);
    if (!processor)
      throw TOVLDatabaseExportException(
          Format(u"Не найдена реализация экспорта в базу данных для %s"_s, {objectClass->Name()}));
    for (TObject* object : objects) processor->ExportObject(object);
    service->ResyncIdentity(objectClass);
    written = true;
  }
  // Runs after the last row, as the statements work on what has been written, and before the
  // commit, so the target never shows the rows without them.
  if (written)
    for (const QString& statement : dialect.DeprivingOfPersonalResponsibilityStatements())
      TOVLDALService::ExecuteQuery(AConnection, statement);
  // The deferred keys are checked here, so a referenced object missing from the set fails at this
  // call and not at the insert of the row that names it.
  transaction.Commit();
}

// ---- selection and run
// --------------------------------------------------------------------------------------

namespace {

// Duplicates collapse, and membership goes by pointer, not by ID. The settings must therefore hold
// the very items of the books in memory; an equal copy of an item would match nothing.
template <class T>
QSet<const T*> SetOf(const QList<T*>& AList) {
  QSet<const T*> result;
  result.reserve(AList.size());
  for (T* item : AList) result.insert(item);
  return result;
}

// The energy system an energy object lies in: its own entry of the book, or, when that is an enterprise
// (grid company), the nearest entry above that is not; the grouping page offers only those.
const TOVLTESNEnterprise* PowerSystemOf(const TOVLEnergyObject& AObject) {
  // Example: an object whose entry is an enterprise, below another enterprise, below a system S,
  // climbs two steps and yields S. An object whose own entry is already a system yields that entry
  // at once.
  const TOVLTESNEnterprise* system = AObject.GetTESNEnterprise();
  while (system && system->GetIsEnterprise()) system = ObjectCast<TOVLTESNEnterprise>(system->GetParent());
  // If the climb runs out of parents, the object's own entry is returned, so an enterprise with no
  // system above can still match when it was chosen itself. The result is null when the object has
  // no entry.
  return system ? system : AObject.GetTESNEnterprise();
}

// A card without primary equipment has no energy object and no voltage: a restriction on either leaves
// it out.
bool PassesObjectFilters(const TOVLEventCard& ACard,
                         const std::optional<QSet<const TOVLTESNEnterprise*>>& AEnterprises,
                         const std::optional<QSet<const TOVLOrganization*>>& AOrganizations,
                         const std::optional<QSet<const TOVLVoltageClassifierItem*>>& AVoltages) {
  const TOVLPrimaryEquipment* equipment = ACard.GetPrimaryEquipment();
  // True as soon as one energy object of the equipment fits. The restrictions are tested
  // separately, so with both lists given, one object may satisfy the enterprises and another the
  // organizations.
  const auto anyObject = [equipment](const auto& APredicate) {
    if (!equipment) return false;
    for (int i = 0; i < equipment->GetEnergyObjectCount(); ++i)
      if (const TOVLEnergyObject* object = equipment->GetEnergyObject(i); object && APredicate(*object))
        return true;
    return false;
  };
  if (AEnterprises && !anyObject([&](const TOVLEnergyObject& AObject) {
        return AEnterprises->contains(PowerSystemOf(AObject));
      }))
    return false;
  if (AOrganizations && !anyObject([&](const TOVLEnergyObject& AObject) {
        return AOrganizations->contains(AObject.GetDispatchingOrganization());
      }))
    return false;
  // Voltage belongs to the equipment itself, so the energy objects play no part in this test.
  if (AVoltages && (!equipment || !AVoltages->contains(equipment->GetVoltage()))) return false;
  return true;
}

}  // namespace

// The tests run on the cards of the book, and a copy is made only of a card that passed them all.
// Trimming then touches the copy alone, so the working card keeps its function cards.
std::vector<std::unique_ptr<TOVLEventCard>> GetFilteredEventCards(
    const IDatabaseExportForAnalyzeSettings& ASettings) {
  std::vector<std::unique_ptr<TOVLEventCard>> result;
  if (!ASettings.GetSecondEquipments()) return result;
  const QSet<const TOVLSecondEquipment*> functions = SetOf(*ASettings.GetSecondEquipments());
  std::optional<QSet<const TOVLTESNEnterprise*>> enterprises;
  if (ASettings.GetEnterprises()) enterprises = SetOf(*ASettings.GetEnterprises());
  std::optional<QSet<const TOVLOrganization*>> organizations;
  if (ASettings.GetOrganizations()) organizations = SetOf(*ASettings.GetOrganizations());
  std::optional<QSet<const TOVLVoltageClassifierItem*>> voltages;
  if (ASettings.GetVoltages()) voltages = SetOf(*ASettings.GetVoltages());

  const TBaseClassifier* book = ClassifiersController()->Get<TOVLEventCards>();
  for (int i = 0; i < book->GetItemCount(); ++i) {
    // The cast is unchecked and relies on this book holding event cards only.
    const auto* card = static_cast<const TOVLEventCard*>(book->GetItem(i));
    // As in the reports: without "С учетом требующих корректировки" the unfinished cards stay out.
    if (!TCommonFilterRoutines::CheckNeedCorrection(card, ASettings.GetNeedCorrect())) continue;
    if (!PassesObjectFilters(*card, enterprises, organizations, voltages)) continue;
    if (!OVLReportFilterByDate(card->GetTimestamp(), ASettings.GetStartDate(), ASettings.GetEndDate()))
      continue;
    std::unique_ptr<TOVLEventCard> copy = card->CopyCardForExport();
    TOVLCardList<TOVLFunctionCard>& functionCards = copy->GetFunctionCards();
    // A separate list of pointers is walked because Remove changes the copy's own list during the
    // loop.
    const QList<TOVLFunctionCard*> all(functionCards.begin(), functionCards.end());
    // With functions A, B and C on the card and A and C chosen, B is removed and two remain. A
    // function card without a function goes too, unless the chosen list itself holds a null.
    for (TOVLFunctionCard* functionCard : all)
      if (!functions.contains(functionCard->GetSecondEquipment())) functionCards.Remove(functionCard);
    // A card left without function cards is dropped and its copy is freed at the end of this pass.
    if (!functionCards.IsEmpty()) result.push_back(std::move(copy));
  }
  return result;
}

// ASettings must not be null, as it is dereferenced without a test. The cards are selected before
// the connection string is looked at, so even a run with a blank string goes through the whole
// book.
void TDatabaseForAnalyzeExporter::DoExport(
    const QString& AConnectionString, const QString& AWorkingConnectionString,
    const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings) {
  TOVLDatabaseExportHelper* helper = OVLDatabaseExportHelper();
  // The helper outlives the run, so anything still in its set would be written along with the new
  // cards.
  helper->ClearExportedObjects();
  // The copies live for the run only; the set refers to them.
  const std::vector<std::unique_ptr<TOVLEventCard>> cards = GetFilteredEventCards(*ASettings);
  // Declared after the cards and therefore run before they are destroyed, on success and on an
  // exception alike. In the other order the set would for a moment hold pointers to freed copies.
  const auto clear = qScopeGuard([helper] { helper->ClearExportedObjects(); });
  for (const auto& card : cards) helper->AddExportedObject(card.get());
  helper->DoExportToDatabase(AConnectionString, AWorkingConnectionString);
}
