// The energy object, primary equipment, device function and devices pages in the main window over a
// generated installation, each with an item selected and its edit form docked, the primary equipment
// selection dialog and the idle-period frame. Saves screenshots for a look.
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_complex_pages_gallery --database /tmp/ovl-small.sqlite
//       --screenshot /tmp/pages                (writes /tmp/pages-energy-objects.png and the others)

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLEnergyObjectsClassifierFormU.h"
#include "ClassifierScreens/OVLIdlePeriodsFrameU.h"
#include "ClassifierScreens/OVLPEPopupU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLCoreU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void Settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

// Opens the page, shows the tab, selects the first node of the book's first item under the first groups.
template <class TPage>
void Show(int ATab, TClass ABookClass) {
  // How long the page takes to open on the tab, sorted trees included, before it settles.
  QElapsedTimer timer;
  timer.start();
  struct TReport {
    QElapsedTimer& Timer;
    int Tab;
    ~TReport() {
      QTextStream(stderr) << TPage::ClassInfo()->Name() << " tab " << Tab << ": " << Timer.elapsed()
                          << " ms\n";
    }
  } report{timer, ATab};
  OVLPageFormController()->ActivatePage(TPage::ClassInfo());
  auto* page = dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
  if (!page) return;
  page->Tabs()->setCurrentIndex(ATab);
  Settle();
  // Only the tree shown: expanding every node of a hidden million-node tree is Qt's quadratic layout.
  if (ATab < page->GetTreeCount()) page->Tree(ATab)->expandToDepth(2);
  auto* book = ClassifiersController()->Get(ABookClass);
  if (book && book->GetItemCount() > 0) page->Select(book->GetItem(0), nullptr, true, 0);
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  const QString prefix = OVLBenchArgument(arguments, u"--screenshot"_s, QString());

  auto window = std::make_unique<TMainForm>();
  window->resize(1366, 768);
  window->show();
  Settle();
  Show<TOVLEnergyObjectsClassifierForm>(0, TOVLEnergyObjects::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-energy-objects.png"_s);
  Show<TOVLEnergyObjectsClassifierForm>(2, TOVLEnergyObjects::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-energy-objects-zone.png"_s);
  Show<TOVLPrimaryEquipmentClassifierForm>(0, TOVLPrimaryEquipments::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-primary-equipment.png"_s);
  Show<TOVLPrimaryEquipmentClassifierForm>(3, TOVLPrimaryEquipments::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-primary-equipment-list.png"_s);
  Show<TOVLSecondEquipmentClassifierForm>(0, TOVLSecondEquipments::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-functions.png"_s);
  if (QWidget* form = OVLPageFormController()->GetActiveEditValuesPage(); form && !prefix.isEmpty())
    form->grab().save(prefix + u"-function-form.png"_s);
  Show<TOVLSecondEquipmentClassifierForm>(2, TOVLSecondEquipments::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-functions-authority.png"_s);
  Show<TOVLSecondEquipmentClassifierForm>(3, TOVLSecondEquipments::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-functions-list.png"_s);
  Show<TOVLSecondEquipmentPanelClassifierForm>(0, TOVLSecondEquipmentPanels::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-devices.png"_s);
  if (QWidget* form = OVLPageFormController()->GetActiveEditValuesPage(); form && !prefix.isEmpty())
    form->grab().save(prefix + u"-device-form.png"_s);
  Show<TOVLSecondEquipmentPanelClassifierForm>(2, TOVLSecondEquipmentPanels::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-devices-authority.png"_s);
  Show<TOVLSecondEquipmentPanelClassifierForm>(3, TOVLSecondEquipmentPanels::ClassInfo());
  if (!prefix.isEmpty()) window->grab().save(prefix + u"-devices-list.png"_s);

  {
    TfmPEPopup dialog(window.get());
    auto* objects = ClassifiersController()->Get<TOVLEnergyObjects>();
    if (objects->GetItemCount() > 0) dialog.DataSource()->SetEnergyObject(objects->GetItem(0));
    QTimer::singleShot(300, &dialog, [&] {
      if (!prefix.isEmpty()) dialog.grab().save(prefix + u"-select-equipment.png"_s);
      dialog.reject();
    });
    dialog.Execute();
  }
  {
    // The idle periods of the first device: one row overlapping another, one running backwards.
    TframeIdlePeriods frame;
    frame.resize(420, 180);
    auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    if (devices->GetItemCount() > 0)
      frame.SetIdlePeriods(&static_cast<TOVLSecondEquipmentPanel*>(devices->GetItem(0))->GetIdlePeriods());
    const TDateTime day = TDateTime::EncodeDate(2024, 3, 1);
    for (const auto& [start, stop] : {std::pair{10.0, 12.0}, {11.5, 13.0}, {16.0, 15.0}}) {
      frame.AddIdlePeriod();
      TOVLIdlePeriod* period = frame.GetIdlePeriods().last();
      period->SetStartDate(day + start / 24);
      period->SetStopDate(day + stop / 24);
    }
    frame.DataSource()->Reset();
    frame.show();
    Settle();
    if (!prefix.isEmpty()) frame.grab().save(prefix + u"-idle-periods.png"_s);
  }
  if (prefix.isEmpty()) application.exec();
  window.reset();
  OVLCore()->ShutDownDB();
  return 0;
}
