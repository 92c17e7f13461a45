/*
 * Wizard page on which the user picks, creates, edits or deletes report templates of their own.
 * The list shows the .fr3 files of the user folder without their suffix, and the selected name is
 * turned back into a path wherever a file is needed. While the page is shown it is registered as
 * the template source of TOVLCustomReport, and it withdraws on hiding or destruction. Before
 * forming, the chosen template is loaded to learn which handler it belongs to.
 */
#include "Reports/CustomReport/OVLCustomReportFormU.h"

#include "Reports/OVLInputQueryU.h"
#include "Reports/OVLReportTemplatesU.h"

#include "Common/ExceptionsNotifierU.h"
#include "Common/OVLMessagesU.h"
#include "OVLUndoRecordsU.h"

#include "platform/report/OVLReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLCustomReportForm, TOVLReportForm)

QString TOVLCustomReportForm::GetName() { return u"Конструктор"_s; }

QString TOVLCustomReportForm::ResourceID() { return u"IDB_DEFAULT_REPORT_32X32"_s; }

TOVLCustomReportForm::TOVLCustomReportForm(QWidget* AParent) : TOVLReportForm(AParent) {
  auto* group = new QGroupBox(u"Шаблоны"_s);
  group->setObjectName(u"gbTemplates"_s);
  auto* layout = new QVBoxLayout(group);
  lbTemplates = new QListWidget;
  lbTemplates->setObjectName(u"lbTemplates"_s);
  layout->addWidget(lbTemplates);
  auto* buttons = new QHBoxLayout;
  btnDeleteTemplate = new QPushButton(u"Удалить"_s);
  btnDeleteTemplate->setObjectName(u"btnDeleteTemplate"_s);
  btnAddTemplate = new QPushButton(u"Добавить"_s);
  btnAddTemplate->setObjectName(u"btnAddTemplate"_s);
  buttons->addWidget(btnDeleteTemplate);
  buttons->addWidget(btnAddTemplate);
  layout->addLayout(buttons);
  // Index 1 puts the group after the first item of the wizard's layout, and the stretch of 1 lets
  // it take spare height. Inserting it also gives the group, and the widgets in it, their parent.
  WizardLayout()->insertWidget(1, group, 1);
  connect(btnAddTemplate, &QPushButton::clicked, this, [this] {
    // Exceptions are handled inside the slot because Qt does not support letting them pass through
    // its signal and event code.
    try {
      AddTemplate();
    } catch (...) {
      TApplicationExceptions::HandleCurrentException();
    }
  });
  connect(btnDeleteTemplate, &QPushButton::clicked, this, [this] {
    try {
      DeleteTemplate();
    } catch (...) {
      TApplicationExceptions::HandleCurrentException();
    }
  });
}

// The source is a plain pointer to this form, so it must be cleared before the form is gone.
TOVLCustomReportForm::~TOVLCustomReportForm() { TOVLCustomReport::SetTemplateSource(nullptr); }

TOVLReportSettingsPageTypeList TOVLCustomReportForm::GetSettingsPages() {
  return {rspDate,
          rspOrganizationName,
          rspDestinationName,
          rspExecutorName,
          rspManagerName,
          rspGroupView,
          rspVoltage,
          rspEstimation,
          rspExecution,
          rspRegistrationGroup,
          rspSecondEquipmentName,
          rspPrimaryEquipment,
          rspPanelNameOVL,
          rspSecondEquipment};
}

void TOVLCustomReportForm::UpdateData(bool AReloadFromDatabase) {
  TOVLReportForm::UpdateData(AReloadFromDatabase);
  FReportPath = OVLCustomReportFolder();
}

void TOVLCustomReportForm::FormShow() {
  // Set before the base FormShow, so the source is already in place while the page is being shown.
  TOVLCustomReport::SetTemplateSource(this);
  // Covers a page shown before UpdateData has set the folder; ResetTemplates does nothing with an
  // empty path.
  if (FReportPath.isEmpty()) FReportPath = OVLCustomReportFolder();
  TOVLReportForm::FormShow();
  ResetTemplates();
}

void TOVLCustomReportForm::hideEvent(QHideEvent* AnEvent) {
  TOVLReportForm::hideEvent(AnEvent);
  // Spontaneous hides come from the window system, for example when the window is minimised. The
  // page is still in use then, so it stays the template source.
  if (!AnEvent->spontaneous()) TOVLCustomReport::SetTemplateSource(nullptr);
}

QString TOVLCustomReportForm::GetTemplateName() const {
  QListWidgetItem* item = lbTemplates->currentItem();
  return item ? item->text() : QString();
}

// Empty when nothing is selected, which callers use as the sign to do nothing. FReportPath already
// ends in a slash, so the name follows it directly.
QString TOVLCustomReportForm::GetTemplatePath() const {
  const QString name = GetTemplateName();
  return name.isEmpty() ? QString() : FReportPath + name + u".fr3"_s;
}

// The template is checked first, so its message wins over those of the base form.
bool TOVLCustomReportForm::Validate(QString& AMsg) {
  if (GetTemplateName().trimmed().isEmpty()) {
    AMsg = u"Не выбран шаблон отчета"_s;
    return false;
  }
  return TOVLReportForm::Validate(AMsg);
}

void TOVLCustomReportForm::ResetTemplates() {
  const QDir folder(FReportPath);
  // A missing folder leaves the list as it was; AddTemplate creates the folder when it is first
  // needed.
  if (FReportPath.isEmpty() || !folder.exists()) return;
  lbTemplates->clear();
  for (const QString& file : folder.entryList({u"*.fr3"_s}, QDir::Files, QDir::NoSort)) {
    // The suffix filter of QDir ignores letter case on some systems only.
    if (!file.endsWith(u".fr3"_s, Qt::CaseInsensitive)) continue;
    // Cut at the last dot, so "a.b.fr3" is listed as "a.b" and GetTemplatePath can rebuild the
    // file name.
    lbTemplates->addItem(file.left(file.lastIndexOf(u'.')));
  }
  // The earlier selection is lost on a refill; a caller that wants a certain template must select
  // it afterwards.
  if (lbTemplates->count() > 0) lbTemplates->setCurrentRow(0);
}

