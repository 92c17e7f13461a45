// The forms 17-энерго, 18-энерго and 12B: their cells on the cases of the forms, the rows of 12B with their
// percents and K1, and each form through its real template to PDF (18-энерго also through its spreadsheet
// template).

#include "reports/FormReportsFixture.h"
#include "reports/ReportRendering.h"

#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Reports/FormReports/OVLEnergoReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A case starts with NewCase, which makes a fresh energy object. Equipment, Function and Card then
// build on it, and Prepare or Build12B chooses that object alone. What earlier cases left in the
// lists stays there but lies outside the choice, so several cases can share one test and one
// handler.
class EnergoFormsTest : public FormReportsFixture {
 protected:
  void SetUp() override {
    FormReportsFixture::SetUp();
    // The templates are read from the source tree, and the root is cleared again in TearDown
    // because it is set outside the test object.
    OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
    OVLRegisterFormReports();
    // A root group of its own, so equipment in it is not on a line. Overhead in contrast is a
    // child of Line110 and has to be recognised as a line through its parent.
    Busbars = OVLNamedItem<TOVLEquipmentGroup>(FGroups.AddRootItem(), u"СШ"_s, NextID());
    Overhead = OVLNamedItem<TOVLEquipmentGroup>(Line110->AddChild(), u"ВЛ 2 цепи"_s, NextID());
    BuildView();
  }
  void TearDown() override {
    OVLUnregisterFormReports();
    OVLSetReportTemplateRoot({});
    FormReportsFixture::TearDown();
  }
  // Returns the instance the controller holds for this class. It is the same object on each call
  // within a test, so it must not be deleted and pointers to it can be compared.
  template <class T>
  T* Handler() {
    return static_cast<T*>(OVLReportController()->GetItemByClass(T::ClassInfo()));
  }

  // The fixture's 110 and 220 kV, else a new level of that unit.
  TOVLVoltageClassifierItem* Voltage(double AValue, const QString& AUnit = u"кВ"_s) {
    // The unit is part of the key, so 10 кВ and 10 В are kept as two levels. Asking again for a
    // level returns the one already made instead of adding a duplicate to the book.
    const QString key = QString::number(AValue) + AUnit;
    if (TOVLVoltageClassifierItem* found = FVoltageOf.value(key)) return found;
    TOVLVoltageClassifierItem* voltage = nullptr;
    if (AUnit == u"кВ" && (AValue == 110 || AValue == 220)) {
      voltage = AValue == 110 ? Kv110 : Kv220;
    } else {
      voltage = static_cast<TOVLVoltageClassifierItem*>(FVoltages.Add());
      voltage->SetVoltageUnit(AUnit);
      voltage->SetVoltageValue(AValue);
      voltage->SetID(NextID());
    }
    FVoltageOf.insert(key, voltage);
    return voltage;
  }
  // Equipment of that group and voltage on the case's energy object.
  TOVLPrimaryEquipment* Equipment(TOVLEquipmentGroup* AGroup, TOVLVoltageClassifierItem* AVoltage) {
    // The equipment is tied to the current Object, so NewCase has to come first.
    return OVLNewEquipment(Equipments, u"О-"_s + QString::number(NextID()), AGroup, AVoltage, {Object},
                           NextID());
  }
  // Keyed by short name and registration group together: "ТАПВ1/СА" is created once and reused by
  // the many cases that name it, while the same short name in another group would be a separate
  // entry.
  TOVLSecondEquipmentName* Name(const QString& AShortName, const QString& ARegGroup) {
    const QString key = AShortName + u'/' + ARegGroup;
    if (TOVLSecondEquipmentName* found = FNameOf.value(key)) return found;
    auto* name = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), AShortName, NextID());
    name->SetRegistrationGroup(StandardOf(ARegGroup)->GetRegistrationGroup());
    FNameOf.insert(key, name);
    return name;
  }
  // A function of a new device on the case's energy object.
  TOVLSecondEquipment* Function(TOVLSecondEquipmentName* AName, TOVLPrimaryEquipment* AnEquipment) {
    // Each call makes a new device, so two calls with the same name and equipment give two
    // functions to count.
    return OVLNewFunction(*Functions, DeviceOn(u"У-"_s + QString::number(NextID()), Object), AName,
                          {AnEquipment}, NextID());
  }
  // The event gets the function's first equipment unless another is given, so the function needs
  // at least one. The forms place a card by the equipment of its event, and without this step it
  // would reach no cell.
  TOVLFunctionCard* Card(TOVLSecondEquipment* AFunction, const QString& AnEstimation, int ACount = 1,
                         TOVLPrimaryEquipment* AnEquipment = nullptr) {
    TOVLFunctionCard* card = FunctionCard(AFunction, AnEstimation);
    card->SetActuationCount(ACount);
    card->GetEventCard()->SetPrimaryEquipment(AnEquipment ? AnEquipment
                                                          : AFunction->GetPrimaryEquipmentItems(0));
    return card;
  }
  // A new energy object that alone is chosen by the next Prepare.
  void NewCase() {
    Object = NewObjectIn(u"ПС-"_s + QString::number(NextID()), System);
    // The view was built before the new object existed, so it is built again before Prepare hands
    // it to the report.
    BuildView();
  }
  // The year, the case's energy object, the fixture's execution and factory name; then the form gathers and
  // builds as the report page does.
  void Prepare(TOVLReport* AHandler, std::initializer_list<TBaseClassifierItem*> ANames = {}) {
    // This cast limits Prepare to the handlers of 17-энерго and 18-энерго. 12B goes through
    // Build12B, which uses the base data class.
    auto* data = static_cast<TOVLEnergoReportData*>(AHandler->GetReportData());
    data->SetStartDate(Day(2026, 1, 1, 0));
    data->SetEndDate(Day(2026, 12, 31, 0));
    data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    data->SetHierarchyView(&View);
    // Before the first NewCase there is no Object, and the fixture's First is chosen instead.
    data->SetEnergyObjectGroupItems(List({Object ? static_cast<TBaseClassifierItem*>(Object) : First}));
    data->SetExecutions(List({Execution}));
    static_cast<TOVLBaseReportData*>(data)->SetPanelNames(List({PanelName}));
    data->SetPanelNames(List({PanelName}));
    data->SetSENames(List(ANames));
    data->SetExecutorName(u"Петров"_s);
    data->SetManagerName(u"Сидоров"_s);
    data->SetOrganizationName(u"ПАО Энерго"_s);
    // The gathering has to come before Build, which counts what was gathered.
    AHandler->OnBeforeBuild();
    data->Build();
  }
  // The cells of the form that count something, as "name=value".
  static QStringList NonZero(TOVLReport* AHandler, const QStringList& ANames) {
    QStringList cells;
    for (const QString& name : ANames)
      if (const QString value = AHandler->GetVar(name).toString(); value != u"0")
        cells << name + u'=' + value;
    return cells;
  }

  TOVLEquipmentGroup* Busbars = nullptr;
  TOVLEquipmentGroup* Overhead = nullptr;
  // Null until the first NewCase, then the energy object of the current case.
  TOVLEnergyObject* Object = nullptr;
  QHash<QString, TOVLVoltageClassifierItem*> FVoltageOf;
  QHash<QString, TOVLSecondEquipmentName*> FNameOf;
};

