#pragma once

// A small designer for report templates, shown modally over a loaded report: the object tree, the
// attributes of the chosen object, the text of a memo, the datasets and fields the report offers,
// adding and removing bands and views, a page canvas where objects are moved and sized with the mouse,
// save and preview.
//
//   TfrxDesigner Designer(Report, this);       // Report loaded, its datasets added
//   Designer.OnError = [](const QString& AText) { TMessageService::Show(...); };
//   Designer.exec();

#include "platform/report/OVLReport.h"

#include <QDialog>

#include <functional>

class QGraphicsScene;
class QGraphicsView;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TfrxDesigner final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrxDesigner(TfrxReport& AReport, QWidget* AParent = nullptr);
  ~TfrxDesigner() override;

  // Adds a band to the chosen page below its last band; a data band named after ADataSet binds to it.
  TfrxBand* AddBand(TfrxBandKind AKind, TfrxUserDataSet* ADataSet = nullptr);
  // Adds a memo, cross view or chart view to the chosen band (or the band of the chosen object).
  TfrxReportComponent* AddView(const QString& AClassName);
  void RemoveSelected();
  void Select(TfrxReportComponent* AObject);
  TfrxReportComponent* Selected() const { return FSelected; }
  // Puts [Dataset."Field"] into the memo text at the cursor.
  void InsertField(const QString& ADataSet, const QString& AField);
  // Puts a function of the expression language into the memo text at the cursor, over the field chosen
  // in the data list: SUM, COUNT, AVG, MIN, MAX, IIF, FormatFloat, FormatDateTime, Line, Page.
  void InsertFunction(const QString& AName);
  // Writes the template to its file (asking through TFileDialogService when it has none); false when not
  // written.
  bool Save();
  void Preview();
  bool Modified() const { return FModified; }

  // Errors in the system's words. Unset: the message service's error box.
  std::function<void(const QString& AMessage)> OnError;

  // Closing with unsaved changes asks whether to save them first.
  void reject() override;

 private:
  TfrxReportPage* CurrentPage() const;
  TfrxBand* CurrentBand() const;
  QString UniqueName(const QString& ABase) const;
  QString ChosenField() const;
  void RefreshTree();
  void RefreshProperties();
  void RefreshCanvas();
  void Changed();
  void Fail(const QString& AMessage);

  TfrxReport& FReport;
  TfrxReportComponent* FSelected = nullptr;
  bool FModified = false;
  bool FUpdating = false;
  QTreeWidget* FObjectTree = nullptr;
  QTableWidget* FProperties = nullptr;
  QPlainTextEdit* FMemoText = nullptr;
  QTreeWidget* FDataTree = nullptr;
  QGraphicsScene* FScene = nullptr;
  QGraphicsView* FCanvas = nullptr;
};
