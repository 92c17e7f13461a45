#pragma once

// The datasets report templates read: rows, event cards and function cards served from memory, a table
// seen as chart series, and the note of the chosen report parameters. Handlers create theirs in their
// constructor and serve them by band, chart or cross-view name; the page never frees a dataset.
//
//   class TRowsDataSet final : public TOVLUserDataSet2<TMyReportData> {
//    public:
//     using TOVLUserDataSet2::TOVLUserDataSet2;
//     int GetCount() override { return int(FReportData->GetTableData().size()); }
//     QVariant GetVar(const QString& AName, int AnIndex) override { ... }
//   };
//
// Navigation past the rows and a prior step where none is supported are programming errors
// (EAssertionFailed). Datasets are read on the window thread once the build has ended.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportSettingsPageTypeU.h"

#include "Common/CommonClassesU.h"
#include "Common/OVLExceptionsU.h"
#include "OVLUndoRecordsU.h"

#include "platform/report/OVLReportDataSet.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <vector>

class TOVLEventCard;
class TOVLFunctionCard;
class TOVLReport;

// Navigation and values answered by the five handlers.
class TOVLCustomUserDataSet : public TfrxUserDataSet {
 public:
  void First() final { OnFirstHandler(); }
  void Next() final { OnNextHandler(); }
  void Prior() final { OnPriorHandler(); }
  bool Eof() final;
  QVariant Value(const QString& AFieldName) final;

 protected:
  virtual void OnFirstHandler() = 0;
  virtual void OnNextHandler() = 0;
  virtual void OnPriorHandler() = 0;
  virtual void OnCheckEOFHandler(bool& AEof) = 0;
  virtual void OnGetValueHandler(const QString& AVarName, QVariant& AValue) = 0;
};

// GetCount rows by index.
class TOVLUserDataSet : public TOVLCustomUserDataSet {
 public:
  virtual void OnProgress(int /*ACurrent*/, int /*ATotal*/) {}
  virtual int GetCount() = 0;
  virtual QVariant GetVar(const QString& AName, int AnIndex) = 0;
  int GetIndex() const { return FIndex; }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override;
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

  int FIndex = 0;
};

// Rows over a handler's parameter object (not owned).
template <class TData>
class TOVLUserDataSet2 : public TOVLUserDataSet {
 public:
  explicit TOVLUserDataSet2(TData* AReportData) : FReportData(AReportData) {
    if (!FReportData) throw EAssertionFailed(QStringLiteral("Не задан объект данных отчета"));
  }

 protected:
  TData* FReportData;
};

// The statistics rows of the parameter object: "RowIdent", "RowNumber" (from 1) and any column of a row.
class TOVLRowStatListUserDataSet final : public TOVLUserDataSet2<TRowStatListData> {
 public:
  explicit TOVLRowStatListUserDataSet(TRowStatListData* AReportData)
      : TOVLUserDataSet2(AReportData), FRows(AReportData) {}
  int GetCount() override { return FRows.GetCount(); }
  QVariant GetVar(const QString& AName, int AnIndex) override { return FRows.GetVar(AName, AnIndex); }

 private:
  TRowStatListDataSet FRows;
};

// Every event card of the event-card book, oldest first (then by ID), rebuilt on each first move.
class TOVLEventCardUserDataSet : public TOVLCustomUserDataSet {
 public:
  virtual bool FilterEventCard(TOVLEventCard* /*ACard*/) { return true; }
  virtual QVariant GetVar(const QString& AName, TOVLEventCard* ACard) = 0;
  const std::vector<TOVLEventCard*>& GetEventCardList() const { return FEventCardList; }
  // The event card of the current record; none past the end.
  TOVLEventCard* GetCurrentEventCard() const {
    return FEventCardIndex < FEventCardList.size() ? FEventCardList[FEventCardIndex] : nullptr;
  }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override;
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  void SkipFiltered();
  std::vector<TOVLEventCard*> FEventCardList;
  size_t FEventCardIndex = 0;
};

// The function cards of every event card: by event time, event ID, cards without a device first, the
// device's energy object ID, the card number; rebuilt on each first move.
class TOVLFuncCardUserDataSet : public TOVLCustomUserDataSet {
 public:
  virtual bool FilterFuncCard(TOVLFunctionCard* /*ACard*/) { return true; }
  virtual QVariant GetVar(const QString& AName, TOVLFunctionCard* ACard) = 0;
  const std::vector<TOVLFunctionCard*>& GetFuncCardsList() const { return FFuncCardsList; }

