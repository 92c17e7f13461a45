// The widgets of platform/widgets in one window laid out as the main window lays out a page: the
// navigation bar, a folded filter panel, a toolbar, a tree list and a grid with their footers, and the
// values panel with a popup edit, a check combo box and a date edit. Saves screenshots for a look.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_widgets_gallery --screenshot /tmp/gallery.png --splash s.png
//   ovl_widgets_gallery                 shows the window until it is closed

#include "platform/widgets/OVLDockPanels.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLNavigationBar.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLSplashScreenForm.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The item has no owner yet; it passes to the parent item or model that it is appended to. Editing
// is switched off for this item alone, so the second-column items, built directly by the callers,
// keep QStandardItem's default flags.
QStandardItem* Node(const QString& AText, const QString& AnImage) {
  auto* item = new QStandardItem(TOVLImages::Icon(AnImage), AText);
  item->setEditable(false);
  return item;
}

// Builds four levels, each branching by two: 2 systems, 4 enterprises, 8 objects and 16 functions,
// 30 nodes in all. Each level's children are attached before the node itself is appended, so the
// model sees two finished subtrees instead of 30 separate insertions.
void FillTree(QStandardItemModel& AModel) {
  AModel.setHorizontalHeaderLabels({u"Сокр. название"_s, u"Название"_s});
  const QStringList systems{u"ОЭС Центра"_s, u"ОЭС Урала"_s};
  // Runs on across both systems instead of restarting, which keeps the enterprise names distinct:
  // 1 and 2 under the first system, 3 and 4 under the second.
  int number = 1;
  for (const QString& system : systems) {
    QStandardItem* top = Node(system, u"CLASSIFIER_TES"_s);
    for (int e = 1; e <= 2; ++e) {
      QStandardItem* enterprise = Node(u"ПЭС-"_s + QString::number(number), u"CLASSIFIER_ENTERPRISE"_s);
      for (int o = 1; o <= 2; ++o) {
        // The number joins enterprise and object: number 1 with o 1 gives 111, number 4 with o 2
        // gives 142. Names stay unique while o has one digit.
        QStandardItem* object =
            Node(u"ПС "_s + QString::number(100 + number * 10 + o), u"CLASSIFIER_ENERGY_OBJECT"_s);
        for (int f = 1; f <= 2; ++f) {
          QStandardItem* function = Node(u"ДЗ Л-"_s + QString::number(f), u"CLASSIFIER_SECOND_EQUIPMENT"_s);
          // A row is a list of items, one per column. Child rows hang from the column 0 item,
          // where a tree view looks for them.
          object->appendRow({function, new QStandardItem(u"Дистанционная защита линии"_s)});
        }
        enterprise->appendRow({object, new QStandardItem(u"Подстанция 110 кВ"_s)});
      }
      top->appendRow({enterprise, new QStandardItem(u"Предприятие электрических сетей"_s)});
      ++number;
    }
    AModel.appendRow({top, new QStandardItem(u"Объединённая энергосистема"_s)});
  }
}

// Derives each of the 40 rows from its index, so every run yields the same table. Row 5, for
// example, gets the second kind with number 6, voltage 110 and the date 06.06.2020.
void FillGrid(QStandardItemModel& AModel) {
  AModel.setHorizontalHeaderLabels({u"Сокр. название"_s, u"Название"_s, u"Напряжение, кВ"_s, u"Ввод"_s});
  const QStringList kinds{u"ВЛ"_s, u"КЛ"_s, u"Т"_s, u"СШ"_s};
  for (int row = 0; row < 40; ++row) {
    const QString kind = kinds[row % kinds.size()];
    auto* voltage = new QStandardItem;
    // Stored as an int under the display role instead of text, so the model hands out a number for
    // this column.
    voltage->setData(row % 3 == 0 ? 220 : 110, Qt::DisplayRole);
    // The day goes from 1 to 27 and the month from 1 to 12, so the date is valid in any month,
    // February included. The column holds formatted text, not a QDate.
    auto* date =
        new QStandardItem(QDate(2020 + row % 5, 1 + row % 12, 1 + row % 27).toString(u"dd.MM.yyyy"_s));
    auto* name = new QStandardItem(TOVLImages::Icon(u"CLASSIFIER_PRIMARY_EQUIPMENT"_s),
                                   kind + u"-"_s + QString::number(row + 1));
    if (row == 5) name->setForeground(QColor(160, 0, 0));  // colours come through the model's roles
    AModel.appendRow({name, new QStandardItem(kind + u" "_s + QString::number(row + 1) + u" ПС Северная"_s),
                      voltage, date});
  }
}

