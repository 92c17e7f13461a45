#pragma once

// The text forms of values in exchange files. The forms are those of the installations that write these
// files, whatever the locale of this machine: Booleans "true"/"false", numbers with "." and up to 15
// significant digits, dates "dd.MM.yyyy", date-times "dd.MM.yyyy H:mm:ss" in Moscow time, GUIDs braced
// in upper case.
//
//   OVLXMLFloatText(0.4)                                   // "0.4"
//   OVLXMLFloatText(1e20)                                  // "1E20"
//   OVLXMLDateTimeText(TDateTime::EncodeDateTime(2024, 3, 1, 10, 0), 2)   // "01.03.2024 8:00:00"
//   OVLXMLDateTimeText(TDateTime(), 2)                     // "30.12.1899": the unset value is never shifted

#include "Common/DateTimeU.h"

#include <QString>
#include <QUuid>

QString OVLXMLBooleanText(bool AValue);
// The shortest general form of up to 15 significant digits: fixed point while the decimal exponent lies
// between -4 and 14, else a mantissa, "E", and the exponent without "+" or leading zeros.
QString OVLXMLFloatText(double AValue);
// A calendar date, never shifted.
QString OVLXMLDateText(TDateTime AValue);
// A date and time: AUserTimeZone hours are taken off (the file carries Moscow time) and the time of day
// is left out when it is exactly midnight. The unset value (0) stays unset: it is not shifted.
QString OVLXMLDateTimeText(TDateTime AValue, int AUserTimeZone);
QString OVLXMLGuidText(const QUuid& AValue);

// Whether a value read from a file means "unset": every value within one day of the zero date (older
// installations wrote the unset value shifted by their time zone, as "30.12.1899 2:00:00", or for a zone
// east of Moscow "29.12.1899 22:00:00").
bool OVLXMLIsUnsetDateTime(TDateTime AValue);
