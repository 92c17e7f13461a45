#pragma once

// One row of the individual device statistics: the short name of a device function and the actuations
// added per kind of actuation.
//
//   TOVLActuationsBySecondEquipmentStat row(u"ДЗ ШЭ-1"_s);
//   row.AddActuations(atRight, 3);
//   row.GetActuations(atRight);     // 3
//   row.GetTotalActuations();       // every kind, atNone and atNegative included

#include "EventCards/EstimationHelpersU.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class TOVLActuationsBySecondEquipmentStat final {
 public:
  explicit TOVLActuationsBySecondEquipmentStat(const QString& ASEName) : FSEName(ASEName) {}

  const QString& GetSEName() const { return FSEName; }
  // Adds ACount to the kind's entry, which starts at ACount.
  void AddActuations(TActuationType AType, int ACount) { FActuations[AType] += ACount; }
  int GetActuations(TActuationType AType) const;
  int GetTotalActuations() const;

 private:
  QString FSEName;
  std::map<TActuationType, int> FActuations;
};

using TOVLActuationsBySecondEquipmentStatList =
    std::vector<std::unique_ptr<TOVLActuationsBySecondEquipmentStat>>;
