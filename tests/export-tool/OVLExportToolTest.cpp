// Drives the built ovlexport: command line, console and log texts, and copies into a PostgreSQL target
// (skipped when OVL_TEST_PG_HOST is not set).

#include "OVLExportUtils.h"
#include "OVLFileLogger.h"
#include "support/OVLTestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared as whole lines with the captured console, so the two leading blanks of the example line
// count; Lines() trims nothing but line ends.
const QStringList KUsage = {
    u"Format: ovlexport /OldDataBasePath:[Path] /Server:[Server Name] /Database:[Database Name] "
    "/User:[Username] /Password:[Password]"_s,
    u"  Example: ovlexport /OldDataBasePath:OVL.sqlite /Server:localhost /Database:OVL /User:ovl /Password:xqv"_s};

// The macro has to expand to a string literal, as it is joined with the folder name at compile
// time.
QString Fixture(const QString& name) { return QStringLiteral(OVL_TEST_FIXTURES "/export-tool/") + name; }

// A file that can't be opened gives a null string, the same as an empty one for the callers.
// FinishTool relies on this when a run wrote no log, and records the log's existence separately.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// The schema a copy runs between: the client's own, or an old database of its own kind into a target with
// stricter keys.
enum class TTargetKind { ClientSchema, StrictKeys };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TTargetKind. Without it a failed case would show the parameter as bare bytes or a number.
void PrintTo(TTargetKind kind, std::ostream* out) {
  *out << (kind == TTargetKind::ClientSchema ? "client schema" : "strict keys");
}

// An old database with the fixture rows (or none) and the case's own statements.
std::unique_ptr<TOVLTestDatabase> MakeSource(TTargetKind kind, const QString& extra = QString(),
                                             bool withRows = true) {
  // The second argument is true only for ClientSchema. StrictKeys gets its tables from a script of
  // its own, which has to run before any rows can be inserted.
  auto source = std::make_unique<TOVLTestDatabase>(TDbBackend::SQLite, kind == TTargetKind::ClientSchema);
  if (kind == TTargetKind::StrictKeys) source->RunScript(ReadText(Fixture(u"source-tables.sql"_s)));
  // The extra statements come after the fixture rows, so a case can alter or spoil rows that
  // already exist, for example update the event card with ID 21. With withRows false only the
  // extra statements run.
  source->RunScript((withRows ? ReadText(Fixture(u"rows.sql"_s)) : QString()) + extra);
  return source;
}

// What one finished run left behind, collected by FinishTool. Empty lines inside the output are
// kept as empty strings, because the tests compare spacing too.
struct TRun {
  int ExitCode = 0;
  QStringList Console;
  QStringList Errors;  // standard error
  bool LogExists = false;
  QStringList LogMessages;  // each log line without its "[date time] " stamp
};

