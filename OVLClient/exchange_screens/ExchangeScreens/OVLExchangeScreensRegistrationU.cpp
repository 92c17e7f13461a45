#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"

#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "ExchangeScreens/OVLExportFormU.h"
#include "ExchangeScreens/OVLExportPageFilterFormU.h"
#include "Export/OVLExportPreparersU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportVerifiersU.h"

void RegisterExchangeScreensClasses() {
  // The exchange file's writers, readers, verifiers and preparers, once: tests start the screens again.
  if (OVLXMLProcessorsController()->GetXMLProcessorsCount() == 0) OVLRegisterXMLProcessors();
  if (!OVLImportHelper()->GetImportProcessor(TOVLIdlePeriod::ClassInfo())) {
    OVLRegisterImportProcessors();
    OVLRegisterImportVerifiers();
  }
  OVLRegisterExportPreparers();
  // The pages of Администрирование that exchange data register here, in their order.
  TCustomPageForm::Register<TOVLExportForm>();
  TCustomFilterForm::Register<TOVLExportPageFilterForm>();
  TCustomUIHelper::Register<TOVLExportPageUIHelper>();
}
