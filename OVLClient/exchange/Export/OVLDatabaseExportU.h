#pragma once

// The export for analysis: a filtered set of event cards, with everything they refer to, copied into a
// second database of the same schema version, IDs kept, after its tables of the exported classes were
// emptied.
//
//   auto settings = CreateDatabaseExportForAnalyzeSettings(false, voltages, std::nullopt, functions,
//                                                          std::nullopt, end, start);
//   TDatabaseForAnalyzeExporter().DoExport(target, OVLCore()->GetConnectionString(), settings);
//
// The whole write is one transaction on the target with its foreign keys checked at commit, so a failed
// export leaves the target as it was. Everything here runs on the one worker thread of the export; it
// reads the books in memory, which the window thread must leave unchanged until the export ends.

#include "Common/CommonClassesU.h"
#include "Common/DateTimeU.h"
#include "Common/OVLCustomAttributesU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLDALU.h"
#include "Export/OVLExportHelperU.h"
#include "platform/db/OVLDbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TOVLEventCard;
class TOVLOrganization;
class TOVLSecondEquipment;
class TOVLTESNEnterprise;
class TOVLVoltageClassifierItem;

// The choice of the cards to export. An absent list does not restrict; a list given, even empty, does.
class IDatabaseExportForAnalyzeSettings {
 public:
  virtual ~IDatabaseExportForAnalyzeSettings() = default;
  virtual TDateTime GetStartDate() const = 0;
  virtual TDateTime GetEndDate() const = 0;
  virtual const std::optional<QList<TOVLVoltageClassifierItem*>>& GetVoltages() const = 0;
  virtual const std::optional<QList<TOVLTESNEnterprise*>>& GetEnterprises() const = 0;
  virtual const std::optional<QList<TOVLOrganization*>>& GetOrganizations() const = 0;
  virtual const std::optional<QList<TOVLSecondEquipment*>>& GetSecondEquipments() const = 0;
  virtual bool GetNeedCorrect() const = 0;
};

std::shared_ptr<IDatabaseExportForAnalyzeSettings> CreateDatabaseExportForAnalyzeSettings(
    bool ANeedCorrect, std::optional<QList<TOVLVoltageClassifierItem*>> AVoltages,
    std::optional<QList<TOVLTESNEnterprise*>> AEnterprises,
    std::optional<QList<TOVLSecondEquipment*>> ASecondEquipments,
    std::optional<QList<TOVLOrganization*>> AOrganizations, TDateTime AEndDate, TDateTime AStartDate);

// The settings of what the settings pages wrote: the ticked group items become the energy systems or the
// operation zones, as the grouping says, the other list staying absent; a list the pages left unset is
// absent.
class TOVLBaseReportData;
std::shared_ptr<IDatabaseExportForAnalyzeSettings> CreateDatabaseExportForAnalyzeSettings(
    const TOVLBaseReportData& AReportData);

// Every failure of the export: "Ошибка при экспорте в внешнюю базу данных." + line break + the detail.
class TOVLDatabaseExportException : public Exception {
  OVL_CLASS(TOVLDatabaseExportException)
 public:
  explicit TOVLDatabaseExportException(const QString& ADetail);
};

// The data access service bound to the target database: every write, delete and statement of the service
// goes to the target connection; the table readers keep reading the working database. The connection is
// opened on the thread that calls SetConnectionString and must be closed there (Disconnect).
class TOVLExportDALService final : public TOVLDALService {
  OVL_SINGLETON(TOVLExportDALService)
 public:
  // Closes the present target connection and opens one to AConnectionString; raises
  // TOVLDatabaseExportException with the reason when it cannot (nothing is shown).
  void SetConnectionString(const QString& AConnectionString);
  const QString& GetConnectionString() const { return FConnectionString; }
  void Disconnect();
  TDbConnection* GetConnection() override;

  // The table of the class's mapping attribute; false and an empty name when it has none.
  static bool TryGetTableNameByObjectClass(TClass AClass, QString& ATableName);
  void ClearTableByObjectClass(TClass AClass);
  void ClearTable(const QString& ATableName);
  // The object's row with its own ID; link and detail lists are not written.
  void InsertObject(TObject* AObject) { SaveObject(AObject, true); }
  // Moves the identity of the class's table past its rows, never back (the transaction may roll back).
  void ResyncIdentity(TClass AClass);

 protected:
  TOVLExportDALService() = default;
  void FinalizeInstance() override { Disconnect(); }
  bool ResyncsIdentityOnInsert() const override { return false; }

 private:
  std::unique_ptr<TDbConnection> FConnection;
  QString FConnectionString;
};

TOVLExportDALService* OVLExportDALService();

// Writes the objects of one class into the target.
class TOVLDatabaseExportBaseProcessor : public TObject {
  OVL_CLASS(TOVLDatabaseExportBaseProcessor)
 public:
  ~TOVLDatabaseExportBaseProcessor() override = default;
  virtual TClass ServicedClass() const = 0;
  virtual void ExportObject(TObject* AnObject) const = 0;

  template <class TProcessor>
  static void Register();
};

// A reference-book item: its row only.
class TOVLSimpleClassifierDatabaseExportProcessor : public TOVLDatabaseExportBaseProcessor {
  OVL_CLASS(TOVLSimpleClassifierDatabaseExportProcessor)
 public:
  TClass ServicedClass() const override;
  void ExportObject(TObject* AnObject) const override;

