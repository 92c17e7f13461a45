#pragma once

// An INI file held in memory that loads and saves under an exclusive lock of the file, so that two
// running clients sharing a layout file take turns. Used for ClientSettings.ini.
//
//   TMemoryIniFile ini(layoutFile, TIniEncoding::Utf8);   // loads now
//   ini.WriteInteger(u"CustomEditValuesFormWidth"_s, u"TFooEditForm"_s, 320);
//   ini.UpdateFile();                                      // saves now
//
// Between load and save the file is free. When the file stays locked (four attempts a second apart),
// a Retry/Cancel box asks what to do; Cancel on a load gives an empty content and that object then
// never saves, so the file is not overwritten with nothing. A save writes a temporary file and renames
// it over the old one; a write failure is shown and leaves the old file whole. Window thread only.

#include "platform/ini/OVLFileLock.h"
#include "platform/ini/OVLIniFiles.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

class TMemoryIniFile final : public TCustomIniFile {
 public:
  explicit TMemoryIniFile(const QString& AFileName, TIniEncoding AEncoding = TIniEncoding::None);

  QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault) const override;
  // The value is kept as given (not trimmed); a new section goes to the end.
  void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) override;
  QStringList ReadSection(const QString& ASection) const override;
  QStringList ReadSections() const override;
  QStringList ReadSectionValues(const QString& ASection) const override;
  void EraseSection(const QString& ASection) override;
  void DeleteKey(const QString& ASection, const QString& AIdent) override;
  // False when nothing was written: the load was cancelled, the lock was refused, or writing failed
  // (the failure is shown).
  bool UpdateFile() override;

  void AddSection(const QString& ASection);
  void Clear();
  // The content as the file would hold it, and the parser of such lines.
  QStringList GetStrings() const;
  void SetStrings(const QStringList& ALines);
  // Reads the file again (see the class comment).
  void LoadValues();
  // The content in Encoding(), with its byte-order mark.
  bool SaveToStream(QIODevice& AStream) const;

  TIniEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TIniEncoding AEncoding) { FEncoding = AEncoding; }
  // True after a load that was cancelled at the lock box (until a later load succeeds).
  bool LoadCancelled() const { return FLoadCancelled; }

  // Opens and locks AFileName: four attempts, each failure followed by a pause, then the Retry/Cancel
  // box. Null after Cancel.
  static std::unique_ptr<TLockedFile> TryLockSettingsFile(const QString& AFileName);
  // The pause after a failed attempt, 1000 ms; tests shorten it.
  static void SetLockRetryInterval(int AMilliseconds);
  static int LockRetryInterval();

 private:
  QByteArray ContentBytes() const;

  TIniSections FSections;
  TIniEncoding FEncoding;
  bool FLoadCancelled = false;
};