// The editors are children of the form and go with it. The caller puts the form into a layout,
// which may give it another parent than AParent.
QWidget* ValuesForm(QWidget* AParent) {
  auto* form = new QWidget(AParent);
  auto* layout = new QFormLayout(form);
  auto* objects = new TOVLPopupEdit(form);
  objects->setObjectName(u"pedtEnergyObject"_s);
  objects->SetText(u"ПС 111"_s);
  auto* list = new QListWidget;
  list->addItems({u"ПС 111"_s, u"ПС 112"_s, u"ПС 121"_s});
  objects->SetPopupControl(list);
  auto* managements = new TOVLCheckComboBox(form);
  managements->AddItem(u"ДУ"_s, 0, true);
  managements->AddItem(u"ДВ"_s, 1, true);
  managements->AddItem(u"ТУ"_s);
  managements->AddItem(u"ТВ"_s);
  auto* input = new TOVLDateEdit(form);
  input->SetDate(QDate(2021, 6, 15));
  // Gets no date, so the form shows an editor in its initial state beside a filled one.
  auto* output = new TOVLDateEdit(form);
  layout->addRow(u"Энергообъект"_s, objects);
  layout->addRow(u"Управление"_s, managements);
  layout->addRow(u"Дата ввода"_s, input);
  layout->addRow(u"Дата вывода"_s, output);
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  // When the option is missing, indexOf gives -1 and the value read is element 0, the program
  // name, not an empty string. The presence of each option is therefore tested separately below.
  // An option in last place yields an empty string.
  const QString screenshot = arguments.value(arguments.indexOf(u"--screenshot"_s) + 1);
  const QString splashShot = arguments.value(arguments.indexOf(u"--splash"_s) + 1);

  QMainWindow window;
  window.setWindowTitle(u"VOR [SQLite/OVL] - Первичное оборудование"_s);
  window.resize(1280, 720);

  auto* central = new QWidget(&window);
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);

  auto* navigation = new TOVLNavigationBar(central);
  navigation->setFixedWidth(185);
  const int events = navigation->AddGroup(u"События"_s);
  navigation->AddItem(u"События"_s, TOVLImages::Icon(u"IDB_EVENT_CARD_32X32"_s), events, true);
  navigation->AddGroup(u"Отчёты"_s);
  const int books = navigation->AddGroup(u"Справочники"_s);
  const QList<std::pair<QString, QString>> pages{
      {u"Организации"_s, u"IDB_ORGANIZATION_CLASSIFIER_32X32"_s},
      {u"Уровни напряжения"_s, u"IDB_VOLTAGE_32X32"_s},
      {u"Энергообъекты"_s, u"IDB_ENERGY_OBJECT_32X32"_s},
      {u"Первичное оборудование"_s, u"IDB_PRIMARY_EQUIPMENT_32X32"_s},
      {u"Устройства VOR"_s, u"IDB_DEVICE_TYPE_32X32"_s},
      {u"Функции устройств VOR"_s, u"IDB_SECOND_EQUIPMENT_32X32"_s},
      {u"Оценки"_s, u"IDB_ESTIMATION_CLASSIFIER_32X32"_s},
      {u"Места коротких замыканий"_s, u"IDB_SHORT_CIRCUIT_PLACE_32X32"_s},
  };
  // Stays -1 unless a caption in the list equals the one compared in the loop, so the two strings
  // must be changed together.
  int selected = -1;
  for (const auto& [caption, image] : pages) {
    const int id = navigation->AddItem(caption, TOVLImages::Icon(image), books, true);
    if (caption == u"Первичное оборудование"_s) selected = id;
  }
  navigation->AddGroup(u"Администрирование"_s);
  navigation->SetActiveGroup(books);
  navigation->SelectItem(selected);
  columns->addWidget(navigation);

  auto* page = new QWidget(central);
  auto* rows = new QVBoxLayout(page);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto* filters = new TICMultidock(page);
  filters->setObjectName(u"mltdMainTopFilters"_s);
  auto* filter = new TICDockablePanel(u"Фильтр"_s);
  filters->InsertControl(filter);
  filters->Minimize(filter);
  rows->addWidget(filters);

  auto* toolbar = new QToolBar(page);
  toolbar->setIconSize(QSize(16, 16));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const auto& [caption, image] :
       QList<std::pair<QString, QString>>{{u"Создать"_s, u"IDB_CREATE_16X16"_s},
                                          {u"Изменить"_s, u"IDB_EDIT_16X16"_s},
                                          {u"Удалить"_s, u"IDB_DELETE_16X16"_s},
                                          {u"Отменить"_s, u"IDB_UNDO_ACTION_16X16"_s},
                                          {u"Обновить"_s, u"IDB_RELOAD_16X16"_s},
                                          {u"Объединить"_s, u"IDB_MERGE_OBJECTS_16X16"_s},
                                          {u"В Excel"_s, u"IDB_EXPORT_TO_EXCEL_16X16"_s}})
    toolbar->addAction(TOVLImages::Icon(image), caption);
  rows->addWidget(toolbar);

  // Both models are locals of main, which stays inside exec() while the window is in use, so the
  // views can read them all that time.
  QStandardItemModel treeModel;
  FillTree(treeModel);
  QStandardItemModel gridModel;
  FillGrid(gridModel);
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  auto* tree = new TOVLTreeList(splitter);
  tree->SetDataSource(&treeModel);
  // True for the top two levels: a system has no parent, and an enterprise's grandparent is
  // invalid. Objects are visible but folded, which leaves 2 + 4 + 8 = 14 rows showing and the
  // functions hidden.
  tree->ApplyExpandState(
      [](const QModelIndex& ANode) { return std::optional<bool>(!ANode.parent().parent().isValid()); });
  tree->setColumnWidth(0, 150);
  tree->header()->setStretchLastSection(true);
  tree->SetFooterVisible(true);
  tree->SetFooterText(u"12"_s);
  // The first child of the first system, which is in view because the systems were expanded above.
  tree->SetFocusedNode(treeModel.index(0, 0, treeModel.index(0, 0)));
  auto* grid = new TOVLGridView(splitter);
  grid->SetDataSource(&gridModel);
  // Widths are set after the data source, since the header has sections to resize only once there
  // is a model with columns.
  grid->setColumnWidth(0, 90);
  grid->setColumnWidth(1, 170);
  grid->setColumnWidth(2, 120);
  grid->setColumnWidth(3, 85);
  grid->sortByColumn(2, Qt::DescendingOrder);
  grid->SetFooterVisible(true);
  grid->SetFocusedRecordIndex(3);
  splitter->setSizes({300, 530});
  rows->addWidget(splitter, 1);
  // The page takes the width left by the two fixed columns: at 1280 wide, about 1280 - 185 - 260 =
  // 835 pixels.
  columns->addWidget(page, 1);

  auto* values = new TICMultidock(central);
  values->setObjectName(u"mltdRightValueEditors"_s);
  values->SetPosition(TICDockPosition::Right);
  auto* valuesPanel = new TICDockablePanel(u"Значения"_s);
  values->InsertControl(valuesPanel);
  valuesPanel->ClientArea()->layout()->addWidget(ValuesForm(valuesPanel));
  // addStretch belongs to box layouts, not to QLayout. The cast is unchecked and relies on the
  // client area having a QVBoxLayout. The stretch takes the spare height and keeps the form at the
  // top.
  static_cast<QVBoxLayout*>(valuesPanel->ClientArea()->layout())->addStretch();
  valuesPanel->setFixedWidth(260);
  columns->addWidget(values);

  window.setCentralWidget(central);
  window.statusBar()->showMessage(u"Версия: 7.0.0.0 ВК7"_s);
  window.show();

  // Without a usable screenshot path the window just runs until it is closed, and --splash alone
  // has no effect.
  if (screenshot.isEmpty() || arguments.indexOf(u"--screenshot"_s) < 0) return QApplication::exec();
  // The delay lets the event loop handle the show, layout and paint events before the window is
  // grabbed. Capturing by reference works because main is still inside exec() when the timer
  // fires.
  QTimer::singleShot(300, &window, [&] {
    window.grab().save(screenshot);
    if (arguments.indexOf(u"--splash"_s) >= 0) {
      TSplashScreenHost splash;
      splash.ShowSplashScreen(u"7.0.0.0 ВК7"_s);
      splash.UpdateStatusStr(u"Загрузка данных: 12/25"_s);
      splash.SplashForm()->grab().save(splashShot);
    }
    QApplication::quit();
  });
  return QApplication::exec();
}
