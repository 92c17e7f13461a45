#pragma once

// Territorial power systems and their grid enterprises: one sorted tree in which every node is a power
// system ("Энергосистема") or an enterprise. Power systems are unique among power systems (case-blind,
// the whole tree); enterprises may share short names with each other and with power systems. The level
// of a node is the number of its ancestors.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLTESNEnterprise final : public TBaseSortedNameHierarchyClassifierItem {
  OVL_CLASS(TOVLTESNEnterprise)
 public:
  // The tree-named copy, then the flag through SetIsEnterprise (which may refuse it).
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  // "TESNEnterprise: ID = 1, Name = .., Identifier = .., ParentID = null, IsEnterprise = 0".
  QString ToString() const;

  bool GetIsEnterprise() const { return FIsEnterprise; }
  // Runs the uniqueness check with the current short name and the new flag, then stores the flag.
  void SetIsEnterprise(bool AValue);

 private:
  void CheckUniqueConstraint(const QString& AShortName, bool AIsEnterprise, bool AForce = false) const;

  bool FIsEnterprise = false;
  bool FShortNameUnchecked = false;  // a read stored a new short name; the flag's setter checks it
};

class TOVLTESNEnterprises final
    : public TOVLClassifierOf<TOVLTESNEnterprise, TBaseSortedNameHierarchyClassifier> {
  OVL_CLASS(TOVLTESNEnterprises)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
