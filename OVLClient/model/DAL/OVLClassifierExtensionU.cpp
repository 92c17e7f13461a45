/*
 * Writes and removes rows of the many-to-many link tables and of staff-culpability cards, and
 * deletes classifier items from the database and then from memory. The public methods are mostly
 * thin: each picks a table and its columns and hands the IDs to one of a few local helpers, which
 * build the SQL and send it through TOVLDALService. StoreClassfierItemsLinks sits on top: it walks
 * an item's properties by reflection and passes each list entry to AddLink, which turns a link
 * kind into the matching insert. No state is kept between calls and no transaction is opened here,
 * so a caller that needs several statements to succeed or fail together must provide one.
 */
#include "DAL/OVLClassifierExtensionU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLDALCachesU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

namespace {

// Table and column names cannot be bound to a ? placeholder, so they go into the statement text
// and are quoted here; only values are bound.
QString Q(const QString& AName) { return TDbDialect::QuoteName(AName); }

// For statements whose result nobody reads: the returned query is dropped at once. The empty
// default for the values serves statements without placeholders, such as the whole-table deletes.
void Run(TDbConnection* AConnection, const QString& AStatement, const QVariantList& AValues = {}) {
  TOVLDALService::ExecuteQuery(AConnection, AStatement, AValues);
}

// Owner and linked ID are both plain ints, so the compiler cannot catch a swap: the order of the
// fields must match the order of the IDs. No lookup comes first; adding the same pair twice sends
// two INSERTs, and the keys of the table decide whether the second is refused.
void InsertLink(TDbConnection* AConnection, const QString& ATable, const QString& AOwnerField,
                const QString& ALinkedField, int AOwnerID, int ALinkedID) {
  // With owner 5 and linked 9 in the energy object table, PrimaryEquipmentID is bound to 5 and
  // EnergyObjectID to 9.
  Run(AConnection, OVLLinkInsertStatement(ATable, AOwnerField, ALinkedField), {AOwnerID, ALinkedID});
}

// Matches on both columns, so the owner's other links stay. A pair that is not stored matches no
// row, which is no error in SQL.
void DeleteLink(TDbConnection* AConnection, const QString& ATable, const QString& AOwnerField,
                const QString& ALinkedField, int AOwnerID, int ALinkedID) {
  Run(AConnection,
      QStringLiteral("DELETE FROM ") + Q(ATable) + QStringLiteral(" WHERE ") + Q(AOwnerField) +
          QStringLiteral(" = ? AND ") + Q(ALinkedField) + QStringLiteral(" = ?"),
      {AOwnerID, ALinkedID});
}

// Matches on the owner column alone, whatever the rows link to. It also serves card tables, where
// the "owner" is a card and the names come from the caller.
void DeleteOwnerLinks(TDbConnection* AConnection, const QString& ATable, const QString& AOwnerField,
                      int AOwnerID) {
  Run(AConnection,
      QStringLiteral("DELETE FROM ") + Q(ATable) + QStringLiteral(" WHERE ") + Q(AOwnerField) +
          QStringLiteral(" = ?"),
      {AOwnerID});
}

// There is no WHERE: the rows of every owner go.
void DeleteTable(TDbConnection* AConnection, const QString& ATable) {
  Run(AConnection, QStringLiteral("DELETE FROM ") + Q(ATable));
}

// Names shared by the insert and delete helpers' callers, so that adding and removing a link
// cannot drift apart to different tables or columns.
const QString KPrimaryEquipmentID = QStringLiteral("PrimaryEquipmentID");
const QString KPanelID = QStringLiteral("SecondEquipmentPanelID");
const QString KOrganizationID = QStringLiteral("OrganizationID");
const QString KPEToEnergyObject = QStringLiteral("PrimaryEquipment_EnergyObject");
const QString KPEToDispatchers = QStringLiteral("PrimaryEquipment_DispatchersAuthority");
const QString KPEToTechnological = QStringLiteral("PrimaryEquipment_TechnologicalAuthority");
const QString KPanelToDispatchers = QStringLiteral("SecondEquipmentPanel_DispatchersAuthority");
const QString KPanelToTechnological = QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority");
// In this table the primary equipment is the linked side and the second equipment the owner, the
// reverse of its role in the three PrimaryEquipment_ tables.
const QString KSEToPE = QStringLiteral("SecondEquipment_PrimaryEquipments");

// The item as a member of the class named, by the registry's class chain; the classes of devices and
// functions live in a higher layer.
TBaseClassifierItem* AsClass(TObject* AObject, const char16_t* AClassName) {
  const QString name = QString::fromUtf16(AClassName);
  // Starts at the object's own class and climbs to its ancestors, so an instance of a class
  // derived from the named one passes too. The cast is sound only for names of classes that
  // descend from TBaseClassifierItem, which any new caller must keep to.
  for (TClass c = AObject ? AObject->ClassType() : nullptr; c; c = c->Parent())
    if (c->Name() == name) return static_cast<TBaseClassifierItem*>(AObject);
  // A null object skips the loop and ends here as well, for example with "Invalid class typecast:
  // nil is not TOVLOrganization".
  throw EConvertError(QStringLiteral("Invalid class typecast: %1 is not %2")
                          .arg(AObject ? AObject->ClassName() : QStringLiteral("nil"), name));
}

}  // namespace

