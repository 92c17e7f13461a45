#pragma once

// The texts a model holds in one column, depth first through every node (collapsed ones too). Over a
// view's own model these are the rows the view shows (its filter applied); over its data source, all.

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
