/*
 * Converts between values and the texts of a report, with a decimal comma on the way out and a
 * comma or a point on the way in. TfrxValueToText picks the form by type and leaves floating-point
 * numbers to TfrxFormatNumber. TfrxToNumber goes the other way and accepts only finite results
 * from texts.
 */
#include "platform/report/OVLReportValues.h"

#include <QDateTime>

#include <cmath>

bool TfrxIsNumberType(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool TfrxToNumber(const QVariant& AValue, double& ANumber) {
  if (TfrxIsNumberType(AValue)) {
    ANumber = AValue.toDouble();
    return true;
  }
  if (AValue.typeId() != QMetaType::QString) return false;
  QString Text = AValue.toString().trimmed();
  if (Text.isEmpty()) return false;
  // 1,5 reads as 1.5, but 1.234,5 becomes 1.234.5 and is refused.
  Text.replace(u',', u'.');
  bool Ok = false;
  ANumber = Text.toDouble(&Ok);
  return Ok && std::isfinite(ANumber);
}

QString TfrxFormatNumber(double AValue) {
  // 3.0 prints as 3 and 2.5 as 2,5; the limit keeps the cast within qint64.
  if (std::isfinite(AValue) && AValue == std::floor(AValue) && std::fabs(AValue) < 1e15)
    return QString::number(qint64(AValue));
  QString Text = QString::number(AValue, 'g', 15);
  Text.replace(u'.', u',');
  return Text;
}

QString TfrxValueToText(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return TfrxFormatNumber(AValue.toDouble());
    case QMetaType::QDate:
      return AValue.toDate().toString(u"dd.MM.yyyy");
    case QMetaType::QDateTime: {
      const QDateTime Value = AValue.toDateTime();
      return Value.time() == QTime(0, 0) ? Value.toString(u"dd.MM.yyyy")
                                         : Value.toString(u"dd.MM.yyyy hh:mm:ss");
    }
    default:
      return AValue.toString();
  }
}