// Takes the text by value because it edits it. One final line end is dropped, no more: "a\n" gives
// one line, "a\n\n" gives "a" and an empty line. Empty text gives an empty list, not a list with
// one empty string, so silence on a channel equals QStringList().
QStringList Lines(QString text) {
  text.replace(u"\r\n"_s, u"\n"_s);
  if (text.endsWith(u'\n')) text.chop(1);
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Starts a copy of the executable from a folder of its own, so the log beside it belongs to this run.
std::unique_ptr<QProcess> StartTool(const QTemporaryDir& folder, const QStringList& arguments) {
  const QString program = folder.filePath(u"ovlexport"_s);
  // A second run in the same folder reuses the copy already there; FailedRunLeavesTargetUnchanged
  // runs twice in one folder.
  if (!QFile::exists(program)) {
    EXPECT_TRUE(QFile::copy(QStringLiteral(OVL_EXPORT_TOOL_EXE), program));
    // The copy has to be executable, so it takes over the permission bits of the built tool.
    QFile::setPermissions(program, QFile::permissions(QStringLiteral(OVL_EXPORT_TOOL_EXE)));
  }
  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments(arguments);
  // Standard error is kept apart so that a driver warning lands in Errors and does not break the
  // line-by-line comparison of Console.
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->start();
  // EXPECT and not ASSERT, here and in the other helpers that return a value: ASSERT returns
  // without one and compiles only in void functions.
  EXPECT_TRUE(process->waitForStarted());
  return process;
}

// Waits for the process before reading anything, since the exit code and the complete log exist
// only after it ends. The folder must be the one StartTool was given, as the log is looked for
// there.
TRun FinishTool(const QTemporaryDir& folder, QProcess& process) {
  // The limit is in milliseconds, two minutes in all.
  EXPECT_TRUE(process.waitForFinished(120000));
  TRun run;
  run.ExitCode = process.exitCode();
  run.Console = Lines(QString::fromUtf8(process.readAllStandardOutput()));
  run.Errors = Lines(QString::fromUtf8(process.readAllStandardError()));
  const QString logPath = folder.filePath(u"ovlexport.log"_s);
  run.LogExists = QFile::exists(logPath);
  // The stamp ends at the first closing bracket, so brackets inside the message survive: "[stamp]
  // Error occured > [EOVLExportError] x" yields "Error occured > [EOVLExportError] x". An empty
  // message still needs the blank after the stamp to match.
  static const QRegularExpression line(u"^\\[[^\\]]+\\] (.*)$"_s);
  for (const QString& text : Lines(ReadText(logPath))) {
    const QRegularExpressionMatch match = line.match(text);
    // A line without a stamp fails the test but still adds an empty entry below, so later messages
    // keep their positions.
    EXPECT_TRUE(match.hasMatch()) << text.toStdString();
    run.LogMessages << match.captured(1);
  }
  return run;
}

// Blocks until the tool has ended. A test that must act while the tool runs calls StartTool and
// FinishTool itself.
TRun RunTool(const QTemporaryDir& folder, const QStringList& arguments) {
  const std::unique_ptr<QProcess> process = StartTool(folder, arguments);
  return FinishTool(folder, *process);
}

// --- command line -------------------------------------------------------------------------------

TEST(ExportToolCommandLine, WrongNumberOfParametersPrintsUsage) {
  const QStringList five = {u"/OldDataBasePath:a"_s, u"/Server:b"_s, u"/Database:c"_s, u"/User:d"_s,
                            u"/Password:e"_s};
  // One too few, one too many and none at all. The six include all five valid switches, so the
  // count alone is enough for a refusal.
  for (const QStringList& arguments : {five.mid(0, 4), five + QStringList{u"/Extra:f"_s}, QStringList()}) {
    QTemporaryDir folder;
    const TRun run = RunTool(folder, arguments);
    // The tests tell two failures apart by exit code: 255 for a command line that is refused, 1
    // for a run that was accepted and then failed.
    EXPECT_EQ(run.ExitCode, 255) << arguments.size();
    EXPECT_EQ(run.Console, KUsage);
    EXPECT_FALSE(run.LogExists);
  }
}

// Five arguments are passed, so the count is right and only the misspelt "/Usr" can be the cause.
// The message gives the name that was expected, not the one typed.
TEST(ExportToolCommandLine, MissingSwitchIsNamedAndNothingLogged) {
  QTemporaryDir folder;
  const TRun run = RunTool(
      folder, {u"/OldDataBasePath:a"_s, u"/Server:b"_s, u"/Database:c"_s, u"/Usr:d"_s, u"/Password:e"_s});
  EXPECT_EQ(run.ExitCode, 255);
  EXPECT_EQ(run.Console, QStringList{u"Not define command line parameter: User"_s});
  EXPECT_FALSE(run.LogExists);
}

// Switches in any letter case and with either prefix are read; the password never shows, not in the
// parameters, not in the connection text. A target that cannot be reached fails the run.
TEST(ExportToolCommandLine, SwitchesReadRegardlessOfCaseAndPasswordMasked) {
  QTemporaryDir folder;
  // The source has to be a real database, because the run must get past it to reach the text of
  // the target connection. It is held until the end of the test so that it outlives the run.
  const auto old = MakeSource(TTargetKind::StrictKeys);
  const QString source = old->Params().Database;
  const QString password = u"Zx9-secret-Qw"_s;
  // Port 1 on the local machine stands for a target that does not answer, so this test needs no
  // PostgreSQL server. The blank in "OVL db" is deliberate: the parameters below show it as typed,
  // while the connection text shows Initial_Catalog=OVL_db.
  const TRun run = RunTool(folder, {u"-oldDATABASEpath:"_s + source, u"/SERVER:127.0.0.1:1"_s,
                                    u"/database:OVL db"_s, u"/user:ovl"_s, u"/password:"_s + password});
  EXPECT_EQ(run.ExitCode, 1);
  // The heading and the five parameters make six log lines; they go to the log and not to the
  // console, hence the mid(6) below.
  ASSERT_GE(run.LogMessages.size(), 6);
  EXPECT_EQ(
      run.LogMessages.mid(0, 6),
      (QStringList{u"Command line parameters:"_s, u"  OldDataBasePath="_s + source, u"  Server=127.0.0.1:1"_s,
                   u"  Database=OVL db"_s, u"  User=ovl"_s, u"  Password=********"_s}));
  // The console shows the run's messages, the log the same after the parameters.
  EXPECT_EQ(run.Console, run.LogMessages.mid(6));
  const QStringList expectedStart = {u"> SQL Compact Connecting..."_s,
                                     QString(),
                                     u"> Provider=SQLite"_s,
                                     u"> Data_Source="_s + source,
                                     u"> "_s,
                                     QString(),
                                     u"> SQL Compact Connected"_s,
                                     QString(),
                                     u"> SQL Express Connecting..."_s,
                                     QString(),
                                     u"> Provider=PostgreSQL"_s,
                                     u"> Data_Source=127.0.0.1:1"_s,
                                     u"> User_ID=ovl"_s,
                                     u"> Password=********"_s,
                                     u"> Initial_Catalog=OVL_db"_s,
                                     u"> "_s,
                                     QString()};
  // The 17 fixed lines plus one error line. The check has to stop the test on a mismatch, because
  // last() below needs a non-empty list.
  ASSERT_EQ(run.Console.size(), expectedStart.size() + 1);
  EXPECT_EQ(run.Console.mid(0, expectedStart.size()), expectedStart);
  EXPECT_TRUE(run.Console.last().startsWith(u"Error occured > [EOVLExportDatabaseError] "_s))
      << run.Console.last().toStdString();
  // The whole output is searched, the final error included, since its text is otherwise checked
  // only at its beginning.
  const QString everything = run.Console.join(u'\n') + run.LogMessages.join(u'\n');
  EXPECT_FALSE(everything.contains(password));
}

// A switch without a value would run as the system's user or open a new empty database.
TEST(ExportToolCommandLine, EmptySwitchValueIsRefusedAndNothingLogged) {
  const QStringList five = {u"/OldDataBasePath:a"_s, u"/Server:b"_s, u"/Database:c"_s, u"/User:d"_s,
                            u"/Password:e"_s};
  // Must keep the order of the list above: names[i] is the switch that five[i] sets.
  const QStringList names = {u"OldDataBasePath"_s, u"Server"_s, u"Database"_s, u"User"_s, u"Password"_s};
  for (qsizetype i = 0; i < five.size(); ++i) {
    // Both ways to leave a value out: "/Server:" with nothing after the colon, and "-server" with
    // no colon at all. The second is also in lower case, yet the message is expected to use the
    // spelling from names.
    for (const QString& empty : {u"/%1:"_s.arg(names[i]), u"-%1"_s.arg(names[i].toLower())}) {
      SCOPED_TRACE(empty.toStdString());
      // A fresh copy each time, so exactly one switch is empty and the message can only name that
      // one.
      QStringList arguments = five;
      arguments[i] = empty;
      QTemporaryDir folder;
      const TRun run = RunTool(folder, arguments);
      EXPECT_EQ(run.ExitCode, 255);
      EXPECT_EQ(run.Console, QStringList{u"Empty command line parameter: "_s + names[i]});
      EXPECT_FALSE(run.LogExists);
    }
  }
}

// A source that is not a readable file is named before anything is opened; nothing is created.
TEST(ExportToolCommandLine, SourceThatIsNoReadableFileIsRefusedBeforeConnecting) {
  QTemporaryDir folder;
  // The Cyrillic names also check that a path outside ASCII comes through the command line, the
  // console and the log unchanged.
  const QString missing = folder.filePath(u"старая база.sqlite"_s);
  const QString directory = folder.filePath(u"папка"_s);
  ASSERT_TRUE(QDir().mkpath(directory));
  const QString unreadable = folder.filePath(u"closed.sqlite"_s);
  {
    // The inner scope closes the file, and so writes it out, before its permissions are taken
    // away.
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SQLite format 3");
  }
  // Leaves the owner the right to write but not to read, so the file exists, is no folder, and
  // still can't be opened for reading.
  QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
  struct TCase {
    QString Path;
    QString Error;
  };
  QList<TCase> cases = {
      {missing, u"Error occured > [EOVLExportError] Old database file [%1] not found."_s.arg(missing)},
      {directory, u"Error occured > [EOVLExportError] Old database path [%1] is a folder, not a file."_s.arg(
                      directory)}};
  // Permissions do not stop root.
  if (::geteuid() != 0)
    cases.append(
        {unreadable,
         u"Error occured > [EOVLExportError] Old database file [%1] can't be read: Permission denied."_s.arg(
             unreadable)});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    // Each case has a folder of its own, so the log read back holds this run only.
    QTemporaryDir runFolder;
    const TRun run = RunTool(runFolder, {u"/OldDataBasePath:"_s + c.Path, u"/Server:127.0.0.1:1"_s,
                                         u"/Database:OVL"_s, u"/User:ovl"_s, u"/Password:x"_s});
    EXPECT_EQ(run.ExitCode, 1);
    // Entry 1 follows the heading. value() gives an empty string when the log is too short, so the
    // check fails instead of reading past the end.
    EXPECT_EQ(run.LogMessages.value(1), u"  OldDataBasePath="_s + c.Path);  // the log is UTF-8
    // Exactly one line: not even "SQL Compact Connecting..." was printed, so the refusal came
    // before the connection.
    EXPECT_EQ(run.Console, QStringList{c.Error});
  }
  // SQLite by default creates a missing file when it opens it, so its absence shows that the path
  // was not opened as a database.
  EXPECT_FALSE(QFile::exists(missing));
}

