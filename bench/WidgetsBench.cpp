// The widget layer over large models: a grid over 300000 rows and a tree list over the device-function
// view of a generated installation (by default the "large" one: ovl_bench_generate --scale large).
// Each step is timed from the call to the end of the repaint it causes; the data() calls each step
// makes show that it reads the values it needs, not every cell.
//
//   ovl_widgets_bench --database /tmp/ovl-large.sqlite      grid and tree (tree only with a database)
//   ovl_widgets_bench                                        grid only
//
// Target: each step at most 300 ms; the sort by a text column at most 100 ms.

#include "ModelServices/OVLModelRegistrationU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "OVLBenchLog.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLDALU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchTiming.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::atomic<qint64> DataCalls{0};

// 300000 records of a book-like table: short name, name, a number and a code, held as a book holds its
// items' fields and handed out on every call, as the data sources read the books on every call.
class TBenchTableModel final : public QAbstractTableModel {
 public:
  explicit TBenchTableModel(int ARows) : FRows(ARows) {
    FNumbers.reserve(size_t(ARows));
    quint32 seed = 12345;
    for (int row = 0; row < ARows; ++row) {
      seed = seed * 1103515245u + 12345u;
      const int number = int(seed >> 8) % 1000000;
      FNumbers.push_back(number);
      FShortNames.push_back(u"ПС-"_s + QString::number(number));
      FNames.push_back(u"Подстанция "_s + QString::number(number % 5000) + u" кВ"_s);
      FCodes.push_back(u"К"_s + QString::number(row));
    }
  }
  int rowCount(const QModelIndex& AParent = {}) const override { return AParent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& AParent = {}) const override { return AParent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    ++DataCalls;
    const int number = FNumbers[size_t(AIndex.row())];
    switch (AIndex.column()) {
      case 0:
        return QString(u"ПС-"_s + QString::number(number));
      case 1:
        return QString(u"Подстанция "_s + QString::number(number % 5000) + u" кВ"_s);
      case 2:
        return number;
      default:
        return QString(u"К"_s + QString::number(AIndex.row()));
    }
  }
  QVariant headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const override {
    if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
    static const QStringList names{u"Сокр. название"_s, u"Название"_s, u"Номер"_s, u"Код"_s};
    return names.value(ASection);
  }
  int Number(int ARow) const { return FNumbers[size_t(ARow)]; }

 private:
  int FRows;
  std::vector<int> FNumbers;
  std::vector<QString> FShortNames, FNames, FCodes;
};

// The tree's data source over the device-function view: short name and name.
class TBenchViewDataSource final : public TOVLCustomSimpleHierarchyViewDataSource {
 public:
  explicit TBenchViewDataSource(THierarchyView* AView) : FView(AView) {}

 protected:
  THierarchyView* GetView() const override { return FView; }
  int GetColumnCount() const override { return 2; }
  QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem*, int AColumn,
                               THierarchyViewItem*) const override {
    ++DataCalls;
    const auto* named = dynamic_cast<const TBaseNameClassifierItem*>(AnItem);
    if (named == nullptr) return QString();
    return AColumn == 0 ? named->GetShortName() : named->GetName();
  }

 private:
  THierarchyView* FView;
};

struct TStep {
  qint64 Ms;
  qint64 Calls;
};

TStep Measure(QAbstractItemView* AView, const std::function<void()>& AStep) {
  QElapsedTimer timer;
  DataCalls = 0;
  timer.start();
  AStep();
  QCoreApplication::processEvents();
  AView->viewport()->repaint();
  return {timer.elapsed(), DataCalls.load()};
}

void Report(QTextStream& AOut, const QString& AName, const TStep& AStep) {
  AOut << "  " << AName.leftJustified(34) << QString::number(AStep.Ms).rightJustified(6) << " ms  "
       << QString::number(AStep.Calls).rightJustified(8) << " data() calls"
       << (AStep.Ms > 300 ? "  (over 300 ms)" : "") << "\n"
       << Qt::flush;
}

