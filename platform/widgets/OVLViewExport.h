#pragma once

// Writes what a grid view or a tree list shows to a spreadsheet (.xlsx) or an HTML page: the visible
// columns in their shown order under their captions, then every row the view holds in its order (the
// filter and the sort apply; a tree's nodes all, whatever their expand state, each indented by its
// depth). Numbers, dates and Booleans go out as such, everything else as text. The footer is not
// written. Rows are streamed to the file, so memory does not grow with the number of rows.
//
//   try {
//     OVLExportViewToXlsx(grid, u"/tmp/Функции.xlsx"_s);
//   } catch (const EOVLViewExportError& E) {
//     show(E.Message());                                   // "Не удалось создать файл: ..."
//   }
//
// Window thread only (the view's model is read).

#include <QString>

#include <stdexcept>

class QAbstractItemView;

class EOVLViewExportError : public std::runtime_error {
 public:
  explicit EOVLViewExportError(const QString& AMessage)
      : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

// AView is a QTableView or a QTreeView (anything else: std::logic_error). An existing file is replaced.
void OVLExportViewToXlsx(const QAbstractItemView* AView, const QString& AFileName);
void OVLExportViewToHtml(const QAbstractItemView* AView, const QString& AFileName);
