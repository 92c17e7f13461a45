/*
 * Turns classifier items, event cards and import items into the XML exchange document. The
 * producer sorts the objects by book, opens one section per book and asks the controller for the
 * writer of each object's class. A writer opens an element, writes the marked properties in the
 * order of the layout table, then lists, sub-cards and conflicts, and leaves the closing to
 * SaveObjectToNode. Nested objects go back through the producer, so their classes need registered
 * writers too. OVLRegisterXMLProcessors therefore has to run before anything is saved, as an
 * object without a writer is skipped without an error.
 */
#include "Export/OVLXMLProcessorsU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "Common/OVLVersionPostfixU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Export/OVLXMLTextFormsU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportItemU.h"

#include <QCoreApplication>
#include <QPair>

#include <stdexcept>

namespace {

// ---- the document layout -------------------------------------------------------------------------------

struct TLayoutRow {
  // Compared with the registered name of a class and, failing that, with the names of its
  // ancestors, so a renamed class needs its row renamed as well.
  const char* ClassName;
  // These are the NodeName values of the import attributes, not the C++ property names.
  // BuildElements throws when this list and the marks of the class disagree in either direction.
  std::initializer_list<const char*> NodeNames;
};

// The property elements of every written class in document order. The lists, Parent, the sub-cards and
// Conflicts follow them, written by the class's writer.
const TLayoutRow KLayout[] = {
    {"TOVLOrganizationType", {"ID", "Name", "Identifier"}},
    {"TOVLVoltageClassifierItem", {"Ident", "Unit", "Value"}},
    {"TOVLTransmissionMedium", {"Name", "Identifier"}},
    {"TOVLExecution", {"Name", "Identifier"}},
    {"TOVLEstimation", {"Name", "Identifier"}},
    {"TOVLShortCircuitPlace", {"Name", "Identifier"}},
    {"TOVLShortCircuitForm", {"Name", "Identifier"}},
    {"TOVLTESNEnterprise", {"IsEnterprise", "Name", "Identifier"}},
    {"TOVLEnergyObjectType", {"Name", "Identifier"}},
    {"TOVLEquipmentGroup", {"Name", "Identifier"}},
    {"TOVLRegistrationGroup", {"Actual", "Name", "Identifier"}},
    {"TOVLStaffCategory", {"IsActual", "Name", "Identifier"}},
    {"TOVLStaffCulpability", {"Actual", "Name", "Identifier"}},
    {"TOVLTechnicalReason", {"Actual", "Name", "Identifier"}},
    {"TOVLOrganization", {"OrganizationType", "Name", "Identifier"}},
    {"TOVLPanelName", {"Execution", "Organization", "Name", "Identifier"}},
    {"TOVLSecondEquipmentName", {"RegistrationGroup", "Name", "Identifier"}},
    {"TOVLEnergyObject",
     {"EnergyObjectType", "TOVLTESNEnterprise", "ManagingOrganization", "DispatchingOrganization", "Voltage",
      "GUID", "Name", "Identifier"}},
    {"TOVLPrimaryEquipment",
     {"DispathersManagement", "EquipmentGroup", "TechnologicalManagement", "Voltage", "GUID", "Name",
      "Identifier"}},
    {"TOVLSecondEquipmentType", {"StartDate", "StopDate", "Name", "Identifier"}},
    {"TOVLSecondEquipmentPanel",
     {"StartDate", "StopDate", "PanelName", "EnergyObject", "DispatchersManagement", "TechnologyManagement",
      "KitValue", "TechnologicalAccounting", "GUID", "Name", "Identifier"}},
    {"TOVLSecondEquipment",
     {"IsPairEquipment", "SecondEquipmentPanelGUID", "SecondEquipmentName", "TransmissionMedium",
      "FrequencyValue", "StartDate", "StopDate", "GUID", "Name", "Identifier"}},
    {"TOVLIdlePeriod", {"StartDate", "StopDate"}},
    {"TOVLEventCard",
     {"Timestamp", "GUID", "ExternalNumber", "PrimaryEquipmentGUID", "Description", "LetterTitle",
      "LetterAbstract", "NeedCorrect"}},
    {"TOVLFunctionCard",
     {"GUID", "Number", "SecondEquipmentGUID", "RepeatedAction", "Comment", "ControlActionCapacity",
      "ActuatedStageNumber", "ActuationCount", "ShortCircuit", "Estimation"}},
    {"TOVLSecondEquipmentCard", {"SecondEquipmentPanelGUID", "RepeatedAction", "Estimation"}},
    {"TOVLSecondEquipmentTypeCard", {"SecondEquipmentType", "NotEstimate", "Estimation"}},
    {"TOVLShortCircuit", {"ID", "ShortCircuitForm", "ShortCircuitPlace", "ShortCircuitCount"}},
};

// Converted once, on the first call. The hash is const afterwards, which lets NodeNamesOf hand out
// pointers to its values. Should a class name stand in two rows, the later row would win.
const QHash<QString, QStringList>& LayoutByClassName() {
  static const QHash<QString, QStringList> layout = [] {
    QHash<QString, QStringList> result;
    for (const TLayoutRow& row : KLayout) {
      QStringList names;
      for (const char* name : row.NodeNames) names.append(QString::fromLatin1(name));
      result.insert(QString::fromLatin1(row.ClassName), names);
    }
    return result;
  }();
  return layout;
}

// The marked property elements of a class in registry order (own class first, declaration order).
std::vector<TOVLXMLElement> MarkedElements(TClass AClass) {
  // A property with two import marks gives two elements, since every attribute is looked at and
  // not just the first match.
  std::vector<TOVLXMLElement> result;
  for (const TPropertyInfo* property : AClass->Properties())
    for (const TOVLAttribute& attribute : property->Attributes()) {
      // The empty key marks an element that holds the property's own value; ElementText decides by
      // that emptiness whether to follow a link.
      if (attribute.Kind == TOVLAttributeKind::ClassifierXMLImport) {
        result.push_back({attribute.NodeName, property, {}});
      } else if (attribute.Kind == TOVLAttributeKind::ClassifierXMLImportLinkedObject) {
        // A marked list names the key of its members for the reader; the class's writer writes it.
        if (property->IsList()) continue;
        // A wrong mark is a programming error, so it stops the export with the property's name;
        // reading a linked object from such a property later would have nothing to follow.
        if (!property->IsObject())
          throw std::logic_error("XML linked object on a property that holds no object: " +
                                 property->Name().toStdString());
        // The element keeps the name of the key property only. The key itself is resolved per
        // object, because the linked object may be of a class derived from the declared one.
        result.push_back({attribute.NodeName, property, attribute.KeyProperty});
      }
    }
  return result;
}

std::vector<TOVLXMLElement> BuildElements(TClass AClass) {
  // Merges two sources: the attributes say which properties are written, the layout says in what
  // order. A class with no layout row, own or inherited, keeps the registry order.
  std::vector<TOVLXMLElement> marked = MarkedElements(AClass);
  const QStringList* names = TOVLXMLDocumentLayout::NodeNamesOf(AClass);
  if (!names) return marked;
  std::vector<TOVLXMLElement> result;
  result.reserve(marked.size());
  for (const QString& name : *names) {
    // With a layout of A, B and marks in the order B, A, the first pass finds A in second place
    // and the next finds B, which gives A, B.
    auto found = std::find_if(marked.begin(), marked.end(),
                              [&](const TOVLXMLElement& AnElement) { return AnElement.NodeName == name; });
    // Also reached when the layout names one node twice but only one property bears the mark,
    // because the first match has already been taken out of the list.
    if (found == marked.end())
      throw std::logic_error("the exchange layout of " + AClass->Name().toStdString() + " names " +
                             name.toStdString() + ", which no property of the class is marked with");
    result.push_back(*found);
    // Taking the match out does two jobs: a second mark of the same name can't be mistaken for
    // this one, and whatever is left at the end is known to be unplaced. The copy into the result
    // must come first, as erase invalidates the iterator.
    marked.erase(found);
  }
  // Catches a property that was newly marked without being given a place in the table. Without
  // this check it would silently be missing from the document.
  if (!marked.empty())
    throw std::logic_error("the exchange layout of " + AClass->Name().toStdString() + " does not place " +
                           marked.front().NodeName.toStdString());
  return result;
}

// The key property of a referenced item, looked up through the item's own class.
const TPropertyInfo* KeyPropertyOf(TClass AClass, const QString& AKey) {
  // Keyed by class and name together, since two classes can hold different properties under the
  // same key name. A failed lookup is stored as null too, so it is not repeated for each object.
  static QHash<QPair<TClass, QString>, const TPropertyInfo*> cache;
  const QPair<TClass, QString> key(AClass, AKey);
  auto found = cache.constFind(key);
  if (found != cache.cend()) return found.value();
  const TPropertyInfo* property = AClass->FindProperty(AKey);
  cache.insert(key, property);
  return property;
}

// The text of a value of the property's kind.
QString ValueText(const TOVLXMLDocument& ADocument, const TPropertyInfo& AProperty, const QVariant& AValue) {
  // No default branch, so a compiler that checks enum switches can report a new kind that has no
  // decision here.
  switch (AProperty.Kind()) {
    case TPropertyKind::Boolean:
      return OVLXMLBooleanText(AValue.toBool());
    case TPropertyKind::Enumeration:
      // The stored value is an index into the names. One without a name falls back to the
      // variant's own text, so the element still carries something.
      return AProperty.EnumNames().value(AValue.toInt(), AValue.toString());
    case TPropertyKind::Float:
      return OVLXMLFloatText(AValue.toDouble());
    case TPropertyKind::Date:
      return OVLXMLDateText(AValue.value<TDateTime>());
    case TPropertyKind::DateTime:
      // Only this kind depends on the user's time zone held by the document. A plain date is
      // formatted without it, so the zone can't move it to a neighbouring day.
      return OVLXMLDateTimeText(AValue.value<TDateTime>(), ADocument.UserTimeZone());
    case TPropertyKind::Guid:
      return OVLXMLGuidText(AValue.value<QUuid>());
    // The kinds from here on leave the switch and take the variant's string form.
    case TPropertyKind::Integer:
    case TPropertyKind::Int64:
    case TPropertyKind::String:
    case TPropertyKind::Blob:
    case TPropertyKind::Variant:
    case TPropertyKind::Object:
    case TPropertyKind::List:
      break;
  }
  return AValue.toString();
}

// The text of a key through a variant: a GUID braced, a number in the document's number form.
QString KeyText(const TPropertyInfo& AKey, const QVariant& AValue) {
  // Differs from ValueText in that no document is passed, so there is no time zone to apply.
  // Enumerations and dates used as keys would come out in the variant's own string form.
  switch (AKey.Kind()) {
    case TPropertyKind::Guid:
      return OVLXMLGuidText(AValue.value<QUuid>());
    case TPropertyKind::Float:
      return OVLXMLFloatText(AValue.toDouble());
    case TPropertyKind::Boolean:
      return OVLXMLBooleanText(AValue.toBool());
    default:
      return AValue.toString();
  }
}

// ---- the registered writers ----------------------------------------------------------------------------

template <class T, class TBase = TOVLXMLSimpleClassifierItemProcessor>
class TServing : public TBase {
 public:
  // Ties a writer to the class T and leaves all writing to TBase. For an item that needs nothing
  // special, one line below plus its registration is enough.
  TClass ServicedClass() const override { return T::ClassInfo(); }
};

class TOVLXMLVoltageClassifierItemProcessor final : public TServing<TOVLVoltageClassifierItem> {};
class TOVLXMLShortCircuitFormClassifierItemProcessor final : public TServing<TOVLShortCircuitForm> {};
class TOVLXMLShortCircuitPlaceClassifierItemProcessor final : public TServing<TOVLShortCircuitPlace> {};
// The tree base adds a Parent element after the properties. It throws for an object that is not a
// named tree item, so it suits only classes derived from TBaseNameHierarchyClassifierItem.
class TOVLXMLTechnicalReasonClassifierItemProcessor final
    : public TServing<TOVLTechnicalReason, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLEstimationClassifierItemProcessor final : public TServing<TOVLEstimation> {};
class TOVLXMLRegistrationGroupClassifierItemProcessor final : public TServing<TOVLRegistrationGroup> {};
class TOVLXMLExecutionClassifierItemProcessor final : public TServing<TOVLExecution> {};
class TOVLXMLEnergyObjectTypeClassifierItemProcessor final
    : public TServing<TOVLEnergyObjectType, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLEquipmentGroupClassifierItemProcessor final
    : public TServing<TOVLEquipmentGroup, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLStaffCulpabilityClassifierItemProcessor final
    : public TServing<TOVLStaffCulpability, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLStaffCategoryClassifierItemProcessor final : public TServing<TOVLStaffCategory> {};
class TOVLXMLTESNEnterpriseClassifierItemProcessor final
    : public TServing<TOVLTESNEnterprise, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLOrganizationClassifierItemProcessor final
    : public TServing<TOVLOrganization, TOVLXMLHierarchyClassifierItemProcessor> {};
class TOVLXMLEnergyObjectClassifierItemProcessor final : public TServing<TOVLEnergyObject> {};
class TOVLXMLPanelNameClassifierItemProcessor final : public TServing<TOVLPanelName> {};
class TOVLXMLSecondEquipmentNameClassifierItemProcessor final : public TServing<TOVLSecondEquipmentName> {};
class TOVLXMLShortCircuitClassifierItemProcessor final : public TServing<TOVLShortCircuit> {};
class TOVLXMLOrganizationTypeClassifierItemProcessor final : public TServing<TOVLOrganizationType> {};
class TOVLXMLSecondEquipmentTypeClassifierItemProcessor final : public TServing<TOVLSecondEquipmentType> {};
class TOVLXMLIdlePeriodClassifierItemProcessor final : public TServing<TOVLIdlePeriod> {};
class TOVLXMLTransmissionMediumClassifierItemProcessor final : public TServing<TOVLTransmissionMedium> {};

// A staff-culpability line of a card: an Item without ClassName; nothing without a culpability.
class TOVLXMLBaseStaffCulpabilityClassifierItemProcessor final : public TOVLXMLBaseProcessor {
 public:
  TClass ServicedClass() const override { return TOVLBaseStaffCulpability::ClassInfo(); }

