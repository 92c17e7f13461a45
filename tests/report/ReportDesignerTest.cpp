/*
 * Drives the report designer through its own widgets, found by object name, and checks the effect
 * on the report object it edits. Actions work on the current selection: a data field chosen in the
 * tree feeds a new band, and new views go to the selected band. Where saving matters, a test works
 * on a temporary copy of the fixture and loads it into a second report, so the file is checked and
 * not the objects in memory.
 */
#include "ReportTestSupport.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/report/OVLReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ReportDesigner, TheSkeletonGetsABoundMasterBandAndAFieldMemoThatTheEnginePrints) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(u"Новый отчёт.fr3"_s);
  // Save writes to the file the report was loaded from, so the fixture itself must not be opened
  // here.
  ASSERT_TRUE(QFile::copy(TestFixture(u"Skeleton.fr3"_s), File));
  TTableDataSet Devices(u"TOVLSecondEquipmentPanelClassifier"_s, {u"Name"_s, u"ShortName"_s});
  Devices.AddRow({u"Шкаф защит ШЭ2607"_s, u"ШЭ1"_s});
  Devices.AddRow({u"Терминал БЭ2704"_s, u"БЭ1"_s});

  TfrxReport Report;
  Report.LoadFromFile(File);
  // The dataset is added before the designer is created, so that the data tree has it to list.
  Report.AddDataSet(&Devices);
  TfrxDesigner Designer(Report);
  Designer.resize(1200, 800);
  Designer.show();

  // The data list offers the dataset and its fields; a master band takes the chosen dataset.
  auto* Data = Designer.findChild<QTreeWidget*>(u"DataTree"_s);
  ASSERT_EQ(Data->topLevelItemCount(), 1);
  EXPECT_EQ(Data->topLevelItem(0)->childCount(), 2);
  // A field is chosen, not the dataset node; the band still takes the dataset that owns the field.
  Data->setCurrentItem(Data->topLevelItem(0)->child(0));
  Designer.findChild<QAction*>(u"AddBand_TfrxMasterData"_s)->trigger();
  auto* Band = dynamic_cast<TfrxBand*>(Designer.Selected());
  ASSERT_NE(Band, nullptr);
  EXPECT_EQ(Band->Name(), u"TOVLSecondEquipmentPanelClassifier"_s);

  // Double-clicking a field puts it into a new memo on that band.
  emit Data->itemDoubleClicked(Data->topLevelItem(0)->child(0), 0);
  auto* Memo = dynamic_cast<TfrxMemoView*>(Designer.Selected());
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(Memo->Parent(), Band);
  EXPECT_EQ(Memo->Text(), u"[TOVLSecondEquipmentPanelClassifier.\"Name\"]"_s);
  // appendPlainText starts a new paragraph, hence the line break before the exclamation mark in
  // the expected text.
  Designer.findChild<QPlainTextEdit*>(u"MemoTextEdit"_s)->appendPlainText(u"!"_s);
  EXPECT_EQ(Memo->Text(), u"[TOVLSecondEquipmentPanelClassifier.\"Name\"]\n!"_s);

  // An attribute edited in the table reaches the object.
  auto* Properties = Designer.findChild<QTableWidget*>(u"PropertyTable"_s);
  // The row is found by its label, so the test doesn't depend on the order of the attributes.
  for (int R = 0; R < Properties->rowCount(); ++R)
    if (Properties->item(R, 0)->text() == u"Width") Properties->item(R, 1)->setText(u"300"_s);
  EXPECT_DOUBLE_EQ(Memo->Width(), 300);

  Designer.findChild<QAction*>(u"AddCrossAction"_s)->trigger();
  ASSERT_NE(dynamic_cast<TfrxCrossView*>(Designer.Selected()), nullptr);
  Designer.findChild<QAction*>(u"RemoveAction"_s)->trigger();
  // Removing the cross view moves the selection to its parent band, where only the memo is left.
  EXPECT_EQ(Designer.Selected(), Band);
  EXPECT_EQ(Band->Objects().size(), 1u);

  // Selected again so that the saved picture shows the memo and its attributes.
  Designer.Select(Memo);
  const QString Folder = QStringLiteral(OVL_BINARY_DIR "/tests/report/output");
  QDir().mkpath(Folder);
  EXPECT_TRUE(Designer.grab().save(Folder + u"/designer.png"_s));

  EXPECT_TRUE(Designer.Modified());
  ASSERT_TRUE(Designer.Save());
  EXPECT_FALSE(Designer.Modified());

  TfrxReport Saved;
  Saved.LoadFromFile(File);
  Saved.AddDataSet(&Devices);
  Saved.PrepareReport();
  // The memo prints once per dataset row, two lines each time, which also proves that the band's
  // dataset survived the save.
  EXPECT_EQ(Saved.PreparedReport().PageText(0), u"Шкаф защит ШЭ2607\n!\nТерминал БЭ2704\n!"_s);
  // What the skeleton held is still there.
  EXPECT_EQ(Saved.Attribute(u"PropData"), Report.Attribute(u"PropData"));
}

