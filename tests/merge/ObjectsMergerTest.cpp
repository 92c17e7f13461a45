// Merging duplicate reference-book items and the linked-items search, on each backend, over one model in
// which every merged item is referred to from every place a reference to its book can be stored.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ModelServices/ClassifierItemLinksSearcherU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "ModelServices/OVLObjectsMergeMessagesClassifierU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "platform/db/OVLDbConnection.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QSet>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// In each mergeable book item 1 is the main item and item 2 the duplicate (enterprises: 2 and 3 under the
// energy system 1; functions: 3 and 2, both of device 2); the duplicate is referred to from every column that
// can refer to it.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Диспетчер', 'Д');
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (2, 'Владелец', 'В');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (1, 'ОДУ Юга', 'ОДУ', 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (2, 'ОДУ Юга дубль', 'ОДУ-2', 1, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (3, 'РДУ', 'РДУ', 2, 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (4, 'Сетевая', 'СК', 2, 2);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (5, 'ЦДУ', 'ЦДУ', 1, 0, 1);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (1, 'ЕЭС', 'ЕЭС', 0, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (2, 'ОЭС Юга', 'ОЭС', 1, 0, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (3, 'ОЭС Юга дубль', 'ОЭС-2', 1, 1, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (4, 'МЭС', 'МЭС', 3, 0, TRUE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'ПС', 'ПС');
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (2, 'ПС дубль', 'ПС-2');
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (3, 'ПС 500', 'ПС500', 2);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier") VALUES (1, 'Линии', 'ЛЭП');
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier") VALUES (2, 'Линии дубль', 'ЛЭП-2');
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (3, 'ВЛ', 'ВЛ', 2);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 500);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (1, 'ПС Южная', 'ПС-1', 1, 2, 1, 1, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (2, 'ПС Южная дубль', 'ПС-2', 2, 3, 2, 2, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID")
    VALUES (1, 'Линия 1', 'Л-1', 1, 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID")
    VALUES (2, 'Линия 1 дубль', 'Л-2', 2, 2, 2);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (2, 2);
  INSERT INTO "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 2);
  INSERT INTO "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_TechnologicalAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (2, 2);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID", "ProducerID") VALUES (1, 'ШЭ2607', 'ШЭ2607', TRUE, 1, 1);
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID", "ProducerID") VALUES (2, 'ШЭ2607 дубль', 'ШЭ2607-2', TRUE, 1, 2);
  INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'РЗ', 'РЗ', TRUE);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (2, 'ДЗ дубль', 'ДЗ-2', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (1, 'ШЭ-1', 'ШЭ-1', 1, 1, 1, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (2, 'ШЭ-2', 'ШЭ-2', 2, 1, 2, 2, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (3, 'ШЭ-3', 'ШЭ-3', 1, 2, 1, 1, '-');
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (2, 2);
  INSERT INTO "SecondEquipmentPanel_TechnologicalAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 2);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс А дубль', 'К-А2');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 1);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (2, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (1, 'ф1', 'ф1', 1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (2, 'ф2', 'ф2', 2, 2);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (2, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID") VALUES (3, 'ф3', 'ф3', 2, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (3, 1);
  INSERT INTO "IdlePeriod" ("ID", "SecondEquipmentID", "SecondEquipmentPanelID") VALUES (1, 2, NULL);
  INSERT INTO "IdlePeriod" ("ID", "SecondEquipmentID", "SecondEquipmentPanelID") VALUES (2, NULL, 2);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Неправильное', 'Н');
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Ошибка персонала', 'ОП', TRUE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'Не определено', '00', TRUE);
  INSERT INTO "EventCard" ("ID", "PrimaryEquipmentID") VALUES (1, 2);
  INSERT INTO "EventCard" ("ID", "PrimaryEquipmentID") VALUES (2, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (1, 1, 2, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (2, 2, 2, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "SecondEquipmentID", "RepeatedAction") VALUES (3, 1, 1, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "SecondEquipmentID", "RepeatedAction") VALUES (4, 1, 2, TRUE);
  INSERT INTO "FunctionCard_StaffCulpabilities" ("ID", "FunctionCardID", "StaffCulpabilityID", "StaffCategoryID", "OrganizationID") VALUES (1, 1, 1, 1, 2);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction") VALUES (1, 1, 1, FALSE);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction") VALUES (2, 1, 2, FALSE);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID") VALUES (3, 1, 2, TRUE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction") VALUES (4, 2, 2, FALSE);
  INSERT INTO "SecondEquipmentCard_StaffCulpabilities" ("ID", "SecondEquipmentCardID", "StaffCulpabilityID", "StaffCategoryID", "OrganizationID") VALUES (1, 3, 1, 1, 2);
  INSERT INTO "SecondEquipmentTypeCard" ("ID", "EventCardID", "SecondEquipmentTypeID", "NotEstimate") VALUES (1, 1, 2, FALSE);
  INSERT INTO "SecondEquipmentTypeCard_StaffCulpabilities" ("ID", "SecondEquipmentTypeCardID", "StaffCulpabilityID", "StaffCategoryID", "OrganizationID") VALUES (1, 1, 1, 1, 2);
)";

// The tables filled by the seed. DatabaseState reads them one by one, so a table left out here
// could change in a failed merge without any test noticing; Open also walks the list to move the
// ID sequences on.
const QStringList KTables = {u"OrganizationType"_s,
                             u"Organization"_s,
                             u"TESNEnterprise"_s,
                             u"EnergyObjectType"_s,
                             u"EquipmentGroup"_s,
                             u"Voltage"_s,
                             u"EnergyObject"_s,
                             u"PrimaryEquipment"_s,
                             u"PrimaryEquipment_EnergyObject"_s,
                             u"PrimaryEquipment_DispatchersAuthority"_s,
                             u"PrimaryEquipment_TechnologicalAuthority"_s,
                             u"Execution"_s,
                             u"PanelName"_s,
                             u"RegistrationGroup"_s,
                             u"SecondEquipmentNames"_s,
                             u"SecondEquipmentPanel"_s,
                             u"SecondEquipmentPanel_DispatchersAuthority"_s,
                             u"SecondEquipmentPanel_TechnologicalAuthority"_s,
                             u"SecondEquipmentType"_s,
                             u"SecondEquipmentType_SecondEquipmentPanels"_s,
                             u"SecondEquipment"_s,
                             u"SecondEquipment_PrimaryEquipments"_s,
                             u"IdlePeriod"_s,
                             u"Estimation"_s,
                             u"StaffCulpability"_s,
                             u"StaffCategory"_s,
                             u"EventCard"_s,
                             u"FunctionCard"_s,
                             u"FunctionCard_StaffCulpabilities"_s,
                             u"SecondEquipmentCard"_s,
                             u"SecondEquipmentCard_StaffCulpabilities"_s,
                             u"SecondEquipmentTypeCard"_s,
                             u"SecondEquipmentTypeCard_StaffCulpabilities"_s};

// A place that can store a reference, as the names of table and column; the tests turn both into
// QString when they build SQL.
struct TColumn {
  const char16_t* Table;
  const char16_t* Column;
};

// One mergeable book: the pair to merge, where references to the duplicate are stored, and how the
// merge is started. The pair must exist in the seed under these IDs.
struct TMergeCase {
  const char* Name;
  TClass Book;
  int Main;
  int Duplicate;
  // Given separately because the table name does not follow from the book: the case
  // SecondEquipmentName, for one, is stored in "SecondEquipmentNames".
  const char16_t* Table;
  // The last entry has a second use. The failure test inserts a blocking row that fills nothing
  // but this column, so the table at the end must accept such a row.
  std::vector<TColumn> Referring;                 // every column that refers to the duplicate in the seed
  // Returns false when the dialog gives no pair and raises when the merge fails. Two books have no
  // entry point of their own in this table and go through the general Merge.
  std::function<bool(TBaseClassifierItem*)> Run;  // the entry point of the merger, given the main item
  // The kind of dialog that the entry point is expected to ask for.
  TOVLMergeDialogKind Dialog;
};

// Built on first call, because the names of the test instances are needed before any test runs.
// The suite picks a case by its index from 0 to 10, so a new case also needs a larger range in the
// instantiation at the end of this suite; otherwise it would not run.
const std::vector<TMergeCase>& Cases() {
  static const std::vector<TMergeCase> cases = {
      {"Organization",
       TOVLOrganizations::ClassInfo(),
       1,
       2,
       u"Organization",
       {{u"Organization", u"ParentID"},
        {u"EnergyObject", u"ManagingOrganizationID"},
        {u"EnergyObject", u"DispatchingOrganizationID"},
        {u"PrimaryEquipment", u"DispathersManagementID"},
        {u"PrimaryEquipment", u"TechnologicalManagementID"},
        {u"PanelName", u"ProducerID"},
        {u"SecondEquipmentPanel", u"DispatchersManagementID"},
        {u"SecondEquipmentPanel", u"TechnologyManagementID"},
        {u"PrimaryEquipment_DispatchersAuthority", u"OrganizationID"},
        {u"PrimaryEquipment_TechnologicalAuthority", u"OrganizationID"},
        {u"SecondEquipmentPanel_DispatchersAuthority", u"OrganizationID"},
        {u"SecondEquipmentPanel_TechnologicalAuthority", u"OrganizationID"},
        {u"FunctionCard_StaffCulpabilities", u"OrganizationID"},
        {u"SecondEquipmentCard_StaffCulpabilities", u"OrganizationID"},
        {u"SecondEquipmentTypeCard_StaffCulpabilities", u"OrganizationID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeOrganizations(AItem); },
       TOVLMergeDialogKind::Objects},
      {"TESNEnterprise",
       TOVLTESNEnterprises::ClassInfo(),
       2,
       3,
       u"TESNEnterprise",
       {{u"TESNEnterprise", u"ParentID"}, {u"EnergyObject", u"TESNEnterpriseID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeTESNEnterprises(AItem); },
       TOVLMergeDialogKind::Objects},
      {"EnergyObjectType",
       TOVLEnergyObjectTypes::ClassInfo(),
       1,
       2,
       u"EnergyObjectType",
       {{u"EnergyObjectType", u"ParentID"}, {u"EnergyObject", u"EnergyObjectTypeID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeEnergyObjectTypes(AItem); },
       TOVLMergeDialogKind::Objects},
      {"EquipmentGroup",
       TOVLEquipmentGroups::ClassInfo(),
       1,
       2,
       u"EquipmentGroup",
       {{u"EquipmentGroup", u"ParentID"}, {u"PrimaryEquipment", u"EquipmentGroupID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeEquipmentGroups(AItem); },
       TOVLMergeDialogKind::Objects},
      {"EnergyObject",
       TOVLEnergyObjects::ClassInfo(),
       1,
       2,
       u"EnergyObject",
       {{u"PrimaryEquipment_EnergyObject", u"EnergyObjectID"}, {u"SecondEquipmentPanel", u"EnergyObjectID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeEnergyObjects(AItem); },
       TOVLMergeDialogKind::EnergyObjects},
      {"PrimaryEquipment",
       TOVLPrimaryEquipments::ClassInfo(),
       1,
       2,
       u"PrimaryEquipment",
       {{u"SecondEquipment_PrimaryEquipments", u"PrimaryEquipmentID"}, {u"EventCard", u"PrimaryEquipmentID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergePrimaryEquipments(AItem); },
       TOVLMergeDialogKind::PrimaryEquipments},
      {"PanelName",
       TOVLPanelNames::ClassInfo(),
       1,
       2,
       u"PanelName",
       {{u"SecondEquipmentPanel", u"PanelNameID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergePanelNames(AItem); },
       TOVLMergeDialogKind::PanelNames},
      {"SecondEquipmentName",
       TOVLSecondEquipmentNames::ClassInfo(),
       1,
       2,
       u"SecondEquipmentNames",
       {{u"SecondEquipment", u"SecondEquipmentNameID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->Merge(AItem); },
       TOVLMergeDialogKind::Objects},
      {"SecondEquipment",
       TOVLSecondEquipments::ClassInfo(),
       3,
       2,
       u"SecondEquipment",
       {{u"FunctionCard", u"SecondEquipmentID"}, {u"IdlePeriod", u"SecondEquipmentID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeSecondEquipments(AItem); },
       TOVLMergeDialogKind::SecondEquipments},
      {"SecondEquipmentPanel",
       TOVLSecondEquipmentPanels::ClassInfo(),
       1,
       2,
       u"SecondEquipmentPanel",
       {{u"SecondEquipment", u"SecondEquipmentPanelID"},
        {u"SecondEquipmentCard", u"SecondEquipmentPanelID"},
        {u"IdlePeriod", u"SecondEquipmentPanelID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->MergeSecondEquipmentPanels(AItem); },
       TOVLMergeDialogKind::SecondEquipmentPanels},
      {"SecondEquipmentType",
       TOVLSecondEquipmentTypeClassifier::ClassInfo(),
       1,
       2,
       u"SecondEquipmentType",
       {{u"SecondEquipmentTypeCard", u"SecondEquipmentTypeID"},
        {u"SecondEquipmentType_SecondEquipmentPanels", u"SecondEquipmentTypeID"}},
       [](TBaseClassifierItem* AItem) { return OVLObjectsMerger()->Merge(AItem); },
       TOVLMergeDialogKind::Objects},
  };
  return cases;
}

// The dialog as the tests script it: answers the pair it was given and remembers what it was asked.
class TScriptedMergeDialogs final : public IOVLObjectsMergeDialogs {
 public:
  // Ignores the pair passed in and overwrites it with the scripted one, even when the answer is
  // false. First and Second stay null until a test sets them.
  bool Execute(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
               TBaseClassifierItem*& ASecond) override {
    // Recorded before answering, so a cancelled request is counted as well.
    Requests.push_back(ARequest);
    AFirst = First;
    ASecond = Second;
    return Answer;
  }
  TBaseClassifierItem* First = nullptr;
  TBaseClassifierItem* Second = nullptr;
  // False plays a user who cancels.
  bool Answer = true;
  // Copies of the requests in the order they came, so a test can check that exactly one dialog was
  // shown and for which book.
  std::vector<TOVLMergeDialogRequest> Requests;
};

// Database, model and dialog set up for the merge tests. It is no gtest fixture itself, because
// two suites with different parameter types share it and call Open and Close from their own SetUp
// and TearDown.
class TMergeDatabaseFixture {
 protected:
  // The order matters: the seed must be stored before the books read it, the books must be empty
  // before they are filled, and the sub-cards can be listed only when cards and event cards are
  // both in memory.
  void Open(TDbBackend ABackend) {
    FDatabase = std::make_unique<TOVLTestDatabase>(ABackend);
    // A connection of the tests' own, next to the one the core opens. It sees only what the merger
    // has committed, and it can act as another client.
    FConnection = FDatabase->Connect();
    FDatabase->RunScript(QString::fromUtf16(KSeed));
    // The seed states its IDs itself, which leaves PostgreSQL's sequences at their start; the next
    // insert would take ID 1 again. After setval the next ID is 101. Pure link tables have no ID
    // and are passed over, but the culpability tables have one despite the underscore. The table
    // name is quoted inside the argument because pg_get_serial_sequence folds unquoted names to
    // lower case.
    if (ABackend == TDbBackend::PostgreSQL)
      for (const QString& table : KTables)
        if (!table.contains(u'_') || table.endsWith(u"StaffCulpabilities"_s))
          FConnection->Exec(u"SELECT setval(pg_get_serial_sequence(?, 'ID'), 100)"_s,
                            QVariantList{QString(u"\""_s + table + u"\""_s)});
    // Taken before the core starts and released only after it has shut down, so it covers both.
    FLog.emplace();
    // The books belong to the process and may still hold items of an earlier test.
    EmptyBooks();
    OVLRegisterDALStorage();
    OVLCore()->SetConnectionString(FDatabase->ConnectionString());
    OVLCore()->StartUPDB();
    // Without a connection the reads below would have nothing to work on.
    ASSERT_NE(OVLCore()->GetConnection(), nullptr);
    // The cards as stored, without the detailing after a read: event cards list exactly their rows.
    TOVLDALService::SetDataDetailHandler({});
    for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
      ClassifiersController()->GetItem(i)->Read();
    // The three kinds of cards are books of their own. After the read each card knows its event
    // card, and these calls add the way back, from the event card to its cards.
    ListSubCards<TOVLFunctionCards, TOVLFunctionCard>(&TOVLEventCard::GetFunctionCards);
    ListSubCards<TOVLSecondEquipmentCardClassifier, TOVLSecondEquipmentCard>(
        &TOVLEventCard::GetSecondEquipmentCards);
    ListSubCards<TOVLSecondEquipmentTypeCardClassifier, TOVLSecondEquipmentTypeCard>(
        &TOVLEventCard::GetSecondEquipmentTypeCards);
    // Shared between the merger, which asks it, and the test, which scripts it and looks at the
    // requests afterwards.
    FDialogs = std::make_shared<TScriptedMergeDialogs>();
    OVLSetObjectsMergeDialogs(FDialogs);
    // Set last, so Close takes down only what was set up to the end.
    FOpen = true;
  }

  void Close() {
    // TearDown also runs after a test that SetUp skipped, and then there is nothing to close.
    if (!FOpen) return;
    OVLSetObjectsMergeDialogs(nullptr);
    // The records name items of the books, so they go before the items do.
    OVLUndoController()->Clear();
    // The items are removed while the core is still connected, and the storage they work with is
    // detached only afterwards.
    EmptyBooks();
    OVLCore()->ShutDownDB();
    SetClassifierStorage(nullptr);
    TOVLDALService::SetClassifiersTableNamesProvider({});
    FLog.reset();
    // Released before the database, so that no connection of the tests is open when the database
    // goes.
    FConnection.reset();
    FDatabase.reset();
    FOpen = false;
  }

  // Puts each card of one book into the matching list of its event card. AList is the accessor of
  // that list, passed as a member function pointer, so one body serves three card types. A card
  // without an event card is left out.
  template <class TBook, class TCard>
  static void ListSubCards(TOVLCardList<TCard>& (TOVLEventCard::*AList)()) {
    TBook* book = ClassifiersController()->Get<TBook>();
    for (int i = 0; i < book->GetItemCount(); ++i) {
      // The qualified call takes the base version, whatever TBook itself declares under that name;
      // it gives a base item, hence the cast.
      auto* card = static_cast<TCard*>(book->TBaseClassifier::GetItem(i));
      if (card->GetEventCard()) (card->GetEventCard()->*AList)().Add(card);
    }
  }

  static void EmptyBooks() {
    TClassifierController* books = ClassifiersController();
    // Books are emptied from the last to the first, and each from its end. The count is asked
    // again every time round, so the index stays valid even if a delete takes more than one item.
    for (int i = books->GetItemCount() - 1; i >= 0; --i)
      while (books->GetItem(i)->GetItemCount() > 0)
        books->GetItem(i)->Delete(books->GetItem(i)->GetItemCount() - 1);
  }

  // Looks the item up in memory, not in the database; an unknown ID gives null, which the tests
  // use to see that an item is gone.
  TBaseClassifierItem* Item(TClass ABook, int AnID) {
    return ClassifiersController()->Get(ABook)->GetItemByID(AnID);
  }
  template <class T>
  T* Item(int AnID) {
    // The book is found from the class of its items, so a test needs only the item type and the
    // ID. The cast is unchecked and relies on that book holding items of type T.
    return static_cast<T*>(
        ClassifiersController()->GetClassifierByItemClass(T::ClassInfo())->GetItemByID(AnID));
  }

  // Counts stored rows over the tests' own connection. Names cannot be bound as parameters and are
  // quoted into the text because of their mixed case; only the ID is bound. The -1 for no result
  // matches none of the expected counts.
  int Count(const QString& ATable, const QString& AColumn, int AnID) {
    auto rows = FConnection->Exec(
        u"SELECT COUNT(*) FROM \""_s + ATable + u"\" WHERE \""_s + AColumn + u"\" = ?"_s, {AnID});
    return rows.next() ? rows.value(0).toInt() : -1;
  }

  // Every row of every table, ordered, as text.
  QStringList DatabaseState() {
    QStringList state;
    for (const QString& table : KTables) {
      // Two sort columns are needed because link tables have no ID: the same first value occurs in
      // several rows there, and without the second the order could differ between two calls.
      auto rows = FConnection->Exec(u"SELECT * FROM \""_s + table + u"\" ORDER BY 1, 2"_s);
      while (rows.next()) {
        QStringList values{table};
        // NULL turns into an empty text, so a snapshot does not distinguish it from an empty
        // string.
        for (int i = 0; i < rows.record().count(); ++i) values << rows.value(i).toString();
        state << values.join(u'|');
      }
    }
    return state;
  }

  // Every item of every book with its ID, parent and stored references, and the sub-card lists.
  static QStringList MemoryState() {
    // The snapshot uses addresses, not only IDs: a rolled back merge has to restore the same
    // objects and pointers. An equal copy of an item would make the texts differ. It can be
    // compared only within one run of a test.
    QStringList state;
    const auto ptr = [](const void* AObject) {
      return QString::number(reinterpret_cast<quintptr>(AObject), 16);
    };
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i)
      books->GetItem(i)->ForEachItem([&](TBaseClassifierItem* AnItem) {
        QStringList line{books->GetItem(i)->ClassName(), ptr(AnItem), QString::number(AnItem->GetID())};
        // Position in the tree is taken down apart from the references: a merge moves children and
        // renumbers them, so both the parent and the sort order must come back.
        if (auto* tree = ObjectCast<TBaseHierarchyClassifierItem>(AnItem)) line << ptr(tree->GetParent());
        if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AnItem))
          line << QString::number(sorted->GetSortOrder());
        // Covers owner, property and target of each stored reference, including those held by
        // detail entries, whose owner is not the item itself.
        OVLForEachItemReference(AnItem, [&](const TOVLItemReference& r) {
          line << ptr(r.Owner) + u'.' + r.Property->Name() + u'=' + ptr(r.Target);
        });
        // The culpability entries are listed by ID in list order, so a lost, added or moved entry
        // shows.
        if (auto* card = ObjectCast<TOVLBaseEstimatedCard>(AnItem))
          for (auto* entry : card->GetStaffCulpabilities())
            line << u"entry "_s + QString::number(entry->GetID());
        // The merge of devices removes cards from this list, so a failure has to put them back,
        // and in the same order.
        if (auto* eventCard = ObjectCast<TOVLEventCard>(AnItem))
          for (auto* card : eventCard->GetSecondEquipmentCards()) line << u"device card "_s + ptr(card);
        // An idle period is recorded by the IDs it holds, in addition to any references found
        // above.
        if (auto* period = ObjectCast<TOVLIdlePeriod>(AnItem))
          line << QString::number(period->GetSecondEquipmentID())
               << QString::number(period->GetSecondEquipmentPanelID());
        if (auto* card = ObjectCast<TOVLFunctionCard>(AnItem)) line << ptr(card->GetCulpableOrganization());
        state << line.join(u' ');
      });
    return state;
  }

  static QList<TBaseClassifierItem*> Linked(TBaseClassifierItem* AnItem) {
    QList<TBaseClassifierItem*> linked;
    // The result is not looked at: for an item nothing refers to, the list is simply empty.
    CreateLinkedClassifierItemSearcher()->TryGetLinkedItemsList(AnItem, linked);
    return linked;
  }

  // Finds the users by scanning every reference of every item, independently of the searcher, so
  // the two can be checked against each other. AnItem is only compared by address and never
  // dereferenced, so the scan can also be made for an item that has left its book.
  static QSet<TBaseClassifierItem*> DirectUsers(TBaseClassifierItem* AnItem) {
    QSet<TBaseClassifierItem*> users;
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i)
      books->GetItem(i)->ForEachItem([&](TBaseClassifierItem* AUser) {
        if (OVLIsDetailEntry(AUser)) return;  // reached through its card
        OVLForEachItemReference(AUser, [&](const TOVLItemReference& r) {
          if (r.Target == AnItem) users.insert(AUser);
        });
      });
    return users;
  }

  // One undo record, so that the test sees the stack cleared.
  static void AddUndoRecord(TBaseClassifierItem* AnItem) {
    // Takes the first property marked for undo. A class without one adds no record, and the
    // failure test, which expects a count of 1, would then fail.
    for (const TPropertyInfo* p : AnItem->ClassType()->Properties())
      if (p->HasAttribute(TOVLAttributeKind::UndoField)) {
        OVLUndoController()->AddUndoAction(AnItem, *p);
        return;
      }
  }

  // Declared before the connection, so it is destroyed after it even if Close did not run.
  std::unique_ptr<TOVLTestDatabase> FDatabase;
  std::unique_ptr<TDbConnection> FConnection;
  std::shared_ptr<TScriptedMergeDialogs> FDialogs;
  std::optional<TScopedTestLogger> FLog;
  // True between a complete Open and the next Close.
  bool FOpen = false;
};

void RegisterBooks() {
  // Both suites of this program register the same classes, so whatever an earlier one left is
  // removed first.
  ClassifiersController()->Clear();
  RegisterModelClasses();
}

// Runs each case of Cases() on each backend; the second part of the parameter is the index of the
// case.
class ObjectsMergeTest : public ::testing::TestWithParam<std::tuple<TDbBackend, int>>,
                         public TMergeDatabaseFixture {
 protected:
  // The books are registered once for the suite, while their contents change with every test in
  // Open and Close.
  static void SetUpTestSuite() { RegisterBooks(); }
  static void TearDownTestSuite() { ClassifiersController()->Clear(); }
  void SetUp() override {
    // A backend that is not there skips its tests instead of failing them.
    if (!TOVLTestDatabase::IsAvailable(std::get<0>(GetParam()))) GTEST_SKIP() << "no PostgreSQL server given";
    Open(std::get<0>(GetParam()));
  }
  void TearDown() override { Close(); }
  // The index is checked by at(), so a range larger than the table raises instead of reading past
  // its end.
  const TMergeCase& Case() const { return Cases().at(static_cast<size_t>(std::get<1>(GetParam()))); }
};

}  // namespace

// The whole way of a merge that succeeds, from the entry point through the dialog to the database
// and the model. It runs for each book, so it checks only what holds for all of them; details of
// single books are in the suite below.
TEST_P(ObjectsMergeTest, EveryReferenceTurnsToTheMainItem) {
  const TMergeCase& c = Case();
  TBaseClassifierItem* main = Item(c.Book, c.Main);
  TBaseClassifierItem* duplicate = Item(c.Book, c.Duplicate);
  // Both are kept as pointers, since the duplicate can no longer be looked up after the merge.
  ASSERT_TRUE(main && duplicate);
  // Guards the seed. If nothing referred to the duplicate from a column, the count of zero after
  // the merge would prove nothing.
  for (const TColumn& column : c.Referring)
    ASSERT_GT(Count(QString::fromUtf16(column.Table), QString::fromUtf16(column.Column), c.Duplicate), 0)
        << "the seed must refer to the duplicate from " << QString::fromUtf16(column.Table).toStdString();

  // The search lists every direct user, and only items the model holds.
  const QSet<TBaseClassifierItem*> users = DirectUsers(duplicate);
  const QList<TBaseClassifierItem*> linked = Linked(duplicate);
  ASSERT_FALSE(users.isEmpty());
  // Checked in one direction only: the search also follows references further, so its list may
  // hold more than the direct users.
  for (TBaseClassifierItem* user : users)
    EXPECT_TRUE(linked.contains(user)) << user->ClassName().toStdString();
  EXPECT_EQ(QSet<TBaseClassifierItem*>(linked.begin(), linked.end()).size(), linked.size())
      << "each item once";

  // Gives the undo stack something to lose; the last check wants it empty, since a merge cannot be
  // undone step by step.
  AddUndoRecord(main);
  FDialogs->First = main;
  FDialogs->Second = duplicate;
  ASSERT_TRUE(c.Run(main));
  // One merge asks once, and with the item it was started from as the first of the pair.
  ASSERT_EQ(FDialogs->Requests.size(), 1u);
  EXPECT_EQ(FDialogs->Requests[0].Kind, c.Dialog);
  EXPECT_EQ(FDialogs->Requests[0].ClassifierClass, c.Book);
  EXPECT_EQ(FDialogs->Requests[0].FirstObject, main);

  // Both halves are needed: zero rows for the duplicate alone would also hold if the rows had been
  // deleted. For energy objects, device 3 moves from energy object 2 to 1.
  for (const TColumn& column : c.Referring) {
    const QString table = QString::fromUtf16(column.Table), name = QString::fromUtf16(column.Column);
    EXPECT_EQ(Count(table, name, c.Duplicate), 0) << table.toStdString() << "." << name.toStdString();
    EXPECT_GT(Count(table, name, c.Main), 0) << table.toStdString() << "." << name.toStdString();
  }
  // The duplicate must be gone from its own table as well, not just from the columns that referred
  // to it.
  EXPECT_EQ(Count(QString::fromUtf16(c.Table), u"ID"_s, c.Duplicate), 0);
  EXPECT_EQ(Item(c.Book, c.Duplicate), nullptr);
  // Works with the old address only; no reference in the model may still hold it.
  EXPECT_TRUE(DirectUsers(duplicate).isEmpty());
  // The search is made afresh, so it shows the references as they are after the merge.
  const QList<TBaseClassifierItem*> mainLinked = Linked(main);
  for (TBaseClassifierItem* user : users) {
    if (!user->GetClassifier() || !user->GetClassifier()->Find(user))
      continue;  // duplicate device cards are gone
    EXPECT_TRUE(mainLinked.contains(user)) << user->ClassName().toStdString();
  }
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

// The merge fails at its very last step, the delete, when everything else has already been
// changed. The transaction must take the rows back, and the merger must take back its changes in
// memory.
TEST_P(ObjectsMergeTest, FailedMergeLeavesDatabaseAndMemoryAsTheyWere) {
  const TMergeCase& c = Case();
  TBaseClassifierItem* main = Item(c.Book, c.Main);
  TBaseClassifierItem* duplicate = Item(c.Book, c.Duplicate);
  // Another client refers to the duplicate from a row this client has not read: its delete is refused,
  // after every other step of the merge went through.
  const TColumn blocker = c.Referring.back();
  // Inserted after the books were read and over the tests' connection, so the model does not know
  // the row and the merge cannot turn it to the main item. The foreign key then refuses the
  // delete.
  FConnection->Exec(u"INSERT INTO \""_s + QString::fromUtf16(blocker.Table) + u"\" (\""_s +
                        QString::fromUtf16(blocker.Column) + u"\") VALUES (?)"_s,
                    {c.Duplicate});
  // Both snapshots are made after the blocking row went in, so that row is part of the state
  // expected at the end.
  const QStringList database = DatabaseState();
  const QStringList memory = MemoryState();
  // The counterpart of the test above: a merge that fails must leave this record alone.
  AddUndoRecord(main);

  FDialogs->First = main;
  FDialogs->Second = duplicate;
  // A failure is raised to the caller; false is kept for a dialog that was cancelled.
  EXPECT_THROW(c.Run(main), Exception);

  EXPECT_EQ(DatabaseState(), database);
  // Compares addresses as well, so references that were turned to the main item must point to the
  // same duplicate object again.
  EXPECT_EQ(MemoryState(), memory);
  // The duplicate must be back in its book under its ID, as the same object.
  EXPECT_EQ(Item(c.Book, c.Duplicate), duplicate);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1) << "a failed merge keeps the undo stack";
}

namespace {

// Gives names such as the backend followed by "_Organization". gtest wants unique names of
// letters, digits and underscores, so the Name of a case must have no spaces.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<TDbBackend, int>>& AInfo) {
  return TOVLTestDatabase::BackendName(std::get<0>(AInfo.param)).toStdString() + "_" +
         Cases().at(static_cast<size_t>(std::get<1>(AInfo.param))).Name;
}

}  // namespace

// Every backend is combined with each index; the upper bound 11 is exclusive and equals the number
// of entries in Cases().
INSTANTIATE_TEST_SUITE_P(Db, ObjectsMergeTest,
                         ::testing::Combine(::testing::ValuesIn(TOVLTestDatabase::AllBackends().toVector()),
                                            ::testing::Range(0, 11)),
                         CaseName);

namespace {

// Details that belong to single books. Most tests call a merger class directly with the two items,
// without dialog and without its checks; the parameter is the backend alone.
class MergeModelTest : public ::testing::TestWithParam<TDbBackend>, public TMergeDatabaseFixture {
 protected:
  static void SetUpTestSuite() { RegisterBooks(); }
  static void TearDownTestSuite() { ClassifiersController()->Clear(); }
  void SetUp() override {
    if (!TOVLTestDatabase::IsAvailable(GetParam())) GTEST_SKIP() << "no PostgreSQL server given";
    Open(GetParam());
  }
  void TearDown() override { Close(); }

  // The stored device cards of an event card, to be set against DeviceCards, which gives those in
  // memory.
  QList<int> DeviceCardRows(int AnEventCardID) {
    QList<int> ids;
    auto rows = FConnection->Exec(
        u"SELECT \"ID\" FROM \"SecondEquipmentCard\" WHERE \"EventCardID\" = ? ORDER BY \"ID\""_s,
        {AnEventCardID});
    while (rows.next()) ids << rows.value(0).toInt();
    return ids;
  }
  static QList<int> DeviceCards(TOVLEventCard* AnEventCard) {
    QList<int> ids;
    for (TOVLSecondEquipmentCard* card : AnEventCard->GetSecondEquipmentCards()) ids << card->GetID();
    // Sorted, because the tests ask which cards are left and not in which order the list holds
    // them.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

}  // namespace

// Devices 1 and 2 both have cards in event card 1. Turning the references alone would leave device
// 1 with two ordinary cards there, so a card of the merged device is dropped where the main one
// already has a card with the same repeated action flag.
TEST_P(MergeModelTest, DeviceMergeKeepsOneDeviceCardPerEventCardAndRepeatedActionFlag) {
  auto* main = Item<TOVLSecondEquipmentPanel>(1);
  auto* duplicate = Item<TOVLSecondEquipmentPanel>(2);
  auto* first = Item<TOVLEventCard>(1);
  auto* second = Item<TOVLEventCard>(2);
  // States the start: card 1 of the main device, and cards 2 and 3 of the merged one, of which 3
  // is a repeated action.
  ASSERT_EQ(DeviceCards(first), (QList<int>{1, 2, 3}));
  TOVLSecondEquipmentPanelMerger().Merge(main, duplicate);

  // Card 2 repeated card 1 of the main device; card 3 is the repeated action and keeps its estimation;
  // event card 2 had a card of the merged device only.
  EXPECT_EQ(DeviceCards(first), (QList<int>{1, 3}));
  // The dropped card must be gone from the database too, not just from the list of the event card.
  EXPECT_EQ(DeviceCardRows(1), (QList<int>{1, 3}));
  // There was nothing to clash with here, so the card stays and only changes its device.
  EXPECT_EQ(DeviceCards(second), (QList<int>{4}));
  EXPECT_EQ(DeviceCardRows(2), (QList<int>{4}));
  auto* repeated = Item<TOVLSecondEquipmentCard>(3);
  ASSERT_NE(repeated, nullptr);
  EXPECT_EQ(repeated->GetSecondEquipment(), main);
  // Only card 3 has an estimation in the seed, so keeping it shows that the card was turned over
  // and not made anew.
  EXPECT_NE(repeated->GetEstimation(), nullptr);
  EXPECT_EQ(Count(u"SecondEquipmentCard"_s, u"EstimationID"_s, 1), 1);
  EXPECT_EQ(Item<TOVLSecondEquipmentCard>(4)->GetSecondEquipment(), main);
  // The dropped card has also left the book of cards, where a stale item could still be found by
  // ID.
  EXPECT_EQ(Item<TOVLSecondEquipmentCard>(2), nullptr);
  // The idle period of the merged device is the main device's now, in memory and in the database.
  EXPECT_EQ(Item<TOVLIdlePeriod>(2)->GetSecondEquipmentPanelID(), 1);
  // The list held by the device must follow as well as the ID in the period.
  EXPECT_TRUE(main->GetIdlePeriods().ContainsItem(Item<TOVLIdlePeriod>(2)));
}

// The authority list of equipment 1 holds both organizations, the duplicate first. Replacing the
// duplicate would put the main one in twice, so one entry has to go, in memory and among the rows.
TEST_P(MergeModelTest, OrganizationMergeKeepsTheMainOrganizationOnceInAnAuthorityList) {
  auto* main = Item<TOVLOrganization>(1);
  auto* duplicate = Item<TOVLOrganization>(2);
  auto* equipment = Item<TOVLPrimaryEquipment>(1);
  // The start: organizations 2 and 1, in the order of the seed rows.
  ASSERT_EQ(equipment->GetDispathersAuthorityItemCount(), 2);
  TOVLOrganizationMerger().Merge(main, duplicate);

  ASSERT_EQ(equipment->GetDispathersAuthorityItemCount(), 1);
  EXPECT_EQ(equipment->GetDispathersAuthorityList().GetObjectIntf(0), main);
  // The first count finds rows left over for the equipment; the second shows that the one
  // remaining row names the main organization.
  EXPECT_EQ(Count(u"PrimaryEquipment_DispatchersAuthority"_s, u"PrimaryEquipmentID"_s, 1), 1);
  EXPECT_EQ(Count(u"PrimaryEquipment_DispatchersAuthority"_s, u"OrganizationID"_s, 1), 1);
  // The merged organisation's child moved under the main one, after the main one's own child.
  auto* child = Item<TOVLOrganization>(3);
  EXPECT_EQ(child->GetParent(), main);
  // Organization 3 had order 0 under its old parent. Organization 5 has that place under the main
  // one, so 3 becomes 1.
  EXPECT_EQ(child->GetSortOrder(), 1);
  EXPECT_EQ(main->GetSortedChild(1), child);
  // Organizations 5 and 3 are now both stored under organization 1.
  EXPECT_EQ(Count(u"Organization"_s, u"ParentID"_s, 1), 2);
  // Before the merge the duplicate itself had sort order 1; its row is gone, and the moved child
  // has taken the number.
  EXPECT_EQ(Count(u"Organization"_s, u"SortOrder"_s, 1), 1)
      << "stored too: the moved child is the only one at 1";
}

// With several children the new numbers must continue those of the main item without changing the
// order among the moved ones: 5 keeps 0, and the three moved children get 1, 2 and 3.
TEST_P(MergeModelTest, MergedChildrenKeepTheirOrderUnderTheMainItem) {
  auto* main = Item<TOVLOrganization>(1);
  auto* duplicate = Item<TOVLOrganization>(2);
  // The expected order: the stored child first, then the two added below.
  QList<TOVLOrganization*> moved{Item<TOVLOrganization>(3)};
  for (const QString& name : {u"РДУ-2"_s, u"РДУ-3"_s}) {
    // These are added to the model while the test runs, so the merge meets children that did not
    // come from the seed.
    auto* child = static_cast<TOVLOrganization*>(duplicate->AddChild());
    child->SetShortName(name);
    // Marks the child as needing to be saved; the checks below look for its row.
    child->SetModified(true);
    moved << child;
  }
  TOVLOrganizationMerger().Merge(main, duplicate);

  // One child of its own and three taken over.
  ASSERT_EQ(main->GetChildCount(), 4);
  EXPECT_EQ(main->GetSortedChild(0), Item<TOVLOrganization>(5));
  for (int i = 0; i < moved.size(); ++i) {
    EXPECT_EQ(main->GetSortedChild(i + 1), moved[i]) << i;
    EXPECT_EQ(moved[i]->GetSortOrder(), i + 1);
    // Read over the tests' connection, after the merge may have stored new children, so the ID is
    // taken from the item at this moment.
    auto row = FConnection->Exec(u"SELECT \"SortOrder\" FROM \"Organization\" WHERE \"ID\" = ?"_s,
                                 {moved[i]->GetID()});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), i + 1) << "stored";
  }
}

// Older installations hold devices without a factory name and an energy object; a merge re-saves them.
TEST_P(MergeModelTest, AMergeResavesALegacyDevice) {
  // Empties both fields in the row; the lines after it do the same in memory, because the device
  // has been read already.
  FConnection->Exec(
      u"UPDATE \"SecondEquipmentPanel\" SET \"PanelNameID\" = NULL, \"EnergyObjectID\" = NULL WHERE \"ID\" = 2"_s);
  auto* device = Item<TOVLSecondEquipmentPanel>(2);
  device->SetPanelName(nullptr);
  device->SetEnergyObject(nullptr);
  auto* main = Item<TOVLOrganization>(1);
  // Device 2 has the merged organization as its management, so the merge must save it, although a
  // device picked in the dialog would be refused without its factory name.
  TOVLOrganizationMerger().Merge(main, Item<TOVLOrganization>(2));

  EXPECT_EQ(device->GetDispatchersManagement(), main);
  auto row = FConnection->Exec(
      u"SELECT \"DispatchersManagementID\", \"PanelNameID\" FROM \"SecondEquipmentPanel\" WHERE \"ID\" = 2"_s);
  ASSERT_TRUE(row.next());
  // The row was written: it names the main organization now.
  EXPECT_EQ(row.value(0).toInt(), 1);
  // Saving must leave the empty field empty and not put some value in its place.
  EXPECT_TRUE(row.value(1).isNull());
  EXPECT_EQ(Item<TOVLOrganization>(2), nullptr);
}

// Not everything the duplicate has is handed on: its energy objects join the list of the main
// item, its authorities are deleted with it.
TEST_P(MergeModelTest, PrimaryEquipmentMergeTakesEnergyObjectsButNotAuthorities) {
  auto* main = Item<TOVLPrimaryEquipment>(1);
  auto* duplicate = Item<TOVLPrimaryEquipment>(2);
  TOVLPrimaryEquipmentMerger().Merge(main, duplicate);

  // One energy object of its own plus one of the duplicate; the new one is added at the end, at
  // index 1.
  ASSERT_EQ(main->GetEnergyObjectsList().GetCount(), 2);
  EXPECT_EQ(main->GetEnergyObjectsList().GetObjectIntf(1), Item<TOVLEnergyObject>(2));
  // The link rows must match the list: both energy objects under equipment 1.
  EXPECT_EQ(Count(u"PrimaryEquipment_EnergyObject"_s, u"PrimaryEquipmentID"_s, 1), 2);
  // The merged item's technological authority is dropped with its rows, not handed to the main item.
  EXPECT_EQ(main->GetTechnologicalAuthorityItemCount(), 0);
  // The seed gives the authority row to equipment 2. Counting under both IDs shows that it was
  // deleted and not moved.
  EXPECT_EQ(Count(u"PrimaryEquipment_TechnologicalAuthority"_s, u"PrimaryEquipmentID"_s, 2), 0);
  EXPECT_EQ(Count(u"PrimaryEquipment_TechnologicalAuthority"_s, u"PrimaryEquipmentID"_s, 1), 0);
  // Users on both sides of the model follow: the event card through its reference, the function
  // through its list.
  EXPECT_EQ(Item<TOVLEventCard>(1)->GetPrimaryEquipment(), main);
  EXPECT_EQ(Item<TOVLSecondEquipment>(2)->GetPrimaryEquipments().GetObjectIntf(0), main);
}

// Each complex lists one device in the seed, 1 and 2. The kept complex must list both afterwards,
// in memory and as link rows.
TEST_P(MergeModelTest, ComplexMergeLeavesTheKeptComplexListingEveryDevice) {
  auto* main = Item<TOVLSecondEquipmentType>(1);
  auto* duplicate = Item<TOVLSecondEquipmentType>(2);
  // The device that belonged to the merged complex only.
  auto* device = Item<TOVLSecondEquipmentPanel>(2);
  TOVLSecondEquipmentTypeMerger().Merge(main, duplicate);

  EXPECT_TRUE(main->GetSecondEquipments().ContainsItem(device));
  EXPECT_EQ(main->GetSecondEquipments().GetCount(), 2);
  EXPECT_EQ(Count(u"SecondEquipmentType_SecondEquipmentPanels"_s, u"SecondEquipmentTypeID"_s, 1), 2);
}

// Three ways to end without a merge: the dialog is cancelled, no dialog is installed, or the
// merger itself refuses the pair. The first two return false; the last raises.
TEST_P(MergeModelTest, CancelledDialogChangesNothing) {
  const QStringList database = DatabaseState();
  const QStringList memory = MemoryState();
  // First and Second stay null here, so the merger must look at the answer before it uses the
  // pair.
  FDialogs->Answer = false;
  EXPECT_FALSE(OVLObjectsMerger()->MergeOrganizations(Item<TOVLOrganization>(1)));
  // Without a dialog there is nobody to name the second item, which counts the same as a cancel.
  OVLSetObjectsMergeDialogs(nullptr);
  EXPECT_FALSE(OVLObjectsMerger()->MergeOrganizations(Item<TOVLOrganization>(1))) << "no dialog installed";
  EXPECT_EQ(DatabaseState(), database);
  EXPECT_EQ(MemoryState(), memory);
  // Called on the merger directly, where no dialog check comes first: an item cannot be merged
  // with itself, nor with an item of another book.
  EXPECT_THROW(TOVLOrganizationMerger().Merge(Item<TOVLOrganization>(1), Item<TOVLOrganization>(1)),
               Exception);
  EXPECT_THROW(TOVLOrganizationMerger().Merge(Item<TOVLOrganization>(1), Item<TOVLEnergyObject>(1)),
               Exception);
}

// A filter looks at a pair of one book and returns whether it may be merged; when it refuses, the
// text tells the user why.
TEST_P(MergeModelTest, FiltersRefuseWhatCannotBeMerged) {
  struct TCase {
    const char* Name;
    // The error is an output parameter that must be set in both cases, to a text or to empty.
    std::function<bool(TBaseClassifierItem*, TBaseClassifierItem*, QString&)> Filter;
    TBaseClassifierItem* First;
    TBaseClassifierItem* Second;
    QString Error;  // empty: accepted
  };
  // The territory tree of the seed: 1 at the first level, 2 and 3 below it, and 4 an enterprise
  // below 3. Energy object 2 belongs to 3, so 3 has children as well as energy objects.
  auto* system = Item<TOVLTESNEnterprise>(1);
  auto* south = Item<TOVLTESNEnterprise>(2);
  auto* southDuplicate = Item<TOVLTESNEnterprise>(3);
  auto* enterprise = Item<TOVLTESNEnterprise>(4);
  // The order within the pair matters: the first item is the one that is kept. Item 3 is refused
  // as the second of the pair with 4, because an enterprise cannot take over its children, and
  // with 1 because of its energy objects; with 2, a territory that has a parent, it is accepted.
  const TCase cases[] = {
      {"one missing", TESNEnterpriseFilter, south, nullptr,
       u"Должны быть выбраны обе территориальные системы или предприятия"_s},
      {"the same", TESNEnterpriseFilter, south, south,
       u"Должны быть выбраны две разных территориальных системы или предприятия"_s},
      {"into an enterprise, with children", TESNEnterpriseFilter, enterprise, southDuplicate,
       u"Объединение невозможно, так как у \"ОЭС-2\" есть дочерние предприятия"_s},
      {"into the first level, with energy objects", TESNEnterpriseFilter, system, southDuplicate,
       u"Нельзя объединить \"ОЭС-2\" с энергосистемой первого уровня, так как есть энергообъкты, принадлежащие \"ОЭС-2\""_s},
      {"into a territory with a parent", TESNEnterpriseFilter, south, southDuplicate, {}},
      {"organisations of two types", OrganizationFilter, Item<TOVLOrganization>(1), Item<TOVLOrganization>(4),
       u"Объединяемые организации должны быть одного типа"_s},
      {"organisations of one type",
       OrganizationFilter,
       Item<TOVLOrganization>(1),
       Item<TOVLOrganization>(2),
       {}},
      {"no organisation", OrganizationFilter, nullptr, Item<TOVLOrganization>(2),
       u"Должны быть выбраны обе организации"_s},
      {"one equipment group twice", EquipmentGroupFilter, Item<TOVLEquipmentGroup>(1),
       Item<TOVLEquipmentGroup>(1), u"Должны быть выбраны два разных комплекса оборудования"_s},
      {"no energy object type", EnergyObjectTypeFilter, nullptr, nullptr,
       u"Должны быть выбраны оба типа энергообъектов"_s},
  };
  for (const TCase& c : cases) {
    // Starts with a text in it, so a filter that accepts a pair without clearing the error fails.
    QString error = u"left over"_s;
    EXPECT_EQ(c.Filter(c.First, c.Second, error), c.Error.isEmpty()) << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
  }
}

// The checks made on a chosen pair, in their order: both chosen, different, then the rules of the
// book. Books with a filter leave the wording to it; the others get theirs by the kind of dialog
// or the book.
TEST_P(MergeModelTest, DialogChecksRefuseInTheDialogsOrder) {
  struct TCase {
    const char* Name;
    TOVLMergeDialogKind Kind;
    TClass Book;
    // Part of the request, and left empty for books that have no filter.
    TMergeFilterProc Filter;
    TBaseClassifierItem* First;
    TBaseClassifierItem* Second;
    QString Error;  // empty: accepted
  };
  using K = TOVLMergeDialogKind;
  auto* panelName = Item<TOVLPanelName>(1);
  auto* org = Item<TOVLOrganization>(1);
  auto* orgChild = Item<TOVLOrganization>(5);
  // The text names the parent first, whichever of the two was chosen first, so both orders of the
  // pair expect the same words.
  const QString parentText =
      u"Объединение невозможно, так как объект \"ОДУ\" является родительским для \"ЦДУ\". Приведите объекты на одинаковый уровень и попробуйте снова"_s;
  // Functions 2 and 3 are both on device 2 and may be merged; function 1 is on device 1. Devices 1
  // and 2 stand on energy object 1, device 3 on energy object 2.
  const TCase cases[] = {
      {"factory names: one missing",
       K::PanelNames,
       TOVLPanelNames::ClassInfo(),
       {},
       panelName,
       nullptr,
       u"Должны быть выбраны оба заводских наименований устройств VOR"_s},
      {"factory names: the same",
       K::PanelNames,
       TOVLPanelNames::ClassInfo(),
       {},
       panelName,
       panelName,
       u"Должны быть выбраны два разных заводских наименований устройств VOR"_s},
      {"complexes: the same",
       K::Objects,
       TOVLSecondEquipmentTypeClassifier::ClassInfo(),
       {},
       Item<TOVLSecondEquipmentType>(1),
       Item<TOVLSecondEquipmentType>(1),
       u"Должны быть выбраны два разных комплекса"_s},
      {"enterprises: the filter speaks for a missing item", K::Objects, TOVLTESNEnterprises::ClassInfo(),
       TESNEnterpriseFilter, nullptr, Item<TOVLTESNEnterprise>(3),
       u"Должны быть выбраны обе территориальные системы или предприятия"_s},
      {"organisations: parent and child", K::Objects, TOVLOrganizations::ClassInfo(), OrganizationFilter, org,
       orgChild, parentText},
      {"organisations: child and parent", K::Objects, TOVLOrganizations::ClassInfo(), OrganizationFilter,
       orgChild, org, parentText},
      {"organisations: two of one level",
       K::Objects,
       TOVLOrganizations::ClassInfo(),
       OrganizationFilter,
       org,
       Item<TOVLOrganization>(2),
       {}},
      {"energy objects: one missing",
       K::EnergyObjects,
       TOVLEnergyObjects::ClassInfo(),
       {},
       nullptr,
       Item<TOVLEnergyObject>(2),
       u"Должны быть выбраны оба энергообъекта"_s},
      {"energy objects: the same",
       K::EnergyObjects,
       TOVLEnergyObjects::ClassInfo(),
       {},
       Item<TOVLEnergyObject>(2),
       Item<TOVLEnergyObject>(2),
       u"Должны быть выбраны два разных энергообъекта"_s},
      {"primary equipment: one missing",
       K::PrimaryEquipments,
       TOVLPrimaryEquipments::ClassInfo(),
       {},
       Item<TOVLPrimaryEquipment>(1),
       nullptr,
       u"Должны быть выбраны оба первичных оборудования"_s},
      {"functions of two devices",
       K::SecondEquipments,
       TOVLSecondEquipments::ClassInfo(),
       {},
       Item<TOVLSecondEquipment>(1),
       Item<TOVLSecondEquipment>(2),
       u"Можно объединять функции только в пределах первичного оборудования и устройства VOR"_s},
      {"functions of one device",
       K::SecondEquipments,
       TOVLSecondEquipments::ClassInfo(),
       {},
       Item<TOVLSecondEquipment>(3),
       Item<TOVLSecondEquipment>(2),
       {}},
      {"devices on two energy objects",
       K::SecondEquipmentPanels,
       TOVLSecondEquipmentPanels::ClassInfo(),
       {},
       Item<TOVLSecondEquipmentPanel>(1),
       Item<TOVLSecondEquipmentPanel>(3),
       u"Можно объединять устройства только в пределах одного энергообъекта"_s},
      {"devices on one energy object",
       K::SecondEquipmentPanels,
       TOVLSecondEquipmentPanels::ClassInfo(),
       {},
       Item<TOVLSecondEquipmentPanel>(1),
       Item<TOVLSecondEquipmentPanel>(2),
       {}},
  };
  for (const TCase& c : cases) {
    // A request like the one the merger hands to the dialog, reduced to what the checks read.
    TOVLMergeDialogRequest request;
    request.Kind = c.Kind;
    request.ClassifierClass = c.Book;
    request.Filter = c.Filter;
    QString error = u"left over"_s;
    EXPECT_EQ(OVLCheckMergeChoice(request, c.First, c.Second, error), c.Error.isEmpty()) << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
  }

  // Required fields come before the device's own check: the first item, then the second.
  TOVLMergeDialogRequest request;
  request.Kind = K::SecondEquipmentPanels;
  // Device 2 lacks a required field from here on, in memory only, and is tried in both places of
  // the pair.
  auto* device = Item<TOVLSecondEquipmentPanel>(2);
  device->SetPanelName(nullptr);
  QString error;
  EXPECT_FALSE(OVLCheckMergeChoice(request, Item<TOVLSecondEquipmentPanel>(1), device, error));
  EXPECT_EQ(error, u"Должны быть заполнены обязательные поля во втором выбранном элементе"_s);
  // Device 3 stands on another energy object, so this pair breaks two rules; the message shows
  // that the required fields are checked first.
  EXPECT_FALSE(OVLCheckMergeChoice(request, device, Item<TOVLSecondEquipmentPanel>(3), error));
  EXPECT_EQ(error, u"Должны быть заполнены обязательные поля в первом выбранном элементе"_s);
}

// The dialog answers yes with a pair that is not allowed, as a dialog that skips the checks would.
// The merger repeats them itself before it changes anything.
TEST_P(MergeModelTest, PairTheChecksRefuseIsNotMergedWhateverTheDialogAnswers) {
  const QStringList database = DatabaseState();
  const QStringList memory = MemoryState();
  // Function 1 belongs to device 1 and function 2 to device 2.
  FDialogs->First = Item<TOVLSecondEquipment>(1);
  FDialogs->Second = Item<TOVLSecondEquipment>(2);
  // Written out instead of EXPECT_THROW because the text of the exception is compared: it is the
  // same one the dialog check gives.
  try {
    OVLObjectsMerger()->MergeSecondEquipments(FDialogs->First);
    ADD_FAILURE() << "functions of two devices were merged";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Можно объединять функции только в пределах первичного оборудования и устройства VOR"_s);
  }
  // The refusal has to come before the first change, so neither snapshot differs.
  EXPECT_EQ(DatabaseState(), database);
  EXPECT_EQ(MemoryState(), memory);
}

// Message texts are kept by book. One without an entry, such as organizations, gives null, so
// callers have to test the result.
TEST_P(MergeModelTest, MergeMessagesNameTheirBooks) {
  const TOVLBaseObjectMergeMessage* panelNames =
      OVLObjectMergeMessagesClassifier()->GetMessage(TOVLPanelNames::ClassInfo());
  ASSERT_NE(panelNames, nullptr);
  EXPECT_EQ(panelNames->FFormCaption, u"Объединение заводских наименований устройств VOR"_s);
  const TOVLBaseObjectMergeMessage* complexes =
      OVLObjectMergeMessagesClassifier()->GetMessage(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  // An assertion, not an expectation, since the next line uses the pointer.
  ASSERT_NE(complexes, nullptr);
  EXPECT_EQ(complexes->FMustBeDifferentError, u"Должны быть выбраны два разных комплекса"_s);
  EXPECT_EQ(OVLObjectMergeMessagesClassifier()->GetMessage(TOVLOrganizations::ClassInfo()), nullptr);
}

// The search goes from an item to those that refer to it, then to those that refer to these, level
// by level. Where it goes on depends on the kind of item: an estimation stops at its cards, a
// function continues to the event card. Where the expectation is a list, the order is tested too.
TEST_P(MergeModelTest, LinkedItemsSearchFollowsReferencesBreadthFirstDownToEventCards) {
  // In the seed these four cards carry the estimation or a culpability entry, which makes them the
  // expected finds.
  auto* functionCard1 = Item<TOVLFunctionCard>(1);
  auto* functionCard2 = Item<TOVLFunctionCard>(2);
  auto* deviceCard3 = Item<TOVLSecondEquipmentCard>(3);
  auto* complexCard = Item<TOVLSecondEquipmentTypeCard>(1);
  using TItems = QList<TBaseClassifierItem*>;

  // An estimation leads to its cards, not to their event cards.
  EXPECT_EQ(Linked(Item<TOVLEstimation>(1)), (TItems{functionCard1, functionCard2, deviceCard3}));
  // A function leads to its card and on to the card's event card.
  EXPECT_EQ(Linked(Item<TOVLSecondEquipment>(1)),
            (TItems{Item<TOVLFunctionCard>(3), Item<TOVLEventCard>(1)}));
  // A staff culpability is found through the culpability entries of each card kind.
  const TItems culpability = Linked(Item<TOVLStaffCulpability>(1));
  // Compared as a set: which cards are found matters here, not their order. The entries themselves
  // are not listed, only the cards that own them.
  EXPECT_EQ(QSet<TBaseClassifierItem*>(culpability.begin(), culpability.end()),
            (QSet<TBaseClassifierItem*>{functionCard1, deviceCard3, complexCard}));

  // An enterprise: its energy object first, then what stands on it, down to the event cards, each once.
  const TItems linked = Linked(Item<TOVLTESNEnterprise>(2));
  // first() below needs at least one element.
  ASSERT_FALSE(linked.isEmpty());
  EXPECT_EQ(linked.first(), Item<TOVLEnergyObject>(1));
  // Gives -1 for an item that is not in the list, so a position check of 0 or more means found.
  const auto at = [&](TBaseClassifierItem* AnItem) { return linked.indexOf(AnItem); };
  // Energy object 1 is known to be at 0, so this also proves that the equipment is in the list;
  // the next line does the same for the event card.
  EXPECT_LT(at(Item<TOVLEnergyObject>(1)), at(Item<TOVLPrimaryEquipment>(1)));
  // Event card 2 is used because equipment 1 is the one it names; event card 1 names equipment 2
  // and is reached through a device card.
  EXPECT_LT(at(Item<TOVLPrimaryEquipment>(1)), at(Item<TOVLEventCard>(2)));
  EXPECT_GE(at(Item<TOVLSecondEquipmentPanel>(1)), 0);
  EXPECT_GE(at(Item<TOVLEventCard>(1)), 0) << "through the device card of the device on the energy object";
  // Several paths lead to the same event card, through devices, functions and equipment, yet it
  // may be listed once only.
  EXPECT_EQ(QSet<TBaseClassifierItem*>(linked.begin(), linked.end()).size(), linked.size());

  // Nothing refers to the grid company.
  TItems none{functionCard1};
  // The list starts with a card in it, so the search must clear what it was given and not merely
  // add nothing.
  EXPECT_FALSE(CreateLinkedClassifierItemSearcher()->TryGetLinkedItemsList(Item<TOVLOrganization>(4), none));
  EXPECT_TRUE(none.isEmpty());
}

OVL_INSTANTIATE_DB_SUITE(MergeModelTest);
