#pragma once

// INI files: the common base with typed reads and writes, the in-memory section list, and TIniFile,
// the profile-style settings file whose every write reaches the disk at once.
//
//   TIniFile ini(u"/path/OVLClient.ini"_s);
//   ini.WriteInteger(u"UserSettings"_s, u"UserTimeZone"_s, 3);   // the file is rewritten now
//   int zone = ini.ReadInteger(u"usersettings"_s, u"USERTIMEZONE"_s, -1);  // names ignore case
//
// Line breaks inside a written name or value become blanks, so a value can never add lines of its own.

#include "platform/ini/OVLIniText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// A settings file that cannot be written; Message() is "Unable to write to <path>".
class EIniFileException : public std::runtime_error {
 public:
  explicit EIniFileException(const QString& AMessage);
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

class TCustomIniFile {
 public:
  explicit TCustomIniFile(QString AFileName) : FFileName(std::move(AFileName)) {}
  virtual ~TCustomIniFile() = default;
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const QString& FileName() const { return FFileName; }

  virtual QString ReadString(const QString& ASection, const QString& AIdent,
                             const QString& ADefault) const = 0;
  virtual void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) = 0;
  // Key names of the section in order (empty names for lines without "=").
  virtual QStringList ReadSection(const QString& ASection) const = 0;
  virtual QStringList ReadSections() const = 0;
  // The section's lines ("name=value", or the line as it is).
  virtual QStringList ReadSectionValues(const QString& ASection) const = 0;
  virtual void EraseSection(const QString& ASection) = 0;
  virtual void DeleteKey(const QString& ASection, const QString& AIdent) = 0;
  // Writes pending content to the file; True when the file holds it.
  virtual bool UpdateFile() = 0;

  // Decimal or hexadecimal ("0x1F", "$1F"); text that is no number gives ADefault.
  int ReadInteger(const QString& ASection, const QString& AIdent, int ADefault) const;
  void WriteInteger(const QString& ASection, const QString& AIdent, int AValue);
  // Written as 1 and 0; any non-zero number reads as True.
  bool ReadBool(const QString& ASection, const QString& AIdent, bool ADefault) const;
  void WriteBool(const QString& ASection, const QString& AIdent, bool AValue);
  // "." is the decimal separator.
  double ReadFloat(const QString& ASection, const QString& AIdent, double ADefault) const;
  void WriteFloat(const QString& ASection, const QString& AIdent, double AValue);
  // A section exists when it has at least one line.
  virtual bool SectionExists(const QString& ASection) const;
  virtual bool ValueExists(const QString& ASection, const QString& AIdent) const;

 private:
  QString FFileName;
};

// Sections in order, each with its lines; names compare case-insensitively and lookups go through hash
// indexes, first occurrence winning (a file may repeat a section or a key).
class TIniSections final {
 public:
  struct TLine {
    QString Name;   // empty for a line without "="
    QString Value;  // the whole line when it has no "="
    bool HasEquals = false;
    QString Text() const { return HasEquals ? Name + u'=' + Value : Value; }
  };

  qsizetype Count() const { return qsizetype(FSections.size()); }
  const QString& Name(qsizetype AIndex) const { return FSections[size_t(AIndex)].Name; }
  const QList<TLine>& Lines(qsizetype AIndex) const { return FSections[size_t(AIndex)].Lines; }
  // -1 when missing.
  qsizetype IndexOf(const QString& ASection) const;
  // Always appends, also when a section of that name exists.
  qsizetype Add(const QString& ASection);
  void Remove(qsizetype AIndex);
  void Clear();

  qsizetype IndexOfKey(qsizetype ASection, const QString& AIdent) const;
  // Replaces the first line of the key, or appends one.
  void SetValue(qsizetype ASection, const QString& AIdent, const QString& AValue);
  void AddLine(qsizetype ASection, const TLine& ALine);
  void RemoveLine(qsizetype ASection, qsizetype ALine);

  // The parser of an INI text: lines trimmed, blank and ";" lines skipped, lines before the first
  // section dropped, "name = value" stored as "name=value".
  void SetStrings(const QStringList& ALines);
  // "[name]", its lines, an empty line, for every section.
  QStringList GetStrings() const;

 private:
  struct TSection {
    QString Name;
    QList<TLine> Lines;
    mutable QHash<QString, qsizetype> KeyIndex;
    mutable bool KeyIndexValid = true;
  };
  static QString Fold(const QString& AName) { return AName.toCaseFolded(); }
  void EnsureIndex() const;
  static void EnsureKeyIndex(const TSection& ASection);

  std::vector<TSection> FSections;
  mutable QHash<QString, qsizetype> FIndex;
  mutable bool FIndexValid = true;
};

// The settings file: every read sees the file as it is on disk (it is read again when it changed), every
// write rewrites it at once through a temporary file. Lines the client does not touch (comments, lines
// before the first section) stay as they are. Write failures raise EIniFileException.
// A file whose bytes did not decode cleanly (another code page, damaged content) would lose bytes when it
// is written again: its original bytes are first copied beside it ("<name>.bak", then "<name>.bak2" ...)
// and the backup handler is told; when that copy fails nothing is written.
class TIniFile final : public TCustomIniFile {
 public:
  using TBackupHandler = std::function<void(const QString& AFileName, const QString& ABackupName)>;

  explicit TIniFile(QString AFileName);
  void SetBackupHandler(TBackupHandler AHandler) { FBackupHandler = std::move(AHandler); }

  QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault) const override;
  void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) override;
  QStringList ReadSection(const QString& ASection) const override;
  QStringList ReadSections() const override;
  QStringList ReadSectionValues(const QString& ASection) const override;
  void EraseSection(const QString& ASection) override;
  void DeleteKey(const QString& ASection, const QString& AIdent) override;
  bool UpdateFile() override { return true; }

  // The encoding found in the file (Ansi for a new one); writes keep it.
  TIniEncoding Encoding() const;

  // What tells one state of a file from another: a save replaces the file (another inode) and stamps it.
  struct TStamp {
    bool Exists = false;
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    quint64 Inode = 0;
    bool operator==(const TStamp&) const = default;
  };
  static TStamp StampOf(const QString& AFileName);

 private:
  struct TSectionSpan {
    QString Name;
    qsizetype Header = 0;  // line of "[name]"
    qsizetype End = 0;     // first line after the section
  };
  void Refresh() const;
  void Parse() const;
  void Store();
  // Copies the file as it is to a free "<name>.bak..." name; False when it cannot.
  bool KeepOriginal(QString& ABackupName) const;
  const TSectionSpan* FindSection(const QString& ASection) const;
  // Line number of the key inside the section, -1 when missing.
  qsizetype FindKey(const TSectionSpan& ASection, const QString& AIdent) const;
  // Name and value of a key line; False for headers, comments, blank lines and lines without "=".
  static bool SplitKeyLine(const QString& ALine, QString& AName, QString& AValue);

  mutable QStringList FLines;
  mutable TIniEncoding FEncoding = TIniEncoding::Ansi;
  mutable QString FLineBreak = QStringLiteral("\n");
  mutable TStamp FStamp;
  mutable bool FLoaded = false;
  mutable bool FReadFailed = false;  // the file exists but could not be read: never write over it
  mutable bool FDecodedCleanly = true;
  TBackupHandler FBackupHandler;
  mutable std::vector<TSectionSpan> FSections;
  mutable QHash<QString, qsizetype> FSectionIndex;
};
