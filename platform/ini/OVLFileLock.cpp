/*
 * Replaces files by way of a temporary file and a rename, and holds flock locks between processes.
 * ReplaceFileContents falls back to rewriting in place when the folder refuses a new file.
 * TLockedFile locks an open file and then checks that the path still names it, because such a
 * rename can swap the file in between.
 */
#include "platform/ini/OVLFileLock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool SameFile(int AHandle, const QByteArray& APath) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(AHandle, &opened) == 0 && ::stat(APath.constData(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Reads errno, so it must run before another system call can overwrite it.
QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool WriteAll(int AHandle, const QByteArray& AData) {
  const char* data = AData.constData();
  qsizetype left = AData.size();
  while (left > 0) {
    const ssize_t n = ::write(AHandle, data, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= n;
  }
  return true;
}

mode_t NewFileMode() {
  // The mask can be read only by setting it, hence the second call to restore it. A mask of 022
  // gives mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The fallback when no temporary file can be made beside the file.
bool RewriteInPlace(const QByteArray& APath, const QByteArray& AData, QString& AError) {
  const int handle = ::open(APath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (handle < 0) {
    AError = Reason();
    return false;
  }
  // The file is opened without O_TRUNC, so the old tail is cut after writing: 40 bytes over 100
  // leave 60 to remove.
  const bool ok =
      WriteAll(handle, AData) && ::ftruncate(handle, off_t(AData.size())) == 0 && ::fsync(handle) == 0;
  if (!ok) AError = Reason();
  ::close(handle);
  return ok;
}

}  // namespace

bool ReplaceFileContents(const QString& AFileName, const QByteArray& AData, QString& AError) {
  AError.clear();
  const QFileInfo info(AFileName);
  // Renaming over a link would replace the link itself, so its target is used; canonicalFilePath
  // is empty when that target is missing.
  const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
  if (target.isEmpty()) {
    AError = QStringLiteral("broken symbolic link");
    return false;
  }
  const QByteArray path = QFile::encodeName(target);
  struct stat old {};
  const bool exists = ::stat(path.constData(), &old) == 0;

  QByteArray temp = QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                                      QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
  const int handle = ::mkostemp(temp.data(), O_CLOEXEC);
  if (handle < 0) {
    if (errno == EACCES || errno == EROFS || errno == EPERM) return RewriteInPlace(path, AData, AError);
    AError = Reason();
    return false;
  }
  // mkostemp creates the file with mode 0600, so the old file's permissions are copied over.
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  // Flushed before the rename, so that the name does not come to point at data not yet on disk.
  bool ok = ::fchmod(handle, mode) == 0 && WriteAll(handle, AData) && ::fsync(handle) == 0;
  if (!ok) AError = Reason();
  if (::close(handle) != 0 && ok) {
    ok = false;
    AError = Reason();
  }
  if (ok && ::rename(temp.constData(), path.constData()) != 0) {
    ok = false;
    AError = Reason();
  }
  if (!ok) ::unlink(temp.constData());
  return ok;
}

std::unique_ptr<TLockedFile> TLockedFile::TryLock(const QString& AFileName) {
  const QByteArray path = QFile::encodeName(AFileName);
  // The path may be renamed over between our open and our lock; then lock the new file.
  for (int round = 0; round < 8; ++round) {
    const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (handle < 0) return nullptr;
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
      ::close(handle);
      return nullptr;
    }
    // flock belongs to the open file, not the path. If the previous holder renamed a new file into
    // place meanwhile, this lock is on the replaced one and another round is needed.
    if (SameFile(handle, path)) return std::unique_ptr<TLockedFile>(new TLockedFile(AFileName, handle));
    ::close(handle);
  }
  return nullptr;
}

TLockedFile::~TLockedFile() {
  if (FHandle >= 0) ::close(FHandle);
}

bool TLockedFile::ReadAll(QByteArray& AData) const {
  AData.clear();
  // Rewinds, so repeated calls return the whole content. Read before Replace: after a rename the
  // handle still refers to the old file.
  if (::lseek(FHandle, 0, SEEK_SET) < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(FHandle, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    AData.append(buffer, qsizetype(n));
  }
}

bool TLockedFile::Replace(const QByteArray& AData, QString& AError) {
  return ReplaceFileContents(FFileName, AData, AError);
}
