/*
 * Checks that exceptions are written to a log at the moment they are thrown, and a second time
 * with the whole stack when they end up in the application's handler. A logger that keeps its
 * entries in memory stands at the end of the chain, and a message sink catches the box the user
 * would see. Lists of ignored and refusal classes change what is logged. They are global, so the
 * tests that add a class also remove it.
 */
#include "Common/ExceptionLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "platform/messages/OVLMessageService.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

// External linkage, so the stack names it.
__attribute__((noinline)) void RaiseForeignKey() {
  // The stack checks search for this function's name, so the throw has to stay in a function of
  // its own that is not inlined.
  throw EOVLDBForeignKeyConstraint(QStringLiteral("Запись используется"));
}

namespace {

class TMemoryLogger final : public ILogger {
 public:
  void Log(const QString& AMessage) override { Entries.append(AMessage); }
  QStringList Entries;
};

class ExceptionLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ignored classes are shared by the whole program, so TearDown takes this one out again.
    TExceptionTracker::AddIgnoredExceptionClass(EOVLDBUniqueConstraint::ClassInfo());
    FLogger = std::make_shared<TMemoryLogger>();
    FExceptionLogger = std::make_unique<TExceptionLogger>(FLogger);
  }
  void TearDown() override {
    // The exception logger goes first, so nothing more is logged while the rest is taken down.
    FExceptionLogger.reset();
    TExceptionTracker::RemoveIgnoredExceptionClass(EOVLDBUniqueConstraint::ClassInfo());
  }
  // Held here as well as by the exception logger, so that tests can read the entries.
  std::shared_ptr<TMemoryLogger> FLogger;
  std::unique_ptr<TExceptionLogger> FExceptionLogger;
};

}  // namespace

TEST_F(ExceptionLog, RaisedExceptionIsLoggedWithClassMessageAndTwoStackLines) {
  try {
    RaiseForeignKey();
  } catch (const EOVLDBForeignKeyConstraint& e) {
    EXPECT_FALSE(e.Stack().IsEmpty());
  }
  // The entry was written by the throw itself, since the handler above logs nothing.
  ASSERT_EQ(FLogger->Entries.size(), 1);
  const QStringList lines = FLogger->Entries[0].split(QStringLiteral("\r\n"));
  // One header line and two stack frames, joined by CR LF.
  ASSERT_EQ(lines.size(), 3) << qPrintable(FLogger->Entries[0]);
  EXPECT_EQ(lines[0],
            QStringLiteral("Возбуждено исключение:EOVLDBForeignKeyConstraint:  Запись используется"));
  // The innermost frame is the function with the throw statement, not the tracker.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    "))) << qPrintable(lines[1]);
  EXPECT_TRUE(lines[1].contains(QStringLiteral("RaiseForeignKey"))) << qPrintable(lines[1]);
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("    ")));
}

TEST_F(ExceptionLog, IgnoredAndThreadNamingExceptionsAreNotLogged) {
  try {
    throw EOVLDBUniqueConstraint(QStringLiteral("Имя уже существует."));
  } catch (const Exception&) {
  }
  try {
    // This is a plain Exception, which the fixture does not ignore, so it is the message text that
    // keeps it out of the log.
    throw Exception(QStringLiteral("Exception 406D1388 at thread start"));
  } catch (const Exception&) {
  }
  EXPECT_TRUE(FLogger->Entries.isEmpty());
}

TEST_F(ExceptionLog, ForeignExceptionsAreLoggedWithTheirTypeName) {
  try {
    // The type is not derived from Exception, so this shows that throws of other types are logged
    // too.
    throw std::out_of_range("index 5");
  } catch (const std::exception&) {
  }
  ASSERT_EQ(FLogger->Entries.size(), 1);
  EXPECT_TRUE(FLogger->Entries[0].startsWith(
      QStringLiteral("Возбуждено исключение:std::out_of_range:  index 5\r\n    ")));
}

