#pragma once

// The layout routine of edit-values forms: every edit, popup edit, combo box and date edit on the form
// fills its parent panel with margins of 10 on the left and 3 elsewhere, and a popup edit that still
// shows its own name (a designer's default) is emptied.
//
//   auto* panel = new QWidget(form);
//   auto* edit = new TOVLPopupEdit(panel);
//   edit->setObjectName(u"pedtVoltage"_s);
//   UpdateComponentsLayout(form);

class QWidget;

void UpdateComponentsLayout(QWidget* AComponent);
