#pragma once

// An exclusive lock on a file between processes (flock), held while the object lives.
//
//   if (auto locked = TLockedFile::TryLock(path)) {
//     QByteArray data;
//     locked->ReadAll(data);
//     locked->Replace(newData, error);
//   }                                   // released here
//
// Replace renames a new file over the locked one; a process that locked the old file notices that
// the path now names another file and locks again, so it never reads or writes a stale copy.

#include <QByteArray>
#include <QString>

#include <memory>

// Replaces the content of AFileName (created when missing): a temporary file beside it is written in
// full, flushed to disk and renamed over the file, so the file holds either the old or the new content.
// A symbolic link keeps pointing at its target. When the folder takes no new file, the file itself is
// rewritten. False with the system's reason in AError.
bool ReplaceFileContents(const QString& AFileName, const QByteArray& AData, QString& AError);

class TLockedFile final {
 public:
  // One attempt, without waiting: opens the file for reading and writing (a missing file is created,
  // an existing one is not emptied) and locks it. Null when the file is locked elsewhere or cannot be
  // opened.
  static std::unique_ptr<TLockedFile> TryLock(const QString& AFileName);
  ~TLockedFile();
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;

  bool ReadAll(QByteArray& AData) const;
  // Writes AData to a temporary file beside the file and renames it over it, so a failed write leaves
  // the old content. False with the system's reason in AError.
  bool Replace(const QByteArray& AData, QString& AError);

 private:
  TLockedFile(QString AFileName, int AHandle) : FFileName(std::move(AFileName)), FHandle(AHandle) {}
  QString FFileName;
  int FHandle = -1;
};
