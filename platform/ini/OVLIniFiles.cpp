/*
 * Reads and writes INI data in two forms on top of shared typed accessors. TCustomIniFile converts
 * integers, booleans and floats to and from the strings its descendants store. TIniSections holds
 * sections and lines in memory, with name indexes built on demand. TIniFile keeps the file's own
 * lines, comments included: its accessors first call Refresh, which rereads a changed file, and
 * its changes edit the lines and end in Store, which writes the file and parses it again. In both
 * forms the first of several equal names is the one found.
 */
#include "platform/ini/OVLIniFiles.h"

#include "platform/ini/OVLFileLock.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cmath>

// what() gives the message in UTF-8, while FMessage keeps the QString.
EIniFileException::EIniFileException(const QString& AMessage)
    : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}

// ---- TCustomIniFile -------------------------------------------------------------------------------

int TCustomIniFile::ReadInteger(const QString& ASection, const QString& AIdent, int ADefault) const {
  QString text = ReadString(ASection, AIdent, QString());
  int base = 10;
  // "$1F" and "0x1F" both give 31. A bare "0x" or "$" is left to the decimal parse, which fails
  // and so yields the default.
  if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X')) {
    text = text.mid(2);
    base = 16;
  } else if (text.size() > 1 && text.at(0) == u'$') {
    text = text.mid(1);
    base = 16;
  }
  bool ok = false;
  // Empty text and numbers outside int, such as 2147483648 or 0xFFFFFFFF, yield the default as
  // well.
  const int value = text.toInt(&ok, base);
  return ok ? value : ADefault;
}

void TCustomIniFile::WriteInteger(const QString& ASection, const QString& AIdent, int AValue) {
  WriteString(ASection, AIdent, QString::number(AValue));
}

