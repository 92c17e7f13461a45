#pragma once

// Exports of prepared reports beside PDF: a spreadsheet whose cells follow the boxes' edges, and RTF
// with a table row per line of boxes. Both throw EfrxReportError when the file cannot be written.
//
//   Report.SetEndlessPages();
//   Report.PrepareReport();
//   TfrxExportToXlsx(Report.PreparedReport(), u"Отчёт.xlsx"_s);

#include "platform/report/OVLReportPrepared.h"

// Box edges become the column and row lines of one sheet; a box over several cells is a merged range
// with its font, fill, alignment and frame; texts that hold a number (a decimal comma too) are numbers.
// Pages follow one another with page breaks between them.
void TfrxExportToXlsx(const TfrxPreparedReport& AReport, const QString& AFileName);
void TfrxExportToRtf(const TfrxPreparedReport& AReport, const QString& AFileName);

// The number a cell text stands for: digits with an optional sign and one decimal comma or point.
bool TfrxTextIsNumber(const QString& AText, double& ANumber);
