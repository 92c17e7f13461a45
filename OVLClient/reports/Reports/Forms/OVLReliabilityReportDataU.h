#pragma once

// The reliability forms: averaged numbers of actuations per registration group for each chosen group
// item, energy object and device, one table per kind of actuation counted. Form 18 counts the actuations
// of the functions housed in devices and adds the devices' own cards as a total; form 19 counts the device
// cards in every registration group of the device. A group's numbers are divided by the number of chosen
// devices of that group, and printed with five decimals and a decimal point:
//
//   TOVLForm18ReportData data;  ... data.Build();
//   data.GetData(1)->GetValue(0, u"РЗ"_s);        // "3.00000": f2 of the first row
//
// Build runs on the report task; the tables are read on the window thread afterwards.

#include "EventCards/ActuationTypeEnumerationU.h"
#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/Forms/OVLCoefficientsReportDataU.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TOVLBaseEstimatedCard;
class TOVLSecondEquipment;
class TOVLSecondEquipmentCard;
class TOVLSecondEquipmentPanel;

// What a table sums of the counters.
enum class TReliabilitySum { Acted, Right, Wrong, Failed };

// Right, excessive, false and failed actuations; every addition is guarded against overflow.
struct TReliabilityCounts {
  int RightCount = 0;
  int ExcessiveCount = 0;
  int FakeCount = 0;
  int FailCount = 0;

  // Other kinds of actuation are ignored.
  void AddCount(TActuationType AType, int ACount);
  void AddCount(const TReliabilityCounts& ACounts);
  // Acted: right, excessive and false; Right; Wrong: excessive and false; Failed.
  int GetSum(TReliabilitySum ASum) const;
};

// The registration group short names of one build as small numbers; 0 is the total key (empty), which
// holds the device cards of form 18.
class TReliabilityGroups {
 public:
  static constexpr int KTotal = 0;

  TReliabilityGroups() { Of(QString()); }
  int Of(const QString& ARegGroup);
  // The group of a function's standard function, looked up once per standard function.
  int OfFunction(const TOVLSecondEquipment* AFunction);
  // -1 for a group never met.
  int Find(const QString& ARegGroup) const { return FIndex.value(ARegGroup, -1); }
  const QStringList& Names() const { return FNames; }

 private:
  QHash<QString, int> FIndex;
  QStringList FNames;
  QHash<const TBaseClassifierItem*, int> FByStandard;
};

// Counters per registration group (a number of TReliabilityGroups).
class TReliabilityData {
 public:
  void AddCount(int ARegGroup, TActuationType AType, int ACount);
  // Every group of the other.
  void AddCount(const TReliabilityData& AData);
  const TReliabilityCounts* Find(int ARegGroup) const {
    return ARegGroup >= 0 && ARegGroup < static_cast<int>(FCounts.size()) && FCounts[size_t(ARegGroup)].first
               ? &FCounts[size_t(ARegGroup)].second
               : nullptr;
  }

 private:
  std::vector<std::pair<bool, TReliabilityCounts>> FCounts;
};

// One table of a reliability form: its columns and rows, made by the form. Tens of thousands of rows per
// table: kept as texts side by side rather than as keyed rows.
class TOVLReliabilityTableData final : public TOVLCoefficientsReportData {
  OVL_CLASS(TOVLReliabilityTableData)
 public:
  static inline const QString KTotalRowKey = QStringLiteral("TotalRow");

  struct TRow {
    QString Number;
    QString Ident;
    QStringList Values;  // in the order of the column keys
    QString Total;       // empty without a total column
  };

  void Build() override {}
  void SetTable(const QString& ABandTitle, const QHash<QString, QString>& AColumns, std::vector<TRow> ARows);

  // "NumberRow", "IdentRow", a column key or "TotalRow"; unassigned for any other key or row.
  QVariant GetValue(int ARowIndex, const QString& AColumnIdent) const override;
  int GetRowCount() const override { return static_cast<int>(FTableRows.size()); }

