/*
 * Keeps one process-wide storage pointer, which the caller must keep alive while registered.
 */
#include "Common/OVLObjectStorageU.h"

namespace {
IClassifierStorage* GStorage = nullptr;
}

void SetClassifierStorage(IClassifierStorage* AStorage) { GStorage = AStorage; }

IClassifierStorage* ClassifierStorage() { return GStorage; }
