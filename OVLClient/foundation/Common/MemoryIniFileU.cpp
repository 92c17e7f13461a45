/*
 * Holds an INI file as sections of lines and moves it between memory and disk. Loading reads the
 * bytes under the file lock, decodes them, splits them into lines and hands these to FSections;
 * saving runs the opposite way and ends in Replace. The read and write methods in between touch
 * only FSections, so edits reach the disk only through UpdateFile or SaveToStream. A refused lock
 * or failed read sets FLoadCancelled, which blocks UpdateFile until LoadValues runs again without
 * that failure.
 */
#include "Common/MemoryIniFileU.h"

#include "Common/OVLFormatU.h"

#include "platform/messages/OVLMessageService.h"

#include <QFileInfo>
#include <QThread>

namespace {

constexpr int kLockAttempts = 4;
// In milliseconds, shared by all instances in the process.
int gLockRetryInterval = 1000;

const QString kSaveCaption = QStringLiteral("Сохранение настроек клиента");

bool IsBlank(const QString& AText) { return TrimIniText(AText).isEmpty(); }

}  // namespace

TMemoryIniFile::TMemoryIniFile(const QString& AFileName, TIniEncoding AEncoding)
    : TCustomIniFile(AFileName), FEncoding(AEncoding) {
  LoadValues();
}

// The value must not be negative: the cast to unsigned in TryLockSettingsFile would turn it into a
// very long sleep.
void TMemoryIniFile::SetLockRetryInterval(int AMilliseconds) { gLockRetryInterval = AMilliseconds; }

int TMemoryIniFile::LockRetryInterval() { return gLockRetryInterval; }

// The pause follows the fourth attempt too, so at 1000 ms the box appears after about 4 seconds,
// during which the calling thread sleeps. Retry starts another round of four attempts.
std::unique_ptr<TLockedFile> TMemoryIniFile::TryLockSettingsFile(const QString& AFileName) {
  const QString text = Format(
      QStringLiteral("Невозможно сохранить настройки клиента в файл настроек \"%s\".\r\n"
                     "Файл настроек используется другим экземпляром ПК \"Тэкрон.\"\r\n"
                     "Нажите \"Повторить\" чтобы попробовать сохранить настройки клиента еще раз или \r\n"
                     "нажмите \"Отмена\" для отмены сохранения настроек и завершения работы."),
      {AFileName});
  for (;;) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
      if (auto locked = TLockedFile::TryLock(AFileName)) return locked;
      QThread::msleep(static_cast<unsigned long>(gLockRetryInterval));
    }
    const TMessageAnswer answer =
        TMessageService::Show({TMessageIcon::Error, TMessageButtons::RetryCancel, kSaveCaption, text});
    // Any answer other than Retry counts as giving up.
    if (answer != TMessageAnswer::Retry) return nullptr;
  }
}

void TMemoryIniFile::LoadValues() {
  FLoadCancelled = false;
  // A blank name or a missing file is a normal empty start, not a failure: FLoadCancelled stays
  // false, so a named file can still be created by UpdateFile.
  if (IsBlank(FileName()) || !QFileInfo::exists(FileName())) {
    Clear();
    return;
  }
  QByteArray data;
  const std::unique_ptr<TLockedFile> locked = TryLockSettingsFile(FileName());
  if (!locked || !locked->ReadAll(data)) {
    // The file keeps content we could not read: never save over it from this object.
    Clear();
    FLoadCancelled = true;
    return;
  }
  const QString text = DecodeIniBytes(data, FEncoding);
  SetStrings(SplitIniLines(text));
}

// Every line gets a line feed, the last one included: the lines "[A]" and "x=1" become
// "[A]\nx=1\n" before encoding.
QByteArray TMemoryIniFile::ContentBytes() const {
  QString text;
  const QStringList lines = GetStrings();
  for (const QString& line : lines) text += line + u'\n';
  return EncodeIniText(text, FEncoding);
}

bool TMemoryIniFile::SaveToStream(QIODevice& AStream) const {
  const QByteArray bytes = ContentBytes();
  // A short write or the -1 of a device error makes the result false.
  return AStream.write(bytes) == bytes.size();
}

bool TMemoryIniFile::UpdateFile() {
  // This refusal shows no message, so the caller learns of it only through the result.
  if (FLoadCancelled || IsBlank(FileName())) return false;
  // The bytes are built before the lock is taken, which keeps the time other clients have to wait
  // short.
  const QByteArray bytes = ContentBytes();
  const std::unique_ptr<TLockedFile> locked = TryLockSettingsFile(FileName());
  if (!locked) return false;
  QString error;
  if (!locked->Replace(bytes, error)) {
    TMessageService::Show({TMessageIcon::Error, TMessageButtons::Ok, kSaveCaption,
                           Format(QStringLiteral("Невозможно сохранить настройки клиента в файл настроек "
                                                 "\"%s\".\r\n%s"),
                                  {FileName(), error})});
    return false;
  }
  return true;
}

// The default stands in only for a missing section or key. A key that is present with an empty
// value returns that empty value.
QString TMemoryIniFile::ReadString(const QString& ASection, const QString& AIdent,
                                   const QString& ADefault) const {
  const qsizetype section = FSections.IndexOf(ASection);
  if (section < 0) return ADefault;
  const qsizetype line = FSections.IndexOfKey(section, AIdent);
  return line < 0 ? ADefault : FSections.Lines(section).at(line).Value;
}

void TMemoryIniFile::WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) {
  qsizetype section = FSections.IndexOf(ASection);
  // Content is stored and reread line by line, so a line break left in a section, key or value
  // would split the entry in two on the next load.
  if (section < 0) section = FSections.Add(FlattenIniLineBreaks(ASection));
  FSections.SetValue(section, FlattenIniLineBreaks(AIdent), FlattenIniLineBreaks(AValue));
}

QStringList TMemoryIniFile::ReadSection(const QString& ASection) const {
  QStringList result;
  const qsizetype section = FSections.IndexOf(ASection);
  if (section < 0) return result;
  for (const TIniSections::TLine& line : FSections.Lines(section)) result.append(line.Name);
  return result;
}

QStringList TMemoryIniFile::ReadSections() const {
  QStringList result;
  for (qsizetype i = 0; i < FSections.Count(); ++i) result.append(FSections.Name(i));
  return result;
}

// Gives each line's whole Text(), where ReadSection gives only its Name.
QStringList TMemoryIniFile::ReadSectionValues(const QString& ASection) const {
  QStringList result;
  const qsizetype section = FSections.IndexOf(ASection);
  if (section < 0) return result;
  for (const TIniSections::TLine& line : FSections.Lines(section)) result.append(line.Text());
  return result;
}

void TMemoryIniFile::EraseSection(const QString& ASection) {
  const qsizetype section = FSections.IndexOf(ASection);
  if (section >= 0) FSections.Remove(section);
}

// A missing section or key is silently ignored.
void TMemoryIniFile::DeleteKey(const QString& ASection, const QString& AIdent) {
  const qsizetype section = FSections.IndexOf(ASection);
  if (section < 0) return;
  const qsizetype line = FSections.IndexOfKey(section, AIdent);
  if (line >= 0) FSections.RemoveLine(section, line);
}

void TMemoryIniFile::AddSection(const QString& ASection) { FSections.Add(FlattenIniLineBreaks(ASection)); }

void TMemoryIniFile::Clear() { FSections.Clear(); }

QStringList TMemoryIniFile::GetStrings() const { return FSections.GetStrings(); }

void TMemoryIniFile::SetStrings(const QStringList& ALines) { FSections.SetStrings(ALines); }
