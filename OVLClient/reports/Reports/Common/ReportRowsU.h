#pragma once

// The counting toolkit of the statistical and form reports: rows keyed by text, statistics rows with their
// identifier, report columns, dataset and report-data providers, integer counters per enumeration member
// and hierarchy indents. Each object belongs to one report build at a time; nothing locks.
//
//   TRowStatList rows;
//   auto* row = rows.Add(u"ПС-1"_s);
//   row->Inc(u"Right"_s, 2);  row->Inc(u"Right"_s, 3);     // 5
//   rows.GetTotalByCol(u"Right"_s);
//   TIntegerParameters counters = TIntegerParameters::CreateWithEnum<TActuationType>();   // 8 zeros
//   counters.IncCount(atFail, 1);

#include "Classifiers/ClassifierSearchU.h"
#include "Common/OVLExceptionsU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

class TfrxUserDataSet;

class EIntOverflow final : public Exception {
  OVL_CLASS(EIntOverflow)
 public:
  EIntOverflow();
};

// Values by text key (case-sensitive); an absent key reads as the row's default value.
template <class V>
class TBaseRow {
 public:
  using TFields = QHash<QString, V>;
  virtual ~TBaseRow() = default;

  bool GetHasKey(const QString& AKey) const { return FFields.contains(AKey); }
  V GetValue(const QString& AKey) const {
    const auto found = FFields.constFind(AKey);
    return found != FFields.constEnd() ? *found : GetDefaultValue();
  }
  void SetValue(const QString& AKey, const V& AValue) { FFields.insert(AKey, AValue); }
  void Clear() { FFields.clear(); }
  const TFields& GetFields() const { return FFields; }
  auto begin() const { return FFields.constKeyValueBegin(); }
  auto end() const { return FFields.constKeyValueEnd(); }

 protected:
  virtual V GetDefaultValue() const { return V(); }
  TFields FFields;
};

using TDataRow = TBaseRow<QVariant>;

// A row of counters: an absent key reads 0.
class TCountRow : public TDataRow {
 public:
  // The stored value plus AIncCount, or AIncCount for a new key.
  void Inc(const QString& AKey, int AIncCount = 1);
  // The integer sum of the values under AKeys; absent keys count 0.
  int Sum(std::initializer_list<QString> AKeys) const;
  int Sum(const QStringList& AKeys) const;
  // TReportUtils::GetPercent of both values, read with four decimals.
  QVariant GetPercent(const QString& AValueKey, const QString& ATotalKey) const;
  // The integer sum of every value of the row.
  int GetTotal() const;

 protected:
  QVariant GetDefaultValue() const override { return 0; }
};

// A statistics row: its identifier and its counters.
class TRowStat final {
 public:
  explicit TRowStat(const QString& ARowIdent) : FRowIdent(ARowIdent) {}

  const QString& GetRowIdent() const { return FRowIdent; }
  TCountRow& GetSummaryRow() { return FSummaryRow; }
  const TCountRow& GetSummaryRow() const { return FSummaryRow; }

  QVariant GetValue(const QString& AKey) const { return FSummaryRow.GetValue(AKey); }
  void SetValue(const QString& AKey, const QVariant& AValue) { FSummaryRow.SetValue(AKey, AValue); }
  void Inc(const QString& AKey, int AIncCount = 1) { FSummaryRow.Inc(AKey, AIncCount); }
  bool GetHasKey(const QString& AKey) const { return FSummaryRow.GetHasKey(AKey); }
  QVariant GetPercent(const QString& AValueKey, const QString& ATotalKey) const {
    return FSummaryRow.GetPercent(AValueKey, ATotalKey);
  }
  int GetTotal() const { return FSummaryRow.GetTotal(); }
  void Clear() { FSummaryRow.Clear(); }
  auto begin() const { return FSummaryRow.begin(); }
  auto end() const { return FSummaryRow.end(); }

 private:
  QString FRowIdent;
  TCountRow FSummaryRow;
};

// Statistics rows in the order added (owned).
class TRowStatList final {
 public:
  TRowStat* Add(const QString& ARowIdent);
  // The first row with exactly that identifier.
  bool TryGetRow(const QString& ARowIdent, TRowStat*& ARow) const;
  int GetTotalByCol(const QString& AFieldKey) const;
  int GetTotal() const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TRowStat* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  void Clear() {
    FItems.clear();
    FByIdent.clear();
  }

 private:
  std::vector<std::unique_ptr<TRowStat>> FItems;
  QHash<QString, TRowStat*> FByIdent;  // the first row of each identifier
};

class TRowStatListData : public TOVLExtendedReportData {
  OVL_CLASS(TRowStatListData)
 public:
  TRowStatList& GetRowStatList() { return FRowStatList; }
  const TRowStatList& GetRowStatList() const { return FRowStatList; }

