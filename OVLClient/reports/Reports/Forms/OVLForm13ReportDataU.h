#pragma once

// Form 13: the readiness coefficient of the chosen devices of regime automation, emergency event
// recording, phasor measurement and fault location over the period, one column per device kind, as
// numbered rows of group items, energy objects and (whole branches) devices with their means; and the
// table of the devices' idle periods.
//
//   TOVLForm13ReportData data;  ...parameters...;  data.Build();
//   data.GetColumnKeys();                 // the active columns in their fixed order
//   data.GetValue(0, u"РАС"_s);           // "0,75000", "1", "-"
//   data.GetDownStateRows();              // Number, Ident, Period
//
// Build runs on the report task; the read operations on the window thread afterwards.

#include "Reports/Forms/OVLCoefficientsReportDataU.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class TOVLSecondEquipment;
class TOVLSecondEquipmentPanel;

// One row of the idle-period table.
struct TDownStateData {
  const TOVLSecondEquipmentPanel* Panel = nullptr;
  int Number = 0;
  QString Ident;
  QString Period;
};

// Which column a device of form 13 shows in, from its functions in book order.
struct TForm13PanelState {
  bool Suitable = false;
  bool Excluded = false;
  QString Column;
  // The log line of a multi-functional device that met a function of another kind; written only when the
  // device takes part.
  QString MfuMismatch;
};

class TOVLForm13ReportData final : public TOVLCoefficientsReportData {
  OVL_CLASS(TOVLForm13ReportData)
 public:
  // The columns and the readiness rows, then the idle-period table.
  void Build() override;

  // Every column in its fixed order and the registration groups that make it active.
  static const QStringList& AllColumnKeys();
  static QString ColumnCaption(const QString& AColumnKey);
  static const QSet<QString>& ColumnRegGroups(const QString& AColumnKey);
  // The first of AColumnKeys (in their order) that the standard function name of AFunction contains, ignoring
  // case; empty for none.
  static QString FunctionColumn(const TOVLSecondEquipment* AFunction, const QStringList& AColumnKeys);
  // A device's column after one more of its functions, whose column is AFunctionColumn.
  static void AddFunctionColumn(TForm13PanelState& AState, const TOVLSecondEquipment* AFunction,
                                const QString& AFunctionColumn);

  QStringList GetColumnKeys() const override;
  const std::vector<TDownStateData>& GetDownStateRows() const { return FDownStateRows; }

 protected:
  TReportColumnList CreateColumns(const TOVLReportItemList* ARegistrationGroups) const override;
  QString DoColumnBandTitle() const override;
  TDataRowList DoBuildRows(const QStringList& AColumns) override;

 private:
  // Whether a function lets its device take part.
  bool IsSuitableSecondEquipment(const TOVLSecondEquipment* AFunction, const QStringList& AColumns) const;
  void InitializeDownStateReportData();

  // The devices that take part, with their columns, in the order of their first function in the book.
  TOVLOrderedMap<TOVLSecondEquipmentPanel*, QString> FPanelColumns;
  std::vector<TDownStateData> FDownStateRows;
};
