/*
 * Turns two 64-bit draws from a per-thread engine into a GUID; threads share no engine, so no lock
 * is needed.
 */
#include "Common/OVLGuidU.h"

#include <QByteArrayView>
#include <QRandomGenerator>

#include <array>
#include <cstring>
#include <random>

QUuid OVLNewGuid() {
  thread_local std::mt19937_64 engine = [] {
    std::array<quint32, 16> seed;
    QRandomGenerator::system()->fillRange(seed.data(), static_cast<qsizetype>(seed.size()));
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
  }();
  const std::array<quint64, 2> words{engine(), engine()};
  std::array<char, 16> bytes;
  std::memcpy(bytes.data(), words.data(), bytes.size());
  // The low four bits stay random: 0xFF becomes 0x4F here, and 0xBF in byte 8, where six bits
  // stay.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  return QUuid::fromRfc4122(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
