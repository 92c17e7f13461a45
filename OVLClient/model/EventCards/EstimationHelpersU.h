#pragma once

// The fixed estimation code sets and the aggregate code of a list of estimations. Cards, filters, reports
// and the card editor decide by these tests which cards carry technical reasons and staff culpabilities:
//
//   TEstimationHelpers::IsNegativeEstimationWithoutD(u"НО"_s)         // true
//   TEstimationHelpers::CalculateEstimation({u"НО"_s, u"НЛ"_s})       // "Н": two different negatives
//   OVLGetActuationType(u"ПУ1"_s)                                     // atRight
//
// Short names are compared exactly (case-sensitive). The sets are built on first use and never change.

#include <QString>
#include <QStringList>

class TOVLEstimation;

// The kinds of actuation an estimation stands for; the ordinals index counters of the reports.
enum TActuationType : int { atNone, atRight, atFake, atFail, atExcessive, atAllow, atNegative, atUnknown };

class TEstimationHelpers final {
 public:
  TEstimationHelpers() = delete;

  static bool IsNegativeEstimation(const QString& AnEstimationIdent);
  // Negative, but not one of the D codes: only such cards keep technical reasons and culpabilities.
  static bool IsNegativeEstimationWithoutD(const QString& AnEstimationIdent);
  static bool IsNEstimation(const QString& AnEstimationIdent);
  static bool IsPositiveEstimation(const QString& AnEstimationIdent);
  static bool IsSignalEstimation(const QString& AnEstimationIdent);
  // One distinct negative code gives that code, several give "Н"; without negatives the same over the
  // positive codes with "П"; names of neither set (the empty name included) are ignored.
  static QString CalculateEstimation(const QStringList& AnEstimationList);

  static const QString NCode;  // "Н"
  static const QString PCode;  // "П"
};

// The kind of actuation of an estimation short name; atNone for any other name and for the empty one.
TActuationType OVLGetActuationType(const QString& AnEstimationIdent);
TActuationType OVLGetActuationType(const TOVLEstimation* AnEstimation);
