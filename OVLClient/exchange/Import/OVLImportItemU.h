#pragma once

// One object read from an exchange file: the object as the file describes it (ImportObject), its stored
// counterpart (OriginalObject, or none), what verification found, the user's decisions per attribute and
// for the whole object, the messages shown beside it, and for event cards one child per sub-card.
//
//   TOVLImportItem item;
//   item.SetImportObject(card);                           // built by the reader, owned elsewhere
//   item.SetStatus(istExistDifferent);                    // isConflict
//   item.SetAttributeDiffAction(u"Description"_s, daUseImported);
//   item.IncludeParam(iopConflictsResolved);              // isConflictResolved, ready to import
//
// An item owns its decisions, messages and child items; it frees neither ImportObject nor OriginalObject,
// except the copies CloneForExport makes, which the clone owns. Window thread only.

#include "Common/CollectionsU.h"
#include "Common/OVLClassInfoU.h"
#include "Import/OVLXMLNodeU.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A decision; the names are also the text of decisions in exchange files.
enum TOVLDiffAction { daNone, daUseOriginal, daUseImported, daMerge, daDelete, daChecked };

// "daNone" ... "daChecked".
QString OVLDiffActionName(TOVLDiffAction AValue);
// False for a text that is none of the six names (exact letter case).
bool OVLTryParseDiffAction(const QString& AText, TOVLDiffAction& AValue);

// What verification found.
enum TOVLImportObjectStatus {
  istExistAnalogue,     // an identical record exists
  istExistDifferent,    // a matching record exists, some fields differ
  istDependsDifferent,  // declared; nothing sets it
  istNotExist,          // no matching record
  istImportComplete,    // imported
  istExistLocal,        // a sub-card of the stored card that the file does not have
};

enum TOVLImportObjectParam {
  iopNeedParent = 0x1,         // a tree item whose Parent names no known item
  iopConflictsResolved = 0x2,  // every conflict of the item has a decision
  iopNeedChild = 0x4,          // declared; nothing sets it
};
Q_DECLARE_FLAGS(TOVLImportObjectParams, TOVLImportObjectParam)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOVLImportObjectParams)

// The status shown to the user; its ordinal is the image index in the import image list.
enum TOVLImportStatus {
  isNoNeedImport,
  isReadyToImport,
  isConflict,
  isConflictResolved,
  isImportComplete,
  isNotChanged,
  isDeleteLocal,
};

// Where an object's element stands in the file it was read from (line and column, 1-based; 0 unknown),
// and the element itself while the reader and the verifiers still need it.
struct TOVLXmlNodeRef {
  qint64 LineNumber = 0;
  qint64 ColumnNumber = 0;
  std::shared_ptr<const TOVLXMLNode> Element;
};

class TOVLImportItem final : public TObject {
  OVL_CLASS(TOVLImportItem)
 public:
  // Decisions in the order they were first recorded, so that files written from an item are stable.
  using TDiffActions = QList<QPair<QString, TOVLDiffAction>>;

  TOVLImportItem();
  ~TOVLImportItem() override;
  TOVLImportItem(const TOVLImportItem&) = delete;
  TOVLImportItem& operator=(const TOVLImportItem&) = delete;

  const IHashSet<QString>& GetMessages() const { return FMessages; }
  void AddMessage(const QString& AText) { FMessages->Add(AText); }
  void AddMessages(const IHashSet<QString>& ATexts) { FMessages->AddRange(ATexts); }
  // Empties the messages, then adds the one.
  void SetMessage(const QString& AText);

  TObject* GetImportObject() const { return FImportObject; }
  void SetImportObject(TObject* AValue) { FImportObject = AValue; }
  // The object read from the file, which the item keeps alive from now on.
  TObject* AdoptImportObject(std::unique_ptr<TObject> AValue);
  // Keeps an object that belongs to the import object (a short circuit, an idle period) alive as long
  // as the item.
  TObject* KeepObject(std::unique_ptr<TObject> AValue);
  TObject* GetOriginalObject() const { return FOriginalObject; }
  void SetOriginalObject(TObject* AValue) { FOriginalObject = AValue; }
  TClass GetImportObjectClass() const { return FImportObject ? FImportObject->ClassType() : nullptr; }
  TClass GetOriginalObjectClass() const { return FOriginalObject ? FOriginalObject->ClassType() : nullptr; }

