#pragma once

// TLocker: the multi-reader, single-writer lock every list and dictionary carries. Plain container
// operations never lock; callers bracket shared access with BeginRead/EndRead or BeginWrite/EndWrite.
// Re-entrant: a reader may read again, a writer may write again and may also take the read side while it
// writes. A reader that asks to write waits until the other readers have left (two readers doing so at the
// same time wait for each other forever: write first instead). The synchronizer is created on first use.

#include <atomic>
#include <memory>

class TLocker final {
 public:
  TLocker() = default;
  ~TLocker();
  TLocker(const TLocker&) = delete;
  TLocker& operator=(const TLocker&) = delete;

  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

 private:
  class TSynchronizer;
  TSynchronizer& Sync();
  std::atomic<TSynchronizer*> FLock{nullptr};
};

class ILockable {
 public:
  virtual ~ILockable() = default;
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;
  virtual void BeginWrite() = 0;
  virtual void EndWrite() = 0;
};

// Scoped guards over an ILockable or a TLocker.
template <class TLock>
class TReadGuard final {
 public:
  explicit TReadGuard(TLock& ALock, bool AEnabled = true) : FLock(AEnabled ? &ALock : nullptr) {
    if (FLock) FLock->BeginRead();
  }
  ~TReadGuard() {
    if (FLock) FLock->EndRead();
  }
  TReadGuard(const TReadGuard&) = delete;
  TReadGuard& operator=(const TReadGuard&) = delete;

 private:
  TLock* FLock;
};

template <class TLock>
class TWriteGuard final {
 public:
  explicit TWriteGuard(TLock& ALock) : FLock(ALock) { FLock.BeginWrite(); }
  ~TWriteGuard() { FLock.EndWrite(); }
  TWriteGuard(const TWriteGuard&) = delete;
  TWriteGuard& operator=(const TWriteGuard&) = delete;

 private:
  TLock& FLock;
};
