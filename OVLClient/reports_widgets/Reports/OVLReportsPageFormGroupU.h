#pragma once

// The navigation group "Отчёты" that every report page belongs to, second after "События".

#include "Shell/PageFormsU.h"

class TOVLReportsPageFormGroup final : public TBasePageFormGroup {
  OVL_CLASS(TOVLReportsPageFormGroup)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName();
  static int SortIndex() { return 1; }
};

// The report framework's screens at start-up, after the shell's: the navigation group and the progress
// window.
void RegisterReportClasses();