TEST_F(ExceptionLog, UnhandledExceptionIsLoggedWithWholeStackThenShown) {
  TScopedMessageSink sink;
  try {
    RaiseForeignKey();
  } catch (...) {
    // Has to be called inside the catch block, because it works on the exception being handled at
    // that moment.
    TApplicationExceptions::HandleCurrentException();
  }
  // Entry 0 comes from the throw and entry 1 from the handler, so an unhandled exception is logged
  // twice.
  ASSERT_EQ(FLogger->Entries.size(), 2);
  const QStringList lines = FLogger->Entries[1].split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0],
            QStringLiteral("Необработанное исключение:EOVLDBForeignKeyConstraint:  Запись используется"));
  EXPECT_GT(lines.size(), 3);  // the whole stack down to main
  // The box gets the bare message, without the class name or the stack.
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, QStringLiteral("Запись используется"));
  EXPECT_EQ(sink->Messages()[0].Caption, QStringLiteral("VOR"));
  EXPECT_EQ(sink->Messages()[0].Icon, TMessageIcon::Error);
}

// A typed value refused with a box is one line, also when no handler caught it; a fault keeps its stack.
TEST_F(ExceptionLog, ARefusalIsOneLineAndAFaultKeepsItsStack) {
  // From here on this class counts as refused input. The list is global, so the last line of the
  // test removes the class again.
  TExceptionTracker::AddRefusalExceptionClass(EBaseClassifierItem::ClassInfo());
  TScopedMessageSink sink;
  try {
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать энергообъект\r\nи заводское наименование"));
  } catch (...) {
    TApplicationExceptions::HandleCurrentException();
  }
  // Throwing and handling together leave a single entry. The line break inside the message becomes
  // a space in the log, while the box below keeps it.
  EXPECT_EQ(
      FLogger->Entries,
      QStringList{QStringLiteral(
          "Отклонён ввод:EBaseClassifierItem:  Необходимо задать энергообъект и заводское наименование")});
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text,
            QStringLiteral("Необходимо задать энергообъект\r\nи заводское наименование"));

  FLogger->Entries.clear();
  try {
    // This class is not on the refusal list, so it still gives two entries, the second with more
    // than the header and two frames.
    RaiseForeignKey();
  } catch (...) {
    TApplicationExceptions::HandleCurrentException();
  }
  ASSERT_EQ(FLogger->Entries.size(), 2);
  EXPECT_GT(FLogger->Entries[1].split(QStringLiteral("\r\n")).size(), 3);
  TExceptionTracker::RemoveRefusalExceptionClass(EBaseClassifierItem::ClassInfo());
}

TEST(ExceptionLogFormat, EmptyStackLeavesAnEmptyStackPart) {
  // The separator and the indent of four spaces are written even when there are no frames, so the
  // entry ends in blanks.
  EXPECT_EQ(TExceptionLogger::FormatEntry(QStringLiteral("Возбуждено исключение:"), QStringLiteral("EFoo"),
                                          QStringLiteral("text"), 2, TStackTrace()),
            QStringLiteral("Возбуждено исключение:EFoo:  text\r\n    "));
}

TEST(ExceptionLogLifetime, NothingIsLoggedAfterTheLoggerIsFreedAndTheDefaultHandlerShows) {
  // Kept by the test beyond the life of the exception logger, so its entries can still be read at
  // the end.
  auto logger = std::make_shared<TMemoryLogger>();
  { TExceptionLogger exceptionLogger(logger); }
  TScopedMessageSink sink;
  try {
    RaiseForeignKey();
  } catch (...) {
    // Showing the message does not depend on an exception logger: with none left the box still
    // appears, and only the log stays empty.
    TApplicationExceptions::HandleCurrentException();
  }
  EXPECT_TRUE(logger->Entries.isEmpty());
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, QStringLiteral("Запись используется"));
}
