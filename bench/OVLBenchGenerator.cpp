/*
 * Builds a made-up installation of relay protection equipment with its event cards and writes it
 * to a fresh database. TGenerator first plans the rows in memory, drawing from one seeded
 * generator in a fixed order, and then writes them table by table in a single transaction through
 * TBatchInserter. Rows refer to each other by ID, and an ID is the position in the planned list
 * plus one, so a list must not be reordered once something points into it. OVLCreateBenchDatabase
 * has to run before OVLGenerateInstallation, because it creates the tables that the generator
 * expects to be empty. The remaining functions turn command line arguments into a scale,
 * connection parameters and a connection string.
 */
#include "OVLBenchGenerator.h"

#include "OVLBenchBooks.h"
#include "platform/db/OVLDbDialect.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Rows of one table sent as multi-row INSERT statements with their own IDs.
class TBatchInserter final {
 public:
  // The batch size follows from the number of columns: with 12 columns a statement carries 2000 /
  // 12 = 166 rows and 1992 parameters. The lower limit of one row keeps a very wide table working.
  // The connection is held by reference and must outlive the inserter.
  TBatchInserter(TDbConnection& AConnection, QString ATable, QStringList AColumns, bool AHasIdentity)
      : FConnection(AConnection),
        FTable(std::move(ATable)),
        FColumns(std::move(AColumns)),
        FHasIdentity(AHasIdentity) {
    // Stay well below the bound-parameter limits of both backends.
    FBatchRows = qMax(1, 2000 / static_cast<int>(FColumns.size()));
  }

  // The row is flattened into one long list of values, in column order. It must hold exactly one
  // value per column: nothing checks this here, and a missing value would shift the values of the
  // rows after it, since Run binds by position.
  void Add(QVariantList ARow) {
    for (QVariant& value : ARow) FPending.append(std::move(value));
    if (++FPendingRows == FBatchRows) Flush();
    ++FCount;
  }

  // Has to be called once after the last Add, because the destructor does not send the rows still
  // pending. The rows carried their own IDs, which on PostgreSQL does not advance the identity's
  // sequence, so the dialect is asked to bring it in line before anyone inserts without an ID.
  int Finish() {
    Flush();
    if (FHasIdentity) FConnection.Dialect().ResyncIdentity(FConnection, FTable);
    return FCount;
  }

 private:
  // Takes the dialect's statement for one row and repeats its group of placeholders: for two
  // columns and three rows "(?, ?)" becomes "(?, ?), (?, ?), (?, ?)". This relies on the dialect
  // writing the placeholders with a comma and one space between them. The last occurrence is
  // replaced, since the values stand at the end of the statement.
  QString Statement(int ARows) const {
    const TDbDialect& dialect = FConnection.Dialect();
    QString statement = dialect.InsertStatement(FTable, FColumns, FHasIdentity);
    const QString oneRow = QStringLiteral("(") +
                           QStringList(FColumns.size(), QStringLiteral("?")).join(u", ") +
                           QStringLiteral(")");
    QStringList rows(ARows, oneRow);
    const qsizetype valuesAt = statement.lastIndexOf(oneRow);
    statement.replace(valuesAt, oneRow.size(), rows.join(u", "));
    return statement;
  }

  void Flush() {
    // Reached when Finish follows a batch that was just sent, or when the table got no rows: a
    // statement without values would not be valid SQL.
    if (FPendingRows == 0) return;
    if (FPendingRows == FBatchRows) {
      // The full-size statement is prepared on first use and kept for later batches. A table
      // smaller than one batch never prepares it and goes through the tail alone.
      if (!FPrepared) {
        FFullBatch = QSqlQuery(FConnection.Database());
        if (!FFullBatch.prepare(Statement(FBatchRows))) Fail(FFullBatch);
        FPrepared = true;
      }
      Run(FFullBatch);
    } else {
      // The rest has another number of rows and so needs a statement of its own. With 1000 rows of
      // 12 columns, six batches of 166 rows are sent and a tail of 4 rows remains.
      QSqlQuery tail(FConnection.Database());
      if (!tail.prepare(Statement(FPendingRows))) Fail(tail);
      Run(tail);
    }
    // Cleared only after the statement succeeded. On failure Run throws, the exception passes
    // through here and the pending rows stay as they were.
    FPending.clear();
    FPendingRows = 0;
  }

  void Run(QSqlQuery& AQuery) {
    // Positions run on across the rows: with 12 columns the second row starts at position 12. The
    // number of pending values must equal the number of placeholders in the statement.
    for (int i = 0; i < FPending.size(); ++i) AQuery.bindValue(i, FPending.at(i));
    if (!AQuery.exec()) Fail(AQuery);
  }

  // Puts the table's name in front of the driver's text, as the statement itself is not reported.
  // The exception leaves TGenerator::Run before its commit is reached.
  [[noreturn]] void Fail(const QSqlQuery& AQuery) {
    TDbError error;
    error.Kind = TDbErrorKind::Other;
    error.ServerMessage = FTable + QStringLiteral(": ") + AQuery.lastError().text();
    throw EDbError(error);
  }

  TDbConnection& FConnection;
  QString FTable;
  QStringList FColumns;
  bool FHasIdentity;
  int FBatchRows = 1;
  QVariantList FPending;
  int FPendingRows = 0;
  // Counts the rows added, whether sent yet or not, so it equals the rows in the table only once
  // Finish has flushed.
  int FCount = 0;
  QSqlQuery FFullBatch;
  bool FPrepared = false;
};

// Deterministic pseudo-random numbers (splitmix64): one seed gives one installation on every platform and
// library, which the standard distributions do not promise.
class TRandom final {
 public:
  explicit TRandom(quint64 ASeed) : FState(ASeed) {}

  // The state advances by a fixed odd step and the result is mixed from it. The unsigned
  // arithmetic is meant to wrap around, which the language defines, so the sequence is the same
  // with any compiler. Every draw moves the shared state on, and so changes all draws after it.
  quint64 Next() {
    quint64 z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to ABound - 1. For a bound of 1 or less it returns 0 without drawing, so such a call
  // does not advance the sequence. The remainder favours small results slightly, which is
  // negligible for bounds this small against 64 bits.
  int Below(int ABound) { return ABound <= 1 ? 0 : static_cast<int>(Next() % static_cast<quint64>(ABound)); }
  // Both ends can turn up: Between(7, 10) is 7 + Below(4), so 7, 8, 9 or 10.
  int Between(int ALow, int AHigh) { return ALow + Below(AHigh - ALow + 1); }
  // Percent(7) is true for the draws 0 to 6 of 100. A chance of 0 is never true and one of 100
  // always is, but both still use up a draw.
  bool Percent(int AChance) { return Below(100) < AChance; }
  // An index of AWeights, each taken in proportion to its weight.
  int Weighted(const QList<int>& AWeights) {
    // The pick walks along the weights laid end to end. With {65, 30, 5} a pick of 70 passes the
    // first (70 - 65 = 5) and lands in the second, as 5 < 30, so the index is 1. A weight of 0
    // can't be chosen while another is positive; when the sum is 0 the index is 0.
    int total = 0;
    for (int weight : AWeights) total += weight;
    int pick = Below(total);
    for (int i = 0; i < AWeights.size(); ++i) {
      if (pick < AWeights.at(i)) return i;
      pick -= AWeights.at(i);
    }
    return 0;
  }

 private:
  quint64 FState;
};

// Picks in proportion to weights, interleaved and without chance (smooth weighted round robin): every
// choice turns up as soon as its share of the picks is reached, on a small installation too.
class TRotation final {
 public:
  // The running values start at zero and have one entry per weight, so the first picks depend on
  // the weights alone.
  explicit TRotation(QList<int> AWeights) : FWeights(std::move(AWeights)), FCurrent(FWeights.size(), 0) {
    for (int weight : FWeights) FTotal += weight;
  }

  // Each choice gains its weight, the largest running value wins and pays the total, so the values
  // add up to zero again after every pick. With {60, 40} the picks are 0, 1, 0, 1, 0 and then
  // repeat: three to two, spread out. The strict comparison gives a tie to the earlier choice.
  int Next() {
    int best = 0;
    for (int i = 0; i < FWeights.size(); ++i) {
      FCurrent[i] += FWeights.at(i);
      if (FCurrent.at(i) > FCurrent.at(best)) best = i;
    }
    FCurrent[best] -= FTotal;
    return best;
  }