// ---- 17-энерго
// -------------------------------------------------------------------------------------------------

TEST_F(EnergoFormsTest, Form17CountsActuationsByGroupAndEstimation) {
  auto* handler = Handler<TOVL17EnergoReport>();
  NewCase();
  TOVLPrimaryEquipment* line = Equipment(Line110, Kv110);
  // In part A the first digit is the group, 1 for РЗ and 2 for СА, and the second the column:
  // column 1 counts functions, column 2 the right actuations. The ПУ card with 3 gives A22=3. The
  // Д card with 2 shows in row 13 of part B, as B131=2.
  Card(Function(Name(u"АПВ-1"_s, u"СА"_s), line), u"ПУ"_s, 3);
  Card(Function(Name(u"ДЗ-1"_s, u"РЗ"_s), line), u"Д"_s, 2);
  Prepare(handler);
  EXPECT_EQ(NonZero(handler, TOVL17EnergoData::Cells().Names()).join(u' ').toStdString(),
            "A11=1 A21=1 A22=3 B131=2");
  EXPECT_EQ(TOVL17EnergoData::Cells().Names().size(), 60);
  // Form 17 answers a name that is none of its cells with an invalid value.
  for (const char* name : {"A18", "B14", "A41", "B141", "NoData2"})
    EXPECT_FALSE(handler->GetVar(QString::fromUtf8(name)).isValid()) << name;
}

