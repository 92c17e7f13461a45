#pragma once

// The writers of exchange files. Each writer serves one model class and every class derived from it;
// the registry searches the writers in registration order and the first whose class the object is (or
// derives from) writes it. The generic writer reads what to write from the metadata registry (the XML
// markers of the properties: node name, linked key, value kind); the element order is the document's
// own (TOVLXMLDocumentLayout). Subclasses add what markers cannot say: the tree Parent, the lists, the
// staff-culpability lines, the sub-cards of event cards and the Conflicts elements.
//
//   OVLRegisterXMLProcessors();                          // once at start, after RegisterModelClasses
//   auto document = OVLXMLProducer()->PrepareNewXML(file);
//   document->WriteStartElement(u"TOVLEventCards"_s);
//   OVLXMLProducer()->SaveToXml(*document, card, nullptr);
//   document->WriteEndElement();
//   document->Finish();
//
// Or the whole file at once, every book element in registration order:
//
//   OVLXMLProducer()->SaveObjectsToXml(file, objects);   // objects in the order they are to appear
//
// Window thread only.

#include "Common/CommonClassesU.h"
#include "Common/OVLClassInfoU.h"
#include "Export/OVLXMLDocumentU.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TOVLImportItem;
class IObjectList;

// One property element of a class: its node name, the property it reads and, for a reference, the key
// property of the referenced item that the element holds.
struct TOVLXMLElement {
  QString NodeName;
  const TPropertyInfo* Property = nullptr;
  QString KeyProperty;  // empty: the property's own value
};

// The element lists of the exchange document: which property elements an object of each class writes,
// and in which order. The markers of the metadata registry say which properties travel and under which
// node name; the order is fixed here, where it may differ from the declaration order of the model.
class TOVLXMLDocumentLayout final {
 public:
  // The property elements of AClass in document order. std::logic_error when the registry marks a
  // property the layout does not place, or the layout names an element the registry does not mark.
  static const std::vector<TOVLXMLElement>& ElementsOf(TClass AClass);
  // The node names in document order of the class or its nearest ancestor that has a layout; null
  // when none has.
  static const QStringList* NodeNamesOf(TClass AClass);
};

// Writes the children of an object's element before it closes (the Conflicts of an import item).
using TOVLXMLTail = std::function<void(TOVLXMLDocument&)>;

class TOVLXMLBaseProcessor {
 public:
  virtual ~TOVLXMLBaseProcessor() = default;
  virtual TClass ServicedClass() const = 0;
  bool ServicedClassIs(TClass AClass) const { return AClass && AClass->InheritsFrom(ServicedClass()); }

  // Appends the object's element to the open element and closes it, ATail writing the last children;
  // false when the object gives no element (nothing is written then).
  virtual bool SaveObjectToNode(TOVLXMLDocument& ADocument, const TObject& AnObject,
                                const TOVLImportItem* AnImportItem, const TOVLXMLTail& ATail = {}) const;

  // Registers one writer of class T (the virtual constructor of the registry).
  template <class T>
  static void Register();

 protected:
  // Writes the start of the object's element and its children, leaving it open; false: nothing written.
  virtual bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                           const TOVLImportItem* AnImportItem) const = 0;
};

// The generic item writer: an Item with ClassName and one child per property element of the layout.
// Serves named items but is not registered itself; every item writer derives from it.
class TOVLXMLSimpleClassifierItemProcessor : public TOVLXMLBaseProcessor {
 public:
  TClass ServicedClass() const override;

 protected:
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem* AnImportItem) const override;
  // The text of one property element; false when the element is left out (an empty reference, or a
  // referenced item without the key property).
  virtual bool ElementText(const TOVLXMLDocument& ADocument, const TOVLXMLElement& AnElement,
                           const TObject& AnObject, QString& AText) const;
};

// Adds Parent: the parent's short name, empty at a root.
class TOVLXMLHierarchyClassifierItemProcessor : public TOVLXMLSimpleClassifierItemProcessor {
 protected:
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem* AnImportItem) const override;
};

