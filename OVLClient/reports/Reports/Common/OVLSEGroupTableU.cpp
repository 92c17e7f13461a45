/*
 * Keeps an ordered table that maps standard function short names to device-type groups, and moves
 * it to and from an ini file. A caller passes in its defaults; the file is loaded if it exists,
 * otherwise it is created from those defaults, and function names are then looked up to get a
 * group index. The same index ties a group to its entries in the generated name lists, so the
 * order of the groups matters.
 */
#include "Reports/Common/OVLSEGroupTableU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLPathsU.h"

#include "platform/ini/OVLIniFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString KDefineGroups = u"DefineGroups"_s;

// Entries separated by commas or blanks; an entry in double quotes may hold either ("" is a quote).
QStringList SplitEntries(const QString& AText) {
  // Each pass takes one entry and at most one comma, so "A1 A2" and "A1,A2" both give two entries.
  // Two commas in a row give an empty entry between them, which LoadFromFile skips; a comma at the
  // end adds none.
  QStringList entries;
  qsizetype i = 0;
  const qsizetype n = AText.size();
  const auto isSeparator = [](QChar AChar) { return AChar == u',' || AChar.isSpace(); };
  while (i < n) {
    while (i < n && AText[i].isSpace()) ++i;
    if (i >= n) break;
    QString entry;
    if (AText[i] == u'"') {
      for (++i; i < n; ++i) {
        // A doubled quote is kept as one character and both are stepped over; a single one ends
        // the quoted part.
        if (AText[i] == u'"') {
          if (i + 1 < n && AText[i + 1] == u'"') {
            entry += u'"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          entry += AText[i];
        }
      }
    }
    while (i < n && !isSeparator(AText[i])) entry += AText[i++];
    entries.append(entry);
    while (i < n && AText[i].isSpace()) ++i;
    if (i < n && AText[i] == u',') ++i;
  }
  return entries;
}

}  // namespace

void TOVLDeviceTypeGroup::SetTypeName(const QString& AValue) {
  if (AValue == FTypeName) return;
  FTypeName = AValue;
  FChanged = true;
}

void TOVLDeviceTypeGroup::SetOVLNames(const QStringList& AValue) {
  FOVLNames = AValue;
  FChanged = true;
}

void TOVLSEGroupTable::LoadFromFile(const QString& AFileName) {
  FGroups.clear();
  const TIniFile ini(AFileName);
  if (!ini.SectionExists(KDefineGroups)) return;
  for (const QString& entry : SplitEntries(ini.ReadString(KDefineGroups, u"GroupSections"_s, {}).trimmed())) {
    // The section name becomes the group's ident, while the key Ident holds its type name and
    // falls back to the section name.
    if (entry.isEmpty() || !ini.SectionExists(entry)) continue;
    // Values split at commas only: "ИУ ОН" is one name.
    FGroups.append(
        TOVLDeviceTypeGroup(entry, ini.ReadString(entry, u"Ident"_s, entry),
                            ini.ReadString(entry, u"Values"_s, {}).split(u',', Qt::SkipEmptyParts)));
  }
}

void TOVLSEGroupTable::SaveToFile(const QString& AFileName) const {
  TIniFile ini(AFileName);
  QStringList idents;
  for (const TOVLDeviceTypeGroup& group : FGroups) idents << group.GetIdent();
  // The idents are joined without quotes, so they must hold no comma or blank to be read back as
  // single entries.
  ini.WriteString(KDefineGroups, u"GroupSections"_s, idents.join(u','));
  for (const TOVLDeviceTypeGroup& group : FGroups) {
    ini.WriteString(group.GetIdent(), u"Ident"_s, group.GetTypeName());
    ini.WriteString(group.GetIdent(), u"Values"_s, group.GetOVLNames().join(u','));
  }
}

// Type names are not searched: with Defaults(false), АЗГ gives -1 although the group at index 2
// has that type name.
int TOVLSEGroupTable::FindGroup(const QString& AFunctionShortName) const {
  for (int i = 0; i < FGroups.size(); ++i)
    if (FGroups[i].GetOVLNames().contains(AFunctionShortName)) return i;
  return -1;
}

// Group i takes places 2i and 2i + 1, the same layout as in GetGroupDescriptions.
QStringList TOVLSEGroupTable::GetGroupNames() const {
  QStringList names;
  for (const TOVLDeviceTypeGroup& group : FGroups)
    names << group.GetTypeName() + u"_R" << group.GetTypeName() + u"_W";
  return names;
}

QStringList TOVLSEGroupTable::GetGroupDescriptions() const {
  QStringList names;
  for (const TOVLDeviceTypeGroup& group : FGroups)
    names << group.GetTypeName() + u" правильно" << group.GetTypeName() + u" неправильно";
  return names;
}

QStringList TOVLSEGroupTable::GetGroupValueIdents() const {
  QStringList names;
  for (int i = 0; i < FGroups.size(); ++i) names << u"Value"_s + QString::number(i);
  return names;
}

TOVLSEGroupTable TOVLSEGroupTable::Defaults(bool AWithAZG) {
  TOVLSEGroupTable table;
  QStringList tripping{u"ИУЗГ"_s, u"ИУ ЗГ"_s, u"ИУЗС"_s, u"УЗС"_s};
  if (AWithAZG) tripping << u"АЗГ"_s;
  table.Add({u"A1"_s, u"АЧР"_s, {u"АЧР"_s}});
  table.Add({u"A2"_s, u"ОН"_s, {u"ИУОН"_s, u"ИУ ОН"_s, u"ЦУОН"_s, u"САОН"_s, u"УОН"_s}});
  table.Add({u"A3"_s, u"АЗГ"_s, tripping});
  table.Add({u"A4"_s,
             u"ОГ"_s,
             {u"ИУОГ"_s, u"ИУ ОГ"_s, u"ЦУОГ"_s, u"УОГ"_s, u"УРС"_s, u"АРС"_s, u"ОГ"_s, u"АОГСМ"_s}});
  return table;
}

QString OVLGroupTableFileName() { return OVLProgramFolder() + u"/OVLGroupTable.ini"_s; }

TOVLSEGroupTable OVLReadGroupTable(const TOVLSEGroupTable& ADefaults) {
  const QString file = OVLGroupTableFileName();
  // An existing file wins even when it yields an empty table, and it is not written here, so edits
  // in it survive.
  if (QFileInfo::exists(file)) {
    TOVLSEGroupTable table;
    table.LoadFromFile(file);
    return table;
  }
  try {
    ADefaults.SaveToFile(file);
  } catch (const EIniFileException& e) {
    OVLFileLogger()->Log(u"Не удалось записать таблицу групп устройств: "_s + e.Message());
  }
  return ADefaults;
}
