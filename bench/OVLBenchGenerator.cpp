#include "OVLBenchGenerator.h"

#include "platform/db/OVLDbDialect.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <vector>

namespace {

// Rows of one table sent as multi-row INSERT statements with their own IDs.
class TBatchInserter final {
 public:
  TBatchInserter(TDbConnection& AConnection, QString ATable, QStringList AColumns, bool AHasIdentity)
      : FConnection(AConnection),
        FTable(std::move(ATable)),
        FColumns(std::move(AColumns)),
        FHasIdentity(AHasIdentity) {
    // Stay well below the bound-parameter limits of both backends.
    FBatchRows = qMax(1, 2000 / static_cast<int>(FColumns.size()));
  }

  void Add(QVariantList ARow) {
    for (QVariant& value : ARow) FPending.append(std::move(value));
    if (++FPendingRows == FBatchRows) Flush();
    ++FCount;
  }

  int Finish() {
    Flush();
    if (FHasIdentity) FConnection.Dialect().ResyncIdentity(FConnection, FTable);
    return FCount;
  }

 private:
  QString Statement(int ARows) const {
    const TDbDialect& dialect = FConnection.Dialect();
    QString statement = dialect.InsertStatement(FTable, FColumns, FHasIdentity);
    const QString oneRow = QStringLiteral("(") +
                           QStringList(FColumns.size(), QStringLiteral("?")).join(u", ") +
                           QStringLiteral(")");
    QStringList rows(ARows, oneRow);
    const qsizetype valuesAt = statement.lastIndexOf(oneRow);
    statement.replace(valuesAt, oneRow.size(), rows.join(u", "));
    return statement;
  }

  void Flush() {
    if (FPendingRows == 0) return;
    if (FPendingRows == FBatchRows) {
      if (!FPrepared) {
        FFullBatch = QSqlQuery(FConnection.Database());
        if (!FFullBatch.prepare(Statement(FBatchRows))) Fail(FFullBatch);
        FPrepared = true;
      }
      Run(FFullBatch);
    } else {
      QSqlQuery tail(FConnection.Database());
      if (!tail.prepare(Statement(FPendingRows))) Fail(tail);
      Run(tail);
    }
    FPending.clear();
    FPendingRows = 0;
  }

  void Run(QSqlQuery& AQuery) {
    for (int i = 0; i < FPending.size(); ++i) AQuery.bindValue(i, FPending.at(i));
    if (!AQuery.exec()) Fail(AQuery);
  }

  [[noreturn]] void Fail(const QSqlQuery& AQuery) {
    TDbError error;
    error.Kind = TDbErrorKind::Other;
    error.ServerMessage = FTable + QStringLiteral(": ") + AQuery.lastError().text();
    throw EDbError(error);
  }

