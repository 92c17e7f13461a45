// The templates in fr/ against their handlers: every template belongs to a registered handler, which
// serves each data band, chart, cross view, field and variable the template names; and each statistical
// report renders from the fixture through its real template to PDF and to a spreadsheet.

#include "reports/ReportsFixture.h"
#include "reports/ReportRendering.h"

#include "Reports/OVLReportBindingU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Reports/StatReports/OVLAPVStatsReportU.h"
#include "Reports/StatReports/OVLCauseStatsReportU.h"
#include "Reports/StatReports/OVLStatReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/StatReports/OVLStatReportsRegistrationU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"
#include "platform/report/OVLReportPrepared.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Bracketed names that Unserved accepts without asking the handler, since FastReport fills them
// itself. The whole expression is compared, so [Page#] passes, while a bracket holding anything
// besides Page# goes to GetVar and must be served there.
const QStringList KEngineNames{u"Page#"_s, u"TotalPages#"_s, u"Date"_s, u"Time"_s};

// Registers the reports, gives them a small set of cards and keeps their handlers, so the tests
// can take templates and handlers in pairs. The handlers' data is chosen and built in SetUp; a
// test that changes a handler's settings has to put them back before it relies on them again.
class ReportTemplatesTest : public ReportsFixture {
 protected:
  // The order carries weight. The base fixture comes first because the functions, devices and
  // books used below are its own; the reports are registered before their handlers are collected;
  // and the cards and the idle period exist before the data is built, because Build is called on
  // what is there at that moment.
  void SetUp() override {
    ReportsFixture::SetUp();
    // Template paths start from the source tree given at compile time, so the tests read the
    // templates in fr/ of the sources. The root is shared beyond this object, hence the reset in
    // TearDown.
    OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
    // The columns of the reports by voltage class.
    TBaseClassifier::Register<TOVLVoltageClassClassifier>();
    TOVLVoltageClassClassifier::FillDefaultValues();
    // The cause books the distributions walk, with the codes of the wrong card below.
    TBaseClassifier::Register<TOVLStaffCulpabilitys>();
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    auto* culpabilities = ClassifiersController()->Get<TOVLStaffCulpabilitys>();
    auto* operation = OVLNamedItem<TOVLStaffCulpability>(culpabilities->AddRootItem(), u"2"_s, NextID());
    operation->SetName(u"Вина оперативного персонала"_s);
    operation->SetActual(true);
    // The entry takes its short name from Reason, which the НЛ card below receives as its
    // technical reason, so the book and the card agree on the code.
    auto* ageing =
        OVLNamedItem<TOVLTechnicalReason>(ClassifiersController()->Get<TOVLTechnicalReasons>()->AddRootItem(),
                                          Reason->GetShortName(), NextID());
    ageing->SetName(u"Старение аппаратуры"_s);
    ageing->SetActual(true);
    OVLRegisterStatReports();
    OVLRegisterFormReports();
    // Something for every report to count: function cards of each kind on both functions.
    for (const QString& code : {u"П"_s, u"НЛ"_s, u"НО"_s, u"Д"_s, u"??"_s}) {
      // Five codes on two functions give 5 x 2 = 10 cards, each on an event of its own:
      // FunctionA's on 1 April, FunctionB's on 2 April. The detailed archive report's "10 / 10"
      // rests on this number, so a new code here changes the expected texts.
      TOVLFunctionCard* card = FunctionCardOf(Event(Day(2026, 4, 1)), FunctionA, code);
      // Only FunctionA's cards are set to 2, FunctionB's keep the count they were created with.
      // The different counts let a test tell actuations from cards: the П cards are two, their
      // actuations 2 + 1 = 3.
      card->SetActuationCount(2);
      if (code == u"П") card->SetShortCircuit(ShortCircuitOf(card->GetEventCard(), u"ЛЭП"_s, 7, nullptr));
      // The one card in this set-up that is given causes: two organizational ones, Cause and
      // operation, and one technical, Reason. The distributions of causes draw on it, so without
      // it they would have nothing to show.
      if (code == u"НЛ") {
        AddCulpability(card, Cause, DefaultCategory, nullptr);
        AddCulpability(card, operation, DefaultCategory, nullptr);
        card->AddTechnicalReason(Reason);
      }
      FunctionCardOf(Event(Day(2026, 4, 2)), FunctionB, code);
    }
    // A single-phase reclosing that succeeded, and an under-frequency load shedding in "ОЭС Урала" on a
    // card the other reports leave out until corrected.
    Reclosing = NewFunction(DeviceA);
    // Reclosing is not among the functions ChooseEverything selects; the reclosing reports get it
    // separately at the end of SetUp.
    Reclosing->SetSecondEquipmentName(FunctionName.value(u"ОАПВ"_s));
    FunctionCardOf(Event(Day(2026, 4, 3)), Reclosing, u"ПУ"_s)->SetActuationCount(3);
    // The new short name is what the control action reports are expected to print, in the PDF as
    // well as in the sheet.
    RootSystem->SetShortName(u"ОЭС Урала"_s);
    TOVLSecondEquipment* shedding = NewFunction(DeviceA);
    shedding->SetSecondEquipmentName(
        OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"АЧР"_s, NextID()));
    TOVLFunctionCard* shed = FunctionCardOf(Event(Day(2026, 4, 4)), shedding, u"П"_s);
    // Count and capacity differ on purpose of the check: the sheet of TOVLUVPSTableReport is
    // searched for 4 and that of TOVLUVTableReport for 25, so a mix-up of the two would show.
    shed->SetActuationCount(4);
    shed->SetControlActionCapacity(25);
    shed->GetEventCard()->SetNeedCorrect(true);
    // An event recorder idle for a day in April: form 13's coefficient and its idle-period table.
    auto* recorders = OVLNamedItem<TOVLRegistrationGroup>(FGroupsOfFunctions.Add(), u"РАС"_s, NextID());
    auto* recording = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"РАС"_s, NextID());
    recording->SetRegistrationGroup(recorders);
    Recorder = NewDevice(u"Регистратор"_s);
    OVLNewFunction(*Functions, Recorder, recording, {Bus}, NextID());
    auto* idle = static_cast<TOVLIdlePeriod*>(Periods->Add());
    idle->SetID(NextID());
    // The period is tied to the recorder from both sides: here by the panel's ID on the item in
    // Periods, and below by adding the item to the recorder itself. Keep the two in step when
    // changing either.
    idle->SetSecondEquipmentPanelID(Recorder->GetID());
    // Midnight to midnight, exactly 24 hours. The form is expected to print these bounds as
    // "01.04.2026 00:00 - 02.04.2026 00:00".
    idle->SetStartDate(Day(2026, 4, 1, 0));
    idle->SetStopDate(Day(2026, 4, 2, 0));
    Recorder->AddIdlePeriod(idle);
    // The casts give both registries one type, which the braced list needs to be deduced. Handlers
    // then holds the reports of the first registry followed by those of the chart registry.
    // Nothing has to be cleared first, as gtest creates a new fixture object for each test.
    for (TOVLCustomReportController* registry :
         {static_cast<TOVLCustomReportController*>(OVLReportController()),
          static_cast<TOVLCustomReportController*>(OVLChartReportController())})
      for (int i = 0; i < registry->GetCount(); ++i) Handlers.append(registry->GetItem(i));
    for (TOVLReport* handler : Handlers) ChooseEverything(handler->GetReportData());
    // A second pass, because ChooseEverything has just set the functions to FunctionA and
    // FunctionB for all handlers. The test is on the class of the data, not of the report, so a
    // table and a chart over the same kind of data both get Reclosing; the data is built again to
    // take the new choice in.
    for (TOVLReport* handler : Handlers)
      if (ObjectCast<TOVLAPVStatsData>(handler->GetReportData())) {
        handler->GetReportData()->SetSecondEquipments(List({FunctionA, FunctionB, Reclosing}));
        handler->GetReportData()->Build();
      }
  }
  // Undoes SetUp backwards: reports first, then the template root, then the classifiers in reverse
  // order of registration, and the base fixture last, as it was set up first.
  void TearDown() override {
    OVLUnregisterFormReports();
    OVLUnregisterStatReports();
    OVLSetReportTemplateRoot({});
    TBaseClassifier::Unregister<TOVLTechnicalReasons>();
    TBaseClassifier::Unregister<TOVLStaffCulpabilitys>();
    TBaseClassifier::Unregister<TOVLVoltageClassClassifier>();
    ReportsFixture::TearDown();
  }
  // The whole year and every item the fixture has on the pages the reports read, then built.
  void ChooseEverything(TOVLBaseReportData* AData) {
    // The cards are dated 1 to 4 April 2026, well inside the year. The bounds are also expected in
    // print, as "01.01.2026" and "31.12.2026", so a change here has to be carried into the
    // expected texts.
    AData->SetStartDate(Day(2026, 1, 1));
    AData->SetEndDate(Day(2026, 12, 31));
    AData->SetEnergyObjectGroupItems(List({System, First, Second}));
    // The reclosing and the load shedding functions are left out here. That keeps their two events
    // out of the ten the detailed archive report numbers, though SetUp makes twelve in all.
    AData->SetSecondEquipments(List({FunctionA, FunctionB}));
    AData->SetCardViewType(cvFunctionCard);
    AData->SetCardViewItems(List({FunctionA, FunctionB}));
    // The rendering test looks for this name in each spreadsheet it exports.
    AData->SetExecutorName(u"Петров"_s);
    AData->Build();
  }
  // Turns the exception for an unknown dataset into a null pointer, so Unserved can note the name
  // and go on to the next object instead of ending at the first fault. Exceptions of other types
  // still pass through.
  static TfrxUserDataSet* Served(TOVLReport* AHandler, const QString& AName) {
    try {
      return AHandler->GetUserDataSet(AName);
    } catch (const Exception&) {
      return nullptr;
    }
  }
  // What the template names that the handler does not serve, one line each.
  static QStringList Unserved(TOVLReport* AHandler, const QString& AFile) {
    // Walks the objects of the template and checks each by its kind; an object that is no data
    // band, chart, cross view or memo is passed over. An empty list means that everything is
    // served. The callers join the lines and compare them with an empty text, so a failure prints
    // all the faults at once.
    QStringList faults;
    TfrxReport frx;
    frx.LoadFromFile(AFile);
    // Takes the innermost brackets, and a text may hold several: "[Page#] / [TotalPages#]" gives
    // Page# and then TotalPages#.
    static const QRegularExpression bracket(u"\\[([^\\[\\]]+)\\]"_s);
    // Splits a dataset field: Cards."NAME" gives Cards and NAME. Being anchored at both ends, it
    // rejects a longer expression around a field, which is then looked up whole as a variable.
    static const QRegularExpression field(u"^([A-Za-z0-9_]+)\\.\"([^\"]+)\"$"_s);
    for (TfrxReportComponent* object : frx.AllObjects()) {
      const QString name = object->Name();
      // Bands that carry no data, such as headers, fail this condition and match none of the casts
      // below. A RowCount that is missing or not a number reads as 0, so such a band does need a
      // dataset.
      if (auto* band = dynamic_cast<TfrxBand*>(object); band && band->IsData()) {
        // A band with a row count of its own prints without a dataset.
        if (!Served(AHandler, name) && object->Attribute(u"RowCount"_s).toInt() <= 0)
          faults << u"band "_s + name;
      } else if (dynamic_cast<TfrxChartView*>(object)) {
        if (!Served(AHandler, name)) faults << u"chart "_s + name;
      } else if (auto* cross = dynamic_cast<TfrxCrossView*>(object)) {
        // The cross view is really filled, not just looked up by name, so an error while filling
        // counts as a fault too and is listed with its message.
        try {
          AHandler->FillCrossView(cross);
        } catch (const Exception& e) {
          faults << u"cross view "_s + name + u": "_s + e.Message();
        }
      } else if (auto* memo = dynamic_cast<TfrxMemoView*>(object)) {
        for (auto it = bracket.globalMatch(memo->Text()); it.hasNext();) {
          const QString expression = it.next().captured(1);
          const QRegularExpressionMatch dataField = field.match(expression);
          if (dataField.hasMatch()) {
            TfrxUserDataSet* dataSet = Served(AHandler, dataField.captured(1));
            if (!dataSet) {
              faults << u"dataset of "_s + expression;
              continue;
            }
            // A field can only be read on a current row, so the dataset is moved to its first one.
            // An empty dataset is reported as a fault of its own, which is why SetUp has to leave
            // something to count for the reports whose memos name fields.
            dataSet->First();
            if (dataSet->Eof()) {
              faults << u"no row to read "_s + expression;
              continue;
            }
            try {
              // The value itself is dropped; what matters is whether reading it throws.
              dataSet->Value(dataField.captured(2));
            } catch (const Exception& e) {
              faults << u"field "_s + expression + u": "_s + e.Message();
            }
          } else if (!KEngineNames.contains(expression) && !AHandler->GetVar(expression).isValid()) {
            faults << u"variable "_s + expression;
          }
        }
      }
    }
    return faults;
  }

  // A chart picture on the first page, of more than the background's colour.
  static bool HasDrawnChart(TfrxReport& APaged) {
    // Judges by the first image box named "Chart" that holds a picture, and looks at the first
    // page only. Every seventh pixel in both directions is sampled, so a picture of 700 x 350
    // gives 100 x 50 = 5000 points. More than two colours must turn up: a background with lines of
    // a single colour is not taken for a drawn chart.
    const TfrxPreparedReport& prepared = APaged.PreparedReport();
    // Without this check front() would be called on an empty container when nothing was prepared.
    if (prepared.PageCount() == 0) return false;
    for (const TfrxPreparedBox& box : prepared.Pages.front().Boxes) {
      if (box.Kind != TfrxPreparedBox::TKind::Image || box.Name != u"Chart" || !box.Image) continue;
      QSet<QRgb> colours;
      for (int y = 0; y < box.Image->height(); y += 7)
        for (int x = 0; x < box.Image->width(); x += 7) colours.insert(box.Image->pixel(x, y));
      return colours.size() > 2;
    }
    return false;
  }

  // Pointers taken from the two registries; this class does not delete them. They are of use only
  // while the reports stay registered, that is until TearDown.
  QList<TOVLReport*> Handlers;
  TOVLSecondEquipment* Reclosing = nullptr;
  TOVLSecondEquipmentPanel* Recorder = nullptr;
};

