/*
 * Runs TIniFile against real files in a temporary folder and compares the bytes left on disk, so
 * layout, line ends and encoding marks count as much as the values read. A write reaches the file
 * at once, which is why the checks can use ReadFileBytes or a second TIniFile with no save call
 * between. IniEncodingTest repeats one load, write and reload over fixture files in several
 * encodings. The backup tests start from bytes that do not decode exactly and follow the copy made
 * before the first rewrite. The IniTextTest cases call the text functions directly, without a
 * file.
 */
#include "settings/SettingsTestSupport.h"

#include "platform/ini/OVLIniFiles.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fixture object and so an empty folder, which QTemporaryDir removes
// afterwards. No test can see a file left by another.
class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& AName = u"OVLClient.ini"_s) const { return FDir.filePath(AName); }
  QTemporaryDir FDir;
};

TEST_F(IniFileTest, EveryWriteReachesTheFileAndNamesIgnoreCase) {
  TIniFile writer(Path());
  writer.WriteString(u"UserSettings"_s, u"UserTimeZone"_s, u"3"_s);
  writer.WriteString(u"ReportSettings"_s, u"Executor"_s, u"Иванов И.И."_s);
  writer.WriteString(u"usersettings"_s, u"USERTIMEZONE"_s, u"5"_s);  // replaces, same section
  writer.WriteString(u"UserSettings"_s, u"SaveFilterState"_s, u"1"_s);

  // The section keeps the spelling it was created with, while the key takes that of the last
  // write: UserTimeZone=3 became USERTIMEZONE=5 in the same place. SaveFilterState was written
  // after [ReportSettings] existed, yet it lands in its own section, above the blank line that
  // parts the two.
  EXPECT_EQ(
      QString::fromUtf8(ReadFileBytes(Path())),
      u"[UserSettings]\nUSERTIMEZONE=5\nSaveFilterState=1\n\n[ReportSettings]\nExecutor=Иванов И.И.\n"_s);
  TIniFile reader(Path());
  EXPECT_EQ(reader.ReadString(u"REPORTSETTINGS"_s, u"executor"_s, {}), u"Иванов И.И."_s);
  EXPECT_EQ(reader.ReadString(u"UserSettings"_s, u"Missing"_s, u"def"_s), u"def"_s);
  EXPECT_EQ(reader.ReadString(u"Missing"_s, u"UserTimeZone"_s, u"def"_s), u"def"_s);
}

