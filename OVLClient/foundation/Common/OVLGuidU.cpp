#include "Common/OVLGuidU.h"

#include <QByteArrayView>
#include <QRandomGenerator>

#include <array>
#include <bit>
#include <cstring>

namespace {

int HexDigit(char16_t AChar) {
  if (AChar >= u'0' && AChar <= u'9') return AChar - u'0';
  if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
  if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
  return -1;
}

// xoshiro256**: 2^256 - 1 period and 32 bytes of state. A read allocates so much between two GUIDs that
// the 2.5 KB state of a Mersenne twister was evicted from the cache and cost a miss every few calls.
class TGuidEngine final {
 public:
  TGuidEngine() {
    do QRandomGenerator::system()->fillRange(FState.data(), static_cast<qsizetype>(FState.size()));
    while (FState == std::array<quint64, 4>{});  // the all-zero state never leaves zero
  }
  quint64 Next() {
    const quint64 result = std::rotl(FState[1] * 5, 7) * 9;
    const quint64 t = FState[1] << 17;
    FState[2] ^= FState[0];
    FState[3] ^= FState[1];
    FState[1] ^= FState[2];
    FState[0] ^= FState[3];
    FState[2] ^= t;
    FState[3] = std::rotl(FState[3], 45);
    return result;
  }

 private:
  std::array<quint64, 4> FState;
};

}  // namespace

QUuid OVLNewGuid() {
  thread_local TGuidEngine engine;
  const quint64 high = engine.Next();
  const quint64 low = engine.Next();
  // The fields are filled directly: going through the RFC 4122 byte form cost a third of the call.
  QUuid guid;
  guid.data1 = static_cast<uint>(high >> 32);
  guid.data2 = static_cast<ushort>(high >> 16);
  guid.data3 = static_cast<ushort>((high & 0x0FFF) | 0x4000);  // version 4: random
  std::memcpy(guid.data4, &low, sizeof guid.data4);
  guid.data4[0] = static_cast<uchar>((guid.data4[0] & 0x3F) | 0x80);  // the RFC 4122 variant
  return guid;
}

QUuid OVLGuidFromString(QStringView AText) {
  if (AText.size() != 38 || AText[0] != u'{' || AText[37] != u'}') return QUuid::fromString(AText);
  std::array<char, 16> bytes;
  size_t count = 0;
  for (qsizetype i = 1; i < 37; i += 2) {
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (AText[i] != u'-') return QUuid::fromString(AText);
      ++i;
    }
    const int high = HexDigit(AText[i].unicode());
    const int low = HexDigit(AText[i + 1].unicode());
    if (high < 0 || low < 0) return QUuid::fromString(AText);
    bytes[count++] = static_cast<char>(high * 16 + low);
  }
  return QUuid::fromRfc4122(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

size_t qHash(const TOVLGuidKey& AKey, size_t ASeed) noexcept {
  static_assert(sizeof(QUuid) == 16);
  quint64 words[2];
  std::memcpy(words, &AKey.Guid, sizeof words);
  quint64 h = (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return static_cast<size_t>(h) ^ ASeed;
}
