// ovl_exchange_roundtrip_bench: writes every object of an installation to one exchange file, imports the
// file into an empty database of the same schema as "Импортировать всё" does (every class in import
// priority order, storing), and compares the two databases table by table: IDs aside, every reference
// compared through the GUID or name of the row it points to, rows compared as multisets. Prints the
// differing rows of each table and, last, "differing rows: N".
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   ovl_exchange_roundtrip_bench --database /tmp/ovl-small.sqlite [--target /tmp/x.sqlite] [--keep]
//
// What the exchange format does not carry is left out of the comparison and listed: attachments, the
// sibling order of trees, the actual flags of factory names and transmission media, the authority lists
// of device functions and the repeated-action mark of cards. Books that travel by short name only
// (technological accountings) are copied into the target first, as an installation holds them. The
// external number of a stored card travels as its ID, and the reader gives texts of cards CR LF line
// breaks: the source side is compared in that form.

#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Import/OVLImportHelperU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QTextStream>

#include <memory>

namespace {

const QSet<QString> KNotExchangedTables = {QStringLiteral("EventCardAttachment"),
                                           QStringLiteral("SecondEquipment_DispatchersAuthority"),
                                           QStringLiteral("SecondEquipment_TechnologicalAuthority")};
const QSet<QString> KCopiedTables = {QStringLiteral("TechnologicalAccounting")};
const QSet<QString> KNotExchangedColumns = {
    QStringLiteral("Organization.SortOrder"), QStringLiteral("TESNEnterprise.SortOrder"),
    QStringLiteral("PanelName.Actual"), QStringLiteral("TransmissionMedium.Actual"),
    QStringLiteral("EventCard.RepeatedActionProcessed")};
// Derived by the model from other values on every save (a device's identifier from its name, set and
// factory name; a function's from its standard function and device).
const QSet<QString> KDerivedColumns = {QStringLiteral("SecondEquipmentPanel.Identifier"),
                                       QStringLiteral("SecondEquipment.Identifier")};
const QSet<QString> KCardTexts = {QStringLiteral("EventCard.Description"),
                                  QStringLiteral("EventCard.LetterAbstract"),
                                  QStringLiteral("FunctionCard.Comment")};

const QString KIdMark = QStringLiteral("<ID>");

QString Quote(const QString& AName) { return TDbDialect::QuoteName(AName); }

QString CorrectCRLF(QString AText) {
  AText.replace(u'\n', QStringLiteral("\r\n"));
  AText.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
  return AText;
}

// One database seen as rows of canonical text per table: each row's values without its ID, references
// replaced by the key of the row they name (its GUID, else its identifier under its parent's key, else
// its own canonical text).
class TCanonicalDatabase {
 public:
  TCanonicalDatabase(TDbConnection& AConnection, bool ASource) : FConnection(AConnection), FSource(ASource) {}

