#pragma once

// The readers of exchange files: each fills one new model object from its element. The generic reader
// sets every property the metadata registry marks for the exchange from the child element of that name,
// converting the text by the property's kind, and resolves the marked references through the import
// helper (the books in memory first, the objects read from the file second); per-class readers add the
// lists, nested idle periods, the cards' reasons, culpability lines and decisions, and the sub-cards of
// event cards.
//
//   OVLRegisterImportProcessors();        // once at start, after the model classes
//   OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())->FillObject(*object, element, item);
//
// Window thread only.

#include "Common/OVLClassInfoU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportItemU.h"
#include "Import/OVLXMLNodeU.h"

#include <QHash>
#include <QSet>
#include <QString>

// The readers' conversions of the file's texts.
class TOVLImportTexts final {
 public:
  static constexpr int KQuotedLength = 100;
  // "," or "." as the decimal separator; false for anything else that is not a number.
  static bool StrToFloatWithDecimalCheck(const QString& AText, double& AValue);
  // Logs "Некорректное значение поля %s.%s: \"%s\" при импорте." and raises EOVLImportError
  // "Недопустимый символ \"%s\"."; both quote the first KQuotedLength characters of the text.
  [[noreturn]] static void RaiseInvalidValueError(const QString& APropertyName, const QString& AClassName,
                                                  const QString& AText);
  // The braced GUID form only; anything else raises as an invalid value.
  static QUuid ParseGuid(const QString& AText, const QString& APropertyName, const QString& AClassName);
};

// Decisions of an element's Conflicts children.
class TOVLImportConflictsProcessor final {
 public:
  // Group name to the attribute names of the group.
  using TGroupMap = QHash<QString, QSet<QString>>;
  // Every Conflicts child of AnElement, in order: each child's text is a decision for the attribute it
  // names, or for every attribute of the group it names when AMap holds it. A text that is no decision
  // is passed over.
  static void FillConflicts(TOVLImportItem& AnItem, const TOVLXMLNode& AnElement, const TGroupMap* AMap);
  // From the export-conflict markers of a card class.
  static TGroupMap CreateConflictPropertyMap(TClass AClass);
};

// Sub-cards of an event card's import item that the user did not keep.
class TOVLImportItemHelper final {
 public:
  // Over the import objects (before the sub-cards are imported).
  static void DeleteImportUncheckedCards(TOVLImportItem& AnItem);
  // Over the database counterparts (a conflict export's clone).
  static void DeleteOriginalUncheckedCards(TOVLImportItem& AnItem);
  // Marks daDelete on device and complex cards that no kept card links any more (database side).
  static void DeleteOriginalUnlinkedCards(TOVLImportItem& AnItem);
};

// Registers the 28 readers in their order. Called once at start.
void OVLRegisterImportProcessors();
