/*
 * Replaces elements directly under the XML root with line breaks and spaces when the predicate
 * refuses them or their name was already accepted, so what follows keeps its line and column. The
 * first readData starts a worker that runs Produce, where ReadSome drives Refill and Scan over a
 * byte buffer and returns the filtered bytes. Finished chunks reach readData through a bounded
 * queue; one mutex guards the queue and the stop and end flags, while the worker uses the buffer
 * and scan state without a lock. Input that Detect or Scan does not accept goes out unchanged
 * through HandOverTheRest, which leaves any error to the reader.
 */
#include "Import/OVLXMLBookFilterU.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype KChunk = 1 << 20;
// A single comment or section larger than this is handed over as it stands.
constexpr qsizetype KMaxHeld = 64 << 20;
constexpr qsizetype KOutChunk = 64 << 10;
// With chunks of 64 KiB, at most 16 * 64 KiB = 1 MiB waits in the queue before the worker pauses.
constexpr size_t KQueued = 16;

bool IsSpace(char16_t AUnit) { return AUnit == u' ' || AUnit == u'\t' || AUnit == u'\r' || AUnit == u'\n'; }

}  // namespace

// The source is kept by reference and must outlive the filter. After the first read the worker
// uses it, so nobody else may read or seek it; the predicate is called on the worker too. Starting
// FInOffset at the current position makes FSkipStart a true seek position even if the source was
// already partly read.
TOVLXMLBookFilter::TOVLXMLBookFilter(QIODevice& ASource, std::function<bool(QStringView)> AIsRead)
    : FSource(ASource), FIsRead(std::move(AIsRead)), FInOffset(ASource.pos()) {}

