#pragma once

// The shared routines between the model and the screens that need no widgets: how an item is shown as
// text, which items are offered for selection, which organisations are managing or dispatching ones.
// They keep no state; the report build task calls them too.
//
//   OVLGetDisplayText(execution)                       // "МП" ("-" for none)
//   OVLGetDisplayFullText(execution)                   // "МП (Микропроцессорное)"
//   if (OVLIsRequirementAndActualFieldFilling(item)) offer(item);

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"

#include <QString>
#include <QStringList>

// The role texts of organisation types.
inline const QString KOwnerOrganizationTypeName = QStringLiteral("Владелец или эксплуатирующая организация");
inline const QString KDispatchingOrganizationTypeName =
    QStringLiteral("Субъект оперативно-диспетчерского управления");

// "-" for none; a named item (flat or tree) its short name; a voltage level its value, a blank and its
// unit; a voltage class its text; empty for any other item.
QString OVLGetDisplayText(const TBaseClassifierItem* AnItem);
// The display texts of the items in order, joined with ADelimiter.
template <class Range>
QString OVLGetDisplayText(const Range& AList, const QString& ADelimiter) {
  QStringList texts;
  for (const auto& item : AList) texts.append(OVLGetDisplayText(item));
  return texts.join(ADelimiter);
}
QString OVLGetDisplayText(const IBaseClassifierItemList& AList, const QString& ADelimiter);
// "-" for none; a named item its short name followed by " (" name ")" when the name is not blank, the
// whole trimmed. Other kinds of items are a programming error.
QString OVLGetDisplayFullText(const TBaseClassifierItem* AnItem);
// The full texts of the list as one comma text: an entry holding a blank, comma or double quote is put
// in double quotes with inner double quotes doubled.
QString OVLGetDisplayFullText(const IBaseClassifierItemList& AList);
// The display (or full) texts joined with ";" without blanks; empty for an empty list.
QString OVLPopupGetDisplayText(const IBaseClassifierItemList& AList, bool ADisplayFullItemName);

// The item's own test of its required fields; false for none.
bool OVLIsRequirementFieldFilling(const TBaseClassifierItem* AnItem);
// True for an item that cannot be retired (no IActuable), else its actual flag.
bool OVLIsActual(const TBaseClassifierItem* AnItem);
bool OVLIsRequirementAndActualFieldFilling(const TBaseClassifierItem* AnItem);
// AnItem is an organisation with its required fields filled and a type.
bool OVLIsOrganizationTypeFilled(const TBaseClassifierItem* AnItem);
// An organisation with its required fields filled whose type's short name, trimmed, is the owner text /
// the dispatch-control text exactly. False for other items and for organisations without a type.
bool OVLIsManagingOrganization(const TBaseClassifierItem* AnItem);
bool OVLIsDispatchingOrganization(const TBaseClassifierItem* AnItem);
// A device function whose standard function's registration group has the short name "РЗ", letter case
// ignored (a protection function). False for none and for other items.
bool IsSecondEquipmentRZ(const TBaseClassifierItem* AnItem);
