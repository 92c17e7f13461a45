/*
 * Keeps the set of objects chosen for export, completes it with what they refer to and writes the
 * result as an XML file. An export has two steps: PrepareExportSnapshot expands the set, copies it
 * out in order and puts the set back, then WriteExportFile writes that copy without touching the
 * set. The choice and the temporary additions share FExported, numbered by FNextOrder.
 */
#include "Export/OVLExportHelperU.h"

#include "Common/OVLMessagesU.h"
#include "Export/OVLExportPreparersU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "platform/messages/OVLFileDialogService.h"

#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLExportHelper, TBaseSingleton)

TOVLExportHelper* OVLExportHelper() { return TOVLExportHelper::Instance(); }

void TOVLExportHelper::AddExportedObject(TObject* AnObject) {
  // An object added twice keeps its first number: A, B, A leaves A at 0 and B at 1, where a bare
  // insert would move A to 2.
  if (AnObject && !FExported.contains(AnObject)) FExported.insert(AnObject, FNextOrder++);
}

void TOVLExportHelper::DeleteExportedObject(const TObject* AnObject) { FExported.remove(AnObject); }

void TOVLExportHelper::ClearExportedObjects() {
  FExported.clear();
  FNextOrder = 0;
}

QList<TObject*> TOVLExportHelper::ExportedObjects() const {
  std::vector<std::pair<quint64, const TObject*>> ordered;
  ordered.reserve(static_cast<size_t>(FExported.size()));
  for (auto it = FExported.cbegin(); it != FExported.cend(); ++it) ordered.emplace_back(it.value(), it.key());
  // Hash iteration has no useful order, so the numbers restore it. They are unique, so the
  // pointers never decide a comparison.
  std::sort(ordered.begin(), ordered.end());
  QList<TObject*> result;
  result.reserve(static_cast<qsizetype>(ordered.size()));
  // The set takes its objects as non-const: the preparers walk them.
  for (const auto& entry : ordered) result.push_back(const_cast<TObject*>(entry.second));
  return result;
}

void TOVLExportHelper::PrepareExportedObjects() {
  TOVLExportPreparation run([this](TObject* AnObject) { AddExportedObject(AnObject); });
  // Walks a copy, because the callback inserts into FExported. A chosen object already reached
  // through another one is skipped.
  for (TObject* object : ExportedObjects()) run.PrepareObject(object);
}

QString TOVLExportHelper::GetExportFileName() {
  return TFileDialogService::GetSaveFileName(
      {u"Экспорт"_s, u"Файл экспорта |*.xml"_s, u"xml"_s, QString(), true});
}

bool TOVLExportHelper::DoExportToXML(const QString& AFileName, bool AConflictsExport) {
  if (AFileName.trimmed().isEmpty()) return false;
  WriteExportFile(AFileName, PrepareExportSnapshot(), TOVLXMLProducer::ReadVersionInfo());
  if (!AConflictsExport) OVLShowInfoMessage(u"Экспорт успешно завершён."_s);
  return true;
}

QList<const TObject*> TOVLExportHelper::PrepareExportSnapshot() {
  // The check marks show what the user chose, not what the preparers added.
  const QHash<const TObject*, quint64> chosen = FExported;
  const quint64 nextOrder = FNextOrder;
  // Runs on every way out, an exception from a preparer included. The returned list is built
  // earlier and keeps the additions.
  const auto restore = qScopeGuard([&] {
    FExported = chosen;
    FNextOrder = nextOrder;
  });
  PrepareExportedObjects();
  const QList<TObject*> objects = ExportedObjects();
  return QList<const TObject*>(objects.cbegin(), objects.cend());
}

void TOVLExportHelper::WriteExportFile(const QString& AFileName, const QList<const TObject*>& AnObjects,
                                       const QString& AVersion) {
  // Output goes to a temporary file that replaces the target at commit. An exception before that
  // discards it.
  QSaveFile file(AFileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(u"Не удалось записать файл экспорта \"%1\": %2"_s.arg(AFileName, file.errorString()));
  OVLXMLProducer()->SaveObjectsToXml(file, AnObjects, AVersion);
  if (!file.commit())
    throw Exception(u"Не удалось записать файл экспорта \"%1\": %2"_s.arg(AFileName, file.errorString()));
}
