#pragma once

// The rules every form follows, installed once for the application:
// - a wheel turns a combo box, date edit or spin box only while that control has the focus; over any
//   other such control it scrolls the nearest scroll area holding it, and it never hands these controls
//   the focus, so scrolling a panel changes no field on its way;
// - a line edit left at Qt's default limit of 32767 characters takes any length, as the text columns do,
//   so a long text is never cut silently (an edit given a limit of its own keeps it).
//
//   QApplication app(argc, argv);
//   OVLInstallFieldRules(app);   // once, before the first window

class QApplication;

void OVLInstallFieldRules(QApplication& AnApplication);
