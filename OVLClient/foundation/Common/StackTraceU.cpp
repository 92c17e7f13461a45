/*
 * Records raw return addresses with backtrace and turns them into text later through dladdr and
 * the C++ ABI demangler. Capture and DropThrough choose which addresses stay, while Lines and Text
 * format what is left.
 */
#include "Common/StackTraceU.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxFrames = 64;

QString Demangle(const char* AName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(AName, nullptr, nullptr, &status);
  // A name the demangler rejects is shown as it stands; free accepts the null pointer that comes
  // back then.
  QString result = QString::fromUtf8(status == 0 && demangled ? demangled : AName);
  std::free(demangled);
  return result;
}

QString FrameLine(void* AAddress) {
  const auto address = reinterpret_cast<quintptr>(AAddress);
  const QString hexAddress = QStringLiteral("0x") + QString::number(address, 16);
  Dl_info info{};
  if (!dladdr(AAddress, &info)) return QStringLiteral("?? [") + hexAddress + QLatin1Char(']');
  QString module = info.dli_fname ? QString::fromUtf8(info.dli_fname) : QStringLiteral("??");
  module = module.mid(module.lastIndexOf(QLatin1Char('/')) + 1);
  const auto base = reinterpret_cast<quintptr>(info.dli_fbase);
  // The offset from the load base does not depend on where the module was loaded: base 0x7f0000
  // and address 0x7f1234 give +0x1234.
  QString line = module + QStringLiteral("+0x") + QString::number(address - base, 16);
  if (info.dli_sname) {
    const auto symbol = reinterpret_cast<quintptr>(info.dli_saddr);
    line += QLatin1Char(' ') + Demangle(info.dli_sname) + QStringLiteral("+0x") +
            QString::number(address - symbol, 16);
  }
  return line + QStringLiteral(" [") + hexAddress + QLatin1Char(']');
}

}  // namespace

__attribute__((noinline)) TStackTrace TStackTrace::Capture(int ASkip) {
  void* frames[MaxFrames];
  const int count = backtrace(frames, MaxFrames);
  TStackTrace result;
  const int first = 1 + (ASkip > 0 ? ASkip : 0);  // frame 0 is Capture itself
  // With ASkip 1 and 5 frames, first is 2 and frames 2 to 4 stay; skipping past the end leaves the
  // stack empty.
  if (first < count) result.FFrames.assign(frames + first, frames + count);
  return result;
}

void TStackTrace::DropThrough(const char* ASymbol) {
  const size_t length = std::strlen(ASymbol);
  // The size stands for "not found". The loop does not stop at a match, so the outermost one
  // counts: matches at 1 and 3 of 6 frames leave frames 4 and 5.
  size_t through = FFrames.size();
  for (size_t i = 0; i < FFrames.size(); ++i) {
    Dl_info info{};
    if (!dladdr(FFrames[i], &info) || !info.dli_sname) continue;
    const size_t nameLength = std::strlen(info.dli_sname);
    if (nameLength >= length && std::strcmp(info.dli_sname + nameLength - length, ASymbol) == 0) through = i;
  }
  if (through < FFrames.size())
    FFrames.erase(FFrames.begin(), FFrames.begin() + static_cast<std::ptrdiff_t>(through) + 1);
}

QStringList TStackTrace::Lines(int AMaxLines) const {
  QStringList lines;
  const int count = AMaxLines < 0 ? Count() : std::min(AMaxLines, Count());
  lines.reserve(count);
  for (int i = 0; i < count; ++i) lines.append(FrameLine(FFrames[static_cast<size_t>(i)]));
  return lines;
}

QString TStackTrace::Text(int AMaxLines) const { return Lines(AMaxLines).join(QLatin1Char('\n')); }

QString DemangledTypeName(const std::type_info& AType) { return Demangle(AType.name()); }
