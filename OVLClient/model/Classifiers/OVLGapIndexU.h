#pragma once

// Positions over a list of slots some of which are gaps, for lists whose removals must cost the same at
// any size: a removal leaves a gap instead of shifting the later slots, and the gaps are counted by
// slot in a Fenwick tree, so that positions and slots convert in logarithmic time. The owner keeps the
// slots, tells each slot appended, each gap and each trailing slot dropped, and closes the gaps itself
// (then Clear) when it wants a list without them.
//
//   gaps.SlotAppended(slots.size());            // after slots.push_back
//   gaps.MarkGap(slot, slots.size());           // instead of erasing slots[slot]
//   slots.at(gaps.SlotOfPosition(row));                // 0 <= row < slots.size() - gaps.Holes()

#include <bit>
#include <cstddef>
#include <vector>

class TOVLGapIndex final {
 public:
  int Holes() const { return FHoles; }
  bool Empty() const { return FHoles == 0; }
  void Clear() {
    FHoles = 0;
    FTree.clear();
  }

  // A slot was appended; ASlots counts the slots with it.
  void SlotAppended(size_t ASlots) {
    if (FTree.empty()) return;
    // The new node counts the gaps of the slots it covers, all before the new one.
    const int node = static_cast<int>(ASlots);
    FTree.push_back(GapsBefore(node - 1) - GapsBefore(node - (node & -node)));
  }

  // ASlot of ASlots became a gap.
  void MarkGap(int ASlot, size_t ASlots) {
    if (FTree.empty()) FTree.assign(ASlots, 0);
    ++FHoles;
    const int size = static_cast<int>(FTree.size());
    for (int node = ASlot + 1; node <= size; node += node & -node) ++FTree[static_cast<size_t>(node - 1)];
  }

  // The last slot, a gap, was dropped; the last node of the tree covers only slots before it.
  void TrailingGapDropped() {
    FTree.pop_back();
    if (--FHoles == 0) FTree.clear();
  }

  // The gaps in the slots before ASlot.
  int GapsBefore(int ASlot) const {
    if (FHoles == 0) return 0;
    int gaps = 0;
    for (int node = ASlot; node > 0; node -= node & -node) gaps += FTree[static_cast<size_t>(node - 1)];
    return gaps;
  }

  // The slot of the item at a position (0 <= AnIndex < the item count).
  int SlotOfPosition(int AnIndex) const {
    if (FHoles == 0) return AnIndex;
    // The smallest slot count holding AnIndex + 1 items, walked down the tree.
    const int size = static_cast<int>(FTree.size());
    int covered = 0;
    int wanted = AnIndex + 1;
    for (int step = std::bit_floor(static_cast<unsigned>(size)); step > 0; step >>= 1) {
      const int next = covered + step;
      if (next > size) continue;
      const int items = step - FTree[static_cast<size_t>(next - 1)];
      if (items < wanted) {
        covered = next;
        wanted -= items;
      }
    }
    return covered;
  }

 private:
  int FHoles = 0;
  // Node k (1-based) counts the gaps in slots [k - lowbit(k), k); empty while there is no gap.
  std::vector<int> FTree;
};
