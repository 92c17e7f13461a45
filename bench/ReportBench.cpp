// The report engine at the sizes the reports reach: a master-data report of 10000 rows and five columns
// with its page header and column header on every page, the same rows in two nested groups with four
// totals per group and for the report, and a cross view of 2000 row paths by 30 columns. Each is
// prepared and written to PDF; each must take at most a second.
//
//   ovl_report_bench [--keep FOLDER]    prints milliseconds for prepare and PDF of each, and for the
//                                       XLSX and RTF exports of the rows; --keep leaves the files in FOLDER

#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The expressions name the data set "MasterData" and its fields, so both must match what main()
// sets up: the user name and the field names tested in OnGetValue. The quotes around field names
// are written as &#34; because they stand inside XML attributes. The five column widths (60 + 250
// + 200 + 100 + 108) add up to the band width of 718; a changed width has to be taken from a
// neighbour, and the header and data cells changed together.
const QByteArray RowsTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxPageHeader Name="PageHeader1" Height="24" Top="0" Width="718">
<TfrxMemoView Name="Caption" Width="718" Height="20" Font.Style="1" Text="Перечень устройств VOR"/>
</TfrxPageHeader>
<TfrxHeader Name="Header1" Height="20" Top="40" Width="718" ReprintOnNewPage="True">
<TfrxMemoView Name="H1" Left="0" Width="60" Height="20" Frame.Typ="15" Text="№"/>
<TfrxMemoView Name="H2" Left="60" Width="250" Height="20" Frame.Typ="15" Text="Устройство"/>
<TfrxMemoView Name="H3" Left="310" Width="200" Height="20" Frame.Typ="15" Text="Объект"/>
<TfrxMemoView Name="H4" Left="510" Width="100" Height="20" Frame.Typ="15" Text="Дата"/>
<TfrxMemoView Name="H5" Left="610" Width="108" Height="20" Frame.Typ="15" Text="Срабатываний"/>
</TfrxHeader>
<TfrxMasterData Name="MasterData" Height="18" Top="80" Width="718">
<TfrxMemoView Name="C1" Left="0" Width="60" Height="18" Frame.Typ="15" Text="[MasterData.&#34;N&#34;]"/>
<TfrxMemoView Name="C2" Left="60" Width="250" Height="18" Frame.Typ="15" Text="[MasterData.&#34;Name&#34;]"/>
<TfrxMemoView Name="C3" Left="310" Width="200" Height="18" Frame.Typ="15" Text="[MasterData.&#34;Object&#34;]"/>
<TfrxMemoView Name="C4" Left="510" Width="100" Height="18" Frame.Typ="15" Text="[MasterData.&#34;Date&#34;]"/>
<TfrxMemoView Name="C5" Left="610" Width="108" Height="18" Frame.Typ="15" HAlign="haRight" Text="[MasterData.&#34;Count&#34;]"/>
</TfrxMasterData>
<TfrxPageFooter Name="PageFooter1" Height="20" Top="200" Width="718">
<TfrxMemoView Name="PageNumber" Width="718" Height="20" HAlign="haRight" Text="Страница [Page#] из [TotalPages#]"/>
</TfrxPageFooter>
</TfrxReportPage>
</TfrxReport>
)";