// Without a log the console is the only record of the run; the user is told so.
TEST(ExportToolCommandLine, LogThatCannotBeWrittenIsSaidOnTheConsole) {
  QTemporaryDir folder;
  // A folder in the log's place makes it impossible to open the log for writing even as root,
  // which taking away permissions would not do.
  ASSERT_TRUE(QDir().mkpath(folder.filePath(u"ovlexport.log"_s)));
  // The source does not exist, so the run ends early and only the warning and one error are left
  // on the console.
  const TRun run =
      RunTool(folder, {u"/OldDataBasePath:"_s + folder.filePath(u"none.sqlite"_s), u"/Server:127.0.0.1:1"_s,
                       u"/Database:OVL"_s, u"/User:ovl"_s, u"/Password:x"_s});
  EXPECT_EQ(run.ExitCode, 1);
  ASSERT_EQ(run.Console.size(), 2);
  EXPECT_TRUE(run.Console[0].startsWith(
      u"Log file [%1] can't be written ("_s.arg(folder.filePath(u"ovlexport.log"_s))))
      << run.Console[0].toStdString();
  // The system's reason stands in the brackets between the two checked parts and is left open, as
  // its wording can differ.
  EXPECT_TRUE(run.Console[0].endsWith(u"); messages go to the console only."_s));
  EXPECT_TRUE(run.Console[1].startsWith(u"Error occured > "_s));
}