 protected:
  virtual void AfterInsert(TObject*) const {}
};

class TOVLHierarchyClassifierDatabaseExportProcessor : public TOVLSimpleClassifierDatabaseExportProcessor {
  OVL_CLASS(TOVLHierarchyClassifierDatabaseExportProcessor)
 public:
  TClass ServicedClass() const override;
};

// An item whose link lists of the given kinds follow its row, one link row per member, kind by kind.
class TOVLLinkedClassifierDatabaseExportProcessor : public TOVLSimpleClassifierDatabaseExportProcessor {
  OVL_CLASS(TOVLLinkedClassifierDatabaseExportProcessor)
 protected:
  explicit TOVLLinkedClassifierDatabaseExportProcessor(QList<TOVLLinkType> ALinkTypes)
      : FLinkTypes(std::move(ALinkTypes)) {}
  void AfterInsert(TObject* AnObject) const override;

 private:
  QList<TOVLLinkType> FLinkTypes;
};

class TOVLPrimaryEquipmentDatabaseExportProcessor final : public TOVLLinkedClassifierDatabaseExportProcessor {
  OVL_CLASS(TOVLPrimaryEquipmentDatabaseExportProcessor)
 public:
  TOVLPrimaryEquipmentDatabaseExportProcessor();
  TClass ServicedClass() const override;
};

class TOVLSecondEquipmentPanelDatabaseExportProcessor final
    : public TOVLLinkedClassifierDatabaseExportProcessor {
  OVL_CLASS(TOVLSecondEquipmentPanelDatabaseExportProcessor)
 public:
  TOVLSecondEquipmentPanelDatabaseExportProcessor();
  TClass ServicedClass() const override;
};

class TOVLSecondEquipmentDatabaseExportProcessor final : public TOVLLinkedClassifierDatabaseExportProcessor {
  OVL_CLASS(TOVLSecondEquipmentDatabaseExportProcessor)
 public:
  TOVLSecondEquipmentDatabaseExportProcessor();
  TClass ServicedClass() const override;
};

// One processor per registered class, in registration order. Filled once at start, read by the worker.
class TOVLDatabaseExportProcessorsController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLDatabaseExportProcessorsController)
 public:
  void RegisterProcessor(std::unique_ptr<TOVLDatabaseExportBaseProcessor> AProcessor);
  // The processor of exactly AClass, else the first registered that serves an ancestor of it; else none.
  const TOVLDatabaseExportBaseProcessor* GetProcessorByServicedClass(TClass AClass) const;
  const TOVLDatabaseExportBaseProcessor* GetProcessors(int AIndex) const {
    return FProcessors.at(AIndex).get();
  }
  int GetProcessorsCount() const { return static_cast<int>(FProcessors.size()); }

 protected:
  TOVLDatabaseExportProcessorsController() = default;
  void FinalizeInstance() override { FProcessors.clear(); }

 private:
  std::vector<std::unique_ptr<TOVLDatabaseExportBaseProcessor>> FProcessors;
};

TOVLDatabaseExportProcessorsController* OVLDatabaseExportProcessorsController();

template <class TProcessor>
void TOVLDatabaseExportBaseProcessor::Register() {
  OVLDatabaseExportProcessorsController()->RegisterProcessor(std::make_unique<TProcessor>());
}

// Registers the processors, once (later calls do nothing). Part of the exchange registration at start.
void OVLRegisterDatabaseExportProcessors();

// The classes written, in the order they are written; the target is emptied in the reverse order.
const QList<TClass>& DatabaseExportPriority();
// The link tables emptied before the class tables, in that order.
const QStringList& DatabaseExportLinkTables();

// The exchange export's set and preparers with a set of its own, written into a database.
class TOVLDatabaseExportHelper final : public TOVLExportHelper {
  OVL_SINGLETON(TOVLDatabaseExportHelper)
 public:
  // Nothing for a blank AConnectionString. Refuses the working database (AWorkingConnectionString), then
  // opens the target, checks its version, completes the set with what it refers to, empties the target's
  // tables and writes the set in DatabaseExportPriority order, and runs the depersonalisation when
  // anything was written: all in one transaction. The set is emptied after a successful export. Raises
  // TOVLDatabaseExportException or the database error that ended it; the target is then as it was.
  void DoExportToDatabase(const QString& AConnectionString, const QString& AWorkingConnectionString);

 protected:
  TOVLDatabaseExportHelper() = default;

 private:
  void WriteExportedObjects(TDbConnection* AConnection);
};

TOVLDatabaseExportHelper* OVLDatabaseExportHelper();

// The event cards of the settings, as copies for export holding only the function cards of the chosen
// functions (with all their short circuits), in book order. No function list selects nothing; without
// NeedCorrect the cards marked as needing correction stay out.
std::vector<std::unique_ptr<TOVLEventCard>> GetFilteredEventCards(
    const IDatabaseExportForAnalyzeSettings& ASettings);

// One export run.
class TDatabaseForAnalyzeExporter final {
 public:
  void DoExport(const QString& AConnectionString, const QString& AWorkingConnectionString,
                const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings);
};
