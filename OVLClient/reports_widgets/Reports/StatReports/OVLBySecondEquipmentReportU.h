#pragma once

// What the two distributions of wrong actuations by device share: one statistics row per device function,
// device or complex (by the chosen card view) with counted cards, one count per code of a tree book
// (staff culpabilities or technical reasons), and a cross view of rows by leaf codes whose total row and
// column are filled while it prints, and a chart of the rows by leaf codes. A twin names its book, the codes
// of a card, the other kind of cause and its own variables:
//
//   class TMyData final : public TOVLBySecondEquipmentData { ... CardCodes, OtherCauseFilters ... };
//   class TMyReport final : public TOVLBySecondEquipmentReport { ... CodeBook, ColumnHeading ... };
//   class TMyChart final : public TOVLBySecondEquipmentChartReport { ... CodeBook ... };
//
// Build runs on the report task; the handler's operations on the window thread.

#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/StatReports/OVLStatReportU.h"

class TOVLBySecondEquipmentData : public TRowStatListData {
  OVL_CLASS(TOVLBySecondEquipmentData)
 public:
  // The rows anew: every code of every card that passes counts the card's actuations in the row of the
  // card's item (rows by display text, in the order of their first card).
  void Build() override;

 protected:
  // The criteria of the other kind of cause.
  virtual TCardFilterTypeSet OtherCauseFilters() const = 0;
  // The codes the card names, in its order, repeats kept.
  virtual QList<TBaseClassifierItem*> CardCodes(const TOVLBaseEstimatedCard* ACard) const = 0;
};

class TOVLBySecondEquipmentReport : public TOVLReport {
  OVL_CLASS(TOVLBySecondEquipmentReport)
 public:
  // "MasterDataNote": the note of the chosen parameters; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // The variables both twins serve; unassigned for any other name.
  QVariant GetVar(const QString& AName) override;
  // One cell per row and leaf code; hidden without rows.
  void FillCrossView(TfrxCrossView* ACross) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

  TOVLBySecondEquipmentData* Data() const;

 protected:
  virtual TClass CodeBook() const = 0;
  virtual QString ColumnHeading() const = 0;
  // The settings page of the other kind of cause.
  virtual TOVLReportSettingsPageType OtherCausePage() const = 0;

 private:
  // The own totals of the cross view: all counts, a row's counts, a column's code over all rows.
  QString TotalText(int ARowIndex, int AColumnIndex) const;

  QList<TBaseClassifierItem*> FCols;
};

// The chart of a twin: a chart row per report row ("RowIdent"), a series per actual leaf code of the book
// in the book's order, whether the report allows codes that are not actual or not. The series are read at
// the first request: codes added to the book later show after a restart.
class TOVLBySecondEquipmentChartReport : public TOVLStatChartReport {
  OVL_CLASS(TOVLBySecondEquipmentChartReport)

 protected:
  virtual TClass CodeBook() const = 0;
  QList<TSeries> Series() const override;
  QString LabelField() const override { return QStringLiteral("RowIdent"); }
  std::unique_ptr<TfrxUserDataSet> CreateRowDataSet() override;
};

// The page form of a twin.
template <class TReport, class TChart>
class TOVLBySecondEquipmentReportForm : public TOVLHandlerReportForm<TReport, TOVLEstimatedCardReportForm> {
 public:
  using TOVLHandlerReportForm<TReport, TOVLEstimatedCardReportForm>::TOVLHandlerReportForm;
  TClass ServicedChartReportClass() override { return TChart::ClassInfo(); }
};