// An empty report with a data page and one 210 by 297 page, written to disk for each new template.
// The text is encoded as UTF-8 to match its XML declaration, since it contains Cyrillic letters.
QByteArray TOVLCustomReportForm::SkeletonTemplate() {
  const QStringList lines{
      u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"_s,
      u"<inherited Version=\"4.10.1\" DotMatrixReport=\"False\" IniFile=\"\\Software\\Fast Reports\" "
      u"PreviewOptions.Buttons=\"4095\" PreviewOptions.Modal=\"False\" PreviewOptions.Zoom=\"1\" "
      u"PrintOptions.Printer=\"По умолчанию\" PrintOptions.PrintOnSheet=\"0\" "
      u"ReportOptions.CreateDate=\"40505,4721102894\" ReportOptions.Description.Text=\"\" "
      u"ReportOptions.LastChange=\"40505,4721480787\" ScriptLanguage=\"PascalScript\" "
      u"ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\" StoreInDFM=\"False\" "
      u"PropData=\"044C65667403780203546F700380010844617461736574730100095661726961626C65730100055374796C650100\">"_s,
      u"<TfrxDataPage Name=\"Data\" Height=\"1000\" Left=\"0\" Top=\"0\" Width=\"1000\"/>"_s,
      u"<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
      u"LeftMargin=\"10\" "
      u"RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" ColumnWidth=\"0\" ColumnPositions.Text=\"\" "
      u"HGuides.Text=\"\" VGuides.Text=\"\"/>"_s,
      u"</inherited>"_s};
  QByteArray data;
  for (const QString& line : lines) data += line.toUtf8() + "\r\n";
  return data;
}

void TOVLCustomReportForm::AddTemplate() {
  QString name = u"Новый отчёт"_s;
  if (!OVLInputQuery(u"VOR"_s, u"Имя шаблона"_s, name)) return;
  // Trimmed before the checks, so the name tested, written and later looked up in the list is the
  // same string.
  name = name.trimmed();
  if (name.isEmpty()) {
    OVLShowErrorMessage(u"Не задано имя шаблона отчета"_s);
    return;
  }
  QString error;
  if (!OVLCheckReportTemplateName(name, error)) {
    OVLShowErrorMessage(error);
    return;
  }
  // The question is asked before anything is written, because opening the file below truncates it.
  if (!lbTemplates->findItems(name, Qt::MatchExactly).isEmpty() &&
      OVLYesNoMessage(u"Шаблон существует, перезаписать?"_s) != OVLIdYes)
    return;
  if (!QDir().mkpath(FReportPath)) {
    OVLShowWarningMessage(u"Невозможно создать папку: \""_s + FReportPath + u"\" !"_s);
    return;
  }
  const QString fileName = FReportPath + name + u".fr3"_s;
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(SkeletonTemplate()) < 0)
    throw Exception(u"Не удалось записать файл \"%1\": %2"_s.arg(fileName, file.errorString()));
  // Closing flushes the buffered bytes, so LoadFromFile reads the complete skeleton.
  file.close();
  FMainReport->LoadFromFile(fileName);
  // The report object is reused between templates, so the old datasets are dropped before those of
  // the custom report handler are added for the designer.
  FMainReport->ClearDataSets();
  TOVLReport* handler = OVLReportController()->GetItemByClass(TOVLCustomReport::ClassInfo());
  for (int i = 0; i < handler->GetUserDataSetCount(); ++i)
    FMainReport->AddDataSet(handler->GetUserDataSetByIndex(i));
  OpenDesigner(*FMainReport);
  ResetTemplates();
  // ResetTemplates has selected the first row, so the new template is found by name and made
  // current.
  const QList<QListWidgetItem*> found = lbTemplates->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) throw EAssertionFailed(u"Новый шаблон не найден в списке: "_s + name);
  lbTemplates->setCurrentItem(found.first());
}

void TOVLCustomReportForm::DeleteTemplate() {
  const QString path = GetTemplatePath();
  if (path.isEmpty() || OVLYesNoMessage(u"Удалить выбранный шаблон?"_s) != OVLIdYes) return;
  QFile::remove(path);
  // The list is read again from disk, so a file that could not be removed stays listed.
  ResetTemplates();
}

void TOVLCustomReportForm::EditTemplate() {
  const QString path = GetTemplatePath();
  if (path.isEmpty()) return;
  // Unlike AddTemplate, this leaves the datasets of the report object as loading left them.
  FMainReport->LoadFromFile(path);
  OpenDesigner(*FMainReport);
}

void TOVLCustomReportForm::PrepareForming() {
  // The template names the handler whose parameters the pages fill and whose datasets it shows.
  FReportName.clear();
  FMainReport->LoadFromFile(GetTemplatePath());
  ReadReportName(FMainReport.get());
  try {
    // The result is not used; the call is made here so that a failure surfaces before forming goes
    // on, with FReportName reset on the way out.
    Report();
  } catch (...) {
    // The page stays usable with its own handler for the next template.
    FReportName.clear();
    throw;
  }
}

// A relative path, unlike GetTemplatePath: OVLReportTemplateFile maps the "custom/" prefix to
// OVLCustomReportFolder, the same folder the list is read from.
QString TOVLCustomReportForm::FormingTemplatePath() { return u"custom/"_s + GetTemplateName() + u".fr3"_s; }
