#pragma once

// Staff culpabilities (organisational reasons of wrong actuations): a tree, unique in the whole tree;
// retirable.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLStaffCulpability final : public TBaseNameHierarchyClassifierItem, public IActuable {
  OVL_CLASS(TOVLStaffCulpability)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  bool GetActual() const override { return FActual; }
  void SetActual(bool AValue) { FActual = AValue; }

 private:
  bool FActual = false;
};

class TOVLStaffCulpabilitys final : public TBaseNameHierarchyClassifier {
  OVL_CLASS(TOVLStaffCulpabilitys)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The root item at that position.
  TOVLStaffCulpability* GetItem(int AIndex) const;
};