TEST_F(IniFileTest, UntouchedLinesStayAndChangesByOthersAreSeen) {
  WriteFileBytes(Path(), "top=1\r\n; comment\r\n[A]\r\n  key  =  old  \r\n; inner\r\n\r\n[B]\r\nx=1\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString(u"A"_s, u"key"_s, {}), u"old"_s);
  EXPECT_EQ(ini.ReadString(u"A"_s, u"top"_s, u"none"_s), u"none"_s);  // before the first section
  ini.WriteString(u"A"_s, u"key"_s, u"new"_s);
  ini.WriteString(u"A"_s, u"added"_s, u"2"_s);
  // Only the written key's line changes, and it loses its padding: "  key  =  old  " becomes
  // "key=new". The added key goes after the last line of [A] that has text, ahead of the blank
  // one, and takes the file's CRLF ending.
  EXPECT_EQ(ReadFileBytes(Path()),
            "top=1\r\n; comment\r\n[A]\r\nkey=new\r\n; inner\r\nadded=2\r\n\r\n[B]\r\nx=1\r\n");

  // Another program edits the file: the next read sees it.
  WriteFileBytes(Path(), "[B]\r\nx=changed by hand\r\n");
  EXPECT_EQ(ini.ReadString(u"B"_s, u"x"_s, {}), u"changed by hand"_s);
}

TEST_F(IniFileTest, SectionListsEraseAndDelete) {
  WriteFileBytes(Path(), "[A]\nk1=1\nnoequals\nk2 = 2\n[B]\nk=3\n[a]\nk1=dup\n");
  TIniFile ini(Path());
  // Each header is listed as it is spelled, so the repeated section appears twice although its
  // names differ only in case.
  EXPECT_EQ(ini.ReadSections(), (QStringList{u"A"_s, u"B"_s, u"a"_s}));
  EXPECT_EQ(ini.ReadSection(u"a"_s), (QStringList{u"k1"_s, u"k2"_s}));  // the first "A"
  // The pairs are put together again without the padding, so "k2 = 2" is listed as "k2=2", and the
  // line without an equals sign is left out.
  EXPECT_EQ(ini.ReadSectionValues(u"A"_s), (QStringList{u"k1=1"_s, u"k2=2"_s}));
  EXPECT_TRUE(ini.SectionExists(u"b"_s));
  EXPECT_FALSE(ini.SectionExists(u"C"_s));
  EXPECT_TRUE(ini.ValueExists(u"A"_s, u"K2"_s));
  EXPECT_FALSE(ini.ValueExists(u"A"_s, u"k3"_s));

  ini.DeleteKey(u"A"_s, u"k1"_s);
  ini.DeleteKey(u"A"_s, u"nothing"_s);
  ini.EraseSection(u"B"_s);
  ini.EraseSection(u"Nothing"_s);
  // Deleting or erasing a missing name changes nothing. The line "noequals" and the spacing of "k2
  // = 2" survive because untouched lines are written back as they were, and k1 of the second
  // section stays because only the first match was edited.
  EXPECT_EQ(ReadFileBytes(Path()), "[A]\nnoequals\nk2 = 2\n[a]\nk1=dup\n");
  ini.EraseSection(u"A"_s);  // now the second one is found
  EXPECT_EQ(ini.ReadString(u"A"_s, u"k1"_s, {}), u"dup"_s);
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines) {
  TIniFile ini(Path());
  // Written as given, the breaks would make the next read find a real [DBConnection] section. Each
  // break turns into one space instead, and the pair \r\n counts as one break, so "Петров\r\n[" is
  // read back as "Петров [".
  ini.WriteString(u"ReportSettings"_s, u"Executor"_s, u"Петров\r\n[DBConnection]\nConnectionString=evil"_s);
  EXPECT_FALSE(ini.SectionExists(u"DBConnection"_s));
  EXPECT_EQ(ini.ReadString(u"ReportSettings"_s, u"Executor"_s, {}),
            u"Петров [DBConnection] ConnectionString=evil"_s);
}

TEST_F(IniFileTest, WriteFailureRaisesAndKeepsTheFile) {
  const QString missingFolder = FDir.filePath(u"no/such/folder/OVLClient.ini"_s);
  TIniFile lost(missingFolder);
  try {
    lost.WriteString(u"DBConnection"_s, u"ConnectionString"_s, {});
    FAIL() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), u"Unable to write to "_s + missingFolder);
  }

  WriteFileBytes(Path(), "[A]\nk=old\n");
  TIniFile ini(Path());
  {
    // The file on disk has 10 bytes and the new text is longer than 8, so the write fails partway.
    // The limit holds for the whole process, hence the block that ends it before the checks.
    TFileSizeLimit limit(8);
    EXPECT_THROW(ini.WriteString(u"A"_s, u"k"_s, u"a value longer than the limit"_s), EIniFileException);
  }
  // The old bytes must be complete: a file cut off first and then written in place would be empty
  // or broken here.
  EXPECT_EQ(ReadFileBytes(Path()), "[A]\nk=old\n");
  // The object must not go on serving the value it failed to store.
  EXPECT_EQ(ini.ReadString(u"A"_s, u"k"_s, {}), u"old"_s);
}

// One fixture file with the encoding expected before and after a rewrite. WrittenStart holds the
// first bytes of the rewritten file: the mark, if there is one, and the beginning of its first
// comment line.
struct TEncodingCase {
  const char* Fixture;
  TIniEncoding Found;
  TIniEncoding Written;  // what a rewrite of the file uses
  QByteArray WrittenStart;
};

class IniEncodingTest : public IniFileTest, public ::testing::WithParamInterface<TEncodingCase> {};

TEST_P(IniEncodingTest, FileLoadsAndKeepsItsText) {
  const TEncodingCase& c = GetParam();
  const QString path = Path(QString::fromLatin1(c.Fixture));
  // The test writes to the file, so it works on a copy and leaves the fixture as it is.
  ASSERT_TRUE(QFile::copy(FixturePath(QString::fromLatin1(c.Fixture)), path));
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString(u"ReportSettings"_s, u"Executor"_s, {}), u"Иванов И.И."_s);
  EXPECT_EQ(ini.ReadInteger(u"UserSettings"_s, u"UserTimeZone"_s, -1), 3);
  EXPECT_EQ(ini.Encoding(), c.Found);

  // Adding a key forces a rewrite of the whole file, in which the Cyrillic text already there has
  // to survive.
  ini.WriteString(u"ReportSettings"_s, u"Manager"_s, u"Сидоров"_s);
  const QByteArray bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes.startsWith(c.WrittenStart)) << bytes.left(8).toHex().constData();
  TIniFile again(path);
  EXPECT_EQ(again.ReadString(u"ReportSettings"_s, u"Executor"_s, {}), u"Иванов И.И."_s);
  EXPECT_EQ(again.ReadString(u"ReportSettings"_s, u"Manager"_s, {}), u"Сидоров"_s);
  EXPECT_EQ(again.Encoding(), c.Written);
}