// The rows by energy object within dispatching zone: subtotals, counts, means and maxima per group.
const QByteArray GroupsTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxPageHeader Name="PageHeader1" Height="24" Top="0" Width="718">
<TfrxMemoView Name="Caption" Width="718" Height="20" Font.Style="1" Text="Перечень устройств VOR по объектам"/>
</TfrxPageHeader>
<TfrxGroupHeader Name="Zone" Height="20" Top="30" Width="718" Condition="MasterData.&#34;Zone&#34;">
<TfrxMemoView Name="ZoneName" Width="718" Height="20" Font.Style="1" Text="Зона: [MasterData.&#34;Zone&#34;]"/>
</TfrxGroupHeader>
<TfrxGroupHeader Name="Object" Height="20" Top="60" Width="718" Condition="MasterData.&#34;Object&#34;" ReprintOnNewPage="True">
<TfrxMemoView Name="ObjectName" Left="20" Width="698" Height="20" Text="[MasterData.&#34;Object&#34;]"/>
</TfrxGroupHeader>
<TfrxMasterData Name="MasterData" Height="18" Top="90" Width="718">
<TfrxMemoView Name="C1" Left="0" Width="60" Height="18" Frame.Typ="15" Text="[Line#]."/>
<TfrxMemoView Name="C2" Left="60" Width="350" Height="18" Frame.Typ="15" Text="[MasterData.&#34;Name&#34;]"/>
<TfrxMemoView Name="C4" Left="410" Width="100" Height="18" Frame.Typ="15" Text="[MasterData.&#34;Date&#34;]"/>
<TfrxMemoView Name="C5" Left="510" Width="100" Height="18" Frame.Typ="15" HAlign="haRight" Text="[MasterData.&#34;Count&#34;]"/>
<TfrxMemoView Name="C6" Left="610" Width="108" Height="18" Frame.Typ="15" HAlign="haRight" Text="[FormatFloat('0.00', MasterData.&#34;Count&#34; / 13)]"/>
</TfrxMasterData>
<TfrxGroupFooter Name="ObjectFooter" Height="20" Top="120" Width="718">
<TfrxMemoView Name="ObjectTotal" Width="718" Height="20" Text="Итого по [MasterData.&#34;Object&#34;]: [SUM(MasterData.&#34;Count&#34;)], устройств [COUNT()], среднее [FormatFloat('0.00', AVG(MasterData.&#34;Count&#34;))], наибольшее [MAX(MasterData.&#34;Count&#34;)]"/>
</TfrxGroupFooter>
<TfrxGroupFooter Name="ZoneFooter" Height="20" Top="150" Width="718">
<TfrxMemoView Name="ZoneTotal" Width="718" Height="20" Font.Style="1" Text="Итого по зоне: [SUM(MasterData.&#34;Count&#34;)], устройств [COUNT()], среднее [FormatFloat('0.00', AVG(MasterData.&#34;Count&#34;))], наибольшее [MAX(MasterData.&#34;Count&#34;)]"/>
</TfrxGroupFooter>
<TfrxReportSummary Name="Summary" Height="20" Top="180" Width="718">
<TfrxMemoView Name="Total" Width="718" Height="20" Font.Style="1" Text="Всего: [SUM(MasterData.&#34;Count&#34;)], устройств [COUNT()], среднее [FormatFloat('0.00', AVG(MasterData.&#34;Count&#34;))], наибольшее [MAX(MasterData.&#34;Count&#34;)]"/>
</TfrxReportSummary>
<TfrxPageFooter Name="PageFooter1" Height="20" Top="200" Width="718">
<TfrxMemoView Name="PageNumber" Width="718" Height="20" HAlign="haRight" Text="Страница [Page#] из [TotalPages#]"/>
</TfrxPageFooter>
</TfrxReportPage>
</TfrxReport>
)";

// The band is bound to no data set: RowCount="1" gives it a single row, and the cells come from
// the OnBeforePrint handler in main(). RowLevels and ColumnLevels must equal the lengths of the
// paths passed to AddValue, two each, and RowHeaderWidths has one width per row level. Thirty
// columns of 42 plus headers of 40 and 160 make 1460, which fits the band width of 1500.
const QByteArray CrossTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
<TfrxReportPage Name="Page1" PaperWidth="420" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxMasterData Name="MasterData1" Height="40" Top="0" Width="1500" RowCount="1">
<TfrxCrossView Name="Cross" RowLevels="2" ColumnLevels="2" CellWidth="42" RowHeaderWidths="40;160"/>
</TfrxMasterData>
</TfrxReportPage>
</TfrxReport>
)";

