#pragma once

// A read-only grid model over a typed item list that a form edits (a working copy, as a rule): one row
// per entry, the columns given as captions with a text function. The form calls Reset after it changed
// the list, or points the model at another list (none: no rows).
//
//   auto* model = new TOVLItemListModel({{u"Идентификатор"_s, OVLGetDisplayText}}, this);
//   model->SetList(&FEnergyObjects);
//   grid->SetDataSource(model);

#include "Classifiers/OVLBaseItemListU.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

struct TOVLItemListColumn {
  QString Caption;
  std::function<QString(const TBaseClassifierItem* AnItem)> Text;
};

class TOVLItemListModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TOVLItemListModel(QList<TOVLItemListColumn> AColumns, QObject* AParent = nullptr);

  void SetList(const IBaseClassifierItemList* AList);
  const IBaseClassifierItemList* List() const { return FList; }
  void Reset();
  TBaseClassifierItem* GetRecordItem(int ARow) const;

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  QList<TOVLItemListColumn> FColumns;
  const IBaseClassifierItemList* FList = nullptr;
};