 protected:
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem*) const override {
    // The cast is unchecked and relies on the controller's choice by class: this writer must be
    // given only objects of the serviced class or its descendants.
    const auto& line = static_cast<const TOVLBaseStaffCulpability&>(AnObject);
    // Has to come before the start element. On false SaveObjectToNode closes nothing, so an Item
    // opened by then would stay open and swallow what follows.
    if (!line.GetStaffCulpability()) return false;
    ADocument.WriteStartElement(QStringLiteral("Item"));
    ADocument.WriteTextElement(QStringLiteral("StaffCulpability"),
                               OVLImportShortNameOf(line.GetStaffCulpability()));
    // A missing category or organization leaves its element out altogether instead of writing it
    // empty.
    if (line.GetStaffCategory())
      ADocument.WriteTextElement(QStringLiteral("StaffCategory"),
                                 OVLImportShortNameOf(line.GetStaffCategory()));
    if (line.GetOrganization())
      ADocument.WriteTextElement(QStringLiteral("Organization"),
                                 OVLImportShortNameOf(line.GetOrganization()));
    // Item is still open here; SaveObjectToNode closes it once the tail has run.
    return true;
  }
};

using TUtils = TOVLXMLSimpleClassifierProcessorUtils;

// The generic steps, then list elements in a fixed order.
template <class T>
class TWithLists : public TServing<T> {
 public:
  using TListOf = std::function<const IObjectList&(const T&)>;
  // Takes pairs of an element name and a function that fetches the list from the item. The order
  // of the pairs is the order in the document.
  explicit TWithLists(std::vector<std::pair<QString, TListOf>> ALists) : FLists(std::move(ALists)) {}