void TOVLClassifierExtension::DeleteClassifierItem(TBaseClassifierItem* AItem, bool ARemoveFromClassifier) {
  if (!AItem) return;
  OVLDALService()->DeleteObject(AItem);
  // Without removal the object stays in its book although its row is deleted; the caller then has
  // to deal with it.
  if (!ARemoveFromClassifier) return;
  if (TBaseClassifier* book = AItem->GetClassifier()) {
    int index = -1;
    // Find supplies the position that Delete needs. Since Delete also frees the item, the caller's
    // pointer must not be used afterwards; an item the book does not find is left alone.
    if (book->Find(AItem, index)) book->Delete(index);
  }
}

void TOVLClassifierExtension::DeleteHierarchyClassifierItem(TBaseHierarchyClassifierItem* AItem,
                                                            bool ARemoveFromClassifier) {
  if (!AItem) return;
  OVLDALService()->DeleteObject(AItem);
  if (!ARemoveFromClassifier) return;
  // A child is held by its parent, not by the book's root list, so the parent has to remove it.
  if (TBaseHierarchyClassifierItem* parent = AItem->GetParent()) {
    parent->DeleteChild(AItem);
    // The item is freed by now, so the code below must not ask it for its classifier.
    return;
  }
  // Reached only by an item without a parent. If the classifier is missing or is not a hierarchy,
  // nothing is removed from memory.
  if (auto* book = ObjectCast<TBaseHierarchyClassifier>(AItem->GetClassifier())) {
    int index = -1;
    if (book->Find(AItem, index)) book->DeleteRootItem(index);
  }
}

