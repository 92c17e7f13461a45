/*
 * Creates report handlers from their class objects and keeps one list for ordinary reports and
 * another for chart companions. Register picks the list, NewInstance builds the handler together
 * with its parameter object, and the list owns it until it is unregistered or the singleton is
 * finalised. Lookups by class accept descendants, while lookup by name needs the exact class name.
 */
#include "Reports/OVLReportU.h"

#include "OVLUndoControllerU.h"

OVL_DEFINE_CLASS(TOVLReport, TObject)
OVL_DEFINE_CLASS(TOVLChartReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLCustomReportController, TBaseSingleton)
OVL_DEFINE_CLASS(TOVLReportController, TOVLCustomReportController)
OVL_DEFINE_CLASS(TOVLChartReportController, TOVLCustomReportController)

TOVLReport::~TOVLReport() = default;

std::unique_ptr<TOVLReport> TOVLReport::NewInstance(TClass AClass) {
  // This check is what makes the unchecked static_cast below valid.
  if (!AClass || !AClass->InheritsFrom(TOVLReport::ClassInfo()))
    throw EAssertionFailed(QStringLiteral("Класс отчета не задан"));
  std::unique_ptr<TObject> object = AClass->Create();
  std::unique_ptr<TOVLReport> report(static_cast<TOVLReport*>(object.release()));
  // A separate step after construction, because a virtual call from the base constructor would not
  // reach the handler's override. If it throws, the unique_ptr frees the half-built handler.
  report->Create();
  return report;
}

// The operations that end in OVLReportAbstractError have no usable default; a handler must
// override those it will be asked for.
QString TOVLReport::GetFastReportPath() { OVLReportAbstractError(this, "GetFastReportPath"); }

QString TOVLReport::GetFastReportXLSPath() { return GetFastReportPath(); }

TfrxUserDataSet* TOVLReport::GetUserDataSet(const QString&) {
  OVLReportAbstractError(this, "GetUserDataSet");
}

int TOVLReport::GetUserDataSetCount() { OVLReportAbstractError(this, "GetUserDataSetCount"); }

TfrxUserDataSet* TOVLReport::GetUserDataSetByIndex(int) {
  OVLReportAbstractError(this, "GetUserDataSetByIndex");
}

QVariant TOVLReport::GetVar(const QString&) { OVLReportAbstractError(this, "GetVar"); }

TClass TOVLReport::GetServicedReportDataClass() { return TOVLBaseReportData::ClassInfo(); }

// Asks the handler for its data class through the virtual GetServicedReportDataClass, so a handler
// changes its parameter object by overriding that method alone. Overrides that build datasets over
// GetReportData() need this to have run first, as the pointer is null until then.
void TOVLReport::Create() {
  const TClass dataClass = GetServicedReportDataClass();
  if (!dataClass || !dataClass->InheritsFrom(TOVLBaseReportData::ClassInfo()))
    throw EAssertionFailed(QStringLiteral("Неверный класс данных отчета"));
  std::unique_ptr<TObject> data = dataClass->Create();
  FReportData.reset(static_cast<TOVLBaseReportData*>(data.release()));
}

void TOVLReport::FillCrossView(TfrxCrossView*) { OVLReportAbstractError(this, "FillCrossView"); }

TOVLReportSettingsPageTypeList TOVLReport::GetSettingsPages() {
  throw EAssertionFailed(QStringLiteral("Переопределить метод в отчете."));
}

namespace {

// A null class falls through to the report registry, whose RegisterReport or UnregisterReport then
// raises the assertion.
TOVLCustomReportController* RegistryOf(TClass AReportClass) {
  if (AReportClass && AReportClass->InheritsFrom(TOVLChartReport::ClassInfo()))
    return OVLChartReportController();
  return OVLReportController();
}

}  // namespace

void TOVLReport::Register(TClass AReportClass) { RegistryOf(AReportClass)->RegisterReport(AReportClass); }

void TOVLReport::Unregister(TClass AReportClass) { RegistryOf(AReportClass)->UnregisterReport(AReportClass); }

void TOVLCustomReportController::RegisterReport(TClass AReportClass) {
  if (!AReportClass) throw EAssertionFailed(QStringLiteral("Класс отчета не задан"));
  // The instance is freed when it cannot be appended.
  std::unique_ptr<TOVLReport> report = TOVLReport::NewInstance(AReportClass);
  FItems.push_back(std::move(report));
}

void TOVLCustomReportController::UnregisterReport(TClass AReportClass) {
  if (!AReportClass) throw EAssertionFailed(QStringLiteral("Класс отчета не задан"));
  int index = -1;
  if (!Find(AReportClass, index))
    throw EAssertionFailed(QStringLiteral("Отчет %1 не зарегистрирован").arg(AReportClass->Name()));
  // Erasing destroys the handler and its parameter object, so pointers obtained from
  // GetItemByClass become invalid, and later handlers move down one index.
  FItems.erase(FItems.begin() + index);
}

// Registration order decides between several matches: if a descendant of AClass was registered
// before AClass itself, the descendant is returned. AClass must not be null when called from here;
// both callers test it first.
bool TOVLCustomReportController::Find(TClass AClass, int& AIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->InheritsFrom(AClass)) {
      AIndex = static_cast<int>(i);
      return true;
    }
  }
  AIndex = -1;
  return false;
}

TOVLReport* TOVLCustomReportController::GetItemByClass(TClass AClass) const {
  int index = -1;
  return AClass && Find(AClass, index) ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

// Items are popped one by one because clear() does not promise an order of destruction.
void TOVLCustomReportController::FinalizeInstance() {
  // Last registered first, as the units would unregister.
  while (!FItems.empty()) FItems.pop_back();
}

// Searches this registry only, so chart companions are not found by name here.
TOVLReport* TOVLReportController::GetItemByName(const QString& AName) const {
  for (const auto& report : FItems)
    if (report->ClassName() == AName) return report.get();
  return nullptr;
}

TOVLReportController* OVLReportController() { return TOVLReportController::Instance(); }

TOVLChartReportController* OVLChartReportController() { return TOVLChartReportController::Instance(); }
