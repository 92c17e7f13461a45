/*
 * Adds the handlers and pages of the regulatory forms to their two registries and takes them out
 * again. Each form needs two entries, a report handler and a page form, and both functions must
 * list the same classes. On the way in a handler precedes its page; on the way out the page goes
 * before its handler, so no page stays registered after its handler has gone.
 */
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"

#include "Reports/FormReports/OVLByPanelNameReportU.h"
#include "Reports/FormReports/OVLCoefficientReportU.h"
#include "Reports/FormReports/OVLEnergoReportU.h"
#include "Reports/FormReports/OVLForm11AReportU.h"
#include "Reports/FormReports/OVLForm13ReportU.h"

// A new form needs four lines: handler and page here, and the matching two in
// OVLUnregisterFormReports.
void OVLRegisterFormReports() {
  TOVLReport::Register<TOVLForm11AReport>();
  TCustomPageForm::Register<TOVLForm11AReportForm>();
  TOVLReport::Register<TOVL17EnergoReport>();
  TOVLReport::Register<TOVL18EnergoReport>();
  TOVLReport::Register<TOVLForm12BReport>();
  TOVLReport::Register<TOVLForm13Report>();
  TOVLReport::Register<TOVLForm14Report>();
  TOVLReport::Register<TOVLForm15Report>();
  TOVLReport::Register<TOVLForm16Report>();
  // TOVLForm17Report and TOVLForm18Report are different classes from TOVL17EnergoReport and
  // TOVL18EnergoReport; both pairs are registered.
  TOVLReport::Register<TOVLForm17Report>();
  TOVLReport::Register<TOVLForm18Report>();
  TOVLReport::Register<TOVLForm19Report>();
  TOVLReport::Register<TOVLPanelStatsByPanelNameReport>();
  TOVLReport::Register<TOVLPanelStaffCulpabilityByPanelNameReport>();
  TOVLReport::Register<TOVLPanelTechnicalReasonByPanelNameReport>();
  // The pages start only after all the handlers above, in the same order as those handlers.
  TCustomPageForm::Register<TOVL17EnergoReportForm>();
  TCustomPageForm::Register<TOVL18EnergoReportForm>();
  TCustomPageForm::Register<TOVLForm12BReportForm>();
  TCustomPageForm::Register<TOVLForm13ReportForm>();
  TCustomPageForm::Register<TOVLForm14ReportForm>();
  TCustomPageForm::Register<TOVLForm15ReportForm>();
  TCustomPageForm::Register<TOVLForm16ReportForm>();
  TCustomPageForm::Register<TOVLForm17ReportForm>();
  TCustomPageForm::Register<TOVLForm18ReportForm>();
  TCustomPageForm::Register<TOVLForm19ReportForm>();
  // The three panel pages are named without the OVL that their handlers carry, so a search for the
  // handler's prefix does not find them.
  TCustomPageForm::Register<TPanelStatsByPanelNameReportForm>();
  TCustomPageForm::Register<TPanelStaffCulpabilityByPanelNameReportForm>();
  TCustomPageForm::Register<TPanelTechnicalReasonByPanelNameReportForm>();
}

// Works in groups from the last to the first: the panel forms, then the numbered and energo forms,
// then 11A. Inside a group all pages go first and the handlers follow.
void OVLUnregisterFormReports() {
  // Pages are removed by their class info, handlers by a template argument, so the two kinds of
  // line are not interchangeable.
  TCustomPageForm::Unregister(TPanelTechnicalReasonByPanelNameReportForm::ClassInfo());
  TCustomPageForm::Unregister(TPanelStaffCulpabilityByPanelNameReportForm::ClassInfo());
  TCustomPageForm::Unregister(TPanelStatsByPanelNameReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLPanelTechnicalReasonByPanelNameReport>();
  TOVLReport::Unregister<TOVLPanelStaffCulpabilityByPanelNameReport>();
  TOVLReport::Unregister<TOVLPanelStatsByPanelNameReport>();
  TCustomPageForm::Unregister(TOVLForm19ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm18ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm17ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm16ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm15ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm14ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm13ReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLForm12BReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVL18EnergoReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVL17EnergoReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLForm19Report>();
  TOVLReport::Unregister<TOVLForm18Report>();
  TOVLReport::Unregister<TOVLForm17Report>();
  TOVLReport::Unregister<TOVLForm16Report>();
  TOVLReport::Unregister<TOVLForm15Report>();
  TOVLReport::Unregister<TOVLForm14Report>();
  TOVLReport::Unregister<TOVLForm13Report>();
  TOVLReport::Unregister<TOVLForm12BReport>();
  TOVLReport::Unregister<TOVL18EnergoReport>();
  TOVLReport::Unregister<TOVL17EnergoReport>();
  // 11A was registered first and leaves last, its page again ahead of its handler.
  TCustomPageForm::Unregister(TOVLForm11AReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLForm11AReport>();
}
