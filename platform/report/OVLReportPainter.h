#pragma once

// One painter for prepared pages: the preview, printing and PDF all draw through it, so they agree.
//
//   TfrxExportToPdf(Report.PreparedReport(), u"report.pdf"_s);     // throws EfrxReportError
//   QPrinter Printer;  TfrxPrint(Report.PreparedReport(), Printer);

#include "platform/report/OVLReportPrepared.h"

class QPainter;
class QPrinter;

// Draws a page with its top left corner at the painter's origin, AScale device pixels per template pixel.
void TfrxPaintPage(QPainter& APainter, const TfrxPreparedPage& APage, double AScale);
void TfrxExportToPdf(const TfrxPreparedReport& AReport, const QString& AFileName);
// Pages AFromPage..AToPage (0-based, -1 for the last), each on its own sheet.
void TfrxPrint(const TfrxPreparedReport& AReport, QPrinter& APrinter, int AFromPage = 0, int AToPage = -1);