  TOVLImportObjectStatus GetStatus() const { return FStatus; }
  void SetStatus(TOVLImportObjectStatus AValue) { FStatus = AValue; }
  const TOVLXmlNodeRef& GetXmlNode() const { return FXmlNode; }
  void SetXmlNode(const TOVLXmlNodeRef& AValue) { FXmlNode = AValue; }

  // Per-attribute decisions keyed by the model property name (exact).
  const TDiffActions& GetAttributeDiffActions() const { return FAttributeDiffActions; }
  bool TryGetAttributeDiffAction(const QString& AnAttribute, TOVLDiffAction& AValue) const;
  // Replaces the decision of an attribute already present in place.
  void SetAttributeDiffAction(const QString& AnAttribute, TOVLDiffAction AValue);
  void ClearAttributeDiffActions();

  TOVLImportObjectParams GetParams() const { return FParams; }
  void SetParams(TOVLImportObjectParams AValue) { FParams = AValue; }
  void IncludeParam(TOVLImportObjectParam AValue) { FParams |= AValue; }
  void ExcludeParam(TOVLImportObjectParam AValue) { FParams &= ~TOVLImportObjectParams(AValue); }
  bool HasParam(TOVLImportObjectParam AValue) const { return FParams.testFlag(AValue); }

  bool GetHasErrorMessage() const { return FHasErrorMessage; }
  void SetHasErrorMessage(bool AValue) { FHasErrorMessage = AValue; }
  TOVLDiffAction GetDiffAction() const { return FDiffAction; }
  void SetDiffAction(TOVLDiffAction AValue) { FDiffAction = AValue; }

  // The item owns its children.
  const std::vector<std::unique_ptr<TOVLImportItem>>& GetChildItems() const { return FChildItems; }
  TOVLImportItem* AddChildItem(std::unique_ptr<TOVLImportItem> AnItem);
  // Removes and frees the children for which APredicate holds.
  void RemoveChildItems(const std::function<bool(const TOVLImportItem&)>& APredicate);
  // The children, in order, whose import object or counterpart is exactly of AClass; the list does not
  // own them.
  QList<TOVLImportItem*> GetChildItemsByClass(TClass AClass) const;

  TOVLImportStatus GetVisualStatus() const;
  bool GetIsItemReadyToImport() const;
  bool GetNotNeedImport() const;
  bool GetHasConflictOrResolved() const;

  // A deep copy for a conflict export: copies of the import object and the counterpart (an event card
  // with its function, device and complex cards; the counterpart's copy without its uniqueness check,
  // so it never clashes with the stored item), of every decision and, recursively, of every child.
  // The clone owns the copies. An error frees the partial clone and passes on.
  std::unique_ptr<TOVLImportItem> CloneForExport() const;

  static int GetImportImageIndex(const TOVLImportItem& AnItem) { return AnItem.GetVisualStatus(); }
  static int GetImportImageIndex(TOVLImportStatus AStatus) { return AStatus; }

 private:
  TObject* CopyForExport(const TObject* AnObject, bool ANoUseCheckUniqueConstraint);

  IHashSet<QString> FMessages;
  TObject* FImportObject = nullptr;
  TObject* FOriginalObject = nullptr;
  TOVLImportObjectStatus FStatus = istExistAnalogue;
  TOVLXmlNodeRef FXmlNode;
  TDiffActions FAttributeDiffActions;
  TOVLImportObjectParams FParams;
  bool FHasErrorMessage = false;
  std::vector<std::unique_ptr<TOVLImportItem>> FChildItems;
  TOVLDiffAction FDiffAction = daNone;
  // Copies made by CloneForExport, objects read from a file.
  std::vector<std::unique_ptr<TObject>> FOwnedObjects;
};