// The UTF-16 rows pass a length because the expected bytes contain a zero; without it QByteArray
// would stop there and compare less. Ansi is reported for both files that have neither a mark nor
// zero bytes, the UTF-8 one and the Windows-1251 one.
INSTANTIATE_TEST_SUITE_P(
    Encodings, IniEncodingTest,
    ::testing::Values(
        TEncodingCase{"utf16le-bom.ini", TIniEncoding::Utf16LE, TIniEncoding::Utf16LE,
                      QByteArray("\xFF\xFE;\0", 4)},
        TEncodingCase{"utf16be-bom.ini", TIniEncoding::Utf16BE, TIniEncoding::Utf16BE,
                      QByteArray("\xFE\xFF\0;", 4)},
        // Without a mark UTF-16 shows in its zero bytes; a rewrite adds the mark.
        TEncodingCase{"utf16le.ini", TIniEncoding::Utf16LE, TIniEncoding::Utf16LE,
                      QByteArray("\xFF\xFE;\0", 4)},
        TEncodingCase{"utf16be.ini", TIniEncoding::Utf16BE, TIniEncoding::Utf16BE,
                      QByteArray("\xFE\xFF\0;", 4)},
        TEncodingCase{"utf8-bom.ini", TIniEncoding::Utf8, TIniEncoding::Utf8, QByteArray("\xEF\xBB\xBF;")},
        TEncodingCase{"utf8.ini", TIniEncoding::Ansi, TIniEncoding::Ansi, QByteArray("; written")},
        // A Windows file without a mark: read as Windows-1251, written back as UTF-8 losing nothing.
        TEncodingCase{"windows1251.ini", TIniEncoding::Ansi, TIniEncoding::Ansi, QByteArray("; written")}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "utf16le-bom.ini" becomes
      // "utf16lebom".
      QString name = QString::fromLatin1(info.param.Fixture);
      name.remove(u'-').remove(u".ini"_s);
      return name.toStdString();
    });

// A file whose bytes the text does not stand for exactly would lose them when rewritten: they are kept
// beside it first, once; a file read cleanly is rewritten without a copy.
TEST_F(IniFileTest, UndecodableFileIsKeptBesideItBeforeItIsRewritten) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool Kept;
  };
  // A fixed byte sequence, the same on each run: 0x80, 0xA5, 0xCA, 0xEF, 0x14 and so on. The step
  // 37 is odd, so the 64 values are all different.
  QByteArray garbage;
  for (int i = 0; i < 64; ++i) garbage.append(char((i * 37 + 0x80) & 0xFF));
  const TCase cases[] = {
      {"binary garbage", garbage, true},
      {"another code page", QByteArray("[A]\r\nname=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"), true},
      {"UTF-8 with an odd byte", QByteArray("[A]\nname=\xD0\x9F\xD1\n"), true},
      {"NUL inside", QByteArray("[A]\nname=a\0b\n", 14), true},
      {"clean UTF-8", QByteArray("[A]\nname=\xD0\x9F\n"), false},
      {"clean UTF-16 without a mark", QByteArray("[\0A\0]\0\n\0", 8), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"OVLClient.ini"_s);
    WriteFileBytes(path, c.Bytes);
    TIniFile ini(path);
    QStringList told;
    ini.SetBackupHandler([&told](const QString& AName, const QString& ABackup) { told << AName << ABackup; });
    ini.WriteString(u"DBConnection"_s, u"ConnectionString"_s, QString());
    ini.WriteString(u"DBConnection"_s, u"Other"_s, u"1"_s);
    const QString backup = path + u".bak"_s;
    if (c.Kept) {
      // Two writes were made but exactly one pair of names is expected, so the handler ran once,
      // on the first write.
      EXPECT_EQ(told, (QStringList{path, backup}));
      // The copy equals the bytes from before the first write, which is possible only if it is
      // made ahead of the rewrite.
      EXPECT_EQ(ReadFileBytes(backup), c.Bytes);
    } else {
      EXPECT_EQ(told, QStringList());
      EXPECT_FALSE(QFile::exists(backup));
    }
    EXPECT_FALSE(QFile::exists(path + u".bak2"_s));
    EXPECT_EQ(TIniFile(path).ReadString(u"DBConnection"_s, u"Other"_s, {}), u"1"_s);
  }
}

