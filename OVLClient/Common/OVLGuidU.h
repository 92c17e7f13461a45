#pragma once

#include <QUuid>

// A new random GUID (version 4) for an item created in memory. It comes from a generator of the calling
// thread, seeded once from the system's random source: a read creates items by the hundred thousand, and a
// system read for each of them cost more than the rest of the item.
QUuid OVLNewGuid();
