#pragma once

// Where report templates lie. Handlers name their templates relative to the executable's folder
// ("fr/OVLSomeReport.fr3"); the built-in ones are looked up beside the executable, then in the installed
// share folder. Templates of users (copies made for editing, the custom report's own) live in one
// writable folder, "custom" in the program folder, whatever letter case or slash a path spells it with.
//
//   const QString file = OVLReportTemplateFile(handler->GetFastReportPath());
//   QString error;
//   if (!OVLCheckReportTemplateName(name, error)) OVLShowErrorMessage(error);

#include <QString>

// The folder the built-in relative paths start from, without a trailing slash.
QString OVLReportTemplateRoot();
// Tests only; an empty path restores the default.
void OVLSetReportTemplateRoot(const QString& APath);

// The writable folder of user templates, with a trailing slash.
QString OVLCustomReportFolder();

// The file a handler's relative template path names: "custom/..." (or "Custom\...") in the user
// folder, anything else below OVLReportTemplateRoot.
QString OVLReportTemplateFile(const QString& ARelativePath);

// A name the user typed for a template file: a plain file name (no folder, no "/" or "\", not "." or
// ".."). False with the message to show otherwise; a blank name is the caller's own message.
bool OVLCheckReportTemplateName(const QString& AName, QString& AMessage);
