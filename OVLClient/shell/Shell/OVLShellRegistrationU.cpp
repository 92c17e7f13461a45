#include "Shell/OVLShellRegistrationU.h"

#include "Common/FileLoggerU.h"
#include "Common/MemoryIniFileU.h"
#include "Common/OVLPathsU.h"
#include "DAL/OVLDALU.h"
#include "Shell/OVLSplashScreenU.h"

#include "platform/widgets/OVLLayoutStorage.h"

using namespace Qt::StringLiterals;

void RegisterShellServices() {
  TDisplaySettingStoreService::SetClientSettingsFileName(OVLProgramFolder() + u"/ClientSettings.ini"_s);
  TDisplaySettingStoreService::SetIniFactory([](const QString& AFileName) -> std::unique_ptr<TCustomIniFile> {
    return std::make_unique<TMemoryIniFile>(AFileName);
  });
  TDisplaySettingStoreService::SetLog([](const QString& ALine) { OVLFileLogger()->Log(ALine); });
  TOVLDALService::SetSplashStatusHandler([](const QString& AStatus) {
    if (TOVLSplashScreen::HasInstance()) OVLSplashScreen()->UpdateStatusStr(AStatus);
  });
}