TEST(ReportDesigner, ClosingWithChangesAsksWhetherToSaveThem) {
  // Yes and No must both close the window; they differ only in what the file holds afterwards.
  for (const TMessageAnswer Answer : {TMessageAnswer::Yes, TMessageAnswer::No}) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath(u"t.fr3"_s);
    ASSERT_TRUE(QFile::copy(TestFixture(u"Skeleton.fr3"_s), File));
    // QFile::copy carries permissions over, so a copy of a read-only fixture couldn't be saved
    // without this.
    QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
    TfrxReport Report;
    Report.LoadFromFile(File);
    TScopedMessageSink Sink;
    // The answer has to be ready beforehand, because the question is asked inside reject.
    Sink->SetNextAnswer(Answer);
    TfrxDesigner Designer(Report);
    Designer.show();
    Designer.AddBand(TfrxBandKind::ReportTitle);
    Designer.reject();
    ASSERT_EQ(Sink->Messages().size(), 1);
    EXPECT_EQ(Sink->Messages()[0].Text, u"Сохранить изменения в шаблоне отчёта?"_s);
    EXPECT_FALSE(Designer.isVisible());
    TfrxReport Saved;
    Saved.LoadFromFile(File);
    // One comparison serves both answers: after Yes the title band must be in the file, after No
    // it must be absent.
    EXPECT_EQ(Saved.FindObject(u"ReportTitle1"_s) != nullptr, Answer == TMessageAnswer::Yes);
  }
}

