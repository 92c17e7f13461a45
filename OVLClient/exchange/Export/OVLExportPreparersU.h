#pragma once

// Export preparers: before objects leave the installation, every chosen object brings in the objects it
// refers to, so that the receiver can resolve every reference. One preparer per serviced model class names
// the references that travel with it; the preparer of each added object's class continues from there,
// depth first, so one pass collects the whole closure.
//
//   OVLRegisterExportPreparers();                              // once at start, after the model classes
//   TOVLExportPreparation run([&](TObject* AnObject) { set.Add(AnObject); });
//   run.AddObjectWithPrepare(device);                          // the device and all it refers to
//
// A preparation walks each object once: an object reached along several paths is handed to the callback
// and prepared the first time only. The callback and the visited set belong to the preparation, not to the
// shared preparers, so two preparations (the exchange file on the window thread, the export for analysis on
// its worker) never mix. The registry is filled at start and only read afterwards.

#include "Common/CommonClassesU.h"
#include "Common/OVLClassInfoU.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TOVLExportPreparation;

class TOVLCustomExportedObjectPreparer : public TObject {
  OVL_CLASS(TOVLCustomExportedObjectPreparer)
 public:
  ~TOVLCustomExportedObjectPreparer() override = default;
  virtual TClass ServicedClass() const = 0;
  bool ServicedClassIs(TClass AClass) const { return AClass && AClass->InheritsFrom(ServicedClass()); }
  // Adds the references of AnObject, which must be of the serviced class (std::logic_error otherwise).
  void Prepare(TObject* AnObject, TOVLExportPreparation& ARun) const;

 protected:
  virtual void DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const = 0;
};

// A preparer that adds the named object and list properties of its class, in the order given, through the
// metadata registry. Each name must be an object or list property of the class (checked at construction).
class TOVLBaseExportPreparer : public TOVLCustomExportedObjectPreparer {
  OVL_CLASS(TOVLBaseExportPreparer)
 public:
  TClass ServicedClass() const override { return FServicedClass; }
  const std::vector<const TPropertyInfo*>& References() const { return FReferences; }

 protected:
  TOVLBaseExportPreparer(TClass AServicedClass, const QStringList& AReferences);
  void DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const override;

 private:
  TClass FServicedClass;
  std::vector<const TPropertyInfo*> FReferences;
};

// Tree items: the parent first (which adds the grandparent and so on up to the root), then the named
// references.
class TOVLBaseHierarchyExportPreparer : public TOVLBaseExportPreparer {
  OVL_CLASS(TOVLBaseHierarchyExportPreparer)
 protected:
  using TOVLBaseExportPreparer::TOVLBaseExportPreparer;
  void DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const override;
};

// One run of the preparers: the callback that receives every added object and the objects walked so far.
class TOVLExportPreparation final {
 public:
  using TAddCallback = std::function<void(TObject*)>;
  explicit TOVLExportPreparation(TAddCallback AnAdd) : FAdd(std::move(AnAdd)) {}
  Q_DISABLE_COPY_MOVE(TOVLExportPreparation)

  // Null is ignored; an object walked before adds nothing. Otherwise the callback receives it, then the
  // preparer of its run-time class (if any) adds its references.
  void AddObjectWithPrepare(TObject* AnObject);
  // The same for an object the caller holds already: it is prepared, not handed to the callback.
  void PrepareObject(TObject* AnObject);

 private:
  bool Visit(TObject* AnObject);
  TAddCallback FAdd;
  QSet<const TObject*> FVisited;
};

// The registry of the preparers, in registration order; owns them.
class TOVLDatabaseExportPreparerController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLDatabaseExportPreparerController)
 public:
  // Appends the preparer; no duplicate check.
  void RegisterPreparer(std::unique_ptr<TOVLCustomExportedObjectPreparer> APreparer);
  int GetPreparerCount() const { return static_cast<int>(FPreparers.size()); }
  const TOVLCustomExportedObjectPreparer* GetPreparer(int AIndex) const {
    return FPreparers.at(AIndex).get();
  }
  // The first preparer in registration order that serves AClass or an ancestor of it; null when none.
  const TOVLCustomExportedObjectPreparer* GetPreparerByServicedClass(TClass AClass) const;

 protected:
  TOVLDatabaseExportPreparerController() = default;
  void FinalizeInstance() override;

 private:
  std::vector<std::unique_ptr<TOVLCustomExportedObjectPreparer>> FPreparers;
  // Answers memoised, null ones too; guarded, since the export for analysis asks from its worker.
  mutable QMutex FByClassLock;
  mutable QHash<TClass, const TOVLCustomExportedObjectPreparer*> FByClass;
};

TOVLDatabaseExportPreparerController* OVLDatabaseExportPreparerController();

// Registers the preparers in their order. Called once at start, after the model classes.
void OVLRegisterExportPreparers();
