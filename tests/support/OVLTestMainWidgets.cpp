#include "platform/widgets/OVLFieldRules.h"
#include "platform/widgets/OVLLayoutStorage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Layouts and sizes a case stores go to a file of the run's own, emptied before each case: nothing is
// left in the build folder for the next run to read back.
class TFreshClientSettings final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    const QString name = FDir.filePath(QStringLiteral("ClientSettings.ini"));
    QFile::remove(name);
    TDisplaySettingStoreService::SetClientSettingsFileName(name);
  }

 private:
  QTemporaryDir FDir;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The screens are tested under the rules the client starts with.
  OVLInstallFieldRules(app);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshClientSettings);
  return RUN_ALL_TESTS();
}
