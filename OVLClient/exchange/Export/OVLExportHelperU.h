#pragma once

// The set of objects to export and the writing of exchange files. The export page checks and unchecks
// objects; the import page and the review windows put import items into the set for the import file and
// the conflict exports. The set refers to its objects and owns none; it keeps the order in which objects
// were added, so the same choice writes the same file on every run.
//
//   OVLExportHelper()->ClearExportedObjects();
//   OVLExportHelper()->AddExportedObject(card);
//   OVLExportHelper()->DoExportToXML(fileName, false);   // the card with everything it refers to
//
// Window thread only; the export for analysis derives a singleton of its own with its own set.

#include "Common/CommonClassesU.h"

#include <QHash>
#include <QList>
#include <QString>

class TOVLExportHelper : public TBaseSingleton {
  OVL_SINGLETON(TOVLExportHelper)
 public:
  void AddExportedObject(TObject* AnObject);
  void DeleteExportedObject(const TObject* AnObject);
  bool IsObjectExported(const TObject* AnObject) const { return FExported.contains(AnObject); }
  void ClearExportedObjects();
  bool GetHasSelectedObjects() const { return !FExported.isEmpty(); }
  int GetExportedObjectCount() const { return static_cast<int>(FExported.size()); }
  // The set in the order objects were added: a snapshot, so objects may be added while it is walked.
  QList<TObject*> ExportedObjects() const;

  // Adds everything the objects of the set refer to, each object walked once.
  void PrepareExportedObjects();

  // The save dialog of an exchange file; empty when the user cancels.
  static QString GetExportFileName();

  // Writes the set, completed by the preparers, to AFileName (all of it or, on a failure, nothing: the old
  // file stays). False at once for a blank name. Unless AConflictsExport, tells the user it succeeded.
  // The set afterwards is what it was before, whether the export succeeded or not. Raises Exception with the
  // reason when the file cannot be written.
  bool DoExportToXML(const QString& AFileName, bool AConflictsExport);

  // The two halves of DoExportToXML, for a caller that writes on a worker. The objects to write: the
  // set completed by the preparers, in order; the set itself is left as it was.
  QList<const TObject*> PrepareExportSnapshot();
  // Writes AnObjects to AFileName (all or, on a failure, nothing). Reads the objects and the writer
  // registry only, so it may run on a worker while nothing edits the books; AVersion is the program's
  // version text (TOVLXMLProducer::ReadVersionInfo, read on the window thread). Raises Exception with
  // the reason when the file cannot be written.
  static void WriteExportFile(const QString& AFileName, const QList<const TObject*>& AnObjects,
                              const QString& AVersion);

 protected:
  TOVLExportHelper() = default;
  void FinalizeInstance() override { ClearExportedObjects(); }

 private:
  QHash<const TObject*, quint64> FExported;  // object -> the order it was added in
  quint64 FNextOrder = 0;
};

TOVLExportHelper* OVLExportHelper();