// Checks both directions: each template file must have a handler that serves it, and each template
// a handler names must exist in fr/.
TEST_F(ReportTemplatesTest, EveryTemplateInFrIsServedByItsHandler) {
  std::map<QString, TOVLReport*> byFile;
  for (TOVLReport* handler : Handlers) {
    // A handler has two entries, one for the printed form and one for the spreadsheet. The keys
    // are bare file names, matching what entryList returns. When several handlers name the same
    // file, the last one stays and the file is checked against it.
    byFile[QFileInfo(handler->GetFastReportPath()).fileName()] = handler;
    byFile[QFileInfo(handler->GetFastReportXLSPath()).fileName()] = handler;
  }
  const QDir fr(QStringLiteral(OVL_SOURCE_DIR "/fr"));
  const QStringList files = fr.entryList({u"*.fr3"_s}, QDir::Files);
  // Stops here on an empty folder, since the loop over the files would otherwise pass without
  // checking anything.
  ASSERT_FALSE(files.isEmpty());
  // The templates a handler loads for another grouping, checked under that grouping.
  std::map<QString, TOVLReport*> byOwnership;
  for (TOVLReport* handler : Handlers)
    if (ObjectCast<TOVLCauseStatsReport>(handler)) {
      // The path a cause report returns depends on its grouping, so the file name is asked for
      // only after the switch. byFile was filled before it and so holds the names for the grouping
      // the reports had then.
      handler->GetReportData()->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByManagingOrganization);
      byOwnership[QFileInfo(handler->GetFastReportPath()).fileName()] = handler;
      EXPECT_EQ(Unserved(handler, fr.filePath(QFileInfo(handler->GetFastReportPath()).fileName()))
                    .join(u'\n')
                    .toStdString(),
                "");
      // Sets the grouping by enterprise again, because the loop below checks the same handlers
      // against their other templates.
      handler->GetReportData()->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    }
  for (const QString& file : files) {
    // Already checked above, under the grouping it belongs to.
    if (byOwnership.count(file) > 0) continue;
    const auto found = byFile.find(file);
    if (found == byFile.end()) {
      // Records the failure and goes on, so one run names all the templates without a handler.
      ADD_FAILURE() << file.toStdString() << " belongs to no registered handler";
      continue;
    }
    EXPECT_EQ(Unserved(found->second, fr.filePath(file)).join(u'\n').toStdString(), "") << file.toStdString();
  }
  // The opposite direction: a handler may name a template the folder does not have, which the loop
  // over the files cannot notice.
  for (const auto& [file, handler] : byFile)
    EXPECT_TRUE(files.contains(file))
        << handler->ClassName().toStdString() << " has no template " << file.toStdString();
}

