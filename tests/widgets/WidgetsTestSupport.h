#pragma once

// Small item models for the widget tests: a flat table and a tree whose nodes carry a stable key in
// KeyRole, so a test can rebuild the model (a reset with new node objects) and find the same nodes.

#include <QStandardItemModel>
#include <QString>

#include <initializer_list>
#include <utility>

inline constexpr int KeyRole = Qt::UserRole + 1;

inline quint64 KeyOfNode(const QModelIndex& AIndex) { return AIndex.data(KeyRole).toULongLong(); }

// Rows of (name, number); column 0 text, column 1 an integer.
inline void FillTable(QStandardItemModel& AModel, std::initializer_list<std::pair<QString, int>> ARows) {
  AModel.clear();
  AModel.setColumnCount(2);
  AModel.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number")});
  quint64 key = 1;
  for (const auto& [name, number] : ARows) {
    auto* nameItem = new QStandardItem(name);
    nameItem->setData(key++, KeyRole);
    auto* numberItem = new QStandardItem;
    numberItem->setData(number, Qt::DisplayRole);
    AModel.appendRow({nameItem, numberItem});
  }
}

// A
//   A1
//   A2
//     A21
// B
//   B1
// C
// Keys: A=1, A1=2, A2=3, A21=4, B=5, B1=6, C=7. Rebuilding gives new items with the same keys.
inline void FillTree(QStandardItemModel& AModel) {
  AModel.clear();
  AModel.setColumnCount(1);
  const auto node = [](const char* AName, quint64 AKey) {
    auto* item = new QStandardItem(QString::fromLatin1(AName));
    item->setData(AKey, KeyRole);
    return item;
  };
  QStandardItem* a = node("A", 1);
  a->appendRow(node("A1", 2));
  QStandardItem* a2 = node("A2", 3);
  a2->appendRow(node("A21", 4));
  a->appendRow(a2);
  QStandardItem* b = node("B", 5);
  b->appendRow(node("B1", 6));
  AModel.appendRow(a);
  AModel.appendRow(b);
  AModel.appendRow(node("C", 7));
}

// The index of the node with that key, searched depth first.
inline QModelIndex FindKey(const QAbstractItemModel& AModel, quint64 AKey, const QModelIndex& AParent = {}) {
  for (int row = 0; row < AModel.rowCount(AParent); ++row) {
    const QModelIndex index = AModel.index(row, 0, AParent);
    if (KeyOfNode(index) == AKey) return index;
    if (const QModelIndex found = FindKey(AModel, AKey, index); found.isValid()) return found;
  }
  return {};
}
