/*
 * Provides two layout checks for forms and views, and a test fixture that installs a seeded
 * database, reads it into the books and clears the undo stack before each test. Tests then work on
 * two sides: the item helpers return objects from the books in memory, while Rows and LinkRows
 * query the tables, so a change can be checked in both. Seeded IDs are the common key between the
 * two, so changing one in the SQL affects the tests that use it. Messages raised along the way are
 * collected in FMessages.
 */
#pragma once

// A small installation of the energy object and primary equipment books over a seeded database, and the
// helpers the page and form tests of those books share.
//
// Power systems: ОЭС (root, 1) > Свердл (2) > Екб (3); Тюмень (4) under ОЭС. Organisations: Владелец (1,
// owner) > Филиал (2, owner); ОДУ (3, dispatcher) > РДУ (4, dispatcher); Прочая (5, no type). Energy
// objects: ПС-1 (1) and ПС-2 (2) on Свердл, both Владелец/ОДУ, 110 kV; ПС-3 (3) on Тюмень, Филиал/РДУ,
// 220 kV; ПС-4 (4) without power system, owner or dispatcher. Primary equipment: Л-1 (1) on ПС-1 and
// ПС-2 with dispatcher ОДУ, technological Владелец, authorities ОДУ and Филиал; Т-1 (2) on ПС-3 only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "OVLUndoControllerU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

// An edit form docked beside its page: every field is reachable without scrolling sideways (only the
// fields' height may scroll), and the panel does not cut the form off at its side.
inline void ExpectTheFormFitsItsPanel(QWidget* AForm) {
  // An ASSERT in a helper returns from the helper only; the calling test goes on after it.
  ASSERT_NE(AForm, nullptr);
  // Found by object name, so a form has to keep its fields in a scroll area of exactly this name.
  auto* scroll = AForm->findChild<QScrollArea*>(QStringLiteral("sbxFields"));
  ASSERT_NE(scroll, nullptr);
  // A widget counts as visible only when its parents are shown too, so the page has to be on
  // screen before this check is called.
  ASSERT_TRUE(scroll->isVisible());
  // Measured against the viewport and not the scroll area, because a vertical scroll bar takes its
  // width from the viewport.
  EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // Needs a form that is docked already, since the parent is the panel it has to fit into.
  EXPECT_LE(AForm->width(), AForm->parentWidget()->width());
}

