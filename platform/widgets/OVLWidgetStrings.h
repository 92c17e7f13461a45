#pragma once

// The Russian texts of the grid, tree-list, filter and date controls, one table our widgets read.
// Each row pairs the control's built-in English text with the text the client shows; rows are numbered
// from 1 in the order the client installs them.
//
//   painter.drawText(rect, Qt::AlignCenter, OVLGridString(TOVLGridText::NoData));
//   for (const TOVLGridString& row : OVLGridStrings()) log(row.PlatformText + " -> " + row.Text);

#include <QString>

#include <span>

class QTranslator;

struct TOVLGridString {
  QString PlatformText;
  QString Text;
};

// Row numbers of the texts the widgets themselves use.
enum class TOVLGridText : int {
  GroupByBox = 1,
  NoData = 2,
  Customize = 3,
  Blanks = 52,
  Filter = 58,
  Ok = 85,
  Cancel = 86,
  ColumnsCustomize = 89,
  Today = 90,
  Now = 91,
  Clear = 92,
};

// All 92 rows, in installation order.
std::span<const TOVLGridString> OVLGridStrings();
// The client's text of row ANumber (1-based); an empty text outside the table.
QString OVLGridString(int ANumber);
inline QString OVLGridString(TOVLGridText AText) { return OVLGridString(static_cast<int>(AText)); }

// Loads Qt's own Russian texts (standard buttons "Да"/"Нет", the file and input dialogs) from the
// translations folder of the Qt installation. The translator belongs to the application object; null when
// the file is not there (Qt's English texts stay). Call once, after the application object exists.
QTranslator* OVLInstallQtTranslation();
