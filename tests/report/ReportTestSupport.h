#pragma once

// Small helpers of the report engine tests: a dataset over a table of values, and poppler's
// command-line tools to read back a written PDF.

#include "platform/report/OVLReport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <vector>

// Rows of values under column names; counts every value read.
class TTableDataSet final : public TfrxUserDataSet {
 public:
  TTableDataSet(const QString& AName, QStringList AColumns) : FColumns(std::move(AColumns)) {
    SetUserName(AName);
    Fields = FColumns;
  }
  void AddRow(QVariantList ARow) { FRows.push_back(std::move(ARow)); }
  void First() override { FIndex = 0; }
  void Next() override { ++FIndex; }
  bool Eof() override { return FIndex >= int(FRows.size()); }
  QVariant Value(const QString& AField) override {
    ++Reads;
    const int Column = FColumns.indexOf(AField);
    return Column < 0 ? QVariant() : FRows[FIndex].value(Column);
  }
  int Reads = 0;

 private:
  QStringList FColumns;
  std::vector<QVariantList> FRows;
  int FIndex = 0;
};

inline bool HavePoppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The text of pages AFirst..ALast (1-based; 0 for all) as pdftotext reads it.
inline QString PdfText(const QString& AFileName, int AFirst = 0, int ALast = 0) {
  QStringList Arguments{QStringLiteral("-layout")};
  if (AFirst > 0) Arguments << QStringLiteral("-f") << QString::number(AFirst);
  if (ALast > 0) Arguments << QStringLiteral("-l") << QString::number(ALast);
  Arguments << AFileName << QStringLiteral("-");
  QProcess Process;
  Process.start(QStringLiteral("pdftotext"), Arguments);
  Process.waitForFinished(30000);
  return QString::fromUtf8(Process.readAllStandardOutput());
}

inline QString TestFixture(const QString& AName) {
  return QStringLiteral(OVL_TEST_FIXTURES "/report/") + AName;
}