// Every shown column of the views inside AWidget is at least as wide as its caption asks.
inline void ExpectCaptionsWhole(QWidget* AWidget) {
  ASSERT_NE(AWidget, nullptr);
  // The search goes through all levels below AWidget, so it also finds vertical headers and those
  // of views without a model; neither has column captions to check.
  for (QHeaderView* header : AWidget->findChildren<QHeaderView*>()) {
    if (header->orientation() != Qt::Horizontal || !header->model()) continue;
    for (int column = 0; column < header->count(); ++column) {
      // A hidden section reports the size 0 and would fail the comparison.
      if (header->isSectionHidden(column)) continue;
      // An EXPECT, so one run reports all columns that are too narrow, each with the name of its
      // view and its caption.
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
          << header->parentWidget()->objectName().toStdString() << ": "
          << header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
  }
}

// Rows come after the ones they refer to: types before organizations, parents before children, and
// the link tables last. ПС-4 and Т-1 leave references NULL, which gives the tests items with empty
// links.
inline const char16_t KComplexBooksSeed[] =
    uR"sql(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Владелец', 'Владелец или эксплуатирующая организация');
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (2, 'СОДУ', 'Субъект оперативно-диспетчерского управления');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (1, 'ООО Владелец', 'Владелец', NULL, 1, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (2, 'Филиал Владельца', 'Филиал', 1, 1, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (3, 'Объединённое ДУ', 'ОДУ', NULL, 2, 2);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (4, 'Региональное ДУ', 'РДУ', 3, 1, 2);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (5, 'Прочая', 'Прочая', NULL, 3, NULL);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (1, 'ОЭС Урала', 'ОЭС', NULL, 1, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (2, 'Свердловская', 'Свердл', 1, 1, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (3, 'Екатеринбургская', 'Екб', 2, 1, TRUE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (4, 'Тюменская', 'Тюмень', 1, 2, FALSE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'Подстанция', 'ПС', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'Электростанция', 'ЭС', NULL);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (2, 'кВ', 220);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (1, 'Подстанция 1', 'ПС-1', '{11111111-0000-0000-0000-000000000001}', 1, 2, 1, 3, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (2, 'Подстанция 2', 'ПС-2', '{11111111-0000-0000-0000-000000000002}', 1, 2, 1, 3, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (3, 'Подстанция 3', 'ПС-3', '{11111111-0000-0000-0000-000000000003}', 1, 4, 2, 4, 2);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (4, 'Без ссылок', 'ПС-4', '{11111111-0000-0000-0000-000000000004}', 2, NULL, NULL, NULL, 1);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'Линии', 'ЛЭП', NULL);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'Трансформаторы', 'Т', NULL);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID", "VoltageID") VALUES (1, 'Линия 1', 'Л-1', '{22222222-0000-0000-0000-000000000001}', 1, 3, 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID", "EquipmentGroupID", "DispathersManagementID", "TechnologicalManagementID", "VoltageID") VALUES (2, 'Трансформатор 1', 'Т-1', '{22222222-0000-0000-0000-000000000002}', 2, NULL, NULL, 2);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 2);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (2, 3);
  INSERT INTO "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 3);
  INSERT INTO "PrimaryEquipment_TechnologicalAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 2);
)sql";

// In the order the seed fills them; tables of an additional seed are appended after these.
inline const QStringList KComplexBooksTables = {
    QStringLiteral("OrganizationType"), QStringLiteral("Organization"),    QStringLiteral("TESNEnterprise"),
    QStringLiteral("EnergyObjectType"), QStringLiteral("Voltage"),         QStringLiteral("EnergyObject"),
    QStringLiteral("EquipmentGroup"),   QStringLiteral("PrimaryEquipment")};

// Base for the tests of these books. A derived class can pass more rows, whose SQL runs after the
// common seed and may therefore refer to its IDs. An override of SetUp or TearDown has to call the
// one here.
class TComplexBooksTest : public TOVLInstallationTest {
 protected:
  TComplexBooksTest() : TOVLInstallationTest(QString::fromUtf16(KComplexBooksSeed), KComplexBooksTables) {}
  // The installation with more rows seeded after it.
  TComplexBooksTest(const QString& AMoreSeed, const QStringList& AMoreTables)
      : TOVLInstallationTest(QString::fromUtf16(KComplexBooksSeed) + AMoreSeed,
                             KComplexBooksTables + AMoreTables) {}
  // The books can only be read once the installation exists, and the undo stack is cleared last so
  // that a test starts from a count of 0. Without an installation the books stay unread, so tests
  // have to check IsInstalled() themselves.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    OVLUndoController()->Clear();
  }
  // Undo records are made for book items, so they are dropped while the installation is still
  // there. This also runs when SetUp left early.
  void TearDown() override {
    OVLUndoController()->Clear();
    TOVLInstallationTest::TearDown();
  }

  // TItem must be the item type of TBook, because the static_cast is not checked at run time. A
  // null from GetItemByID stays null.
  template <class TItem, class TBook>
  static TItem* ItemOf(int AnID) {
    return static_cast<TItem*>(ClassifiersController()->Get<TBook>()->GetItemByID(AnID));
  }
  // The argument is the seeded ID, so EnergyObject(3) is ПС-3.
  static TOVLEnergyObject* EnergyObject(int AnID) {
    return ItemOf<TOVLEnergyObject, TOVLEnergyObjects>(AnID);
  }
  static TOVLPrimaryEquipment* Equipment(int AnID) {
    return ItemOf<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(AnID);
  }
  static TOVLOrganization* Organization(int AnID) {
    return ItemOf<TOVLOrganization, TOVLOrganizations>(AnID);
  }
  // Power systems are kept in the TESNEnterprise book; System(2) is Свердл.
  static TOVLTESNEnterprise* System(int AnID) {
    return ItemOf<TOVLTESNEnterprise, TOVLTESNEnterprises>(AnID);
  }

  // The rows of a query, each row's columns joined by "|" (NULL as empty on both backends).
  QStringList Rows(const QString& ASql) {
    QStringList result;
    // Goes to the database, so it shows what was really saved, whatever the books hold in memory.
    QSqlQuery rows = Connection().Exec(ASql, {});
    while (rows.next()) {
      QStringList columns;
      for (int i = 0; i < rows.record().count(); ++i)
        columns << (rows.isNull(i) ? QString() : rows.value(i).toString());
      // An empty column keeps its place between the bars: ID, TESNEnterpriseID and VoltageID of
      // ПС-4 give "4||1".
      result << columns.join(u'|');
    }
    return result;
  }
  // The second column follows from the table name: EnergyObjectID for
  // PrimaryEquipment_EnergyObject, OrganizationID for the two authority tables. Sorting by both
  // columns makes the result independent of the insert order; the seeded energy object links give
  // "1|1", "1|2", "2|3".
  QStringList LinkRows(const QString& ATable) {
    return Rows(QStringLiteral("SELECT \"PrimaryEquipmentID\", \"%2\" FROM \"%1\" ORDER BY 1, 2")
                    .arg(ATable, ATable.endsWith(QStringLiteral("EnergyObject"))
                                     ? QStringLiteral("EnergyObjectID")
                                     : QStringLiteral("OrganizationID")));
  }
  // Returns everything collected so far, so a test interested in one step has to clear FMessages
  // before it.
  QStringList MessageTexts() {
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts << message.Text;
    return texts;
  }

  // As a member it exists before SetUp runs, so messages raised while the books are read are
  // collected too.
  TScopedMessageSink FMessages;
};