TEST_F(EnergoFormsTest, Form17CountsOnlyCardsOnEquipmentOfSixKiloVoltsAndAbove) {
  auto* handler = Handler<TOVL17EnergoReport>();
  struct TCase {
    double Value;
    const char* Unit;
    int Counted;
  };
  // 6 кВ is the lowest level that counts. The case of 10 В has a larger number but the wrong unit,
  // so it shows that the unit is checked as well as the value.
  const TCase cases[] = {{5, "кВ", 0}, {10, "В", 0}, {6, "кВ", 2}, {110, "кВ", 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    NewCase();
    TOVLPrimaryEquipment* equipment = Equipment(Line110, Voltage(c.Value, QString::fromUtf8(c.Unit)));
    Card(Function(Name(u"ДЗ-2"_s, u"РЗ"_s), equipment), u"П"_s, 2);
    Prepare(handler);
    // A12 follows the equipment of the event and A11 that of the function. Here both are the same
    // equipment, so the two cells appear or vanish together.
    EXPECT_EQ(handler->GetVar(u"A12"_s).toInt(), c.Counted);
    EXPECT_EQ(handler->GetVar(u"A11"_s).toInt(), c.Counted ? 1 : 0) << "the function's own voltage";
  }
}

TEST_F(EnergoFormsTest, Form17CountsAFunctionStillInServiceAfterTheEndDate) {
  auto* handler = Handler<TOVL17EnergoReport>();
  NewCase();
  TOVLSecondEquipmentName* name = Name(u"ДЗ-3"_s, u"РЗ"_s);
  TOVLPrimaryEquipment* line = Equipment(Line110, Kv110);
  // The end date Prepare sets is 31 December at hour 0, yet a function stopped at 10 on that day
  // is not counted as in service. The one stopped on 1 January and the one without a stop date
  // make the 2.
  Function(name, line)->SetStopDate(Day(2026, 12, 31, 10));
  Function(name, line)->SetStopDate(Day(2027, 1, 1, 10));
  Function(name, line);
  Prepare(handler, {name});
  EXPECT_EQ(handler->GetVar(u"A11"_s).toInt(), 2);
  TfrxCrossView cross;
  // The levels are set before filling. The grid then starts with two header lines, and each row
  // begins with its text and its number, so the first row of values is the third line.
  cross.SetRowLevels(2);
  cross.SetColumnLevels(2);
  handler->FillCrossView(&cross);
  const QStringList lines = TfrxCrossGrid(cross).ToLines();
  // Guards the access to the third line just below.
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[2].contains(u"Количество устройств на конец года | 01 | 2"_s))
      << lines.join(u'\n').toStdString();
}

TEST_F(EnergoFormsTest, Form17CountsACardOncePerRowOfItsCulpabilityCodes) {
  auto* handler = Handler<TOVL17EnergoReport>();
  NewCase();
  // Both codes belong to row 03. Counting per code would give B31=4; counting the card once per
  // row gives its 2 actuations.
  TOVLFunctionCard* card = Card(Function(Name(u"ДЗ-4"_s, u"РЗ"_s), Equipment(Line110, Kv110)), u"НЛ"_s, 2);
  for (const QString& code : {u"211"_s, u"212"_s})
    AddCulpability(card, OVLNamedItem<TOVLStaffCulpability>(FCauses.AddRootItem(), code, NextID()),
                   DefaultCategory, nullptr);
  Prepare(handler);
  // Leaves out part A, where the same card also counts as a function and as wrong actuations.
  const QStringList partTwo = TOVL17EnergoData::Cells().Names().filter(QRegularExpression(u"^B"_s));
  // Rows 01 (all of 02 to 04), 03 (211, 212), 12 (211) and 13 (НЛ).
  EXPECT_EQ(NonZero(handler, partTwo).join(u' ').toStdString(), "B11=2 B31=2 B121=2 B131=2");
}

TEST_F(EnergoFormsTest, Form17GivesAStandardFunctionOfUsaAColumnButNoCell) {
  auto* handler = Handler<TOVL17EnergoReport>();
  NewCase();
  TOVLSecondEquipmentName* usa = Name(u"УСА-1"_s, u"УСА"_s);
  Card(Function(usa, Equipment(Line110, Kv110)), u"П"_s, 1);
  Prepare(handler, {usa});
  // Neither the function nor its card may raise a cell, since УСА has no line in the form. The
  // cross view below is driven by the chosen names and does show them.
  EXPECT_EQ(NonZero(handler, TOVL17EnergoData::Cells().Names()).join(u' ').toStdString(), "");
  TfrxCrossView cross;
  cross.SetRowLevels(2);
  cross.SetColumnLevels(2);
  handler->FillCrossView(&cross);
  EXPECT_TRUE(cross.Visible());
  const QStringList lines = TfrxCrossGrid(cross).ToLines();
  EXPECT_TRUE(lines.join(u'\n').contains(u"УСА-1"_s));
  EXPECT_TRUE(lines.join(u'\n').contains(u"Случаи работы \"правильно\" | 02 | 1"_s))
      << lines.join(u'\n').toStdString();
  // Empty because the cross view has something to show; the next test has the opposite case.
  EXPECT_EQ(handler->GetVar(u"NoData"_s).toString(), QString());
}

