#pragma once

// Call stacks of raised exceptions. Capturing keeps raw return addresses only (a few microseconds),
// names are resolved when the text is asked for, so exceptions raised and caught in bulk stay cheap.
//
//   TStackTrace stack = TStackTrace::Capture(1);   // skip this frame
//   OVLFileLogger()->Log(stack.Text(2));           // the two innermost frames

#include <QString>
#include <QStringList>

#include <typeinfo>
#include <vector>

class TStackTrace final {
 public:
  TStackTrace() = default;
  // The stack of the calling thread without the ASkip innermost frames (Capture itself is never included).
  static TStackTrace Capture(int ASkip = 0);

  // Drops the innermost frames up to and including the outermost one of a function whose symbol ends with
  // ASymbol (nothing when no frame is); for stacks taken inside helpers whose depth varies by build. By name,
  // since a sanitizer may wrap the function under the same name in a library of its own.
  void DropThrough(const char* ASymbol);

  bool IsEmpty() const { return FFrames.empty(); }
  int Count() const { return static_cast<int>(FFrames.size()); }
  // One line per frame, innermost first: module+offset, procedure+offset and the address in brackets.
  QStringList Lines(int AMaxLines = -1) const;
  // Lines() joined by line feeds; empty for an empty stack.
  QString Text(int AMaxLines = -1) const;

 private:
  std::vector<void*> FFrames;
};

// The readable name of a C++ type ("std::out_of_range").
QString DemangledTypeName(const std::type_info& AType);