// Function, device and complex cards: technical reasons, staff-culpability lines and the Conflicts with
// the group names of the card class.
class TOVLXMLBaseEstimatedCardClassifierItemProcessor : public TOVLXMLSimpleClassifierItemProcessor {
 public:
  // Attribute (property) name to group name, from the export-conflict markers of the class.
  const QHash<QString, QString>& ConflictPropertyMap() const { return FConflictPropertyMap; }

 protected:
  explicit TOVLXMLBaseEstimatedCardClassifierItemProcessor(TClass AServicedClass);
  bool WriteObject(TOVLXMLDocument& ADocument, const TObject& AnObject,
                   const TOVLImportItem* AnImportItem) const override;

 private:
  QHash<QString, QString> FConflictPropertyMap;
};

class TOVLXMLSimpleClassifierProcessorUtils final {
 public:
  // The element AName with one Item per non-empty member: its GUID when it has one, else its short
  // name; any other member is written as a full object element. Written when the list is empty too.
  static void ExportAuthorityList(TOVLXMLDocument& ADocument, const QString& AName, const IObjectList& AList);
  // A Conflicts element with one child per decision of the item (none without an item), named by the
  // group of the attribute when AMap holds it, else by the attribute; one child per name, holding the
  // last decision recorded under it.
  static void ExportConflicts(TOVLXMLDocument& ADocument, const TOVLImportItem* AnImportItem,
                              const QHash<QString, QString>* AMap);
};

// The registry of the writers, in registration order; owns them.
class TOVLXMLProcessorsController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLXMLProcessorsController)
 public:
  // Appends the writer; no duplicate check.
  void RegisterXMLProcessor(std::unique_ptr<TOVLXMLBaseProcessor> AProcessor);
  int GetXMLProcessorsCount() const { return static_cast<int>(FProcessors.size()); }
  const TOVLXMLBaseProcessor* GetXMLProcessors(int AIndex) const { return FProcessors.at(AIndex).get(); }
  // The first writer in registration order that serves AClass or one of its ancestors; null when none.
  const TOVLXMLBaseProcessor* GetXMLProcessorByServicedClass(TClass AClass) const;

 protected:
  TOVLXMLProcessorsController() = default;
  void FinalizeInstance() override;

 private:
  std::vector<std::unique_ptr<TOVLXMLBaseProcessor>> FProcessors;
  mutable QHash<TClass, const TOVLXMLBaseProcessor*> FByClass;  // answers memoised, null ones too
};

TOVLXMLProcessorsController* OVLXMLProcessorsController();

// Starts documents and hands each object to its writer. No state.
class TOVLXMLProducer final : public TBaseSingleton {
  OVL_SINGLETON(TOVLXMLProducer)
 public:
  // A new document on ADevice (open for writing), its root carrying AVersion; the time-zone shift of
  // date-time values is the user's setting.
  std::unique_ptr<TOVLXMLDocument> PrepareNewXML(QIODevice& ADevice, const QString& AVersion) const;
  // The same with the version of the running program.
  std::unique_ptr<TOVLXMLDocument> PrepareNewXML(QIODevice& ADevice) const;
  // Writes the object through the writer of its class; nothing for null or a class without a writer.
  void SaveToXml(TOVLXMLDocument& ADocument, const TObject* AnObject,
                 const TOVLImportItem* AnImportItem) const;
  // A whole exchange file: the element of every registered book in registration order, each holding
  // the objects of AObjects that belong to it in the order given (an import item belongs where its
  // import object does). Objects that no book or writer serves are left out.
  void SaveObjectsToXml(QIODevice& ADevice, const QList<const TObject*>& AObjects,
                        const QString& AVersion) const;
  void SaveObjectsToXml(QIODevice& ADevice, const QList<const TObject*>& AObjects) const;

  // The file version of the running program and its edition mark ("1.2.3.4 ВК7"); empty without a version.
  static QString ReadVersionInfo();

 protected:
  TOVLXMLProducer() = default;
};

TOVLXMLProducer* OVLXMLProducer();

template <class T>
void TOVLXMLBaseProcessor::Register() {
  OVLXMLProcessorsController()->RegisterXMLProcessor(std::make_unique<T>());
}

// Registers the 30 writers in their order. Called once at start, after the model classes.
void OVLRegisterXMLProcessors();
