#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"

#include "ExchangeScreens/OVLImportFormU.h"

void RegisterExchangeScreensClasses() {
  // The pages of Администрирование that exchange data register here, in their order.
  RegisterImportScreens();
}
