/*
 * Feeds form 11A from five datasets laid over four data parts, and frames the group cells of table
 * 1.1 while it prints. Create makes the parts, points the datasets at them and then hands the
 * parts to the report data, which must therefore outlast any use of the datasets. Table 1.1 is
 * served through a cursor: the first move builds the lines, and both the value handler and
 * OnBeforePrint read the line the cursor stands on.
 */
#include "Reports/FormReports/OVLForm11AReportU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "platform/report/OVLReport.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace ovl_form11a;

OVL_DEFINE_CLASS(TOVLForm11AReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLForm11AReportForm, TOVLReportForm)

namespace ovl_form11a {

int TTable1Part1Dataset::GetCellBorder(const QString& ABorderField) const {
  if (FIndex < 0 || FIndex >= GetLineCount()) return 0;
  return FRows[size_t(FIndex)].GetValue(ABorderField).toInt();
}

void TTable1Part1Dataset::OnFirstHandler() {
  FIndex = 0;
  // The lines are replaced as a whole, so cards that changed since the last pass show up only
  // after another first move.
  FRows = OVLForm11ATable11Lines(FFunctionCardData->Cards(), FSecondEquipmentCardData->Cards());
}

void TTable1Part1Dataset::OnNextHandler() {
  // Stops one past the last line, the position the end check looks for: with 3 lines the index
  // runs 0, 1, 2, 3 and 3 means the end.
  if (FIndex < GetLineCount()) ++FIndex;
}

void TTable1Part1Dataset::OnPriorHandler() {
  if (FIndex > 0) --FIndex;
}

void TTable1Part1Dataset::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  // Assigns in every case, so a missing key or a cursor past the end clears AValue instead of
  // leaving the previous content in it.
  AValue = FIndex >= 0 && FIndex < GetLineCount() && FRows[size_t(FIndex)].GetHasKey(AVarName)
               ? FRows[size_t(FIndex)].GetValue(AVarName)
               : QVariant();
}

}  // namespace ovl_form11a

void TOVLForm11AReport::Create() {
  TOVLReport::Create();
  // The cast is unchecked and relies on GetServicedReportDataClass naming TOVLForm11AData.
  auto* data = static_cast<TOVLForm11AData*>(GetReportData());
  auto functionCards = std::make_unique<TTable1Part1FunctionCardData>(data);
  auto deviceCards = std::make_unique<TTable1Part1SecondEquipmentCardData>(data);
  auto table12 = std::make_unique<TTable2Part1TableData>(data);
  auto part2 = std::make_unique<TTablePart2TableData>(data);
  auto table11 = std::make_unique<TTable1Part1Dataset>(functionCards.get(), deviceCards.get());
  // Keeps a typed pointer for OnBeforePrint, taken before ownership moves into the vector of base
  // pointers.
  FTable11 = table11.get();
  FOwnedDatasets.push_back(std::move(table11));
  FOwnedDatasets.push_back(std::make_unique<TTable2Part1Dataset>(table12.get()));
  FOwnedDatasets.push_back(std::make_unique<TDataset2_1>(part2->GetTableData2_1()));
  FOwnedDatasets.push_back(std::make_unique<TDataset2_2>(part2->GetTableData2_2()));
  FOwnedDatasets.push_back(std::make_unique<TDataset3_1>(part2->GetTableData3_1()));
  // Names and datasets are paired by position, so this order must match the push_back order above.
  // "Dataset3" is thus table 2.2 and "Dataset4" table 3.1.
  const QStringList names{u"Dataset1"_s, u"Dataset12"_s, u"Dataset2"_s, u"Dataset3"_s, u"Dataset4"_s};
  for (int i = 0; i < names.size(); ++i) FDatasets.SetDataset(names[i], FOwnedDatasets[size_t(i)].get());
  // Comes last because the local pointers are empty after the move. The parts themselves stay at
  // their addresses, so the raw pointers inside the datasets remain good.
  data->AddRange(std::move(functionCards), std::move(deviceCards), std::move(table12), std::move(part2));
}

TfrxUserDataSet* TOVLForm11AReport::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  TfrxUserDataSet* dataset = nullptr;
  return FDatasets.TryGet(AName, dataset) ? dataset : nullptr;
}

QVariant TOVLForm11AReport::GetVar(const QString& AName) {
  static const TOVLReportVariables KVars({u"Date1"_s, u"Date2"_s});
  if (AName == u"UserOrganization") {
    const auto* organization =
        dynamic_cast<const TBaseNameClassifierItem*>(OVLUserSettings()->GetUserOrganization());
    return organization ? organization->GetShortName() : QString();
  }
  QVariant value;
  if (KVars.TryGetVar(
          GetReportData(), AName, [] { return true; }, value))
    return value;
  return {};
}

TOVLReportSettingsPageTypeList TOVLForm11AReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView});
}

void TOVLForm11AReport::OnBeforePrint(TfrxReportComponent* ASender) {
  auto* memo = dynamic_cast<TfrxMemoView*>(ASender);
  if (!memo || !FTable11) return;
  static const QRegularExpression field(u"Dataset1\\.\"(A[1-5])\""_s);
  // The dot must follow "Dataset1" directly, so a memo with Dataset12."A1" does not match.
  // Dataset1."A3" captures A3 and leads to OperationZoneBorders.
  const QRegularExpressionMatch match = field.match(memo->Text());
  if (!match.hasMatch()) return;
  static const QHash<QString, QString> borderOf{{u"A1"_s, u"EventCardBorders"_s},
                                                {u"A2"_s, u"EventCardBorders"_s},
                                                {u"A3"_s, u"OperationZoneBorders"_s},
                                                {u"A4"_s, u"EnergyObjectBorders"_s},
                                                {u"A5"_s, u"PrimaryEquipmentBorders"_s}};
  // Set anew at each printing, since the same memo serves line after line and would otherwise keep
  // the frame of the previous one.
  memo->SetAttribute(u"Frame.Typ",
                     QString::number(FTable11->GetCellBorder(borderOf.value(match.captured(1)))));
}