TEST_F(EnergoFormsTest, Form17WithoutChosenNamesHidesItsCrossViewButCounts) {
  auto* handler = Handler<TOVL17EnergoReport>();
  NewCase();
  Card(Function(Name(u"ДЗ-5"_s, u"РЗ"_s), Equipment(Line110, Kv110)), u"НО"_s, 1);
  Prepare(handler);
  TfrxCrossView cross;
  // Without chosen names there are no columns, so the handler hides the view and puts no values in
  // it. NoData speaks for this view alone, as the cells are still counted.
  handler->FillCrossView(&cross);
  EXPECT_FALSE(cross.Visible());
  EXPECT_TRUE(cross.Values().empty());
  EXPECT_EQ(handler->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  // One НО raises its own column 6 and also column 3, the sum of the wrong actuations.
  EXPECT_EQ(handler->GetVar(u"A16"_s).toInt(), 1);
  EXPECT_EQ(handler->GetVar(u"A13"_s).toInt(), 1);
  EXPECT_EQ(handler->GetVar(u"Manager"_s).toString(), u"Сидоров"_s);
  EXPECT_EQ(handler->GetVar(u"Предприятие"_s).toString(), u"ПАО Энерго"_s);
}

// ---- 18-энерго
// -------------------------------------------------------------------------------------------------

TEST_F(EnergoFormsTest, Form18AnswersEachOfItsCellsAndNothingElse) {
  auto* handler = Handler<TOVL18EnergoReport>();
  NewCase();
  Prepare(handler);
  const QStringList names = TOVL18EnergoCells::Cells().Names();
  EXPECT_EQ(names.size(), 137);
  // Block A is the irregular one: the two-shot kinds have no column 5 or 6, ОАПВ only 3, 4, 5 and 9.
  EXPECT_EQ(names.filter(QRegularExpression(u"^A([4-9]|10)"_s)).join(u' ').toStdString(),
            "A41 A42 A43 A44 A47 A48 A49 A51 A52 A53 A54 A57 A58 A59 A61 A62 A63 A64 A67 A68 A69 A71 A72 A73 "
            "A74 A77 A78 A79 A83 A84 A85 A89 A93 A94 A95 A99 A103 A104 A105 A109");
  // Nothing was added to the new object, so each cell must exist and read "0" rather than be
  // empty. NonZero depends on that.
  for (const QString& name : names) EXPECT_EQ(handler->GetVar(name).toString(), u"0"_s) << name.toStdString();
  // Form 18 answers an unknown name with an empty string, a valid value, where form 17 gives an
  // invalid one. A45 and A86 are among the gaps of block A.
  for (const char* name : {"A45", "A86", "A16x", "NoData", "D75", "C12"})
    EXPECT_EQ(handler->GetVar(QString::fromUtf8(name)), QVariant(QString())) << name;
  // Every name the two templates print is a cell or a header text.
  const QStringList header{u"Date1"_s,      u"Date2"_s,           u"Executor"_s,     u"ExecutorPhone"_s,
                           u"Manager"_s,    u"Предприятие"_s,     u"Министерство"_s, u"Адрес"_s,
                           u"Получатель"_s, u"Адрес получателя"_s};
  // Each name is tested for being known, and the size is compared afterwards. As a set holds a
  // name once, both together prove that the templates print all 137 cells and the 10 header texts
  // and nothing else.
  for (const QString& path : {handler->GetFastReportPath(), handler->GetFastReportXLSPath()}) {
    QFile file(OVLReportTemplateFile(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QSet<QString> printed;
    for (auto it = QRegularExpression(u"\\[([^\\[\\]]+)\\]"_s).globalMatch(text); it.hasNext();)
      printed.insert(it.next().captured(1));
    for (const QString& name : printed)
      EXPECT_TRUE(names.contains(name) || header.contains(name)) << name.toStdString();
    EXPECT_EQ(printed.size(), 137 + header.size()) << path.toStdString();
  }
}

TEST_F(EnergoFormsTest, Form18CountsAFunctionByKindLineAndVoltageClass) {
  auto* handler = Handler<TOVL18EnergoReport>();
  struct TCase {
    const char* Name;
    const char* RegGroup;
    int Group;  // 0 overhead line, 1 a group below "ВЛ", 2 busbars
    double Kv;
    const char* Cells;
  };
  // On a line the voltage picks the column: 10 кВ gives 1, 20 gives 2, 110 and 154 give 3, 330
  // gives 4, 400 and above 5. Away from a line, Ш, Т and no suffix give 6, 7 and 8. Column 9 is
  // the total, and 600 кВ falls in no class and shows there alone. ТАПВ1-ПА lands in D71, so the
  // registration group outweighs the start of the name.
  const TCase cases[] = {
      {"ТАПВ1 Ш", "СА", 2, 110, "A16=1 A19=1"}, {"ТАПВ1 Т", "СА", 2, 220, "A17=1 A19=1"},
      {"ТАПВ1", "СА", 2, 35, "A18=1 A19=1"},    {"ТАПВ1", "СА", 0, 110, "A13=1 A19=1"},
      {"ТАПВ1", "СА", 0, 154, "A13=1 A19=1"},   {"ТАПВ1", "СА", 0, 330, "A14=1 A19=1"},
      {"ТАПВ1", "СА", 0, 400, "A15=1 A19=1"},   {"ТАПВ1", "СА", 0, 750, "A15=1 A19=1"},
      {"ТАПВ1", "СА", 0, 600, "A19=1"},         {"ТАПВ1", "СА", 1, 10, "A11=1 A19=1"},
      {"ТАПВ2", "СА", 0, 20, "A42=1 A49=1"},    {"ОАПВ-1", "СА", 0, 500, "A85=1 A89=1"},
      {"ТАПВ1-ПА", "ПА", 0, 110, "D71=1"},      {"ЧАПВ", "СА", 0, 110, "C21=1"},
      {"АВР ТСН", "СА", 2, 6, "B14=1 B18=1"},   {"АВР", "СА", 2, 6, "B17=1 B18=1"},
      {"АОПЧ-2", "ПА", 0, 110, "D31=1"},        {"ЗАЩ-ПА", "ПА", 0, 110, "D71=1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Kv));
    NewCase();
    TOVLEquipmentGroup* group = c.Group == 0 ? Line110 : c.Group == 1 ? Overhead : Busbars;
    // No cards are made here, so any cell that is not zero is a count of functions.
    Function(Name(QString::fromUtf8(c.Name), QString::fromUtf8(c.RegGroup)), Equipment(group, Voltage(c.Kv)));
    Prepare(handler);
    EXPECT_EQ(NonZero(handler, TOVL18EnergoCells::Cells().Names()).join(u' ').toStdString(), c.Cells);
  }
}

TEST_F(EnergoFormsTest, Form18CountsActuationsByEstimationOnTheEventsEquipment) {
  auto* handler = Handler<TOVL18EnergoReport>();
  struct TCase {
    const char* Name;
    const char* RegGroup;
    const char* Estimation;
    double Kv;
    const char* Unit;
    const char* Cells;
  };
  // Each case has one function and three actuations, so a 1 is the function and a 3 the card. НЛ
  // and НИ both lead to N1 and C24, while НО leads to other cells. ПУ2 counts as successful just
  // as ПУ does. At 10 В even the function is left out.
  const TCase cases[] = {
      {"ЧАПВ", "СА", "НЛ", 110, "кВ", "N1=3 C21=1 C24=3"},
      {"ЧАПВ", "СА", "НИ", 110, "кВ", "N1=3 C21=1 C24=3"},
      {"АЧР", "СА", "НО", 110, "кВ", "C11=1 C14=3 C15=3"},
      {"ТАПВ1", "СА", "ПУ", 110, "кВ", "A13=1 A19=1 A23=3 A29=3"},
      {"ТАПВ1", "СА", "ПУ", 10, "В", ""},
      {"АВР ВЛ", "СА", "ПУ2", 35, "кВ", "B13=1 B18=1 B23=3 B28=3"},
      {"АПНУ", "ПА", "??", 220, "кВ", "D11=1 D14=3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + c.Estimation);
    NewCase();
    TOVLPrimaryEquipment* line = Equipment(Line110, Voltage(c.Kv, QString::fromUtf8(c.Unit)));
    Card(Function(Name(QString::fromUtf8(c.Name), QString::fromUtf8(c.RegGroup)), line),
         QString::fromUtf8(c.Estimation), 3);
    Prepare(handler);
    EXPECT_EQ(NonZero(handler, TOVL18EnergoCells::Cells().Names()).join(u' ').toStdString(), c.Cells);
  }
}

TEST_F(EnergoFormsTest, Form18CardWithoutEventEquipmentIsInNoCell) {
  auto* handler = Handler<TOVL18EnergoReport>();
  NewCase();
  TOVLFunctionCard* card = Card(Function(Name(u"ЧАПВ"_s, u"СА"_s), Equipment(Line110, Kv110)), u"НЛ"_s, 2);
  // The function still has its own equipment and keeps C21=1. The card loses its place, because
  // its cells are tested against the equipment of the event.
  card->GetEventCard()->SetPrimaryEquipment(nullptr);
  Prepare(handler);
  EXPECT_EQ(NonZero(handler, TOVL18EnergoCells::Cells().Names()).join(u' ').toStdString(), "C21=1");
  EXPECT_EQ(handler->Cells().GetFunctionCards().size(), 1) << "gathered, then tested per cell";
}

// Needs no fixture, as the classes depend on nothing but the unit and the value. The book owns the
// items and lives as long as the test.
TEST(EnergoVoltageClasses, TheBoundsOfEachClassAreIncluded) {
  TOVLVoltageClassifier book;
  const auto voltage = [&book](double AValue, const QString& AUnit = u"кВ"_s) {
    auto* item = static_cast<TOVLVoltageClassifierItem*>(book.Add());
    item->SetVoltageUnit(AUnit);
    item->SetVoltageValue(AValue);
    return item;
  };
  struct TCase {
    double Kv;
    // The value -2 matches no k in the loop. -1 would be misleading, because it is an argument of
    // its own, meaning any level from 6 кВ up.
    int Class;  // -2: none of 0 to 4
  };
  const TCase cases[] = {{5, -2},  {6, 0},   {10, 0},  {11, -2}, {20, 1},   {35, 1},  {110, 2},  {154, 2},
                         {220, 3}, {330, 3}, {400, 4}, {500, 4}, {600, -2}, {750, 4}, {1150, 4}, {1151, -2}};
  for (const TCase& c : cases) {
    const TOVLVoltageClassifierItem* item = voltage(c.Kv);
    for (int k = 0; k <= 4; ++k)
      EXPECT_EQ(TOVLEnergoGathering::IsOfVoltageClass(item, k), k == c.Class) << c.Kv << " in " << k;
    // The gaps between the classes do not matter here: 11, 600 and 1151 кВ belong to no class but
    // pass this test.
    EXPECT_EQ(TOVLEnergoGathering::IsOfVoltageClass(item, -1), c.Kv >= 6) << c.Kv;
  }
  EXPECT_FALSE(TOVLEnergoGathering::IsOfVoltageClass(voltage(10, u"В"_s), -1));
  // Classes run up to 4, and a number beyond that is refused by an assertion rather than answered
  // with false.
  EXPECT_THROW(TOVLEnergoGathering::IsOfVoltageClass(voltage(12), 5), EAssertionFailed);
}

// ---- 12B
// -------------------------------------------------------------------------------------------------------

class Form12BTest : public EnergoFormsTest {
 protected:
  // A device with one function per group; a device card of an event with a function card of its first
  // function, both estimated AnEstimation.
  TOVLSecondEquipmentPanel* DeviceActed(const QStringList& AGroups, const QString& AnEstimation) {
    TOVLSecondEquipmentPanel* device = DeviceWith(u"У-"_s + QString::number(NextID()), Object, AGroups);
    // The function card is put on the event of this device card, so one call raises both tables of
    // 12B by one. AGroups must not be empty, since the first function is taken without a check.
    TOVLSecondEquipmentCard* card = DeviceCard(device, AnEstimation);
    TOVLFunctionCard* functionCard =
        FunctionCardOf(card->GetEventCard(), FunctionsOf(device).first(), AnEstimation);
    (void)functionCard;
    return device;
  }
  // Searches the whole list, so the result follows the order in which the functions were added.
  QList<TOVLSecondEquipment*> FunctionsOf(TOVLSecondEquipmentPanel* ADevice) {
    QList<TOVLSecondEquipment*> result;
    for (int i = 0; i < Functions->GetItemCount(); ++i)
      if (Functions->GetItem(i)->GetSecondEquipmentPanel() == ADevice) result << Functions->GetItem(i);
    return result;
  }
  void Build12B() {
    TOVLBaseReportData* data = Handler<TOVLForm12BReport>()->GetReportData();
    data->SetStartDate(Day(2026, 1, 1, 0));
    data->SetEndDate(Day(2026, 12, 31, 0));
    data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    data->SetHierarchyView(&View);
    // There is no fallback to First here, so NewCase must have been called.
    data->SetEnergyObjectGroupItems(List({Object}));
    // The two display texts come back in the report's Note, which a later test reads.
    data->SetVoltageDisplayText(u"110 кВ"_s);
    data->SetEnergyObjectTypesDisplayText(u"ПС"_s);
    data->Build();
  }
  // The dataset's rows as "RG T R RP NT ... K1".
  QStringList Rows(const QString& ADataset) {
    TfrxUserDataSet* dataset = Handler<TOVLForm12BReport>()->GetUserDataSet(ADataset);
    QStringList rows;
    for (dataset->First(); !dataset->Eof(); dataset->Next()) {
      QStringList values;
      // The order of the keys fixes the order of the columns in the expected texts. The values are
      // joined by single blanks, so the tests can split a row and take T at index 1.
      for (const QString& key : {u"RG"_s, u"T"_s, u"R"_s, u"RP"_s, u"NT"_s, u"NTP"_s, u"NL"_s, u"NO"_s,
                                 u"NI"_s, u"ND"_s, u"NDP"_s, u"K1"_s})
        values << dataset->Value(key).toString();
      rows << values.join(u' ');
    }
    return rows;
  }
};

TEST_F(Form12BTest, TableOneCountsADeviceInTheGroupOfItsFunctions) {
  struct TCase {
    QStringList Groups;
    const char* Row;  // the row counting the card; "": none, not even the total
  };
  // РЗ with СА or ТА makes a device multi-functional, while РАС beside РЗ does not change its
  // group. УПАСК counts under ПА. A device that also has УСА is in no row, whatever its other
  // groups are.
  const TCase cases[] = {
      {{u"РЗ"_s, u"СА"_s}, "МФУ*"}, {{u"РЗ"_s, u"РАС"_s}, "РЗ"},
      {{u"РЗ"_s, u"ТА"_s}, "МФУ*"}, {{u"УПАСК"_s}, "ПА"},
      {{u"РЗ"_s, u"УСА"_s}, ""},    {{u"РАС"_s, u"РЗ"_s, u"ОМП"_s, u"СА"_s, u"УСА"_s}, ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Groups.join(u',').toStdString());
    NewCase();
    DeviceActed(c.Groups, u"П"_s);
    Build12B();
    QStringList counted;
    // The one device shows as T=1 in its group's row and again in the total row, so a counted
    // device gives two names.
    for (const QString& row : Rows(u"Dataset1"_s))
      if (row.split(u' ').value(1) == u"1") counted << row.split(u' ').first();
    EXPECT_EQ(counted.join(u' ').toStdString(), *c.Row ? std::string(c.Row) + " Итого:" : std::string());
  }
}

TEST_F(Form12BTest, RowsCountByKindOfActuationWithPercentsAndK1) {
  NewCase();
  // For РЗ the total is 3, with П 1 (33,33) and Д 2 (66,67). K1 is the right share of right plus
  // wrong, so Д does not lower it and РЗ gets 100.
  for (const char* estimation : {"П", "Д", "Д"}) DeviceActed({u"РЗ"_s}, QString::fromUtf8(estimation));
  for (const char* estimation : {"П", "НЛ"}) DeviceActed({u"СА"_s}, QString::fromUtf8(estimation));
  for (const char* estimation : {"Д", "Н", "??"}) DeviceActed({u"ПА"_s}, QString::fromUtf8(estimation));
  DeviceActed({u"УПАСК"_s}, u"НО"_s);
  Build12B();
  EXPECT_EQ(Rows(u"Dataset2"_s).join(u'\n').toStdString(),
            QStringList({u"РЗ 3 1 33,33 - - - - - 2 66,67 100"_s, u"СА 2 1 50 1 50 1 - - - - 50"_s,
                         u"ПА 2 - - 1 50 - 1 - 1 50 0"_s, u"Итого: 7 2 28,57 2 28,57 1 1 - 3 42,86 50"_s})
                .join(u'\n')
                .toStdString());
  // The device cards count alike, one function card per device card; no device is multi-functional.
  QStringList deviceRows = Rows(u"Dataset2"_s);
  // The first table has one more row, МФУ*, before the total. A count of zero is printed as "-".
  deviceRows.insert(3, u"МФУ* - - - - - - - - - - -"_s);
  EXPECT_EQ(Rows(u"Dataset1"_s).join(u'\n').toStdString(), deviceRows.join(u'\n').toStdString());
}

TEST_F(Form12BTest, OnlyAllowedCardsShowNoRightCountAndNoK1) {
  NewCase();
  DeviceActed({u"СА"_s}, u"Д"_s);
  Build12B();
  // Right plus wrong is 0 here, so K1 has nothing to divide by and shows "-" instead of 0 or 100.
  // СА is the second row, as РЗ keeps its row even without cards.
  EXPECT_EQ(Rows(u"Dataset2"_s).value(1).toStdString(), "СА 1 - - - - - - - 1 100 -");
}

TEST_F(Form12BTest, WithoutCardsEachTableHasOneRowWithoutValues) {
  NewCase();
  Build12B();
  for (const QString& name : {u"Dataset1"_s, u"Dataset2"_s}) {
    TfrxUserDataSet* dataset = Handler<TOVLForm12BReport>()->GetUserDataSet(name);
    dataset->First();
    ASSERT_FALSE(dataset->Eof());
    // The single row is there to be stepped through, but its fields are invalid, unlike the dashes
    // of a group without cards in a table that has some.
    EXPECT_FALSE(dataset->Value(u"RG"_s).isValid());
    EXPECT_FALSE(dataset->Value(u"T"_s).isValid());
    dataset->Next();
    EXPECT_TRUE(dataset->Eof());
  }
  auto* handler = Handler<TOVLForm12BReport>();
  EXPECT_EQ(handler->GetUserDataSet(u"Rows"_s), nullptr);
  // Just the first four lines of the note are compared, split at its "\r\n" line ends.
  EXPECT_EQ(handler->GetVar(u"Note"_s).toString().split(u"\r\n"_s).mid(0, 4).join(u'|').toStdString(),
            "Начальная дата: 01.01.2026|Конечная дата: 31.12.2026|Напряжение: 110 кВ|Тип объекта "
            "электроэнергетики: ПС");
  EXPECT_EQ(handler->GetVar(u"UserOrganization"_s).toString(), QString());
  EXPECT_FALSE(handler->GetVar(u"Organization"_s).isValid());
}

// ---- templates
// -------------------------------------------------------------------------------------------------

TEST_F(Form12BTest, EachFormPrintsItsCellsWhereTheFormHasThem) {
  // The checks read the exported files through these two programs, so without them the test is
  // skipped, not failed.
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  NewCase();
  TOVLPrimaryEquipment* line = Equipment(Line110, Kv110);
  TOVLSecondEquipmentName* reclosing = Name(u"ТАПВ1"_s, u"СА"_s);
  Card(Function(reclosing, line), u"ПУ"_s, 3);
  // With the two devices below, РЗ has 3 functions, 1 right and 3 wrong actuations: 1 НЛ and 2 НО.
  // That is the "РЗ 3 1 3 1 0 2 0" expected from form 17.
  Card(Function(Name(u"ДЗ-6"_s, u"РЗ"_s), line), u"НО"_s, 2);
  DeviceActed({u"РЗ"_s}, u"П"_s);
  DeviceActed({u"РЗ"_s}, u"НЛ"_s);
  struct TCase {
    TOVLReport* Handler;
    QStringList Lines;  // what the PDF prints, blanks squeezed
  };
  const TCase cases[] = {
      {Handler<TOVL17EnergoReport>(),
       {u"Форма №17-энерго"_s, u"РЗ 3 1 3 1 0 2 0"_s, u"СА 1 3 0 0 0 0 0"_s,
        u"13 Случаи работы с оценками Д, НЛ, НО, НИ 3 0 0"_s, u"ТАПВ1"_s, u"Руководитель: Сидоров"_s}},
      {Handler<TOVL18EnergoReport>(),
       {u"Форма №18-энерго"_s, u"ТАПВ1 Количество 0 0 1 0 0 0 0 0 1"_s, u"Успешно (ПУ) 0 0 3 0 0 0 0 0 3"_s,
        u"ТАПВ2 Количество 0 0 0 0 X X 0 0 0"_s, u"Исполнитель: Петров"_s}},
      {Handler<TOVLForm12BReport>(), {u"Результаты анализа функционирования"_s, u"РЗ 2 1 50 1 50 1 50"_s}},
  };
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Handler->ClassName().toStdString());
    if (c.Handler == Handler<TOVLForm12BReport>())
      Build12B();
    else
      Prepare(c.Handler, {reclosing});
    TfrxReport paged;
    OVLPrepareThroughTemplate(c.Handler, paged, false);
    // An empty log means the template was prepared without a message.
    EXPECT_EQ(paged.PrepareLog().join(u'\n').toStdString(), "");
    const QString pdf = dir.filePath(c.Handler->ClassName() + u".pdf"_s);
    TfrxExportToPdf(paged.PreparedReport(), pdf);
    // simplified() turns each run of blanks and line breaks into one blank, so the expected lines
    // do not depend on the column widths of the layout.
    const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
    for (const QString& expected : c.Lines)
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
  }

  // 18-энерго exports through its own spreadsheet template.
  auto* handler = Handler<TOVL18EnergoReport>();
  Prepare(handler, {});
  TfrxReport endless;
  endless.LoadFromFile(OVLReportTemplateFile(handler->GetFastReportXLSPath()));
  OVLBindReport(handler, &endless, nullptr, {});
  // Set after the binding, so this function answers the template's names. It keeps a plain pointer
  // to the handler, which the controller holds beyond this test's body.
  endless.OnGetValue = [handler](const QString& AName, QVariant& AValue) { AValue = handler->GetVar(AName); };
  // Has to be set before PrepareReport, which lays out the pages.
  endless.SetEndlessPages();
  endless.PrepareReport();
  const QString xlsx = dir.filePath(u"18.xlsx"_s);
  TfrxExportToXlsx(endless.PreparedReport(), xlsx);
  const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
  // Texts sit in the shared strings and numbers in the sheet itself. A text cell holds an index
  // marked t="s", and the pattern below skips those, so an index of 3 is not taken for a count.
  const QString sheet = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
  EXPECT_TRUE(strings.contains(u"Форма №18-энерго"_s)) << strings.toStdString();
  // The three successful ТАПВ1 actuations on a 110 kV line, in the line's column and in the total column.
  EXPECT_EQ(sheet.count(QRegularExpression(u"<c r=\"[A-Z]+[0-9]+\"(?![^>]*t=\"s\")[^>]*><v>3</v>"_s)), 2)
      << sheet.toStdString();
}

}  // namespace
