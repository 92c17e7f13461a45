// The selection popups over a generated installation, embedded side by side as a filter panel shows
// them, and one dropped down from its edit. Saves a screenshot for a look.
//
//   ovl_bench_generate --scale small --backend sqlite --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_popups_gallery --backend sqlite --database
//   /tmp/ovl-small.sqlite
//       --screenshot /tmp/popups.png                     (one command line)

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "OVLBenchLog.h"
#include "Common/OVLCoreU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "Shell/Popup/PopupCheckGridForm2.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QWidget* Panel(QGridLayout* AGrid, int AColumn, const QString& ATitle) {
  AGrid->addWidget(new QLabel(ATitle), 0, AColumn);
  auto* panel = new QWidget;
  // As narrow as the filter panels get.
  panel->setFixedWidth(300);
  panel->setMinimumHeight(560);
  AGrid->addWidget(panel, 1, AColumn);
  return panel;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;

  QWidget window;
  window.setWindowTitle(u"Выбор значений"_s);
  auto* grid = new QGridLayout(&window);
  auto* systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
  auto* objects = ClassifiersController()->Get<TOVLEnergyObjects>();
  auto* tree = new TOVLPopupCheckTreeListWithLevels(
      nullptr, systems, {}, {objects},
      [](TBaseClassifierItem* AnItem, THierarchyViewItem* AParent) {
        return static_cast<TOVLEnergyObject*>(AnItem)->GetTESNEnterprise() == AParent->GetClassifierItem();
      },
      {tllOne, tllTwo, tllEnergyObject});
  tree->AttachToPanel(Panel(grid, 0, u"Энергосистемы и энергообъекты"_s));
  tree->UpdateControl();
  tree->SearchEdit()->setText(u"1"_s);

  auto* voltages = new TOVLPopupCheckGridVoltage(nullptr, false);
  voltages->AttachToPanel(Panel(grid, 1, u"Напряжение"_s));
  voltages->UpdateControl();

  auto* complexes = new TPopupCheckGridSecondEquipmentType(nullptr);
  complexes->AttachToPanel(Panel(grid, 2, u"Комплексы"_s));
  complexes->UpdateControl();

  auto* executions = new TOVLPopupGrid(nullptr, TOVLExecutions::ClassInfo(), {}, true, {}, true, false);
  executions->AttachToPanel(Panel(grid, 3, u"Исполнение"_s));
  executions->UpdateControl();

  auto* edit = new TOVLPopupEdit;
  // Under the last panel, so that its drop-down covers none of the others.
  grid->addWidget(new QLabel(u"Организация"_s), 2, 3);
  grid->addWidget(edit, 3, 3);
  auto* organisations = new TOVLPopupTreeList(nullptr, TOVLOrganizations::ClassInfo(), {}, true, {});
  organisations->AttachToPopupEdit(edit);
  organisations->UpdateControl();
  edit->SetPopupHeight(200);

  window.resize(1340, 740);
  window.show();
  const QString screenshot = OVLBenchArgument(arguments, u"--screenshot"_s, QString());
  QTimer::singleShot(300, [&] {
    edit->DropDown();
    QTimer::singleShot(300, [&] {
      // The window and the open drop-down over it, as the screen shows them.
      QPixmap shot = window.grab();
      QPainter painter(&shot);
      painter.drawPixmap(window.mapFromGlobal(edit->PopupFrame()->pos()), edit->PopupFrame()->grab());
      painter.end();
      if (!screenshot.isEmpty()) shot.save(screenshot);
      edit->CloseUp();
      if (!screenshot.isEmpty()) application.quit();
    });
  });
  const int result = application.exec();
  organisations->DetachFromPopupEdit();
  delete organisations;
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{tree, voltages, complexes, executions}) {
    popup->DetachFromPanel();
    delete popup;
  }
  OVLCore()->ShutDownDB();
  return result;
}
