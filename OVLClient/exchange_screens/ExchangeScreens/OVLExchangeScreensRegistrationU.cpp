#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"

void RegisterExchangeScreensClasses() {
  // The pages of Администрирование that exchange data register here, in their order.
}
