/*
 * Drives the preview window through its named actions and child widgets, much as a user would, and
 * reads the outcome back from the preview widget. Both tests feed it the same sixty-row report,
 * prepared anew for each. The first walks one window through paging, zoom, editing, export and a
 * screenshot, so later steps run on the state the earlier ones left. The second covers closing by
 * key and the deletion that follows.
 */
#include "ReportTestSupport.h"

#include "platform/messages/OVLFileDialogService.h"
#include "platform/report/OVLReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The dataset is registered by address and dies with this function, so the report has to be
// prepared before the return. The handler gives the same text for whatever name it is asked.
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

  // PageIndex counts from 0 and the page edit from 1, so page two reads 1 and 2. The next trigger
  // finds no further page and leaves the index at 1.
  Preview->findChild<QAction*>(u"NextPageAction"_s)->trigger();
  EXPECT_EQ(Preview->PageIndex(), 1);
  EXPECT_EQ(Preview->findChild<QSpinBox*>(u"PageEdit"_s)->value(), 2);
  Preview->findChild<QAction*>(u"NextPageAction"_s)->trigger();
  EXPECT_EQ(Preview->PageIndex(), 1);
  Preview->findChild<QSpinBox*>(u"PageEdit"_s)->setValue(1);
  EXPECT_EQ(Preview->PageIndex(), 0);

  // Going to 100 first gives the step a known base, whatever zoom the window opened with.
  Preview->findChild<QAction*>(u"Zoom100Action"_s)->trigger();
  Preview->findChild<QAction*>(u"ZoomInAction"_s)->trigger();
  EXPECT_DOUBLE_EQ(Preview->Zoom(), 1.25);

  EXPECT_FALSE(Preview->findChild<QAction*>(u"EditAction"_s)->isVisible());
  int Edits = 0;
  Preview->SetOnEdit([&] { ++Edits; });
  EXPECT_TRUE(Preview->findChild<QAction*>(u"EditAction"_s)->isVisible());
  Preview->findChild<QAction*>(u"EditAction"_s)->trigger();
  EXPECT_EQ(Edits, 1);

  // Exports ask through the file-dialog service with the preset name; a cancelled dialog writes nothing.
  QTemporaryDir Dir;
  TScopedFileDialogSink Dialogs;
  Preview->ExportFileName = u"Действия устройств"_s;
  // Just one name is queued: the PDF export takes it, and Export(1) gets none, which plays the
  // cancelled dialog.
  Dialogs->SetNextFileName(Dir.filePath(u"Действия устройств.pdf"_s));
  Preview->findChild<QAction*>(u"ExportAction"_s)->trigger();
  Preview->Export(1);
  ASSERT_EQ(Dialogs->Requests().size(), 2);
  EXPECT_EQ(Dialogs->Requests()[0].Filter, u"Файлы PDF (*.pdf)"_s);
  EXPECT_EQ(Dialogs->Requests()[0].ProposedName, u"Действия устройств.pdf"_s);
  EXPECT_TRUE(Dialogs->Requests()[0].OverwritePrompt);
  EXPECT_EQ(Dialogs->Requests()[1].Filter, u"Файлы Excel (*.xlsx)"_s);
  EXPECT_EQ(Dialogs->Requests()[1].ProposedName, u"Действия устройств.xlsx"_s);
  EXPECT_TRUE(QFile::exists(Dir.filePath(u"Действия устройств.pdf"_s)));
  EXPECT_FALSE(QFile::exists(Dir.filePath(u"Действия устройств.xlsx"_s)));

  Preview->ZoomToWidth();
  QApplication::processEvents();  // the tool bar lays out the edit button
  const QString Folder = QStringLiteral(OVL_BINARY_DIR "/tests/report/output");
  QDir().mkpath(Folder);
  EXPECT_TRUE(Window.grab().save(Folder + u"/preview.png"_s));
}

TEST(ReportPreview, EscClosesThePreviewWindow) {
  auto* Window = new TfrxPreviewWindow;
  Window->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<TfrxPreviewWindow> Alive(Window);
  Window->show();
  Window->Preview()->SetPreparedReport(SixtyRows());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
  QTest::keyClick(Window->Preview(), Qt::Key_Escape);
  // WA_DeleteOnClose deletes through a deferred-delete event, so that event is delivered by hand
  // before the guarded pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Alive.isNull());
}
