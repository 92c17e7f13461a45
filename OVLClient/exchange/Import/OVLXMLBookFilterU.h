#pragma once

// A read-only device over an exchange file that leaves out the books the reader would skip anyway (the
// function and device card books carried again inside the event cards are a quarter of a file of the
// whole installation): a book is left out without being tokenized, and in its place stand only its line
// breaks and the blanks up to its end's column, so that the reader's lines and columns after it are those
// of the file. Only the structure of a left-out book is checked (matching tags, closed comments, sections
// and quotes); anything the scan does not understand, and every encoding but UTF-8 and UTF-16, hands the
// rest of the file over unchanged from the book's start, for the reader to judge.
//
//   TOVLXMLBookFilter filtered(file, [&](QStringView AName) { return readBooks.contains(AName); });
//   QXmlStreamReader reader(&filtered);

#include <QByteArray>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class TOVLXMLBookFilter final : public QIODevice {
 public:
  // ASource: open, random access, standing at the document's start; it must outlive the filter.
  // AIsRead: whether the reader reads a book element of that name (the first one of each name only).
  TOVLXMLBookFilter(QIODevice& ASource, std::function<bool(QStringView)> AIsRead);
  ~TOVLXMLBookFilter() override;
  bool isSequential() const override { return true; }
  // Bytes of books left out, for tests and benches (once the reader has met the end).
  qint64 LeftOut() const { return FLeftOut.load(); }

 protected:
  qint64 readData(char* AData, qint64 AMaxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  enum class TEncoding { Unknown, Utf8, Utf16LE, Utf16BE };
  enum class TStep { Done, NeedMore, Bad };

  // The scan runs on a thread of its own, a few chunks ahead of the reader; the source is read there only.
  void Produce();
  qint64 ReadSome(char* AData, qint64 AMaxSize);
  void Detect();
  bool Refill();
  template <int W, bool BE>
  TStep Scan();
  // Whatever is left goes to the reader as it stands (from the start of a book being left out).
  void HandOverTheRest();
  void CountBreaks(qsizetype AFrom, qsizetype ATo);

  QIODevice& FSource;
  std::function<bool(QStringView)> FIsRead;
  TEncoding FEncoding = TEncoding::Unknown;
  bool FDetected = false;
  bool FPassThrough = false;
  bool FSourceAtEnd = false;
  QByteArray FIn;        // bytes of the source from FInOffset on
  qint64 FInOffset = 0;  // of FIn's first byte in the source
  qsizetype FScan = 0;   // next byte to look at
  qsizetype FEmit = 0;   // next byte to hand out
  qsizetype FReady = 0;  // bytes before it may be handed out
  QByteArray FPending;   // goes out before FIn[FEmit, FReady)
  qsizetype FPendingAt = 0;
  int FDepth = 0;
  bool FRootSeen = false;
  QSet<QString> FSeen;  // names of books read
  // The book being left out.
  bool FSkipping = false;
  qint64 FSkipStart = 0;  // in the source
  qsizetype FCountFrom = 0;
  qint64 FBreaks = 0;
  qint64 FColumn = 0;
  bool FAfterCR = false;
  QByteArray FNames;  // the open elements' names in it
  std::vector<std::pair<qsizetype, qsizetype>> FOpen;
  std::atomic<qint64> FLeftOut = 0;

  std::thread FWorker;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<QByteArray> FQueue;
  bool FProduced = false;
  bool FStop = false;
  QByteArray FChunk;  // the reader's
  qsizetype FChunkAt = 0;
};
