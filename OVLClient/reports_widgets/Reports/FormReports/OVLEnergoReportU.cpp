/*
 * Answers what the templates of 17-энерго, 18-энерго and 12B ask for: single values, table rows,
 * the cross view and the list of settings pages. 17-энерго reads its report data anew on every
 * request, while 18-энерго first gathers FCells in OnBeforeBuild and then answers from it. 12B
 * registers two row datasets in Create, and each fetches its table through a callable when rows
 * are wanted. In the energo forms a name is tried as a header text first and as a cell afterwards.
 * The page code at the end captions the grouping page and narrows the standard names offered for
 * 17-энерго.
 */
#include "Reports/FormReports/OVLEnergoReportU.h"

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportValueFormatterU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "Reports/OVLReportSettingsPagesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVL17EnergoReport, TOVLReport)
OVL_DEFINE_CLASS(TOVL18EnergoReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLForm12BReport, TOVLReport)
OVL_DEFINE_CLASS(TOVL17EnergoReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVL18EnergoReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm12BReportForm, TOVLReportForm)

namespace {

// The header texts both energo forms print.
const TOVLReportVariables& EnergoHeader() {
  // Built on the first call and shared by both forms from then on, so a name added here becomes
  // available in both templates at once.
  static const TOVLReportVariables vars({u"Date1"_s, u"Date2"_s, u"Executor"_s, u"ExecutorPhone"_s,
                                         u"Manager"_s, u"Предприятие"_s, u"Министерство"_s, u"Адрес"_s,
                                         u"Получатель"_s, u"Адрес получателя"_s});
  return vars;
}

// Null data, a missing list and an empty list all count as no names, so callers may dereference
// the list after a true result.
bool HasNames(const TOVLEnergoReportData* AData) {
  return AData && AData->GetSENames() && AData->GetSENames()->GetCount() > 0;
}

// A table of 12B, row by row; one row without values when the table has none.
class TForm12BDataSet final : public TOVLUserDataSet2<TOVLForm12BData> {
 public:
  // ARows is called again on every access instead of the rows being kept, so the dataset follows a
  // table filled after Create. It must return a reference to rows that outlive the call.
  TForm12BDataSet(TOVLForm12BData* AReportData, std::function<const std::vector<TCountRow>&()> ARows)
      : TOVLUserDataSet2(AReportData), FRows(std::move(ARows)) {}
  // An empty table still reports one row: 0 rows give 1, 3 rows give 3. GetVar then finds no row
  // at index 0 and returns an unassigned value, which leaves the printed line blank.
  int GetCount() override { return std::max<int>(1, static_cast<int>(FRows().size())); }
  QVariant GetVar(const QString& AName, int AnIndex) override {
    const std::vector<TCountRow>& rows = FRows();
    if (rows.empty() || AnIndex < 0 || AnIndex >= static_cast<int>(rows.size())) return {};
    const TCountRow& row = rows[static_cast<size_t>(AnIndex)];
    // RG is returned before the key check and the formatter, so it is neither replaced by a dash
    // nor formatted as a number.
    if (AName == u"RG") return row.GetValue(AName);
    // A dash stands for a column the row has no key for; a stored zero has its key and goes to the
    // formatter instead.
    if (!row.GetHasKey(AName)) return u"-"_s;
    return TReportValueFormatter::GetFormattedValue(row.GetValue(AName));
  }

 private:
  std::function<const std::vector<TCountRow>&()> FRows;
};

}  // namespace

// ---- 17-энерго
// -----------------------------------------------------------------------------------------------

QVariant TOVL17EnergoReport::GetVar(const QString& AName) {
  const auto* data = ObjectCast<TOVL17EnergoData>(GetReportData());
  if (!data) return {};
  if (AName == u"NoData") return TOVLReportVariables::NoDataText(HasNames(data));
  QVariant value;
  if (EnergoHeader().TryGetVar(data, AName, {}, value)) return value;
  return data->GetCell(AName);
}

// Clears the old values before any decision, so a hidden cross view keeps nothing from an earlier
// fill. HasNames also covers null data, which is why data is dereferenced only after it.
void TOVL17EnergoReport::FillCrossView(TfrxCrossView* ACross) {
  const auto* data = ObjectCast<TOVL17EnergoData>(GetReportData());
  ACross->ClearValues();
  if (!HasNames(data)) {
    ACross->SetVisible(false);
    return;
  }
  // Needed on every fill with names, because an earlier fill without names may have hidden the
  // same view.
  ACross->SetVisible(true);
  const TOVLReportItemList* names = data->GetSENames();
  for (int i = 0; i < names->GetCount(); ++i) {
    const auto* item = ObjectCast<TOVLSecondEquipmentName>(names->GetItem(i));
    // An item of another class is skipped and adds no column.
    if (!item) continue;
    const QString name = item->GetShortName();
    // Every name gets all the rows, so two names with six rows make twelve AddValue calls. The row
    // key has two levels, label and code, and the column key puts the name under one common
    // heading.
    for (const auto& [code, label] : TOVL17EnergoData::NameRows())
      ACross->AddValue({label, code}, {u"Типы устройств"_s, name}, {data->GetNameCell(code, name)});
  }
}

// Differs from the list of 18-энерго only by rspSecondEquipmentName, the page whose choice
// TOVL17EnergoReportForm filters.
TOVLReportSettingsPageTypeList TOVL17EnergoReport::GetSettingsPages() {
  return CreatePageTypeList({rspOrganizationName, rspDestinationName, rspExecutorName, rspManagerName,
                             rspDate, rspGroupView, rspExecution, rspPanelNameOVL, rspSecondEquipmentName});
}

