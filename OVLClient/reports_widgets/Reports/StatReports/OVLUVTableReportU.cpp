/*
 * Computes control-action figures on demand and lends them to the print template and the chart tab
 * through forward-only datasets. The table report owns one figures object; its datasets refer to
 * it and read the current figures at each call, so they hold no rows of their own. The first move
 * of "MasterData" runs BuildData, and the detail dataset follows the master's row index. A chart
 * report keeps no figures: it finds the registered table report and reads one of its tables after
 * BuildData. Create has to run before a dataset is asked for, because the pointers are empty until
 * then.
 */
#include "Reports/StatReports/OVLUVTableReportU.h"

#include "Reports/Common/ReportVariablesU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLUVReportData, TOVLExtendedReportData)
OVL_DEFINE_CLASS(TOVLUVTableReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLUVPSTableReport, TOVLUVTableReport)
OVL_DEFINE_CLASS(TOVLUVCustomChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLUVChartReport, TOVLUVCustomChartReport)
OVL_DEFINE_CLASS(TOVLUVPSChartReport, TOVLUVCustomChartReport)
OVL_DEFINE_CLASS(TOVLUVTableReportFrm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLUVPSTableReportFrm, TOVLReportForm)

void TOVLForwardDataSet::OnFirstHandler() {
  // The callback comes before the index is reset, so the rows are already rebuilt when the end of
  // data or a value is next asked for.
  if (FOnFirst) FOnFirst();
  FIndex = 0;
}

void TOVLForwardDataSet::OnNextHandler() {
  // The index stops at the row count: with 3 rows it goes 0, 1, 2, 3 and stays at 3, which is the
  // end-of-data position.
  if (FIndex < FCount()) ++FIndex;
}

void TOVLForwardDataSet::OnPriorHandler() {
  throw EAssertionFailed(u"Набор данных читается только вперед"_s);
}

void TOVLForwardDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  // Past the last row the value is empty and FValue is not called, so the row functions may index
  // their lists without a check of their own.
  AValue = FIndex < FCount() ? FValue(FIndex, AVarName) : QVariant();
}

void TOVLUVTableReport::Create() {
  TOVLReport::Create();
  // DefaultGroupTable is virtual, so the power-system report supplies its own defaults here
  // although it shares the rest of Create.
  FSEGroupTable = OVLReadGroupTable(DefaultGroupTable());
  const auto& figures = FFigures;
  // The functions below capture a reference to the member FFigures, not a copy. They see each
  // rebuild at once, and they are valid as long as this report lives.
  FSummary = std::make_unique<TOVLForwardDataSet>(
      [&figures] { return static_cast<int>(figures.GetSummary().size()); },
      [&figures](int ARow, const QString& AField) { return figures.GetSummary()[ARow].Value(AField); });
  FChartTable =
      std::make_unique<TOVLForwardDataSet>([&figures] { return static_cast<int>(figures.GetChart().size()); },
                                           [&figures](int ARow, const QString& AField) -> QVariant {
                                             const TChartItem& item = figures.GetChart()[ARow];
                                             if (AField == u"Ident") return item.Ident();
                                             if (AField == u"Value") return item.FSumUValue;
                                             return {};
                                           });
  // The rows are the fixed list of power system names and the columns are group idents, so
  // FindGroup is asked with the field name. A field that matches no group gives an empty value
  // instead of an exception.
  FPSTable = std::make_unique<TOVLForwardDataSet>(
      [] { return static_cast<int>(TOVLControlActionFigures::PowerSystemNames().size()); },
      [&figures](int ARow, const QString& AField) -> QVariant {
        if (AField == u"Ident") return TOVLControlActionFigures::PowerSystemNames()[ARow];
        const TPSChartItem* item = figures.FindGroup(AField);
        return item ? QVariant(item->FPSValues[static_cast<size_t>(ARow)]) : QVariant();
      });
  // The one dataset here with a first-move callback: going to its first row rebuilds the figures
  // that the other datasets read too.
  FDataset = std::make_unique<TOVLForwardDataSet>(
      [&figures] { return static_cast<int>(figures.GetGroups().size()); },
      [&figures](int ARow, const QString& AField) -> QVariant {
        if (AField == u"GroupName") return figures.GetGroups()[ARow].FIdent;
        throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AField));
      },
      [this] { BuildData(); });
  TOVLForwardDataSet* master = FDataset.get();
  const auto rowsOfGroup = [&figures, master]() -> const QList<TGroupDataItem>* {
    const int group = master->GetIndex();
    // Null when the master stands past its last row or there are no groups; the detail dataset
    // then counts 0 rows.
    return group < figures.GetGroups().size() ? &figures.GetGroups()[group].FItems : nullptr;
  };
  FSubDataSet = std::make_unique<TOVLForwardDataSet>(
      [rowsOfGroup] {
        const QList<TGroupDataItem>* rows = rowsOfGroup();
        return rows ? static_cast<int>(rows->size()) : 0;
      },
      [rowsOfGroup](int ARow, const QString& AField) {
        // The pointer needs no test: OnGetValueHandler calls this only for a row below the count,
        // and the count is 0 when there is no group.
        const QVariant value = (*rowsOfGroup())[ARow].Value(AField);
        if (!value.isValid()) throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AField));
        return value;
      });
}