TOVLXMLBookFilter::~TOVLXMLBookFilter() {
  {
    // The flag changes under the mutex so that a worker between testing its condition and going to
    // sleep cannot miss the wake-up.
    const std::lock_guard lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  // The worker uses members of this object, so they may go only after it has ended. It is not
  // joinable if nothing was ever read.
  if (FWorker.joinable()) FWorker.join();
}

// Body of the worker thread. A short chunk is still queued; only a chunk with no bytes at all ends
// the loop. An exception must not leave this function, since that would terminate the process.
void TOVLXMLBookFilter::Produce() {
  try {
    for (;;) {
      QByteArray chunk(KOutChunk, Qt::Uninitialized);
      qint64 total = 0;
      while (total < KOutChunk) {
        const qint64 count = ReadSome(chunk.data() + total, KOutChunk - total);
        if (count <= 0) break;
        total += count;
      }
      chunk.resize(total);
      std::unique_lock lock(FMutex);
      // Waits for room in the queue or for the destructor, which would otherwise join a worker
      // that sleeps forever behind a full queue.
      FChanged.wait(lock, [this] { return FStop || FQueue.size() < KQueued; });
      if (FStop) return;
      if (total == 0) break;
      FQueue.push_back(std::move(chunk));
      lock.unlock();
      FChanged.notify_all();
    }
  } catch (...) {
    // The reader meets a premature end and names the place.
  }
  {
    const std::lock_guard lock(FMutex);
    // Also set after an exception, so that a reader waiting on an empty queue wakes up and sees
    // the end.
    FProduced = true;
  }
  FChanged.notify_all();
}

// Drops the used front of the buffer and appends up to 1 MiB from the source. All indexes into FIn
// move back by the same amount while FInOffset grows by it, so FInOffset + index still names the
// same source byte. False means that too much is held already; the end of the source is reported
// by FSourceAtEnd, not by the result.
bool TOVLXMLBookFilter::Refill() {
  // Whatever was handed out or looked at for good goes.
  const qsizetype keep = FSkipping ? FScan : std::min(FEmit, FScan);
  if (FSkipping) {
    // Bytes of a left-out book are dropped without being handed out, so their line breaks must be
    // counted before they go.
    CountBreaks(FCountFrom, FScan);
    FCountFrom = FScan;
  }
  if (keep > 0) {
    FIn.remove(0, keep);
    FInOffset += keep;
    FScan -= keep;
    FEmit -= std::min(FEmit, keep);
    FReady -= std::min(FReady, keep);
    FCountFrom -= std::min(FCountFrom, keep);
  }
  if (FIn.size() > KMaxHeld) return false;
  const qsizetype size = FIn.size();
  FIn.resize(size + KChunk);
  const qint64 read = FSource.read(FIn.data() + size, KChunk);
  FIn.resize(size + std::max<qint64>(read, 0));
  if (read <= 0) FSourceAtEnd = true;
  return true;
}

// Chooses the encoding from the byte order mark or the first two bytes; Unknown makes the caller
// pass the whole source through. UTF-16 is accepted only with its mark.
void TOVLXMLBookFilter::Detect() {
  FDetected = true;
  const auto* bytes = reinterpret_cast<const uchar*>(FIn.constData());
  const qsizetype size = FIn.size();
  qsizetype bom = 0;
  // FF FE 00 00 is the UTF-32 little-endian mark, which starts like the UTF-16 one; hence the look
  // at four bytes.
  if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && !(bytes[2] == 0 && bytes[3] == 0)) {
    FEncoding = TEncoding::Utf16LE;
    bom = 2;
  } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    FEncoding = TEncoding::Utf16BE;
    bom = 2;
  } else if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    FEncoding = TEncoding::Utf8;
    bom = 3;
  } else if (size >= 2 && bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] != 0) {
    FEncoding = TEncoding::Utf8;
  }
  if (FEncoding == TEncoding::Unknown) return;
  // A declared encoding must be the one read.
  const QByteArray head = FIn.mid(bom, 1024);
  QString text;
  if (FEncoding == TEncoding::Utf8) {
    text = QString::fromLatin1(head);
  } else {
    for (qsizetype i = 0; i + 1 < head.size(); i += 2) {
      const auto high = static_cast<uchar>(head[FEncoding == TEncoding::Utf16BE ? i : i + 1]);
      const auto low = static_cast<uchar>(head[FEncoding == TEncoding::Utf16BE ? i + 1 : i]);
      text.append(QChar(char16_t(high << 8 | low)));
    }
  }
  if (text.startsWith(u"<?xml")) {
    const qsizetype close = text.indexOf(u"?>");
    // The declaration has to close within the 1024 bytes taken, which is 512 characters in UTF-16.
    if (close < 0) {
      FEncoding = TEncoding::Unknown;
      return;
    }
    static const QRegularExpression declared(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = declared.match(QStringView(text).left(close));
    if (match.hasMatch()) {
      const QString name = match.captured(1).toUpper();
      // Plain UTF-16 fits either byte order, a name with LE or BE only its own. A file declared as
      // windows-1251 fits nothing and is passed through.
      const bool fits =
          FEncoding == TEncoding::Utf8
              ? name == u"UTF-8"
              : name == u"UTF-16" || name == (FEncoding == TEncoding::Utf16LE ? u"UTF-16LE" : u"UTF-16BE");
      if (!fits) {
        FEncoding = TEncoding::Unknown;
        return;
      }
    }
  }
  // Scanning starts behind the mark, while FEmit stays at 0, so the mark itself is still handed
  // out.
  FScan = bom;
  FReady = bom;
}

// Ends the filtering for good. Inside a left-out book the source is sought back to the book's
// first byte, so it must be seekable; text from before the book already lies in FPending and still
// goes out first.
void TOVLXMLBookFilter::HandOverTheRest() {
  FPassThrough = true;
  if (!FSkipping) {
    FReady = FIn.size();
    return;
  }
  // The book's start was never handed out: it goes now, as it stands.
  FSkipping = false;
  FIn.clear();
  FScan = FEmit = FReady = 0;
  if (!FSource.seek(FSkipStart)) setErrorString(FSource.errorString());
  FInOffset = FSkipStart;
}