// Calls the formatter directly, with fixed moments, because the stamps of a real run can't be
// predicted.
TEST(ExportToolLog, LineStampIsLocalDateAndTimeWithoutTimeAtMidnight) {
  const QDateTime midnight(QDate(2024, 3, 9), QTime(0, 0));
  const QDateTime later(QDate(2024, 3, 9), QTime(14, 5, 6));
  const QLocale locale = QLocale::system();
  // The expected date is built with the system locale, so the test holds under whatever regional
  // format the machine uses.
  const QString date = locale.toString(midnight.date(), QLocale::ShortFormat);
  EXPECT_EQ(TFileLogger::FormatLine(midnight, u"> Exported."_s), u"[%1] > Exported."_s.arg(date));
  const QString line = TFileLogger::FormatLine(later, u"x"_s);
  EXPECT_TRUE(line.startsWith(u'[' + date + u' ')) << line.toStdString();
  // Minutes and seconds are looked for, but not the hour: 14:05:06 may be written with 14 or, in a
  // 12-hour locale, with 2.
  EXPECT_TRUE(line.contains(u"05"_s) && line.contains(u"06"_s) && line.endsWith(u"] x"_s))
      << line.toStdString();
}

// The callback leaves the table list empty. ExportData then returns false after a single line,
// with no connection message, and calls neither of the two notifications.
TEST(ExportToolRun, EmptyTableListIsAnErrorWithoutConnecting) {
  QStringList lines;
  int notifications = 0;
  TOVLDataExport exporter(
      u"old.sqlite"_s, u"localhost"_s, u"ovl"_s, u"pw"_s, u"OVL"_s,
      [&lines](const QString& line) { lines << line; }, [&] { ++notifications; }, [&] { ++notifications; });
  EXPECT_FALSE(exporter.ExportData([](QStringList&) {}));
  EXPECT_EQ(lines, QStringList{u"Error occured > Tables for export not found."_s});
  EXPECT_EQ(notifications, 0);
}

// Exporting() must already be true when the first notification arrives and false again when the
// second does, even though this run fails at the unreachable target.
TEST(ExportToolRun, ExportingOnlyBetweenBeforeAndAfter) {
  const auto old = MakeSource(TTargetKind::StrictKeys);
  const QString source = old->Params().Database;
  QStringList events;
  // The callbacks need the exporter that is still being constructed, so they capture this pointer
  // by reference. It must be set before ExportData, which is what calls them.
  TOVLDataExport* self = nullptr;
  TOVLDataExport exporter(
      source, u"127.0.0.1:1"_s, u"ovl"_s, u"pw"_s, u"OVL"_s, [](const QString&) {},
      [&] { events << u"before %1"_s.arg(self->Exporting()); },
      [&] { events << u"after %1"_s.arg(self->Exporting()); });
  self = &exporter;
  EXPECT_FALSE(exporter.Exporting());
  EXPECT_FALSE(exporter.ExportData([](QStringList& tables) { tables = TOVLDataExport::DefaultTables(); }));
  // A bool formats as 1 or 0. The exact list also shows that each notification came once.
  EXPECT_EQ(events, (QStringList{u"before 1"_s, u"after 0"_s}));
  EXPECT_FALSE(exporter.Exporting());
}

// --- copies into PostgreSQL ------------------------------------------------------------------------

// The target: the client's own schema, or one with stricter keys (foreign keys that cannot be deferred,
// an ID generated always, a serial ID, NOT NULL names), and a connection to look at it.
class TTarget final {
 public:
  explicit TTarget(TTargetKind kind) : FDatabase(TDbBackend::PostgreSQL, kind == TTargetKind::ClientSchema) {
    if (kind == TTargetKind::StrictKeys)
      FDatabase.RunScript(ReadText(Fixture(u"target-strict-postgresql.sql"_s)));
    // Opened last, when the tables of either kind are in place.
    FConnection = FDatabase.Connect();
  }

  QStringList Arguments(const TOVLTestDatabase& source) const {
    const TDbConnectionParams& p = FDatabase.Params();
    return {u"/OldDataBasePath:"_s + source.Params().Database, u"/Server:%1:%2"_s.arg(p.Host).arg(p.Port),
            u"/Database:"_s + p.Database, u"/User:"_s + p.User, u"/Password:"_s + p.Password};
  }

  QSqlDatabase& Db() { return FConnection->Database(); }
  // Another client of the target.
  std::unique_ptr<TDbConnection> Connect() const { return FDatabase.Connect(); }

  // First column of the first row, or an invalid QVariant when there is none, which converts to 0
  // or an empty string. A failing statement fails the test but does not stop it. INSERT with
  // RETURNING works here too and does change the target.
  QVariant Value(const QString& sql) {
    QSqlQuery query(Db());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << query.lastError().text().toStdString();
    return query.next() ? query.value(0) : QVariant();
  }

  // The name is quoted because PostgreSQL folds unquoted names to lower case and would not find
  // "EventCard".
  qlonglong Count(const QString& table) {
    return Value(u"SELECT COUNT(*) FROM \"%1\""_s.arg(table)).toLongLong();
  }

  // The deferrability of every foreign key.
  QString Keys() {
    // One line per foreign key in a fixed order, such as "name:truefalse" for a key that can be
    // deferred but is not by default. A dropped or renamed key changes the text as well as a
    // changed setting.
    QStringList keys;
    QSqlQuery query(Db());
    EXPECT_TRUE(query.exec(
        u"SELECT conname, condeferrable, condeferred FROM pg_constraint WHERE contype = 'f' ORDER BY conname"_s));
    while (query.next())
      keys << u"%1:%2%3"_s.arg(query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString());
    return keys.join(u'\n');
  }

