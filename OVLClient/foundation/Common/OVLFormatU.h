#pragma once

// Format: printf-style formatting of the client's own texts, which are written with %s, %d, %f ...
//
//   Format(u"Загрузка данных: %d/%d"_s, {3, 25})      // "Загрузка данных: 3/25"
//   Format(u"VOR [%s] - %s"_s, {source, pageName})
//
// Specifiers: %[index:][-][width][.precision]type with type d, u, x, X (integers; precision = minimum
// digits), s, S (text; precision = maximum length), f (fixed, 2 decimals by default), e (scientific),
// g (shortest, 15 significant digits by default); "%%" is a percent sign; "*" takes width or precision
// from the arguments. The decimal separator is always ".". A specifier that does not fit its argument,
// or a missing argument, raises EConvertError.

#include <QString>
#include <QVariantList>

QString Format(const QString& AFormat, const QVariantList& AArgs);
