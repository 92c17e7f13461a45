// The generated installations work as real ones: they hold the rows every installation needs, the
// client reads them without a warning and finds every card complete, one seed always gives the same
// installation, and the client's model, read from one, saves a new card.

#include "OVLBenchGenerator.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/EventCardValidatorU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "platform/db/OVLDbDialect.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

int Value(TDbConnection& AConnection, const QString& AStatement, const QVariantList& AValues = {}) {
  QSqlQuery rows = AConnection.Exec(AStatement, AValues);
  return rows.next() ? rows.value(0).toInt() : -1;
}

// Schema version, the default staff category, and owners and dispatchers of the types the client picks
// them by.
void ExpectRowsEveryInstallationNeeds(TDbConnection& AConnection) {
  EXPECT_EQ(Value(AConnection, u"SELECT MAX(\"Updated\") FROM \"VersionInfo\""_s), 91);
  EXPECT_EQ(
      Value(AConnection, u"SELECT COUNT(*) FROM \"StaffCategory\" WHERE \"Identifier\" = ?"_s, {u"00"_s}), 1);
  const int objects = Value(AConnection, u"SELECT COUNT(*) FROM \"EnergyObject\""_s);
  ASSERT_GT(objects, 0);
  for (const auto& [column, type] :
       {std::pair(u"ManagingOrganizationID"_s, u"Владелец или эксплуатирующая организация"_s),
        std::pair(u"DispatchingOrganizationID"_s, u"Субъект оперативно-диспетчерского управления"_s)})
    EXPECT_EQ(Value(AConnection,
                    u"SELECT COUNT(*) FROM \"EnergyObject\" e JOIN \"Organization\" o ON o.\"ID\" = e.\""_s +
                        column +
                        u"\" JOIN \"OrganizationType\" t ON t.\"ID\" = o.\"OrganizationTypeID\" "
                        u"WHERE t.\"Identifier\" = ?"_s,
                    {type}),
              objects)
        << column.toStdString();
}

// Every row of every generated table, as text, in an order of its own.
QStringList Dump(TDbConnection& AConnection) {
  QStringList result;
  for (const QString& table : OVLBenchTables()) {
    QStringList rows;
    QSqlQuery query = AConnection.Exec(u"SELECT * FROM \""_s + table + u'"');
    while (query.next()) {
      QStringList values;
      for (int i = 0; i < query.record().count(); ++i) values << query.value(i).toString();
      rows << values.join(u'|');
    }
    rows.sort();
    result << table + u": "_s + QString::number(rows.size()) << rows;
  }
  return result;
}

void Empty(TDbConnection& AConnection) {
  QStringList tables = OVLBenchTables();
  std::reverse(tables.begin(), tables.end());
  for (const QString& table : tables) AConnection.Exec(u"DELETE FROM \""_s + table + u'"');
}

class BenchGeneratorTest : public TOVLInstallationTest {
 protected:
  BenchGeneratorTest() : TOVLInstallationTest(QString(), {}) {}

  template <class TBook>
  static TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
};

}  // namespace

TEST_P(BenchGeneratorTest, ASmallInstallationTakesANewCard) {
  if (!IsInstalled()) return;
  OVLGenerateInstallation(Connection(), TBenchScale::Small);
  ExpectRowsEveryInstallationNeeds(Connection());
  ReadBooks();
  const int cardsBefore = Count(u"EventCard"_s);

  auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  card->SetDescription(u"Отключение линии"_s);
  card->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 1, 10, 0, 0));
  card->SetPrimaryEquipment(
      static_cast<TOVLPrimaryEquipment*>(Book<TOVLPrimaryEquipments>()->GetItemByID(1)));
  auto* function = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
  function->SetEventCard(card);
  function->SetSecondEquipment(
      static_cast<TOVLSecondEquipment*>(Book<TOVLSecondEquipments>()->GetItemByID(1)));
  function->SetNumber(1);
  function->SetEstimation(static_cast<TOVLEstimation*>(Book<TOVLEstimations>()->GetItemByID(1)));
  // An entry without a category takes the default one.
  auto entry = std::make_unique<TOVLFunctionCardStaffCulpability>();
  entry->SetStaffCulpability(
      static_cast<TOVLStaffCulpability*>(Book<TOVLStaffCulpabilitys>()->GetItemByID(1)));
  function->AdoptStaffCulpability(std::move(entry));
  card->GetFunctionCards().Add(function);
  card->SaveCardItems();

  ASSERT_GT(card->GetID(), 0);
  EXPECT_EQ(Count(u"EventCard"_s), cardsBefore + 1);
  EXPECT_EQ(Value(Connection(), u"SELECT COUNT(*) FROM \"FunctionCard\" WHERE \"EventCardID\" = ?"_s,
                  {card->GetID()}),
            1);
  EXPECT_EQ(
      Value(
          Connection(),
          u"SELECT \"StaffCategoryID\" FROM \"FunctionCard_StaffCulpabilities\" WHERE \"FunctionCardID\" = ?"_s,
          {function->GetID()}),
      1);
}

