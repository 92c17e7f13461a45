#pragma once

// The controls both filter panels of the events page are made of: digits-only edits, popup edits, the
// apply and clear buttons with the indicator's panel, and a grid of captioned controls.

#include "Common/DateTimeU.h"

#include <QString>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;
class TOVLPopupEdit;

QLineEdit* OVLNewDigitsEdit(QWidget* AnOwner, const QString& AName);
// A date edit with the mask "99.99.9999; ", and the date of its text (0 when empty or not a date).
QLineEdit* OVLNewDateEdit(QWidget* AnOwner, const QString& AName);
TDateTime OVLDateOfText(const QString& AText);
TOVLPopupEdit* OVLNewFilterPopupEdit(QWidget* AnOwner, const QString& AName);

// "btnOK" (a toggle, "Применить фильтр"), "btnClear" ("Очистить фильтр") and "pnlFilterIndicator".
struct TOVLFilterButtons {
  QToolButton* OK;
  QToolButton* Clear;
  QWidget* IndicatorPanel;
};
TOVLFilterButtons OVLNewFilterButtons(QWidget* AnOwner);

// The caption (its "\r\n" a line break) in column 2 * AColumn, the control beside it; returns the label.
QWidget* OVLPlaceCaptioned(QGridLayout* AGrid, int ARow, int AColumn, QWidget* AControl,
                           const QString& ACaption);
