#pragma once

// One rule for every form: a wheel turns a combo box, date edit or spin box only while that control has
// the focus; over any other such control it scrolls the nearest scroll area holding the control. A wheel
// never gives these controls the focus either, so scrolling a panel changes no field on its way.
//
//   QApplication app(argc, argv);
//   OVLInstallWheelGuard(app);   // once, before the first window

class QApplication;

void OVLInstallWheelGuard(QApplication& AnApplication);
