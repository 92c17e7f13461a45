#pragma once

// The coefficient forms: one reliability coefficient per device or function of the chosen group items,
// one column per registration group, the device's coefficient as a whole in a total column and a mean row.
// A form names its formula, its rows builder and its band title:
//
//   class TMyFormData final : public TOVLCoefficientsReportData {
//     QString DoColumnBandTitle() const override { return u"Показатель"_s; }
//     TDataRowList DoBuildRows(const QStringList& AColumns) override { return Builder::BuildRows(...); }
//   };
//
// Build runs on the report task; the read operations on the window thread afterwards.

#include "EventCards/ActuationTypeEnumerationU.h"
#include "Reports/Common/ReportRowsBuilderU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

using TReportColumnList = QList<std::shared_ptr<IReportColumn>>;

class TOVLCoefficientsReportData : public TOVLExtendedReportData {
  OVL_CLASS(TOVLCoefficientsReportData)
 public:
  // The columns anew, then the rows.
  void Build() override;

  // Every registration-group column: РЗ, СА, ПА, РА, УПАСК, ТА, МФУ.
  static const TReportColumnList& GetAllColumns();
  // The columns of the chosen groups (the default order's groups when none were chosen), with or
  // without МФУ; in no meaningful order.
  static TReportColumnList GetActiveColumns(const TOVLReportItemList* ARegistrationGroups, bool AWithMfu);
  // Key -> caption of the active columns without МФУ.
  static QHash<QString, QString> GetActiveColumns(const TOVLReportItemList* ARegistrationGroups);
  // The keys of the display order (РЗ, СА, ПА, УПАСК, ТА, МФУ) that occur among AColumnKeys.
  static QStringList GetOrderedColumnKeys(const QList<QString>& AColumnKeys);

  // The active column keys in display order.
  virtual QStringList GetColumnKeys() const;
  // Null for a key without column.
  virtual QString GetColumnTitle(const QString& AColumnKey) const;
  QString GetColumnBandTitle() const { return DoColumnBandTitle(); }
  // Unassigned outside the rows; a key the row lacks gives the row's default.
  virtual QVariant GetValue(int ARowIndex, const QString& AColumnIdent) const;
  virtual int GetRowCount() const;
  virtual bool GetHasAnyRegGroup() const;
  bool GetHasData() const { return GetHasAnyRegGroup() && GetRowCount() > 0; }
  // Empty when a column is active.
  QString GetNoDataText() const;

 protected:
  virtual TReportColumnList CreateColumns(const TOVLReportItemList* ARegistrationGroups) const;
  virtual QString DoColumnBandTitle() const = 0;
  virtual TDataRowList DoBuildRows(const QStringList& AColumns) = 0;

  QHash<QString, QString> FColumnKeyToTitleMap;
  TDataRowList FRows;
};

// Form 14: K1 of the functions in their group columns, without МФУ.
class TOVLForm14ReportData final : public TOVLCoefficientsReportData {
  OVL_CLASS(TOVLForm14ReportData)
 public:
  static long double Calculate(const TIntegerParameters& AParameters, const QString& AColumn);

 protected:
  TReportColumnList CreateColumns(const TOVLReportItemList* ARegistrationGroups) const override;
  QString DoColumnBandTitle() const override;
  TDataRowList DoBuildRows(const QStringList& AColumns) override;
};

// Forms 15 to 17: one coefficient per device in the column of its group; they differ in formula and title.
class TOVLPanelCoefficientsReportData : public TOVLCoefficientsReportData {
  OVL_CLASS(TOVLPanelCoefficientsReportData)

 protected:
  // The kinds of actuation the form's coefficient weighs against the right ones.
  virtual QList<TActuationType> WrongTypes() const = 0;
  TDataRowList DoBuildRows(const QStringList& AColumns) override;
};

// Form 15, R: right against false, failing and excessive.
class TOVLForm15ReportData final : public TOVLPanelCoefficientsReportData {
  OVL_CLASS(TOVLForm15ReportData)

 protected:
  QList<TActuationType> WrongTypes() const override { return {atFake, atFail, atExcessive}; }
  QString DoColumnBandTitle() const override;
};

// Form 16, D: right against failing.
class TOVLForm16ReportData final : public TOVLPanelCoefficientsReportData {
  OVL_CLASS(TOVLForm16ReportData)

 protected:
  QList<TActuationType> WrongTypes() const override { return {atFail}; }
  QString DoColumnBandTitle() const override;
};

// Form 17, S: right against false and excessive.
class TOVLForm17ReportData final : public TOVLPanelCoefficientsReportData {
  OVL_CLASS(TOVLForm17ReportData)

 protected:
  QList<TActuationType> WrongTypes() const override { return {atFake, atExcessive}; }
  QString DoColumnBandTitle() const override;
};
