/*
 * Exercises TMemoryIniFile, which loads a whole file in its constructor, keeps edits in memory and
 * touches the disk again only in UpdateFile. Loading drops comments and padding, so a saved file
 * is a normalised form of what was read. When another process holds the file, load and save try
 * several times and then show a Retry/Cancel box. The tests answer it through a message sink,
 * while TLockHolderProcess supplies the lock.
 */
#include "settings/SettingsTestSupport.h"

#include "Common/MemoryIniFileU.h"

#include "platform/messages/OVLMessageService.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString KLockCaption = u"Сохранение настроек клиента"_s;

// The box text is compared whole, so spaces and line breaks count as well as the words.
QString LockText(const QString& AFileName) {
  return u"Невозможно сохранить настройки клиента в файл настроек \""_s + AFileName +
         u"\".\r\nФайл настроек используется другим экземпляром ПК \"Тэкрон.\"\r\n"
         u"Нажите \"Повторить\" чтобы попробовать сохранить настройки клиента еще раз или \r\n"
         u"нажмите \"Отмена\" для отмены сохранения настроек и завершения работы."_s;
}

// A message sink that runs a callback for every box and answers what the callback says.
class TCallbackSink final : public IMessageSink {
 public:
  explicit TCallbackSink(std::function<TMessageAnswer(const TMessage&)> AOnShow)
      : FOnShow(std::move(AOnShow)) {}
  // The message is stored before the callback runs, and the callback runs while the caller still
  // waits for its answer. A test can therefore change the outside state, such as releasing a lock,
  // as if the box were open.
  TMessageAnswer Show(const TMessage& AMessage) override {
    FMessages.append(AMessage);
    return FOnShow(AMessage);
  }
  QList<TMessage> FMessages;

 private:
  std::function<TMessageAnswer(const TMessage&)> FOnShow;
};

class MemoryIniFileTest : public ::testing::Test {
 protected:
  // The retry pause belongs to the class, not to one object. It is cut to 10 ms so that the lock
  // tests run quickly, and the former value is put back in TearDown for whatever runs next.
  void SetUp() override {
    FOldInterval = TMemoryIniFile::LockRetryInterval();
    TMemoryIniFile::SetLockRetryInterval(10);
  }
  void TearDown() override { TMemoryIniFile::SetLockRetryInterval(FOldInterval); }
  QString Path(const QString& AName = u"ClientSettings.ini"_s) const { return FDir.filePath(AName); }

  QTemporaryDir FDir;
  TScopedMessageSink FSink;
  int FOldInterval = 1000;
};

TEST_F(MemoryIniFileTest, ParserTrimsDropsAndSavesTheRest) {
  // Covers what the parser meets outside the plain form: a key before the first section, comments,
  // padding, a line without an equals sign, a repeated section, and an empty section name with an
  // empty key.
  WriteFileBytes(Path(),
                 "orphan=1\r\n; comment\r\n\r\n[  Grid View  ]\r\n   Width  =  120  \r\n\tjust text\r\n"
                 "; another\r\n[Grid View]\r\nWidth=999\r\n[]\r\n=v\r\n");
  TMemoryIniFile ini(Path());
  EXPECT_EQ(ini.ReadSections(), (QStringList{u"Grid View"_s, u"Grid View"_s, QString()}));
  EXPECT_EQ(ini.ReadString(u"grid view"_s, u"WIDTH"_s, {}), u"120"_s);  // the first section wins
  // A line without an equals sign counts as an entry with an empty name here, while
  // ReadSectionValues returns its text.
  EXPECT_EQ(ini.ReadSection(u"Grid View"_s), (QStringList{u"Width"_s, QString()}));
  EXPECT_EQ(ini.ReadSectionValues(u"Grid View"_s), (QStringList{u"Width=120"_s, u"just text"_s}));
  EXPECT_EQ(ini.ReadString(QString(), QString(), u"d"_s), u"v"_s);

  ASSERT_TRUE(ini.UpdateFile());
  // Comments, the orphan key and the padding are gone, each section ends with a blank line, and
  // the CRLF of the source has become a plain LF.
  EXPECT_EQ(ReadFileBytes(Path()),
            "[Grid View]\nWidth=120\njust text\n\n[Grid View]\nWidth=999\n\n[]\n=v\n\n");
  EXPECT_FALSE(FSink->Messages().size());
}