  QHash<QString, int> Rows(const QString& ATable) {
    const QHash<QString, QString> references = ForeignKeys(ATable);
    QSqlQuery query = FConnection.Exec(QStringLiteral("SELECT * FROM ") + Quote(ATable));
    QHash<qint64, QString>& keys = FKeys[ATable];
    // First the keys of named rows, so that a tree's parent is known whatever the order of its rows.
    QList<QSqlRecord> records;
    while (query.next()) {
      const QSqlRecord record = query.record();
      records.append(record);
      if (record.indexOf(QStringLiteral("ID")) < 0) continue;
      const qint64 id = record.value(QStringLiteral("ID")).toLongLong();
      if (record.indexOf(QStringLiteral("GUID")) >= 0 && !record.value(QStringLiteral("GUID")).isNull())
        keys.insert(id, record.value(QStringLiteral("GUID")).toString());
      else if (record.indexOf(QStringLiteral("Identifier")) >= 0)
        keys.insert(id, record.value(QStringLiteral("Identifier")).toString());
    }
    QHash<QString, int> counts;
    for (const QSqlRecord& record : records) {
      QStringList values;
      qint64 id = -1;
      for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        const QVariant value = record.value(i);
        if (column == QLatin1StringView("ID")) {
          id = value.toLongLong();
          continue;
        }
        if (KNotExchangedColumns.contains(ATable + u'.' + column) ||
            KDerivedColumns.contains(ATable + u'.' + column))
          continue;
        QString text = value.isNull() ? QStringLiteral("<NULL>") : value.toString();
        const auto table = references.constFind(column);
        if (table != references.cend()) {
          // A culpability line without a category is stored with the default one, "00".
          if (value.isNull() && column == QLatin1StringView("StaffCategoryID")) text = QStringLiteral("00");
          if (!value.isNull())
            text = FKeys.value(*table).value(value.toLongLong(), QStringLiteral("<missing %1>").arg(text));
        } else if (FSource && ATable == QLatin1StringView("EventCard") &&
                   column == QLatin1StringView("ExternalNumber")) {
          text = KIdMark;  // the ID travels in its place
        } else if (text.trimmed().isEmpty() || value.isNull()) {
          // The model stores an empty text as one blank.
          text = QStringLiteral("<empty>");
        } else if (FSource && KCardTexts.contains(ATable + u'.' + column)) {
          text = CorrectCRLF(text);
        }
        values.append(column + u'=' + text);
      }
      QString row = values.join(u'|');
      if (FSource && ATable == QLatin1StringView("EventCard")) row.replace(KIdMark, QString::number(id));
      ++counts[row];
      if (id >= 0 && !keys.contains(id)) keys.insert(id, row);
    }
    return counts;
  }

 private:
  // Referencing column to referenced table.
  QHash<QString, QString> ForeignKeys(const QString& ATable) {
    QHash<QString, QString> result;
    QSqlQuery query = FConnection.Exec(QStringLiteral("PRAGMA foreign_key_list(") + Quote(ATable) + u')');
    while (query.next()) result.insert(query.value(3).toString(), query.value(2).toString());
    return result;
  }

  TDbConnection& FConnection;
  bool FSource;
  QHash<QString, QHash<qint64, QString>> FKeys;
};

