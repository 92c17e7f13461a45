/*
 * Reads the per-kind counts with find, so asking for a kind never added gives 0 and creates no
 * entry.
 */
#include "Reports/Common/OVLActuationsBySecondEquipmentU.h"

int TOVLActuationsBySecondEquipmentStat::GetActuations(TActuationType AType) const {
  const auto found = FActuations.find(AType);
  return found != FActuations.end() ? found->second : 0;
}

int TOVLActuationsBySecondEquipmentStat::GetTotalActuations() const {
  int total = 0;
  for (const auto& [type, count] : FActuations) total += count;
  return total;
}
