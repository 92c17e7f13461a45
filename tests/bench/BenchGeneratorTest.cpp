// The generated installations work as real ones: they hold the rows every installation needs, and the
// client's model, read from one, saves a new card.

#include "OVLBenchGenerator.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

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

// "large" takes seconds to write: the rows are checked in the database, on one backend; the save above
// runs on the same code path at any size.
TEST_P(BenchGeneratorTest, ALargeInstallationHoldsTheRowsEveryInstallationNeeds) {
  if (!IsInstalled()) return;
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "written once, on SQLite";
  OVLGenerateInstallation(Connection(), TBenchScale::Large);
  ExpectRowsEveryInstallationNeeds(Connection());
}

OVL_INSTANTIATE_DB_SUITE(BenchGeneratorTest);