  // Everything a run might leave behind: rows per table, the keys, the sequence states.
  QString State() {
    // Compared as text before and after a run. It holds row counts, not row contents, so a test
    // that cares about a value has to read it separately.
    QStringList state;
    for (const QString& table : TOVLDataExport::DefaultTables())
      state << u"%1=%2"_s.arg(table).arg(Count(table));
    state << Keys();
    QSqlQuery query(Db());
    // PostgreSQL does not take back sequence values drawn by a transaction that is rolled back, so
    // a failed run could leave a trace here although every row count is the same.
    EXPECT_TRUE(query.exec(u"SELECT sequencename, last_value FROM pg_sequences ORDER BY sequencename"_s));
    while (query.next()) state << u"%1@%2"_s.arg(query.value(0).toString(), query.value(1).toString());
    return state.join(u'\n');
  }

 private:
  // The order of the two members matters: they are destroyed in reverse, so the connection goes
  // before the database it belongs to.
  TOVLTestDatabase FDatabase;
  std::unique_ptr<TDbConnection> FConnection;
};

class ExportToolPostgreSQL : public ::testing::TestWithParam<TTargetKind> {
 protected:
  // A skip in SetUp keeps the test body from running, so no TTarget is constructed without a
  // server.
  void SetUp() override {
    if (!TOVLTestDatabase::IsAvailable(TDbBackend::PostgreSQL)) GTEST_SKIP() << "OVL_TEST_PG_HOST not set";
  }
};

TEST_P(ExportToolPostgreSQL, NonEmptyTargetIsRefusedUnchanged) {
  TTarget target(GetParam());
  const auto source = MakeSource(GetParam());
  QSqlQuery insert(target.Db());
  ASSERT_TRUE(insert.exec(u"INSERT INTO \"EventCard\" (\"Description\") VALUES ('есть')"_s));
  // Taken after the insert, which itself adds a row and moves the ID sequence.
  const QString before = target.State();

  QTemporaryDir folder;
  const TRun run = RunTool(folder, target.Arguments(*source));
  EXPECT_EQ(run.ExitCode, 1);
  ASSERT_FALSE(run.Console.isEmpty());
  EXPECT_EQ(run.Console.last(), u"Error occured > Export is not available. Table [EventCard] isn't empty."_s);
  // The refusal comes before the copy is announced, not in the middle of it.
  EXPECT_FALSE(run.Console.contains(u"> Starting export..."_s));
  EXPECT_EQ(target.State(), before);
  EXPECT_EQ(target.Value(u"SELECT \"Description\" FROM \"EventCard\""_s).toString(), u"есть"_s);
}

