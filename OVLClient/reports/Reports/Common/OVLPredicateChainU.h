#pragma once

// A chain of predicates over one kind of item and the report parameter object: the function and device
// filters of the reports are such chains.
//
//   TOVLPredicateChain<TOVLSecondEquipmentPanel> chain;
//   chain.AppendFilter(byDate).AppendFilter(byGroupItem);
//   chain.IsSuitable(device, data);      // every predicate in order, stopping at the first False
//
// Runs on the build task.

#include <functional>
#include <utility>
#include <vector>

class TOVLBaseReportData;

template <class T>
class TOVLPredicateChain final {
 public:
  using TDelegate = std::function<bool(const T* AnItem, const TOVLBaseReportData* AReportData)>;

  // Appends at the end; returns the chain itself.
  TOVLPredicateChain& AppendFilter(TDelegate ADelegate) {
    FFilters.push_back(std::move(ADelegate));
    return *this;
  }
  // An empty chain accepts every item.
  bool IsSuitable(const T* AnItem, const TOVLBaseReportData* AReportData) const {
    for (const TDelegate& filter : FFilters)
      if (!filter(AnItem, AReportData)) return false;
    return true;
  }
  int GetCount() const { return static_cast<int>(FFilters.size()); }

 private:
  std::vector<TDelegate> FFilters;
};