TEST(ReportDesigner, DraggingAnObjectOnTheCanvasMovesItAndItsCornerSizesIt) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Skeleton.fr3"_s));
  TfrxDesigner Designer(Report);
  Designer.resize(1200, 800);
  Designer.show();
  // The band comes first, to give the memo something to sit on.
  Designer.AddBand(TfrxBandKind::ReportTitle);
  TfrxReportComponent* Memo = Designer.AddView(u"TfrxMemoView"_s);
  ASSERT_NE(Memo, nullptr);
  auto* View = Designer.findChild<QGraphicsView*>(u"DesignerCanvas"_s);
  QGraphicsItem* Item = nullptr;
  // A newly added view is selected, which is how its canvas item is told from the others.
  for (QGraphicsItem* I : View->scene()->items())
    if (I->isSelected()) Item = I;
  ASSERT_NE(Item, nullptr);

  // Presses, moves and releases at points given in scene coordinates. The events go to the
  // viewport, the widget in which a graphics view receives its mouse input.
  auto Drag = [&](QPointF AFrom, QPointF ATo) {
    const QPoint From = View->mapFromScene(AFrom), To = View->mapFromScene(ATo);
    QTest::mousePress(View->viewport(), Qt::LeftButton, {}, From);
    // A move event has no button of its own; the held left button is passed in the buttons mask,
    // which tells a drag from a hover.
    QMouseEvent Move(QEvent::MouseMove, QPointF(To), View->viewport()->mapToGlobal(QPointF(To)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(View->viewport(), &Move);
    QTest::mouseRelease(View->viewport(), Qt::LeftButton, {}, To);
  };
  const QRectF Before = Item->sceneBoundingRect();
  Drag(Before.center(), Before.center() + QPointF(30, 5));
  EXPECT_DOUBLE_EQ(Memo->Left(), 30);
  EXPECT_DOUBLE_EQ(Memo->Top(), 5);
  EXPECT_DOUBLE_EQ(Memo->Width(), 100);
  // Uses rect, because the bounding rectangle also includes the pen width. One unit inward keeps
  // the press on the item, where its sizing corner is. The corner is taken after the first drag,
  // so it follows the memo's new place.
  const QPointF Corner =
      Item->mapToScene(static_cast<QGraphicsRectItem*>(Item)->rect().bottomRight()) - QPointF(1, 1);
  Drag(Corner, Corner + QPointF(50, 10));
  EXPECT_DOUBLE_EQ(Memo->Left(), 30);
  // The width grows from 100 by the 50 dragged. mapFromScene rounds to whole pixels, so sizes are
  // allowed to be off by one.
  EXPECT_NEAR(Memo->Width(), 150, 1);
  EXPECT_NEAR(Memo->Height(), 30, 1);
  EXPECT_TRUE(Designer.Modified());
}

TEST(ReportDesigner, OffersGroupsAndFunctionsAndMarksWhatTheEngineDoesNotSupport) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Unknown.fr3"_s));
  TTableDataSet Rows(u"Rows"_s, {u"Name"_s, u"Count"_s});
  Report.AddDataSet(&Rows);
  TfrxDesigner Designer(Report);
  Designer.show();

  auto* Tree = Designer.findChild<QTreeWidget*>(u"ObjectTree"_s);
  QStringList Marked;
  // The iterator goes through the tree from top to bottom, nested items included, so the expected
  // list depends on the order of objects in the tree.
  for (QTreeWidgetItemIterator It(Tree); *It; ++It)
    if ((*It)->text(0).endsWith(u" — не поддерживается"_s)) Marked << (*It)->text(0);
  EXPECT_EQ(Marked, (QStringList{u"Watermark: TfrxOverlay — не поддерживается"_s,
                                 u"Code: TfrxBarCodeView — не поддерживается"_s}));
  // The property table shows the selected object, so the selection has to come before the search
  // for the row.
  Designer.Select(Report.FindObject(u"RowName"_s));
  auto* Properties = Designer.findChild<QTableWidget*>(u"PropertyTable"_s);
  int Row = -1;
  for (int R = 0; R < Properties->rowCount(); ++R)
    if (Properties->item(R, 0)->text() == u"DisplayFormat.FormatStr — не поддерживается"_s) Row = R;
  // Stops here if the row is missing, because item would return null for row -1.
  ASSERT_GE(Row, 0);
  Properties->item(Row, 1)->setText(u"%g"_s);  // still edited under its own name
  EXPECT_EQ(Report.FindObject(u"RowName"_s)->Attribute(u"DisplayFormat.FormatStr"), u"%g"_s);

  // A group header takes the chosen field as its condition; a total goes over it.
  auto* Data = Designer.findChild<QTreeWidget*>(u"DataTree"_s);
  // Child 1 is Count, and it stays the current field for the group condition and both functions
  // below.
  Data->setCurrentItem(Data->topLevelItem(0)->child(1));
  Designer.findChild<QAction*>(u"AddBand_TfrxGroupHeader"_s)->trigger();
  auto* Group = dynamic_cast<TfrxBand*>(Designer.Selected());
  ASSERT_NE(Group, nullptr);
  EXPECT_EQ(Group->Kind(), TfrxBandKind::GroupHeader);
  EXPECT_EQ(Group->Condition(), u"Rows.\"Count\""_s);
  // With a band selected the function goes into a new memo; with that memo selected, the next
  // function is appended to its text.
  Designer.findChild<QAction*>(u"InsertFunction_SUM"_s)->trigger();
  auto* Memo = dynamic_cast<TfrxMemoView*>(Designer.Selected());
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(Memo->Parent(), Group);
  EXPECT_EQ(Memo->Text(), u"[SUM(Rows.\"Count\")]"_s);
  ASSERT_NE(Designer.findChild<QAction*>(u"AddBand_TfrxGroupFooter"_s), nullptr);
  Designer.findChild<QAction*>(u"InsertFunction_FormatFloat"_s)->trigger();
  EXPECT_EQ(Memo->Text(), u"[SUM(Rows.\"Count\")][FormatFloat('0.00', Rows.\"Count\")]"_s);
}
