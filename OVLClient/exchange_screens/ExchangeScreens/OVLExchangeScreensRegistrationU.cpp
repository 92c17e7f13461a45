#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"

#include "ExchangeScreens/OVLDatabaseExportForAnalyzeFormU.h"

void RegisterExchangeScreensClasses() {
  // The pages of Администрирование that exchange data register here, in their order.
  RegisterDatabaseExportForAnalyzePage();
}