 protected:
  QString DoColumnBandTitle() const override { return FBandTitle; }
  TDataRowList DoBuildRows(const QStringList&) override { return {}; }

 private:
  QString FBandTitle;
  QHash<QString, int> FKeyIndex;
  std::vector<TRow> FTableRows;
};

class TOVLReliabilityReportData : public TOVLCoefficientsReportData {
  OVL_CLASS(TOVLReliabilityReportData)
 public:
  void Build() override;

  int GetTableCount() const { return static_cast<int>(FData.size()); }
  // None outside the tables.
  TOVLReliabilityTableData* GetData(int AIndex) const;
  // Registration group (the empty key: all devices) -> the number of devices dividing its numbers.
  const QHash<QString, int>& GetEquipmentCounts() const { return FEquipmentCounts; }

 protected:
  struct TTable {
    QString BandTitle;
    TReliabilitySum Sum;
  };
  // What was counted, per device.
  struct TCounted {
    TReliabilityGroups Groups;
    // The devices of the counted device cards, in the order of their first card.
    std::vector<TOVLSecondEquipmentPanel*> Devices;
    // The numbers of a device's columns (absent: the device row prints "-").
    TOVLOrderedMap<const TOVLSecondEquipmentPanel*, TReliabilityData> Columns;
    // The numbers of a device's total column (form 18).
    TOVLOrderedMap<const TOVLSecondEquipmentPanel*, TReliabilityData> Totals;
  };

  virtual std::vector<TTable> Tables() const = 0;
  // Whether the rows carry "TotalRow".
  virtual bool HasTotal() const = 0;
  // Counts the cards and the devices that divide the numbers.
  virtual void Count(TCounted& ACounted) = 0;

  // The device cards every reliability form counts.
  QList<TOVLSecondEquipmentCard*> DeviceCards() const;
  // Whether the equipment had not stopped before the report start.
  bool InServiceAtStart(TDateTime AStopDate) const;
  // The groups of the functions of every device AWithDevice accepts (every device without it).
  using TGroupSets = TOVLOrderedMap<TOVLSecondEquipmentPanel*, std::vector<int>>;
  static TGroupSets GroupSets(TReliabilityGroups& AGroups,
                              std::function<bool(const TOVLSecondEquipmentPanel*)> AWithDevice = {});
  // Adds 1 per group of every chosen device's set, and to the total key when AWithTotal.
  void CountEquipment(const TGroupSets& AGroupSets, const TReliabilityGroups& AGroups, bool AWithTotal);
  // The kind of actuation of a card, looked up once per estimation.
  TActuationType ActuationOf(const TOVLBaseEstimatedCard* ACard);

  QString DoColumnBandTitle() const override { return {}; }
  TDataRowList DoBuildRows(const QStringList&) override { return {}; }

  QHash<QString, int> FEquipmentCounts;
  // The same by group number.
  std::vector<int> FDivisors;

 private:
  QHash<const TBaseClassifierItem*, TActuationType> FActuationTypes;
  std::vector<std::unique_ptr<TOVLReliabilityTableData>> FData;
};

// Form 18: f1, f2, f3 of the functions housed in devices, the device cards as total.
class TOVLForm18ReportData final : public TOVLReliabilityReportData {
  OVL_CLASS(TOVLForm18ReportData)

 protected:
  std::vector<TTable> Tables() const override;
  bool HasTotal() const override { return true; }
  void Count(TCounted& ACounted) override;
};

// Form 19: f4 to f7 of the device cards in every registration group of the device; no total.
class TOVLForm19ReportData final : public TOVLReliabilityReportData {
  OVL_CLASS(TOVLForm19ReportData)

 protected:
  std::vector<TTable> Tables() const override;
  bool HasTotal() const override { return false; }
  void Count(TCounted& ACounted) override;
};
