#pragma once

// Fills an empty database (schema version 91, either backend) with the installation of a grid company:
// the reference books with the codes the reports and forms count (estimations, registration groups,
// standard functions, staff culpabilities, technical reasons, short-circuit forms and places, voltage
// classes 0,4 to 750 kV), a territory of unified power systems, energy systems and grid enterprises with
// the owners and dispatch offices of its energy objects, the equipment and devices of every object, and
// event cards of the faults and actuations on them, each as the card editor would accept it (estimations,
// the causes of wrong actuations, the short circuit of every protection that acted). The same scale and
// seed give the same rows on every run. Rows are written table by table with their own IDs 1..N.
//
//   TDbConnection connection(params);
//   connection.Open();
//   TBenchRowCounts counts = OVLGenerateInstallation(connection, TBenchScale::Small);
//
// Works on tables and columns directly: it needs no model class.

#include "platform/db/OVLDbConnection.h"

#include <QList>
#include <QPair>
#include <QString>

enum class TBenchScale { Small, Large };

// Table name and rows written, in writing order.
using TBenchRowCounts = QList<QPair<QString, int>>;

// "small" / "large"; false for another text.
bool OVLParseBenchScale(const QString& AText, TBenchScale& AScale);

constexpr quint64 KBenchDefaultSeed = 1;

// Raises EDbError when a statement fails; the whole fill is one transaction.
TBenchRowCounts OVLGenerateInstallation(TDbConnection& AConnection, TBenchScale AScale,
                                        quint64 ASeed = KBenchDefaultSeed);

// Every table of the schema that holds mapped rows (entity and link tables), in writing order.
QStringList OVLBenchTables();

// Connection parameters of the benchmark tools from their arguments:
//   --backend sqlite|postgresql  --database <file | database name>  [--host H] [--port P] [--user U]
// The PostgreSQL password comes from OVL_BENCH_PG_PASSWORD (never an argument); host, port and user default
// to OVL_TEST_PG_HOST / _PORT / _USER and the password to OVL_TEST_PG_PASSWORD. False with AError on bad
// input.
bool OVLParseBenchConnection(const QStringList& AArguments, TDbConnectionParams& AParams, QString& AError);
// The client's connection string for those parameters.
QString OVLBenchConnectionString(const TDbConnectionParams& AParams);
// The value after AName in the arguments, or ADefault.
QString OVLBenchArgument(const QStringList& AArguments, const QString& AName, const QString& ADefault = {});

// Creates an empty database of schema version 91 (SQLite: a new file, an existing one is replaced;
// PostgreSQL: the database is dropped when it exists and created anew). Raises EDbError.
void OVLCreateBenchDatabase(const TDbConnectionParams& AParams);