bool TCustomIniFile::ReadBool(const QString& ASection, const QString& AIdent, bool ADefault) const {
  // Nonzero numbers count as true; words such as "true" are not numbers and give the default.
  return ReadInteger(ASection, AIdent, ADefault ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& ASection, const QString& AIdent, bool AValue) {
  WriteString(ASection, AIdent, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& ASection, const QString& AIdent, double ADefault) const {
  const QString text = ReadString(ASection, AIdent, QString());
  bool ok = false;
  const double value = text.toDouble(&ok);  // C locale: "." only
  return ok && std::isfinite(value) ? value : ADefault;
}

void TCustomIniFile::WriteFloat(const QString& ASection, const QString& AIdent, double AValue) {
  // 17 significant digits bring a double back exactly; 0.1 is written as 0.10000000000000001.
  WriteString(ASection, AIdent, QString::number(AValue, 'g', 17));
}

// A section whose header is followed by no key lines counts as missing.
bool TCustomIniFile::SectionExists(const QString& ASection) const { return !ReadSection(ASection).isEmpty(); }

bool TCustomIniFile::ValueExists(const QString& ASection, const QString& AIdent) const {
  const QStringList names = ReadSection(ASection);
  for (const QString& name : names) {
    if (name.compare(AIdent, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// ---- TIniSections ---------------------------------------------------------------------------------

void TIniSections::EnsureIndex() const {
  if (FIndexValid) return;
  // QHash::insert replaces, so walk backwards to leave the first occurrence.
  FIndex.clear();
  for (size_t i = FSections.size(); i-- > 0;) FIndex.insert(Fold(FSections[i].Name), qsizetype(i));
  FIndexValid = true;
}

void TIniSections::EnsureKeyIndex(const TSection& ASection) {
  if (ASection.KeyIndexValid) return;
  ASection.KeyIndex.clear();
  for (qsizetype i = ASection.Lines.size(); i-- > 0;) {
    const TLine& line = ASection.Lines.at(i);
    // Lines without "=" stay out of the index, so a lookup by name cannot return them.
    if (line.HasEquals) ASection.KeyIndex.insert(Fold(line.Name), i);
  }
  ASection.KeyIndexValid = true;
}

qsizetype TIniSections::IndexOf(const QString& ASection) const {
  EnsureIndex();
  return FIndex.value(Fold(ASection), -1);
}

qsizetype TIniSections::Add(const QString& ASection) {
  EnsureIndex();
  const auto index = qsizetype(FSections.size());
  // A repeated name still gets a section of its own, but the index keeps pointing at the earlier
  // one. The new section's empty key index is marked valid, since it matches its empty list of
  // lines.
  FSections.push_back(TSection{ASection, {}, {}, true});
  const QString key = Fold(ASection);
  if (!FIndex.contains(key)) FIndex.insert(key, index);
  return index;
}

void TIniSections::Remove(qsizetype AIndex) {
  FSections.erase(FSections.begin() + AIndex);
  // Sections behind the removed one move down by one, so the index is rebuilt at the next lookup;
  // positions a caller holds shift likewise.
  FIndexValid = false;
}

void TIniSections::Clear() {
  FSections.clear();
  FIndex.clear();
  FIndexValid = true;
}

qsizetype TIniSections::IndexOfKey(qsizetype ASection, const QString& AIdent) const {
  const TSection& section = FSections[size_t(ASection)];
  EnsureKeyIndex(section);
  return section.KeyIndex.value(Fold(AIdent), -1);
}

void TIniSections::SetValue(qsizetype ASection, const QString& AIdent, const QString& AValue) {
  const qsizetype line = IndexOfKey(ASection, AIdent);
  // Replaces the first line of that name, taking over the spelling of AIdent; later duplicates
  // stay as they are.
  TLine entry{AIdent, AValue, true};
  if (line >= 0)
    FSections[size_t(ASection)].Lines[line] = entry;  // same folded name: the index stays right
  else
    AddLine(ASection, entry);
}

void TIniSections::AddLine(qsizetype ASection, const TLine& ALine) {
  TSection& section = FSections[size_t(ASection)];
  // Brought up to date before the append, so that the check below sees earlier lines and a
  // duplicate key does not displace the first.
  EnsureKeyIndex(section);
  section.Lines.append(ALine);
  if (ALine.HasEquals) {
    const QString key = Fold(ALine.Name);
    if (!section.KeyIndex.contains(key)) section.KeyIndex.insert(key, section.Lines.size() - 1);
  }
}

void TIniSections::RemoveLine(qsizetype ASection, qsizetype ALine) {
  TSection& section = FSections[size_t(ASection)];
  section.Lines.removeAt(ALine);
  section.KeyIndexValid = false;
}

void TIniSections::SetStrings(const QStringList& ALines) {
  Clear();
  qsizetype current = -1;
  for (const QString& raw : ALines) {
    const QString line = TrimIniText(raw);
    // Blank lines and comments are dropped, so GetStrings does not give them back.
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      current = Add(TrimIniText(line.mid(1, line.size() - 2)));
      continue;
    }
    // Lines before the first header belong to no section and are skipped.
    if (current < 0) continue;
    // The first "=" splits the line: "a=b=c" is the name a with the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
      AddLine(current, TLine{QString(), line, false});
    else
      AddLine(current, TLine{TrimIniText(line.left(eq)), TrimIniText(line.mid(eq + 1)), true});
  }
}

QStringList TIniSections::GetStrings() const {
  QStringList result;
  for (const TSection& section : FSections) {
    result.append(u'[' + section.Name + u']');
    for (const TLine& line : section.Lines) result.append(line.Text());
    result.append(QString());
  }
  return result;
}

// ---- TIniFile -------------------------------------------------------------------------------------

TIniFile::TIniFile(QString AFileName) : TCustomIniFile(std::move(AFileName)) {}

TIniFile::TStamp TIniFile::StampOf(const QString& AFileName) {
  struct stat st {};
  if (::stat(QFile::encodeName(AFileName).constData(), &st) != 0) return {};
  // The inode reveals a file renamed into place even when size and time are equal.
  return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          quint64(st.st_ino)};
}

void TIniFile::Refresh() const {
  // Taken before the file is read: a change during the read makes the next stamp differ, and the
  // file is read again.
  const TStamp stamp = StampOf(FileName());
  if (FLoaded && stamp == FStamp) return;
  FLines.clear();
  FEncoding = TIniEncoding::Ansi;
  FLineBreak = QStringLiteral("\n");
  FReadFailed = false;
  FDecodedCleanly = true;
  if (stamp.Exists) {
    QFile file(FileName());
    FReadFailed = !file.open(QIODevice::ReadOnly);
    if (!FReadFailed) {
      TIniEncoding encoding = TIniEncoding::None;
      const QString text = DecodeIniBytes(file.readAll(), encoding, &FDecodedCleanly);
      FEncoding = encoding;
      const qsizetype br = text.indexOf(u'\n');
      // The first line break decides for the whole file; Store then writes this one throughout.
      if (br > 0 && text.at(br - 1) == u'\r') FLineBreak = QStringLiteral("\r\n");
      FLines = SplitIniLines(text);
    }
  }
  FStamp = stamp;
  FLoaded = true;
  Parse();
}

void TIniFile::Parse() const {
  FSections.clear();
  FSectionIndex.clear();
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    const QString line = TrimIniText(FLines.at(i));
    if (!(line.startsWith(u'[') && line.endsWith(u']'))) continue;
    if (!FSections.empty()) FSections.back().End = i;
    // A section runs to the end of the file until the next header cuts it short. The lines "[A]",
    // "x=1", "", "[B]", "y=2" give A the header 0 and end 3, B the header 3 and end 5. These are
    // positions in FLines, so they hold only until the lines change.
    FSections.push_back({TrimIniText(line.mid(1, line.size() - 2)), i, FLines.size()});
    const QString key = FSections.back().Name.toCaseFolded();
    if (!FSectionIndex.contains(key)) FSectionIndex.insert(key, qsizetype(FSections.size() - 1));
  }
}

bool TIniFile::KeepOriginal(QString& ABackupName) const {
  ABackupName = FileName() + QStringLiteral(".bak");
  // Tries .bak, .bak2, .bak3 and so on, so an earlier backup is not overwritten.
  for (int n = 2; QFileInfo::exists(ABackupName); ++n)
    ABackupName = FileName() + QStringLiteral(".bak") + QString::number(n);
  return QFile::copy(FileName(), ABackupName);
}

void TIniFile::Store() {
  const QString text = FLines.isEmpty() ? QString() : FLines.join(FLineBreak) + FLineBreak;
  QString error;
  QString backup;
  // Text that did not decode cleanly cannot be written back byte for byte, so the original is
  // copied first.
  const bool keepOriginal = !FDecodedCleanly && FStamp.Exists;
  // The order matters: after a failed read FLines is empty and writing it would wipe the file, and
  // without the needed backup nothing is written either.
  if (FReadFailed || (keepOriginal && !KeepOriginal(backup)) ||
      !ReplaceFileContents(FileName(), EncodeIniText(text, FEncoding), error)) {
    FLoaded = false;  // read the file again: it keeps what it held
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FileName()));
  }
  // Without the new stamp the next Refresh would take our own write for a foreign change.
  FStamp = StampOf(FileName());
  FDecodedCleanly = true;  // the file now holds exactly this text
  Parse();
  if (keepOriginal && FBackupHandler) FBackupHandler(FileName(), backup);
}

// The pointer leads into FSections and is valid until the next Parse, so callers finish with it
// before Store.
const TIniFile::TSectionSpan* TIniFile::FindSection(const QString& ASection) const {
  const qsizetype index = FSectionIndex.value(ASection.toCaseFolded(), -1);
  return index < 0 ? nullptr : &FSections[size_t(index)];
}

bool TIniFile::SplitKeyLine(const QString& ALine, QString& AName, QString& AValue) {
  const QString line = TrimIniText(ALine);
  // A line starting with "[" is not a key even without the closing bracket. " a = b " gives "a"
  // and "b"; "=5" gives an empty name.
  if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'[')) return false;
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  AName = TrimIniText(line.left(eq));
  AValue = TrimIniText(line.mid(eq + 1));
  return true;
}