void BenchGrid(QTextStream& AOut) {
  constexpr int Rows = 300000;
  TBenchTableModel model(Rows);
  AOut << "grid over " << Rows << " rows, " << model.columnCount() << " columns ("
       << Rows * model.columnCount() << " cells)\n";
  TOVLGridView grid;
  grid.resize(1000, 700);
  grid.SetFooterVisible(true);
  Report(AOut, u"show"_s, Measure(&grid, [&] {
           grid.SetDataSource(&model);
           grid.show();
         }));
  Report(AOut, u"scroll to the middle"_s,
         Measure(&grid, [&] { grid.verticalScrollBar()->setValue(Rows / 2); }));
  // Three sorts by the text column, each after a sort by another column (the order of a column is kept
  // until the source changes); the floor is reading that column's values once, as a sort must.
  std::vector<double> sorts, floors;
  for (int run = 0; run < 3; ++run) {
    grid.sortByColumn(3, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    QElapsedTimer floor;
    floor.start();
    for (int record = 0; record < Rows; ++record) OVLSortKey(model.index(record, 1).data(Qt::DisplayRole));
    floors.push_back(double(floor.nsecsElapsed()) / 1e6);
    const TStep step = Measure(&grid, [&] { grid.sortByColumn(1, Qt::AscendingOrder); });
    sorts.push_back(double(step.Ms));
    if (run == 0) Report(AOut, u"sort by a text column"_s, step);
  }
  AOut << "  sort by a text column, min / median of 3: " << MinMedianText(sorts)
       << "; reading its keys (floor): " << MinMedianText(floors) << "\n";
  Report(AOut, u"sort again, descending"_s,
         Measure(&grid, [&] { grid.sortByColumn(1, Qt::DescendingOrder); }));
  Report(
      AOut, u"apply a record filter (a third)"_s, Measure(&grid, [&] {
        grid.SetRecordFilter([&](int ARecord, const QModelIndex&) { return model.Number(ARecord) % 3 == 0; });
      }));
  Report(AOut, u"remove the filter"_s, Measure(&grid, [&] { grid.SetRecordFilter(nullptr); }));
}

void BenchTree(QTextStream& AOut) {
  QElapsedTimer fill;
  fill.start();
  TOVLSecondEquipmentView view;
  view.Fill(TOVLSecondEquipmentGroupType::ByTESNEnterprise);
  TBenchViewDataSource source(&view);
  qint64 nodes = 0;
  std::function<void(const QModelIndex&)> count = [&](const QModelIndex& AParent) {
    for (int row = 0, rows = source.rowCount(AParent); row < rows; ++row) {
      ++nodes;
      count(source.index(row, 0, AParent));
    }
  };
  count({});
  AOut << "tree over the device-function view by power system: " << nodes << " nodes (view filled in "
       << fill.elapsed() << " ms)\n";
  TOVLTreeList tree;
  tree.resize(1000, 700);
  Report(AOut, u"show, every node expanded"_s, Measure(&tree, [&] {
           tree.SetDataSource(&source);
           tree.ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
           tree.show();
         }));
  Report(AOut, u"scroll to the middle"_s, Measure(&tree, [&] { tree.SetTopVisibleIndex(int(nodes / 2)); }));
  Report(AOut, u"sort by a text column"_s, Measure(&tree, [&] { tree.sortByColumn(0, Qt::AscendingOrder); }));
  Report(AOut, u"apply a node filter (names with \"1\")"_s, Measure(&tree, [&] {
           tree.SetNodeFilter([&](int ARow, const QModelIndex& AParent) {
             const THierarchyViewItem* node = source.GetRecordNode(source.index(ARow, 0, AParent));
             const auto* item = dynamic_cast<const TBaseNameClassifierItem*>(node->GetClassifierItem());
             return item != nullptr && item->GetShortName().contains(u'1');
           });
         }));
  Report(AOut, u"remove the filter"_s, Measure(&tree, [&] { tree.SetNodeFilter(nullptr); }));
  // The page refills the view (model work, timed above) and announces the change: the tree resets,
  // finds its open nodes again by key and repaints.
  view.Fill(TOVLSecondEquipmentGroupType::ByTESNEnterprise);
  Report(AOut, u"reset after a refill of the view"_s, Measure(&tree, [&] { source.DataChanged(); }));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  BenchGrid(out);
  const QStringList arguments = application.arguments();
  if (arguments.contains(u"--database"_s)) {
    if (!OVLBenchLoadInstallation(arguments, err)) return 1;
    BenchTree(out);
    OVLCore()->ShutDownDB();
  }
  return 0;
}