TEST_F(ReportTemplatesTest, TheReportPagesStandInTheReportsGroupInTheirOrder) {
  QStringList names;
  const TOVLPageFormController* pages = OVLPageFormController();
  // The pages are taken in the controller's own order and not sorted here. One comparison thus
  // covers the order, the sort numbers and the names. The numbers are not positions: the expected
  // list has no 14, so its 31 pages end at 32.
  for (int i = 0; i < pages->GetPagesClassesCount(); ++i)
    if (pages->GetPageClass(i)->GroupClass == TOVLReportsPageFormGroup::ClassInfo())
      names << QString::number(pages->GetPageClass(i)->SortOrder) + u' ' + pages->GetPageClass(i)->Name;
  EXPECT_EQ(names.join(u'\n').toStdString(),
            QStringList(
                {u"1 Количество повреждений оборудования"_s,
                 u"2 Показатели работы устройств"_s,
                 u"3 Показатели работы АПВ"_s,
                 u"4 Распределение организационных причин неправильной работы устройств (комплексов) VOR"_s,
                 u"5 Распределение технических причин неправильной работы устройств (комплексов) VOR"_s,
                 u"6 Показатели функционирования отдельных устройств"_s,
                 u"7 Распределение показателей организационных причин неправильной работы VOR по классам "
                 u"напряжения"_s,
                 u"8 Распределение показателей технических причин неправильной работы VOR по классам "
                 u"напряжения"_s,
                 u"9 Распределение показателей организационных причин неправильной работы VOR по "
                 u"устройствам (комплексам) VOR"_s,
                 u"10 Распределение показателей технических причин неправильной работы VOR по устройствам "
                 u"(комплексам) VOR"_s,
                 u"11 Показатели функционирования отдельных устройств (комплексов) VOR и реализованных в них "
                 u"функций VOR"_s,
                 u"12 Справка по архиву (таблица)"_s,
                 u"13 Справка по архиву (описание событий)"_s,
                 u"15 Распределение оснащенности устройствами (комплексами) VOR, функциями VOR по классам "
                 u"напряжения"_s,
                 u"16 Форма №17-энерго"_s,
                 u"17 Форма №18-энерго"_s,
                 u"18 Объем управляющих воздействий"_s,
                 u"19 Объем управляющих воздействий (диаграмма по ОЭС)"_s,
                 u"20 Количество устройств и реализованных в них функций VOR"_s,
                 u"21 Данные технического учета"_s,
                 u"22 Результаты анализа функционирования"_s,
                 u"23 Коэффициенты готовности устройств режимной автоматики, устройств РАС, СМПР, ОМП "
                 u"(Кготовн)"_s,
                 u"24 Показатели работы функций и устройств VOR (К1)"_s,
                 u"25 Показатели общей надежности устройств VOR (R)"_s,
                 u"26 Показатели надежности срабатывания устройств VOR (D)"_s,
                 u"27 Показатели надежности несрабатывания устройств VOR (S)"_s,
                 u"28 Усредненное число срабатываний функций VOR, реализованных в устройствах VOR (f1, f2, "
                 u"f3)"_s,
                 u"29 Усредненное число срабатываний устройств VOR в зависимости от использованной "
                 u"элементной базы (f4, f5, f6, f7)"_s,
                 u"30 Распределение показателей работы устройств VOR по типам устройств VOR"_s,
                 u"31 Распределение случаев неправильной работы устройств VOR по видам организационных "
                 u"причин и типам устройств VOR"_s,
                 u"32 Распределение случаев неправильной работы устройств VOR по видам технических причин "
                 u"и типам устройств VOR"_s})
                .join(u'\n')
                .toStdString());
}