 protected:
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem* AnImportItem) const override {
    // Opens the Item and writes the properties. The result needs no check, since the generic
    // writer returns true or throws. Although the call names the base class, ElementText inside it
    // is still virtual, so a derived writer can replace single values.
    TOVLXMLSimpleClassifierItemProcessor::WriteObject(ADocument, AnObject, AnImportItem);
    for (const auto& [name, list] : FLists)
      TUtils::ExportAuthorityList(ADocument, name, list(static_cast<const T&>(AnObject)));
    return true;
  }

 private:
  // Set in the constructor and then only read, so one writer object serves every item of its
  // class. The functions return references, so the lists must outlive the call.
  std::vector<std::pair<QString, TListOf>> FLists;
};

class TOVLXMLPrimaryEquipmentClassifierItemProcessor final : public TWithLists<TOVLPrimaryEquipment> {
 public:
  using T = TOVLPrimaryEquipment;
  // The lambdas need their written return type: a deduced one would drop the reference and try to
  // return the list by value, leaving the caller's reference without a lasting object behind it.
  TOVLXMLPrimaryEquipmentClassifierItemProcessor()
      : TWithLists({
            {QStringLiteral("EnergyObjects"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetEnergyObjectsList(); }},
            {QStringLiteral("DispatchersAuthorityItems"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetDispathersAuthorityList(); }},
            {QStringLiteral("TechnologicalAuthorityItems"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetTechnologicalAuthorityList(); }},
        }) {}
};