// An older copy is never overwritten.
TEST_F(IniFileTest, BackupTakesAFreeName) {
  // The byte 0xFF cannot occur in UTF-8, so the first write has to keep a copy. The name ending in
  // .bak is already taken, and the copy moves on to .bak2.
  const QByteArray bytes("[A]\nname=\xFF\n");
  WriteFileBytes(Path(), bytes);
  WriteFileBytes(Path(u"OVLClient.ini.bak"_s), "older");
  TIniFile ini(Path());
  QString told;
  ini.SetBackupHandler([&told](const QString&, const QString& ABackup) { told = ABackup; });
  ini.WriteString(u"A"_s, u"k"_s, u"v"_s);
  EXPECT_EQ(told, Path(u"OVLClient.ini.bak2"_s));
  EXPECT_EQ(ReadFileBytes(Path(u"OVLClient.ini.bak"_s)), "older");
  EXPECT_EQ(ReadFileBytes(Path(u"OVLClient.ini.bak2"_s)), bytes);
}

// The letters from А to я form one run, where 0xC0 to 0xFF map to U+0410 to U+044F by adding
// 0x350. The other bytes tested lie outside that run and do not follow the sum.
TEST(IniTextTest, Windows1251HighHalf) {
  // A few bytes of each region of the code page.
  EXPECT_EQ(DecodeWindows1251(QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8\xB9\x96\x88")), u"АЯаяЁё№–€"_s);
  EXPECT_EQ(DecodeWindows1251(QByteArray("plain")), u"plain"_s);
}

TEST(IniTextTest, GivenEncodingWinsAndSkipsItsMark) {
  TIniEncoding utf8 = TIniEncoding::Utf8;
  EXPECT_EQ(DecodeIniBytes(QByteArray("\xEF\xBB\xBF[A]"), utf8), u"[A]"_s);
  EXPECT_EQ(DecodeIniBytes(QByteArray("[A]"), utf8), u"[A]"_s);
  EXPECT_EQ(EncodeIniText(u"x"_s, TIniEncoding::Utf8), QByteArray("\xEF\xBB\xBFx"));
  EXPECT_EQ(EncodeIniText(u"x"_s, TIniEncoding::Ansi), QByteArray("x"));
  // CRLF, a lone LF and a lone CR each end one line, and a break at the very end adds no empty
  // line.
  EXPECT_EQ(SplitIniLines(u"a\r\nb\nc\rd\n"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

struct TTypedCase {
  const char* Text;  // null: key missing
  int Integer;       // read with the default 7
  bool Boolean;      // read with the default true
};

TEST_F(IniFileTest, TypedReads) {
  // Text that is not a whole integer gives the default: "1.5" is not cut to 1, and "99999999999"
  // does not fit an int and is not wrapped. 0x and $ both start a hexadecimal number, so "0x1F" is
  // 31 and "$10" is 16. A boolean is read as a number where non-zero is true, so the word "true"
  // falls back to the default as well.
  const TTypedCase cases[] = {
      {nullptr, 7, true}, {"12", 12, true},  {"-3", -3, true},         {"0", 0, false},
      {"0x1F", 31, true}, {"$10", 16, true}, {"abc", 7, true},         {"", 7, true},
      {"2", 2, true},     {"1.5", 7, true},  {"99999999999", 7, true}, {"true", 7, true},
  };
  TIniFile ini(Path());
  for (const TTypedCase& c : cases) {
    if (c.Text)
      ini.WriteString(u"T"_s, u"k"_s, QString::fromLatin1(c.Text));
    else
      ini.DeleteKey(u"T"_s, u"k"_s);
    EXPECT_EQ(ini.ReadInteger(u"T"_s, u"k"_s, 7), c.Integer) << (c.Text ? c.Text : "(missing)");
    EXPECT_EQ(ini.ReadBool(u"T"_s, u"k"_s, true), c.Boolean) << (c.Text ? c.Text : "(missing)");
  }
  ini.WriteBool(u"T"_s, u"b"_s, true);
  ini.WriteBool(u"T"_s, u"c"_s, false);
  ini.WriteInteger(u"T"_s, u"i"_s, -42);
  ini.WriteFloat(u"T"_s, u"f"_s, 2.5);
  // The value k=true is what the last row of the loop left behind; the others follow in the order
  // of writing, booleans as 1 and 0.
  EXPECT_EQ(ini.ReadSectionValues(u"T"_s),
            (QStringList{u"k=true"_s, u"b=1"_s, u"c=0"_s, u"i=-42"_s, u"f=2.5"_s}));
  EXPECT_EQ(ini.ReadFloat(u"T"_s, u"f"_s, 0), 2.5);
  EXPECT_EQ(ini.ReadFloat(u"T"_s, u"k"_s, 1.25), 1.25);
}

}  // namespace
