// A client whose export for analysis is killed half-way: it reads the books of the working database
// OVL_EXPORT_WORKING and exports function 21 into OVL_EXPORT_TARGET, but after the first function card
// row it prints "WRITTEN" and waits to be killed. Should nobody kill it, it ends without committing.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Export/OVLDatabaseExportU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "ModelServices/OVLModelRegistrationU.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

// Found before the generic processor: it serves exactly the function card.
class TStallingFunctionCardProcessor final : public TOVLSimpleClassifierDatabaseExportProcessor {
 public:
  TClass ServicedClass() const override { return TOVLFunctionCard::ClassInfo(); }
  void ExportObject(TObject* AnObject) const override {
    TOVLSimpleClassifierDatabaseExportProcessor::ExportObject(AnObject);
    std::printf("WRITTEN\n");
    std::fflush(stdout);
    QThread::sleep(60);
    std::_Exit(3);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  try {
    RegisterModelClasses();
    OVLRegisterDALStorage();
    const QString working = qEnvironmentVariable("OVL_EXPORT_WORKING");
    OVLCore()->SetConnectionString(working);
    OVLCore()->StartUPDB();
    for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
      ClassifiersController()->GetItem(i)->Read();
    RegisterExchangeClasses();
    TOVLDatabaseExportBaseProcessor::Register<TStallingFunctionCardProcessor>();
    auto* function = static_cast<TOVLSecondEquipment*>(
        ClassifiersController()->Get<TOVLSecondEquipments>()->GetItemByID(21));
    const auto settings = CreateDatabaseExportForAnalyzeSettings(
        true, std::nullopt, std::nullopt, QList<TOVLSecondEquipment*>{function}, std::nullopt,
        TDateTime(100000.0), TDateTime(1.0));
    TDatabaseForAnalyzeExporter().DoExport(qEnvironmentVariable("OVL_EXPORT_TARGET"), working, settings);
  } catch (const Exception& AnError) {
    std::fprintf(stderr, "%s\n", AnError.Message().toUtf8().constData());
    return 1;
  }
  return 2;
}