class TOVLXMLSecondEquipmentClassifierItemProcessor final : public TWithLists<TOVLSecondEquipment> {
 public:
  using T = TOVLSecondEquipment;
  // Both lists appear in the document even when they have no members, because ExportAuthorityList
  // opens and closes the named element in any case.
  TOVLXMLSecondEquipmentClassifierItemProcessor()
      : TWithLists({
            {QStringLiteral("PrimaryEquipments"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetPrimaryEquipments(); }},
            {QStringLiteral("IdlePeriods"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetIdlePeriods(); }},
        }) {}
};

class TOVLXMLSecondEquipmentPanelClassifierItemProcessor final : public TWithLists<TOVLSecondEquipmentPanel> {
 public:
  using T = TOVLSecondEquipmentPanel;
  // These four follow the last property element, Identifier. Their order is fixed here and not in
  // the layout table, which covers property elements only.
  TOVLXMLSecondEquipmentPanelClassifierItemProcessor()
      : TWithLists({
            {QStringLiteral("DispatchersAuthorityItems"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetDispatchersAuthority(); }},
            {QStringLiteral("TechnologicalAuthorityItems"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetTechnologicalAuthority(); }},
            {QStringLiteral("SecondEquipmentTypes"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetSecondEquipmentTypes(); }},
            {QStringLiteral("IdlePeriods"),
             [](const T& AnItem) -> const IObjectList& { return AnItem.GetIdlePeriods(); }},
        }) {}
};

// An import item: the element of its import object, written by that object's writer with the item (an
// event card finds its sub-cards' items there), then a Conflicts with every decision under its own name.
class TOVLXMLImportItemProcessor final : public TOVLXMLBaseProcessor {
 public:
  TClass ServicedClass() const override { return TOVLImportItem::ClassInfo(); }

  // Replaces the whole saving step, not just WriteObject, because the element belongs to the
  // import object and another writer opens and closes it. All this writer adds is a longer tail.
  bool SaveObjectToNode(TOVLXMLDocument& ADocument, const TObject& AnObject, const TOVLImportItem*,
                        const TOVLXMLTail& ATail) const override {
    const auto& item = static_cast<const TOVLImportItem&>(AnObject);
    const TObject* object = item.GetImportObject();
    // Chosen by the run-time class of the import object, not by that of the item. With no object
    // or no writer nothing has been written yet, so returning false is harmless to the document's
    // nesting.
    const TOVLXMLBaseProcessor* writer =
        object ? OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(object->ClassType()) : nullptr;
    if (!writer) return false;
    // The lambda runs inside the other writer's SaveObjectToNode, after the content and before the
    // end element, so Conflicts becomes the last child of that same element. Capturing by
    // reference works because the tail is called before this call returns. A tail handed in by the
    // caller still runs, after Conflicts.
    return writer->SaveObjectToNode(ADocument, *object, &item, [&item, &ATail](TOVLXMLDocument& ADoc) {
      ADoc.WriteStartElement(QStringLiteral("Conflicts"));
      for (const auto& [name, action] : item.GetAttributeDiffActions())
        ADoc.WriteTextElement(name, OVLDiffActionName(action));
      ADoc.WriteEndElement();
      if (ATail) ATail(ADoc);
    });
  }

 protected:
  // Not used by the SaveObjectToNode above, which passes the object on. The false matches a method
  // that opened no element.
  bool WriteObject(TOVLXMLDocument&, const TObject&, const TOVLImportItem*) const override { return false; }
};

// The sub-cards of one kind, each with the decisions of the event card item's child whose counterpart is
// the same card (none without an item, or when no child matches).
template <class T, class FSame>
void WriteSubCards(TOVLXMLDocument& ADocument, const QString& AName, const TOVLCardList<T>& ACards,
                   const TOVLImportItem* AnImportItem, FSame ASame) {
  // Opened before the loop, so a card without sub-cards of this kind still gets the empty section.
  ADocument.WriteStartElement(AName);
  for (const T* card : ACards) {
    // Reset for each card, so one without a match can't inherit the decisions of the card before
    // it.
    const TOVLImportItem* decisions = nullptr;
    if (AnImportItem)
      for (const auto& child : AnImportItem->GetChildItems()) {
        // The child items of one event card cover several kinds of sub-card in a single list. The
        // cast sorts out those of another kind before ASame sees them, and the first match ends
        // the search.
        const T* original = ObjectCast<T>(child->GetOriginalObject());
        if (original && ASame(*original, *card)) {
          decisions = child.get();
          break;
        }
      }
    // The card is handed over, not the child item, so the card's own writer is chosen and the
    // decisions only come along as context. With null decisions an estimated card still writes an
    // empty Conflicts.
    OVLXMLProducer()->SaveToXml(ADocument, card, decisions);
  }
  ADocument.WriteEndElement();
}