qsizetype TIniFile::FindKey(const TSectionSpan& ASection, const QString& AIdent) const {
  QString name;
  QString value;
  for (qsizetype i = ASection.Header + 1; i < ASection.End; ++i) {
    if (SplitKeyLine(FLines.at(i), name, value) && name.compare(AIdent, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TIniFile::ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault) const {
  Refresh();
  const TSectionSpan* section = FindSection(ASection);
  if (!section) return ADefault;
  const qsizetype line = FindKey(*section, AIdent);
  // The default stands for a missing key; a key with nothing after "=" returns empty text.
  if (line < 0) return ADefault;
  QString name;
  QString value;
  SplitKeyLine(FLines.at(line), name, value);
  return value;
}

void TIniFile::WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) {
  Refresh();
  // A line break inside a name or value would start a new line, which could then be read as
  // another key or header.
  const QString entry = FlattenIniLineBreaks(AIdent) + u'=' + FlattenIniLineBreaks(AValue);
  const TSectionSpan* section = FindSection(ASection);
  if (!section) {
    // Separates the new section by a blank line unless the file already ends in one.
    if (!FLines.isEmpty() && !TrimIniText(FLines.constLast()).isEmpty()) FLines.append(QString());
    FLines.append(u'[' + FlattenIniLineBreaks(ASection) + u']');
    FLines.append(entry);
  } else if (const qsizetype line = FindKey(*section, AIdent); line >= 0) {
    FLines[line] = entry;
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays.
    qsizetype at = section->End;
    while (at > section->Header + 1 && TrimIniText(FLines.at(at - 1)).isEmpty()) --at;
    // With "[A]", "x=1", "", "[B]", a new key for A goes in at position 2, ahead of the blank
    // line.
    FLines.insert(at, entry);
  }
  Store();
}

QStringList TIniFile::ReadSection(const QString& ASection) const {
  Refresh();
  QStringList result;
  const TSectionSpan* section = FindSection(ASection);
  if (!section) return result;
  QString name;
  QString value;
  for (qsizetype i = section->Header + 1; i < section->End; ++i) {
    if (SplitKeyLine(FLines.at(i), name, value)) result.append(name);
  }
  return result;
}

QStringList TIniFile::ReadSections() const {
  Refresh();
  QStringList result;
  for (const TSectionSpan& section : FSections) result.append(section.Name);
  return result;
}

QStringList TIniFile::ReadSectionValues(const QString& ASection) const {
  Refresh();
  QStringList result;
  const TSectionSpan* section = FindSection(ASection);
  if (!section) return result;
  QString name;
  QString value;
  for (qsizetype i = section->Header + 1; i < section->End; ++i) {
    if (SplitKeyLine(FLines.at(i), name, value)) result.append(name + u'=' + value);
  }
  return result;
}

void TIniFile::EraseSection(const QString& ASection) {
  Refresh();
  const TSectionSpan* section = FindSection(ASection);
  if (!section) return;
  // Takes the comments and blank lines up to the next header along. A later section of the same
  // name stays and is the one found from then on.
  FLines.remove(section->Header, section->End - section->Header);
  Store();
}

void TIniFile::DeleteKey(const QString& ASection, const QString& AIdent) {
  Refresh();
  const TSectionSpan* section = FindSection(ASection);
  if (!section) return;
  const qsizetype line = FindKey(*section, AIdent);
  // Nothing to delete, so the file is not rewritten.
  if (line < 0) return;
  FLines.removeAt(line);
  Store();
}

TIniEncoding TIniFile::Encoding() const {
  // For a missing file this leaves the Ansi default.
  Refresh();
  return FEncoding;
}