TEST_F(MemoryIniFileTest, EditsInMemoryAndAShorterSave) {
  // The first save is shorter than this text, so any tail of the old content left in the file
  // would show in the comparison.
  WriteFileBytes(Path(), "[A]\nk1=a rather long value that makes the file long\nk2=2\n[B]\nx=1\n");
  TMemoryIniFile ini(Path());
  // Spaces around a value stay in memory and are written out, but the next load trims them, which
  // is why the second object reads "kept as given".
  ini.WriteString(u"a"_s, u"K2"_s, u"  kept as given  "_s);
  ini.WriteString(u"C"_s, u"new"_s, u"3"_s);
  ini.DeleteKey(u"A"_s, u"k1"_s);
  ini.DeleteKey(u"A"_s, u"missing"_s);
  ini.EraseSection(u"b"_s);
  ini.EraseSection(u"missing"_s);
  EXPECT_EQ(ini.ReadString(u"A"_s, u"k2"_s, {}), u"  kept as given  "_s);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(Path()), "[A]\nK2=  kept as given  \n\n[C]\nnew=3\n\n");

  TMemoryIniFile again(Path());
  EXPECT_EQ(again.ReadString(u"A"_s, u"K2"_s, {}), u"kept as given"_s);
  EXPECT_EQ(again.ReadInteger(u"C"_s, u"new"_s, 0), 3);
  EXPECT_TRUE(again.SectionExists(u"c"_s));

  again.Clear();
  EXPECT_TRUE(again.ReadSections().isEmpty());
  // AddSection does not look for an existing name, so two calls make two sections.
  again.AddSection(u"Empty"_s);
  again.AddSection(u"Empty"_s);
  ASSERT_TRUE(again.UpdateFile());
  EXPECT_EQ(ReadFileBytes(Path()), "[Empty]\n\n[Empty]\n\n");
}

TEST_F(MemoryIniFileTest, MissingFileLoadsEmptyAndSaveCreatesIt) {
  TMemoryIniFile ini(Path(u"new.ini"_s), TIniEncoding::Utf8);
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  // Loading must not create the file; only UpdateFile does.
  EXPECT_FALSE(QFile::exists(Path(u"new.ini"_s)));
  ini.WriteInteger(u"CustomEditValuesFormWidth"_s, u"TOVLEditForm"_s, 320);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(Path(u"new.ini"_s)),
            "\xEF\xBB\xBF[CustomEditValuesFormWidth]\nTOVLEditForm=320\n\n");

  // With a blank file name there is nowhere to save, and UpdateFile answers false.
  TMemoryIniFile blank(u"  "_s);
  EXPECT_FALSE(blank.UpdateFile());
}

TEST_F(MemoryIniFileTest, EncodingsDetectedAndKept) {
  struct {
    const char* Fixture;
    TIniEncoding Found;
    // The saved text starts with a bracket, not with the fixture's comment line, because loading
    // dropped the comments.
    QByteArray SavedStart;
  } const cases[] = {
      {"utf16le-bom.ini", TIniEncoding::Utf16LE, QByteArray("\xFF\xFE[\0", 4)},
      {"utf16be-bom.ini", TIniEncoding::Utf16BE, QByteArray("\xFE\xFF\0[", 4)},
      {"utf8-bom.ini", TIniEncoding::Utf8, QByteArray("\xEF\xBB\xBF[")},
      {"windows1251.ini", TIniEncoding::Ansi, QByteArray("[")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const QString path = Path(QString::fromLatin1(c.Fixture));
    ASSERT_TRUE(QFile::copy(FixturePath(QString::fromLatin1(c.Fixture)), path));
    TMemoryIniFile ini(path);
    EXPECT_EQ(ini.Encoding(), c.Found);
    EXPECT_EQ(ini.ReadString(u"ReportSettings"_s, u"Executor"_s, {}), u"Иванов И.И."_s);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(ReadFileBytes(path).startsWith(c.SavedStart));
    TMemoryIniFile again(path);
    EXPECT_EQ(again.ReadString(u"ReportSettings"_s, u"Executor"_s, {}), u"Иванов И.И."_s);
  }

  // A given encoding is used as it is, and SaveToStream writes the same bytes as the file.
  TMemoryIniFile utf8(Path(u"utf8-bom.ini"_s), TIniEncoding::Utf8);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(utf8.SaveToStream(buffer));
  // The loop above has already saved this file in normalised form, so loading it and streaming it
  // out gives the same bytes again.
  EXPECT_EQ(buffer.data(), ReadFileBytes(Path(u"utf8-bom.ini"_s)));
}

TEST_F(MemoryIniFileTest, CancelledLoadLeavesEmptyContentAndNeverSavesOver) {
  const QByteArray original = "[Layout]\nColumns=5\n";
  WriteFileBytes(Path(), original);
  TLockHolderProcess holder(Path());
  ASSERT_TRUE(holder.Locked());

  // The answer has to be set before the object is built, since the constructor loads the file and
  // shows the box.
  FSink->SetNextAnswer(TMessageAnswer::Cancel);
  TMemoryIniFile ini(Path());
  ASSERT_EQ(FSink->Messages().size(), 1);
  const TMessage& box = FSink->Messages().at(0);
  EXPECT_EQ(box.Icon, TMessageIcon::Error);
  EXPECT_EQ(box.Buttons, TMessageButtons::RetryCancel);
  EXPECT_EQ(box.Caption, KLockCaption);
  EXPECT_EQ(box.Text, LockText(Path()));
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  EXPECT_TRUE(ini.LoadCancelled());

  // With the lock gone, the refusal that follows can come only from the cancelled load. Saving
  // then would replace the user's layout with content that never included it.
  holder.Release();
  ini.WriteString(u"Layout"_s, u"Columns"_s, u"1"_s);
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(Path()), original);
  EXPECT_EQ(FSink->Messages().size(), 1);

  ini.LoadValues();  // a later load that works makes saving possible again
  EXPECT_FALSE(ini.LoadCancelled());
  // The new load replaces the memory, so the "1" written above is gone and the file's 5 is back.
  EXPECT_EQ(ini.ReadString(u"Layout"_s, u"Columns"_s, {}), u"5"_s);
}

