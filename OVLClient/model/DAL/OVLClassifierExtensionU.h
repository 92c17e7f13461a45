#pragma once

// Short statements of the link tables and the staff-culpability rows of cards, which the mapped save of an
// item does not write, and the delete of an item from the database and from its book.
//
//   TOVLClassifierExtension::AddPrimaryEquipmentToEnergyObjectLink(OVLCore()->GetConnection(), pe->GetID(),
//   eo->GetID()); TOVLClassifierExtension::StoreClassfierItemsLinks(connection, copy);   // every link list
//   of a new copy TOVLClassifierExtension::DeleteClassifierItem(item, true);            // row first, then
//   memory
//
// Every statement runs through TOVLDALService::ExecuteQuery with its IDs bound, so failures raise and are
// logged there. Window thread only.

#include "Common/OVLCustomAttributesU.h"

#include <QString>

class TDbConnection;
class TObject;
class TBaseClassifierItem;
class TBaseHierarchyClassifierItem;

class TOVLClassifierExtension final {
 public:
  TOVLClassifierExtension() = delete;

  // The row goes first; a refused delete raises before memory is touched. With ARemoveFromClassifier the
  // item is then deleted from its book (a tree item from its parent, a root from the book) and freed.
  static void DeleteClassifierItem(TBaseClassifierItem* AItem, bool ARemoveFromClassifier);
  static void DeleteHierarchyClassifierItem(TBaseHierarchyClassifierItem* AItem, bool ARemoveFromClassifier);

  static void AddPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection, int APrimaryEquipmentID,
                                                    int AnEnergyObjectID);
  static void AddPrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                           int APrimaryEquipmentID, int AnOrganizationID);
  static void AddPrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                              int APrimaryEquipmentID, int AnOrganizationID);
  static void DeletePrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection, int APrimaryEquipmentID,
                                                       int AnEnergyObjectID);
  static void DeletePrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                              int APrimaryEquipmentID, int AnOrganizationID);
  static void DeletePrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                 int APrimaryEquipmentID,
                                                                 int AnOrganizationID);
  static void AddSecondEquipmentPanelToDispatchersAuthorityLink(TDbConnection* AConnection,
                                                                int ASecondEquipmentPanelID,
                                                                int AnOrganizationID);
  static void AddSecondEquipmentPanelToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                  int ASecondEquipmentPanelID,
                                                                  int AnOrganizationID);
  static void DeleteSecondEquipmentPanelToDispatchersAuthorityLink(TDbConnection* AConnection,
                                                                   int ASecondEquipmentPanelID,
                                                                   int AnOrganizationID);
  static void DeleteSecondEquipmentPanelToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                     int ASecondEquipmentPanelID,
                                                                     int AnOrganizationID);
  static void AddSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection, int ASecondEquipmentID,
                                                       int APrimaryEquipmentID);
  static void DeleteSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection, int ASecondEquipmentID,
                                                          int APrimaryEquipmentID);

  // All rows of one owner.
  static void DeleteAllPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection,
                                                          int APrimaryEquipmentID);
  static void DeleteAllPrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                                 int APrimaryEquipmentID);
  static void DeleteAllPrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                    int APrimaryEquipmentID);
  // The three above, in this order.
  static void DeletePrimaryEquipmentLinks(TDbConnection* AConnection, int APrimaryEquipmentID);
  static void DeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(TDbConnection* AConnection,
                                                                      int ASecondEquipmentPanelID);
  static void DeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                        int ASecondEquipmentPanelID);
  static void DeleteAllSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection,
                                                             int ASecondEquipmentID);

  // Whole tables.
  static void FullDeleteAllSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection);
  static void FullDeleteAllPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection);
  static void FullDeleteAllPrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection);
  static void FullDeleteAllPrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection);
  static void FullDeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(TDbConnection* AConnection);
  static void FullDeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(TDbConnection* AConnection);

  // Staff culpabilities of a card: every row of the card; one new row, whose identity is returned. The
  // category and the organisation are stored only when their IDs are above 0.
  static void DeleteCardToStaffCulpabilityLinks(TDbConnection* AConnection, const QString& ACardIDFieldName,
                                                const QString& ACardTableName, int ACardID);
  static int AddCardToStaffCulpability(TDbConnection* AConnection, const QString& ACardIDFieldName,
                                       const QString& ACardTableName, int AnOrganizationID,
                                       int AStaffCategoryID, int AStaffCulpabilityID, int ACardID);
  // Every device card of one event card.
  static void DeleteSecondEquipmentPanelByEventCard(TDbConnection* AConnection, int AEventCardID);

  // Writes every list of AnItem marked with a link kind, entry by entry, through AddLink.
  static void StoreClassfierItemsLinks(TDbConnection* AConnection, TObject* AnItem);
  // One row by link kind; an owner or linked item of another class than the kind names raises EConvertError.
  // The device-to-complex kind writes nothing: the device's own save rewrites those rows.
  static void AddLink(TDbConnection* AConnection, TObject* AObject, TOVLLinkType ALinkType, TObject* AnItem);
};
