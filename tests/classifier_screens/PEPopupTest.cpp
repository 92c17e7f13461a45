// The primary equipment selection dialog: what it shows for an energy object and without one, and the
// checked equipment it hands back.

#include "ClassifierScreens/OVLPEPopupU.h"
#include "ComplexBooksFixture.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the popup's tree as text, so a whole tree can be compared in one assertion. Both helpers
// look at column 0 and recurse through child indexes.
class PEPopupTest : public TComplexBooksTest {
 protected:
  // Every node as "indent + first column", depth first.
  static QStringList Outline(const QAbstractItemModel* AModel, const QModelIndex& AParent = {},
                             int ALevel = 0) {
    QStringList lines;
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      // Two spaces per level: ПС-1 at level 2 comes out as four spaces and its name. A node is
      // added before its children, so the lines run in the order an expanded tree shows them.
      lines << QString(ALevel * 2, u' ') + node.data().toString();
      lines << Outline(AModel, node, ALevel + 1);
    }
    return lines;
  }
  static QModelIndex Find(const QAbstractItemModel* AModel, const QString& AText,
                          const QModelIndex& AParent = {}) {
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      // The node is tested before its children and the search stops at the first match. Л-1 stands
      // under both ПС-1 and ПС-2, so a search from the root returns the one under ПС-1. No match
      // gives an invalid index.
      if (node.data().toString() == AText) return node;
      const QModelIndex found = Find(AModel, AText, node);
      if (found.isValid()) return found;
    }
    return {};
  }
};

TEST_P(PEPopupTest, AnEnergyObjectRestrictsTheTreeToItsSystemChain) {
  if (!IsInstalled()) return;
  TPEPopupDataSource source;
  // The tester follows the model's signals from here on, so both refills are checked and a breach
  // aborts the run.
  QAbstractItemModelTester tester(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
  source.SetEnergyObject(EnergyObject(1));
  source.Refill();
  EXPECT_EQ(Outline(&source), (QStringList{u"ОЭС"_s, u"  Свердл"_s, u"    ПС-1"_s, u"      Л-1"_s}));
  source.SetEnergyObject(nullptr);
  source.Refill();
  EXPECT_EQ(Outline(&source),
            (QStringList{u"ОЭС"_s, u"  Свердл"_s, u"    Екб"_s, u"    ПС-1"_s, u"      Л-1"_s, u"    ПС-2"_s,
                         u"      Л-1"_s, u"  Тюмень"_s, u"    ПС-3"_s, u"      Т-1"_s}));
  EXPECT_EQ(source.headerData(5, Qt::Horizontal).toString(), u"Напряжение"_s);
  EXPECT_EQ(source.headerData(source.CheckColumn(), Qt::Horizontal).toString(), QString());
  const QModelIndex system = Find(&source, u"Свердл"_s);
  EXPECT_EQ(source.index(system.row(), 1, system.parent()).data().toString(), u" "_s);
  // A system node has no check state at all, which differs from being unchecked: a view draws no
  // box for it.
  EXPECT_FALSE(
      source.index(system.row(), source.CheckColumn(), system.parent()).data(Qt::CheckStateRole).isValid());
}

TEST_P(PEPopupTest, TheResultIsTheCheckedEquipmentInCheckOrder) {
  if (!IsInstalled()) return;
  TfmPEPopup dialog;
  TPEPopupDataSource* source = dialog.DataSource();
  source->Refill();
  auto check = [source](const QString& AText, bool AChecked) {
    const QModelIndex node = Find(source, AText);
    ASSERT_TRUE(node.isValid()) << AText.toStdString();
    ASSERT_TRUE(source->setData(source->index(node.row(), source->CheckColumn(), node.parent()),
                                AChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
  };
  check(u"Т-1"_s, true);
  check(u"Л-1"_s, true);
  // The repeated check must not add Л-1 twice. The result below has two entries, with Т-1 first
  // because it was checked first.
  check(u"Л-1"_s, true);
  // Row 0 under ПС-2 is the other Л-1 node. It was not checked itself, so its state shows that a
  // check belongs to the equipment and not to the node.
  const QModelIndex second = source->index(0, source->CheckColumn(), Find(source, u"ПС-2"_s));
  EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked)
      << "the same equipment under another object";
  EXPECT_EQ(source->GetSelectedItems().ToArray(), (QList<TOVLPrimaryEquipment*>{Equipment(2), Equipment(1)}));
  check(u"Т-1"_s, false);
  EXPECT_EQ(source->GetSelectedItems().ToArray(), (QList<TOVLPrimaryEquipment*>{Equipment(1)}));

  // Execute() blocks until the dialog closes, so the click is queued beforehand and arrives once
  // the dialog's event loop runs.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(u"btnOk"_s)->click(); });
  EXPECT_TRUE(dialog.Execute());
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(u"btnCancel"_s)->click(); });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.windowTitle(), u"Выбор первичного оборудования"_s);
}

OVL_INSTANTIATE_DB_SUITE(PEPopupTest);

}  // namespace