TEST_F(MemoryIniFileTest, RetryWaitsForTheOtherProcess) {
  WriteFileBytes(Path(), "[Layout]\nColumns=5\n");
  TMemoryIniFile::SetLockRetryInterval(50);
  auto holder = std::make_unique<TLockHolderProcess>(Path());
  ASSERT_TRUE(holder->Locked());

  QElapsedTimer timer;
  qint64 elapsedAtBox = 0;
  // The lock is released inside the callback, so the attempt after Retry succeeds and one box is
  // enough.
  auto sink = std::make_shared<TCallbackSink>([&](const TMessage&) {
    elapsedAtBox = timer.elapsed();
    holder->Release();  // the other instance ends while the box is up
    return TMessageAnswer::Retry;
  });
  TMessageService::SetSink(sink);
  // The clock starts just before the constructor, because the waiting happens inside it.
  timer.start();
  TMemoryIniFile ini(Path());
  EXPECT_EQ(sink->FMessages.size(), 1);
  EXPECT_GE(elapsedAtBox, 4 * 50);  // four attempts, each followed by the pause
  EXPECT_EQ(ini.ReadString(u"Layout"_s, u"Columns"_s, {}), u"5"_s);

  // Locked at save time: Cancel leaves the file as it was and raises nothing.
  holder = std::make_unique<TLockHolderProcess>(Path());
  ASSERT_TRUE(holder->Locked());
  auto cancel = std::make_shared<TCallbackSink>([](const TMessage&) { return TMessageAnswer::Cancel; });
  TMessageService::SetSink(cancel);
  ini.WriteString(u"Layout"_s, u"Columns"_s, u"6"_s);
  EXPECT_FALSE(ini.UpdateFile());
  ASSERT_EQ(cancel->FMessages.size(), 1);
  EXPECT_EQ(cancel->FMessages.at(0).Text, LockText(Path()));
  EXPECT_EQ(ReadFileBytes(Path()), "[Layout]\nColumns=5\n");
}

TEST_F(MemoryIniFileTest, WriteErrorIsShownAndTheOldFileStays) {
  const QByteArray original = "[A]\nk=1\n";
  WriteFileBytes(Path(), original);
  TMemoryIniFile ini(Path());
  ini.WriteString(u"A"_s, u"k"_s, u"a value that does not fit under the limit"_s);
  {
    // The old file has 8 bytes and the new text needs far more than 4, so the save fails although
    // nobody holds a lock.
    TFileSizeLimit limit(4);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_EQ(ReadFileBytes(Path()), original);
  ASSERT_EQ(FSink->Messages().size(), 1);
  EXPECT_EQ(FSink->Messages().at(0).Caption, KLockCaption);
  EXPECT_TRUE(FSink->Messages().at(0).Text.startsWith(
      u"Невозможно сохранить настройки клиента в файл настроек \""_s + Path() + u"\".\r\n"_s));
  // The failed save left the edit in memory, so calling UpdateFile again is all it takes.
  EXPECT_TRUE(ini.UpdateFile());  // fine again once the disk takes it
}

}  // namespace
