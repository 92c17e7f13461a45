#pragma once

// The page "Конструктор": the user's own templates in the custom folder, created from an empty skeleton,
// deleted, edited in the designer and formed. A template copied from a built-in report names its handler
// in its "ReportName" memo and is formed with that handler's parameters and datasets.

#include "Reports/CustomReport/OVLCustomReportU.h"
#include "Reports/OVLReportFormU.h"

class QListWidget;
class QPushButton;

class TOVLCustomReportForm final : public TOVLReportForm, public ICustomReportTemplateSource {
  OVL_CLASS(TOVLCustomReportForm)
 public:
  explicit TOVLCustomReportForm(QWidget* AParent = nullptr);
  ~TOVLCustomReportForm() override;

  static TClass ServicedClass() { return TOVLCustomReport::ClassInfo(); }
  static QString GetName();
  static QString ResourceID();
  static int SortOrder() { return 33; }

  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return nullptr; }
  void UpdateData(bool AReloadFromDatabase) override;
  // "Не выбран шаблон отчета" without a chosen template, else every page's check.
  bool Validate(QString& AMsg) override;

  // The chosen list entry, or empty; its file, or empty.
  QString GetTemplateName() const override;
  QString GetTemplatePath() const;
  const QString& GetReportPath() const { return FReportPath; }
  // The list from the "*.fr3" files of the folder, each without the part from its last "."; the first
  // chosen. A missing folder leaves the list as it is.
  void ResetTemplates();
  // The buttons "Добавить" and "Удалить"; "Изменить шаблон" opens the chosen template as it is.
  void AddTemplate();
  void DeleteTemplate();
  void EditTemplate() override;

  // The file "Добавить" writes, byte for byte.
  static QByteArray SkeletonTemplate();

 protected:
  bool IsCustomReportPage() const override { return true; }
  void FormShow() override;
  void hideEvent(QHideEvent* AnEvent) override;
  void PrepareForming() override;
  QString FormingTemplatePath() override;
  // The chosen template, as for forming.
  QString ExcelTemplatePath() override { return FormingTemplatePath(); }

 private:
  QListWidget* lbTemplates;
  QPushButton* btnDeleteTemplate;
  QPushButton* btnAddTemplate;
  QString FReportPath;
};
