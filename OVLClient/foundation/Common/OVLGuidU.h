#pragma once

#include <QUuid>

// A new random GUID (version 4) for an item created in memory. It comes from a generator of the calling
// thread, seeded once from the system's random source: a read creates items by the hundred thousand, and a
// system read for each of them cost more than the rest of the item.
QUuid OVLNewGuid();

// QUuid::fromString of the text, with the stored form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" read straight
// from the UTF-16 text: a large read parses hundreds of thousands of them.
QUuid OVLGuidFromString(QStringView AText);