// Adds a byte range to the running line and column counts. FAfterCR lives across calls, so a CR LF
// pair split between two ranges is still one break: CR counts, the LF after it does not.
void TOVLXMLBookFilter::CountBreaks(qsizetype AFrom, qsizetype ATo) {
  const auto* bytes = reinterpret_cast<const uchar*>(FIn.constData());
  const bool utf8 = FEncoding == TEncoding::Utf8;
  const int width = utf8 ? 1 : 2;
  const int low = FEncoding == TEncoding::Utf16BE ? 1 : 0;
  for (qsizetype i = AFrom; i < ATo; i += width) {
    const uchar byte = bytes[i + low];
    const bool ascii = utf8 || bytes[i + 1 - low] == 0;
    if (ascii && byte == '\n') {
      if (!FAfterCR) ++FBreaks;
      FAfterCR = false;
      FColumn = 0;
    } else if (ascii && byte == '\r') {
      ++FBreaks;
      FAfterCR = true;
      FColumn = 0;
    } else {
      FAfterCR = false;
      // Columns count UTF-16 units.
      if (!utf8)
        ++FColumn;
      else if ((byte & 0xC0) != 0x80)
        FColumn += byte >= 0xF0 ? 2 : 1;
    }
  }
}

// Walks the markup from FScan; W is the bytes per unit, BE the byte order. NeedMore leaves FScan
// at the '<' of the unfinished piece, which is scanned again from there after a refill. Nothing
// here changes FIn, so the raw pointers stay valid throughout.
template <int W, bool BE>
TOVLXMLBookFilter::TStep TOVLXMLBookFilter::Scan() {
  const char* base = FIn.constData();
  const auto* bytes = reinterpret_cast<const uchar*>(base);
  // Half a UTF-16 unit at the end of the buffer waits for its other byte.
  const qsizetype end = FIn.size() - FIn.size() % W;
  const auto unit = [bytes](qsizetype AAt) -> char16_t {
    if constexpr (W == 1) return bytes[AAt];
    if constexpr (BE) return char16_t(bytes[AAt] << 8 | bytes[AAt + 1]);
    return char16_t(bytes[AAt] | bytes[AAt + 1] << 8);
  };
  const auto findLess = [&](qsizetype AFrom) -> qsizetype {
    if constexpr (W == 1) {
      const void* hit = std::memchr(base + AFrom, '<', static_cast<size_t>(end - AFrom));
      return hit ? static_cast<const char*>(hit) - base : -1;
    }
    const int low = BE ? 1 : 0;
    for (qsizetype at = AFrom; at < end;) {
      const void* hit = std::memchr(base + at + low, '<', static_cast<size_t>(end - at - low));
      if (!hit) return -1;
      const qsizetype found = static_cast<const char*>(hit) - base - low;
      // The byte 3C alone proves nothing in UTF-16: the Cyrillic letter U+043C contains it as
      // well. The hit must be the low byte of an aligned unit whose high byte is zero.
      if (found % 2 == 0 && bytes[found + 1 - low] == 0) return found;
      at = found % 2 == 0 ? found + 2 : found + 1;
    }
    return -1;
  };
  // Where the units of ASequence start, from AFrom on; -1 when the buffer ends first.
  const auto find = [&](qsizetype AFrom, std::u16string_view ASequence) -> qsizetype {
    const auto length = static_cast<qsizetype>(ASequence.size());
    for (qsizetype at = AFrom; at + length * W <= end; at += W) {
      qsizetype k = 0;
      while (k < length && unit(at + k * W) == ASequence[static_cast<size_t>(k)]) ++k;
      if (k == length) return at;
    }
    return -1;
  };
  const auto starts = [&](qsizetype AAt, std::u16string_view ASequence) -> int {  // 1 yes, 0 no, -1 more
    for (size_t k = 0; k < ASequence.size(); ++k) {
      const qsizetype at = AAt + static_cast<qsizetype>(k) * W;
      if (at >= end) return -1;
      if (unit(at) != ASequence[k]) return 0;
    }
    return 1;
  };
  const auto name = [&](qsizetype AFrom, qsizetype ATo) {
    if constexpr (W == 1) return QString::fromUtf8(base + AFrom, ATo - AFrom);
    QString text;
    for (qsizetype at = AFrom; at < ATo; at += W) text.append(QChar(unit(at)));
    return text;
  };
  // Marks input as scanned. Within a left-out book FReady stays put, so none of it can be handed
  // out.
  const auto consumed = [&](qsizetype AAfter) {
    FScan = AAfter;
    if (!FSkipping) FReady = AAfter;
  };
  // Closes a left-out book and queues its filler in the file's encoding. A book with one line
  // break and 10 units after it becomes one LF and 10 spaces, so the next tag is met at its old
  // line and column.
  const auto endSkip = [&](qsizetype AAfter) {
    CountBreaks(FCountFrom, AAfter);
    FLeftOut += FInOffset + AAfter - FSkipStart;
    const auto put = [this](char AChar, qint64 ACount) {
      for (qint64 i = 0; i < ACount; ++i) {
        if (W == 2 && BE) FPending.append('\0');
        FPending.append(AChar);
        if (W == 2 && !BE) FPending.append('\0');
      }
    };
    put('\n', FBreaks);
    put(' ', FColumn);
    FSkipping = false;
    FNames.clear();
    FOpen.clear();
    FEmit = FReady = FScan = AAfter;
  };

  for (;;) {
    const qsizetype at = findLess(FScan);
    if (at < 0) {
      consumed(end);
      return TStep::NeedMore;
    }
    consumed(at);
    const qsizetype next = at + W;
    if (next >= end) return TStep::NeedMore;
    const char16_t first = unit(next);
    if (first == u'/') {
      const qsizetype from = next + W;
      qsizetype to = from;
      while (to < end && !IsSpace(unit(to)) && unit(to) != u'>') to += W;
      qsizetype close = to;
      while (close < end && IsSpace(unit(close))) close += W;
      if (close >= end) return TStep::NeedMore;
      // A closing tag needs a name, an open element and nothing but blanks before its '>'.
      if (unit(close) != u'>' || to == from || FDepth <= 0) return TStep::Bad;
      if (FSkipping) {
        const auto [offset, length] = FOpen.back();
        // Names are compared only inside a left-out book, because the reader never sees that text.
        // On a mismatch the book is handed over after all and the reader meets the error itself.
        if (length != to - from || std::memcmp(FNames.constData() + offset, base + from, size_t(length)) != 0)
          return TStep::Bad;
        FNames.truncate(offset);
        FOpen.pop_back();
      }
      --FDepth;
      // Depth 1 means only the root is still open, so this tag closed the book.
      if (FSkipping && FDepth == 1) {
        endSkip(close + W);
        continue;
      }
      consumed(close + W);
      if (FDepth == 0) return TStep::Done;  // the root's end: the rest goes as it stands
      continue;
    }
    if (first == u'!' || first == u'?') {
      std::u16string_view terminator = u"?>";
      if (first == u'!') {
        const int comment = starts(next, u"!--");
        const int section = comment == 1 ? 0 : starts(next, u"![CDATA[");
        if (comment < 0 || section < 0) return TStep::NeedMore;
        if (comment == 0 && section == 0) return TStep::Bad;  // a document type: the reader's to judge
        terminator = comment == 1 ? std::u16string_view(u"-->") : std::u16string_view(u"]]>");
      }
      // The search starts behind the opening characters, so the dashes of <!--> are not taken for
      // the end of the comment as well.
      const qsizetype found = find(next + W * (first == u'!' ? 3 : 1), terminator);
      if (found < 0) return TStep::NeedMore;
      consumed(found + W * static_cast<qsizetype>(terminator.size()));
      continue;
    }
    // A start tag: its name, then over quoted values to its end.
    qsizetype to = next;
    while (to < end && !IsSpace(unit(to)) && unit(to) != u'>' && unit(to) != u'/') to += W;
    if (to == next && to < end) return TStep::Bad;
    qsizetype close = to;
    char16_t quote = 0;
    for (; close < end; close += W) {
      const char16_t c = unit(close);
      // XML allows no '<' inside a tag, not even in a quoted value. A '>' in quotes is allowed and
      // does not end the tag.
      if (c == u'<') return TStep::Bad;
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        break;
      }
    }
    if (close >= end) return TStep::NeedMore;
    const bool empty = unit(close - W) == u'/';
    const qsizetype after = close + W;
    // An empty root never raises the depth, so FRootSeen is what tells a second root element.
    if (FDepth == 0 && FRootSeen) return TStep::Bad;
    if (FDepth == 0) FRootSeen = true;
    if (FDepth == 1 && !FSkipping) {
      // A book: read, or left out as the reader would skip it.
      const QString book = name(next, to);
      bool leaveOut = false;
      // A name with a prefix is always let through and not remembered.
      if (!book.contains(u':')) {
        if (FIsRead(book) && !FSeen.contains(book))
          FSeen.insert(book);
        else
          leaveOut = true;
      }
      if (leaveOut) {
        // The text before the book moves to FPending, which is handed out ahead of the buffer. It
        // is appended because one scan can leave out several books, and their fillers and the text
        // between them must keep their order.
        FPending.append(base + FEmit, at - FEmit);
        FEmit = FReady = at;
        FSkipping = true;
        FSkipStart = FInOffset + at;
        FCountFrom = at;
        FBreaks = 0;
        FColumn = 0;
        FAfterCR = false;
        if (empty) {
          endSkip(after);
          continue;
        }
      }
    }
    if (!empty) {
      ++FDepth;
      if (FSkipping) {
        // FOpen holds offsets rather than pointers, since FNames may move as it grows.
        FOpen.emplace_back(FNames.size(), to - next);
        FNames.append(base + next, to - next);
      }
    }
    consumed(after);
  }
}

