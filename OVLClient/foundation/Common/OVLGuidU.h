#pragma once

#include <QUuid>

// A new random GUID (version 4) for an item created in memory. It comes from a generator of the calling
// thread, seeded once from the system's random source: a read creates items by the hundred thousand, and a
// system read for each of them cost more than the rest of the item.
QUuid OVLNewGuid();

// QUuid::fromString of the text, with the stored form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" read straight
// from the UTF-16 text: a large read parses hundreds of thousands of them.
QUuid OVLGuidFromString(QStringView AText);

// A GUID as a hash key. QUuid's own hash folds its words with xor, so GUIDs made from counters (generated
// or converted installations) land in runs of neighbouring buckets and each insert probes along the run;
// this key mixes all 128 bits.
struct TOVLGuidKey {
  QUuid Guid;
  friend bool operator==(const TOVLGuidKey&, const TOVLGuidKey&) = default;
};
size_t qHash(const TOVLGuidKey& AKey, size_t ASeed = 0) noexcept;