// ---- 18-энерго
// -----------------------------------------------------------------------------------------------

QVariant TOVL18EnergoReport::GetVar(const QString& AName) {
  QVariant value;
  if (EnergoHeader().TryGetVar(GetReportData(), AName, {}, value)) return value;
  // Depends on OnBeforeBuild having run: the cells come from FCells, not from the report data
  // directly.
  return FCells.GetCell(AName);
}

void TOVL18EnergoReport::OnBeforeBuild() {
  TOVLReport::OnBeforeBuild();
  // Comes after the inherited step, so the cells are counted from the data as that step leaves
  // them.
  FCells.Gather(GetReportData());
}

TOVLReportSettingsPageTypeList TOVL18EnergoReport::GetSettingsPages() {
  return CreatePageTypeList({rspOrganizationName, rspDestinationName, rspExecutorName, rspManagerName,
                             rspDate, rspGroupView, rspExecution, rspPanelNameOVL});
}

// ---- 12B
// -------------------------------------------------------------------------------------------------------

TOVLForm12BReport::~TOVLForm12BReport() = default;

// The inherited Create has to run first, since the report data are fetched right after it.
// FOwnedDatasets owns the datasets and FDatasets only refers to them by name; growth of the vector
// moves the owning pointers, not the datasets, so the registered addresses stay valid.
void TOVLForm12BReport::Create() {
  TOVLReport::Create();
  auto* data = ObjectCast<TOVLForm12BData>(GetReportData());
  // The lambda holds the data pointer and asks for the table only when rows are read, so the data
  // object must live as long as the dataset is used.
  FOwnedDatasets.push_back(std::make_unique<TForm12BDataSet>(
      data, [data]() -> const std::vector<TCountRow>& { return data->GetTable1()->GetRows(); }));
  FDatasets.SetDataset(u"Dataset1"_s, FOwnedDatasets.back().get());
  FOwnedDatasets.push_back(std::make_unique<TForm12BDataSet>(
      data, [data]() -> const std::vector<TCountRow>& { return data->GetTable2()->GetRows(); }));
  FDatasets.SetDataset(u"Dataset2"_s, FOwnedDatasets.back().get());
}

TfrxUserDataSet* TOVLForm12BReport::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  TfrxUserDataSet* dataset = nullptr;
  return FDatasets.TryGet(AName, dataset) ? dataset : nullptr;
}

QVariant TOVLForm12BReport::GetVar(const QString& AName) {
  const TOVLBaseReportData* data = GetReportData();
  if (AName == u"Date1") return OVLDateToStr(data->GetStartDate());
  if (AName == u"Date2") return OVLDateToStr(data->GetEndDate());
  // One text of five lines, separated by CR LF with none after the last.
  if (AName == u"Note")
    return QStringList{u"Начальная дата: "_s + OVLDateToStr(data->GetStartDate()),
                       u"Конечная дата: "_s + OVLDateToStr(data->GetEndDate()),
                       u"Напряжение: "_s + data->GetVoltageDisplayText(),
                       u"Тип объекта электроэнергетики: "_s + data->GetEnergyObjectTypesDisplayText(),
                       u"Представление-Единица представления: "_s +
                           OVLReportGetGroupItemDescription(data->GetEnergyObjectGroupItems())}
        .join(u"\r\n"_s);
  if (AName == u"UserOrganization") {
    const auto* organization =
        ObjectCast<TBaseNameHierarchyClassifierItem>(OVLUserSettings()->GetUserOrganization());
    // When the setting holds no item of this class the result is an empty text, not an unassigned
    // value.
    return organization ? organization->GetShortName() : QString();
  }
  return {};
}

TOVLReportSettingsPageTypeList TOVLForm12BReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView});
}

// ---- pages
// -----------------------------------------------------------------------------------------------------

void OVLCaptionEnergoGroupViewPage(IReportSettingsPage* APage) {
  // Called for each page the form creates; a page that is not the grouping page is left as it is.
  if (auto* grouping = dynamic_cast<TGroupViewReportSettingsPage*>(APage))
    grouping->SetCaption(u"Энергообъект"_s);
}

// The keys are short names of registration groups, and the filter tests only whether a key is
// present. Admitting another group means adding its exact short name here.
TOVL17EnergoReportForm::TOVL17EnergoReportForm(QWidget* AParent)
    : TOVLEnergoReportForm(AParent),
      FRegistrationGroupForReportMap{{u"РЗ"_s, true}, {u"ПА"_s, true}, {u"УСА"_s, true}, {u"СА"_s, true}} {}

void TOVL17EnergoReportForm::AfterCreateSettingsPage(IReportSettingsPage* APage) {
  TOVLEnergoReportForm::AfterCreateSettingsPage(APage);
  auto* names = dynamic_cast<TSecondEquipmentNameReportSettingsPage*>(APage);
  if (!names) return;
  // Rejects items that are not standard names and names without a group. A name of group "РЗ"
  // passes; one whose group is not in the map does not. The lambda reads the form's map through
  // this, so the form must exist whenever the page applies the filter.
  names->SetAdditionalFilter([this](TBaseClassifierItem* AnItem) {
    const auto* name = ObjectCast<TOVLSecondEquipmentName>(AnItem);
    const TOVLRegistrationGroup* group = name ? name->GetRegistrationGroup() : nullptr;
    return group && FRegistrationGroupForReportMap.contains(group->GetShortName());
  });
}