  TDbConnection& FConnection;
  QString FTable;
  QStringList FColumns;
  bool FHasIdentity;
  int FBatchRows = 1;
  QVariantList FPending;
  int FPendingRows = 0;
  int FCount = 0;
  QSqlQuery FFullBatch;
  bool FPrepared = false;
};

// Row counts of one scale; the relations below rely on them (three functions per device, one device
// card per event card).
struct TCounts {
  int OrganizationTypes, Organizations, Enterprises, EnergyObjectTypes, Voltages, EnergyObjects;
  int EquipmentGroups, PrimaryEquipment, Executions, PanelNames, RegistrationGroups, SecondEquipmentNames;
  int TransmissionMediums, TechnologicalAccountings, Devices, Complexes, IdlePeriods, Estimations;
  int StaffCulpabilities, StaffCategories, TechnicalReasons, ShortCircuitForms, ShortCircuitPlaces;
  int EventCards, ComplexCards, Attachments;
};

TCounts CountsOf(TBenchScale AScale) {
  TCounts c{5, 300,    60,   20,    12, 5000, 50, 60000, 10, 500, 20,     300,   10,
            5, 100000, 5000, 10000, 20, 50,   10, 50,    10, 10,  100000, 20000, 1000};
  if (AScale == TBenchScale::Small) {
    c.Organizations = 30;
    c.Enterprises = 12;
    c.EnergyObjects = 50;
    c.PrimaryEquipment = 600;
    c.PanelNames = 20;
    c.SecondEquipmentNames = 30;
    c.Devices = 1000;
    c.Complexes = 50;
    c.IdlePeriods = 100;
    c.EventCards = 1000;
    c.ComplexCards = 200;
    c.Attachments = 10;
  }
  return c;
}

// Rows every installation holds, whatever its size: the staff category that new culpability entries and
// every card save take by default, and the two organisation types whose short names pick the owners and
// the dispatchers of energy objects.
const QString KDefaultStaffCategory = QStringLiteral("00");
const QString KOwnerType = QStringLiteral("Владелец или эксплуатирующая организация");
const QString KDispatcherType = QStringLiteral("Субъект оперативно-диспетчерского управления");

QVariant Null() { return QVariant(QMetaType::fromType<int>()); }
QVariant NullText() { return QVariant(QMetaType::fromType<QString>()); }

QString Guid(int ATableTag, int AID) {
  const QUuid uuid(static_cast<uint>(AID), static_cast<ushort>(ATableTag), 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
  return uuid.toString(QUuid::WithBraces).toUpper();
}

class TGenerator final {
 public:
  TGenerator(TDbConnection& AConnection, TBenchScale AScale)
      : FConnection(AConnection), FDialect(AConnection.Dialect()), C(CountsOf(AScale)) {}

  TBenchRowCounts Run() {
    TDbTransaction transaction(FConnection);
    FConnection.Exec(FDialect.DeferConstraintsStatement());
    ReferenceBooks();
    Equipment();
    Cards();
    Links();
    transaction.Commit();
    // Fresh tables have no planner statistics until autovacuum comes by, and without them PostgreSQL
    // plans a card delete's subqueries as scans of whole tables: measured installations are analysed.
    if (FConnection.Params().Backend == TDbBackend::PostgreSQL) FConnection.Exec(QStringLiteral("ANALYZE"));
    return FCounts;
  }

 private:
  QVariant Bool(bool AValue) const { return FDialect.BoolValue(AValue); }
  QVariant Date(int ADays, int AMinutes = 0) const {
    const QDateTime base(QDate(2015, 1, 1), QTime(0, 0));
    return FDialect.DateTimeValue(base.addDays(ADays).addSecs(60LL * AMinutes));
  }
  // A root for the first ARoots rows, else a parent among the roots (always written before).
  static QVariant Parent(int AID, int ARoots) { return AID <= ARoots ? Null() : QVariant(1 + AID % ARoots); }
  static QVariant Ref(int AKey, int ACount) { return QVariant(1 + AKey % ACount); }
  // Organisations with odd IDs are owners, even ones dispatchers.
  QVariant Owner(int AKey) const { return QVariant(1 + 2 * (AKey % (C.Organizations / 2))); }
  QVariant Dispatcher(int AKey) const { return QVariant(2 + 2 * (AKey % (C.Organizations / 2))); }

  template <class F>
  void Table(const QString& ATable, const QStringList& AColumns, int ACount, F ARow,
             bool AHasIdentity = true) {
    QStringList columns = AColumns;
    if (AHasIdentity) columns.prepend(QStringLiteral("ID"));
    TBatchInserter inserter(FConnection, ATable, columns, AHasIdentity);
    for (int id = 1; id <= ACount; ++id) {
      QVariantList row;
      row.reserve(columns.size());
      if (AHasIdentity) row.append(id);
      ARow(id, row);
      inserter.Add(std::move(row));
    }
    FCounts.append({ATable, inserter.Finish()});
  }

  // Name and short name, unique within the table.
  static void Named(QVariantList& ARow, const QString& APrefix, int AID) {
    ARow << QString(APrefix + QStringLiteral(" ") + QString::number(AID))
         << QString(APrefix.left(3) + QString::number(AID));
  }

  void NamedTable(const QString& ATable, const QString& APrefix, int ACount) {
    Table(ATable, {QStringLiteral("Name"), QStringLiteral("Identifier")}, ACount,
          [&](int id, QVariantList& row) { Named(row, APrefix, id); });
  }

  void NamedTree(const QString& ATable, const QString& APrefix, int ACount, int ARoots, bool AWithActual) {
    QStringList columns{QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("ParentID")};
    if (AWithActual) columns << QStringLiteral("Actual");
    Table(ATable, columns, ACount, [&](int id, QVariantList& row) {
      Named(row, APrefix, id);
      row << Parent(id, ARoots);
      if (AWithActual) row << Bool(id % 7 != 0);
    });
  }

  void ReferenceBooks() {
    Table(QStringLiteral("OrganizationType"), {QStringLiteral("Name"), QStringLiteral("Identifier")},
          C.OrganizationTypes, [&](int id, QVariantList& row) {
            if (id <= 2)
              row << (id == 1 ? KOwnerType : KDispatcherType) << (id == 1 ? KOwnerType : KDispatcherType);
            else
              Named(row, QStringLiteral("Тип организации"), id);
          });
    Table(QStringLiteral("Organization"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("ParentID"),
           QStringLiteral("SortOrder"), QStringLiteral("OrganizationTypeID")},
          C.Organizations, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Организация"), id);
            row << Parent(id, 10) << id << QVariant(id % 2 == 1 ? 1 : 2);
          });
    Table(QStringLiteral("TESNEnterprise"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("ParentID"),
           QStringLiteral("SortOrder"), QStringLiteral("IsEnterprise")},
          C.Enterprises, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Энергосистема"), id);
            row << Parent(id, 6) << id << Bool(id > 6);
          });
    NamedTree(QStringLiteral("EnergyObjectType"), QStringLiteral("Тип энергообъекта"), C.EnergyObjectTypes, 4,
              false);
    Table(QStringLiteral("Voltage"), {QStringLiteral("Unit"), QStringLiteral("Value")}, C.Voltages,
          [](int id, QVariantList& row) { row << QStringLiteral("кВ") << (id * 35.0); });
    NamedTree(QStringLiteral("EquipmentGroup"), QStringLiteral("Группа оборудования"), C.EquipmentGroups, 5,
              false);
    NamedTable(QStringLiteral("Execution"), QStringLiteral("Исполнение"), C.Executions);
    Table(QStringLiteral("PanelName"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("Actual"),
           QStringLiteral("ExecutionID"), QStringLiteral("ProducerID")},
          C.PanelNames, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Заводское наименование"), id);
            row << Bool(id % 5 != 0) << Ref(id, C.Executions) << Ref(id, C.Organizations);
          });
    Table(QStringLiteral("RegistrationGroup"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("Actual")},
          C.RegistrationGroups, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Группа учёта"), id);
            row << Bool(true);
          });
    Table(QStringLiteral("SecondEquipmentNames"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("RegistrationGroupID")},
          C.SecondEquipmentNames, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Типовая функция"), id);
            row << Ref(id, C.RegistrationGroups);
          });
    Table(QStringLiteral("TransmissionMedium"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("Actual")},
          C.TransmissionMediums, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Среда передачи"), id);
            row << Bool(true);
          });
    NamedTable(QStringLiteral("TechnologicalAccounting"), QStringLiteral("Технологический учёт"),
               C.TechnologicalAccountings);
    NamedTable(QStringLiteral("Estimation"), QStringLiteral("Оценка"), C.Estimations);
    NamedTree(QStringLiteral("StaffCulpability"), QStringLiteral("Вина персонала"), C.StaffCulpabilities, 5,
              true);
    Table(QStringLiteral("StaffCategory"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("IsActual")},
          C.StaffCategories, [&](int id, QVariantList& row) {
            if (id == 1)
              row << QStringLiteral("Не определено") << KDefaultStaffCategory;
            else
              Named(row, QStringLiteral("Категория персонала"), id);
            row << Bool(true);
          });
    NamedTree(QStringLiteral("TechnicalReason"), QStringLiteral("Техническая причина"), C.TechnicalReasons, 5,
              true);
    NamedTable(QStringLiteral("ShortCircuitForm"), QStringLiteral("Вид КЗ"), C.ShortCircuitForms);
    NamedTable(QStringLiteral("ShortCircuitPlace"), QStringLiteral("Место КЗ"), C.ShortCircuitPlaces);
  }

  void Equipment() {
    Table(QStringLiteral("EnergyObject"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("EnergyObjectTypeID"), QStringLiteral("TESNEnterpriseID"),
           QStringLiteral("ManagingOrganizationID"), QStringLiteral("DispatchingOrganizationID"),
           QStringLiteral("VoltageID")},
          C.EnergyObjects, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Подстанция"), id);
            row << Guid(1, id) << Ref(id, C.EnergyObjectTypes) << Ref(id, C.Enterprises) << Owner(id)
                << Dispatcher(id) << Ref(id, C.Voltages);
          });
    Table(QStringLiteral("PrimaryEquipment"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("EquipmentGroupID"), QStringLiteral("DispathersManagementID"),
           QStringLiteral("TechnologicalManagementID"), QStringLiteral("VoltageID")},
          C.PrimaryEquipment, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Линия"), id);
            row << Guid(2, id) << Ref(id, C.EquipmentGroups) << Dispatcher(id) << Owner(id + 3)
                << Ref(id, C.Voltages);
          });
    Table(QStringLiteral("SecondEquipmentPanel"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("StartDate"), QStringLiteral("StopDate"), QStringLiteral("PanelNameID"),
           QStringLiteral("EnergyObjectID"), QStringLiteral("DispatchersManagementID"),
           QStringLiteral("TechnologyManagementID"), QStringLiteral("KitValue"),
           QStringLiteral("TechnologicalAccountingID")},
          C.Devices, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Устройство"), id);
            row << Guid(3, id) << Date(id % 3000) << (id % 10 == 0 ? Date(3000 + id % 500) : NullText())
                << Ref(id, C.PanelNames) << Ref(id, C.EnergyObjects) << Dispatcher(id) << Owner(id + 1)
                << QStringLiteral("Комплект %1").arg(id % 4) << Ref(id, C.TechnologicalAccountings);
          });
    // Three functions per device: device d holds functions 3d-2 .. 3d.
    Table(QStringLiteral("SecondEquipment"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("IsPairEquipment"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("SecondEquipmentNameID"), QStringLiteral("TransmissionMediumID"),
           QStringLiteral("FrequencyValue"), QStringLiteral("StartDate"), QStringLiteral("StopDate")},
          3 * C.Devices, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Функция"), id);
            row << Guid(4, id) << Bool(id % 11 == 0) << QVariant(1 + (id - 1) / 3)
                << Ref(id, C.SecondEquipmentNames) << (id % 4 == 0 ? Ref(id, C.TransmissionMediums) : Null())
                << (id % 4 == 0 ? QStringLiteral("50") : NullText()) << Date(id % 3000) << NullText();
          });
    Table(QStringLiteral("SecondEquipmentType"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("StartDate"),
           QStringLiteral("StopDate")},
          C.Complexes, [&](int id, QVariantList& row) {
            Named(row, QStringLiteral("Комплекс"), id);
            row << Date(id % 2000, id % 1440) << NullText();
          });
    Table(QStringLiteral("IdlePeriod"),
          {QStringLiteral("SecondEquipmentID"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("StartDate"), QStringLiteral("StopDate")},
          C.IdlePeriods, [&](int id, QVariantList& row) {
            if (id % 2 == 0)
              row << Ref(id, 3 * C.Devices) << Null();
            else
              row << Null() << Ref(id, C.Devices);
            row << Date(id % 3000, 60) << Date(id % 3000 + 2, 120);
          });
  }

  void Cards() {
    Table(QStringLiteral("EventCard"),
          {QStringLiteral("Timestamp"), QStringLiteral("GUID"), QStringLiteral("ExternalNumber"),
           QStringLiteral("PrimaryEquipmentID"), QStringLiteral("Description"), QStringLiteral("LetterTitle"),
           QStringLiteral("LetterAbstract"), QStringLiteral("NeedCorrect"),
           QStringLiteral("RepeatedActionProcessed")},
          C.EventCards, [&](int id, QVariantList& row) {
            row << Date(id % 3650, id % 1440) << Guid(5, id) << QStringLiteral("№ %1").arg(id)
                << Ref(id, C.PrimaryEquipment) << QStringLiteral("Отключение линии действием защиты")
                << NullText() << NullText() << Bool(id % 13 == 0) << Bool(false);
          });
    // Every even card has one short circuit: short circuit k belongs to card 2k.
    const int shortCircuits = C.EventCards / 2;
    Table(QStringLiteral("ShortCircuit"),
          {QStringLiteral("EventCardID"), QStringLiteral("ShortCircuitFormID"),
           QStringLiteral("ShortCircuitPlaceID"), QStringLiteral("ShortCircuitCount")},
          shortCircuits, [&](int id, QVariantList& row) {
            row << QVariant(2 * id) << Ref(id, C.ShortCircuitForms) << Ref(id, C.ShortCircuitPlaces)
                << QVariant(1 + id % 3);
          });
    // Odd cards have three function cards, even ones two; card c is about device c (modulo the devices).
    struct TFunctionCard {
      int Card;
      int Function;
    };
    std::vector<TFunctionCard> functionCards;
    functionCards.reserve(static_cast<size_t>(C.EventCards) * 5 / 2 + 1);
    for (int card = 1; card <= C.EventCards; ++card) {
      const int device = 1 + (card - 1) % C.Devices;
      for (int k = 0; k < (card % 2 == 1 ? 3 : 2); ++k) functionCards.push_back({card, 3 * device - 2 + k});
    }
    Table(
        QStringLiteral("FunctionCard"),
        {QStringLiteral("EventCardID"), QStringLiteral("GUID"), QStringLiteral("Number"),
         QStringLiteral("SecondEquipmentID"), QStringLiteral("RepeatedAction"), QStringLiteral("Comment"),
         QStringLiteral("ControlActionCapacity"), QStringLiteral("ActuatedStageNumber"),
         QStringLiteral("ActuationCount"), QStringLiteral("ShortCircuitID"), QStringLiteral("EstimationID")},
        static_cast<int>(functionCards.size()), [&](int id, QVariantList& row) {
          const TFunctionCard& fc = functionCards[static_cast<size_t>(id - 1)];
          row << fc.Card << Guid(6, id) << QVariant(1 + (fc.Function - 1) % 3) << fc.Function << Bool(false)
              << (id % 9 == 0 ? QStringLiteral("Правильное действие") : NullText()) << QVariant(id % 50 * 1.5)
              << QVariant(1) << QVariant(1) << (fc.Card % 2 == 0 ? QVariant(fc.Card / 2) : Null())
              << Ref(id, C.Estimations);
        });
    Table(QStringLiteral("SecondEquipmentCard"),
          {QStringLiteral("EventCardID"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("RepeatedAction"), QStringLiteral("EstimationID")},
          C.EventCards, [&](int id, QVariantList& row) {
            row << id << QVariant(1 + (id - 1) % C.Devices) << Bool(false) << Ref(id, C.Estimations);
          });
    const int cardStep = qMax(1, C.EventCards / C.ComplexCards);
    Table(QStringLiteral("SecondEquipmentTypeCard"),
          {QStringLiteral("EventCardID"), QStringLiteral("SecondEquipmentTypeID"),
           QStringLiteral("NotEstimate"), QStringLiteral("EstimationID")},
          C.ComplexCards, [&](int id, QVariantList& row) {
            row << Ref(id * cardStep - 1, C.EventCards) << Ref(id, C.Complexes) << Bool(id % 3 == 0)
                << Ref(id, C.Estimations);
          });
    const QByteArray content(256, 'x');
    Table(QStringLiteral("EventCardAttachment"),
          {QStringLiteral("EventCardID"), QStringLiteral("Description"), QStringLiteral("Attachment")},
          C.Attachments, [&](int id, QVariantList& row) {
            row << Ref(id * 97, C.EventCards) << QStringLiteral("Осциллограмма %1").arg(id)
                << FDialect.BlobValue(content);
          });
    const int functionCardCount = static_cast<int>(functionCards.size());
    Culpabilities(QStringLiteral("FunctionCard_StaffCulpabilities"), QStringLiteral("FunctionCardID"),
                  functionCardCount / 10, functionCardCount);
    Culpabilities(QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                  QStringLiteral("SecondEquipmentCardID"), C.EventCards / 10, C.EventCards);
    Culpabilities(QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                  QStringLiteral("SecondEquipmentTypeCardID"), C.ComplexCards / 10, C.ComplexCards);
    FFunctionCards = functionCardCount;
  }

  void Culpabilities(const QString& ATable, const QString& ACardColumn, int ACount, int ACards) {
    Table(ATable,
          {ACardColumn, QStringLiteral("StaffCulpabilityID"), QStringLiteral("StaffCategoryID"),
           QStringLiteral("OrganizationID")},
          ACount, [&](int id, QVariantList& row) {
            row << Ref(id * 10 - 1, ACards) << Ref(id, C.StaffCulpabilities)
                << (id % 2 == 0 ? Ref(id, C.StaffCategories) : Null()) << Ref(id, C.Organizations);
          });
  }

  void Link(const QString& ATable, const QString& AOwner, const QString& ALinked, int ACount,
            const std::function<int(int)>& AOwnerOf, const std::function<int(int)>& ALinkedOf) {
    Table(
        ATable, {AOwner, ALinked}, ACount,
        [&](int i, QVariantList& row) { row << AOwnerOf(i) << ALinkedOf(i); }, false);
  }

  void Links() {
    const QString pe = QStringLiteral("PrimaryEquipmentID");
    const QString org = QStringLiteral("OrganizationID");
    const QString panel = QStringLiteral("SecondEquipmentPanelID");
    const QString reason = QStringLiteral("TechnicalReasonID");
    const int functions = 3 * C.Devices;
    Link(
        QStringLiteral("PrimaryEquipment_EnergyObject"), pe, QStringLiteral("EnergyObjectID"),
        C.PrimaryEquipment, [](int i) { return i; }, [&](int i) { return 1 + i % C.EnergyObjects; });
    Link(
        QStringLiteral("PrimaryEquipment_DispatchersAuthority"), pe, org, C.PrimaryEquipment / 2,
        [](int i) { return 2 * i; }, [&](int i) { return 1 + i % C.Organizations; });
    Link(
        QStringLiteral("PrimaryEquipment_TechnologicalAuthority"), pe, org, C.PrimaryEquipment / 2,
        [](int i) { return 2 * i - 1; }, [&](int i) { return 1 + (i + 7) % C.Organizations; });
    Link(
        QStringLiteral("SecondEquipmentPanel_DispatchersAuthority"), panel, org, C.Devices,
        [](int i) { return i; }, [&](int i) { return 1 + i % C.Organizations; });
    Link(
        QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority"), panel, org, C.Devices / 2,
        [](int i) { return 2 * i; }, [&](int i) { return 1 + (i + 3) % C.Organizations; });
    Link(
        QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"), panel,
        QStringLiteral("SecondEquipmentTypeID"), C.Devices / 5, [](int i) { return 5 * i; },
        [&](int i) { return 1 + i % C.Complexes; });
    Link(
        QStringLiteral("SecondEquipment_PrimaryEquipments"), QStringLiteral("SecondEquipmentID"), pe,
        functions, [](int i) { return i; }, [&](int i) { return 1 + (i / 5) % C.PrimaryEquipment; });
    Link(
        QStringLiteral("FunctionCard_TechnicalReasons"), QStringLiteral("FunctionCardID"), reason,
        FFunctionCards / 5, [](int i) { return 5 * i; }, [&](int i) { return 1 + i % C.TechnicalReasons; });
    Link(
        QStringLiteral("SecondEquipmentCard_TechnicalReasons"), QStringLiteral("SecondEquipmentCardID"),
        reason, C.EventCards / 5, [](int i) { return 5 * i; },
        [&](int i) { return 1 + i % C.TechnicalReasons; });
    Link(
        QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons"),
        QStringLiteral("SecondEquipmentTypeCardID"), reason, C.ComplexCards / 4, [](int i) { return 4 * i; },
        [&](int i) { return 1 + i % C.TechnicalReasons; });
  }

  TDbConnection& FConnection;
  const TDbDialect& FDialect;
  const TCounts C;
  int FFunctionCards = 0;
  TBenchRowCounts FCounts;
};

}  // namespace