class TOVLXMLEventCardClassifierItemProcessor final : public TServing<TOVLEventCard> {
 protected:
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem* AnImportItem) const override {
    // The generic part comes first since it opens the Item that the four sections below go into.
    // The import item is of use only to those sections; the generic writer ignores it.
    TOVLXMLSimpleClassifierItemProcessor::WriteObject(ADocument, AnObject, AnImportItem);
    const auto& card = static_cast<const TOVLEventCard&>(AnObject);
    WriteSubCards(ADocument, QStringLiteral("FunctionCardItems"), card.GetFunctionCards(), AnImportItem,
                  [](const TOVLFunctionCard& AStored, const TOVLFunctionCard& ACard) {
                    // Function cards are matched by GUID, so a card whose other fields differ from
                    // the stored one still finds its decisions.
                    return AStored.GetGUID() == ACard.GetGUID();
                  });
    // The two kinds below are compared by their own IsSame. As a generic lambda it is compiled
    // once for each card class and calls that class's method.
    auto same = [](const auto& AStored, const auto& ACard) { return AStored.IsSame(&ACard); };
    WriteSubCards(ADocument, QStringLiteral("SecondEquipmentCards"), card.GetSecondEquipmentCards(),
                  AnImportItem, same);
    WriteSubCards(ADocument, QStringLiteral("SecondEquipmentTypeCards"), card.GetSecondEquipmentTypeCards(),
                  AnImportItem, same);
    // Short circuits carry no decisions.
    WriteSubCards(ADocument, QStringLiteral("ShortCircuitItems"), card.GetShortCircuits(), nullptr,
                  [](const TOVLShortCircuit&, const TOVLShortCircuit&) { return false; });
    // Short circuits were given a null item, so their comparison function is not called; it is
    // there because the template needs one.
    return true;
  }

  // The sender's ID travels in ExternalNumber; the card's own external number only for a card never
  // saved (ID 0).
  bool ElementText(const TOVLXMLDocument& ADocument, const TOVLXMLElement& AnElement, const TObject& AnObject,
                   QString& AText) const override {
    // Tested by element name, so the value is replaced while its place still comes from the layout
    // table.
    if (AnElement.NodeName == QLatin1StringView("ExternalNumber")) {
      const auto& card = static_cast<const TOVLEventCard&>(AnObject);
      // A card with ID 57 and external number 12 writes 57; the same card with ID 0 writes 12.
      AText = card.GetID() != 0 ? QString::number(card.GetID()) : card.GetExternalNumber();
      return true;
    }
    // The remaining elements, linked objects included, take the generic route.
    return TOVLXMLSimpleClassifierItemProcessor::ElementText(ADocument, AnElement, AnObject, AText);
  }
};

template <class T>
class TEstimatedCardProcessor final : public TOVLXMLBaseEstimatedCardClassifierItemProcessor {
 public:
  // The class is passed up explicitly because the base needs it while being constructed, when a
  // virtual call to ServicedClass would not yet reach the override below.
  TEstimatedCardProcessor() : TOVLXMLBaseEstimatedCardClassifierItemProcessor(T::ClassInfo()) {}
  TClass ServicedClass() const override { return T::ClassInfo(); }
};

using TOVLXMLFunctionCardClassifierItemProcessor = TEstimatedCardProcessor<TOVLFunctionCard>;
using TOVLXMLSecondEquipmentCardClassifierItemProcessor = TEstimatedCardProcessor<TOVLSecondEquipmentCard>;
using TOVLXMLSecondEquipmentTypeCardClassifierItemProcessor =
    TEstimatedCardProcessor<TOVLSecondEquipmentTypeCard>;

}  // namespace

// ---- layout --------------------------------------------------------------------------------------------

const std::vector<TOVLXMLElement>& TOVLXMLDocumentLayout::ElementsOf(TClass AClass) {
  // The vectors sit behind shared pointers because callers keep references to them. A later insert
  // may rehash and move the hash entries, but the vector they point to stays where it is. Entries
  // are not removed, so a reference stays good.
  static QHash<TClass, std::shared_ptr<const std::vector<TOVLXMLElement>>> cache;
  auto found = cache.constFind(AClass);
  if (found != cache.cend()) return *found.value();
  // If the layout check throws, nothing has been cached, so the next object of that class reports
  // the same error again.
  auto elements = std::make_shared<const std::vector<TOVLXMLElement>>(BuildElements(AClass));
  cache.insert(AClass, elements);
  return *elements;
}

const QStringList* TOVLXMLDocumentLayout::NodeNamesOf(TClass AClass) {
  const QHash<QString, QStringList>& layout = LayoutByClassName();
  // Climbs from the class to its ancestors, and the nearest row wins. A class without a row that
  // derives from TOVLPanelName, say, gets Execution, Organization, Name, Identifier; a further
  // marked property of its own then makes BuildElements throw.
  for (TClass c = AClass; c; c = c->Parent()) {
    auto found = layout.constFind(c->Name());
    if (found != layout.cend()) return &found.value();
  }
  return nullptr;
}

// ---- base writer ---------------------------------------------------------------------------------------

bool TOVLXMLBaseProcessor::SaveObjectToNode(TOVLXMLDocument& ADocument, const TObject& AnObject,
                                            const TOVLImportItem* AnImportItem,
                                            const TOVLXMLTail& ATail) const {
  // The contract with the writers: true means that exactly one element is open and waits for its
  // end, false that nothing was written. The tail runs in between, so what it writes lands inside
  // the object's element.
  if (!WriteObject(ADocument, AnObject, AnImportItem)) return false;
  if (ATail) ATail(ADocument);
  ADocument.WriteEndElement();
  return true;
}

// ---- generic item writer -------------------------------------------------------------------------------

namespace {

// How an error names the object: its short name, else its ID.
QString ObjectCaption(const TObject& AnObject) {
  // Tree items and flat named items are tried separately, each with its own GetShortName, before
  // the ID is used. An object of none of the three classes gives an empty caption.
  if (const auto* named = ObjectCast<TBaseNameHierarchyClassifierItem>(&AnObject))
    return named->GetShortName();
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(&AnObject)) return named->GetShortName();
  if (const auto* item = ObjectCast<TBaseClassifierItem>(&AnObject))
    return QStringLiteral("ID %1").arg(item->GetID());
  return {};
}

}  // namespace

