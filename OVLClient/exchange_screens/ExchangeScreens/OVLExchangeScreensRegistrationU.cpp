#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"

#include "ExchangeScreens/OVLDatabaseExportForAnalyzeFormU.h"
#include "ExchangeScreens/OVLExportFormU.h"
#include "ExchangeScreens/OVLExportPageFilterFormU.h"
#include "ExchangeScreens/OVLImportFormU.h"

void RegisterExchangeScreensClasses() {
  // The pages of Администрирование that exchange data register here, in their order.
  RegisterImportScreens();
  TCustomPageForm::Register<TOVLExportForm>();
  TCustomFilterForm::Register<TOVLExportPageFilterForm>();
  TCustomUIHelper::Register<TOVLExportPageUIHelper>();
  RegisterDatabaseExportForAnalyzePage();
}