void TOVLClassifierExtension::AddPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection,
                                                                    int APrimaryEquipmentID,
                                                                    int AnEnergyObjectID) {
  InsertLink(AConnection, KPEToEnergyObject, KPrimaryEquipmentID, QStringLiteral("EnergyObjectID"),
             APrimaryEquipmentID, AnEnergyObjectID);
}
// The dispatchers' and the technological authority use the same two columns and differ only in the
// table, so one organization can hold both roles for the same equipment as two independent rows.
void TOVLClassifierExtension::AddPrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                                           int APrimaryEquipmentID,
                                                                           int AnOrganizationID) {
  InsertLink(AConnection, KPEToDispatchers, KPrimaryEquipmentID, KOrganizationID, APrimaryEquipmentID,
             AnOrganizationID);
}
void TOVLClassifierExtension::AddPrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                              int APrimaryEquipmentID,
                                                                              int AnOrganizationID) {
  InsertLink(AConnection, KPEToTechnological, KPrimaryEquipmentID, KOrganizationID, APrimaryEquipmentID,
             AnOrganizationID);
}
// Takes the same table and columns as the matching Add method, so it removes exactly the pair that
// method writes.
void TOVLClassifierExtension::DeletePrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection,
                                                                       int APrimaryEquipmentID,
                                                                       int AnEnergyObjectID) {
  DeleteLink(AConnection, KPEToEnergyObject, KPrimaryEquipmentID, QStringLiteral("EnergyObjectID"),
             APrimaryEquipmentID, AnEnergyObjectID);
}
void TOVLClassifierExtension::DeletePrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                                              int APrimaryEquipmentID,
                                                                              int AnOrganizationID) {
  DeleteLink(AConnection, KPEToDispatchers, KPrimaryEquipmentID, KOrganizationID, APrimaryEquipmentID,
             AnOrganizationID);
}
void TOVLClassifierExtension::DeletePrimaryEquipmentToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                                 int APrimaryEquipmentID,
                                                                                 int AnOrganizationID) {
  DeleteLink(AConnection, KPEToTechnological, KPrimaryEquipmentID, KOrganizationID, APrimaryEquipmentID,
             AnOrganizationID);
}
// The panel forms follow the same pattern, with the panel ID in the owner column and the
// organization in the linked one.
void TOVLClassifierExtension::AddSecondEquipmentPanelToDispatchersAuthorityLink(TDbConnection* AConnection,
                                                                                int ASecondEquipmentPanelID,
                                                                                int AnOrganizationID) {
  InsertLink(AConnection, KPanelToDispatchers, KPanelID, KOrganizationID, ASecondEquipmentPanelID,
             AnOrganizationID);
}
void TOVLClassifierExtension::AddSecondEquipmentPanelToTechnologicalAuthorityLink(TDbConnection* AConnection,
                                                                                  int ASecondEquipmentPanelID,
                                                                                  int AnOrganizationID) {
  InsertLink(AConnection, KPanelToTechnological, KPanelID, KOrganizationID, ASecondEquipmentPanelID,
             AnOrganizationID);
}
void TOVLClassifierExtension::DeleteSecondEquipmentPanelToDispatchersAuthorityLink(
    TDbConnection* AConnection, int ASecondEquipmentPanelID, int AnOrganizationID) {
  DeleteLink(AConnection, KPanelToDispatchers, KPanelID, KOrganizationID, ASecondEquipmentPanelID,
             AnOrganizationID);
}
void TOVLClassifierExtension::DeleteSecondEquipmentPanelToTechnologicalAuthorityLink(
    TDbConnection* AConnection, int ASecondEquipmentPanelID, int AnOrganizationID) {
  DeleteLink(AConnection, KPanelToTechnological, KPanelID, KOrganizationID, ASecondEquipmentPanelID,
             AnOrganizationID);
}
// The second equipment comes first as the owner, both in the parameters and in the table.
void TOVLClassifierExtension::AddSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection,
                                                                       int ASecondEquipmentID,
                                                                       int APrimaryEquipmentID) {
  InsertLink(AConnection, KSEToPE, QStringLiteral("SecondEquipmentID"), KPrimaryEquipmentID,
             ASecondEquipmentID, APrimaryEquipmentID);
}
void TOVLClassifierExtension::DeleteSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection,
                                                                          int ASecondEquipmentID,
                                                                          int APrimaryEquipmentID) {
  DeleteLink(AConnection, KSEToPE, QStringLiteral("SecondEquipmentID"), KPrimaryEquipmentID,
             ASecondEquipmentID, APrimaryEquipmentID);
}