// Writers built on TServing override this with their own class.
TClass TOVLXMLSimpleClassifierItemProcessor::ServicedClass() const {
  return TBaseNameClassifierItem::ClassInfo();
}

bool TOVLXMLSimpleClassifierItemProcessor::WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                                                       const TOVLImportItem*) const {
  ADocument.WriteStartElement(QStringLiteral("Item"));
  // The name is that of the object's run-time class, which may be a descendant of the class the
  // writer is registered for. The elements below are looked up by that same class.
  ADocument.WriteAttribute(QStringLiteral("ClassName"), AnObject.ClassName());
  QString text;
  for (const TOVLXMLElement& element : TOVLXMLDocumentLayout::ElementsOf(AnObject.ClassType())) {
    // False means that the element is left out, which a reader can tell from an element with empty
    // text.
    if (!ElementText(ADocument, element, AnObject, text)) continue;
    // Checked before the element is written, while object and field are still known for the
    // message. Index 0 counts as a hit, hence the comparison with zero. The Item start and earlier
    // elements have already gone to the document, so a caller that catches the error holds an
    // unfinished one. The four-argument form of arg fills all places at once, so a percent sign in
    // a caption is not taken for a placeholder.
    if (const qsizetype at = TOVLXMLDocument::IllegalCharacterAt(text); at >= 0)
      throw EOVLXMLWriteError(
          QStringLiteral(
              "Объект %1 \"%2\": поле %3 содержит символ %4, который нельзя записать в файл обмена.")
              .arg(AnObject.ClassName(), ObjectCaption(AnObject), element.Property->Name(),
                   TOVLXMLDocument::IllegalCharacterText(text, at)));
    ADocument.WriteTextElement(element.NodeName, text);
  }
  return true;
}

bool TOVLXMLSimpleClassifierItemProcessor::ElementText(const TOVLXMLDocument& ADocument,
                                                       const TOVLXMLElement& AnElement,
                                                       const TObject& AnObject, QString& AText) const {
  const TPropertyInfo& property = *AnElement.Property;
  // Without a key the property's own value is written, and the element appears even when its text
  // is empty.
  if (AnElement.KeyProperty.isEmpty()) {
    AText = ValueText(ADocument, property, property.GetValue(&AnObject));
    return true;
  }
  const TObject* linked = property.GetObject(&AnObject);
  // An unset link writes no element at all, unlike an empty string property.
  if (!linked) return false;
  // Looked up in the class of the object actually linked, so a key declared only in a derived
  // class is found too. If that class lacks the key, the element is left out just as for an unset
  // link.
  const TPropertyInfo* key = KeyPropertyOf(linked->ClassType(), AnElement.KeyProperty);
  if (!key) return false;
  AText = KeyText(*key, key->GetValue(linked));
  return true;
}

// ---- tree item writer ----------------------------------------------------------------------------------

bool TOVLXMLHierarchyClassifierItemProcessor::WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                                                          const TOVLImportItem* AnImportItem) const {
  // Tested before the generic part runs, so the error comes before any output for this object.
  const auto* item = ObjectCast<TBaseNameHierarchyClassifierItem>(&AnObject);
  if (!item) throw std::logic_error("the tree item writer takes named tree items only");
  TOVLXMLSimpleClassifierItemProcessor::WriteObject(ADocument, AnObject, AnImportItem);
  // Written for root items as well, with empty text, so each tree item has a Parent. It follows
  // the properties because the layout table does not hold it.
  ADocument.WriteTextElement(QStringLiteral("Parent"),
                             item->GetParent() ? OVLImportShortNameOf(item->GetParent()) : QString());
  return true;
}

// ---- estimated card writer -----------------------------------------------------------------------------

TOVLXMLBaseEstimatedCardClassifierItemProcessor::TOVLXMLBaseEstimatedCardClassifierItemProcessor(
    TClass AServicedClass) {
  // Collected once per writer: from the name of a card property to the name its decision is
  // exported under. If a property has several such marks, the last one counts.
  for (const TPropertyInfo* property : AServicedClass->Properties())
    for (const TOVLAttribute& attribute : property->Attributes())
      if (attribute.Kind == TOVLAttributeKind::ExportConflict)
        FConflictPropertyMap.insert(property->Name(), attribute.MappedProperty);
}

bool TOVLXMLBaseEstimatedCardClassifierItemProcessor::WriteObject(TOVLXMLDocument& ADocument,
                                                                  const TObject& AnObject,
                                                                  const TOVLImportItem* AnImportItem) const {
  // Checked before the Item is opened; the cast pointer is also what gives access to the reasons
  // and culpability lines that the three card classes share.
  const auto* card = ObjectCast<TOVLBaseEstimatedCard>(&AnObject);
  if (!card) throw std::logic_error("the card writer takes function, device and complex cards only");
  TOVLXMLSimpleClassifierItemProcessor::WriteObject(ADocument, AnObject, AnImportItem);
  TUtils::ExportAuthorityList(ADocument, QStringLiteral("TechnicalResons"), card->GetTechnicalReasons());
  ADocument.WriteStartElement(QStringLiteral("StaffCulpubilities"));
  const TOVLStaffCulpabilityList& lines = card->GetStaffCulpabilities();
  // Each line goes through the producer to its own writer. A line without a culpability writes
  // nothing, so this section can hold fewer children than the list has entries.
  for (int i = 0; i < lines.GetCount(); ++i)
    OVLXMLProducer()->SaveToXml(ADocument, lines.GetItem(i), nullptr);
  ADocument.WriteEndElement();
  // Comes last and unconditionally: without an import item the element is written empty.
  TUtils::ExportConflicts(ADocument, AnImportItem, &FConflictPropertyMap);
  return true;
}