 private:
  TRowStatList FRowStatList;
};

// The fields of the statistics rows as a report dataset reads them: one record per row.
class TRowStatListDataSet {
 public:
  // The report data must be given (EAssertionFailed otherwise).
  explicit TRowStatListDataSet(const TRowStatListData* AReportData);
  virtual ~TRowStatListDataSet() = default;

  int GetCount() const { return FReportData->GetRowStatList().GetCount(); }
  // "RowIdent": the identifier; "RowNumber": AnIndex + 1; any other name: the row's value (0 when absent).
  QVariant GetVar(const QString& AName, int AnIndex) const;

 private:
  const TRowStatListData* FReportData;
};

class IReportColumn {
 public:
  virtual ~IReportColumn() = default;
  virtual QString GetKey() const = 0;
  virtual QString GetCaption() const = 0;
  // The column's key or one of its additional keys.
  virtual bool ContainsKey(const QString& AKey) const = 0;
};

class TReportColumn final : public IReportColumn {
 public:
  static std::shared_ptr<IReportColumn> CreateColumn(const QString& AKey, const QString& ACaption,
                                                     const QStringList& AnAdditionalKeys = {});
  QString GetKey() const override { return FKey; }
  QString GetCaption() const override { return FCaption; }
  bool ContainsKey(const QString& AKey) const override { return FKeys.contains(AKey); }

 private:
  TReportColumn(const QString& AKey, const QString& ACaption, const QStringList& AnAdditionalKeys);
  QString FKey;
  QString FCaption;
  QSet<QString> FKeys;
};

// Report datasets by name; the handler owns them.
class IDatasetProvider {
 public:
  virtual ~IDatasetProvider() = default;
  // EAssertionFailed for a name never set.
  virtual TfrxUserDataSet* GetDataset(const QString& AKey) const = 0;
  // EAssertionFailed for a name set before.
  virtual void SetDataset(const QString& AKey, TfrxUserDataSet* ADataset) = 0;
  virtual bool TryGet(const QString& AKey, TfrxUserDataSet*& ADataset) const = 0;
};

class TDatasetProvider final : public IDatasetProvider {
 public:
  TfrxUserDataSet* GetDataset(const QString& AKey) const override;
  void SetDataset(const QString& AKey, TfrxUserDataSet* ADataset) override;
  bool TryGet(const QString& AKey, TfrxUserDataSet*& ADataset) const override;

 private:
  QHash<QString, TfrxUserDataSet*> FDatasets;
};

// Report data made of parts, built in the order added.
class TReportDataProvider : public TOVLExtendedReportData {
  OVL_CLASS(TReportDataProvider)
 public:
  template <class... TParts>
  void AddRange(std::unique_ptr<TParts>... AParts) {
    (FReportDataList.push_back(std::move(AParts)), ...);
  }
  TAbstractReportData* GetReportData(int AIndex) const {
    return FReportDataList.at(static_cast<size_t>(AIndex)).get();
  }
  int GetCount() const { return static_cast<int>(FReportDataList.size()); }
  void Build() override;

 private:
  std::vector<std::unique_ptr<TAbstractReportData>> FReportDataList;
};

// Integer counters of fixed capacity, all 0 at creation.
class TIntegerParameters final {
 public:
  explicit TIntegerParameters(int ACapacity);
  // One counter per value of the enumeration T (TActuationType: 8).
  template <class T>
  static TIntegerParameters CreateWithEnum() {
    return TIntegerParameters(TEnumeration<T>::MaxValue() + 1);
  }

  // EArgumentOutOfRangeException outside the counters, EIntOverflow when the sum leaves the integer range.
  void IncCount(int AMemberIndex, int AIncValue);
  template <class T>
  void IncCount(T AMember, int AIncValue) {
    IncCount(TEnumeration<T>::ToOrdinal(AMember), AIncValue);
  }
  // Adds the other's counters element by element (same length).
  void AddCount(const TIntegerParameters& AParameters);

  // std::out_of_range outside the counters.
  int GetParameter(int AIndex) const {
    if (AIndex < 0 || AIndex >= GetCapacity()) throw std::out_of_range("TIntegerParameters::GetParameter");
    return FParameters[AIndex];
  }
  int GetCapacity() const { return static_cast<int>(FParameters.size()); }

 private:
  // A build keeps one per counted item, hundreds of thousands: the counters of an enumeration lie inside.
  QVarLengthArray<int, 8> FParameters;
};

class TReportHierarchyStrings final {
 public:
  TReportHierarchyStrings() = delete;
  static QString GetNextLevelIndent(const QString& AIndent) { return AIndent + QStringLiteral("  "); }
  // Empty up to level 1; level n >= 2 gives n times two spaces.
  static QString GetIndentForLevel(int ALevel);
};