// Each case prepares its report through the template twice, paged for the PDF and, if a sheet is
// expected, endless for the spreadsheet. Both files are then read back with command-line tools, so
// the checks look at what was really written and not at the prepared pages.
TEST_F(ReportTemplatesTest, EachStatisticalReportRendersToPdfAndSpreadsheet) {
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  // Report is the class name a handler is found by, and all of PdfTexts must appear in the PDF. An
  // empty SheetText ends the case before the spreadsheet, so the 0 that stands after it in the
  // chart rows is never looked at; beside a SheetText, 0 is a real count to be found.
  struct TCase {
    const char* Report;
    QStringList PdfTexts;
    QString SheetText;
    int SheetNumber;  // a count the table prints, as a number cell; -1: none
  };
  // Asked from the function and not written out, so the expected text follows the fixture's names.
  const QString functionA = OVLGetDisplayText(FunctionA);
  // Some of the numbers lead straight back to SetUp: 7 is the count passed to ShortCircuitOf, 25
  // the capacity of the load shedding and 4 its actuations. Change them together.
  const TCase cases[] = {
      {"TOVLSecondEquipmentStatsReport",
       {u"Показатели работы устройств"_s, u"Свердл"_s, u"ПС-1"_s, u"Итого"_s, u"Петров"_s,
        u"по территории"_s},
       u"ПС-1"_s,
       10},
      {"TOVLIndividualSecondEquipmentStatsReport",
       {u"Показатели функционирования отдельных устройств"_s, functionA, u"Итого"_s},
       functionA,
       10},
      {"TOVLExtendedSecondEquipmentStatsReport",
       {u"Показатели функционирования отдельных устройств (комплексов)"_s, functionA,
        u"Начальная дата: 01.01.2026"_s, u"Петров"_s},
       functionA,
       8},
      {"TOVLShortCircuitCountReport",
       {u"Количество повреждений оборудования"_s, u"Свердл"_s, u"ПС-1"_s, u"Итого"_s, u"Петров"_s},
       u"ПС-1"_s,
       7},
      {"TOVLAPVStatsReport",
       {u"Показатели работы АПВ"_s, u"Свердл"_s, u"ПС-1"_s, u"Л-1"_s, u"Итого"_s, u"Петров"_s},
       u"Л-1"_s,
       1},
      {"TOVLUVTableReport",
       {u"Объем управляющих воздействий"_s, u"АЧР"_s, u"ОЭС Урала"_s, u"Петров"_s, u"01.01.2026"_s},
       u"ОЭС Урала"_s,
       25},
      {"TOVLUVPSTableReport", {u"Объем управляющих воздействий"_s, u"ОЭС Урала"_s}, u"ОЭС Урала"_s, 4},
      {"TOVLSecondEquipmentStatsChartReport", {u"Показатели работы устройств"_s, u"01.01.2026"_s}, {}, 0},
      {"TOVLAPVStatsChartReport", {u"Показатели работы АПВ"_s}, {}, 0},
      {"TOVLUVChartReport", {u"Объем управляющих воздействий"_s}, {}, 0},
      {"TOVLUVPSChartReport", {u"Объем управляющих воздействий (диаграмма по ОЭС)"_s}, {}, 0},
      {"TOVLShortCircuitCountChartReport", {u"Количество повреждений оборудования"_s}, {}, 0},
      {"TOVLIndividualSecondEquipmentStatsChartReport", {u"Показатели функционирования"_s}, {}, 0},
      {"TOVLExtendedSecondEquipmentStatsChartReport", {u"Показатели функционирования"_s}, {}, 0},
      {"TOVLStaffCulpabilityStatsChartReport",
       {u"Распределение организационных причин неправильной работы устройств (комплексов) VOR"_s,
        u"Группировка по территории"_s},
       {},
       0},
      {"TOVLTechnicalReasonStatsChartReport",
       {u"Распределение технических причин"_s, u"31.12.2026"_s},
       {},
       0},
      {"TOVLStaffCulpabilityByVoltageChartReport",
       {u"Распределение показателей организационных причин неправильной работы VOR по классам напряжения"_s,
        u"оборудования, на котором произошло событие"_s},
       {},
       0},
      {"TOVLTechnicalReasonByVoltageChartReport",
       {u"технических причин"_s, u"по классам напряжения"_s},
       {},
       0},
      {"TOVLStaffCulpabilityBySecondEquipmentChartReport",
       {u"Распределение показателей организационных причин неправильной работы VOR по устройствам"_s,
        u"Распределение по функциям устройств VOR"_s},
       {},
       0},
      {"TOVLTechnicalReasonBySecondEquipmentChartReport",
       {u"технических причин неправильной работы VOR по устройствам"_s, u"по функциям устройств VOR"_s},
       {},
       0},
      // 3 right actuations: two of the П card of FunctionA, one of FunctionB's.
      {"TOVLEventCardTableReport",
       {u"Справка по архиву (таблица)"_s, u"Итого по оценкам срабатываний"_s, u"Старение"_s, u"Петров"_s},
       u"Старение"_s,
       3},
      // Every one of the ten events lists its card; the item numbers count them once in print and export.
      {"TOVLEventCardDetailReport",
       {u"Справка по архиву (описание событий)"_s, u"1 / 10"_s, u"10 / 10"_s},
       u"10 / 10"_s,
       -1},
      {"TOVLStaffCulpabilityStatsReport",
       {u"Распределение организационных причин неправильной работы устройств (комплексов) VOR"_s, u"Свердл"_s,
        u"Всего по таблице:"_s, u"Петров"_s},
       u"Всего по таблице:"_s,
       -1},
      {"TOVLTechnicalReasonStatsReport",
       {u"Распределение технических причин"_s, u"ПС-1"_s, u"Всего по новым кодам:"_s, u"Петров"_s},
       u"ПС-1"_s,
       -1},
      {"TOVLStaffCulpabilityByVoltageReport",
       {u"Распределение показателей организационных причин"_s, u"500 кВ"_s, u"Без класса"_s, u"Петров"_s},
       u"500 кВ"_s,
       -1},
      {"TOVLTechnicalReasonByVoltageReport",
       {u"по классам напряжения"_s, u"3-35 кВ"_s, u"Всего:"_s},
       u"3-35 кВ"_s,
       -1},
      // The books it counts by are not registered here: its cross views stay empty around the texts.
      // The fixture's devices name no factory type: the tables stand empty around their texts.
      {"TOVLPanelStatsByPanelNameReport",
       {u"Распределение показателей работы устройств VOR по типам устройств VOR"_s, u"01.01.2026"_s},
       {},
       -1},
      {"TOVLPanelStaffCulpabilityByPanelNameReport", {u"организационных причин"_s, u"31.12.2026"_s}, {}, -1},
      {"TOVLPanelTechnicalReasonByPanelNameReport", {u"технических причин"_s}, {}, -1},
      // Without a grouping view the readiness table prints its heads only; the idle periods list the
      // recorder.
      {"TOVLForm13Report",
       {u"Коэффициенты готовности устройств режимной автоматики"_s, u"Коэффициенты готовности"_s, u"АРЧМ"_s,
        u"РАСП*"_s, u"Периоды простоя устройств"_s, u"1 Регистратор"_s,
        u"01.04.2026 00:00 - 02.04.2026 00:00"_s, u"Петров"_s},
       u"01.04.2026 00:00 - 02.04.2026 00:00"_s,
       1},
      {"TOVLEnergyObjectEquipmentReport",
       {u"Распределение оснащенности устройствами (комплексами) VOR"_s, u"Петров"_s},
       u"Петров"_s,
       -1},
      // Without the registered books of energy objects and equipment only the chosen items' rows, at 0.
      {"TOVLSEPanelCountReport",
       {u"Количество устройств и реализованных в них функций VOR"_s,
        u"за период с 01.01.2026 по 31.12.2026"_s, u"1 Свердл"_s, u"1.1 ПС-1"_s, u"Итого"_s, u"Петров"_s},
       u"ПС-2"_s,
       0}};
  // Holds the exported files, named after the report class so that they do not overwrite one
  // another, and removes them when the test ends.
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    // Adds the report's name to any failure in this round, as the messages below do not all carry
    // it.
    SCOPED_TRACE(c.Report);
    TOVLReport* handler = nullptr;
    for (TOVLReport* candidate : Handlers)
      if (candidate->ClassName() == QLatin1StringView(c.Report)) handler = candidate;
    // Ends the whole test, not just this case, because the handler is used right after it.
    ASSERT_NE(handler, nullptr);
    TfrxReport paged;
    OVLPrepareThroughTemplate(handler, paged, false);
    const QString pdf = dir.filePath(QLatin1StringView(c.Report) + u".pdf"_s);
    TfrxExportToPdf(paged.PreparedReport(), pdf);
    // The option -layout keeps table cells of one row on one line, and simplified() turns each run
    // of spaces and line breaks into a single space. That is how a row number and a name in
    // neighbouring columns can be expected as "1 Регистратор".
    const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
    for (const QString& expected : c.PdfTexts)
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
    if (ObjectCast<TOVLStatChartReport>(handler)) {
      EXPECT_TRUE(HasDrawnChart(paged)) << "no chart drawn";
    }
    if (c.SheetText.isEmpty()) continue;

    // A fresh report object, so nothing of the paged preparation is carried into the spreadsheet.
    TfrxReport endless;
    OVLPrepareThroughTemplate(handler, endless, true);
    const QString xlsx = dir.filePath(QLatin1StringView(c.Report) + u".xlsx"_s);
    TfrxExportToXlsx(endless.PreparedReport(), xlsx);
    // An xlsx file is a zip archive, and the option -p writes a member of it to the output. The
    // texts stand in the shared strings, while a text cell of the sheet holds only an index into
    // them; so texts are looked for here and numbers in the sheet.
    const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    const QString sheet = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    EXPECT_TRUE(strings.contains(c.SheetText)) << strings.toStdString();
    EXPECT_TRUE(strings.contains(u"Петров"_s)) << "the executor stays in the spreadsheet";
    if (c.SheetNumber < 0) continue;
    // Counts are number cells, not texts.
    const QRegularExpression number(
        u"<c r=\"[A-Z]+[0-9]+\"(?![^>]*t=\"s\")[^>]*><v>%1</v>"_s.arg(c.SheetNumber));
    // The pattern refuses cells marked t="s", whose value is a string index. For 10 it takes <c
    // r="D7" s="3"><v>10</v> but not <c r="D7" t="s"><v>10</v>, and not 110 either, as the whole
    // value must match. Any cell of the sheet will do; its position is not checked.
    EXPECT_TRUE(number.match(sheet).hasMatch()) << sheet.toStdString();
  }
}

}  // namespace
