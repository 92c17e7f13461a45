/*
 * Loads report templates from fixtures and from XML literals, and compares what is saved or read
 * back with the source text. The common rule is that a template keeps its own spelling: bytes
 * change just where a property really got a new value. The other tests cover a failed load, which
 * must leave the loaded report as it was, and the switch to endless pages, which changes several
 * kinds of object at once.
 */
#include "ReportTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Uses EXPECT because the fatal ASSERT macros need a function returning void. A file that does not
// open is reported and then reads as empty bytes.
QByteArray ReadAll(const QString& AFileName) {
  QFile File(AFileName);
  EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << AFileName.toStdString();
  return File.readAll();
}

}  // namespace

TEST(ReportTemplate, TheEmptySkeletonIsOneEmptyPageAndSavesBackByteForByte) {
  const QByteArray Original = ReadAll(TestFixture(u"Skeleton.fr3"_s));
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Skeleton.fr3"_s));

  ASSERT_EQ(Report.ReportPages().size(), 1u);
  EXPECT_TRUE(Report.ReportPages().front()->Objects().empty());
  EXPECT_EQ(Report.Attribute(u"ScriptText.Text"), u"begin\r\n\r\nend."_s);
  EXPECT_EQ(Report.SaveToData(), Original);

  Report.PrepareReport();
  ASSERT_EQ(Report.PreparedReport().PageCount(), 1);
  EXPECT_TRUE(Report.PreparedReport().Pages[0].Boxes.empty());
  // The prepared page is measured in pixels, so the 210 mm paper width is converted first, and the
  // tolerance absorbs rounding.
  EXPECT_NEAR(Report.PreparedReport().Pages[0].Size.width(), 210 * TfrxPixelsPerMM, 0.01);
}

TEST(ReportTemplate, WhatTheEngineDoesNotKnowSurvivesARoundTrip) {
  // The literal mixes a byte order mark, numeric character references, a namespace declaration, an
  // unfamiliar attribute and a nested unfamiliar element. Normalising one of them on load or save
  // would break the byte comparison.
  const QByteArray Original =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<TfrxReport Version=\"4.10.1\" Future.Option=\"a &#38; b &#60;c&#62; &#34;d&#34;\" "
      "xmlns:x=\"urn:x\">\n"
      "<TfrxReportPage Name=\"Page1\" Watermark.Text=\"Черновик\" PaperWidth=\"210\">\n"
      "<TfrxMasterData Name=\"MasterData\" Height=\"20\" Top=\"0\" Left=\"0\" Width=\"718\" "
      "OddColor=\"16777215\">\n"
      "<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"20\" "
      "Highlight.Condition=\"x&#13;&#10;y\" Text=\"old\"/>\n"
      "<TfrxBarCodeView Name=\"BarCode1\" BarType=\"bcCode128\">\n"
      "<TfrxSomethingInside Value=\"1\"/>\n"
      "</TfrxBarCodeView>\n"
      "</TfrxMasterData>\n"
      "</TfrxReportPage>\n"
      "</TfrxReport>\n";
  TfrxReport Report;
  Report.LoadFromData(Original);
  EXPECT_EQ(Report.SaveToData(), Original);

  auto* Memo = dynamic_cast<TfrxMemoView*>(Report.FindObject(u"Memo1"_s));
  ASSERT_NE(Memo, nullptr);
  Memo->SetText(u"new"_s);
  QByteArray Expected = Original;
  // The text occurs once in the template, so the expected bytes differ in that attribute alone.
  Expected.replace("Text=\"old\"", "Text=\"new\"");
  EXPECT_EQ(Report.SaveToData(), Expected);
  // An unknown element is kept as a plain object, nested objects and all.
  ASSERT_NE(Report.FindObject(u"BarCode1"_s), nullptr);
  EXPECT_EQ(Report.FindObject(u"BarCode1"_s)->ClassName(), u"TfrxBarCodeView"_s);
}

TEST(ReportTemplate, UntouchedNumbersKeepTheirSpelling) {
  TfrxReport Report;
  Report.LoadFromData(
      "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMemoView Name=\"M\" Left=\"37.79530\" Top=\"1,5\"/>"
      "</TfrxReportPage></TfrxReport>");
  auto* Memo = Report.FindObject(u"M"_s);
  EXPECT_DOUBLE_EQ(Memo->Top(), 1.5);
  // A setter given the number already stored leaves the text alone: 37.7953 equals "37.79530" and
  // 1.5 equals "1,5", where a comma serves as the decimal mark. Setting 40 is a real change and
  // rewrites the text.
  Memo->SetLeft(37.7953);
  Memo->SetTop(1.5);
  EXPECT_EQ(Memo->Attribute(u"Left"), u"37.79530"_s);
  EXPECT_EQ(Memo->Attribute(u"Top"), u"1,5"_s);
  Memo->SetLeft(40);
  EXPECT_EQ(Memo->Attribute(u"Left"), u"40"_s);
}

TEST(ReportTemplate, ABrokenFileIsRefusedWithItsLineAndTheReportIsKept) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Skeleton.fr3"_s));
  const QByteArray Before = Report.SaveToData();
  try {
    Report.LoadFromData("<TfrxReport>\n<TfrxReportPage Name=\"P\">\n<TfrxMemoView Name=\"M\"\n</TfrxReport>",
                        u"Broken.fr3"_s);
    FAIL() << "no error";
  } catch (const EfrxReportError& Error) {
    EXPECT_TRUE(Error.Message().startsWith(u"Ошибка в файле шаблона отчёта Broken.fr3, строка 4"_s))
        << Error.what();
  }
  EXPECT_EQ(Report.SaveToData(), Before);
  EXPECT_THROW(Report.LoadFromFile(u"/nonexistent/none.fr3"_s), EfrxReportError);
}

TEST(ReportTemplate, EndlessPagesTurnOffWhatBreaksASpreadsheet) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Rows.fr3"_s));
  // The page takes over the added objects and returns plain pointers, which stay usable for the
  // checks below.
  auto* Summary =
      Report.ReportPages().front()->AddObject(TfrxReportComponent::Create(u"TfrxReportSummary"_s));
  auto* Cross = Report.ReportPages().front()->AddObject(std::make_unique<TfrxCrossView>());
  Report.SetEndlessPages();
  EXPECT_TRUE(Report.ReportPages().front()->EndlessHeight());
  EXPECT_FALSE(static_cast<TfrxBand*>(Report.FindObject(u"Header1"_s))->ReprintOnNewPage());
  EXPECT_FALSE(Summary->Visible());
  EXPECT_FALSE(static_cast<TfrxCrossView*>(Cross)->RepeatHeaders());
}