bool OVLParseBenchScale(const QString& AText, TBenchScale& AScale) {
  if (AText == u"small") {
    AScale = TBenchScale::Small;
    return true;
  }
  if (AText == u"large") {
    AScale = TBenchScale::Large;
    return true;
  }
  return false;
}

TBenchRowCounts OVLGenerateInstallation(TDbConnection& AConnection, TBenchScale AScale) {
  return TGenerator(AConnection, AScale).Run();
}

QStringList OVLBenchTables() {
  static const QStringList tables = [] {
    // The writing order of the generator, without running it.
    return QStringList{QStringLiteral("OrganizationType"),
                       QStringLiteral("Organization"),
                       QStringLiteral("TESNEnterprise"),
                       QStringLiteral("EnergyObjectType"),
                       QStringLiteral("Voltage"),
                       QStringLiteral("EquipmentGroup"),
                       QStringLiteral("Execution"),
                       QStringLiteral("PanelName"),
                       QStringLiteral("RegistrationGroup"),
                       QStringLiteral("SecondEquipmentNames"),
                       QStringLiteral("TransmissionMedium"),
                       QStringLiteral("TechnologicalAccounting"),
                       QStringLiteral("Estimation"),
                       QStringLiteral("StaffCulpability"),
                       QStringLiteral("StaffCategory"),
                       QStringLiteral("TechnicalReason"),
                       QStringLiteral("ShortCircuitForm"),
                       QStringLiteral("ShortCircuitPlace"),
                       QStringLiteral("EnergyObject"),
                       QStringLiteral("PrimaryEquipment"),
                       QStringLiteral("SecondEquipmentPanel"),
                       QStringLiteral("SecondEquipment"),
                       QStringLiteral("SecondEquipmentType"),
                       QStringLiteral("IdlePeriod"),
                       QStringLiteral("EventCard"),
                       QStringLiteral("ShortCircuit"),
                       QStringLiteral("FunctionCard"),
                       QStringLiteral("SecondEquipmentCard"),
                       QStringLiteral("SecondEquipmentTypeCard"),
                       QStringLiteral("EventCardAttachment"),
                       QStringLiteral("FunctionCard_StaffCulpabilities"),
                       QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                       QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                       QStringLiteral("PrimaryEquipment_EnergyObject"),
                       QStringLiteral("PrimaryEquipment_DispatchersAuthority"),
                       QStringLiteral("PrimaryEquipment_TechnologicalAuthority"),
                       QStringLiteral("SecondEquipmentPanel_DispatchersAuthority"),
                       QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority"),
                       QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"),
                       QStringLiteral("SecondEquipment_PrimaryEquipments"),
                       QStringLiteral("FunctionCard_TechnicalReasons"),
                       QStringLiteral("SecondEquipmentCard_TechnicalReasons"),
                       QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons")};
  }();
  return tables;
}

QString OVLBenchArgument(const QStringList& AArguments, const QString& AName, const QString& ADefault) {
  const qsizetype at = AArguments.indexOf(AName);
  return at >= 0 && at + 1 < AArguments.size() ? AArguments.at(at + 1) : ADefault;
}

bool OVLParseBenchConnection(const QStringList& AArguments, TDbConnectionParams& AParams, QString& AError) {
  const QString backend = OVLBenchArgument(AArguments, QStringLiteral("--backend"), QStringLiteral("sqlite"));
  AParams = TDbConnectionParams();
  AParams.Database = OVLBenchArgument(AArguments, QStringLiteral("--database"));
  if (AParams.Database.isEmpty()) {
    AError = QStringLiteral("--database is required");
    return false;
  }
  if (backend == u"sqlite") {
    AParams.Backend = TDbBackend::SQLite;
    return true;
  }
  if (backend != u"postgresql") {
    AError = QStringLiteral("unknown backend ") + backend;
    return false;
  }
  AParams.Backend = TDbBackend::PostgreSQL;
  AParams.Host =
      OVLBenchArgument(AArguments, QStringLiteral("--host"), qEnvironmentVariable("OVL_TEST_PG_HOST"));
  AParams.Port =
      OVLBenchArgument(AArguments, QStringLiteral("--port"), qEnvironmentVariable("OVL_TEST_PG_PORT"))
          .toInt();
  AParams.User =
      OVLBenchArgument(AArguments, QStringLiteral("--user"), qEnvironmentVariable("OVL_TEST_PG_USER"));
  AParams.Password =
      qEnvironmentVariable("OVL_BENCH_PG_PASSWORD", qEnvironmentVariable("OVL_TEST_PG_PASSWORD"));
  if (AParams.Host.isEmpty()) {
    AError = QStringLiteral("--host (or OVL_TEST_PG_HOST) is required for PostgreSQL");
    return false;
  }
  return true;
}

namespace {

QString SchemaText(TDbBackend ABackend) {
  const QString path =
      QStringLiteral(OVL_SOURCE_DIR "/db/") +
      (ABackend == TDbBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql")) +
      QStringLiteral("/schema.sql");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EDbError({TDbErrorKind::Other, {}, QStringLiteral("cannot read ") + path, {}});
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void OVLCreateBenchDatabase(const TDbConnectionParams& AParams) {
  TDbConnectionParams params = AParams;
  if (params.Backend == TDbBackend::SQLite) {
    QFile::remove(params.Database);
    params.CreateIfMissing = true;
  } else {
    TDbConnectionParams server = params;
    server.Database = QStringLiteral("postgres");
    TDbConnection admin(server);
    if (!admin.Open()) throw EDbError(admin.LastError());
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + TDbDialect::QuoteName(params.Database));
    admin.Exec(QStringLiteral("CREATE DATABASE ") + TDbDialect::QuoteName(params.Database));
  }
  TDbConnection connection(params);
  if (!connection.Open()) throw EDbError(connection.LastError());
  for (const QString& statement : OVLSplitSqlScript(SchemaText(params.Backend))) connection.Exec(statement);
}

QString OVLBenchConnectionString(const TDbConnectionParams& AParams) {
  if (AParams.Backend == TDbBackend::SQLite)
    return QStringLiteral("Provider=SQLite;Data Source=") + AParams.Database + QLatin1Char(';');
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Password=%3;Initial Catalog=%4;User ID=%5;")
      .arg(AParams.Host, QString::number(AParams.Port), AParams.Password, AParams.Database, AParams.User);
}