void TOVLClassifierExtension::DeleteAllPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection,
                                                                          int APrimaryEquipmentID) {
  DeleteOwnerLinks(AConnection, KPEToEnergyObject, KPrimaryEquipmentID, APrimaryEquipmentID);
}
void TOVLClassifierExtension::DeleteAllPrimaryEquipmentToDispathersAuthorityLink(TDbConnection* AConnection,
                                                                                 int APrimaryEquipmentID) {
  DeleteOwnerLinks(AConnection, KPEToDispatchers, KPrimaryEquipmentID, APrimaryEquipmentID);
}
void TOVLClassifierExtension::DeleteAllPrimaryEquipmentToTechnologicalAuthorityLink(
    TDbConnection* AConnection, int APrimaryEquipmentID) {
  DeleteOwnerLinks(AConnection, KPEToTechnological, KPrimaryEquipmentID, APrimaryEquipmentID);
}
// Three separate statements: if one raises, the earlier deletes have been sent and the later ones
// are not. Rows that tie second equipment to this primary equipment are not touched.
void TOVLClassifierExtension::DeletePrimaryEquipmentLinks(TDbConnection* AConnection,
                                                          int APrimaryEquipmentID) {
  DeleteAllPrimaryEquipmentToEnergyObjectLink(AConnection, APrimaryEquipmentID);
  DeleteAllPrimaryEquipmentToDispathersAuthorityLink(AConnection, APrimaryEquipmentID);
  DeleteAllPrimaryEquipmentToTechnologicalAuthorityLink(AConnection, APrimaryEquipmentID);
}
void TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(
    TDbConnection* AConnection, int ASecondEquipmentPanelID) {
  DeleteOwnerLinks(AConnection, KPanelToDispatchers, KPanelID, ASecondEquipmentPanelID);
}
void TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(
    TDbConnection* AConnection, int ASecondEquipmentPanelID) {
  DeleteOwnerLinks(AConnection, KPanelToTechnological, KPanelID, ASecondEquipmentPanelID);
}
void TOVLClassifierExtension::DeleteAllSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection,
                                                                             int ASecondEquipmentID) {
  DeleteOwnerLinks(AConnection, KSEToPE, QStringLiteral("SecondEquipmentID"), ASecondEquipmentID);
}

// The FullDelete methods take no ID and empty the table for all owners; for a single owner use the
// DeleteAll form.
void TOVLClassifierExtension::FullDeleteAllSecondEquipmentToPrimaryEquipmentLink(TDbConnection* AConnection) {
  DeleteTable(AConnection, KSEToPE);
}
void TOVLClassifierExtension::FullDeleteAllPrimaryEquipmentToEnergyObjectLink(TDbConnection* AConnection) {
  DeleteTable(AConnection, KPEToEnergyObject);
}
void TOVLClassifierExtension::FullDeleteAllPrimaryEquipmentToDispathersAuthorityLink(
    TDbConnection* AConnection) {
  DeleteTable(AConnection, KPEToDispatchers);
}
void TOVLClassifierExtension::FullDeleteAllPrimaryEquipmentToTechnologicalAuthorityLink(
    TDbConnection* AConnection) {
  DeleteTable(AConnection, KPEToTechnological);
}
void TOVLClassifierExtension::FullDeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(
    TDbConnection* AConnection) {
  DeleteTable(AConnection, KPanelToDispatchers);
}
void TOVLClassifierExtension::FullDeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(
    TDbConnection* AConnection) {
  DeleteTable(AConnection, KPanelToTechnological);
}

// The caller names both the table and its card ID column, so one method serves different kinds of
// card.
void TOVLClassifierExtension::DeleteCardToStaffCulpabilityLinks(TDbConnection* AConnection,
                                                                const QString& ACardIDFieldName,
                                                                const QString& ACardTableName, int ACardID) {
  DeleteOwnerLinks(AConnection, ACardTableName, ACardIDFieldName, ACardID);
}

int TOVLClassifierExtension::AddCardToStaffCulpability(TDbConnection* AConnection,
                                                       const QString& ACardIDFieldName,
                                                       const QString& ACardTableName, int AnOrganizationID,
                                                       int AStaffCategoryID, int AStaffCulpabilityID,
                                                       int ACardID) {
  // Columns and values are parallel lists bound by position, so each column added needs its value
  // added in the same step.
  QStringList columns{ACardIDFieldName, QStringLiteral("StaffCulpabilityID")};
  QVariantList values{ACardID, AStaffCulpabilityID};
  // An ID of 0 or below means "not given", and its column is left out of the INSERT instead of
  // storing 0. With card 7, culpability 3, category 0 and organization 12, the row gets three
  // columns with the values 7, 3, 12.
  if (AStaffCategoryID > 0) {
    columns << QStringLiteral("StaffCategoryID");
    values << AStaffCategoryID;
  }
  if (AnOrganizationID > 0) {
    columns << QStringLiteral("OrganizationID");
    values << AnOrganizationID;
  }
  if (!AConnection) Run(nullptr, QStringLiteral("INSERT INTO ") + ACardTableName);
  Run(AConnection, AConnection->Dialect().InsertStatement(ACardTableName, columns, false), values);
  // The identity of the row just written, on the connection that wrote it.
  std::unique_ptr<QSqlQuery> id =
      TOVLDALService::ExecuteQuery(AConnection, AConnection->Dialect().LastIdentityStatement());
  // 0 tells the caller that no identity could be read back.
  return id && id->next() ? id->value(0).toInt() : 0;
}

