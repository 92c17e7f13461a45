#pragma once

// The device-type groups of the control-actions reports, kept in OVLGroupTable.ini in the program folder
// so that an administrator decides which standard functions count as load shedding, generator tripping...
//
//   [DefineGroups]
//   GroupSections=A1,A2
//   [A1]
//   Ident=АЧР
//   Values=АЧР
//
// A handler reads the file once when it is created (OVLReadGroupTable); a missing file is written with the
// defaults.

#include <QList>
#include <QString>
#include <QStringList>

class TOVLDeviceTypeGroup final {
 public:
  TOVLDeviceTypeGroup() = default;
  TOVLDeviceTypeGroup(QString AnIdent, QString ATypeName, QStringList ANames)
      : FIdent(std::move(AnIdent)), FTypeName(std::move(ATypeName)), FOVLNames(std::move(ANames)) {}

  const QString& GetIdent() const { return FIdent; }
  void SetIdent(const QString& AValue) { FIdent = AValue; }
  const QString& GetTypeName() const { return FTypeName; }
  void SetTypeName(const QString& AValue);
  const QStringList& GetOVLNames() const { return FOVLNames; }
  void SetOVLNames(const QStringList& AValue);
  bool IsChanged() const { return FChanged; }

 private:
  QString FIdent;
  QString FTypeName;
  QStringList FOVLNames;
  bool FChanged = false;
};

class TOVLSEGroupTable final {
 public:
  // Clears the table; without a section DefineGroups it stays empty. Sections named in GroupSections
  // but missing from the file are skipped.
  void LoadFromFile(const QString& AFileName);
  // Raises EIniFileException when the file cannot be written.
  void SaveToFile(const QString& AFileName) const;

  int GetCount() const { return static_cast<int>(FGroups.size()); }
  const TOVLDeviceTypeGroup& GetDeviceTypeGroup(int AnIndex) const { return FGroups[AnIndex]; }
  void Add(const TOVLDeviceTypeGroup& AGroup) { FGroups.append(AGroup); }
  void Clear() { FGroups.clear(); }
  // The first group whose names hold the standard function short name (exact, case-sensitive); -1 for none.
  int FindGroup(const QString& AFunctionShortName) const;

  // TypeName + "_R", TypeName + "_W" per group.
  QStringList GetGroupNames() const;
  // TypeName + " правильно", TypeName + " неправильно" per group.
  QStringList GetGroupDescriptions() const;
  // "Value0", "Value1"... one per group.
  QStringList GetGroupValueIdents() const;

  // The four standard groups; without АЗГ among the generator-tripping names when asked.
  static TOVLSEGroupTable Defaults(bool AWithAZG = true);

 private:
  QList<TOVLDeviceTypeGroup> FGroups;
};

// OVLGroupTable.ini in the program folder.
QString OVLGroupTableFileName();
// The table of the file; without the file, ADefaults, which are written to it (a failed write is logged
// and the defaults serve the run).
TOVLSEGroupTable OVLReadGroupTable(const TOVLSEGroupTable& ADefaults);
