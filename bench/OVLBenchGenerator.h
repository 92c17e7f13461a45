#pragma once

// Fills an empty database (schema version 91, either backend) with a synthetic installation: reference
// books, energy objects, equipment, devices and their functions, event cards with every kind of sub-card,
// link tables and staff culpabilities, with the rows every installation needs (the default staff category
// "00", the owner and dispatcher organisation types), so the client works on it as on a real one. Rows
// are written table by table with their own IDs 1..N, so every foreign key points at a row written
// before it.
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

// Raises EDbError when a statement fails; the whole fill is one transaction.
TBenchRowCounts OVLGenerateInstallation(TDbConnection& AConnection, TBenchScale AScale);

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
