#pragma once

// A storage of the books that forwards to the data access service and records the class of every object
// it is asked to save, in order: install it with TOVLInstallationTest::Restart(&recorder).

#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"

#include <QStringList>

class TRecordingStorage final : public IClassifierStorage {
 public:
  void ReadObject(TObject* AObject) override { OVLDALStorage()->ReadObject(AObject); }
  void SaveObject(TObject* AObject, bool AInsertAsOldObject) override {
    Saved.append(AObject->ClassName());
    OVLDALStorage()->SaveObject(AObject, AInsertAsOldObject);
  }
  QStringList Saved;
};
