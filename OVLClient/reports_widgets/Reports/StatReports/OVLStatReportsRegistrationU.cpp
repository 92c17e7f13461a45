/*
 * Puts the statistical reports into the program's registries and takes them out again.
 * Registration runs in three stages: table handlers, then chart companions, then pages. Removal
 * starts with the pages and ends with the handlers, so a page goes before the reports it refers to
 * and a chart goes before the handler it asks for variables. The two functions list the same
 * classes by hand, so a new report needs a line in both, for its handler, its page and, if it has
 * one, its chart.
 */
#include "Reports/StatReports/OVLStatReportsRegistrationU.h"

#include "Reports/StatReports/OVLEnergyObjectEquipmentReportU.h"
#include "Reports/StatReports/OVLEventCardDetailReportU.h"
#include "Reports/StatReports/OVLEventCardTableReportU.h"
#include "Reports/StatReports/OVLAPVStatsReportU.h"
#include "Reports/StatReports/OVLCauseStatsReportU.h"
#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLSEPanelCountReportU.h"
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLShortCircuitCountReportU.h"
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLUVTableReportU.h"

// Seventeen handlers, thirteen chart companions and seventeen pages, one page per handler. There
// is no check for a repeated call here.
void OVLRegisterStatReports() {
  TOVLReport::Register<TOVLShortCircuitCountReport>();
  TOVLReport::Register<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLAPVStatsReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLStaffCulpabilityStatsReport>();
  TOVLReport::Register<TOVLTechnicalReasonStatsReport>();
  TOVLReport::Register<TOVLStaffCulpabilityByVoltageReport>();
  TOVLReport::Register<TOVLTechnicalReasonByVoltageReport>();
  TOVLReport::Register<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Register<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsReport>();
  // This handler and the next three have no chart companion among the registrations below; the
  // other thirteen have one each.
  TOVLReport::Register<TOVLEventCardTableReport>();
  TOVLReport::Register<TOVLEventCardDetailReport>();
  TOVLReport::Register<TOVLEnergyObjectEquipmentReport>();
  TOVLReport::Register<TOVLSEPanelCountReport>();
  // The first control-actions handler writes a missing group table with its defaults.
  TOVLReport::Register<TOVLUVTableReport>();
  // Stays behind TOVLUVTableReport, so that the handler which writes a missing group table is
  // registered first.
  TOVLReport::Register<TOVLUVPSTableReport>();
  // The chart companions ask the handlers for their variables: after them.
  TOVLReport::Register<TOVLShortCircuitCountChartReport>();
  // Companions go through the same Register call as the handlers; the class derived from
  // TOVLChartReport is what sends it to the chart registry. A companion finds its handler by class
  // when a variable is asked for, and returns an unassigned value if the handler is absent.
  TOVLReport::Register<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLAPVStatsChartReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLStaffCulpabilityStatsChartReport>();
  TOVLReport::Register<TOVLTechnicalReasonStatsChartReport>();
  TOVLReport::Register<TOVLStaffCulpabilityByVoltageChartReport>();
  TOVLReport::Register<TOVLTechnicalReasonByVoltageChartReport>();
  TOVLReport::Register<TOVLStaffCulpabilityBySecondEquipmentChartReport>();
  TOVLReport::Register<TOVLTechnicalReasonBySecondEquipmentChartReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLUVChartReport>();
  TOVLReport::Register<TOVLUVPSChartReport>();
  // Pages come last because a page names its handler and may name a chart: this one refers to
  // TOVLShortCircuitCountReport and TOVLShortCircuitCountChartReport, both registered by now.
  TCustomPageForm::Register<TOVLShortCircuitCountReportForm>();
  TCustomPageForm::Register<TOVLSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLAPVStatsReportForm>();
  TCustomPageForm::Register<TOVLIndividualSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLStaffCulpabilityStatsReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonStatsReportForm>();
  TCustomPageForm::Register<TOVLStaffCulpabilityByVoltageReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonByVoltageReportForm>();
  TCustomPageForm::Register<TOVLStaffCulpabilityBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLExtendedSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLEventCardTableReportForm>();
  TCustomPageForm::Register<TOVLEventCardDetailReportForm>();
  TCustomPageForm::Register<TOVLEnergyObjectEquipmentReportForm>();
  TCustomPageForm::Register<TOVLSEPanelCountReportForm>();
  // The two control-action page classes end in Frm rather than Form, so a search by the usual
  // suffix misses them.
  TCustomPageForm::Register<TOVLUVTableReportFrm>();
  TCustomPageForm::Register<TOVLUVPSTableReportFrm>();
}

// Expects OVLRegisterStatReports() to have run, as every class registered there is named here
// once.
void OVLUnregisterStatReports() {
  // Pages are removed by the class record passed as an argument, while the reports below are
  // removed by template parameter. They go first so that no page remains whose handler or chart is
  // already gone.
  TCustomPageForm::Unregister(TOVLUVPSTableReportFrm::ClassInfo());
  TCustomPageForm::Unregister(TOVLUVTableReportFrm::ClassInfo());
  TCustomPageForm::Unregister(TOVLSEPanelCountReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEnergyObjectEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEventCardDetailReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEventCardTableReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLExtendedSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLTechnicalReasonBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLTechnicalReasonByVoltageReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityByVoltageReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLTechnicalReasonStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLIndividualSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLAPVStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLShortCircuitCountReportForm::ClassInfo());
  // Chart companions leave ahead of their handlers. In the opposite order a chart still registered
  // would find no handler and its variables would come out unassigned.
  TOVLReport::Unregister<TOVLUVPSChartReport>();
  TOVLReport::Unregister<TOVLUVChartReport>();
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonBySecondEquipmentChartReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityBySecondEquipmentChartReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonByVoltageChartReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityByVoltageChartReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonStatsChartReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityStatsChartReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLAPVStatsChartReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLSEPanelCountReport>();
  TOVLReport::Unregister<TOVLEnergyObjectEquipmentReport>();
  TOVLReport::Unregister<TOVLEventCardDetailReport>();
  TOVLReport::Unregister<TOVLEventCardTableReport>();
  // This companion stands apart from the other charts, after the four handlers that have none. The
  // order still holds, since its own handler, TOVLShortCircuitCountReport, is the last to be
  // removed.
  TOVLReport::Unregister<TOVLShortCircuitCountChartReport>();
  TOVLReport::Unregister<TOVLUVPSTableReport>();
  TOVLReport::Unregister<TOVLUVTableReport>();
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonByVoltageReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityByVoltageReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonStatsReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityStatsReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLAPVStatsReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLShortCircuitCountReport>();
}
