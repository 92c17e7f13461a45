#include "ReportTestSupport.h"

#include "platform/report/OVLReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TfrxPreparedReport SixtyRows() {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Rows.fr3"_s));
  TTableDataSet Rows(u"MasterData"_s, {u"Name"_s, u"Count"_s});
  for (int I = 1; I <= 60; ++I) Rows.AddRow({u"Устройство %1"_s.arg(I), I});
  Report.AddDataSet(&Rows);
  Report.OnGetValue = [](const QString& AName, QVariant& AValue) { AValue = u"Отчёт"_s; };
  Report.PrepareReport();
  return Report.PreparedReport();
}

}  // namespace

TEST(ReportPreview, PagesZoomExportAndEditWorkFromTheToolBar) {
  TfrxPreviewWindow Window;
  TfrxPreviewWidget* Preview = Window.Preview();
  Window.resize(900, 700);
  Window.show();
  Preview->SetPreparedReport(SixtyRows());
  ASSERT_EQ(Preview->PageCount(), 2);
  EXPECT_EQ(Preview->findChild<QLabel*>(u"PageCountLabel"_s)->text(), u" из 2 "_s);

  Preview->findChild<QAction*>(u"NextPageAction"_s)->trigger();
  EXPECT_EQ(Preview->PageIndex(), 1);
  EXPECT_EQ(Preview->findChild<QSpinBox*>(u"PageEdit"_s)->value(), 2);
  Preview->findChild<QAction*>(u"NextPageAction"_s)->trigger();
  EXPECT_EQ(Preview->PageIndex(), 1);
  Preview->findChild<QSpinBox*>(u"PageEdit"_s)->setValue(1);
  EXPECT_EQ(Preview->PageIndex(), 0);

  Preview->findChild<QAction*>(u"Zoom100Action"_s)->trigger();
  Preview->findChild<QAction*>(u"ZoomInAction"_s)->trigger();
  EXPECT_DOUBLE_EQ(Preview->Zoom(), 1.25);

  EXPECT_FALSE(Preview->findChild<QAction*>(u"EditAction"_s)->isVisible());
  int Edits = 0;
  Preview->SetOnEdit([&] { ++Edits; });
  EXPECT_TRUE(Preview->findChild<QAction*>(u"EditAction"_s)->isVisible());
  Preview->findChild<QAction*>(u"EditAction"_s)->trigger();
  EXPECT_EQ(Edits, 1);

  QTemporaryDir Dir;
  QString Proposed;
  Preview->ExportFileName = u"Действия устройств"_s;
  Preview->OnAskSaveFileName = [&](const QString& AFilter, const QString& AName) {
    EXPECT_EQ(AFilter, u"Файлы PDF (*.pdf)"_s);
    Proposed = AName;
    return Dir.filePath(AName);
  };
  Preview->findChild<QAction*>(u"ExportAction"_s)->trigger();
  EXPECT_EQ(Proposed, u"Действия устройств.pdf"_s);
  EXPECT_TRUE(QFile::exists(Dir.filePath(Proposed)));
  Preview->OnAskSaveFileName = [&](const QString& AFilter, const QString& AName) {
    EXPECT_EQ(AFilter, u"Файлы Excel (*.xlsx)"_s);
    Proposed = AName;
    return QString();  // cancelled
  };
  Preview->Export(1);
  EXPECT_EQ(Proposed, u"Действия устройств.xlsx"_s);
  EXPECT_FALSE(QFile::exists(Dir.filePath(Proposed)));

  Preview->ZoomToWidth();
  const QString Folder = QStringLiteral(OVL_BINARY_DIR "/tests/report/output");
  QDir().mkpath(Folder);
  EXPECT_TRUE(Window.grab().save(Folder + u"/preview.png"_s));
}