 protected:
  // The event cards whose function cards the dataset lists: every card of the book by default; a detail
  // of one event names just that one, so opening it per master record stays linear.
  virtual std::vector<TOVLEventCard*> SourceEventCards() const;
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override;
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  void SkipFiltered();
  std::vector<TOVLFunctionCard*> FFuncCardsList;
  size_t FFuncCardIndex = 0;
};

// Another dataset seen as chart data: without swap a series per value column and a chart row per source
// row, with swap the other way round. Fields are "Label" and "X<n>" (the n-th series, from 1).
class TOVLChartDataSet final : public TOVLCustomUserDataSet {
 public:
  // AColumnList: the source's value columns; AColumnTitleList: a title for each; AIDColumn: the source
  // column that labels a source row.
  TOVLChartDataSet(TfrxUserDataSet* ADataSet, const QStringList& AColumnList,
                   const QStringList& AColumnTitleList, const QString& AIDColumn);

  // Counts the source rows and resets every series and row to enabled.
  void SetSwapAxesFlag(bool AValue);
  bool GetSwapAxesFlag() const { return FSwapAxesFlag; }
  int GetSeriesCount() const { return FSeriesCount; }
  int GetRowCount() const { return FRowCount; }
  QString GetSeriesTitle(int AnIndex) const;
  QString GetRowLabel(int AnIndex) const;
  bool GetSeriesEnabled(int AnIndex) const { return FSeriesEnabledFlagList.value(AnIndex); }
  void SetSeriesEnabled(int AnIndex, bool AValue) { FSeriesEnabledFlagList[AnIndex] = AValue; }
  bool GetRowEnabled(int AnIndex) const { return FRowEnabledFlagList.value(AnIndex); }
  void SetRowEnabled(int AnIndex, bool AValue) { FRowEnabledFlagList[AnIndex] = AValue; }
  TfrxUserDataSet* GetSourceDataSet() const { return FDataSet; }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override;
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  void SkipDisabledRows();
  // The number n of "X<n>"; EAssertionFailed for any other name.
  static int SeriesNumber(const QString& AVarName);

  TfrxUserDataSet* FDataSet;
  bool FSwapAxesFlag = false;
  int FRowIndex = 0;
  int FSeriesCount = 0;
  int FRowCount = 0;
  QStringList FColumnList;
  QStringList FColumnTitleList;
  QString FIDColumn;
  QStringList FIDColumnValueList;
  QList<bool> FSeriesEnabledFlagList;
  QList<bool> FRowEnabledFlagList;
};

// The error of an unknown note field.
class ENoteDataSet : public Exception {
  OVL_CLASS(ENoteDataSet)
 public:
  using Exception::Exception;
};

// The chosen report parameters as lines of text, one record per line, field "Note". Served under the band
// name "MasterDataNote".
class TNoteDataSet final : public TOVLUserDataSet {
 public:
  void Fill(const TOVLBaseReportData* AReportData, const TOVLReportSettingsPageTypeList& AParametersTypes);
  void Fill(const TOVLBaseReportData* AReportData, std::initializer_list<TOVLReportSettingsPageType> ATypes) {
    Fill(AReportData, TOVLReportSettingsPageTypeList(ATypes));
  }
  const QStringList& GetNote() const { return FNote; }

  int GetCount() override { return static_cast<int>(FNote.size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override;

  // A list parameter as the note prints it: "-" for none, the one item's text, or the non-blank texts
  // joined by "; " with " ..." after the 100th.
  static QString ListText(const TOVLReportItemList* AList);

 private:
  QStringList FNote;
};

// Owns the one note dataset of the program.
class TNoteDataSetService final : public TBaseSingleton {
  OVL_SINGLETON(TNoteDataSetService)
 public:
  TNoteDataSet* GetNoteDataSet() { return &FNoteDataSet; }

 protected:
  TNoteDataSetService() = default;

 private:
  TNoteDataSet FNoteDataSet;
};

TNoteDataSet* OVLNoteDataSet();
// The note dataset filled for the handler: from the pages its report page lists now, else from the
// handler's own page list.
TNoteDataSet* OVLFillNoteDataSet(TOVLReport* AHandler);