// Follows one successful run through its report, the copied values, the keys and the IDs handed
// out afterwards. The expected values are those of the fixture rows.
TEST_P(ExportToolPostgreSQL, CopiesEveryTableWithIdsAndTypes) {
  TTarget target(GetParam());
  const auto source = MakeSource(GetParam());
  const QString keysBefore = target.Keys();

  QTemporaryDir folder;
  const TRun run = RunTool(folder, target.Arguments(*source));
  // Stops here on failure, since nothing below means anything without a finished copy; the console
  // is printed to show why.
  ASSERT_EQ(run.ExitCode, 0) << run.Console.join(u'\n').toStdString();

  // The copy report: every table in order with the rows written and the rows the source held.
  const QHash<QString, int> rows = {{u"EnergyObject"_s, 3},
                                    {u"EnergyObjectType"_s, 2},
                                    {u"EquipmentGroup"_s, 2},
                                    {u"Estimation"_s, 2},
                                    {u"EventCard"_s, 2},
                                    {u"Execution"_s, 1},
                                    {u"Organization"_s, 2},
                                    {u"OrganizationType"_s, 1},
                                    {u"PanelName"_s, 1},
                                    {u"PrimaryEquipment"_s, 2},
                                    {u"PrimaryEquipment_DispatchersAuthority"_s, 1},
                                    {u"PrimaryEquipment_EnergyObject"_s, 3},
                                    {u"PrimaryEquipment_TechnologicalAuthority"_s, 1},
                                    {u"RegistrationGroup"_s, 1},
                                    {u"SecondEquipment"_s, 1},
                                    {u"SecondEquipment_DispatchersAuthority"_s, 1},
                                    {u"SecondEquipment_TechnologicalAuthority"_s, 1},
                                    {u"SecondEquipmentCard"_s, 1},
                                    {u"SecondEquipmentNames"_s, 1},
                                    {u"ShortCircuit"_s, 1},
                                    {u"ShortCircuitForm"_s, 1},
                                    {u"ShortCircuitPlace"_s, 1},
                                    {u"StaffCulpability"_s, 2},
                                    {u"TechnicalReason"_s, 1},
                                    {u"TESNEnterprise"_s, 1},
                                    {u"Voltage"_s, 2}};
  QStringList expected = {u"> Starting export..."_s, QString()};
  for (const QString& table : TOVLDataExport::DefaultTables()) {
    // The second argument fills both places of %2, giving for instance "> Voltage exported (2 from
    // 2).": every row read was also written.
    expected << u"> %1 exporting..."_s.arg(table)
             << u"> %1 exported (%2 from %2)."_s.arg(table).arg(rows[table]);
    EXPECT_EQ(target.Count(table), rows[table]) << table.toStdString();
  }
  expected << QString() << u"> Referential integrity applying ..."_s << u"> Referential integrity applyed."_s
           << QString() << u"> Exported."_s;
  // The connection lines before this point depend on the server and are left out; from here on the
  // report must match to the last line.
  const qsizetype start = run.Console.indexOf(u"> Starting export..."_s);
  ASSERT_GE(start, 0);
  EXPECT_EQ(run.Console.mid(start), expected);
  EXPECT_EQ(run.Console, run.LogMessages.mid(6));
  // Nothing follows the result, on neither channel.
  EXPECT_EQ(run.Errors, QStringList());

  // IDs with their gaps, forward and tree references intact, blanks for empty texts.
  QSqlQuery query(target.Db());
  ASSERT_TRUE(
      query.exec(u"SELECT \"ID\", \"Name\", \"Identifier\", \"GUID\", \"EnergyObjectTypeID\" "
                 "FROM \"EnergyObject\" ORDER BY \"ID\""_s));
  QStringList energyObjects;
  while (query.next()) {
    QStringList fields;
    // NULL is spelt out so that it can't be confused with the single blank that replaces an empty
    // text, as in the row with ID 12.
    for (int i = 0; i < 5; ++i) fields << (query.isNull(i) ? u"NULL"_s : query.value(i).toString());
    energyObjects << fields.join(u'|');
  }
  EXPECT_EQ(energyObjects,
            (QStringList{u"3|ПС 110 кВ Северная|ПС-С|{8E1F3A52-6C0B-4D8E-9A1B-2C3D4E5F6071}|2"_s,
                         u"7|ТЭЦ-2|ТЭЦ2|NULL|2"_s, u"12| | |NULL|NULL"_s}));
  ASSERT_TRUE(
      query.exec(u"SELECT \"PrimaryEquipmentID\", \"EnergyObjectID\" FROM \"PrimaryEquipment_EnergyObject\" "
                 "ORDER BY 1, 2"_s));
  QStringList links;
  while (query.next()) links << query.value(0).toString() + u'-' + query.value(1).toString();
  EXPECT_EQ(links, (QStringList{u"5-3"_s, u"5-7"_s, u"6-3"_s}));

  // Values keep their types: exact doubles, booleans from 0/1, moments to the millisecond.
  query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  ASSERT_TRUE(query.exec(u"SELECT \"Value\" FROM \"Voltage\" WHERE \"ID\" = 6"_s));
  ASSERT_TRUE(query.next());
  // The sum is not exactly 0.3 but 0.30000000000000004. A copy that passed through text with 15
  // digits would arrive as 0.3, and comparing the bytes shows that.
  const double sum = 0.1 + 0.2;
  const double copied = query.value(0).toDouble();
  EXPECT_EQ(std::memcmp(&copied, &sum, sizeof sum), 0) << copied;
  ASSERT_TRUE(
      query.exec(u"SELECT \"Timestamp\", \"ExternalNumber\", \"Description\", \"LetterTitle\", "
                 "\"NeedCorrect\", \"RepeatedActionProcessed\", \"PrimaryEquipmentID\" "
                 "FROM \"EventCard\" ORDER BY \"ID\""_s));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toDateTime(), QDateTime(QDate(2019, 5, 17), QTime(13, 45, 12, 345)));
  EXPECT_EQ(query.value(1).toString(), u"ВЛ-110 №5"_s);
  EXPECT_EQ(query.value(2).toString(), u" "_s);
  EXPECT_EQ(query.value(3).toString(), u" "_s);
  EXPECT_EQ(query.value(4), QVariant(true));
  EXPECT_EQ(query.value(5), QVariant(false));
  EXPECT_EQ(query.value(6).toInt(), 6);
  ASSERT_TRUE(query.next());
  // The second card refers to no equipment; the missing reference must stay NULL and not turn into
  // 0.
  EXPECT_TRUE(query.isNull(6));
  EXPECT_EQ(target.Value(u"SELECT \"StopDate\" IS NULL FROM \"SecondEquipment\""_s), QVariant(true));

  // The foreign keys are as they were.
  EXPECT_EQ(target.Keys(), keysBefore);

  // A client inserting afterwards gets the next free ID, whatever kind of identity column.
  EXPECT_EQ(
      target.Value(u"INSERT INTO \"EnergyObject\" (\"Name\") VALUES ('Новая') RETURNING \"ID\""_s).toInt(),
      13);
  // Rows written with explicit IDs do not move a PostgreSQL sequence by themselves, so the run has
  // to set it past the highest copied ID. Energy objects end at 12 and continue with 13; event
  // cards end at 21 and continue with 22.
  EXPECT_EQ(target.Value(u"INSERT INTO \"EventCard\" (\"Description\") VALUES ('Новая') RETURNING \"ID\""_s)
                .toInt(),
            22);
  EXPECT_EQ(target.Value(u"INSERT INTO \"Estimation\" (\"Name\") VALUES ('Н') RETURNING \"ID\""_s).toInt(),
            3);
}

