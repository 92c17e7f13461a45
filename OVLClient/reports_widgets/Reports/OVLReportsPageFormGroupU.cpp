/*
 * Names the reports navigation group and registers it with the shell, then has the progress window
 * register itself.
 */
#include "Reports/OVLReportsPageFormGroupU.h"

#include "Reports/OVLReportProgressBarFormU.h"

OVL_DEFINE_CLASS(TOVLReportsPageFormGroup, TBasePageFormGroup)

QString TOVLReportsPageFormGroup::GetName() { return QStringLiteral("Отчёты"); }

void RegisterReportClasses() {
  TBasePageFormGroup::Register<TOVLReportsPageFormGroup>();
  OVLRegisterReportProgressBarForm();
}
