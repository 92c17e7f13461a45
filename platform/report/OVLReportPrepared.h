#pragma once

// A prepared report: pages of positioned boxes, in template pixels (96 per inch). Preview, printing
// and every export read only this.

#include "platform/report/OVLReportComponents.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

struct TfrxPreparedBox {
  enum class TKind { Text, Line, Image };
  TKind Kind = TKind::Text;
  QRectF Rect;
  QString Text;
  std::shared_ptr<const TfrxViewStyle> Style;
  std::shared_ptr<const QImage> Image;  // pictures and charts
  QString Name;                         // the template object it comes from
};

struct TfrxPreparedPage {
  QSizeF Size;  // the paper
  bool Landscape = false;
  std::vector<TfrxPreparedBox> Boxes;
};

struct TfrxPreparedReport {
  std::vector<TfrxPreparedPage> Pages;
  int PageCount() const { return int(Pages.size()); }
  // Every text of a page joined by line breaks, top to bottom and left to right (for tests and search).
  QString PageText(int APage) const;
};