// A run that fails, while copying or at the final reference check, leaves the target exactly as it
// was, so that the same run can be repeated once the old database is mended.
TEST_P(ExportToolPostgreSQL, FailedRunLeavesTargetUnchanged) {
  // Extra spoils the source after the fixture rows are in. Error need only occur somewhere in the
  // last console line, because server messages carry further text around it.
  struct TCase {
    const char* Name;
    QString Extra;
    QString Error;
  };
  // SQLite makes such sources possible: it stores text or a fraction in a column declared as
  // integer, and does not enforce foreign keys unless told to. In the dangling case the energy
  // objects are 3, 7 and 12, so 99 refers to nothing.
  const TCase cases[] = {
      {"value refused while copying", u"UPDATE \"ShortCircuit\" SET \"ShortCircuitCount\" = 'два';"_s,
       u"[EOVLExportDatabaseError] ERROR:  invalid input syntax for type integer"_s},
      {"dangling reference found at the end",
       u"INSERT INTO \"PrimaryEquipment_EnergyObject\" (\"PrimaryEquipmentID\", \"EnergyObjectID\") "
       "VALUES (6, 99);"_s,
       u"violates foreign key constraint"_s},
      {"column the target lacks", u"ALTER TABLE \"Voltage\" ADD COLUMN \"Extra\" TEXT;"_s,
       u"[EOVLExportError] Column [Extra] of table [Voltage] not found in the target database."_s},
      {"fraction where an integer belongs", u"UPDATE \"ShortCircuit\" SET \"ShortCircuitCount\" = 2.5;"_s,
       u"[EOVLExportError] Value [2.5] can't be written to column [ShortCircuitCount] of table [ShortCircuit]."_s},
      // The driver would read the bytes as "A\uFFFD\uFFFDB".
      {"text that is not UTF-8",
       u"UPDATE \"EventCard\" SET \"Description\" = CAST(X'41FFFE42' AS TEXT) WHERE \"ID\" = 21;"_s,
       u"[EOVLExportError] Text in column [Description] of table [EventCard], row ID 21, isn't valid UTF-8: "
       "it can't be copied unchanged."_s},
      // The server would only say "unterminated quoted string".
      {"text with NUL",
       u"UPDATE \"EventCard\" SET \"Description\" = CAST(X'410042' AS TEXT) WHERE \"ID\" = 21;"_s,
       u"[EOVLExportError] Text in column [Description] of table [EventCard], row ID 21, contains the "
       u"character "
       "with code 0, which the server can't store: it can't be copied unchanged."_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new target for each case, as the repeated run at the end fills it.
    TTarget target(GetParam());
    const auto broken = MakeSource(GetParam(), c.Extra);
    const QString before = target.State();

    QTemporaryDir folder;
    const TRun run = RunTool(folder, target.Arguments(*broken));
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_FALSE(run.Console.isEmpty());
    EXPECT_TRUE(run.Console.last().startsWith(u"Error occured > ["_s)) << run.Console.last().toStdString();
    EXPECT_TRUE(run.Console.last().contains(c.Error)) << run.Console.last().toStdString();
    EXPECT_FALSE(run.Console.contains(u"> Exported."_s));
    // The driver's complaints about statements it could not free would hide the error.
    EXPECT_EQ(run.Errors, QStringList());
    EXPECT_EQ(target.State(), before);

    const auto mended = MakeSource(GetParam());
    // The tool refuses a target with rows in it, so success here also shows that the failed run
    // left none.
    EXPECT_EQ(RunTool(folder, target.Arguments(*mended)).ExitCode, 0);
  }
}

// A damaged file may answer every SELECT of the copy; the check of the whole file refuses it before the
// target is reached.
TEST_P(ExportToolPostgreSQL, DamagedSourceIsRefused) {
  TTarget target(GetParam());
  // The damaged table is not one of those copied, so the copy alone would not notice.
  const auto source = MakeSource(GetParam(),
                                 u"CREATE TABLE \"Spare\" (\"ID\" INTEGER PRIMARY KEY, \"Note\" TEXT);"
                                 "INSERT INTO \"Spare\" VALUES (1, 'x');"_s);
  const QString path = source->Params().Database;
  qint64 offset = 0;
  {
    // The scope ends the connection before the file is changed behind SQLite's back.
    const auto connection = source->Connect();
    QSqlQuery query = connection->Exec(u"SELECT rootpage FROM sqlite_master WHERE name = 'Spare'"_s);
    ASSERT_TRUE(query.next());
    const qint64 root = query.value(0).toLongLong();
    query = connection->Exec(u"PRAGMA page_size"_s);
    ASSERT_TRUE(query.next());
    // SQLite numbers its pages from 1, so page 5 with a page size of 4096 starts at byte 4 * 4096
    // = 16384.
    offset = (root - 1) * query.value(0).toLongLong();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(offset));
  // Overwrites the start of the table's root page, where SQLite keeps the page type; 0xFF is not a
  // valid type. The file header and the copied tables stay intact.
  file.write(QByteArray(8, '\xFF'));
  // Closed before the run, so the damage is on disk when the tool opens the file.
  file.close();
  const QString before = target.State();

  QTemporaryDir folder;
  const TRun run = RunTool(folder, target.Arguments(*source));
  EXPECT_EQ(run.ExitCode, 1);
  ASSERT_FALSE(run.Console.isEmpty());
  EXPECT_TRUE(run.Console.last().startsWith(
      u"Error occured > [EOVLExportError] Old database [%1] is damaged: "_s.arg(path)))
      << run.Console.last().toStdString();
  // No attempt to reach the target was announced, so the source was refused first.
  EXPECT_FALSE(run.Console.contains(u"> SQL Express Connecting..."_s));
  EXPECT_EQ(target.State(), before);
}

// A source another program is writing to is named locked, not damaged.
TEST_P(ExportToolPostgreSQL, LockedSourceIsNamedLocked) {
  TTarget target(GetParam());
  const auto source = MakeSource(GetParam());
  const auto writer = source->Connect();
  // Keeps other connections from reading the file while the transaction is open. RunTool returns
  // only after the tool has ended, so the lock covers the whole run.
  writer->Exec(u"BEGIN EXCLUSIVE"_s);
  const QString before = target.State();

  QTemporaryDir folder;
  const TRun run = RunTool(folder, target.Arguments(*source));
  writer->Exec(u"ROLLBACK"_s);
  EXPECT_EQ(run.ExitCode, 1);
  ASSERT_FALSE(run.Console.isEmpty());
  EXPECT_EQ(run.Console.last(),
            u"Error occured > [EOVLExportError] Old database [%1] is locked by another "
            "program: close it and run the export again."_s.arg(source->Params().Database));
  EXPECT_EQ(target.State(), before);
}

// Two runs started together into one empty target: the second waits for the first and is then refused,
// whether it copies another source or the same one.
TEST_P(ExportToolPostgreSQL, ConcurrentRunsIntoOneTargetCopyOnce) {
  struct TCase {
    const char* Name;
    bool SameSource;
  };
  for (const TCase& c : {TCase{"two sources", false}, TCase{"one source twice", true}}) {
    SCOPED_TRACE(c.Name);
    TTarget target(GetParam());
    const auto first = MakeSource(GetParam());
    // The other source has no fixture rows, only one row in Execution with ID 5, which makes it
    // possible to tell afterwards whose rows arrived. With one source for both runs it stays null.
    auto second = c.SameSource ? nullptr : MakeSource(GetParam(), QString(), false);
    if (second)
      second->RunScript(
          u"INSERT INTO \"Execution\" (\"ID\", \"Name\", \"Identifier\") "
          "VALUES (5, 'Электромеханическое', 'ЭМ');"_s);
    // Refers to an object owned by one of the two pointers above, both of which live until the end
    // of the case.
    const TOVLTestDatabase& secondSource = second ? *second : *first;

    // Both runs are held at the target until both have reached it, so that they truly meet there.
    const auto holder = target.Connect();
    QSqlQuery hold(holder->Database());
    ASSERT_TRUE(hold.exec(u"BEGIN"_s));
    // LOCK TABLE lasts until the transaction ends, hence the BEGIN before it. This mode conflicts
    // with itself and with writers but lets plain SELECTs through, so a run is stopped only when
    // it asks for a conflicting lock.
    ASSERT_TRUE(hold.exec(u"LOCK TABLE \"EnergyObject\" IN SHARE ROW EXCLUSIVE MODE"_s));
    QTemporaryDir firstFolder;
    QTemporaryDir secondFolder;
    // Started without waiting for the end: RunTool would block here, as neither run can finish
    // while the lock is held.
    const auto firstRun = StartTool(firstFolder, target.Arguments(*first));
    const auto secondRun = StartTool(secondFolder, target.Arguments(secondSource));
    QSqlQuery waiting(target.Db());
    int waitingRuns = 0;
    // At most 300 rounds of 50 ms, about 15 seconds, and fewer once both runs are waiting.
    for (int attempt = 0; attempt < 300 && waitingRuns < 2; ++attempt) {
      QThread::msleep(50);
      // Counts sessions of the tool in this database that wait for a lock. The application name
      // leaves out other sessions that carry a different one.
      ASSERT_TRUE(
          waiting.exec(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND application_name = 'ovlexport' AND wait_event_type = 'Lock'"_s));
      waitingRuns = waiting.next() ? waiting.value(0).toInt() : 0;
    }
    // Only an EXPECT, so that even after a timeout the lock is released and both processes are
    // brought to an end.
    EXPECT_EQ(waitingRuns, 2);
    // Must come before FinishTool, which would otherwise wait for runs that can't go on.
    ASSERT_TRUE(hold.exec(u"COMMIT"_s));

    const TRun runs[] = {FinishTool(firstFolder, *firstRun), FinishTool(secondFolder, *secondRun)};
    // Either run may win the lock, so the checks go by result, not by start order. If neither
    // succeeded this gives 1, and the next line reports the failure.
    const int copied = runs[0].ExitCode == 0 ? 0 : 1;
    EXPECT_EQ(runs[copied].ExitCode, 0);
    EXPECT_EQ(runs[1 - copied].ExitCode, 1);
    ASSERT_FALSE(runs[1 - copied].Console.isEmpty());
    EXPECT_TRUE(
        runs[1 - copied].Console.last().startsWith(u"Error occured > Export is not available. Table ["_s))
        << runs[1 - copied].Console.last().toStdString();
    EXPECT_TRUE(runs[1 - copied].Console.last().endsWith(u"] isn't empty."_s));
    // The target holds the rows of one source only.
    const bool firstWon = c.SameSource || copied == 0;
    EXPECT_EQ(target.Count(u"EnergyObject"_s), firstWon ? 3 : 0);
    // A mixture of the two sources would give both IDs in one text, such as "1,5".
    EXPECT_EQ(target.Value(u"SELECT string_agg(\"ID\"::text, ',') FROM \"Execution\""_s).toString(),
              firstWon ? u"1"_s : u"5"_s);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportToolPostgreSQL,
                         ::testing::Values(TTargetKind::ClientSchema, TTargetKind::StrictKeys),
                         [](const ::testing::TestParamInfo<TTargetKind>& AInfo) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the texts of PrintTo, which contain a blank, can't be used.
                           return AInfo.param == TTargetKind::ClientSchema ? "ClientSchema" : "StrictKeys";
                         });

}  // namespace