// ---- utilities -----------------------------------------------------------------------------------------

void TOVLXMLSimpleClassifierProcessorUtils::ExportAuthorityList(TOVLXMLDocument& ADocument,
                                                                const QString& AName,
                                                                const IObjectList& AList) {
  ADocument.WriteStartElement(AName);
  const QString item = QStringLiteral("Item");
  for (int i = 0; i < AList.GetCount(); ++i) {
    const TObject* member = AList.GetObjectIntf(i);
    // Empty places in the list are skipped and leave no Item behind.
    if (!member) continue;
    // The order of the tests decides the form: a member that passes the GUID test is written by
    // GUID even if it would pass a later one. Named items without a GUID are written by short
    // name, and a member with neither is written out in full by its own writer, if it has one.
    if (const auto* withGuid = ObjectCast<TBaseNameClassifierItemWithGuid>(member))
      ADocument.WriteTextElement(item, withGuid->GetGUIDAsString());
    else if (const auto* tree = ObjectCast<TBaseNameHierarchyClassifierItem>(member))
      ADocument.WriteTextElement(item, tree->GetShortName());
    else if (const auto* named = ObjectCast<TBaseNameClassifierItem>(member))
      ADocument.WriteTextElement(item, named->GetShortName());
    else
      OVLXMLProducer()->SaveToXml(ADocument, member, nullptr);
  }
  ADocument.WriteEndElement();
}

void TOVLXMLSimpleClassifierProcessorUtils::ExportConflicts(TOVLXMLDocument& ADocument,
                                                            const TOVLImportItem* AnImportItem,
                                                            const QHash<QString, QString>* AMap) {
  ADocument.WriteStartElement(QStringLiteral("Conflicts"));
  if (AnImportItem) {
    // One child per name, at the place of its first decision, with the last decision given under it.
    QList<QPair<QString, TOVLDiffAction>> children;
    for (const auto& [attribute, action] : AnImportItem->GetAttributeDiffActions()) {
      // A name that is not in the map keeps its own. Say A and B both map to X, and the decisions
      // are A=1, C=2, B=3: the result is X=3, then C=2. A list is searched instead of filling a
      // hash because that order has to survive.
      const QString name = AMap ? AMap->value(attribute, attribute) : attribute;
      auto found = std::find_if(children.begin(), children.end(),
                                [&](const auto& AChild) { return AChild.first == name; });
      if (found != children.end())
        found->second = action;
      else
        children.append({name, action});
    }
    for (const auto& [name, action] : children) ADocument.WriteTextElement(name, OVLDiffActionName(action));
  }
  ADocument.WriteEndElement();
}

// ---- registry ------------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLXMLProcessorsController, TBaseSingleton)

TOVLXMLProcessorsController* OVLXMLProcessorsController() { return TOVLXMLProcessorsController::Instance(); }

// The controller takes ownership. Writers are asked in the order of registration, so for a class
// that two of them accept, the earlier one is used.
void TOVLXMLProcessorsController::RegisterXMLProcessor(std::unique_ptr<TOVLXMLBaseProcessor> AProcessor) {
  FProcessors.push_back(std::move(AProcessor));
  // A class looked up earlier may be cached as having no writer, which the new one could change.
  FByClass.clear();
}

// The first search for a class goes through the writers in turn; later ones take the cached
// answer. The returned pointer stays the controller's property and is valid until
// FinalizeInstance.
const TOVLXMLBaseProcessor* TOVLXMLProcessorsController::GetXMLProcessorByServicedClass(TClass AClass) const {
  auto found = FByClass.constFind(AClass);
  if (found != FByClass.cend()) return found.value();
  const TOVLXMLBaseProcessor* result = nullptr;
  for (const auto& processor : FProcessors)
    if (processor->ServicedClassIs(AClass)) {
      result = processor.get();
      break;
    }
  // Null is stored as well, so a class without a writer costs only one search.
  FByClass.insert(AClass, result);
  return result;
}

void TOVLXMLProcessorsController::FinalizeInstance() {
  // The cache holds plain pointers into FProcessors, so it must not outlive them. Any lookup after
  // this finds no writer until new ones are registered.
  FByClass.clear();
  FProcessors.clear();
}

// ---- producer ------------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLXMLProducer, TBaseSingleton)

TOVLXMLProducer* OVLXMLProducer() { return TOVLXMLProducer::Instance(); }

QString TOVLXMLProducer::ReadVersionInfo() {
  const QString version = QCoreApplication::applicationVersion();
  // Without a version the postfix is dropped too. Otherwise version 2.1 with postfix beta gives
  // "2.1 beta", and without a postfix just "2.1".
  if (version.isEmpty()) return {};
  return TOVLVersionPostfix::GetHasVersionPosfix() ? version + u' ' + TOVLVersionPostfix::GetVersionPosfix()
                                                   : version;
}

std::unique_ptr<TOVLXMLDocument> TOVLXMLProducer::PrepareNewXML(QIODevice& ADevice,
                                                                const QString& AVersion) const {
  // The user's time zone is read once, here, so all timestamps in one document are converted by
  // the same zone even if the setting changes meanwhile.
  return std::make_unique<TOVLXMLDocument>(ADevice, AVersion, OVLUserSettings()->UserTimeZone());
}

std::unique_ptr<TOVLXMLDocument> TOVLXMLProducer::PrepareNewXML(QIODevice& ADevice) const {
  return PrepareNewXML(ADevice, ReadVersionInfo());
}