void TOVLClassifierExtension::DeleteSecondEquipmentPanelByEventCard(TDbConnection* AConnection,
                                                                    int AEventCardID) {
  DeleteOwnerLinks(AConnection, QStringLiteral("SecondEquipmentCard"), QStringLiteral("EventCardID"),
                   AEventCardID);
}

// Only adds rows and never clears old ones, so for an item that already has links the DeleteAll
// methods must run first. The item and its list entries need their database IDs by now, since
// AddLink reads them with GetID.
void TOVLClassifierExtension::StoreClassfierItemsLinks(TDbConnection* AConnection, TObject* AnItem) {
  if (!AnItem) return;
  for (const TPropertyInfo* p : AnItem->ClassType()->Properties())
    for (const TOVLAttribute& a : p->Attributes()) {
      // Other attribute kinds and single-valued properties are passed over. A list with two link
      // attributes is written once for each of them.
      if (a.Kind != TOVLAttributeKind::LinkType || !p->IsList()) continue;
      IObjectList* list = p->GetList(AnItem);
      if (!list) continue;
      for (int i = 0; i < list->GetCount(); ++i)
        AddLink(AConnection, AnItem, a.LinkType, list->GetObjectIntf(i));
    }
}

// Both objects are checked by AsClass while the arguments are evaluated, so a wrong or null object
// raises before any statement is sent.
void TOVLClassifierExtension::AddLink(TDbConnection* AConnection, TObject* AObject, TOVLLinkType ALinkType,
                                      TObject* AnItem) {
  // There is no default branch: a kind without a case writes nothing and raises nothing, so a new
  // link kind needs its own case here.
  switch (ALinkType) {
    case ltPrimaryEquipmentToEnergyObject:
      AddPrimaryEquipmentToEnergyObjectLink(AConnection, AsClass(AObject, u"TOVLPrimaryEquipment")->GetID(),
                                            AsClass(AnItem, u"TOVLEnergyObject")->GetID());
      break;
    case ltPrimaryEquipmentToDispathersAuthority:
      AddPrimaryEquipmentToDispathersAuthorityLink(AConnection,
                                                   AsClass(AObject, u"TOVLPrimaryEquipment")->GetID(),
                                                   AsClass(AnItem, u"TOVLOrganization")->GetID());
      break;
    case ltPrimaryEquipmentToTechnologicalAuthority:
      AddPrimaryEquipmentToTechnologicalAuthorityLink(AConnection,
                                                      AsClass(AObject, u"TOVLPrimaryEquipment")->GetID(),
                                                      AsClass(AnItem, u"TOVLOrganization")->GetID());
      break;
    case ltSecondEquipmentPanelToDispatchersAuthority:
      AddSecondEquipmentPanelToDispatchersAuthorityLink(
          AConnection, AsClass(AObject, u"TOVLSecondEquipmentPanel")->GetID(),
          AsClass(AnItem, u"TOVLOrganization")->GetID());
      break;
    case ltSecondEquipmentPanelToTechnologicalAuthority:
      AddSecondEquipmentPanelToTechnologicalAuthorityLink(
          AConnection, AsClass(AObject, u"TOVLSecondEquipmentPanel")->GetID(),
          AsClass(AnItem, u"TOVLOrganization")->GetID());
      break;
    case ltSecondEquipmentToPrimaryEquipment:
      AddSecondEquipmentToPrimaryEquipmentLink(AConnection, AsClass(AObject, u"TOVLSecondEquipment")->GetID(),
                                               AsClass(AnItem, u"TOVLPrimaryEquipment")->GetID());
      break;
    // The explicit empty case lets StoreClassfierItemsLinks pass over lists of this kind; the
    // classes of the two objects are not checked here.
    case ltSecondEquipmentPanelToSecondEquipmentType:
      break;
  }
}
