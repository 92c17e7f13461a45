/*
 * Walks the attributes of a class's properties and turns property values into display text. The
 * text conversion is chosen by the property's declared kind, not by the type the variant happens
 * to hold; the variant only supplies the value. The last two functions carry object pointers
 * through variants.
 */
#include "Common/OVLRttiFunctionsU.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

void IterateObjectProperties(TClass AClassType, const TPropertyAttributeCallback& ACallBack) {
  if (!AClassType) return;
  for (const TPropertyInfo* p : AClassType->Properties())
    for (const TOVLAttribute& a : p->Attributes()) ACallBack(*p, a);
}

// Wraps the function pointer and its context in a lambda and uses the other overload, so both
// forms share the same order and null handling.
void IterateObjectProperties(TClass AClassType, void* AContext,
                             void (*ACallBack)(void*, const TPropertyInfo&, const TOVLAttribute&)) {
  IterateObjectProperties(AClassType,
                          [&](const TPropertyInfo& p, const TOVLAttribute& a) { ACallBack(AContext, p, a); });
}

namespace {

QString DateText(const QVariant& AValue, const char16_t* AFormat) {
  const TDateTime value = ovl_detail::DateTimeFromVariant(AValue);
  // Zero stands for "no date" and gives an empty text, so 30.12.1899 at midnight cannot be shown.
  if (value.Value() == 0) return {};
  // Wall-clock values carry no zone: formatted as UTC, no zone file is consulted for each one.
  qint64 day = 0;
  int msecs = 0;
  value.SplitToDayAndMSecs(day, msecs);
  // Day 0 is 30.12.1899, so day 1 with 43200000 milliseconds is 31.12.1899 12:00:00. The epoch is
  // computed once, as this runs for each date shown.
  static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
  return QDateTime(QDate::fromJulianDay(epoch + day), QTime::fromMSecsSinceStartOfDay(msecs), Qt::UTC)
      .toString(QString::fromUtf16(AFormat));
}

}  // namespace

QString OVLValueToStr(const TPropertyInfo& AProperty, const QVariant& AValue) {
  switch (AProperty.Kind()) {
    case TPropertyKind::Boolean:
      return AValue.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case TPropertyKind::Enumeration: {
      const int ordinal = ovl_detail::EnumFromVariant(AValue, AProperty.EnumNames());
      // An ordinal outside the name list is shown as its number instead of indexing past the list.
      if (ordinal >= 0 && ordinal < AProperty.EnumNames().size()) return AProperty.EnumNames().at(ordinal);
      return QString::number(ordinal);
    }
    case TPropertyKind::Date:
      return DateText(AValue, OVLShortDateFormat);
    case TPropertyKind::DateTime:
      return DateText(AValue, OVLDateTimeFormat);
    case TPropertyKind::Integer:
    case TPropertyKind::Int64:
      return QString::number(AValue.toLongLong());
    case TPropertyKind::Float:
      // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
      return QString::number(AValue.toDouble(), 'g', 15);
    case TPropertyKind::Object: {
      // The cast gives null both for a null object and for one without IStringable, so a single
      // test covers both.
      const auto* stringable = dynamic_cast<const IStringable*>(AValue.value<TObject*>());
      return stringable ? stringable->ConvertToString() : QString();
    }
    case TPropertyKind::List: {
      const auto* stringable = dynamic_cast<const IStringable*>(AValue.value<IObjectList*>());
      return stringable ? stringable->ConvertToString() : QString();
    }
    case TPropertyKind::Guid: {
      const QUuid guid = ovl_detail::UuidFromVariant(AValue);
      return guid.toString(QUuid::WithBraces).toUpper();
    }
    case TPropertyKind::String:
    case TPropertyKind::Blob:
    case TPropertyKind::Variant:
      break;
  }
  return AValue.toString();
}

QVariant ObjectToVar(TObject* AObject) { return QVariant::fromValue(AObject); }

TObject* VarToObject(const QVariant& AValue) {
  // The type must be exactly TObject*; a variant holding a pointer of a derived type gives
  // nullptr, which is why ObjectToVar should make the variant.
  return AValue.metaType() == QMetaType::fromType<TObject*>() ? AValue.value<TObject*>() : nullptr;
}
