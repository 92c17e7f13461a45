#pragma once

// The client's own message boxes, all under the application title "VOR", through TMessageService
// (tests install a TScopedMessageSink and script the answers). Window thread only.
//
//   OVLShowErrorMessage(e.Message());
//   if (OVLYesNoMessage(u"Удалить %s?"_s, {name}) == OVLIdYes) ...

#include <QString>
#include <QVariantList>

// The results of OVLYesNoMessage.
constexpr int OVLIdYes = 6;
constexpr int OVLIdNo = 7;

// Error, warning and information boxes: OK only, topmost.
void OVLShowErrorMessage(const QString& AText);
void OVLShowWarningMessage(const QString& AText);
void OVLShowInfoMessage(const QString& AText);
// Question with Yes and No; the text is Format(AFormatText, AArgs). Returns OVLIdYes or OVLIdNo.
int OVLYesNoMessage(const QString& AFormatText, const QVariantList& AArgs = {});
// Confirmation under ACaption with Yes (the default) and Cancel; True for Yes.
bool OVLYesNoMessageEx(const QString& ACaption, const QString& AFormatText, const QVariantList& AArgs = {});