std::unique_ptr<TDbConnection> Open(const TDbConnectionParams& AParams) {
  auto connection = std::make_unique<TDbConnection>(AParams);
  if (!connection->Open()) throw EDbError(connection->LastError());
  return connection;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QTextStream out(stdout);
  QTextStream err(stderr);
  TDbConnectionParams source;
  QString error;
  if (!OVLParseBenchConnection(arguments, source, error)) {
    err << error << "\n";
    return 2;
  }
  if (source.Backend != TDbBackend::SQLite) {
    err << "error: the round trip compares SQLite databases\n";
    return 2;
  }
  TDbConnectionParams target = source;
  target.Database = OVLBenchArgument(arguments, QStringLiteral("--target"), source.Database + u".roundtrip");
  const QString file = target.Database + QStringLiteral(".xml");
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  try {
    OVLUserSettings()->SetUserTimeZone(0);
    // The whole installation into one file.
    QElapsedTimer timer;
    timer.start();
    if (!OVLBenchLoadInstallation(arguments, err)) return 1;
    RegisterExchangeClasses();
    const qint64 loadMs = timer.restart();
    QList<const TObject*> objects;
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i) {
      TBaseClassifier* book = books->GetItem(i);
      if (book->GetItemClass()->InheritsFrom(TOVLBaseStaffCulpability::ClassInfo())) continue;
      for (int j = 0; j < book->GetFlatItemCount(); ++j) objects.append(book->GetFlatItem(j));
    }
    {
      QFile output(file);
      if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "error: cannot write " << file << "\n";
        return 1;
      }
      OVLXMLProducer()->SaveObjectsToXml(output, objects, QStringLiteral("1.0.0.0"));
    }
    const qint64 writeMs = timer.restart();
    OVLCore()->ShutDownDB();

    // An empty database of the same schema, holding what travels by short name only.
    OVLCreateBenchDatabase(target);
    {
      auto from = Open(source);
      auto to = Open(target);
      TDbTransaction transaction(*to);
      for (const QString& table : KCopiedTables) {
        QSqlQuery rows = from->Exec(QStringLiteral("SELECT * FROM ") + Quote(table));
        while (rows.next()) {
          const QSqlRecord record = rows.record();
          QStringList columns, marks;
          QVariantList values;
          for (int i = 0; i < record.count(); ++i) {
            columns.append(Quote(record.fieldName(i)));
            marks.append(QStringLiteral("?"));
            values.append(record.value(i));
          }
          to->Exec(QStringLiteral("INSERT INTO ") + Quote(table) + u'(' + columns.join(u',') +
                       QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                   values);
        }
      }
      transaction.Commit();
    }

    // As at the next start on the target, then "Импортировать всё".
    ClassifiersController()->Clear();
    TOVLDALService::ReleaseInstance();
    RegisterModelClasses();
    OVLCore()->SetConnectionString(OVLBenchConnectionString(target));
    OVLCore()->StartUPDB();
    OVLBenchReadBooks();
    timer.restart();
    OVLImportHelper()->LoadImportData(file);
    const qint64 readMs = timer.restart();
    QSet<QString> errors;
    for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
      const QList<TOVLImportItem*> items = OVLImportHelper()->GetImportItems(itemClass);
      if (IHashSet<QString> found = OVLImportHelper()->ImportList(&items, true))
        for (const QString& text : *found) errors.insert(text);
    }
    const qint64 importMs = timer.restart();
    OVLImportHelper()->Clear();
    OVLCore()->ShutDownDB();
    for (const QString& text : errors) out << "import error: " << text << "\n";

    // Table by table.
    auto from = Open(source);
    auto to = Open(target);
    TCanonicalDatabase left(*from, true), right(*to, false);
    out << "left aside (not in the exchange format): " << QStringList(KNotExchangedTables.values()).join(u' ')
        << " " << QStringList(KNotExchangedColumns.values()).join(u' ')
        << "; derived by the model on saving: " << QStringList(KDerivedColumns.values()).join(u' ') << "\n";
    qint64 differing = 0;
    for (const QString& table : OVLBenchTables()) {
      const QHash<QString, int> a = left.Rows(table);
      const QHash<QString, int> b = right.Rows(table);
      if (KNotExchangedTables.contains(table)) continue;
      qint64 rows = 0, count = 0;
      QString example;
      for (auto it = a.cbegin(); it != a.cend(); ++it) {
        count += it.value();
        const int other = b.value(it.key());
        if (other != it.value()) {
          rows += std::abs(it.value() - other);
          if (example.isEmpty()) example = QStringLiteral("only in the source: ") + it.key();
        }
      }
      for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key())) {
          rows += it.value();
          if (example.isEmpty()) example = QStringLiteral("only in the target: ") + it.key();
        }
      out << table << ": " << count << " rows, " << rows << " differing";
      if (!example.isEmpty()) out << " (" << example.left(300) << ")";
      out << "\n";
      differing += rows;
    }
    out << "objects: " << objects.size() << "; load " << loadMs << " ms, write " << writeMs << " ms, read "
        << readMs << " ms, import " << importMs << " ms\n";
    if (!arguments.contains(QStringLiteral("--keep"))) {
      QFile::remove(file);
      QFile::remove(target.Database);
    }
    out << "differing rows: " << differing << "\n";
  } catch (const EDbError& e) {
    err << "error: " << e.Error().ServerMessage << " " << e.Statement() << "\n";
    return 1;
  } catch (const Exception& e) {
    err << "error: " << e.Message() << "\n";
    return 1;
  }
  return 0;
}
