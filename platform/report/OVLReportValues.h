#pragma once

// How the engine turns values into printed texts and texts back into numbers.

#include <QString>
#include <QVariant>

// A value of a numeric type (texts that look like numbers are not).
bool TfrxIsNumberType(const QVariant& AValue);
// A number, or a text that is one (a decimal comma or point); false for anything else.
bool TfrxToNumber(const QVariant& AValue, double& ANumber);
// Whole numbers without decimals, others in their shortest form with a decimal comma.
QString TfrxFormatNumber(double AValue);
// Numbers as above, dates as dd.MM.yyyy, date-times with hh:mm:ss when the time is set, the rest as text.
QString TfrxValueToText(const QVariant& AValue);
