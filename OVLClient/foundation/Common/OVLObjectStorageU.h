#pragma once

// The storage that reads and saves mapped objects (books and items). The model calls it from Read and
// Save; the data access service implements it and registers itself at start-up. Until one is
// registered, reading and saving do nothing (tests register fakes).
//
//   class TMyStorage final : public IClassifierStorage { ... };
//   TMyStorage storage;
//   TScopedClassifierStorage use(&storage);   // item->SetModified(true) now reaches storage.SaveObject

#include "Common/OVLClassInfoU.h"

class IClassifierStorage {
 public:
  virtual ~IClassifierStorage() = default;
  // Reads a whole book (an item passed here reads nothing).
  virtual void ReadObject(TObject* AObject) = 0;
  // Saves a book (its modified items), a flat item or a tree item.
  virtual void SaveObject(TObject* AObject, bool AInsertAsOldObject) = 0;
};

// Not owned; nullptr unregisters.
void SetClassifierStorage(IClassifierStorage* AStorage);
IClassifierStorage* ClassifierStorage();

class TScopedClassifierStorage final {
 public:
  explicit TScopedClassifierStorage(IClassifierStorage* AStorage) : FPrevious(ClassifierStorage()) {
    SetClassifierStorage(AStorage);
  }
  ~TScopedClassifierStorage() { SetClassifierStorage(FPrevious); }
  TScopedClassifierStorage(const TScopedClassifierStorage&) = delete;
  TScopedClassifierStorage& operator=(const TScopedClassifierStorage&) = delete;

 private:
  IClassifierStorage* FPrevious;
};