TfrxUserDataSet* TOVLUVTableReport::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterData") return FDataset.get();
  if (AName == u"SubMasterData") return FSubDataSet.get();
  // Both names lead to the same object and so share one cursor; moving one of them moves the
  // other.
  if (AName == u"ASummaryDS" || AName == u"BSummaryDS") return FSummary.get();
  throw EAssertionFailed(u"Неизвестный набор данных отчета: %1"_s.arg(AName));
}

QVariant TOVLUVTableReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars({u"U"_s, u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"GroupItemList"_s,
                                         u"Executor"_s, u"ExecutorPhone"_s, u"RegistrationGroup"_s,
                                         u"Execution"_s});
  QVariant value;
  if (vars.TryGetVar(
          GetReportData(), AName, [] { return true; }, value))
    return value;
  return {};
}

void TOVLUVTableReport::BuildData() { FFigures.Build(GetReportData(), FSEGroupTable); }

TfrxUserDataSet* TOVLUVTableReport::GetChartTable() {
  BuildData();
  return FChartTable.get();
}

TOVLUVTableReport* TOVLUVCustomChartReport::Handler() const {
  // The cast is unchecked, so ServicedReportClass must return TOVLUVTableReport or a class derived
  // from it.
  auto* handler =
      static_cast<TOVLUVTableReport*>(OVLReportController()->GetItemByClass(ServicedReportClass()));
  if (!handler) throw EAssertionFailed(u"Не зарегистрирован отчет диаграммы: %1"_s.arg(ClassName()));
  return handler;
}

std::unique_ptr<TfrxUserDataSet> TOVLUVCustomChartReport::CreateRowDataSet() {
  // The handler's table seen through a dataset of the chart's own; each pass over it computes the
  // figures anew, as the table does.
  TOVLUVTableReport* handler = Handler();
  TfrxUserDataSet* source = SourceTable(handler);
  auto rows = std::make_unique<TfrxUserDataSet>();
  // The chart and power-system tables have no first-move callback of their own, so the figures
  // have to be built here before the source goes to its first row.
  rows->OnFirst = [handler, source] {
    handler->BuildData();
    source->First();
  };
  rows->OnNext = [source] { source->Next(); };
  rows->OnPrior = [source] { source->Prior(); };
  rows->OnCheckEOF = [source](bool& AEof) { AEof = source->Eof(); };
  rows->OnGetValue = [source](const QString& AField, QVariant& AValue) { AValue = source->Value(AField); };
  return rows;
}

TfrxUserDataSet* TOVLUVCustomChartReport::GetUserDataSetByIndex(int AnIndex) {
  // Called for its effect, not its result: the figures are built before the base class hands out
  // dataset 0.
  if (AnIndex == 0) Handler()->GetChartTable();
  return TOVLStatChartReport::GetUserDataSetByIndex(AnIndex);
}

QList<TOVLStatChartReport::TSeries> TOVLUVChartReport::Series() const {
  return {
      {u"Суммарный объем управляющих воздействий (правильно и неправильно сработавших для каждого типа)"_s,
       u"Value"_s}};
}

TfrxUserDataSet* TOVLUVChartReport::SourceTable(TOVLUVTableReport* AHandler) const {
  return AHandler->GetChartItems();
}

QList<TOVLStatChartReport::TSeries> TOVLUVPSChartReport::Series() const {
  // Names and captions are paired by position, so both lists must have the same order and length.
  // The name becomes the field that the power-system table looks up as a group ident.
  const TOVLSEGroupTable& table = Handler()->GetGroupTable();
  const QStringList names = table.GetGroupNames();
  const QStringList captions = table.GetGroupDescriptions();
  QList<TSeries> series;
  for (int i = 0; i < names.size(); ++i) series.append({captions[i], names[i]});
  return series;
}

TOVLReportSettingsPageTypeList TOVLUVTableReportFrm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspExecutorName});
}

TOVLReportSettingsPageTypeList TOVLUVPSTableReportFrm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspPrimaryEquipment, rspRegistrationGroup,
                             rspExecution, rspSecondEquipment, rspExecutorName});
}
