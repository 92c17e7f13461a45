#pragma once

// The declarative attributes that map model classes to tables and carry the import, display and undo
// markers. They are the only place that holds table and column names. An attribute is a plain value kept
// in the class descriptor (OVLClassInfoU.h) in declaration order; it is declared through the descriptor
// builder, never constructed by hand:
//
//   c.Property(u"Voltage"_s, &TOVLEnergyObject::GetVoltage, &TOVLEnergyObject::SetVoltage)
//       .ForeignPropertyDALSupport(u"VoltageID"_s)
//       .UndoField();
//
// Fields hold the attribute's arguments under the names of the established attribute properties; each
// kind uses only the fields its comment names.

#include <QString>

#include <functional>

class TObject;
class TClassInfo;
using TClass = const TClassInfo*;
// A class named by an attribute is resolved on first use: descriptors of classes that name each other
// (a card and its sub-cards) must not initialise each other.
using TClassRef = TClass (*)();

// Kinds of link rows written for a copied or imported item (ordinals are stored nowhere but are fixed).
enum TOVLLinkType : int {
  ltPrimaryEquipmentToEnergyObject,
  ltPrimaryEquipmentToDispathersAuthority,
  ltPrimaryEquipmentToTechnologicalAuthority,
  ltSecondEquipmentPanelToDispatchersAuthority,
  ltSecondEquipmentPanelToTechnologicalAuthority,
  ltSecondEquipmentToPrimaryEquipment,
  ltSecondEquipmentPanelToSecondEquipmentType,
};

enum class TOVLAttributeKind {
  // On classes (never inherited: each mapped class declares its own).
  ClassifierDALSupport,               // TableName: flat book table
  ClassifierItemDALSupport,           // TableName: item table (flat items, detail and sub-card items)
  HierarchyClassifierDALSupport,      // TableName: tree book table
  HierarchyClassifierItemDALSupport,  // TableName: tree item table
  ForeignClassifierNotUpdated,        // ClassifierClass(): book not refreshed before this item class's book
  SortOrderDALSupport,                // FieldName: descriptive only
  // On properties (inherited with the property).
  PropertyMapping,                      // ColumnName: plain column
  IdentProperty,                        // ColumnName: identity column (a mapping attribute)
  ForeignPropertyDALSupport,            // ColumnName: referenced item's ID (a mapping attribute)
  NullableForeignPropertyDALSupport,    // ColumnName: integer ID, NULL when negative (a mapping attribute)
  HierarchyClassifierParentDALSupport,  // ColumnName: parent ID column (a reference, not a mapping attribute)
  OnDemand,                             // column not read with the book
  ClassifierLinkDalSupport,             // TableName, IDColumnName, LinkedIDColumnName, ProcName, LinkedType()
  DetailPropertyDALSupport,             // ColumnName: the detail table's column holding the master's ID
  LinkedWithClassifier,                 // ClassifierClass(): book re-read before this book (repeatable)
  LinkType,                             // LinkType
  PropertyInfo,                         // PropertyDescription, VisibleOrder, SortAsType, MappedProperty,
                                        // ChildImportConflictClassName, Group
  ExportConflict,                       // MappedProperty
  ParentRecordField,                    // no arguments
  UndoField,                            // no arguments
  UndoListField,                        // no arguments
  PropertyName,                         // Name: descriptive only
  ClassifierXMLImport,                  // NodeName
  ClassifierXMLImportLinkedObject,      // NodeName, KeyProperty
};

struct TOVLAttribute {
  explicit TOVLAttribute(TOVLAttributeKind AKind) : Kind(AKind) {}

  TOVLAttributeKind Kind;
  QString TableName;
  QString ColumnName;  // also the link table's owner column (AIDColumnName)
  QString LinkedIDColumnName;
  QString ProcName;
  QString FieldName;
  TOVLLinkType LinkType = ltPrimaryEquipmentToEnergyObject;
  QString PropertyDescription;
  int VisibleOrder = 0;
  int SortAsType = 0;
  QString MappedProperty;
  QString ChildImportConflictClassName;
  QString Group;
  QString Name;
  QString NodeName;
  QString KeyProperty;
  TClassRef LinkedTypeRef = nullptr;       // ClassifierLinkDalSupport
  TClassRef ClassifierClassRef = nullptr;  // LinkedWithClassifier, ForeignClassifierNotUpdated
  // ClassifierLinkDalSupport: the owner's method named ProcName; adds one linked item to the owner.
  // The linked object must be of LinkedType() (checked, std::logic_error otherwise).
  std::function<void(TObject* AOwner, TObject* ALinked)> AddProc;

  const QString& IDColumnName() const { return ColumnName; }
  TClass LinkedType() const { return LinkedTypeRef ? LinkedTypeRef() : nullptr; }
  TClass ClassifierClass() const { return ClassifierClassRef ? ClassifierClassRef() : nullptr; }
  // PropertyMapping and the kinds derived from it.
  bool IsMapping() const {
    return Kind == TOVLAttributeKind::PropertyMapping || Kind == TOVLAttributeKind::IdentProperty ||
           Kind == TOVLAttributeKind::ForeignPropertyDALSupport ||
           Kind == TOVLAttributeKind::NullableForeignPropertyDALSupport;
  }
};