void TOVLXMLProducer::SaveToXml(TOVLXMLDocument& ADocument, const TObject* AnObject,
                                const TOVLImportItem* AnImportItem) const {
  // Null objects, classes without a writer and writers that return false all end the same way:
  // nothing is written and the caller is not told.
  if (!AnObject) return;
  if (const TOVLXMLBaseProcessor* writer =
          OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(AnObject->ClassType()))
    writer->SaveObjectToNode(ADocument, *AnObject, AnImportItem);
}

// Works in two passes, because the sections must follow the order of the books while the objects
// may come in any order. For input a, b, c with b in the first book and a and c in the second, the
// document holds b, then a and c.
void TOVLXMLProducer::SaveObjectsToXml(QIODevice& ADevice, const QList<const TObject*>& AObjects,
                                       const QString& AVersion) const {
  TClassifierController* books = ClassifiersController();
  // Gives the section number of a book from its pointer, so that each object needs one lookup
  // instead of a walk through the books.
  QHash<const TBaseClassifier*, int> bookIndex;
  for (int i = 0; i < books->GetItemCount(); ++i) bookIndex.insert(books->GetItem(i), i);
  std::vector<std::vector<const TObject*>> byBook(static_cast<size_t>(books->GetItemCount()));
  for (const TObject* object : AObjects) {
    if (!object) continue;
    const TObject* placed = object;
    // An import item is sorted by the class of the object it brings in, as that is the element
    // which will be written. One without an import object is dropped.
    if (const auto* item = ObjectCast<TOVLImportItem>(object)) placed = item->GetImportObject();
    if (!placed) continue;
    const TBaseClassifier* book = books->GetClassifierByItemClass(placed->ClassType());
    const auto found = bookIndex.constFind(book);
    // The bucket receives the original object, not the placed one; otherwise an import item would
    // lose its conflicts. An object whose class belongs to none of the listed books is left out of
    // the document.
    if (found != bookIndex.cend()) byBook[static_cast<size_t>(found.value())].push_back(object);
  }
  std::unique_ptr<TOVLXMLDocument> document = PrepareNewXML(ADevice, AVersion);
  for (int i = 0; i < books->GetItemCount(); ++i) {
    // Every book gets its section, even with no objects in it, named after the book's class.
    document->WriteStartElement(books->GetItem(i)->ClassName());
    for (const TObject* object : byBook[static_cast<size_t>(i)]) {
      const auto* item = ObjectCast<TOVLImportItem>(object);
      // For an import item the object argument alone leads to its writer, which passes the item on
      // itself. For other objects item is null.
      SaveToXml(*document, object, item);
    }
    document->WriteEndElement();
  }
  // Ends the document after the last section. An exception from a writer skips this call, so the
  // output is complete only if this function returns normally.
  document->Finish();
}

void TOVLXMLProducer::SaveObjectsToXml(QIODevice& ADevice, const QList<const TObject*>& AObjects) const {
  SaveObjectsToXml(ADevice, AObjects, ReadVersionInfo());
}

// ---- registration --------------------------------------------------------------------------------------

void OVLRegisterXMLProcessors() {
  using P = TOVLXMLBaseProcessor;
  // The order of these lines is the order in which the controller asks the writers. A new writer
  // class has no effect until it has a line here, and its absence shows only as objects missing
  // from the document.
  P::Register<TOVLXMLVoltageClassifierItemProcessor>();
  P::Register<TOVLXMLShortCircuitFormClassifierItemProcessor>();
  P::Register<TOVLXMLShortCircuitPlaceClassifierItemProcessor>();
  P::Register<TOVLXMLTechnicalReasonClassifierItemProcessor>();
  P::Register<TOVLXMLEstimationClassifierItemProcessor>();
  P::Register<TOVLXMLRegistrationGroupClassifierItemProcessor>();
  P::Register<TOVLXMLExecutionClassifierItemProcessor>();
  P::Register<TOVLXMLEnergyObjectTypeClassifierItemProcessor>();
  P::Register<TOVLXMLEquipmentGroupClassifierItemProcessor>();
  // Needed by the estimated cards, whose culpability lines are written through the producer.
  P::Register<TOVLXMLBaseStaffCulpabilityClassifierItemProcessor>();
  P::Register<TOVLXMLStaffCulpabilityClassifierItemProcessor>();
  P::Register<TOVLXMLStaffCategoryClassifierItemProcessor>();
  P::Register<TOVLXMLTESNEnterpriseClassifierItemProcessor>();
  P::Register<TOVLXMLOrganizationClassifierItemProcessor>();
  P::Register<TOVLXMLEnergyObjectClassifierItemProcessor>();
  P::Register<TOVLXMLPanelNameClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentNameClassifierItemProcessor>();
  P::Register<TOVLXMLPrimaryEquipmentClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentClassifierItemProcessor>();
  // Besides short circuits saved on their own, this serves the ShortCircuitItems section of an
  // event card.
  P::Register<TOVLXMLShortCircuitClassifierItemProcessor>();
  P::Register<TOVLXMLOrganizationTypeClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentPanelClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentTypeClassifierItemProcessor>();
  P::Register<TOVLXMLIdlePeriodClassifierItemProcessor>();
  P::Register<TOVLXMLTransmissionMediumClassifierItemProcessor>();
  // Lets SaveObjectsToXml take import items mixed with plain objects; it finds the writer of the
  // import object in this same registry.
  P::Register<TOVLXMLImportItemProcessor>();
  P::Register<TOVLXMLEventCardClassifierItemProcessor>();
  // This and the two below also write the sub-cards of an event card. Without them its sections
  // would still be there, but empty.
  P::Register<TOVLXMLFunctionCardClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentCardClassifierItemProcessor>();
  P::Register<TOVLXMLSecondEquipmentTypeCardClassifierItemProcessor>();
}