 private:
  QList<int> FWeights;
  QList<int> FCurrent;
  int FTotal = 0;
};

// The sizes of one scale. Event cards, devices (three functions each), energy objects (twelve items of
// primary equipment each) and the other counted rows keep the sizes the benchmarks were made on.
struct TScale {
  // ScaleOf fills these fields by position, so a field added or moved here needs the same change
  // in both of its lists.
  int Organizations, Enterprises, EnergyObjects, PanelNames, Devices, Complexes, IdlePeriods, EventCards;
  int Attachments;
  int PowerSystems;      // unified power systems covered, in the order of KPowerSystems
  int RegionsPerSystem;  // 0: every region of a covered power system
  int Producers, Designers, Commissioners;
};

// The values stand in the order of the fields of TScale. The small scale has 30 organizations, 12
// enterprises, 50 energy objects, 20 panel names and 1000 devices, and covers two power systems
// with two regions each. In the large one the 0 after the 7 power systems means no limit on
// regions.
TScale ScaleOf(TBenchScale AScale) {
  if (AScale == TBenchScale::Small) return {30, 12, 50, 20, 1000, 50, 100, 1000, 10, 2, 2, 4, 2, 1};
  return {300, 60, 5000, 500, 100000, 5000, 10000, 100000, 1000, 7, 0, 15, 8, 7};
}

// PlanItems must add exactly this many items for every object, because PickItem finds an object's
// first item by multiplying: the items of object 3 start at index 36.
constexpr int KItemsPerObject = 12;
// Each profile must name this many functions. The ID of function k of device d is d * 3 + k + 1,
// and other code divides by this constant to get back to the device, so the IDs have no gaps.
constexpr int KFunctionsPerDevice = 3;

struct TRegionName {
  QString Adjective;  // of the energy system: "Тверская"
  QString Energo;     // the distribution branch: "Тверьэнерго"
  QString Dispatch;   // of the regional dispatch office: "Тверское"
};

struct TPowerSystemName {
  QString Genitive;  // "Центра": "ОЭС Центра", "ОДУ Центра"
  QList<TRegionName> Regions;
};

const QList<TPowerSystemName>& PowerSystems() {
  using namespace Qt::StringLiterals;
  // The order matters to the small scale, which takes the first two systems and the first two
  // regions of each. The seven systems together hold 17 regions.
  static const QList<TPowerSystemName> systems{
      {u"Центра"_s,
       {{u"Московская"_s, u"Москэнерго"_s, u"Московское"_s},
        {u"Тверская"_s, u"Тверьэнерго"_s, u"Тверское"_s},
        {u"Ярославская"_s, u"Ярэнерго"_s, u"Ярославское"_s}}},
      {u"Урала"_s,
       {{u"Свердловская"_s, u"Свердловэнерго"_s, u"Свердловское"_s},
        {u"Челябинская"_s, u"Челябэнерго"_s, u"Челябинское"_s}}},
      {u"Северо-Запада"_s,
       {{u"Ленинградская"_s, u"Ленэнерго"_s, u"Ленинградское"_s},
        {u"Карельская"_s, u"Карелэнерго"_s, u"Карельское"_s},
        {u"Мурманская"_s, u"Колэнерго"_s, u"Кольское"_s}}},
      {u"Средней Волги"_s,
       {{u"Самарская"_s, u"Самараэнерго"_s, u"Самарское"_s},
        {u"Саратовская"_s, u"Саратовэнерго"_s, u"Саратовское"_s}}},
      {u"Юга"_s,
       {{u"Ростовская"_s, u"Ростовэнерго"_s, u"Ростовское"_s},
        {u"Волгоградская"_s, u"Волгоградэнерго"_s, u"Волгоградское"_s},
        {u"Кубанская"_s, u"Кубаньэнерго"_s, u"Кубанское"_s}}},
      {u"Сибири"_s,
       {{u"Новосибирская"_s, u"Новосибирскэнерго"_s, u"Новосибирское"_s},
        {u"Омская"_s, u"Омскэнерго"_s, u"Омское"_s}}},
      {u"Востока"_s,
       {{u"Приморская"_s, u"Дальэнерго"_s, u"Приморское"_s},
        {u"Хабаровская"_s, u"Хабаровскэнерго"_s, u"Хабаровское"_s}}}};
  return systems;
}

const QStringList& Producers() {
  // The large scale asks for 15 producers, which is the whole list. PlanOrganizations wraps around
  // with a remainder, so a larger count would produce organizations with equal names.
  static const QStringList names{
      QStringLiteral("Релейный завод"),        QStringLiteral("Электроавтоматика"),
      QStringLiteral("Энергозащита"),          QStringLiteral("Микропроцессорные системы"),
      QStringLiteral("Сибэлектрозащита"),      QStringLiteral("Уралрелейприбор"),
      QStringLiteral("Волгаэнергоавтоматика"), QStringLiteral("Северная релейная компания"),
      QStringLiteral("Энергоприбор"),          QStringLiteral("Цифровые подстанции"),
      QStringLiteral("Регистратор-Сервис"),    QStringLiteral("Связьэнергоавтоматика"),
      QStringLiteral("Релестроение"),          QStringLiteral("Энергомонитор"),
      QStringLiteral("Промавтоматика")};
  return names;
}

const QStringList& Designers() {
  static const QStringList names{
      QStringLiteral("Энергосетьпроект"),     QStringLiteral("Сельэнергопроект"),
      QStringLiteral("Теплоэлектропроект"),   QStringLiteral("Гидроэнергопроект"),
      QStringLiteral("Промэнергопроект"),     QStringLiteral("Региональный проектный институт"),
      QStringLiteral("Уралэнергосетьпроект"), QStringLiteral("Сибэнергопроект")};
  return names;
}

const QStringList& Commissioners() {
  static const QStringList names{QStringLiteral("Энергоналадка"),     QStringLiteral("Электроцентрмонтаж"),
                                 QStringLiteral("Спецэнергомонтаж"),  QStringLiteral("Уралэнергоналадка"),
                                 QStringLiteral("Сибэнергоналадка"),  QStringLiteral("Южэнергоналадка"),
                                 QStringLiteral("Севзапэнергомонтаж")};
  return names;
}

const QStringList& PlaceNames() {
  // The pieces are joined into one string before it is split, so each piece but the last ends with
  // a space; without it two names would run together. The list has 80 names, and PlanObjects
  // numbers the later rounds through it.
  static const QStringList names =
      QStringLiteral(
          "Заречная Северная Южная Восточная Западная Центральная Промышленная Лесная Озёрная Берёзовая "
          "Сосновая Речная Луговая Полевая Садовая Степная Горная Солнечная Звёздная Майская Октябрьская "
          "Первомайская Весенняя Летняя Зимняя Осенняя Новая Старая Заводская Городская Сельская Вокзальная "
          "Портовая Шахтная Рудная Кирпичная Мельничная Ключевая Родниковая Боровая Дубрава Ольховка "
          "Калиновка Рябиновка Вишнёвая Яблоневая Кедровая Липовая Тополиная Каменка Песчаная Глинка Сокол "
          "Орловка Лебедь Журавли Чайка Иволга Снегири Белая Голубая Красная Зелёная Ясная Тихая Светлая "
          "Дальняя Ближняя Верхняя Нижняя Средняя Приозёрная Прибрежная Подгорная Заозёрная Загородная "
          "Пригородная Радужная Кольцевая Магистральная")
          .split(u' ');
  return names;
}

// The equipment an energy object holds, one kind per item.
enum class TItemKind {
  Line,
  LowLine,
  Transformer,
  Bus,
  LowBus,
  Breaker,
  VoltageTransformer,
  Reactor,
  Busduct,
  Generator
};

// Ties a device type to the factory names it can be built on: a profile and a series that share a
// value here go together. FPanelNamesOfKind is keyed by the number behind the enumerator.
enum class TPanelKind {
  Protection,
  Automation,
  Emergency,
  Transmission,
  Regulation,
  Technology,
  Recorder,
  Phasor,
  Locator
};

// A device type: its three standard functions and the kind of factory name it is built on.
struct TProfile {
  QString Short;
  QString Caption;
  QStringList Functions;
  TPanelKind Panel;
};

// These enumerators are used as indexes into Profiles(), so both lists have to keep the same
// order. A device type added in one place only would give the devices after it the wrong
// functions.
enum TProfileId {
  pStep,
  pDfz,
  pDzl,
  pLineTerminal,
  pFeederTerminal,
  pFeeder,
  pReclose220,
  pReclose110,
  pLineEmergency,
  pStability,
  pCommands,
  pFrequency,
  pDivision,
  pLoadShedding,
  pTransformer,
  pTransformerBackup,
  pTapChanger,
  pCooling,
  pBusbar,
  pBusReclose,
  pTransfer,
  pAuxTransfer,
  pBreaker,
  pRecorder,
  pRecorderLocator,
  pPhasor,
  pLocator,
  pReactor,
  pBusduct,
  pExcitation,
  pFrequencyPower,
  pGeneratorTrip,
  pGeneratorLoad,
  pSpecial
};

const QList<TProfile>& Profiles() {
  using P = TPanelKind;
  // Splits a text such as "ДЗ|ТНЗНП|ТО" into its function names. Each entry must give three names,
  // so a device type with fewer real functions repeats one, as "АРН|АРН РПН|АРН РПН" does. Each
  // name must also exist in OVLBenchFunctionNames(), because PlanEvents uses the index found there
  // without checking it for -1.
  auto f = [](const char16_t* AText) { return QString::fromUtf16(AText).split(u'|'); };
  static const QList<TProfile> profiles{
      {QStringLiteral("КСЗ"), QStringLiteral("Комплект ступенчатых защит"), f(u"ДЗ|ТНЗНП|ТО"), P::Protection},
      {QStringLiteral("ДФЗ"), QStringLiteral("Комплект дифференциально-фазной защиты"), f(u"ДФЗ|ДЗ|ТНЗНП"),
       P::Protection},
      {QStringLiteral("ДЗЛ"), QStringLiteral("Комплект дифференциальной защиты линии"), f(u"ДЗЛ|ДЗ|ТНЗНП"),
       P::Protection},
      {QStringLiteral("ТЗЛ"), QStringLiteral("Терминал защит и автоматики линии"), f(u"ДЗ|ТНЗНП|ТАПВ1"),
       P::Protection},
      {QStringLiteral("ТЗФ"), QStringLiteral("Терминал защит и автоматики присоединения"), f(u"МТЗ|ТО|ТАПВ1"),
       P::Protection},
      {QStringLiteral("ЗФ"), QStringLiteral("Комплект защит присоединения"), f(u"МТЗ|ТО|ЗОЗЗ"),
       P::Protection},
      {QStringLiteral("АУВ"), QStringLiteral("Автоматика управления выключателем"), f(u"ОАПВ|ТАПВ1|ТАПВ2"),
       P::Automation},
      {QStringLiteral("АПВ"), QStringLiteral("Автоматика повторного включения"), f(u"ТАПВ1|ТАПВ2|АВР ВЛ"),
       P::Automation},
      {QStringLiteral("ЛАПА"), QStringLiteral("Линейная противоаварийная автоматика"), f(u"АЛАР|АОПЧ|АРО"),
       P::Emergency},
      {QStringLiteral("АПНУ"), QStringLiteral("Комплекс АПНУ"), f(u"АПНУ|АОСН|АОПИ"), P::Emergency},
      {QStringLiteral("УПАСК"), QStringLiteral("Аппаратура передачи команд ПА"),
       f(u"УПАСК ВЧ|УПАСК ВОЛС|УПАСК РРЛ"), P::Transmission},
      {QStringLiteral("АЧР"), QStringLiteral("Устройство частотной разгрузки"), f(u"АЧР|ЧАПВ|АЧП СЧ"),
       P::Automation},
      {QStringLiteral("ДА"), QStringLiteral("Делительная автоматика"), f(u"ДУСЧ|АЧП СЧ|ЧАПВ"), P::Automation},
      {QStringLiteral("САОН"), QStringLiteral("Автоматика отключения нагрузки"), f(u"ИУОН|УОН|САОН"),
       P::Emergency},
      {QStringLiteral("ОЗТ"), QStringLiteral("Основные защиты трансформатора"), f(u"ДЗТ|ГЗ|МТЗ"),
       P::Protection},
      {QStringLiteral("РЗТ"), QStringLiteral("Резервные защиты трансформатора"), f(u"МТЗ|ЗП|ЗМН"),
       P::Protection},
      {QStringLiteral("АРНТ"), QStringLiteral("Регулятор напряжения трансформатора"),
       f(u"АРН|АРН РПН|АРН РПН"), P::Regulation},
      {QStringLiteral("ТА"), QStringLiteral("Технологическая автоматика трансформатора"), f(u"АУО|АПТ|АОТ"),
       P::Technology},
      {QStringLiteral("ДЗШ"), QStringLiteral("Защита шин"), f(u"ДЗШ|УРОВ|ДЗО"), P::Protection},
      {QStringLiteral("АПВШ"), QStringLiteral("АПВ шин и трансформаторов"), f(u"ТАПВ1 Ш|ТАПВ1 Т|ТАПВ2 Т"),
       P::Automation},
      {QStringLiteral("АВР"), QStringLiteral("Автоматика ввода резерва"), f(u"АВР СВП|АВР ТрП|АВР ТСН"),
       P::Automation},
      {QStringLiteral("АВР СН"), QStringLiteral("АВР собственных нужд"), f(u"АВР СВСН|АВР ДСН|АВР"),
       P::Automation},
      {QStringLiteral("ЗВ"), QStringLiteral("Защиты выключателя"), f(u"УРОВ|ЗНФР|ТО"), P::Protection},
      {QStringLiteral("РАС"), QStringLiteral("Регистратор аварийных событий"), f(u"РАС|РАС ЦР|РАС ЦР"),
       P::Recorder},
      {QStringLiteral("РАСП"), QStringLiteral("Регистратор с определением места повреждения"),
       f(u"РАС|ОМП|ОМП ВЛ"), P::Recorder},
      {QStringLiteral("СМПР"), QStringLiteral("Регистратор СМПР"), f(u"СМПР|СМПР УСВИ|СМПР УСВИ"), P::Phasor},
      {QStringLiteral("ОМП"), QStringLiteral("Индикатор места повреждения"), f(u"ОМП|ОМП ВЛ|ОМП ВЛ"),
       P::Locator},
      {QStringLiteral("ЗР"), QStringLiteral("Защиты реактора"), f(u"ДЗР|ГЗ|МТЗ"), P::Protection},
      {QStringLiteral("ЗО"), QStringLiteral("Защиты ошиновки"), f(u"ДЗО|УРОВ|МТЗ"), P::Protection},
      {QStringLiteral("АРВ"), QStringLiteral("Регулятор возбуждения"), f(u"АРВ|АРВ СД|АРВ СД"),
       P::Regulation},
      {QStringLiteral("АРЧМ"), QStringLiteral("Регулятор частоты и мощности"), f(u"АРЧМ|АРЧМ ГРАМ|АРЧМ ГРАМ"),
       P::Regulation},
      {QStringLiteral("ОГ"), QStringLiteral("Автоматика отключения генераторов"), f(u"ИУОГ|УОГ|УРС"),
       P::Emergency},
      {QStringLiteral("АЗГ"), QStringLiteral("Автоматика загрузки генераторов"), f(u"ИУЗГ|УЗС|АЗГ"),
       P::Emergency},
      {QStringLiteral("УСА"), QStringLiteral("Специальная автоматика отключения линии"),
       f(u"УСА ОЛ|УСА ОЛ|ФОЛ"), P::Emergency}};
  return profiles;
}

// Factory names: one series per device kind first, so that the small book has every kind.
struct TSeries {
  TPanelKind Kind;
  QString Execution;
  QString Prefix;
  QString Caption;
};

const QList<TSeries>& Series() {
  using P = TPanelKind;
  // The first nine entries cover the nine panel kinds once each. There are 22 series, so the 20
  // factory names of the small scale use the first 20, and the large scale goes round the list
  // several times.
  static const QList<TSeries> series{
      {P::Protection, QStringLiteral("МП"), QStringLiteral("ТЗЛ"), QStringLiteral("Терминал защиты линии")},
      {P::Automation, QStringLiteral("МП"), QStringLiteral("ША"), QStringLiteral("Шкаф автоматики")},
      {P::Emergency, QStringLiteral("МП"), QStringLiteral("ШПА"),
       QStringLiteral("Шкаф противоаварийной автоматики")},
      {P::Transmission, QStringLiteral("МП"), QStringLiteral("АКПА"),
       QStringLiteral("Аппаратура каналов противоаварийной автоматики")},
      {P::Regulation, QStringLiteral("МП"), QStringLiteral("РНТ"), QStringLiteral("Регулятор напряжения")},
      {P::Technology, QStringLiteral("КОМБ"), QStringLiteral("ШАО"),
       QStringLiteral("Шкаф автоматики охлаждения")},
      {P::Recorder, QStringLiteral("МП"), QStringLiteral("ЦРАП"),
       QStringLiteral("Цифровой регистратор аварийных процессов")},
      {P::Phasor, QStringLiteral("МП"), QStringLiteral("УСВИ"),
       QStringLiteral("Устройство синхронизированных векторных измерений")},
      {P::Locator, QStringLiteral("МП"), QStringLiteral("ИМП"),
       QStringLiteral("Индикатор места повреждения")},
      {P::Protection, QStringLiteral("МЭ"), QStringLiteral("ПДЭ"),
       QStringLiteral("Панель дистанционной защиты")},
      {P::Protection, QStringLiteral("ЭМ"), QStringLiteral("ПЗ"),
       QStringLiteral("Панель электромеханических защит")},
      {P::Protection, QStringLiteral("ЭлМ"), QStringLiteral("КЗР"),
       QStringLiteral("Комплект защит на электромагнитных реле")},
      {P::Automation, QStringLiteral("ЭМ"), QStringLiteral("РПВ"),
       QStringLiteral("Реле повторного включения")},
      {P::Emergency, QStringLiteral("ПП"), QStringLiteral("ППА"),
       QStringLiteral("Полупроводниковая панель ПА")},
      {P::Protection, QStringLiteral("МП"), QStringLiteral("БМРЗ"),
       QStringLiteral("Блок микропроцессорной релейной защиты")},
      {P::Protection, QStringLiteral("МП"), QStringLiteral("ШЗТ"),
       QStringLiteral("Шкаф защит трансформатора")},
      {P::Automation, QStringLiteral("МЭ"), QStringLiteral("ПАВ"),
       QStringLiteral("Панель автоматики выключателя")},
      {P::Transmission, QStringLiteral("МЭ"), QStringLiteral("УПК"),
       QStringLiteral("Устройство передачи команд")},
      {P::Regulation, QStringLiteral("МП"), QStringLiteral("АРВМ"), QStringLiteral("Регулятор возбуждения")},
      {P::Emergency, QStringLiteral("МП"), QStringLiteral("КПА"),
       QStringLiteral("Комплекс противоаварийной автоматики")},
      {P::Protection, QStringLiteral("МЭ"), QStringLiteral("ЭПЗ"),
       QStringLiteral("Панель электронных защит")},
      {P::Protection, QStringLiteral("МП"), QStringLiteral("ШЗЛ"), QStringLiteral("Шкаф защит линии")}};
  return series;
}

// Null values that still carry a type, so the driver can bind NULL to a number or a text column
// instead of an untyped value.
QVariant Null() { return QVariant(QMetaType::fromType<int>()); }
QVariant NullText() { return QVariant(QMetaType::fromType<QString>()); }

QString Guid(int ATableTag, int AID) {
  // Builds the GUID from the table's tag and the row's ID, so it is the same on each run and needs
  // no random draw: tag 3 and ID 10 give {0000000A-0003-4000-8000-000000000000}. Tables need
  // different tags, otherwise rows with the same ID would share a GUID.
  const QUuid uuid(static_cast<uint>(AID), static_cast<ushort>(ATableTag), 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
  return uuid.toString(QUuid::WithBraces).toUpper();
}

// "110", "0,4": voltages as the names print them.
QString VoltageText(double AValue) { return QString::number(AValue).replace(u'.', u','); }

// The estimations that call for causes on a card (the card editor asks for both kinds).
bool NeedsCauses(const QString& AnEstimation) {
  // The codes "Д" and "Д сигнал" are not here although Aggregate counts them as wrong, so a
  // function card with one of them carries no causes. CausesFor has to allow for that when it sums
  // up such cards.
  static const QSet<QString> codes{QStringLiteral("НЛ"),        QStringLiteral("НО"),
                                   QStringLiteral("НИ"),        QStringLiteral("Н"),
                                   QStringLiteral("НЛ сигнал"), QStringLiteral("НО сигнал"),
                                   QStringLiteral("НИ сигнал")};
  return codes.contains(AnEstimation);
}

// The estimation of a card made of several: the one wrong code, "Н" for several, else the one right code,
// "П" for several; "??" when nothing else was given. The card editor sums them up the same way.
QString Aggregate(const QStringList& AnEstimations) {
  static const QSet<QString> negative{
      QStringLiteral("НЛ"),        QStringLiteral("НО"),        QStringLiteral("НИ"),
      QStringLiteral("Д"),         QStringLiteral("НЛ сигнал"), QStringLiteral("НИ сигнал"),
      QStringLiteral("НО сигнал"), QStringLiteral("Д сигнал"),  QStringLiteral("Н")};
  // Sets are used because only different codes count: two cards with "НО" give "НО", not "Н".
  QSet<QString> wrong;
  QSet<QString> right;
  for (const QString& code : AnEstimations) {
    if (negative.contains(code))
      wrong.insert(code);
    else if (code != u"??")
      right.insert(code);
  }
  if (!wrong.isEmpty()) return wrong.size() == 1 ? *wrong.begin() : QStringLiteral("Н");
  if (!right.isEmpty()) return right.size() == 1 ? *right.begin() : QStringLiteral("П");
  return QStringLiteral("??");
}

struct TOrganization {
  QString Name, Identifier;
  int Parent;  // ID, 0 at a root
  int Type;    // ID in OVLBenchOrganizationTypes()
};

// The ID of a row is its position in FEnterprises plus one. Parents are appended before their
// children, so a parent's ID is smaller than the child's.
struct TEnterprise {
  QString Name, Identifier;
  int Parent;  // ID, 0 at a root
  bool IsEnterprise;
  int Region;  // index into FRegions, -1 above the energy systems
};

// Filled in two steps: PlanTerritory sets the enterprise IDs and PlanOrganizations adds the
// dispatcher, the branch and the districts. Until the second step those organization IDs are 0.
struct TRegion {
  TRegionName Names;
  int PowerSystem;             // index into FPowerSystems
  int Enterprise = 0;          // ID of the energy system
  int Dispatcher = 0;          // ID of the regional dispatch office
  int Branch = 0;              // ID of the distribution branch
  QList<int> Districts;        // IDs of its district grids
  QList<int> GridEnterprises;  // IDs of its grid enterprises (TESN)
};

struct TPowerSystem {
  QString Genitive;
  int Enterprise = 0, Office = 0, Trunk = 0, Distribution = 0;  // IDs: ОЭС, ОДУ, МЭС, МРСК
};

// Type, voltage, enterprise and both organizations are IDs starting at 1, while the region is an
// index starting at 0. The label is the bare place name; names of lines are made from the labels
// of their two ends.
struct TEnergyObject {
  QString Label, Identifier, Name;
  int Type, Voltage, Enterprise, Managing, Dispatching, Region;
  bool Plant;
};

// A line has two objects and the other items have one. Code that looks at the ends of an item goes
// by the length of this list.
struct TItem {
  QString Name, Identifier;
  int Group, Voltage;  // IDs
  TItemKind Kind;
  QList<int> Objects;  // energy object indexes, the first the one that holds the item
  int Dispatcher, Owner;
};

// The four numbers are indexes starting at 0, and the writers add one to get IDs. An invalid stop
// date means the device is still in service; a valid one is the first day on which it no longer
// is.
struct TDevice {
  int Item, Object, Profile, PanelName;
  QDate Start, Stop;
  QString Kit;
};

// Stays empty for a card whose estimation needs no causes. The writers turn the reasons into rows
// of a link table and the entries into rows of a culpability table.
struct TCauses {
  QList<int> Reasons;  // technical reason IDs
  struct TEntry {
    int Culpability, Category, Organization;
  };
  QList<TEntry> Entries;
};

// Card and function are IDs, not indexes. The number counts the function cards within one event
// card, starting at 1.
struct TFunctionCard {
  int Card, Number, Function, ShortCircuit;  // ShortCircuit: ID or 0
  QString Estimation, Comment;
  double Capacity;
  int Stage, Count;
  TCauses Causes;
};

// Serves both the device cards and the complex cards. An empty estimation goes with NotEstimate
// and is written as NULL.
struct TEstimatedCard {
  int Card, Item;  // item: device or complex index
  QString Estimation;
  bool NotEstimate;
  TCauses Causes;
};

struct TShortCircuit {
  int Card, Form, Place, Count;
};

// Holds no ID of its own: the position in FEvents plus one is the ID that the other cards refer
// to.
struct TEventCard {
  QDateTime Time;
  int Item;
  QString Number, Description;
  bool NeedCorrect;
};

// One object serves one run. The plan steps append to member lists that are never emptied, so a
// second Run on the same object would plan on top of the first.
class TGenerator final {
 public:
  // The scale is mixed into the seed, so the same seed gives the two scales different sequences of
  // draws. The connection and its dialect are held by reference and must outlive the generator.
  TGenerator(TDbConnection& AConnection, TBenchScale AScale, quint64 ASeed)
      : FConnection(AConnection),
        FDialect(AConnection.Dialect()),
        S(ScaleOf(AScale)),
        FRandom(ASeed ^ (AScale == TBenchScale::Small ? 0x5EEDULL : 0x1A46EULL)) {}

  TBenchRowCounts Run() {
    // Planning is finished before the transaction opens, so the database is held only for the
    // writing.
    Plan();
    TDbTransaction transaction(FConnection);
    // Sent inside the transaction, because on PostgreSQL deferring constraints holds for the
    // current transaction only. The deferred checks then take place at the commit.
    FConnection.Exec(FDialect.DeferConstraintsStatement());
    WriteBooks();
    WriteEquipment();
    WriteCards();
    WriteLinks();
    transaction.Commit();
    // Fresh tables have no planner statistics until autovacuum comes by, and without them PostgreSQL
    // plans a card delete's subqueries as scans of whole tables: measured installations are analysed.
    if (FConnection.Params().Backend == TDbBackend::PostgreSQL) FConnection.Exec(QStringLiteral("ANALYZE"));
    return FCounts;
  }

 private:
  // ---- planning: everything is decided in memory first, in a fixed order of draws ----

  void Plan() {
    // The order is binding in two ways. Each step reads lists that earlier steps filled, and from
    // PlanDevices on the steps draw from the shared random numbers, so a draw added or moved
    // changes everything planned after it for the same seed. The steps before PlanDevices make no
    // draws.
    PlanTerritory();
    PlanOrganizations();
    PlanObjects();
    PlanItems();
    PlanPanelNames();
    PlanDevices();
    PlanComplexes();
    PlanIdlePeriods();
    PlanEvents();
  }

  void PlanTerritory() {
    const QList<TPowerSystemName>& systems = PowerSystems();
    for (int p = 0; p < S.PowerSystems && p < systems.size(); ++p) {
      TPowerSystem system;
      system.Genitive = systems.at(p).Genitive;
      FPowerSystems.append(system);
      const QList<TRegionName>& regions = systems.at(p).Regions;
      // A limit of 0 takes all regions of the system. A limit above the number of regions is cut
      // down to it, so the index below stays inside the list.
      const int count = S.RegionsPerSystem > 0 ? qMin(S.RegionsPerSystem, static_cast<int>(regions.size()))
                                               : static_cast<int>(regions.size());
      for (int r = 0; r < count; ++r) {
        TRegion region;
        region.Names = regions.at(r);
        region.PowerSystem = p;
        FRegions.append(region);
      }
    }
    // The power systems come first, then the energy systems, then the grid enterprises, so a
    // parent's ID is known when its child is appended.
    for (TPowerSystem& system : FPowerSystems) {
      FEnterprises.append({QStringLiteral("Объединённая энергосистема ") + system.Genitive,
                           QStringLiteral("ОЭС ") + system.Genitive, 0, false, -1});
      // Read after the append, the size of the list is the ID of the row just added. The same
      // pattern supplies IDs throughout the planning.
      system.Enterprise = static_cast<int>(FEnterprises.size());
    }
    for (int r = 0; r < FRegions.size(); ++r) {
      TRegion& region = FRegions[r];
      FEnterprises.append({region.Names.Adjective + QStringLiteral(" энергосистема"),
                           region.Names.Adjective + QStringLiteral(" ЭС"),
                           FPowerSystems.at(region.PowerSystem).Enterprise, false, r});
      region.Enterprise = static_cast<int>(FEnterprises.size());
    }
    // The grid enterprises, below the energy systems: energy objects belong to them, never to a first level.
    static const QStringList kinds{QStringLiteral("Центральные"), QStringLiteral("Северные"),
                                   QStringLiteral("Южные"), QStringLiteral("Восточные"),
                                   QStringLiteral("Западные")};
    static const QStringList shorts{QStringLiteral("ЦЭС"), QStringLiteral("СЭС"), QStringLiteral("ЮЭС"),
                                    QStringLiteral("ВЭС"), QStringLiteral("ЗЭС")};
    const int regions = static_cast<int>(FRegions.size());
    // Takes what remains of the wanted number of enterprises, but at least one grid for every
    // region, since energy objects need one to belong to. The small scale has 2 power systems and
    // 4 energy systems, so 12 - 6 = 6 grids remain.
    const int grids = qMax(regions, S.Enterprises - static_cast<int>(FEnterprises.size()));
    for (int r = 0; r < regions; ++r) {
      TRegion& region = FRegions[r];
      // Shares the grids out evenly, the first regions taking the remainder: 6 grids over 4
      // regions give 2, 2, 1 and 1.
      const int count = grids / regions + (r < grids % regions ? 1 : 0);
      for (int k = 0; k < count; ++k) {
        FEnterprises.append({kinds.at(k % kinds.size()) + QStringLiteral(" электрические сети (") +
                                 region.Names.Energo + u')',
                             region.Names.Energo + u' ' + shorts.at(k % shorts.size()), region.Enterprise,
                             true, r});
        // These IDs are what PlanObjects spreads the energy objects over, region by region.
        region.GridEnterprises.append(static_cast<int>(FEnterprises.size()));
      }
    }
  }

  // Returns the ID of the new row. The parent is given as an ID too, so it has to be added before
  // its children.
  int AddOrganization(const QString& AName, const QString& AnIdentifier, int AParent, int AType) {
    FOrganizations.append({AName, AnIdentifier, AParent, AType});
    return static_cast<int>(FOrganizations.size());
  }

  void PlanOrganizations() {
    // IDs of rows in OVLBenchOrganizationTypes(), written out as numbers. They must follow the
    // order of that book.
    constexpr int owner = 1, dispatcher = 2, producer = 3, designer = 4, commissioner = 5;
    const int operatorRoot =
        AddOrganization(QStringLiteral("АО «Системный оператор Единой энергетической системы»"),
                        QStringLiteral("АО «СО ЕЭС»"), 0, dispatcher);
    // Kept for WriteLinks, which names this root as the authority over equipment at 220 kV and
    // above.
    FDispatchRoot = operatorRoot;
    for (TPowerSystem& system : FPowerSystems)
      system.Office = AddOrganization(QStringLiteral("Филиал АО «СО ЕЭС» ОДУ ") + system.Genitive,
                                      QStringLiteral("ОДУ ") + system.Genitive, operatorRoot, dispatcher);
    for (TRegion& region : FRegions)
      region.Dispatcher = AddOrganization(
          QStringLiteral("Филиал АО «СО ЕЭС» ") + region.Names.Dispatch + QStringLiteral(" РДУ"),
          region.Names.Dispatch + QStringLiteral(" РДУ"), FPowerSystems.at(region.PowerSystem).Office,
          dispatcher);
    const int trunkRoot = AddOrganization(QStringLiteral("ПАО «Магистральные электрические сети»"),
                                          QStringLiteral("ПАО «МЭС»"), 0, owner);
    for (TPowerSystem& system : FPowerSystems)
      system.Trunk = AddOrganization(QStringLiteral("Филиал ПАО «МЭС» — МЭС ") + system.Genitive,
                                     QStringLiteral("МЭС ") + system.Genitive, trunkRoot, owner);
    for (TPowerSystem& system : FPowerSystems)
      system.Distribution = AddOrganization(QStringLiteral("ПАО «Межрегиональная распределительная сетевая "
                                                           "компания ") +
                                                system.Genitive + u'»',
                                            QStringLiteral("МРСК ") + system.Genitive, 0, owner);
    for (TRegion& region : FRegions)
      region.Branch =
          AddOrganization(QStringLiteral("Филиал «") + region.Names.Energo + u'»', region.Names.Energo,
                          FPowerSystems.at(region.PowerSystem).Distribution, owner);
    const int others = S.Producers + S.Designers + S.Commissioners;
    // The districts fill up what the fixed organizations leave. In the small scale 16 rows are
    // already there and 7 are still to come for producers, designers and commissioners, so 30 - 16
    // - 7 = 7 districts remain. A negative result adds none, and PlanObjects then falls back to
    // the branch.
    const int districts = S.Organizations - static_cast<int>(FOrganizations.size()) - others;
    for (int k = 0; k < districts; ++k) {
      // Dealt out in turn, so the regions differ by one district at most: 7 over 4 regions give 2,
      // 2, 2 and 1. The number in the name counts within the region.
      TRegion& region = FRegions[k % FRegions.size()];
      const int number = static_cast<int>(region.Districts.size()) + 1;
      region.Districts.append(AddOrganization(
          QStringLiteral("Районные электрические сети № %1 филиала «%2»")
              .arg(number)
              .arg(region.Names.Energo),
          QStringLiteral("%1 РЭС-%2").arg(region.Names.Energo).arg(number), region.Branch, owner));
    }
    for (int k = 0; k < S.Producers; ++k)
      FProducers.append(
          AddOrganization(QStringLiteral("ООО «") + Producers().at(k % Producers().size()) + u'»',
                          Producers().at(k % Producers().size()), 0, producer));
    for (int k = 0; k < S.Designers; ++k)
      FDesigners.append(
          AddOrganization(QStringLiteral("АО «") + Designers().at(k % Designers().size()) + u'»',
                          Designers().at(k % Designers().size()), 0, designer));
    for (int k = 0; k < S.Commissioners; ++k)
      FCommissioners.append(
          AddOrganization(QStringLiteral("ООО «") + Commissioners().at(k % Commissioners().size()) + u'»',
                          Commissioners().at(k % Commissioners().size()), 0, commissioner));
  }

  static int VoltageId(double AValue) {
    // Compares with a tolerance, as voltages such as 0.4 have no exact binary form. A voltage
    // missing from the book gets ID 1, the lowest class, without any error, so voltages used in
    // the planning must be in OVLBenchVoltages().
    const QList<double>& voltages = OVLBenchVoltages();
    for (int i = 0; i < voltages.size(); ++i)
      if (qFuzzyCompare(voltages.at(i), AValue)) return i + 1;
    return 1;
  }
  // The inverse of VoltageId. The ID must come from there, since the list is read without a
  // fallback.
  static double VoltageOf(int AnId) { return OVLBenchVoltages().at(AnId - 1); }
  static int TypeId(const QString& AnIdentifier) {
    // An identifier missing from the book gives -1 + 1 = 0, which no row has as its ID. GroupId
    // below works the same way.
    return OVLBenchIndexOf(OVLBenchEnergyObjectTypes(), AnIdentifier) + 1;
  }
  static int GroupId(const QString& AnIdentifier) {
    return OVLBenchIndexOf(OVLBenchEquipmentGroups(), AnIdentifier) + 1;
  }

  void PlanObjects() {
    // Substations of the distribution grid at 35 and 110 kV, fewer trunk ones, a few plants and feeders.
    static const QList<double> pattern{110, 35,  110, 35,  110, 220, 35,  110, 10,  35,  110, 35, 110, 330,
                                       35,  110, 6,   35,  110, 500, 110, 35,  220, 110, 35,  10, 110, 35,
                                       150, 35,  110, 220, 35,  110, 10,  35,  750, 110, 500, 330};
    static const QStringList plants{QStringLiteral("ТЭС"), QStringLiteral("ТЭЦ"), QStringLiteral("ГРЭС"),
                                    QStringLiteral("ГЭС"), QStringLiteral("АЭС"), QStringLiteral("СЭС"),
                                    QStringLiteral("ВЭС")};
    QList<int> grids;
    for (const TRegion& region : FRegions) grids.append(region.GridEnterprises);
    const int n = S.EnergyObjects;
    const QStringList& names = PlaceNames();
    for (int i = 0; i < n; ++i) {
      TEnergyObject object;
      // Gives each grid one unbroken block of objects. With 50 objects and 6 grids, objects 0 to 8
      // go to the first grid and 9 to 16 to the second. Neighbour relies on these blocks to find
      // the objects of one grid side by side.
      const int grid = grids.at(static_cast<int>(static_cast<qint64>(i) * grids.size() / n));
      object.Enterprise = grid;
      object.Region = FEnterprises.at(grid - 1).Region;
      const TRegion& region = FRegions.at(object.Region);
      // Every thirteenth object is a power plant, at 110 kV at least.
      object.Plant = i % 13 == 6;
      // Stepping by 17 through the 40 entries visits each of them once in any 40 consecutive
      // objects, as 17 and 40 have no common factor. Object 1 reads entry 17, 35 kV. Object 19 is
      // a plant and reads entry 3, 35 kV, which is raised to 110.
      const double voltage = object.Plant ? qMax(110.0, pattern.at((i * 17) % pattern.size()))
                                          : pattern.at((i * 17) % pattern.size());
      object.Voltage = VoltageId(voltage);
      QString type;
      if (object.Plant) {
        // Divided by 13 because one object in thirteen is a plant: objects 6, 19 and 32 take the
        // first three kinds.
        type = plants.at((i / 13) % plants.size());
        // A nuclear plant is kept to 220 kV and above; below that the object becomes a heat and
        // power plant.
        if (type == u"АЭС" && voltage < 220) type = QStringLiteral("ТЭЦ");
      } else if (voltage >= 220) {
        type = i % 3 == 0 ? QStringLiteral("ПС ТР") : QStringLiteral("ПС УЗЛ");
      } else if (voltage >= 110) {
        // The first condition that holds decides, so the rarer types are tested before the even
        // and odd split that takes what is left.
        type = i % 19 == 4    ? QStringLiteral("ПС ТЯГ")
               : i % 7 == 3   ? QStringLiteral("ПС ПП")
               : i % 31 == 17 ? QStringLiteral("ПРП")
               : i % 2 == 0   ? QStringLiteral("ПС ТР")
                              : QStringLiteral("ПС ТУП");
      } else if (voltage >= 35) {
        type = i % 5 == 2 ? QStringLiteral("КТП") : QStringLiteral("ПС ТР");
      } else {
        type = i % 2 == 0 ? QStringLiteral("РП 6-10") : QStringLiteral("ТП");
      }
      object.Type = TypeId(type);
      const QString prefix = object.Plant         ? type
                             : type == u"КТП"     ? QStringLiteral("КТП")
                             : type == u"РП 6-10" ? QStringLiteral("РП")
                             : type == u"ТП"      ? QStringLiteral("ТП")
                                                  : QStringLiteral("ПС");
      // Counts how often the list of names has been used up. Object 5 is "Центральная"; object 85
      // has round 1 and becomes "Центральная-2", so labels do not repeat.
      const int round = i / static_cast<int>(names.size());
      object.Label = names.at(i % names.size()) + (round > 0 ? u'-' + QString::number(round + 1) : QString());
      object.Identifier = prefix + u' ' + object.Label;
      object.Name = prefix + u' ' + VoltageText(voltage) + QStringLiteral(" кВ ") + object.Label;
      // Trunk substations belong to the trunk grid company, the others to a district of the branch.
      const TPowerSystem& system = FPowerSystems.at(region.PowerSystem);
      // The remainder by the object's own number spreads neighbouring objects over the districts
      // of their region. A region without districts has its branch manage them directly.
      if (voltage >= 220)
        object.Managing = system.Trunk;
      else if (!region.Districts.isEmpty())
        object.Managing = region.Districts.at(i % region.Districts.size());
      else
        object.Managing = region.Branch;
      object.Dispatching = region.Dispatcher;
      FObjects.append(object);
    }
  }

  static double Lower(double AVoltage, int ASalt) {
    // Gives the voltage on the lower side of an object's transformers: 330 becomes 110, 35 becomes
    // 10, and 10 or 6 become 0.4. At 110 and below 150 kV the salt decides by being even or odd
    // between 35 and 10, so substations of both kinds appear. The results must exist in
    // OVLBenchVoltages(), or VoltageId would give the lowest class.
    if (AVoltage >= 750) return 500;
    if (AVoltage >= 500) return 220;
    if (AVoltage >= 220) return 110;
    if (AVoltage >= 150) return 35;
    if (AVoltage >= 110) return ASalt % 2 == 0 ? 35 : 10;
    if (AVoltage >= 20) return 10;
    return 0.4;
  }

  // The object k places further within the same grid enterprise: lines join neighbours.
  int Neighbour(int AnObject, int AStep) const {
    // Searches outwards from the object for the limits of its grid's block, which works only while
    // the objects of one grid lie next to each other in FObjects.
    const int grid = FObjects.at(AnObject).Enterprise;
    int first = AnObject;
    while (first > 0 && FObjects.at(first - 1).Enterprise == grid) --first;
    int last = AnObject;
    while (last + 1 < FObjects.size() && FObjects.at(last + 1).Enterprise == grid) ++last;
    const int size = last - first + 1;
    // With steps of 1 and 2, five is the smallest block in which no two objects are joined twice;
    // in a block of four, two steps forward and two steps back reach the same object. Smaller
    // blocks step through the whole list instead.
    if (size < 5) return (AnObject + AStep) % static_cast<int>(FObjects.size());
    // Wraps around inside the block. For a block of objects 9 to 16, object 16 with step 2 gives 9
    // + (7 + 2) % 8 = 10.
    return first + (AnObject - first + AStep) % size;
  }

  static QString LineGroup(double AVoltage, int ASalt) {
    // The salt varies the kind of line without a random draw: one in 17 at 110 to below 330 kV is
    // a mixed cable and overhead line, and below 20 kV cable and overhead lines alternate.
    if (AVoltage >= 330) return QStringLiteral("ВЛ 330-750");
    if (AVoltage >= 110) return ASalt % 17 == 5 ? QStringLiteral("КВЛ") : QStringLiteral("ВЛ 110-220");
    if (AVoltage >= 20) return QStringLiteral("ВЛ 6-35");
    return ASalt % 2 == 0 ? QStringLiteral("КЛ") : QStringLiteral("ВЛ 6-35");
  }

  static QString LinePrefix(const QString& AGroup) {
    if (AGroup == u"КЛ") return QStringLiteral("КЛ");
    if (AGroup == u"КВЛ") return QStringLiteral("КВЛ");
    return QStringLiteral("ВЛ");
  }

  void AddItem(TItemKind AKind, const QString& AGroup, double AVoltage, const QString& AName,
               const QString& AnIdentifier, const QList<int>& AnObjects) {
    // The first object decides who runs and owns the item, also for a line whose other end lies in
    // another region.
    const TEnergyObject& object = FObjects.at(AnObjects.first());
    const TRegion& region = FRegions.at(object.Region);
    const TPowerSystem& system = FPowerSystems.at(region.PowerSystem);
    // Filled by position, in the order of the fields of TItem. From 220 kV up the unified office
    // of the power system is the dispatcher, below that the regional one. The voltage tested is
    // the item's own, so a 110 kV bus at a 220 kV substation stays regional.
    TItem item{AName,
               AnIdentifier,
               GroupId(AGroup),
               VoltageId(AVoltage),
               AKind,
               AnObjects,
               AVoltage >= 220 ? system.Office : region.Dispatcher,
               object.Managing};
    FItems.append(item);
  }

  void PlanItems() {
    // Adds exactly KItemsPerObject items for each object: 2 lines, 2 outgoing feeders, 2
    // transformers, 2 bus systems, a lower bus, a breaker, a voltage transformer and one item that
    // depends on the object. The four lines and feeders must stay first, because PickItem draws
    // among an object's first four items to find a line.
    for (int o = 0; o < FObjects.size(); ++o) {
      const TEnergyObject& object = FObjects.at(o);
      const double v = VoltageOf(object.Voltage);
      const double low = Lower(v, o);
      const QString& at = object.Identifier;
      for (int step = 1; step <= 2; ++step) {
        const int other = Neighbour(o, step);
        // A line runs at the lower voltage of its two ends: between a 220 kV and a 35 kV object it
        // is a 35 kV line.
        const double lineVoltage = qMin(v, VoltageOf(FObjects.at(other).Voltage));
        const QString group = LineGroup(lineVoltage, o + step);
        const QString prefix = LinePrefix(group);
        const QString ends = object.Label + QStringLiteral(" – ") + FObjects.at(other).Label;
        // The only items with two objects. The object being planned is the first of them and so
        // holds the line.
        AddItem(TItemKind::Line, group, lineVoltage,
                prefix + u' ' + VoltageText(lineVoltage) + QStringLiteral(" кВ ") + ends,
                prefix + u'-' + VoltageText(lineVoltage) + u' ' + ends, {o, other});
      }
      for (int feeder = 1; feeder <= 2; ++feeder) {
        const QString group = LineGroup(low, o + feeder);
        const QString prefix = LinePrefix(group);
        AddItem(TItemKind::LowLine, group, low,
                prefix + u' ' + VoltageText(low) + QStringLiteral(" кВ ") + object.Label +
                    QStringLiteral(", присоединение Ф-%1").arg(feeder),
                prefix + u'-' + VoltageText(low) + u' ' + object.Label + QStringLiteral(" Ф-%1").arg(feeder),
                {o});
      }
      // From 220 kV up both transformers are autotransformers, which changes their group, their
      // short name and their full name alike.
      const bool autotransformer = v >= 220;
      for (int t = 1; t <= 2; ++t) {
        const QString name =
            (autotransformer ? QStringLiteral("АТ-") : QStringLiteral("Т-")) + QString::number(t);
        AddItem(TItemKind::Transformer, autotransformer ? QStringLiteral("АТ") : QStringLiteral("Т"), v,
                (autotransformer ? QStringLiteral("Автотрансформатор ") : QStringLiteral("Трансформатор ")) +
                    name + u' ' + VoltageText(v) + u'/' + VoltageText(low) + QStringLiteral(" кВ ") + at,
                name + u' ' + at, {o});
      }
      for (int b = 1; b <= 2; ++b)
        AddItem(TItemKind::Bus, QStringLiteral("СШ"), v,
                QStringLiteral("%1 система шин ").arg(b) + VoltageText(v) + QStringLiteral(" кВ ") + at,
                QStringLiteral("%1СШ-").arg(b) + VoltageText(v) + u' ' + at, {o});
      // Lower sides up to 20 kV have a bus section, higher ones a bus system, so the group has to
      // be chosen along with the name.
      if (low <= 20)
        AddItem(TItemKind::LowBus, QStringLiteral("СкШ"), low,
                QStringLiteral("1 секция шин ") + VoltageText(low) + QStringLiteral(" кВ ") + at,
                QStringLiteral("1СкШ-") + VoltageText(low) + u' ' + at, {o});
      else
        AddItem(TItemKind::LowBus, QStringLiteral("СШ"), low,
                QStringLiteral("1 система шин ") + VoltageText(low) + QStringLiteral(" кВ ") + at,
                QStringLiteral("1СШ-") + VoltageText(low) + u' ' + at, {o});
      const QString breaker = v >= 220   ? QStringLiteral("ЭлгВ")
                              : v >= 110 ? (o % 3 == 0 ? QStringLiteral("ВВ") : QStringLiteral("ЭлгВ"))
                                         : QStringLiteral("МВ");
      AddItem(
          TItemKind::Breaker, breaker, v,
          QStringLiteral("Шиносоединительный выключатель ") + VoltageText(v) + QStringLiteral(" кВ ") + at,
          QStringLiteral("ШСВ-") + VoltageText(v) + u' ' + at, {o});
      AddItem(TItemKind::VoltageTransformer, QStringLiteral("ТН"), v,
              QStringLiteral("Трансформатор напряжения 1СШ ") + VoltageText(v) + QStringLiteral(" кВ ") + at,
              QStringLiteral("ТН 1СШ-") + VoltageText(v) + u' ' + at, {o});
      // The twelfth item: a generator in a plant, a shunt reactor from 330 kV up and a busduct
      // elsewhere. Exactly one of the three is added, which keeps the number of items per object
      // constant.
      if (object.Plant)
        AddItem(TItemKind::Generator, QStringLiteral("Г"), 10, QStringLiteral("Генератор Г-1 10 кВ ") + at,
                QStringLiteral("Г-1 ") + at, {o});
      else if (v >= 330)
        AddItem(TItemKind::Reactor, QStringLiteral("ШР"), v,
                QStringLiteral("Шунтирующий реактор ") + VoltageText(v) + QStringLiteral(" кВ ") + at,
                QStringLiteral("ШР-") + VoltageText(v) + u' ' + at, {o});
      else
        AddItem(TItemKind::Busduct, QStringLiteral("ОШ"), v,
                QStringLiteral("Ошиновка ") + VoltageText(v) + QStringLiteral(" кВ Т-1 ") + at,
                QStringLiteral("ОШ-") + VoltageText(v) + QStringLiteral(" Т-1 ") + at, {o});
    }
  }

  void PlanPanelNames() {
    const QList<TSeries>& series = Series();
    for (int i = 0; i < S.PanelNames; ++i) {
      // Deals the factory names out over the series in turn. WriteBooks derives the series of a
      // row by the same remainder, so both places have to change together, otherwise devices would
      // get a name of another kind.
      const int s = i % static_cast<int>(series.size());
      FPanelKinds.append(series.at(s).Kind);
      FPanelNamesOfKind[static_cast<int>(series.at(s).Kind)].append(i);
    }
  }

  // The device type for one item of equipment: protections first, automation and recorders in the later
  // passes over the same equipment.
  int ChooseProfile(const TItem& AnItem, int APass) {
    // The voltage is the item's own. The pass tells whether this is the first round over the
    // equipment, in which an item gets its main protection or control device.
    const double v = VoltageOf(AnItem.Voltage);
    const bool plant = FObjects.at(AnItem.Objects.first()).Plant;
    // One rotation per list of candidates.
    auto pick = [this](const QList<int>& AProfiles, const QList<int>& AWeights) {
      // The key is made of the candidates alone. Calls with the same list of candidates share one
      // rotation, and it keeps the weights of the call that created it.
      QString key;
      for (int profile : AProfiles) key += QString::number(profile) + u',';
      auto rotation = FRotations.find(key);
      if (rotation == FRotations.end()) rotation = FRotations.insert(key, TRotation(AWeights));
      // No random number is drawn here, so the mix of device types depends only on the order of
      // the items and the number of devices.
      return AProfiles.at(rotation->Next());
    };
    const bool first = APass == 0;
    switch (AnItem.Kind) {
      case TItemKind::Line:
        if (v >= 220)
          return first
                     ? pick({pDfz, pDzl, pStep}, {35, 35, 30})
                     : pick({pReclose220, pLineEmergency, pCommands, pStability, pLocator, pRecorderLocator},
                            {35, 15, 15, 10, 10, 15});
        if (v >= 110)
          return first ? pick({pStep, pLineTerminal, pDfz}, {45, 40, 15})
                       : pick({pReclose110, pLocator, pLineEmergency, pCommands, pRecorderLocator, pStability,
                               pSpecial},
                              {40, 15, 10, 10, 10, 10, 5});
        return first ? pick({pFeederTerminal, pFeeder}, {60, 40}) : pick({pReclose110, pFrequency}, {60, 40});
      case TItemKind::LowLine:
        return first ? pick({pFeederTerminal, pFeeder, pFrequency, pLoadShedding}, {50, 30, 10, 10})
                     : pick({pFrequency, pLoadShedding, pDivision}, {40, 40, 20});
      case TItemKind::Transformer:
        if (first) return pTransformer;
        return plant ? pick({pExcitation, pFrequencyPower, pGeneratorTrip, pGeneratorLoad}, {40, 30, 15, 15})
                     : pick({pTransformerBackup, pTapChanger, pCooling}, {40, 40, 20});
      case TItemKind::Bus:
        return first ? pick({pBusbar, pBusReclose}, {80, 20})
                     : pick({pTransfer, pRecorder, pRecorderLocator, pBusReclose}, {40, 30, 10, 20});
      case TItemKind::LowBus:
        return first ? pick({pAuxTransfer, pTransfer}, {50, 50}) : pBusReclose;
      case TItemKind::Breaker:
        return first ? pBreaker : pick({pBreaker, pSpecial}, {80, 20});
      case TItemKind::VoltageTransformer:
        if (first)
          return v >= 220 ? pick({pPhasor, pRecorder}, {50, 50}) : pick({pRecorder, pLocator}, {60, 40});
        return pick({pPhasor, pRecorderLocator}, {50, 50});
      case TItemKind::Reactor:
        return first ? pReactor : pCooling;
      case TItemKind::Busduct:
        return first ? pBusduct : pTapChanger;
      case TItemKind::Generator:
        return first ? pick({pExcitation, pFrequencyPower, pGeneratorTrip, pGeneratorLoad}, {1, 1, 1, 1})
                     : pick({pGeneratorTrip, pGeneratorLoad}, {50, 50});
    }
    return pStep;
  }

  QDate RandomDate(const QDate& AFrom, const QDate& ATo) {
    // Both dates can turn up, hence the extra day. When the second date lies before the first,
    // Below gets a bound of 0 or less and the first date is returned.
    return AFrom.addDays(FRandom.Below(static_cast<int>(AFrom.daysTo(ATo)) + 1));
  }

  void PlanDevices() {
    // One device at every end of every item, then further ones over the items in a scattered order.
    const int items = static_cast<int>(FItems.size());
    // The step must have no common factor with the number of items; then k * step runs through
    // every item once per pass, only in a scattered order. With a common factor some items would
    // be visited repeatedly and others not at all.
    int step = 7919;
    while (std::gcd(step, items) != 1) step += 2;
    // Every item gets two places, also one with a single end, whose second place stays empty. This
    // keeps the index at item * 2 + end.
    FDevicesAt.resize(static_cast<size_t>(items) * 2);
    // Goes round until the wanted number is reached and may stop in the middle of an item. An
    // object's items have 14 ends, so the small scale gets 50 * 14 = 700 devices in the first pass
    // and the other 300 in the second.
    for (int pass = 0; FDevices.size() < S.Devices; ++pass)
      for (int k = 0; k < items && FDevices.size() < S.Devices; ++k) {
        const int item = pass == 0 ? k : static_cast<int>((static_cast<qint64>(k) * step + pass) % items);
        for (int end = 0; end < FItems.at(item).Objects.size() && FDevices.size() < S.Devices; ++end)
          AddDevice(item, end, pass);
      }
    // Done after the last device is planned, as only then is it known which ends hold several.
    // Devices sharing an end are numbered in the order they were added, from the fifth on with the
    // same number; a single device keeps "-".
    for (const std::vector<int>& devices : FDevicesAt)
      if (devices.size() > 1)
        for (size_t k = 0; k < devices.size(); ++k)
          FDevices[devices.at(k)].Kit = QString::number(qMin<size_t>(k + 1, 5)) + QStringLiteral("к");
  }

  void AddDevice(int AnItem, int AnEnd, int APass) {
    TDevice device;
    device.Item = AnItem;
    device.Object = FItems.at(AnItem).Objects.at(AnEnd);
    device.Profile = ChooseProfile(FItems.at(AnItem), APass);
    // Picks a factory name made for this kind of panel. If the book has none of that kind, any
    // factory name will do, so a shorter book still gives every device a name.
    const QList<int>& panels = FPanelNamesOfKind.value(static_cast<int>(Profiles().at(device.Profile).Panel));
    device.PanelName = panels.isEmpty() ? FRandom.Below(S.PanelNames)
                                        : panels.at(FRandom.Below(static_cast<int>(panels.size())));
    // Most devices start before 2015, the first year with event cards, so the early events already
    // find equipment in service.
    device.Start = FRandom.Percent(85) ? RandomDate(QDate(1995, 1, 1), QDate(2014, 12, 31))
                                       : RandomDate(QDate(2015, 1, 1), QDate(2024, 12, 31));
    // Roughly one device in fourteen may be retired. The stop is 700 to 4000 days after the start,
    // and it is dropped again when it falls on 30 June 2026 or later, so fewer devices than that
    // end up with a stop date.
    if (FRandom.Percent(7)) {
      const QDate stop = device.Start.addDays(FRandom.Between(700, 4000));
      if (stop < QDate(2026, 6, 30)) device.Stop = stop;
    }
    device.Kit = QStringLiteral("-");
    // The size before the append below is the index the new device is about to get, so these two
    // steps must keep their order.
    FDevicesAt[static_cast<size_t>(AnItem) * 2 + static_cast<size_t>(AnEnd)].push_back(
        static_cast<int>(FDevices.size()));
    FDevices.append(device);
  }

  // Devices, functions and complexes are named after their equipment and, for a line, after its end.
  QString EquipmentTag(const TDevice& ADevice) const {
    // For a line the label of the device's own end is added in brackets, which tells devices at
    // the two ends apart; other equipment has one end and needs no label.
    const TItem& item = FItems.at(ADevice.Item);
    return item.Objects.size() > 1
               ? item.Identifier + QStringLiteral(" [") + FObjects.at(ADevice.Object).Label + u']'
               : item.Identifier;
  }

  void PlanComplexes() {
    // A complex gathers the devices of one item of equipment, at both ends of a line; the items with
    // the most devices first.
    const int items = static_cast<int>(FItems.size());
    // The step has no common factor with the number of items, as in PlanDevices, so each round
    // visits every item once. The product is taken in 64 bits: 60000 items times this step would
    // not fit into 32.
    int step = 104729;
    while (std::gcd(step, items) != 1) step += 2;
    QSet<QString> taken;
    FDeviceComplexes.assign(static_cast<size_t>(FDevices.size()), 0);
    // Two rounds over the items: first those with three or more devices, then those with exactly
    // two, until the wanted number is reached. The second test in the condition skips in the
    // second round what the first has taken, so no device ends up in two complexes.
    for (int least : {3, 2})
      for (int k = 0; k < items && FComplexes.size() < S.Complexes; ++k) {
        const int item = static_cast<int>((static_cast<qint64>(k) * step) % items);
        QList<int> devices;
        for (int end = 0; end < 2; ++end)
          for (int d : FDevicesAt.at(static_cast<size_t>(item) * 2 + static_cast<size_t>(end)))
            devices.append(d);
        if (devices.size() < least || (least == 2 && devices.size() > 2)) continue;
        // Names are compared in lower case, so two that differ only in case count as equal; stars
        // are added until the name is free. WriteEquipment cuts the first word off again by its
        // length.
        QString identifier = QStringLiteral("Комплекс ") + FItems.at(item).Identifier;
        while (taken.contains(identifier.toLower())) identifier += u'*';
        taken.insert(identifier.toLower());
        QDate start = FDevices.at(devices.first()).Start;
        // A complex starts with its oldest device.
        for (int d : devices) start = qMin(start, FDevices.at(d).Start);
        FComplexes.append({identifier, start, devices});
        // Read after the append, so this is the ID of the complex just added and not its index; 0
        // stays free to mean that a device has none.
        for (int d : devices) FDeviceComplexes[static_cast<size_t>(d)] = static_cast<int>(FComplexes.size());
      }
  }

  QDate ServiceEnd(const TDevice& ADevice) const {
    // The last day in service is the one before the stop, in line with InService. A device without
    // a stop counts as in service up to the end of 2026, the last year of the generated events.
    return ADevice.Stop.isValid() ? ADevice.Stop.addDays(-1) : QDate(2026, 12, 31);
  }

  void PlanIdlePeriods() {
    // Maintenance outages of some hours to a few days while the device is in service.
    for (int k = 0; k < S.IdlePeriods; ++k) {
      const int device = FRandom.Below(static_cast<int>(FDevices.size()));
      const TDevice& d = FDevices.at(device);
      // Periods start no earlier than 2015, and not before the device itself does.
      const QDate from = qMax(d.Start, QDate(2015, 1, 1));
      // The longest outage is 120 hours, five days, and starts by 10:00. Keeping six days free
      // before the end of service makes it end while the device is still in service.
      const QDate to = ServiceEnd(d).addDays(-6);
      // When service is too short to leave room, the outage begins on the first possible day.
      const QDate day = to > from ? RandomDate(from, to) : from;
      const QDateTime start(day, QTime(FRandom.Between(7, 10), 0));
      const QDateTime stop = start.addSecs(3600LL * FRandom.Between(4, 120));
      // Even periods lie on one function of the device, odd ones on the device as a whole.
      const int function =
          k % 2 == 0 ? device * KFunctionsPerDevice + 1 + FRandom.Below(KFunctionsPerDevice) : 0;
      // Exactly one of the two IDs is set. The other is 0, which IdOrNull writes as NULL.
      FIdlePeriods.append({function, function ? 0 : device + 1, start, stop});
    }
  }

  // ---- event cards ----

  static bool InService(const TDevice& ADevice, const QDate& ADay) {
    // The start day counts as in service and the stop day does not. A device started on 1 March
    // and stopped on 5 March is in service from the 1st to the 4th.
    return ADevice.Start <= ADay && (!ADevice.Stop.isValid() || ADevice.Stop > ADay);
  }

  QString PickEstimation(TBenchFunctionKind AKind, const QString& AFunction, bool AReclosed, bool AFalse) {
    using K = TBenchFunctionKind;
    // Codes and weights are parallel lists and must have the same length, since the index drawn
    // from the weights is used on the codes. The weights need not add up to 100.
    auto pick = [this](const QStringList& ACodes, const QList<int>& AWeights) {
      return ACodes.at(FRandom.Weighted(AWeights));
    };
    // A false actuation can't be right, so only wrong codes are drawn for it, whatever the kind of
    // function.
    if (AFalse)
      return pick({QStringLiteral("НЛ"), QStringLiteral("НИ"), QStringLiteral("НЛ сигнал")}, {65, 30, 5});
    switch (AKind) {
      case K::Protection:
        return pick({QStringLiteral("П"), QStringLiteral("НИ"), QStringLiteral("НЛ"), QStringLiteral("НО"),
                     QStringLiteral("Д"), QStringLiteral("??"), QStringLiteral("Н"),
                     QStringLiteral("П сигнал"), QStringLiteral("НЛ сигнал"), QStringLiteral("НИ сигнал"),
                     QStringLiteral("НО сигнал"), QStringLiteral("Д сигнал")},
                    {900, 20, 15, 10, 15, 6, 5, AFunction == u"ГЗ" ? 200 : 20, 2, 2, 1, 2});
      case K::Reclosing:
        // Functions of the second reclosing attempt use the codes that tell which attempt
        // succeeded, "ПУ1" and "ПУ2"; the prefix also covers "ТАПВ2 Т". If the equipment stayed
        // off, the usual code is "ПН".
        if (AFunction.startsWith(u"ТАПВ2"))
          return AReclosed
                     ? pick({QStringLiteral("ПУ1"), QStringLiteral("ПУ2"), QStringLiteral("НО"),
                             QStringLiteral("НИ"), QStringLiteral("Д"), QStringLiteral("??")},
                            {65, 25, 4, 3, 2, 1})
                     : pick({QStringLiteral("ПН"), QStringLiteral("НО"), QStringLiteral("Н")}, {90, 7, 3});
        return AReclosed
                   ? pick({QStringLiteral("ПУ"), QStringLiteral("НО"), QStringLiteral("НИ"),
                           QStringLiteral("НЛ"), QStringLiteral("Д"), QStringLiteral("??")},
                          {88, 4, 3, 2, 2, 1})
                   : pick({QStringLiteral("ПН"), QStringLiteral("НО"), QStringLiteral("Н")}, {90, 7, 3});
      case K::Transfer:
        return pick({QStringLiteral("ПУ"), QStringLiteral("ПУ1"), QStringLiteral("ПУ2"), QStringLiteral("ПН"),
                     QStringLiteral("НО"), QStringLiteral("НЛ"), QStringLiteral("??")},
                    {65, 10, 5, 12, 4, 2, 2});
      case K::Emergency:
        return pick({QStringLiteral("П"), QStringLiteral("НЛ"), QStringLiteral("НИ"), QStringLiteral("НО"),
                     QStringLiteral("Д"), QStringLiteral("??"), QStringLiteral("Н")},
                    {90, 2, 2, 2, 2, 1, 1});
      case K::Regulation:
        return pick({QStringLiteral("П"), QStringLiteral("НЛ"), QStringLiteral("НИ"), QStringLiteral("НО"),
                     QStringLiteral("Д"), QStringLiteral("??")},
                    {92, 2, 2, 2, 1, 1});
      case K::Recording:
        return pick({QStringLiteral("П"), QStringLiteral("НО"), QStringLiteral("Д"), QStringLiteral("??")},
                    {90, 5, 3, 2});
      case K::Transmission:
        return pick({QStringLiteral("П"), QStringLiteral("НО"), QStringLiteral("НЛ"), QStringLiteral("НИ"),
                     QStringLiteral("??")},
                    {88, 5, 3, 2, 2});
    }
    return QStringLiteral("П");
  }

  static int LeafId(const QList<TBenchCode>& ABook, const QString& AnIdentifier) {
    return OVLBenchIndexOf(ABook, AnIdentifier) + 1;
  }

  TCauses PickCauses(const QString& AnEstimation, const QDate& ADay, const TDevice& ADevice) {
    TCauses causes;
    // Only events before 2016 can use the older set of codes, and then about a third do. The date
    // is tested first, so later events make no draw here and their sequence of random numbers is
    // one shorter.
    const bool old = ADay < QDate(2016, 1, 1) && FRandom.Percent(35);
    const QList<TBenchCode>& reasons = OVLBenchTechnicalReasons();
    // Keeps the part before the space, so "НЛ сигнал" is treated as "НЛ". The remaining codes "НЛ"
    // and "Н" share the last list of reasons.
    const QString base = AnEstimation.section(u' ', 0, 0);
    QStringList reasonCodes;
    QList<int> reasonWeights;
    if (old) {
      reasonCodes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
      reasonWeights = {40, 30, 20, 10};
    } else if (base == u"НО") {
      reasonCodes = {QStringLiteral("1.1"), QStringLiteral("1.3"), QStringLiteral("1.4"),
                     QStringLiteral("2.5"), QStringLiteral("6.3"), QStringLiteral("2.1"),
                     QStringLiteral("7.1")};
      reasonWeights = {25, 15, 10, 20, 15, 10, 5};
    } else if (base == u"НИ") {
      reasonCodes = {QStringLiteral("3.1"), QStringLiteral("3.3"), QStringLiteral("3.2"),
                     QStringLiteral("2.2"), QStringLiteral("1.2"), QStringLiteral("6.1"),
                     QStringLiteral("7.1")};
      reasonWeights = {30, 20, 15, 10, 10, 10, 5};
    } else {
      reasonCodes = {QStringLiteral("5.1"), QStringLiteral("2.3"), QStringLiteral("2.4"),
                     QStringLiteral("1.2"), QStringLiteral("3.4"), QStringLiteral("4.1"),
                     QStringLiteral("4.2"), QStringLiteral("4.3"), QStringLiteral("5.2"),
                     QStringLiteral("5.3"), QStringLiteral("5.4"), QStringLiteral("6.2"),
                     QStringLiteral("1.5"), QStringLiteral("7.2")};
      reasonWeights = {15, 12, 8, 10, 8, 6, 4, 6, 6, 3, 5, 5, 7, 5};
    }
    // The second reason is dropped when it repeats the first, so somewhat fewer than 15 cards in
    // 100 end up with two.
    const int reasonCount = FRandom.Percent(15) ? 2 : 1;
    for (int k = 0; k < reasonCount; ++k) {
      const int id = LeafId(reasons, reasonCodes.at(FRandom.Weighted(reasonWeights)));
      if (!causes.Reasons.contains(id)) causes.Reasons.append(id);
    }
    QStringList codes;
    QList<int> weights;
    if (old) {
      // The twenty weights below belong to the codes 201 to 220 in this order.
      for (int code = 201; code <= 220; ++code) codes.append(QString::number(code));
      weights = {8, 5, 5, 8, 8, 4, 4, 3, 3, 6, 6, 6, 4, 3, 3, 5, 4, 6, 4, 3};
    } else {
      // Fifteen codes in the order of the weights below; a code added here needs a weight in both
      // lists.
      codes = QStringLiteral("11 12 13 14 15 2 3 4 5 6 7 8 9 10 20").split(u' ');
      weights = base == u"НО" ? QList<int>{8, 20, 4, 10, 2, 4, 6, 3, 6, 3, 14, 3, 5, 8, 4}
                              : QList<int>{28, 10, 5, 8, 3, 8, 5, 3, 7, 4, 8, 2, 3, 4, 2};
    }
    const QList<TBenchCode>& culpabilities = OVLBenchStaffCulpabilities();
    const int entryCount = FRandom.Percent(15) ? 2 : 1;
    for (int k = 0; k < entryCount; ++k) {
      const QString code = codes.at(FRandom.Weighted(weights));
      causes.Entries.append({LeafId(culpabilities, code), CategoryOf(code), CulpableOf(code, ADevice)});
    }
    return causes;
  }

  static int CategoryOf(const QString& ACode) {
    static const QHash<QString, QString> categories{
        {QStringLiteral("11"), QStringLiteral("01")},  {QStringLiteral("12"), QStringLiteral("01")},
        {QStringLiteral("13"), QStringLiteral("06")},  {QStringLiteral("14"), QStringLiteral("01")},
        {QStringLiteral("15"), QStringLiteral("08")},  {QStringLiteral("2"), QStringLiteral("02")},
        {QStringLiteral("3"), QStringLiteral("03")},   {QStringLiteral("4"), QStringLiteral("09")},
        {QStringLiteral("5"), QStringLiteral("07")},   {QStringLiteral("6"), QStringLiteral("06")},
        {QStringLiteral("7"), QStringLiteral("05")},   {QStringLiteral("8"), QStringLiteral("05")},
        {QStringLiteral("9"), QStringLiteral("09")},   {QStringLiteral("216"), QStringLiteral("02")},
        {QStringLiteral("217"), QStringLiteral("06")}, {QStringLiteral("218"), QStringLiteral("05")},
        {QStringLiteral("219"), QStringLiteral("07")}};
    // Codes not listed fall back by their length: a three-digit code such as "201" belongs to
    // category "01", a shorter one such as "10" or "20" to "00".
    const QString category =
        categories.value(ACode, ACode.size() == 3 ? QStringLiteral("01") : QStringLiteral("00"));
    return OVLBenchIndexOf(OVLBenchStaffCategories(), category) + 1;
  }

  // Picks the organization to blame by the code: a commissioning firm, a designer or a producer,
  // and otherwise the organization that manages the object. The choice within a list follows from
  // the object or the factory name, not from a draw, so the same device gets the same firm each
  // time. An empty list also leads to the managing organization.
  int CulpableOf(const QString& ACode, const TDevice& ADevice) const {
    if ((ACode == u"5" || ACode == u"219") && !FCommissioners.isEmpty())
      return FCommissioners.at(ADevice.Object % FCommissioners.size());
    if ((ACode == u"6" || ACode == u"13" || ACode == u"217") && !FDesigners.isEmpty())
      return FDesigners.at(ADevice.Object % FDesigners.size());
    if ((ACode == u"7" || ACode == u"8" || ACode == u"218") && !FProducers.isEmpty())
      return FProducers.at(ADevice.PanelName % FProducers.size());
    return FObjects.at(ADevice.Object).Managing;
  }

  static TCauses Merge(const QList<const TCauses*>& AParts) {
    // Joins the causes of several cards without repeating any. Entries count as equal when the
    // culpability is the same, so of two with different organizations the first one met is kept.
    TCauses result;
    for (const TCauses* part : AParts) {
      for (int reason : part->Reasons)
        if (!result.Reasons.contains(reason)) result.Reasons.append(reason);
      for (const TCauses::TEntry& entry : part->Entries)
        if (std::none_of(result.Entries.begin(), result.Entries.end(), [&](const TCauses::TEntry& AnEntry) {
              return AnEntry.Culpability == entry.Culpability;
            }))
          result.Entries.append(entry);
    }
    return result;
  }

  // Causes the card must carry for its estimation: those of the cards it sums up, or "not found out".
  TCauses CausesFor(const QString& AnEstimation, const QList<const TCauses*>& AParts,
                    const TDevice& ADevice) const {
    // A card needs causes for its own estimation, whatever its parts carry. With "П" the result is
    // empty.
    if (!NeedsCauses(AnEstimation)) return {};
    TCauses causes = Merge(AParts);
    // Needed when the parts bring none. Two functions with "Д" and "Д сигнал" sum up to "Н", which
    // calls for causes although neither part has any; the card then gets reason 7.1 and
    // culpability 10.
    if (causes.Reasons.isEmpty())
      causes.Reasons.append(LeafId(OVLBenchTechnicalReasons(), QStringLiteral("7.1")));
    if (causes.Entries.isEmpty())
      causes.Entries.append({LeafId(OVLBenchStaffCulpabilities(), QStringLiteral("10")),
                             CategoryOf(QStringLiteral("10")), FObjects.at(ADevice.Object).Managing});
    return causes;
  }

  // In 65 of 100 cases an object is drawn and then one of its first four items, which PlanItems
  // makes lines and feeders. The other draws go over all items, a third of which are lines as
  // well, so lines come to about 77 in 100.
  int PickItem() {
    // Most actuations are faults on lines.
    if (FRandom.Percent(65)) {
      const int object = FRandom.Below(static_cast<int>(FObjects.size()));
      return object * KItemsPerObject + FRandom.Below(4);
    }
    return FRandom.Below(static_cast<int>(FItems.size()));
  }

  static int PlaceId(const QString& AnIdentifier) {
    return OVLBenchIndexOf(OVLBenchShortCircuitPlaces(), AnIdentifier) + 1;
  }
  static int FormId(const QString& AnIdentifier) {
    return OVLBenchIndexOf(OVLBenchShortCircuitForms(), AnIdentifier) + 1;
  }

  QString PickPlace(const TItem& AnItem) {
    // The equipment group doubles as the fault place for breakers. Their group identifiers
    // therefore have to exist in OVLBenchShortCircuitPlaces(), otherwise PlaceId would give 0.
    const QString group = OVLBenchEquipmentGroups().at(AnItem.Group - 1).Identifier;
    auto pick = [this](const QStringList& APlaces, const QList<int>& AWeights) {
      return APlaces.at(FRandom.Weighted(AWeights));
    };
    switch (AnItem.Kind) {
      case TItemKind::Line:
      case TItemKind::LowLine:
        return pick({QStringLiteral("ЛЭП"), QStringLiteral("АПВ"), QStringLiteral("РПВ"),
                     QStringLiteral("Внешнее КЗ")},
                    {86, 5, 3, 6});
      case TItemKind::Transformer:
        return pick({group == u"АТ" ? QStringLiteral("АТ") : QStringLiteral("ТР"), QStringLiteral("Т"),
                     QStringLiteral("Внешнее КЗ")},
                    {75, 5, 20});
      case TItemKind::Bus:
      case TItemKind::LowBus:
        return pick({QStringLiteral("ШИ"), QStringLiteral("СН"), QStringLiteral("Внешнее КЗ")}, {80, 5, 15});
      case TItemKind::Breaker:
        return pick({group, QStringLiteral("Внешнее КЗ")}, {80, 20});
      case TItemKind::VoltageTransformer:
        return pick({QStringLiteral("ТН"), QStringLiteral("ТТ"), QStringLiteral("Внешнее КЗ")}, {65, 25, 10});
      case TItemKind::Reactor:
        return pick({QStringLiteral("Р"), QStringLiteral("Внешнее КЗ")}, {80, 20});
      case TItemKind::Busduct:
        return pick({QStringLiteral("ОШ"), QStringLiteral("БСК"), QStringLiteral("Внешнее КЗ")},
                    {75, 10, 15});
      case TItemKind::Generator:
        return pick({QStringLiteral("СН"), QStringLiteral("Внешнее КЗ")}, {50, 50});
    }
    return QStringLiteral("ЛЭП");
  }

  void PlanEvents() {
    // Plans one event after the other: its time, its equipment, the devices that acted, their
    // functions, and from these the short circuits and the device and complex cards. The cards of
    // different events share the same lists, so the positions noted at the start of an event tell
    // which entries are its own.
    const QDate first(2015, 1, 1);
    // Counts both the first and the last day, 4383 in all, so 31 December 2026 can be drawn too.
    const int days = static_cast<int>(first.daysTo(QDate(2026, 12, 31))) + 1;
    const QList<TBenchFunctionName>& names = OVLBenchFunctionNames();
    static const QStringList comments{
        QStringLiteral("Работа подтверждена осциллограммой"), QStringLiteral("Срабатывание по данным РАС"),
        QStringLiteral("Действие на отключение с запретом АПВ"),
        QStringLiteral("Замечание по уставкам устранено"), QStringLiteral("Сигнал передан на ДП")};
    // Cards are registered as events happen: their IDs follow the time.
    QList<QDateTime> times;
    for (int e = 0; e < S.EventCards; ++e)
      times.append(
          QDateTime(first.addDays(FRandom.Below(days)), QTime(0, 0).addSecs(60 * FRandom.Below(1440))));
    // Must come before the loop below, where card e takes the time at position e - 1.
    std::sort(times.begin(), times.end());
    // Some events start from a standard function, so that the rare ones act too.
    QList<QList<QPair<int, int>>> functionsOfName(names.size());
    // Lists for each standard function the devices that have it. A profile that names a function
    // twice is entered twice, once for each position.
    for (int d = 0; d < FDevices.size(); ++d)
      for (int k = 0; k < KFunctionsPerDevice; ++k)
        functionsOfName[OVLBenchFunctionNameIndex(Profiles().at(FDevices.at(d).Profile).Functions.at(k))]
            .append({d, k});
    // Functions no device has are left out, since drawing from an empty list is not possible. The
    // draw is made among names and not among devices, so a rare function comes up as often as a
    // common one.
    QList<int> usedNames;
    for (int n = 0; n < functionsOfName.size(); ++n)
      if (!functionsOfName.at(n).isEmpty()) usedNames.append(n);
    for (int e = 1; e <= S.EventCards; ++e) {
      const QDateTime& time = times.at(e - 1);
      const QDate day = time.date();
      // Drawn for every event, also when a chosen function replaces the equipment a few lines
      // further on.
      int itemIndex = PickItem();
      int forcedDevice = -1;
      int forcedFunction = -1;
      if (FRandom.Percent(15)) {
        const QList<QPair<int, int>>& candidates =
            functionsOfName.at(usedNames.at(FRandom.Below(static_cast<int>(usedNames.size()))));
        const QPair<int, int> pick = candidates.at(FRandom.Below(static_cast<int>(candidates.size())));
        // A device that is not in service on that day is dropped, and the event goes on with the
        // item drawn above.
        if (InService(FDevices.at(pick.first), day)) {
          forcedDevice = pick.first;
          forcedFunction = pick.second;
          itemIndex = FDevices.at(forcedDevice).Item;
        }
      }
      // Devices in service at the time, at each end of the item.
      QList<QList<int>> acting;
      // Looks at up to twelve items until one has a device in service on the day. A forced device
      // was checked already and ends the search at once.
      for (int attempt = 0; attempt < 12; ++attempt) {
        acting.clear();
        bool any = false;
        for (int end = 0; end < FItems.at(itemIndex).Objects.size(); ++end) {
          QList<int> devices;
          for (int d : FDevicesAt.at(static_cast<size_t>(itemIndex) * 2 + static_cast<size_t>(end)))
            if (InService(FDevices.at(d), day)) devices.append(d);
          any = any || !devices.isEmpty();
          acting.append(devices);
        }
        if (any || forcedDevice >= 0) break;
        itemIndex = PickItem();
      }
      int forcedEnd = -1;
      for (int end = 0; end < acting.size(); ++end)
        if (acting[end].removeOne(forcedDevice)) {
          // The forced device moves to the front of its end. The loop below takes the first device
          // of an end without a draw, so it can't be skipped or pushed out by the limit on
          // devices. Without a forced device the value is -1, which no list contains.
          acting[end].prepend(forcedDevice);
          forcedEnd = end;
        }
      const TItem& item = FItems.at(itemIndex);
      // These values are drawn here for every event and then hold for the whole card, so the
      // estimations, the short circuit and the description agree with each other.
      const bool falseActuation = FRandom.Percent(3);
      const bool reclosed = FRandom.Percent(75);
      const bool bothEnds = acting.size() > 1 && !falseActuation && FRandom.Percent(50);
      QList<int> ends;
      if (bothEnds) {
        ends = {0, 1};
      } else {
        int end = acting.size() > 1 ? FRandom.Below(2) : 0;
        // Of two ends the one with devices is preferred, so that a one-sided trip has something
        // that acted. A forced device overrides the choice with its own end.
        if (acting.at(end).isEmpty() && acting.size() > 1) end = 1 - end;
        ends = {forcedEnd >= 0 ? forcedEnd : end};
      }
      TEventCard card;
      card.Time = time;
      card.Item = itemIndex;
      card.Number = QStringLiteral("%1/%2").arg(e).arg(day.year());
      card.NeedCorrect = FRandom.Percent(4);
      // Short circuit of the event: a fault with its place, or none for a false actuation.
      QString place = PickPlace(item);
      // The weights go with the first eight rows of OVLBenchShortCircuitForms() in their order.
      // The fifth can occur only up to 35 kV; above that its weight is 0 and it is never drawn.
      QString form =
          falseActuation
              ? QStringLiteral("Нет КЗ")
              : OVLBenchShortCircuitForms()
                    .at(FRandom.Weighted({45, 15, 15, 7, VoltageOf(item.Voltage) <= 35 ? 8 : 0, 4, 4, 2}))
                    .Identifier;
      // Replaces the place already drawn, so a false actuation uses up the same draw as a real
      // fault.
      if (falseActuation) place = QStringLiteral("Без КЗ");
      // Single-phase reclosing answers single-phase faults.
      if (forcedDevice >= 0 && !falseActuation &&
          Profiles().at(FDevices.at(forcedDevice).Profile).Functions.at(forcedFunction) == u"ОАПВ")
        form = QStringLiteral("К1");
      // A fault met by the automatic test closing is still there, so reclosing is treated as
      // unsuccessful even if the draw above said otherwise.
      const bool stableFault = place == u"АПВ";
      // The cards from this position to the end of the list belong to this event. The steps below
      // and Describe rely on it.
      const int firstFunctionCard = static_cast<int>(FFunctionCards.size());
      QList<int> devicesOfCard;
      int number = 0;
      bool protection = false;
      for (int end : ends) {
        const QList<int>& devices = acting.at(end);
        int taken = 0;
        for (int d : devices) {
          // At most two devices act at one end, and a single one in a false actuation.
          if (taken == (falseActuation ? 1 : 2)) break;
          // The first device acts for certain; each further one joins in 60 of 100 cases until the
          // limit is reached.
          if (taken > 0 && !FRandom.Percent(60)) continue;
          const TDevice& device = FDevices.at(d);
          const TProfile& profile = Profiles().at(device.Profile);
          QList<int> chosen;
          if (profile.Panel == TPanelKind::Automation) {
            // An automation device acts with one function only. For reclosing at 220 kV and above
            // the form of the fault decides: a single-phase fault takes the first function,
            // "ОАПВ", any other the second. The draw made first is used by the profiles without a
            // rule of their own.
            int k = FRandom.Below(KFunctionsPerDevice);
            if (device.Profile == pReclose220) k = form == u"К1" ? 0 : 1;
            if (device.Profile == pReclose110) k = FRandom.Percent(70) ? 0 : 1;
            if (device.Profile == pFrequency) k = 0;
            chosen = {k};
            if (d == forcedDevice) chosen = {forcedFunction};
          } else if (d == forcedDevice) {
            chosen = {forcedFunction};
          } else {
            // Other devices act with their main function and often with the second as well. The
            // line and feeder terminals have reclosing as their third function, which follows the
            // trip in 70 of 100 cases.
            chosen = {0};
            if (!falseActuation && FRandom.Percent(40)) chosen.append(1);
            if (!falseActuation && (device.Profile == pLineTerminal || device.Profile == pFeederTerminal) &&
                FRandom.Percent(70))
              chosen.append(2);
          }
          for (int k : chosen) {
            const QString& functionName = profile.Functions.at(k);
            const TBenchFunctionName& name = names.at(OVLBenchFunctionNameIndex(functionName));
            TFunctionCard functionCard;
            functionCard.Card = e;
            functionCard.Number = ++number;
            // The ID that WriteEquipment gives this function: device index 10 and k = 2 make 33,
            // and (33 - 1) / 3 leads back to device 10.
            functionCard.Function = d * KFunctionsPerDevice + k + 1;
            functionCard.Estimation =
                PickEstimation(name.Kind, functionName, reclosed && !stableFault, falseActuation);
            functionCard.Count = 1;
            if (name.Kind == TBenchFunctionKind::Emergency) functionCard.Count = FRandom.Between(1, 3);
            // A success on the second attempt means the function acted twice.
            if (functionCard.Estimation == u"ПУ2") functionCard.Count = 2;
            const bool stepped = functionName == u"ДЗ" || functionName == u"ТНЗНП" || functionName == u"МТЗ";
            functionCard.Stage = stepped ? FRandom.Between(1, 3) : 1;
            // Gives 5.0 to 250.0 in steps of 0.1; functions of other kinds have no control action
            // and get 0.
            functionCard.Capacity =
                name.Kind == TBenchFunctionKind::Emergency ? FRandom.Between(50, 2500) / 10.0 : 0.0;
            functionCard.Comment = FRandom.Percent(8)
                                       ? comments.at(FRandom.Below(static_cast<int>(comments.size())))
                                       : QString();
            functionCard.ShortCircuit = 0;
            // The order of the draws within a card is fixed, so the causes, which take a varying
            // number of draws, come last.
            if (NeedsCauses(functionCard.Estimation))
              functionCard.Causes = PickCauses(functionCard.Estimation, day, device);
            protection = protection || name.RegistrationGroup == u"РЗ";
            FFunctionCards.append(functionCard);
          }
          if (!devicesOfCard.contains(d)) devicesOfCard.append(d);
          ++taken;
        }
      }
      // Every protection that acted needs the short circuit on its card; the others show it too.
      if (protection || !falseActuation) {
        // The count is 2 when the equipment was switched onto the fault again, that is when
        // reclosing failed or the test closing met the fault, and 1 when reclosing succeeded.
        FShortCircuits.append({e, FormId(form), PlaceId(place), stableFault || !reclosed ? 2 : 1});
        const int id = static_cast<int>(FShortCircuits.size());
        // The ID is known only after the append, so the function cards of the event are given it
        // afterwards. In a false actuation without relay protection no row is added, and the cards
        // keep 0, written as NULL.
        for (int k = firstFunctionCard; k < FFunctionCards.size(); ++k) FFunctionCards[k].ShortCircuit = id;
        // Now and then a second form is recorded for the same place. The function cards keep
        // pointing to the first one.
        if (!falseActuation && FRandom.Percent(6))
          FShortCircuits.append({e, FormId(QStringLiteral("ЭВК")), PlaceId(place), 1});
      }
      // Device cards sum up their functions' cards, complex cards their devices' cards.
      QHash<int, int> complexCards;
      // Each device gets one card however many of its functions acted.
      for (int d : devicesOfCard) {
        QStringList estimations;
        // Points into FFunctionCards, which does not grow while these pointers are in use. The
        // complex cards below point into FDeviceCards in the same way, and that list is complete
        // for this event by then.
        QList<const TCauses*> parts;
        for (int k = firstFunctionCard; k < FFunctionCards.size(); ++k)
          if ((FFunctionCards.at(k).Function - 1) / KFunctionsPerDevice == d) {
            estimations.append(FFunctionCards.at(k).Estimation);
            parts.append(&FFunctionCards.at(k).Causes);
          }
        const QString estimation = Aggregate(estimations);
        FDeviceCards.append({e, d, estimation, false, CausesFor(estimation, parts, FDevices.at(d))});
        const int complex = FDeviceComplexes.at(static_cast<size_t>(d));
        // The hash serves as a set: several devices of one complex leave a single key, so the
        // complex gets one card. The value is not used.
        if (complex) complexCards[complex] = 0;
      }
      // The device cards of this event are the last ones in the list, one for each device.
      const int firstDeviceCard = static_cast<int>(FDeviceCards.size() - devicesOfCard.size());
      QList<int> complexes = complexCards.keys();
      // The order of keys in a QHash can differ from run to run. Without sorting, the draws and
      // the IDs below would differ too, and one seed would no longer give one installation.
      std::sort(complexes.begin(), complexes.end());
      for (int complex : complexes) {
        QStringList estimations;
        QList<const TCauses*> parts;
        int anyDevice = -1;
        for (int k = firstDeviceCard; k < FDeviceCards.size(); ++k)
          if (FDeviceComplexes.at(static_cast<size_t>(FDeviceCards.at(k).Item)) == complex) {
            estimations.append(FDeviceCards.at(k).Estimation);
            parts.append(&FDeviceCards.at(k).Causes);
            anyDevice = FDeviceCards.at(k).Item;
          }
        // A complex card left without an estimation has an empty code and no causes.
        const bool notEstimate = FRandom.Percent(5);
        const QString estimation = notEstimate ? QString() : Aggregate(estimations);
        FComplexCards.append(
            {e, complex - 1, estimation, notEstimate,
             notEstimate ? TCauses() : CausesFor(estimation, parts, FDevices.at(anyDevice))});
      }
      card.Description = Describe(item, firstFunctionCard, falseActuation, form, place, bothEnds);
      FEvents.append(card);
    }
  }

  QString Describe(const TItem& AnItem, int AFirstFunctionCard, bool AFalse, const QString& AForm,
                   const QString& APlace, bool ABothEnds) const {
    // Function names are listed once each, in the order in which they first acted.
    QStringList acted;
    bool reclosedWell = false;
    bool reclosedBadly = false;
    // Reads to the end of the list, which is right only while the cards of the next event have not
    // been added.
    for (int k = AFirstFunctionCard; k < FFunctionCards.size(); ++k) {
      const TFunctionCard& card = FFunctionCards.at(k);
      const TDevice& device = FDevices.at((card.Function - 1) / KFunctionsPerDevice);
      const QString& name =
          Profiles().at(device.Profile).Functions.at((card.Function - 1) % KFunctionsPerDevice);
      if (!acted.contains(name)) acted.append(name);
      if (name.contains(u"АПВ")) {
        // The prefix takes in "ПУ", "ПУ1" and "ПУ2". If one function reclosed and another failed,
        // the text reports the success.
        reclosedWell = reclosedWell || card.Estimation.startsWith(u"ПУ");
        reclosedBadly = reclosedBadly || card.Estimation == u"ПН";
      }
    }
    QString text =
        (AFalse ? QStringLiteral("Ложное отключение ") : QStringLiteral("Отключение ")) + AnItem.Name;
    if (ABothEnds) text += QStringLiteral(" с двух сторон");
    if (!acted.isEmpty())
      text += QStringLiteral(" действием релейной защиты и автоматики (") + acted.join(QStringLiteral(", ")) +
              u')';
    text += u'.';
    // A false actuation ends here: there is no fault to describe, and so no reclosing result
    // either.
    if (AFalse) return text + QStringLiteral(" Короткого замыкания не было, причина устанавливается.");
    const QList<TBenchCode>& forms = OVLBenchShortCircuitForms();
    // The form was taken from this same book, so the index is valid.
    text += u' ' + forms.at(OVLBenchIndexOf(forms, AForm)).Name;
    if (APlace == u"Внешнее КЗ")
      text += QStringLiteral(" вне защищаемой зоны");
    else if (APlace == u"АПВ")
      text += QStringLiteral(", повреждение при автоматическом опробовании");
    text += u'.';
    if (reclosedWell)
      text += QStringLiteral(" АПВ успешное.");
    else if (reclosedBadly)
      text += QStringLiteral(" АПВ неуспешное.");
    return text;
  }

  // ---- writing ----

  QVariant Bool(bool AValue) const { return FDialect.BoolValue(AValue); }
  // A date-only field as the client stores one at its default zone (UTC-1): local midnight moved into
  // stored time, so the client reads the same day back.
  QVariant Date(const QDate& ADate) const {
    // Subtracting a zone of -1 hour adds one: 1 March 2015 is stored as 01:00 on that day, and a
    // client at UTC-1 reads it as midnight of the same day.
    constexpr int kClientDefaultZoneHours = -1;
    return ADate.isValid() ? FDialect.DateTimeValue(
                                 QDateTime(ADate, QTime(0, 0)).addSecs(-kClientDefaultZoneHours * 3600))
                           : FDialect.DateTimeValue({});
  }
  // Times of events and outages are written as they were planned, without the shift applied to
  // plain dates.
  QVariant DateTime(const QDateTime& AValue) const { return FDialect.DateTimeValue(AValue); }
  // The planned lists use 0 for "no reference", so a root's parent or a missing short circuit
  // turns into NULL here.
  static QVariant IdOrNull(int AnId) { return AnId > 0 ? QVariant(AnId) : Null(); }
  static QVariant TextOrNull(const QString& AText) { return AText.isEmpty() ? NullText() : QVariant(AText); }

  // Writes one table. The row function is called with 1, 2, 3 and so on up to the count, and must
  // append its values in the order of the columns, without the ID, which is put in front here.
  // This is where list positions become database IDs. Without an identity column the number serves
  // only to find the row. The counts are collected in the order in which the tables are written.
  template <class F>
  void Table(const QString& ATable, const QStringList& AColumns, int ACount, F ARow,
             bool AHasIdentity = true) {
    QStringList columns = AColumns;
    if (AHasIdentity) columns.prepend(QStringLiteral("ID"));
    TBatchInserter inserter(FConnection, ATable, columns, AHasIdentity);
    for (int id = 1; id <= ACount; ++id) {
      QVariantList row;
      row.reserve(columns.size());
      if (AHasIdentity) row.append(id);
      ARow(id, row);
      inserter.Add(std::move(row));
    }
    FCounts.append({ATable, inserter.Finish()});
  }

  void CodeTable(const QString& ATable, const QList<TBenchCode>& ABook, bool AWithParent = false,
                 const QString& AnActualColumn = {}) {
    // The optional columns are added under the same conditions as their values in the row function
    // below. Both have to stay in step, or the values would slip into the wrong columns.
    QStringList columns{QStringLiteral("Name"), QStringLiteral("Identifier")};
    if (AWithParent) columns << QStringLiteral("ParentID");
    if (!AnActualColumn.isEmpty()) columns << AnActualColumn;
    Table(ATable, columns, static_cast<int>(ABook.size()), [&](int id, QVariantList& row) {
      const TBenchCode& code = ABook.at(id - 1);
      row << code.Name << code.Identifier;
      // The book gives the parent as an index and -1 at a root. Adding one makes index 4 into ID 5
      // and a root into 0, which becomes NULL.
      if (AWithParent) row << IdOrNull(code.Parent + 1);
      if (!AnActualColumn.isEmpty()) row << Bool(code.Actual);
    });
  }

  int Id(const QList<TBenchCode>& ABook, const QString& AnIdentifier) const {
    return OVLBenchIndexOf(ABook, AnIdentifier) + 1;
  }

  void WriteBooks() {
    // The order puts a table behind those it refers to: types before organizations, and
    // organizations before the factory names that name a producer. OVLBenchTables repeats this
    // order and has to be changed with it.
    CodeTable(QStringLiteral("OrganizationType"), OVLBenchOrganizationTypes());
    Table(QStringLiteral("Organization"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("ParentID"),
           QStringLiteral("SortOrder"), QStringLiteral("OrganizationTypeID")},
          static_cast<int>(FOrganizations.size()), [&](int id, QVariantList& row) {
            const TOrganization& o = FOrganizations.at(id - 1);
            row << o.Name << o.Identifier << IdOrNull(o.Parent) << id << o.Type;
          });
    Table(QStringLiteral("TESNEnterprise"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("ParentID"),
           QStringLiteral("SortOrder"), QStringLiteral("IsEnterprise")},
          static_cast<int>(FEnterprises.size()), [&](int id, QVariantList& row) {
            const TEnterprise& e = FEnterprises.at(id - 1);
            row << e.Name << e.Identifier << IdOrNull(e.Parent) << id << Bool(e.IsEnterprise);
          });
    CodeTable(QStringLiteral("EnergyObjectType"), OVLBenchEnergyObjectTypes(), true);
    Table(QStringLiteral("Voltage"), {QStringLiteral("Unit"), QStringLiteral("Value")},
          static_cast<int>(OVLBenchVoltages().size()),
          [](int id, QVariantList& row) { row << QStringLiteral("кВ") << VoltageOf(id); });
    CodeTable(QStringLiteral("EquipmentGroup"), OVLBenchEquipmentGroups(), true);
    CodeTable(QStringLiteral("Execution"), OVLBenchExecutions());
    const QList<TSeries>& series = Series();
    Table(QStringLiteral("PanelName"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("Actual"),
           QStringLiteral("ExecutionID"), QStringLiteral("ProducerID")},
          S.PanelNames, [&](int id, QVariantList& row) {
            // The remainder gives the series, as in PlanPanelNames, and the quotient tells how
            // many rounds came before. Row 24 is series 1 in round 1, so its number is 100 + 5 * 1
            // + 1 = 106 and its identifier "ША-106".
            const int s = (id - 1) % static_cast<int>(series.size());
            const int variant = (id - 1) / static_cast<int>(series.size());
            const QString identifier =
                series.at(s).Prefix + u'-' + QString::number(100 + 5 * variant + s % 5);
            // In every seventh round the names are marked as no longer in use, which in the small
            // scale does not happen, as its 20 names stay in the first round.
            row << QString(series.at(s).Caption + u' ' + identifier) << identifier << Bool(variant % 7 != 6)
                << Id(OVLBenchExecutions(), series.at(s).Execution)
                << IdOrNull(FProducers.isEmpty() ? 0 : FProducers.at(s % FProducers.size()));
          });
    CodeTable(QStringLiteral("RegistrationGroup"), OVLBenchRegistrationGroups(), false,
              QStringLiteral("Actual"));
    const QList<TBenchFunctionName>& names = OVLBenchFunctionNames();
    Table(QStringLiteral("SecondEquipmentNames"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("RegistrationGroupID")},
          static_cast<int>(names.size()), [&](int id, QVariantList& row) {
            const TBenchFunctionName& name = names.at(id - 1);
            row << name.Name << name.Identifier << Id(OVLBenchRegistrationGroups(), name.RegistrationGroup);
          });
    CodeTable(QStringLiteral("TransmissionMedium"), OVLBenchTransmissionMediums(), false,
              QStringLiteral("Actual"));
    CodeTable(QStringLiteral("TechnologicalAccounting"), OVLBenchTechnologicalAccountings());
    CodeTable(QStringLiteral("Estimation"), OVLBenchEstimations());
    CodeTable(QStringLiteral("StaffCulpability"), OVLBenchStaffCulpabilities(), true,
              QStringLiteral("Actual"));
    CodeTable(QStringLiteral("StaffCategory"), OVLBenchStaffCategories(), false, QStringLiteral("IsActual"));
    CodeTable(QStringLiteral("TechnicalReason"), OVLBenchTechnicalReasons(), true, QStringLiteral("Actual"));
    CodeTable(QStringLiteral("ShortCircuitForm"), OVLBenchShortCircuitForms());
    CodeTable(QStringLiteral("ShortCircuitPlace"), OVLBenchShortCircuitPlaces());
  }

  int Accounting(const TDevice& ADevice) const {
    // Recorders and phasor devices are classed by their kind, whatever the voltage. For the others
    // the voltage of the equipment decides: 110 kV gives "ДВ", 35 kV gives "ТУ".
    const TPanelKind kind = Profiles().at(ADevice.Profile).Panel;
    if (kind == TPanelKind::Recorder || kind == TPanelKind::Phasor)
      return Id(OVLBenchTechnologicalAccountings(), QStringLiteral("НУ"));
    const double v = VoltageOf(FItems.at(ADevice.Item).Voltage);
    return Id(OVLBenchTechnologicalAccountings(), v >= 220   ? QStringLiteral("ДУ")
                                                  : v >= 110 ? QStringLiteral("ДВ")
                                                  : v >= 35  ? QStringLiteral("ТУ")
                                                             : QStringLiteral("ТВ"));
  }

  const TRegion& RegionOf(const TDevice& ADevice) const {
    return FRegions.at(FObjects.at(ADevice.Object).Region);
  }
  const TPowerSystem& SystemOf(const TDevice& ADevice) const {
    return FPowerSystems.at(RegionOf(ADevice).PowerSystem);
  }
  // Goes by the voltage of the equipment and not of the object, so a device on a 110 kV feeder of
  // a 220 kV substation does not count as trunk.
  bool Trunk(const TDevice& ADevice) const { return VoltageOf(FItems.at(ADevice.Item).Voltage) >= 220; }

  void WriteEquipment() {
    // Written in the order in which the tables refer to each other: objects, equipment, devices,
    // their functions, complexes and outages.
    Table(QStringLiteral("EnergyObject"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("EnergyObjectTypeID"), QStringLiteral("TESNEnterpriseID"),
           QStringLiteral("ManagingOrganizationID"), QStringLiteral("DispatchingOrganizationID"),
           QStringLiteral("VoltageID")},
          static_cast<int>(FObjects.size()), [&](int id, QVariantList& row) {
            const TEnergyObject& o = FObjects.at(id - 1);
            row << o.Name << o.Identifier << Guid(1, id) << o.Type << o.Enterprise << o.Managing
                << o.Dispatching << o.Voltage;
          });
    Table(QStringLiteral("PrimaryEquipment"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("EquipmentGroupID"), QStringLiteral("DispathersManagementID"),
           QStringLiteral("TechnologicalManagementID"), QStringLiteral("VoltageID")},
          static_cast<int>(FItems.size()), [&](int id, QVariantList& row) {
            const TItem& item = FItems.at(id - 1);
            row << item.Name << item.Identifier << Guid(2, id) << item.Group << item.Dispatcher << item.Owner
                << item.Voltage;
          });
    const QList<TBenchFunctionName>& names = OVLBenchFunctionNames();
    Table(QStringLiteral("SecondEquipmentPanel"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("StartDate"), QStringLiteral("StopDate"), QStringLiteral("PanelNameID"),
           QStringLiteral("EnergyObjectID"), QStringLiteral("DispatchersManagementID"),
           QStringLiteral("TechnologyManagementID"), QStringLiteral("KitValue"),
           QStringLiteral("TechnologicalAccountingID")},
          static_cast<int>(FDevices.size()), [&](int id, QVariantList& row) {
            const TDevice& d = FDevices.at(id - 1);
            const TProfile& profile = Profiles().at(d.Profile);

            // The client shows a device by its name, kit and factory name: the name is kept short.
            const QString name = profile.Short + u' ' + EquipmentTag(d);
            // The same text fills both the name and the identifier. The panel name and the object
            // are indexes in the plan and get one added to become IDs.
            row << name << name << Guid(3, id) << Date(d.Start) << Date(d.Stop) << d.PanelName + 1
                << d.Object + 1 << (Trunk(d) ? SystemOf(d).Office : RegionOf(d).Dispatcher)
                << FObjects.at(d.Object).Managing << d.Kit << Accounting(d);
          });
    Table(QStringLiteral("SecondEquipment"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("GUID"),
           QStringLiteral("IsPairEquipment"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("SecondEquipmentNameID"), QStringLiteral("TransmissionMediumID"),
           QStringLiteral("FrequencyValue"), QStringLiteral("StartDate"), QStringLiteral("StopDate")},
          KFunctionsPerDevice * static_cast<int>(FDevices.size()), [&](int id, QVariantList& row) {
            // Rows run through the devices three at a time: row 33 is the third function of the
            // device at index 10. PlanEvents computes function IDs the other way round, so both
            // formulas must match.
            const int device = (id - 1) / KFunctionsPerDevice;
            const TDevice& d = FDevices.at(device);
            const QString& function = Profiles().at(d.Profile).Functions.at((id - 1) % KFunctionsPerDevice);
            const int nameIndex = OVLBenchFunctionNameIndex(function);
            const TBenchFunctionName& name = names.at(nameIndex);
            // These two protections compare both ends of a line and are therefore marked as
            // paired.
            const bool paired = function == u"ДФЗ" || function == u"ДЗЛ";
            // A function without a medium gives 0 and thus NULL; its frequency is empty then and
            // NULL as well.
            const int medium = name.Medium.isEmpty() ? 0 : Id(OVLBenchTransmissionMediums(), name.Medium);
            // High-frequency channels run on 36 to 1000 kHz in steps of 4.
            const QString frequency =
                name.Medium == u"ВЧ связь" ? QString::number(4 * (9 + (id * 37) % 240)) : QString();
            row << QString(name.Name + u' ' + EquipmentTag(d)) << QString(function + u' ' + EquipmentTag(d))
                << Guid(4, id) << Bool(paired) << device + 1 << nameIndex + 1 << IdOrNull(medium)
                << TextOrNull(frequency) << Date(d.Start) << Date(d.Stop);
          });
    Table(QStringLiteral("SecondEquipmentType"),
          {QStringLiteral("Name"), QStringLiteral("Identifier"), QStringLiteral("StartDate"),
           QStringLiteral("StopDate")},
          static_cast<int>(FComplexes.size()), [&](int id, QVariantList& row) {
            const TComplex& c = FComplexes.at(id - 1);
            // Drops the first nine characters, the word "Комплекс" and the space that
            // PlanComplexes put in front, so that the longer title can replace them.
            row << QString(QStringLiteral("Комплекс устройств VOR ") + c.Identifier.mid(9)) << c.Identifier
                << Date(c.Start) << NullText();
          });
    Table(QStringLiteral("IdlePeriod"),
          {QStringLiteral("SecondEquipmentID"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("StartDate"), QStringLiteral("StopDate")},
          static_cast<int>(FIdlePeriods.size()), [&](int id, QVariantList& row) {
            const TIdlePeriod& p = FIdlePeriods.at(id - 1);
            // Either the function or the device is NULL, depending on what the outage applies to.
            row << IdOrNull(p.Function) << IdOrNull(p.Device) << DateTime(p.Start) << DateTime(p.Stop);
          });
  }

  int EstimationId(const QString& ACode) const {
    // A complex card that was not estimated has an empty code; it becomes 0 and is written as
    // NULL.
    return ACode.isEmpty() ? 0 : Id(OVLBenchEstimations(), ACode);
  }

  void WriteCards() {
    // Event cards come first and short circuits before function cards, since the later tables hold
    // the IDs of the earlier ones.
    Table(QStringLiteral("EventCard"),
          {QStringLiteral("Timestamp"), QStringLiteral("GUID"), QStringLiteral("ExternalNumber"),
           QStringLiteral("PrimaryEquipmentID"), QStringLiteral("Description"), QStringLiteral("LetterTitle"),
           QStringLiteral("LetterAbstract"), QStringLiteral("NeedCorrect"),
           QStringLiteral("RepeatedActionProcessed")},
          static_cast<int>(FEvents.size()), [&](int id, QVariantList& row) {
            const TEventCard& c = FEvents.at(id - 1);
            // The letter's title and abstract are left as NULL.
            row << DateTime(c.Time) << Guid(5, id) << c.Number << c.Item + 1 << c.Description << NullText()
                << NullText() << Bool(c.NeedCorrect) << Bool(false);
          });
    Table(QStringLiteral("ShortCircuit"),
          {QStringLiteral("EventCardID"), QStringLiteral("ShortCircuitFormID"),
           QStringLiteral("ShortCircuitPlaceID"), QStringLiteral("ShortCircuitCount")},
          static_cast<int>(FShortCircuits.size()), [&](int id, QVariantList& row) {
            const TShortCircuit& s = FShortCircuits.at(id - 1);
            row << s.Card << s.Form << s.Place << s.Count;
          });
    Table(
        QStringLiteral("FunctionCard"),
        {QStringLiteral("EventCardID"), QStringLiteral("GUID"), QStringLiteral("Number"),
         QStringLiteral("SecondEquipmentID"), QStringLiteral("RepeatedAction"), QStringLiteral("Comment"),
         QStringLiteral("ControlActionCapacity"), QStringLiteral("ActuatedStageNumber"),
         QStringLiteral("ActuationCount"), QStringLiteral("ShortCircuitID"), QStringLiteral("EstimationID")},
        static_cast<int>(FFunctionCards.size()), [&](int id, QVariantList& row) {
          const TFunctionCard& c = FFunctionCards.at(id - 1);
          row << c.Card << Guid(6, id) << c.Number << c.Function << Bool(false) << TextOrNull(c.Comment)
              << c.Capacity << c.Stage << c.Count << IdOrNull(c.ShortCircuit)
              << IdOrNull(EstimationId(c.Estimation));
        });
    Table(QStringLiteral("SecondEquipmentCard"),
          {QStringLiteral("EventCardID"), QStringLiteral("SecondEquipmentPanelID"),
           QStringLiteral("RepeatedAction"), QStringLiteral("EstimationID")},
          static_cast<int>(FDeviceCards.size()), [&](int id, QVariantList& row) {
            const TEstimatedCard& c = FDeviceCards.at(id - 1);
            row << c.Card << c.Item + 1 << Bool(false) << IdOrNull(EstimationId(c.Estimation));
          });
    Table(QStringLiteral("SecondEquipmentTypeCard"),
          {QStringLiteral("EventCardID"), QStringLiteral("SecondEquipmentTypeID"),
           QStringLiteral("NotEstimate"), QStringLiteral("EstimationID")},
          static_cast<int>(FComplexCards.size()), [&](int id, QVariantList& row) {
            const TEstimatedCard& c = FComplexCards.at(id - 1);
            row << c.Card << c.Item + 1 << Bool(c.NotEstimate) << IdOrNull(EstimationId(c.Estimation));
          });
    // Oscillograms of some events, as the recorders save them: a small COMTRADE configuration.
    const int attachments = qMin(S.Attachments, static_cast<int>(FEvents.size()));
    Table(QStringLiteral("EventCardAttachment"),
          {QStringLiteral("EventCardID"), QStringLiteral("Description"), QStringLiteral("Attachment")},
          attachments, [&](int id, QVariantList& row) {
            // The factor 97 spreads the attachments over the cards. It has no common factor with
            // 1000 or 100000 cards, so no card gets two: attachment 11 goes to 1 + 1067 % 1000 =
            // card 68.
            const int card = 1 + static_cast<int>((static_cast<qint64>(id) * 97) % FEvents.size());
            const TItem& item = FItems.at(FEvents.at(card - 1).Item);
            // Padded with spaces to 256 bytes. The length is counted after the conversion to
            // UTF-8, where a Cyrillic letter takes two bytes, and longer text would not be cut.
            const QByteArray content =
                (QStringLiteral("%1,РАС-%2,1999\r\n3,3A,0D\r\n1,IA,A,,A,0.01,0,0,-32767,32767\r\n")
                     .arg(FObjects.at(item.Objects.first()).Identifier)
                     .arg(card))
                    .toUtf8()
                    .leftJustified(256, ' ');
            row << card
                << QString(QStringLiteral("Осциллограмма ") + item.Identifier + QStringLiteral(".cfg"))
                << FDialect.BlobValue(content);
          });
    // Goes after the card tables, as these rows hold their IDs.
    Culpabilities(QStringLiteral("FunctionCard_StaffCulpabilities"), QStringLiteral("FunctionCardID"),
                  FFunctionCards);
    Culpabilities(QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                  QStringLiteral("SecondEquipmentCardID"), FDeviceCards);
    Culpabilities(QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                  QStringLiteral("SecondEquipmentTypeCardID"), FComplexCards);
  }

  // Works for any card type with a Causes member. The entries are flattened into one list first,
  // because Table needs to know the number of rows; the position of the card plus one is the ID it
  // was written with.
  template <class TCard>
  void Culpabilities(const QString& ATable, const QString& ACardColumn, const QList<TCard>& ACards) {
    struct TRow {
      int Card;
      TCauses::TEntry Entry;
    };
    QList<TRow> rows;
    for (int k = 0; k < ACards.size(); ++k)
      for (const TCauses::TEntry& entry : ACards.at(k).Causes.Entries) rows.append({k + 1, entry});
    Table(ATable,
          {ACardColumn, QStringLiteral("StaffCulpabilityID"), QStringLiteral("StaffCategoryID"),
           QStringLiteral("OrganizationID")},
          static_cast<int>(rows.size()), [&](int id, QVariantList& row) {
            const TRow& r = rows.at(id - 1);
            row << r.Card << r.Entry.Culpability << IdOrNull(r.Entry.Category)
                << IdOrNull(r.Entry.Organization);
          });
  }

  // Link tables have no ID column, so the number passed to the row function only selects the pair.
  // The first of each pair belongs to the owner column.
  void Link(const QString& ATable, const QString& AOwner, const QString& ALinked,
            const QList<QPair<int, int>>& ARows) {
    Table(
        ATable, {AOwner, ALinked}, static_cast<int>(ARows.size()),
        [&](int i, QVariantList& row) { row << ARows.at(i - 1).first << ARows.at(i - 1).second; }, false);
  }

  // Gives one pair of card ID and reason ID for each cause, in the order of the cards. Cards
  // without causes add nothing.
  template <class TCard>
  static QList<QPair<int, int>> ReasonRows(const QList<TCard>& ACards) {
    QList<QPair<int, int>> rows;
    for (int k = 0; k < ACards.size(); ++k)
      for (int reason : ACards.at(k).Causes.Reasons) rows.append({k + 1, reason});
    return rows;
  }

  void WriteLinks() {
    const QString pe = QStringLiteral("PrimaryEquipmentID");
    const QString org = QStringLiteral("OrganizationID");
    const QString panel = QStringLiteral("SecondEquipmentPanelID");
    const QString reason = QStringLiteral("TechnicalReasonID");
    // Reused for one table after another, so it has to be cleared before each new set of pairs.
    QList<QPair<int, int>> rows;
    for (int i = 0; i < FItems.size(); ++i)
      for (int object : FItems.at(i).Objects) rows.append({i + 1, object + 1});
    Link(QStringLiteral("PrimaryEquipment_EnergyObject"), pe, QStringLiteral("EnergyObjectID"), rows);
    // Trunk equipment is under the authority of the unified dispatch office, the rest under the regional
    // one's; the technological authority is the owner's branch.
    rows.clear();
    // Only every second item gets a dispatch authority, the ones at odd indexes. It lies one level
    // above the dispatcher set in AddItem: the root organization from 220 kV up, and the unified
    // office below that.
    for (int i = 1; i < FItems.size(); i += 2) {
      const TRegion& region = FRegions.at(FObjects.at(FItems.at(i).Objects.first()).Region);
      rows.append({i + 1, VoltageOf(FItems.at(i).Voltage) >= 220
                              ? FDispatchRoot
                              : FPowerSystems.at(region.PowerSystem).Office});
    }
    Link(QStringLiteral("PrimaryEquipment_DispatchersAuthority"), pe, org, rows);
    rows.clear();
    // The items at even indexes get the technological authority instead, so each item has one of
    // the two kinds and not both.
    for (int i = 0; i < FItems.size(); i += 2) {
      const TRegion& region = FRegions.at(FObjects.at(FItems.at(i).Objects.first()).Region);
      rows.append({i + 1, VoltageOf(FItems.at(i).Voltage) >= 220 ? FPowerSystems.at(region.PowerSystem).Trunk
                                                                 : region.Branch});
    }
    Link(QStringLiteral("PrimaryEquipment_TechnologicalAuthority"), pe, org, rows);
    rows.clear();
    // Every device gets a dispatch authority, unlike the equipment items.
    for (int d = 0; d < FDevices.size(); ++d)
      rows.append({d + 1, Trunk(FDevices.at(d)) ? FDispatchRoot : SystemOf(FDevices.at(d)).Office});
    Link(QStringLiteral("SecondEquipmentPanel_DispatchersAuthority"), panel, org, rows);
    rows.clear();
    // Only devices at odd indexes get a technological authority, so the data holds devices with
    // and without one.
    for (int d = 1; d < FDevices.size(); d += 2)
      rows.append(
          {d + 1, Trunk(FDevices.at(d)) ? SystemOf(FDevices.at(d)).Trunk : RegionOf(FDevices.at(d)).Branch});
    Link(QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority"), panel, org, rows);
    rows.clear();
    // One row for each device of a complex, with the device first, as the column order of the link
    // below requires.
    for (int c = 0; c < FComplexes.size(); ++c)
      for (int d : FComplexes.at(c).Devices) rows.append({d + 1, c + 1});
    Link(QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"), panel,
         QStringLiteral("SecondEquipmentTypeID"), rows);
    rows.clear();
    // Ties each function to the equipment its device stands at. Functions 1 to 3 belong to the
    // first device and share its item.
    for (int f = 1; f <= KFunctionsPerDevice * FDevices.size(); ++f)
      rows.append({f, FDevices.at((f - 1) / KFunctionsPerDevice).Item + 1});
    Link(QStringLiteral("SecondEquipment_PrimaryEquipments"), QStringLiteral("SecondEquipmentID"), pe, rows);
    Link(QStringLiteral("FunctionCard_TechnicalReasons"), QStringLiteral("FunctionCardID"), reason,
         ReasonRows(FFunctionCards));
    Link(QStringLiteral("SecondEquipmentCard_TechnicalReasons"), QStringLiteral("SecondEquipmentCardID"),
         reason, ReasonRows(FDeviceCards));
    Link(QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons"),
         QStringLiteral("SecondEquipmentTypeCardID"), reason, ReasonRows(FComplexCards));
  }

  // The position in FComplexes plus one is the complex's ID, which FDeviceComplexes stores for
  // each device.
  struct TComplex {
    QString Identifier;
    QDate Start;
    QList<int> Devices;
  };

  struct TIdlePeriod {
    int Function, Device;  // IDs, one of them 0
    QDateTime Start, Stop;
  };

  // The members are initialised in this order, whatever the constructor lists, and the dialect is
  // taken from the connection.
  TDbConnection& FConnection;
  const TDbDialect& FDialect;
  const TScale S;
  // The single source of chance for the whole plan. Sharing it is what makes the order of the
  // planning steps part of the result.
  TRandom FRandom;
  QList<TPowerSystem> FPowerSystems;
  QList<TRegion> FRegions;
  QList<TEnterprise> FEnterprises;
  QList<TOrganization> FOrganizations;
  int FDispatchRoot = 0;
  QList<int> FProducers, FDesigners, FCommissioners;
  QList<TEnergyObject> FObjects;
  QList<TItem> FItems;
  QList<TPanelKind> FPanelKinds;
  QHash<int, QList<int>> FPanelNamesOfKind;
  // Kept for the whole planning, so the shares of the device types hold across objects and passes
  // and not only within one.
  QHash<QString, TRotation> FRotations;
  QList<TDevice> FDevices;
  std::vector<std::vector<int>> FDevicesAt;  // devices per item and end (item * 2 + end)
  QList<TComplex> FComplexes;
  std::vector<int> FDeviceComplexes;  // complex ID of each device, 0 for none
  QList<TIdlePeriod> FIdlePeriods;
  QList<TEventCard> FEvents;
  QList<TShortCircuit> FShortCircuits;
  QList<TFunctionCard> FFunctionCards;
  QList<TEstimatedCard> FDeviceCards;
  QList<TEstimatedCard> FComplexCards;
  TBenchRowCounts FCounts;
};

}  // namespace

bool OVLParseBenchScale(const QString& AText, TBenchScale& AScale) {
  // The comparison is case-sensitive. With any other text the result is false and the scale passed
  // in stays as it was.
  if (AText == u"small") {
    AScale = TBenchScale::Small;
    return true;
  }
  if (AText == u"large") {
    AScale = TBenchScale::Large;
    return true;
  }
  return false;
}

TBenchRowCounts OVLGenerateInstallation(TDbConnection& AConnection, TBenchScale AScale, quint64 ASeed) {
  // The generator is a temporary, used for one run. The tables must be empty, because the IDs
  // start at 1.
  return TGenerator(AConnection, AScale, ASeed).Run();
}

QStringList OVLBenchTables() {
  // Built on the first call and kept afterwards. It has to follow WriteBooks, WriteEquipment,
  // WriteCards and WriteLinks by hand: a table added there needs its place here.
  static const QStringList tables = [] {
    // The writing order of the generator, without running it.
    return QStringList{QStringLiteral("OrganizationType"),
                       QStringLiteral("Organization"),
                       QStringLiteral("TESNEnterprise"),
                       QStringLiteral("EnergyObjectType"),
                       QStringLiteral("Voltage"),
                       QStringLiteral("EquipmentGroup"),
                       QStringLiteral("Execution"),
                       QStringLiteral("PanelName"),
                       QStringLiteral("RegistrationGroup"),
                       QStringLiteral("SecondEquipmentNames"),
                       QStringLiteral("TransmissionMedium"),
                       QStringLiteral("TechnologicalAccounting"),
                       QStringLiteral("Estimation"),
                       QStringLiteral("StaffCulpability"),
                       QStringLiteral("StaffCategory"),
                       QStringLiteral("TechnicalReason"),
                       QStringLiteral("ShortCircuitForm"),
                       QStringLiteral("ShortCircuitPlace"),
                       QStringLiteral("EnergyObject"),
                       QStringLiteral("PrimaryEquipment"),
                       QStringLiteral("SecondEquipmentPanel"),
                       QStringLiteral("SecondEquipment"),
                       QStringLiteral("SecondEquipmentType"),
                       QStringLiteral("IdlePeriod"),
                       QStringLiteral("EventCard"),
                       QStringLiteral("ShortCircuit"),
                       QStringLiteral("FunctionCard"),
                       QStringLiteral("SecondEquipmentCard"),
                       QStringLiteral("SecondEquipmentTypeCard"),
                       QStringLiteral("EventCardAttachment"),
                       QStringLiteral("FunctionCard_StaffCulpabilities"),
                       QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                       QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                       QStringLiteral("PrimaryEquipment_EnergyObject"),
                       QStringLiteral("PrimaryEquipment_DispatchersAuthority"),
                       QStringLiteral("PrimaryEquipment_TechnologicalAuthority"),
                       QStringLiteral("SecondEquipmentPanel_DispatchersAuthority"),
                       QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority"),
                       QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"),
                       QStringLiteral("SecondEquipment_PrimaryEquipments"),
                       QStringLiteral("FunctionCard_TechnicalReasons"),
                       QStringLiteral("SecondEquipmentCard_TechnicalReasons"),
                       QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons")};
  }();
  return tables;
}

QString OVLBenchArgument(const QStringList& AArguments, const QString& AName, const QString& ADefault) {
  // Takes the argument right after the first occurrence of the name, as it stands. A name at the
  // very end of the line has no value and gives the default.
  const qsizetype at = AArguments.indexOf(AName);
  return at >= 0 && at + 1 < AArguments.size() ? AArguments.at(at + 1) : ADefault;
}

bool OVLParseBenchConnection(const QStringList& AArguments, TDbConnectionParams& AParams, QString& AError) {
  const QString backend = OVLBenchArgument(AArguments, QStringLiteral("--backend"), QStringLiteral("sqlite"));
  // The parameters are reset before anything is checked, so after a failure they hold only what
  // had been read up to that point.
  AParams = TDbConnectionParams();
  AParams.Database = OVLBenchArgument(AArguments, QStringLiteral("--database"));
  if (AParams.Database.isEmpty()) {
    AError = QStringLiteral("--database is required");
    return false;
  }
  // SQLite needs nothing but the path of the database, so host, port and user are not looked at.
  if (backend == u"sqlite") {
    AParams.Backend = TDbBackend::SQLite;
    return true;
  }
  if (backend != u"postgresql") {
    AError = QStringLiteral("unknown backend ") + backend;
    return false;
  }
  AParams.Backend = TDbBackend::PostgreSQL;
  AParams.Host =
      OVLBenchArgument(AArguments, QStringLiteral("--host"), qEnvironmentVariable("OVL_TEST_PG_HOST"));
  // Falls back to the environment like the host and the user. A missing port or one that is not a
  // number becomes 0.
  AParams.Port =
      OVLBenchArgument(AArguments, QStringLiteral("--port"), qEnvironmentVariable("OVL_TEST_PG_PORT"))
          .toInt();
  AParams.User =
      OVLBenchArgument(AArguments, QStringLiteral("--user"), qEnvironmentVariable("OVL_TEST_PG_USER"));
  // The password is read from the environment only and has no command line option.
  // OVL_BENCH_PG_PASSWORD is preferred, and OVL_TEST_PG_PASSWORD is used when it is not set.
  AParams.Password =
      qEnvironmentVariable("OVL_BENCH_PG_PASSWORD", qEnvironmentVariable("OVL_TEST_PG_PASSWORD"));
  if (AParams.Host.isEmpty()) {
    AError = QStringLiteral("--host (or OVL_TEST_PG_HOST) is required for PostgreSQL");
    return false;
  }
  return true;
}

namespace {

QString SchemaText(TDbBackend ABackend) {
  // The source directory is fixed when the program is built, and the script is read when it runs,
  // so the source tree must still be at that place.
  const QString path =
      QStringLiteral(OVL_SOURCE_DIR "/db/") +
      (ABackend == TDbBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql")) +
      QStringLiteral("/schema.sql");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EDbError({TDbErrorKind::Other, {}, QStringLiteral("cannot read ") + path, {}});
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void OVLCreateBenchDatabase(const TDbConnectionParams& AParams) {
  // Replaces the database of that name: whatever it held before is gone. Works on a copy of the
  // parameters, so the caller's stay unchanged.
  TDbConnectionParams params = AParams;
  if (params.Backend == TDbBackend::SQLite) {
    // When there is no such file the removal does nothing and a new one is created. If the file
    // can't be removed, nothing reports it here.
    QFile::remove(params.Database);
    params.CreateIfMissing = true;
  } else {
    // PostgreSQL can't drop the database a session is connected to, so the work is done from the
    // "postgres" database. Names can't be bound as parameters in these statements and are quoted
    // instead. The drop fails while other sessions are still using the database.
    TDbConnectionParams server = params;
    server.Database = QStringLiteral("postgres");
    TDbConnection admin(server);
    if (!admin.Open()) throw EDbError(admin.LastError());
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + TDbDialect::QuoteName(params.Database));
    admin.Exec(QStringLiteral("CREATE DATABASE ") + TDbDialect::QuoteName(params.Database));
  }
  // A connection of its own, opened after the database exists and gone at the end of this
  // function. Callers open theirs afterwards.
  TDbConnection connection(params);
  if (!connection.Open()) throw EDbError(connection.LastError());
  // The script is split because the statements are sent one at a time, in the order of the file.
  for (const QString& statement : OVLSplitSqlScript(SchemaText(params.Backend))) connection.Exec(statement);
}

QString OVLBenchConnectionString(const TDbConnectionParams& AParams) {
  // SQLite needs only the path. For PostgreSQL the values are filled in by a single call, so a
  // "%1" inside a password is not taken for a placeholder.
  if (AParams.Backend == TDbBackend::SQLite)
    return QStringLiteral("Provider=SQLite;Data Source=") + AParams.Database + QLatin1Char(';');
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Password=%3;Initial Catalog=%4;User ID=%5;")
      .arg(AParams.Host, QString::number(AParams.Port), AParams.Password, AParams.Database, AParams.User);
}