// Times the layout and the PDF export separately and returns their sum, which main() holds against
// the limit. The prepared pages stay in AReport afterwards, so the caller can export them again
// without a second layout.
double Run(const char* AName, TfrxReport& AReport, const QString& APdf) {
  QElapsedTimer Timer;
  Timer.start();
  AReport.PrepareReport();
  const double Prepare = Timer.nsecsElapsed() / 1e6;
  Timer.restart();
  TfrxExportToPdf(AReport.PreparedReport(), APdf);
  const double Pdf = Timer.nsecsElapsed() / 1e6;
  std::printf("%-40s pages %4d  prepare %7.1f ms  pdf %7.1f ms  total %7.1f ms\n", AName,
              AReport.PreparedReport().PageCount(), Prepare, Pdf, Prepare + Pdf);
  return Prepare + Pdf;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to run before QApplication is constructed, since that is when Qt chooses its platform
  // plugin. A platform already set in the environment is kept; an unset or empty one becomes
  // "offscreen", so no display is needed.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  // The folder and the files in it are deleted when this object goes out of scope at the end of
  // main(), so it must outlive every export.
  QTemporaryDir Temporary;
  QString Folder = Temporary.path();
  const QStringList Arguments = App.arguments();
  // indexOf gives -1 when the option is absent, and index 0 is the program's own name, hence the
  // test for more than 0. A trailing --keep without a folder is ignored and the temporary folder
  // stays in use.
  if (const int Keep = int(Arguments.indexOf(u"--keep"_s)); Keep > 0 && Keep + 1 < Arguments.size())
    Folder = Arguments[Keep + 1];

  const int RowCount = 10000;
  // The single cursor of the data set: the handlers below capture it by reference. The reports
  // share it, which works because they are prepared one after another and OnFirst rewinds it to
  // the first row.
  int Index = 0;
  TfrxUserDataSet Rows;
  Rows.SetUserName(u"MasterData"_s);
  Rows.OnFirst = [&] { Index = 0; };
  Rows.OnNext = [&] { ++Index; };
  // The end is reached at Index 10000, one past the last row, whose Index is 9999 and whose "N" is
  // 10000.
  Rows.OnCheckEOF = [&](bool& AEof) { AEof = Index >= RowCount; };
  // Rows are computed from Index and never stored, so every report sees the same data.
  // Neighbouring rows share their group values: an object lasts 20 rows and a zone 2500, giving 4
  // zones of 125 objects each, and a zone always ends where an object ends. Object numbers wrap
  // after 97: Index 1939 gives 96, Index 1940 gives 0 again. The last branch serves "Count" with 0
  // to 12; over all rows the counts add up to 59985, a figure to check the report total against.
  Rows.OnGetValue = [&](const QString& AField, QVariant& AValue) {
    if (AField == u"N")
      AValue = Index + 1;
    else if (AField == u"Name")
      AValue = u"Устройство РЗА № %1"_s.arg(Index + 1);
    else if (AField == u"Object")
      AValue = u"ПС 110 кВ «Северная-%1»"_s.arg(Index / 20 % 97);
    else if (AField == u"Zone")
      AValue = u"Зона %1"_s.arg(Index / 2500 + 1);
    else if (AField == u"Date")
      AValue = QDate(2025, 1, 1).addDays(Index % 365);
    else
      AValue = Index % 13;
  };
  // Stays alive after its run because the RTF export below reuses its prepared pages. Rows is
  // declared before the reports, so it is destroyed after them.
  TfrxReport Master;
  Master.LoadFromData(RowsTemplate);
  Master.AddDataSet(&Rows);
  const double MasterTime = Run("master data 10000 rows x 5", Master, Folder + u"/rows.pdf"_s);

  // The spreadsheet and RTF exports of the same rows, on one endless page and on pages.
  {
    // A separate report, because the endless layout has to be chosen before PrepareReport and
    // Master must keep its ordinary pages.
    TfrxReport Endless;
    Endless.LoadFromData(RowsTemplate);
    Endless.AddDataSet(&Rows);
    Endless.SetEndlessPages();
    QElapsedTimer Timer;
    Timer.start();
    Endless.PrepareReport();
    TfrxExportToXlsx(Endless.PreparedReport(), Folder + u"/rows.xlsx"_s);
    // This figure includes the layout, while the RTF one below covers the export alone; the two
    // are not directly comparable. Neither counts towards the exit code.
    std::printf("%-40s prepare and xlsx %7.1f ms\n", "endless 10000 rows x 5", Timer.nsecsElapsed() / 1e6);
    Timer.restart();
    TfrxExportToRtf(Master.PreparedReport(), Folder + u"/rows.rtf"_s);
    std::printf("%-40s rtf %7.1f ms\n", "master data 10000 rows x 5", Timer.nsecsElapsed() / 1e6);
  }

  TfrxReport Groups;
  Groups.LoadFromData(GroupsTemplate);
  Groups.AddDataSet(&Rows);
  const double GroupsTime = Run("groups 10000 rows, 2 levels, 4 totals", Groups, Folder + u"/groups.pdf"_s);

  TfrxReport Cross;
  Cross.LoadFromData(CrossTemplate);
  // Must be assigned before Run, which prepares the report. The handler receives report components
  // of different kinds, so the cast picks out the cross view and leaves the others untouched.
  Cross.OnBeforePrint = [](TfrxReportComponent* AObject) {
    auto* View = dynamic_cast<TfrxCrossView*>(AObject);
    if (!View) return;
    // Adds 60000 values, one for each cell, as no pair of row and column paths repeats. Ten
    // functions share a first-level number (R 0 to 9 give 1, R 1999 gives 200) and three columns
    // share a class (C 29 gives class 10, group 2). The value for R 10, C 5 is 75 % 50 = 25.
    for (int R = 0; R < 2000; ++R)
      for (int C = 0; C < 30; ++C)
        View->AddValue({R / 10 + 1, u"Функция %1"_s.arg(R + 1)},
                       {u"Класс %1"_s.arg(C / 3 + 1), u"Гр. %1"_s.arg(C % 3)}, {(R * 7 + C) % 50});
  };
  const double CrossTime = Run("cross view 2000 x 30", Cross, Folder + u"/cross.pdf"_s);
  // Each report is held to 1000 ms of layout plus PDF on its own; a single slower one makes the
  // exit code 1, so a script can detect it.
  return MasterTime <= 1000 && GroupsTime <= 1000 && CrossTime <= 1000 ? 0 : 1;
}
