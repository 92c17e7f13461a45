/*
 * Keeps the lock's state in counters guarded by one mutex, with a single condition variable on
 * which blocked threads sleep until the counters let them in. The public methods go through
 * Sync(), which supplies the synchronizer, to its method of the same name. The mutex is held only
 * while counters change, not during the caller's bracketed work. Ownership goes by thread id, so a
 * Begin must be ended on the same thread.
 */
#include "Common/LockerU.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

class TLocker::TSynchronizer final {
 public:
  void BeginRead() {
    std::unique_lock lock(FMutex);
    const auto self = std::this_thread::get_id();
    auto own = FReads.find(self);
    // A thread that already reads or writes never waits, else a waiting writer would deadlock it.
    if (own == FReads.end() && FWriter != self)
      FChanged.wait(lock, [&] { return FWriterDepth == 0 && FWaitingWriters == 0; });
    ++FReads[self];
    ++FReaderCount;
  }

  void EndRead() {
    std::unique_lock lock(FMutex);
    const auto self = std::this_thread::get_id();
    auto own = FReads.find(self);
    if (own == FReads.end()) return;
    if (--own->second == 0) FReads.erase(own);
    --FReaderCount;
    FChanged.notify_all();
  }

  void BeginWrite() {
    std::unique_lock lock(FMutex);
    const auto self = std::this_thread::get_id();
    if (FWriter == self) {
      ++FWriterDepth;
      return;
    }
    ++FWaitingWriters;
    // Own reads are left out of the count, so a thread may go from reading to writing. With own
    // depth 2 and one other reader the total is 3 and it waits; once the other leaves, 2 == 2 lets
    // it in.
    FChanged.wait(lock, [&] { return FWriterDepth == 0 && FReaderCount == OwnReads(self); });
    --FWaitingWriters;
    FWriter = self;
    FWriterDepth = 1;
  }

  void EndWrite() {
    std::unique_lock lock(FMutex);
    if (FWriter != std::this_thread::get_id() || FWriterDepth == 0) return;
    if (--FWriterDepth == 0) FWriter = std::thread::id();
    FChanged.notify_all();
  }

 private:
  int OwnReads(std::thread::id AThread) const {
    const auto own = FReads.find(AThread);
    return own == FReads.end() ? 0 : own->second;
  }

  std::mutex FMutex;
  std::condition_variable FChanged;
  std::unordered_map<std::thread::id, int> FReads;  // read depth per thread
  int FReaderCount = 0;
  std::thread::id FWriter;
  int FWriterDepth = 0;
  int FWaitingWriters = 0;
};

TLocker::~TLocker() { delete FLock.load(); }

TLocker::TSynchronizer& TLocker::Sync() {
  TSynchronizer* sync = FLock.load(std::memory_order_acquire);
  if (sync) return *sync;
  auto* created = new TSynchronizer();
  // On failure the exchange loads the winning thread's pointer into sync, which is why sync can be
  // returned below.
  if (FLock.compare_exchange_strong(sync, created, std::memory_order_acq_rel)) return *created;
  delete created;  // another thread was first
  return *sync;
}

void TLocker::BeginRead() { Sync().BeginRead(); }
void TLocker::EndRead() { Sync().EndRead(); }
void TLocker::BeginWrite() { Sync().BeginWrite(); }
void TLocker::EndWrite() { Sync().EndWrite(); }