qint64 TOVLXMLBookFilter::readData(char* AData, qint64 AMaxSize) {
  // A finished but unjoined thread is still joinable, so the worker is started only once.
  if (!FWorker.joinable()) FWorker = std::thread([this] { Produce(); });
  // Full reads: the reader takes a short first read for the end of the file.
  qint64 total = 0;
  while (total < AMaxSize) {
    if (FChunkAt == FChunk.size()) {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [this] { return !FQueue.empty() || FProduced; });
      if (FQueue.empty()) break;
      // Once moved out of the queue the chunk belongs to the reading thread and is copied without
      // the lock.
      FChunk = std::move(FQueue.front());
      FQueue.pop_front();
      FChunkAt = 0;
      lock.unlock();
      FChanged.notify_all();
    }
    const qint64 count = std::min<qint64>(AMaxSize - total, FChunk.size() - FChunkAt);
    std::memcpy(AData + total, FChunk.constData() + FChunkAt, size_t(count));
    FChunkAt += count;
    total += count;
  }
  return total;
}

// Returns the next filtered bytes, or 0 at the end. The order of the steps is the order of the
// output: FPending, then the released part of the buffer, then the source itself when passing
// through. Only when nothing is ready does it scan or refill.
qint64 TOVLXMLBookFilter::ReadSome(char* AData, qint64 AMaxSize) {
  for (;;) {
    if (FPendingAt < FPending.size()) {
      const qint64 count = std::min<qint64>(AMaxSize, FPending.size() - FPendingAt);
      std::memcpy(AData, FPending.constData() + FPendingAt, size_t(count));
      FPendingAt += count;
      if (FPendingAt == FPending.size()) {
        FPending.clear();
        FPendingAt = 0;
      }
      return count;
    }
    if (FEmit < FReady) {
      const qint64 count = std::min<qint64>(AMaxSize, FReady - FEmit);
      std::memcpy(AData, FIn.constData() + FEmit, size_t(count));
      FEmit += count;
      return count;
    }
    if (FPassThrough) {
      if (FEmit < FIn.size()) {
        FReady = FIn.size();
        continue;
      }
      const qint64 count = FSource.read(AData, AMaxSize);
      return count > 0 ? count : 0;
    }
    if (!FDetected) {
      // A source may return less than asked, so reading repeats until Detect has enough to look at
      // or the source ends.
      while (FIn.size() < 1024 && !FSourceAtEnd)
        if (!Refill()) break;
      Detect();
      if (FEncoding == TEncoding::Unknown) HandOverTheRest();
      continue;
    }
    TStep step = TStep::NeedMore;
    switch (FEncoding) {
      case TEncoding::Utf8:
        step = Scan<1, false>();
        break;
      case TEncoding::Utf16LE:
        step = Scan<2, false>();
        break;
      case TEncoding::Utf16BE:
        step = Scan<2, true>();
        break;
      case TEncoding::Unknown:
        break;
    }
    // Done and Bad end alike: after the root's end or unexpected markup, the rest goes out as it
    // is.
    if (step != TStep::NeedMore) {
      HandOverTheRest();
      continue;
    }
    if (FEmit < FReady || FPendingAt < FPending.size()) continue;
    // An unfinished tag, comment or book at the end of the source is handed over too.
    if (FSourceAtEnd || !Refill()) HandOverTheRest();
  }
}