TEST_P(BenchGeneratorTest, ASmallInstallationReadsWithoutAWarningAndItsCardsAreComplete) {
  if (!IsInstalled()) return;
  // The client's default zone, which the demo installation is read at.
  TScopedUserSetting zone(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, -1);
  OVLGenerateInstallation(Connection(), TBenchScale::Small);
  ReadBooks();
  // Nothing of the books is refused or doubtful: no energy object of a first-level energy system, no
  // owner or dispatcher of another type, no device card without its function, no repeated short name.
  EXPECT_EQ(LogEntries(), QStringList());
  int cards = 0;
  for (const auto& item : Book<TOVLEventCards>()->Items()) {
    const auto* card = static_cast<const TOVLEventCard*>(item.get());
    QString missing;
    for (const TOVLFunctionCard* function : card->GetFunctionCards())
      TEventCardValidator::ValidateFunctionCard(function, missing);
    TEventCardValidator::ValidateSecondEquipmentCards(card->GetSecondEquipmentCards(), missing);
    TEventCardValidator::ValidateSecondEquipmentTypeCards(card->GetSecondEquipmentTypeCards(), missing);
    EXPECT_EQ(missing, QString()) << "card " << card->GetID();
    EXPECT_FALSE(card->GetFunctionCards().IsEmpty()) << "card " << card->GetID();
    ++cards;
  }
  EXPECT_EQ(cards, 1000);
  // Date-only fields read back as the stored day at the client's default zone, as the client stores them.
  QHash<int, QDate> stored;
  QSqlQuery rows = Connection().Exec(u"SELECT \"ID\", \"StartDate\" FROM \"SecondEquipment\""_s);
  while (rows.next())
    if (!rows.value(1).isNull())
      stored.insert(rows.value(0).toInt(), Connection().Dialect().ToDateTime(rows.value(1)).date());
  int dated = 0;
  for (const auto& item : Book<TOVLSecondEquipments>()->Items()) {
    const auto* device = static_cast<const TOVLSecondEquipment*>(item.get());
    if (!stored.contains(device->GetID())) continue;
    EXPECT_EQ(device->GetStartDate().ToQDate(), stored.value(device->GetID())) << device->GetID();
    ++dated;
  }
  EXPECT_GT(dated, 0);
}

TEST_P(BenchGeneratorTest, OneSeedGivesOneInstallation) {
  if (!IsInstalled()) return;
  OVLGenerateInstallation(Connection(), TBenchScale::Small, 7);
  const QStringList first = Dump(Connection());
  Empty(Connection());
  OVLGenerateInstallation(Connection(), TBenchScale::Small, 7);
  EXPECT_TRUE(Dump(Connection()) == first);
  Empty(Connection());
  OVLGenerateInstallation(Connection(), TBenchScale::Small, 8);
  EXPECT_FALSE(Dump(Connection()) == first);
}

// "large" takes seconds to write: the rows are checked in the database, on one backend; the save above
// runs on the same code path at any size.
TEST_P(BenchGeneratorTest, ALargeInstallationHoldsTheRowsEveryInstallationNeeds) {
  if (!IsInstalled()) return;
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "written once, on SQLite";
  OVLGenerateInstallation(Connection(), TBenchScale::Large);
  ExpectRowsEveryInstallationNeeds(Connection());
}

OVL_INSTANTIATE_DB_SUITE(BenchGeneratorTest);
