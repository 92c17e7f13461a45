#pragma once

// The one-line input box of the report pages ("Имя шаблона", "Введите новое имя для отчёта"); tests
// script the answers instead of showing a dialog.
//
//   QString name = u"Новый отчёт"_s;
//   if (!OVLInputQuery(u"VOR"_s, u"Имя шаблона"_s, name)) return;   // cancelled

#include <QString>

#include <functional>

// Shows the box with AValue proposed; True with the typed text in AValue, False when cancelled.
bool OVLInputQuery(const QString& ACaption, const QString& APrompt, QString& AValue);

using TInputQueryHandler =
    std::function<bool(const QString& ACaption, const QString& APrompt, QString& AValue)>;
// An empty handler goes back to the dialog.
void OVLSetInputQueryHandler(TInputQueryHandler AHandler);
