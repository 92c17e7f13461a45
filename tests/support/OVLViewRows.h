#pragma once

// The texts a model holds in one column, depth first through every node (collapsed ones too). Over a
// view's own model these are the rows the view shows (its filter applied); over its data source, all.

#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

// The first row, depth first, whose AColumn text is AText; invalid when none is.
inline QModelIndex OVLFindModelRow(const QAbstractItemModel* AModel, int AColumn, const QString& AText) {
  QModelIndex found;
  const std::function<bool(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int row = 0, count = AModel->rowCount(AParent); row < count; ++row) {
      if (AModel->index(row, AColumn, AParent).data().toString() == AText) {
        found = AModel->index(row, AColumn, AParent);
        return true;
      }
      if (walk(AModel->index(row, 0, AParent))) return true;
    }
    return false;
  };
  walk({});
  return found;
}

inline QStringList OVLModelRows(const QAbstractItemModel* AModel, int AColumn) {
  QStringList rows;
  if (!AModel) return rows;
  const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int row = 0, count = AModel->rowCount(AParent); row < count; ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      rows.append(AModel->index(row, AColumn, AParent).data().toString());
      walk(node);
    }
  };
  walk({});
  return rows;
}

// The texts of AColumn of every node a tree list shows, open or not, in display order (its filter applied).
inline QStringList OVLTreeListRows(TOVLTreeList* ATree, int AColumn) {
  QStringList rows;
  TOVLTreeRowModel* shown = ATree->Proxy();
  const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int position = 0, count = ATree->ChildCount(AParent); position < count; ++position) {
      const QModelIndex node = ATree->Child(AParent, position);
      const QModelIndex cell = shown->FromNode(node);
      rows.append(shown->sourceModel()->index(cell.row(), AColumn, cell.parent()).data().toString());
      walk(node);
    }
  };
  walk({});
  return rows;
}
