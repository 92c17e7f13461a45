#pragma once

// Reflection helpers over the metadata registry (OVLClassInfoU.h).
//
//   IterateObjectProperties(item->ClassType(), [&](const TPropertyInfo& p, const TOVLAttribute& a) {
//     if (a.Kind == TOVLAttributeKind::UndoField) snapshot.insert(p.Name(), p.GetValue(item));
//   });
//   OVLValueToStr(*p, p->GetValue(item))     // "Да", "01.03.2024", "{...}", an item's short name ...

#include "Common/OVLClassInfoU.h"

#include <QString>
#include <QVariant>

#include <functional>

using TPropertyAttributeCallback =
    std::function<void(const TPropertyInfo& AProperty, const TOVLAttribute& AAttribute)>;

// Calls ACallBack once per (property, attribute) pair: properties in registry order (own class first,
// then each base class), attributes in declaration order. Properties without attributes are not passed.
void IterateObjectProperties(TClass AClassType, const TPropertyAttributeCallback& ACallBack);
// The form with a context passed through unchanged.
void IterateObjectProperties(TClass AClassType, void* AContext,
                             void (*ACallBack)(void* AContext, const TPropertyInfo&, const TOVLAttribute&));

// Display formats of dates and date-times in the client's texts.
inline constexpr char16_t OVLShortDateFormat[] = u"dd.MM.yyyy";
inline constexpr char16_t OVLDateTimeFormat[] = u"dd.MM.yyyy H:mm:ss";

// The display form of a value of AProperty: Boolean "Да"/"Нет"; another enumeration its name; a date
// (or date-time) in the short date (date-time) format, empty for 0; a number its text; an object empty
// for none, else its IStringable text, else empty; a GUID braced upper-case; anything else its text.
QString OVLValueToStr(const TPropertyInfo& AProperty, const QVariant& AValue);

// An object reference carried in a variant, full width.
QVariant ObjectToVar(TObject* AObject);
// The object of a variant made by ObjectToVar; nullptr for any other variant.
TObject* VarToObject(const QVariant& AValue);
