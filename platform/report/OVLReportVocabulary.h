#pragma once

// The template vocabulary the engine supports: the elements it prints and the attributes it reads, or
// keeps on purpose without needing them (settings of a designer or preview). Anything else is kept on a
// round trip too, but the engine tells it when it prepares the template, and the designer marks it.

#include <QString>
#include <QStringList>

class TfrxReportComponent;

bool TfrxIsKnownClass(const QString& AClassName);
bool TfrxIsKnownAttribute(const QString& AClassName, const QString& AAttribute);

// What of a template the engine does not know, one message each, in file order: unknown bands and
// objects (their children unchecked), then unknown attributes of known ones. The dataset page and the
// root's own settings are not checked.
QStringList TfrxUnsupported(TfrxReportComponent& ARoot);
