#pragma once

// The flat grid models of the card editor's lists: rows are records, the subclass answers the record
// count, the column captions and the cell values; DataChanged has the views read everything again.

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

class TOVLCardTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void DataChanged() {
    beginResetModel();
    endResetModel();
  }
  // The rows stay, their values changed: the views keep focus and selection.
  void ValuesChanged() {
    if (ModelRecordCount() > 0)
      emit dataChanged(index(0, 0), index(ModelRecordCount() - 1, ModelColumnCount() - 1));
  }

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override {
    return AParent.isValid() ? 0 : ModelRecordCount();
  }
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override {
    return AParent.isValid() ? 0 : ModelColumnCount();
  }
  // The display and edit roles give the cell value.
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override {
    if (!AIndex.isValid() || (ARole != Qt::DisplayRole && ARole != Qt::EditRole)) return {};
    return ModelValue(AIndex.row(), AIndex.column());
  }
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override {
    if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
    return ModelCaption(ASection);
  }

 protected:
  virtual int ModelRecordCount() const = 0;
  virtual int ModelColumnCount() const = 0;
  virtual QString ModelCaption(int AColumn) const = 0;
  virtual QVariant ModelValue(int ARecordIndex, int AColumn) const = 0;
};
