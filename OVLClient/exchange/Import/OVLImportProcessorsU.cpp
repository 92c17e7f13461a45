/*
 * Reads the objects of an exchange file from XML elements and prunes event cards by the user's
 * decisions. One generic reader fills an object from the import attributes of its properties, then
 * calls a hook in which derived readers add lists, nested objects and conflict decisions.
 * References are resolved through the shared import helper by short name, GUID or voltage ident,
 * and nested objects are read by whichever reader is registered for their class, so registration
 * must come before reading. Objects read inside an owner belong to the owner's import item, while
 * the lists of the owner are filled with plain pointers to them. Texts that cannot be converted
 * end in a logged exception. The pruning works on the finished tree of import items and can look
 * at either the imported or the original object of each.
 */
#include "Import/OVLImportProcessorsU.h"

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
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "Export/OVLXMLTextFormsU.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// XML attribute with the class of an element; it is checked against the object being filled and
// quoted in error texts.
const QString KClassName = QStringLiteral("ClassName");

// "dd.MM.yyyy", also with single-digit day and month; false otherwise.
bool ParseDate(QStringView AText, QDate& ADate) {
  // Empty parts are kept by the split, so "1..2024" has three parts and fails at the month, not at
  // the count.
  const auto parts = AText.split(u'.');
  if (parts.size() != 3) return false;
  bool okDay = false, okMonth = false, okYear = false;
  const int day = parts[0].toInt(&okDay);
  const int month = parts[1].toInt(&okMonth);
  const int year = parts[2].toInt(&okYear);
  // The year must be written with four characters: "01.02.24" is refused instead of being read as
  // the year 24.
  if (!okDay || !okMonth || !okYear || parts[2].size() != 4) return false;
  ADate = QDate(year, month, day);
  // Numbers alone do not make a date: "31.02.2024" passes the conversions and is refused here.
  // ADate is overwritten even then, so a caller must test the result first.
  return ADate.isValid();
}

// "H:mm:ss" or "H:mm".
bool ParseTime(QStringView AText, int& AMSecs) {
  const auto parts = AText.split(u':');
  if (parts.size() < 2 || parts.size() > 3) return false;
  // The seconds stay 0 when only hours and minutes are given.
  int values[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    if (!ok || values[i] < 0) return false;
  }
  // The end of a day cannot be written as "24:00"; the largest time is 23:59:59.
  if (values[0] > 23 || values[1] > 59 || values[2] > 59) return false;
  // "8:05:30" gives (8 * 60 + 5) * 60 + 30 = 29130 seconds, so 29130000 ms. The maximum, 86399000,
  // fits an int.
  AMSecs = ((values[0] * 60 + values[1]) * 60 + values[2]) * 1000;
  return true;
}

// A date, a blank and a time, or the date alone (midnight).
bool ParseDateTime(const QString& AText, TDateTime& AValue) {
  const QString text = AText.trimmed();
  // The text is already trimmed, so a blank found here separates two parts and is never a leading
  // or trailing one.
  const qsizetype blank = text.indexOf(u' ');
  QDate date;
  int msecs = 0;
  if (!ParseDate(blank < 0 ? QStringView(text) : QStringView(text).left(blank), date)) return false;
  // The rest is trimmed again, so several blanks between date and time do no harm. Without a blank
  // msecs keeps 0, which is midnight.
  if (blank >= 0 && !ParseTime(QStringView(text).mid(blank + 1).trimmed(), msecs)) return false;
  // Day 0 of the value is 30.12.1899, so 01.01.1900 becomes day 2. The difference of the Julian
  // days gives the count without any time zone or clock change coming in.
  AValue = TDateTime::FromDayAndMSecs(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay(), msecs);
  return true;
}

// Converts the text by the kind of the property and sets it. Every conversion that is checked here
// leaves through an exception on bad text, so the property is then not touched.
void SetFromText(TObject& AnObject, const TPropertyInfo& AProperty, const QString& AText,
                 const QString& AClassName) {
  // The cases below go on to use the value after calling this without a return of their own, so it
  // has to throw.
  auto invalid = [&] { TOVLImportTexts::RaiseInvalidValueError(AProperty.Name(), AClassName, AText); };
  switch (AProperty.Kind()) {
    case TPropertyKind::Integer:
    case TPropertyKind::Int64: {
      bool ok = false;
      // With the range check that follows, 2147483648 is accepted for an Int64 property and
      // refused for an Integer one.
      const qint64 value = AText.toLongLong(&ok);
      // An integer beyond 32 bits would wrap silently.
      if (!ok || (AProperty.Kind() == TPropertyKind::Integer &&
                  (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())))
        invalid();
      AProperty.SetValue(&AnObject, value);
      return;
    }
    case TPropertyKind::Boolean:
      // Only the exact lower-case word gives true; any other text gives false without an error.
      // The function card reader parses its repeated-action flag more tolerantly.
      AProperty.SetValue(&AnObject, AText == QLatin1StringView("true"));
      return;
    case TPropertyKind::Enumeration:
      AProperty.SetValue(&AnObject, AText);
      return;
    case TPropertyKind::Date: {
      TDateTime value;
      if (!ParseDateTime(AText, value)) invalid();
      // The time of day is dropped, and no time zone shift is made as for DateTime: a shift could
      // move a plain date to the neighbouring day.
      AProperty.SetValue(&AnObject,
                         QVariant::fromValue(OVLXMLIsUnsetDateTime(value) ? TDateTime() : value.DatePart()));
      return;
    }
    case TPropertyKind::DateTime: {
      TDateTime value;
      if (!ParseDateTime(AText, value)) invalid();
      // Tested before the shift, because a shifted marker would look like an ordinary moment.
      if (OVLXMLIsUnsetDateTime(value)) {
        value = TDateTime();
      } else {
        // Shifted, then kept to the millisecond as every stored value is.
        value = (value + OVLUserSettings()->UserTimeZone() / 24.0).RoundedToMSecs();
      }
      AProperty.SetValue(&AnObject, QVariant::fromValue(value));
      return;
    }
    case TPropertyKind::Float: {
      double value = 0;
      if (!TOVLImportTexts::StrToFloatWithDecimalCheck(AText, value)) invalid();
      AProperty.SetValue(&AnObject, value);
      return;
    }
    case TPropertyKind::Guid:
      // ParseGuid raises the error for a malformed text itself, so no call of invalid is needed
      // here.
      AProperty.SetValue(
          &AnObject, QVariant::fromValue(TOVLImportTexts::ParseGuid(AText, AProperty.Name(), AClassName)));
      return;
    default:
      // Kinds without a case of their own get the text as it was read, with its blanks.
      AProperty.SetValue(&AnObject, AText);
      return;
  }
}

// The text of a property or reference element; an element with children instead of text is refused.
QString TextOf(const TOVLXMLNode& AnElement, const QString& AName) {
  // A missing element gives the same empty text as an empty one, and the callers in both cases
  // leave the property alone.
  const TOVLXMLNode* child = AnElement.Child(AName);
  if (!child) return {};
  if (child->HasChildren())
    throw EOVLImportError(QStringLiteral("Элемент \"%1\" (строка %2) должен содержать только текст.")
                              .arg(AName)
                              .arg(child->LineNumber()));
  return child->Text();
}

// The voltage level of a voltage reference: the imported level with that ident picks the stored level
// of equal unit and value; without it the stored level with that ident; else the imported one.
TBaseClassifierItem* SearchDependVoltageItem(const QString& AnIdent) {
  // Imported levels come first because the ident in the text is the sender's; the stored level is
  // then found by what the ident stands for in the same file.
  TOVLVoltageClassifierItem* imported = OVLImportHelper()->SearchImportObject<TOVLVoltageClassifierItem>(
      [&](const TOVLVoltageClassifierItem& AnItem) { return AnItem.GetIdent() == AnIdent; });
  TBaseClassifier* book =
      ClassifiersController()->GetClassifierByItemClass(TOVLVoltageClassifierItem::ClassInfo());
  if (book)
    for (int i = 0; i < book->GetFlatItemCount(); ++i) {
      auto* stored = ObjectCast<TOVLVoltageClassifierItem>(book->GetFlatItem(i));
      // Entries of the book that are not voltage levels are passed over.
      if (!stored) continue;
      // Once an imported level is found, the stored idents no longer count: a stored level with
      // the same ident but another value is not taken.
      if (imported ? stored->GetVoltageUnit() == imported->GetVoltageUnit() &&
                         stored->GetVoltageValue() == imported->GetVoltageValue()
                   : stored->GetIdent() == AnIdent)
        return stored;
    }
  // Reached when no stored level fits or there is no book. The result is null if the ident is not
  // among the imported levels either.
  return imported;
}

// A reference of AClass by its key text: short name, braced GUID or voltage ident.
TBaseClassifierItem* Resolve(TClass AClass, const QString& AKey, const QString& AText,
                             const QString& AProperty, const QString& AClassName) {
  // The key decides before the class does. A GUID text must be well formed or an exception is
  // raised; any key other than GUID and Ident is treated as a short name.
  if (AKey == QLatin1StringView("GUID"))
    return OVLImportHelper()->SearchByGuid(AClass, TOVLImportTexts::ParseGuid(AText, AProperty, AClassName));
  if (AKey == QLatin1StringView("Ident")) return SearchDependVoltageItem(AText);
  // Technological accountings never travel as objects: the books alone know them.
  if (AClass == TOVLTechnologicalAccounting::ClassInfo())
    return OVLImportHelper()->StoredByShortName(AClass, AText);
  // Unlike the stored-only search above, this call is left to the helper's general search by short
  // name.
  return OVLImportHelper()->SearchByShortName(AClass, AText);
}

// ---- the generic reader --------------------------------------------------------------------------------

class TOVLBaseAttributeImportProcessor : public TOVLCustomImportProcessor {
 public:
  // Fills the object in place, driven by the attributes of its properties, so a new plain property
  // needs only an attribute and no code here. An element that is absent or empty leaves the value
  // the object already had.
  void FillObject(TObject& AnObject, const TOVLXMLNode& AnElement,
                  TOVLImportItem* AnImportItem) const override {
    const QString className = AnElement.Attribute(KClassName);
    // Guards against an object placed in the wrong section; the case of the class name does not
    // matter.
    if (className.compare(AnObject.ClassName(), Qt::CaseInsensitive) != 0)
      throw EOVLImportError(
          QStringLiteral("Объект \"%1\" (строка %2) не может быть прочитан в разделе объектов класса \"%3\".")
              .arg(className)
              .arg(AnElement.LineNumber())
              .arg(AnObject.ClassName()));
    // A property can carry several attributes, and each one is handled on its own; attributes of
    // other kinds are ignored.
    for (const TPropertyInfo* property : AnObject.ClassType()->Properties())
      for (const TOVLAttribute& attribute : property->Attributes()) {
        if (attribute.Kind == TOVLAttributeKind::ClassifierXMLImport) {
          // A derived text (a voltage's ident) follows from the values read with it.
          if (property->IsReadOnly()) continue;
          const QString text = TextOf(AnElement, attribute.NodeName);
          // Only an empty text is skipped. A text of blanks goes on to the conversion: a string
          // property keeps it, a number property refuses it. References below skip blanks as well.
          if (!text.isEmpty()) SetFromText(AnObject, *property, text, className);
        } else if (attribute.Kind == TOVLAttributeKind::ClassifierXMLImportLinkedObject &&
                   property->IsObject() && attribute.KeyProperty != QLatin1StringView("ID")) {
          // The short circuits of a card are linked by the sender's ID inside the card (its reader).
          const QString text = TextOf(AnElement, attribute.NodeName);
          if (text.trimmed().isEmpty()) continue;
          // The result is passed on even when it is null, as for a voltage ident known neither to
          // the file nor to the books.
          property->SetObject(&AnObject, Resolve(property->ValueClass(), attribute.KeyProperty, text,
                                                 property->Name(), className));
        }
      }
    // Comes last, so the hook can rely on the plain values already read; the ID of the owner, for
    // example, is copied into idle periods and culpability lines.
    FillExtra(AnObject, AnElement, AnImportItem);
  }

 protected:
  // The hook for everything that attributes cannot describe. The import item is null when the
  // object is read inside an owner that keeps it itself.
  virtual void FillExtra(TObject&, const TOVLXMLNode&, TOVLImportItem*) const {}
};

// Ties a reader to class T, the class under which it is found later. A reader that needs nothing
// beyond the attributes is therefore an empty class.
template <class T, class TBase = TOVLBaseAttributeImportProcessor>
class TServing : public TBase {
 public:
  TClass ServicedClass() const override { return T::ClassInfo(); }
};

// A list element: each non-blank member resolved by its key; an unresolved member adds one empty entry,
// or nothing when ASkipUnresolved.
void FillList(IBaseClassifierItemList& AList, const TOVLXMLNode& AnElement, const QString& AName,
              TClass AClass, const QString& AKey, bool ASkipUnresolved, const QString& AClassName) {
  // Members are added to what the list holds; it is not cleared here. A missing element adds
  // nothing.
  const TOVLXMLNode* list = AnElement.Child(AName);
  if (!list) return;
  for (const TOVLXMLNode& member : list->Children()) {
    // A blank member is no reference at all, so it adds no empty entry, whatever ASkipUnresolved
    // says.
    if (member.Text().trimmed().isEmpty()) continue;
    TBaseClassifierItem* item = Resolve(AClass, AKey, member.Text(), AName, AClassName);
    // With three members of which the second is not found, skipping leaves two entries; otherwise
    // there are three, the second one empty, so the gap stays visible.
    if (!item && ASkipUnresolved) continue;
    AList.AddItemIntf(item);
  }
}

// Objects read inside an owner are kept by the owner's item.
TOVLImportItem& NeedItem(TOVLImportItem* AnImportItem) {
  // A logic_error and not an import error: the file is not to blame, the calling code is. It is
  // asked for only when there is an object to keep, so an owner without nested objects can be read
  // with no item.
  if (!AnImportItem) throw std::logic_error("an owner's reader needs the owner's import item");
  return *AnImportItem;
}

// The idle periods of a device function or a device, each a new period owned by the item.
template <class TOwner>
void FillIdlePeriods(TOwner& AnOwner, const TOVLXMLNode& AnElement, TOVLImportItem* AnImportItem,
                     bool AForDevice) {
  // AForDevice tells which of the two owner fields of a period gets the owner's ID. The owner's
  // own ID must have been read before.
  const TOVLXMLNode* list = AnElement.Child(QStringLiteral("IdlePeriods"));
  const TOVLCustomImportProcessor* reader =
      OVLImportHelper()->GetImportProcessor(TOVLIdlePeriod::ClassInfo());
  // Without a registered reader the periods are skipped silently, just as without the element.
  if (!list || !reader) return;
  for (const TOVLXMLNode& child : list->Children()) {
    auto period = std::make_unique<TOVLIdlePeriod>();
    // Exactly one of the two owner IDs is real and the other is NoID, so a period belongs either
    // to a device function or to a device.
    period->SetSecondEquipmentID(AForDevice ? TOVLIdlePeriod::NoID : AnOwner.GetID());
    period->SetSecondEquipmentPanelID(AForDevice ? AnOwner.GetID() : TOVLIdlePeriod::NoID);
    // The null item is enough because the reader of periods has no nested objects to keep.
    reader->FillObject(*period, child, nullptr);
    // The item takes ownership and returns the pointer that the list then uses. A period whose
    // reading throws never gets this far and is freed by its unique_ptr.
    AnOwner.GetIdlePeriods().AddItem(
        static_cast<TOVLIdlePeriod*>(NeedItem(AnImportItem).KeepObject(std::move(period))));
  }
}

// Adds the lists of primary equipment, which differ in both key and treatment of members that are
// not found.
class TOVLPrimaryEquipmentImportProcessor final : public TServing<TOVLPrimaryEquipment> {
 protected:
  void FillExtra(TObject& AnObject, const TOVLXMLNode& AnElement, TOVLImportItem*) const override {
    auto& equipment = static_cast<TOVLPrimaryEquipment&>(AnObject);
    const QString className = AnElement.Attribute(KClassName);
    // Energy objects are matched by GUID, and those not found are left out, while the two
    // authority lists below keep an empty entry for each.
    FillList(equipment.GetEnergyObjectsList(), AnElement, QStringLiteral("EnergyObjects"),
             TOVLEnergyObject::ClassInfo(), QStringLiteral("GUID"), true, className);
    FillList(equipment.GetDispathersAuthorityList(), AnElement, QStringLiteral("DispatchersAuthorityItems"),
             TOVLOrganization::ClassInfo(), QStringLiteral("ShortName"), false, className);
    FillList(equipment.GetTechnologicalAuthorityList(), AnElement,
             QStringLiteral("TechnologicalAuthorityItems"), TOVLOrganization::ClassInfo(),
             QStringLiteral("ShortName"), false, className);
  }
};

// A device function adds its primary equipment, with empty entries for those not found, and its
// own idle periods.
class TOVLSecondEquipmentImportProcessor final : public TServing<TOVLSecondEquipment> {
 protected:
  void FillExtra(TObject& AnObject, const TOVLXMLNode& AnElement,
                 TOVLImportItem* AnImportItem) const override {
    auto& function = static_cast<TOVLSecondEquipment&>(AnObject);
    FillList(function.GetPrimaryEquipments(), AnElement, QStringLiteral("PrimaryEquipments"),
             TOVLPrimaryEquipment::ClassInfo(), QStringLiteral("GUID"), false,
             AnElement.Attribute(KClassName));
    // False puts the function's ID into the SecondEquipmentID of each period.
    FillIdlePeriods(function, AnElement, AnImportItem, false);
  }
};

// A device adds two authority lists and its types, all by short name, and its idle periods. Empty
// entries can remain in the list of types, so code that walks it must expect null.
class TOVLSecondEquipmentPanelImportProcessor final : public TServing<TOVLSecondEquipmentPanel> {
 protected:
  void FillExtra(TObject& AnObject, const TOVLXMLNode& AnElement,
                 TOVLImportItem* AnImportItem) const override {
    auto& device = static_cast<TOVLSecondEquipmentPanel&>(AnObject);
    const QString className = AnElement.Attribute(KClassName);
    FillList(device.GetDispatchersAuthority(), AnElement, QStringLiteral("DispatchersAuthorityItems"),
             TOVLOrganization::ClassInfo(), QStringLiteral("ShortName"), false, className);
    FillList(device.GetTechnologicalAuthority(), AnElement, QStringLiteral("TechnologicalAuthorityItems"),
             TOVLOrganization::ClassInfo(), QStringLiteral("ShortName"), false, className);
    FillList(device.GetSecondEquipmentTypes(), AnElement, QStringLiteral("SecondEquipmentTypes"),
             TOVLSecondEquipmentType::ClassInfo(), QStringLiteral("ShortName"), false, className);
    // True puts the device's ID into the SecondEquipmentPanelID of each period.
    FillIdlePeriods(device, AnElement, AnImportItem, true);
  }
};

// ---- card readers --------------------------------------------------------------------------------------

template <class TCard, class TLine>
class TCardImportProcessor : public TServing<TCard> {
 public:
  // The map depends only on the class of the card, so it is built once per reader and not for
  // every card.
  TCardImportProcessor()
      : FConflictPropertyMap(TOVLImportConflictsProcessor::CreateConflictPropertyMap(TCard::ClassInfo())) {}

 protected:
  // The part common to all sub-cards. Reasons, the card's own hook, culpability lines and
  // conflicts are read in this order, after the plain properties.
  void FillExtra(TObject& AnObject, const TOVLXMLNode& AnElement,
                 TOVLImportItem* AnImportItem) const override {
    auto& card = static_cast<TCard&>(AnObject);
    if (const TOVLXMLNode* reasons = AnElement.Child(QStringLiteral("TechnicalResons"))) {
      // The list is replaced, not extended: an element without members empties it, while a missing
      // element leaves it as it was.
      card.GetTechnicalReasons().Clear();
      for (const TOVLXMLNode& member : reasons->Children())
        if (!member.Text().trimmed().isEmpty())
          card.GetTechnicalReasons().AddItemIntf(
              OVLImportHelper()->SearchByShortName(TOVLTechnicalReason::ClassInfo(), member.Text()));
    }
    FillCard(card, AnElement);
    if (const TOVLXMLNode* lines = AnElement.Child(QStringLiteral("StaffCulpubilities"))) {
      // Same rule as for the reasons: a present element replaces all lines, even with none.
      card.ReplaceStaffCulpabilities({});
      // Each finished line is handed over to the card, which owns it from then on.
      for (const TOVLXMLNode& line : lines->Children()) card.AdoptStaffCulpability(ReadLine(card, line));
    }
    // Decisions are stored on the import item, so without one there is nowhere to put them and
    // they are skipped.
    if (AnImportItem)
      TOVLImportConflictsProcessor::FillConflicts(*AnImportItem, AnElement, &FConflictPropertyMap);
  }
  // Called between the reasons and the culpability lines; does nothing unless a card type
  // overrides it.
  virtual void FillCard(TCard&, const TOVLXMLNode&) const {}

 private:
  static std::unique_ptr<TOVLBaseStaffCulpability> ReadLine(const TCard& ACard,
                                                            const TOVLXMLNode& AnElement) {
    const QString culpability = AnElement.ChildText(QStringLiteral("StaffCulpability"));
    // The culpability is the one mandatory part of a line; category and organization may be blank
    // and then stay unset.
    if (culpability.trimmed().isEmpty())
      throw EOVLImportError(
          QStringLiteral("Строка организационных причин (строка %1) без организационной причины.")
              .arg(AnElement.LineNumber()));
    auto line = std::make_unique<TLine>();
    // The line refers to its card by ID, which works because the card's plain properties were read
    // before.
    line->SetMasterKeyID(ACard.GetID());
    // The cast relies on the helper returning an item of the class it was asked for; the same
    // holds for the two casts below.
    line->SetStaffCulpability(static_cast<TOVLStaffCulpability*>(
        OVLImportHelper()->SearchByShortName(TOVLStaffCulpability::ClassInfo(), culpability)));
    const QString category = AnElement.ChildText(QStringLiteral("StaffCategory"));
    if (!category.trimmed().isEmpty())
      line->SetStaffCategory(static_cast<TOVLStaffCategory*>(
          OVLImportHelper()->SearchByShortName(TOVLStaffCategory::ClassInfo(), category)));
    const QString organization = AnElement.ChildText(QStringLiteral("Organization"));
    if (!organization.trimmed().isEmpty())
      line->SetOrganization(static_cast<TOVLOrganization*>(
          OVLImportHelper()->SearchByShortName(TOVLOrganization::ClassInfo(), organization)));
    return line;
  }

  // From the name of a group in the file to the names of the card's properties that share one
  // decision.
  TOVLImportConflictsProcessor::TGroupMap FConflictPropertyMap;
};

// A function card differs from the other cards only in how it reads the repeated-action flag.
class TOVLFunctionCardImportProcessor final
    : public TCardImportProcessor<TOVLFunctionCard, TOVLFunctionCardStaffCulpability> {
 protected:
  // Installations of other ages wrote the repeated-action flag in other forms too.
  void FillCard(TOVLFunctionCard& ACard, const TOVLXMLNode& AnElement) const override {
    const QString text = TextOf(AnElement, QStringLiteral("RepeatedAction")).trimmed();
    // An absent or blank element leaves the flag as it is.
    if (text.isEmpty()) return;
    bool ok = false;
    // "TRUE" and "1" set the flag, "False" and "0" clear it, and any other whole number, such as
    // "-1", sets it. A text like "yes" is refused with an error.
    if (text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
      ACard.SetRepeatedAction(true);
    else if (text.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
      ACard.SetRepeatedAction(false);
    else if (const int number = text.toInt(&ok); ok)
      ACard.SetRepeatedAction(number != 0);
    else
      TOVLImportTexts::RaiseInvalidValueError(QStringLiteral("RepeatedAction"),
                                              AnElement.Attribute(KClassName), text);
  }
};

class TOVLSecondEquipmentCardImportProcessor final
    : public TCardImportProcessor<TOVLSecondEquipmentCard, TOVLSECardStaffCulpability> {
 protected:
  // The device meant stays known when it is not found.
  void FillCard(TOVLSecondEquipmentCard& ACard, const TOVLXMLNode& AnElement) const override {
    const QString text = TextOf(AnElement, QStringLiteral("SecondEquipmentPanelGUID"));
    // Only a blank text is let through; a malformed GUID raises an error that names the property
    // SecondEquipment, not the element.
    if (!text.trimmed().isEmpty())
      ACard.SetSecondEquipmentImportGuid(TOVLImportTexts::ParseGuid(text, QStringLiteral("SecondEquipment"),
                                                                    AnElement.Attribute(KClassName)));
  }
};

class TOVLSecondEquipmentTypeCardImportProcessor final
    : public TCardImportProcessor<TOVLSecondEquipmentTypeCard, TOVLSETypeCardStaffCulpability> {};

// Line breaks of texts written elsewhere become CR LF, whatever the file held.
QString CorrectCRLF(QString AText) {
  // The order of the two steps matters. "a\nb" becomes "a\r\nb" at once; "a\r\nb" first becomes
  // "a\r\r\nb" and is repaired by the second step. A CR without an LF stays as it is.
  AText.replace(u'\n', QStringLiteral("\r\n"));
  AText.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
  return AText;
}

// Reads an event card with everything inside it. Short circuits are kept as objects of the card's
// own item, while each sub-card gets a child item, because sub-cards carry decisions of their own.
class TOVLEventCardImportProcessor final : public TServing<TOVLEventCard> {
 protected:
  void FillExtra(TObject& AnObject, const TOVLXMLNode& AnElement,
                 TOVLImportItem* AnImportItem) const override {
    auto& card = static_cast<TOVLEventCard&>(AnObject);
    TOVLImportHelper* helper = OVLImportHelper();
    // Short circuits first, so that function cards find theirs by the sender's ID.
    const TOVLCustomImportProcessor* circuits = helper->GetImportProcessor(TOVLShortCircuit::ClassInfo());
    if (const TOVLXMLNode* list = AnElement.Child(QStringLiteral("ShortCircuitItems")); list && circuits)
      for (const TOVLXMLNode& child : list->Children()) {
        auto circuit = std::make_unique<TOVLShortCircuit>();
        // A short circuit has no nested objects, so its reader gets no item.
        circuits->FillObject(*circuit, child, nullptr);
        circuit->SetEventCard(&card);
        // The list takes a plain pointer; the ownership moves to the item just below, which does
        // not change the address.
        card.GetShortCircuits().Add(circuit.get());
        NeedItem(AnImportItem).KeepObject(std::move(circuit));
      }
    // The function given here runs after a function card is read and links it to its short
    // circuit. The generic reader skips this reference, since its key is an ID that has meaning
    // only inside this card.
    ReadSubCards<TOVLFunctionCard>(
        card, AnElement, QStringLiteral("FunctionCardItems"), AnImportItem, card.GetFunctionCards(),
        [&](TOVLFunctionCard& AFunction, const TOVLXMLNode& AChild) {
          const QString text = TextOf(AChild, QStringLiteral("ShortCircuit")).trimmed();
          if (text.isEmpty()) return;
          bool ok = false;
          const int id = text.toInt(&ok);
          if (!ok)
            TOVLImportTexts::RaiseInvalidValueError(QStringLiteral("ShortCircuit"),
                                                    AChild.Attribute(KClassName), text);
          // With circuits 5 and 7 read before, the text "7" links the second one. The first match
          // wins, and an ID that matches none leaves the link unset without an error.
          for (TOVLShortCircuit* circuit : card.GetShortCircuits())
            if (circuit->GetID() == id) {
              AFunction.SetShortCircuit(circuit);
              break;
            }
        });
    ReadSubCards<TOVLSecondEquipmentCard>(card, AnElement, QStringLiteral("SecondEquipmentCards"),
                                          AnImportItem, card.GetSecondEquipmentCards(), nullptr);
    ReadSubCards<TOVLSecondEquipmentTypeCard>(card, AnElement, QStringLiteral("SecondEquipmentTypeCards"),
                                              AnImportItem, card.GetSecondEquipmentTypeCards(), nullptr);
    // Corrected only now, when the texts of the card and of all its function cards have been read.
    card.SetDescription(CorrectCRLF(card.GetDescription()));
    card.SetLetterAbstract(CorrectCRLF(card.GetLetterAbstract()));
    for (TOVLFunctionCard* function : card.GetFunctionCards())
      function->SetComment(CorrectCRLF(function->GetComment()));
  }

 private:
  // Every sub-card with a child item of its own, which owns it.
  template <class T, class FExtra>
  static void ReadSubCards(TOVLEventCard& ACard, const TOVLXMLNode& AnElement, const QString& AName,
                           TOVLImportItem* AnImportItem, TOVLCardList<T>& AList, FExtra AExtra) {
    const TOVLXMLNode* list = AnElement.Child(AName);
    const TOVLCustomImportProcessor* reader = OVLImportHelper()->GetImportProcessor(T::ClassInfo());
    // A sub-card class without a registered reader is skipped as silently as a missing element.
    if (!list || !reader) return;
    for (const TOVLXMLNode& child : list->Children()) {
      // The child item is created before the reading, because the reader needs it as the place for
      // the sub-card's conflicts and nested objects.
      TOVLImportItem* childItem = NeedItem(AnImportItem).AddChildItem(std::make_unique<TOVLImportItem>());
      // Keeps the line and column of the element with the item.
      childItem->SetXmlNode({child.LineNumber(), child.ColumnNumber(), nullptr});
      // The item owns the sub-card from here on; raw is used only for reading and linking.
      T* raw = static_cast<T*>(childItem->AdoptImportObject(std::make_unique<T>()));
      // The child's own item is passed, not the owner's, so that decisions about one sub-card do
      // not mix with those about another.
      reader->FillObject(*raw, child, childItem);
      // Must be decided at compile time: a nullptr given as AExtra cannot be called, so the call
      // would not compile for those cards.
      if constexpr (!std::is_same_v<FExtra, std::nullptr_t>) AExtra(*raw, child);
      raw->SetEventCard(&ACard);
      AList.Add(raw);
    }
  }
};

// ---- simple readers ------------------------------------------------------------------------------------

class TOVLEquipmentGroupImportProcessor final : public TServing<TOVLEquipmentGroup> {};
// Like the other empty readers here, it relies entirely on the attributes of the class; a list or
// nested object would need a FillExtra of its own.
class TOVLTESNEnterpriseImportProcessor final : public TServing<TOVLTESNEnterprise> {};
class TOVLOrganizationImportProcessor final : public TServing<TOVLOrganization> {};
class TOVLEnergyObjectTypesImportProcessor final : public TServing<TOVLEnergyObjectType> {};
// The ident of a voltage is read-only and skipped by the generic reader; it follows from the
// values read.
class TOVLVoltageImportProcessor final : public TServing<TOVLVoltageClassifierItem> {};
class TOVLExecutionImportProcessor final : public TServing<TOVLExecution> {};
class TOVLRegistrationGroupImportProcessor final : public TServing<TOVLRegistrationGroup> {};
class TOVLEstimationImportProcessor final : public TServing<TOVLEstimation> {};
class TOVLStaffCulpabilityImportProcessor final : public TServing<TOVLStaffCulpability> {};
class TOVLStaffCategoryImportProcessor final : public TServing<TOVLStaffCategory> {};
class TOVLTechnicalReasonImportProcessor final : public TServing<TOVLTechnicalReason> {};
class TOVLShortCircuitPlaceImportProcessor final : public TServing<TOVLShortCircuitPlace> {};
class TOVLShortCircuitFormImportProcessor final : public TServing<TOVLShortCircuitForm> {};
class TOVLOrganizationTypeImportProcessor final : public TServing<TOVLOrganizationType> {};
class TOVLPanelNameImportProcessor final : public TServing<TOVLPanelName> {};
class TOVLSecondEquipmentNameImportProcessor final : public TServing<TOVLSecondEquipmentName> {};
class TOVLEnergyObjectImportProcessor final : public TServing<TOVLEnergyObject> {};
// Looked up by the event card reader for each card with short circuits.
class TOVLShortCircuitImportProcessor final : public TServing<TOVLShortCircuit> {};
class TOVLSecondEquipmentTypeImportProcessor final : public TServing<TOVLSecondEquipmentType> {};
class TOVLTransmissionMediumImportProcessor final : public TServing<TOVLTransmissionMedium> {};
// Used for periods nested in a device function or a device, where the owner's ID is set before
// this reader runs.
class TOVLIdlePeriodImportProcessor final : public TServing<TOVLIdlePeriod> {};

// ---- removal of unchecked sub-cards --------------------------------------------------------------------

using TObjectOf = TObject* (*)(const TOVLImportItem&);
// This and the next function choose which object of an item is examined, so one set of pruning
// rules serves both sides.
TObject* ImportSide(const TOVLImportItem& AnItem) { return AnItem.GetImportObject(); }
TObject* OriginalSide(const TOVLImportItem& AnItem) { return AnItem.GetOriginalObject(); }

// Marks device cards that no function card supports, then type cards that no remaining device card
// supports. It only sets the action; no item is removed here.
void DeleteUnlinkedCards(TOVLImportItem& AnItem, TObjectOf AnObjectOf) {
  // Items whose object on the chosen side is not an event card are left alone.
  if (!ObjectCast<TOVLEventCard>(AnObjectOf(AnItem))) return;
  QList<TOVLImportItem*> functions, devices, complexes;
  for (const auto& child : AnItem.GetChildItems()) {
    if (child->GetStatus() != istNotExist && child->GetStatus() != istExistLocal) continue;
    const TOVLDiffAction action = child->GetDiffAction();
    // A card already marked for deletion is not collected, so a deleted function card cannot keep
    // a device card alive.
    if (action != daNone && action != daMerge && action != daChecked) continue;
    const TObject* object = AnObjectOf(*child);
    // The class is tested on the chosen side, which is what makes the static casts below valid for
    // that same side.
    if (ObjectCast<TOVLFunctionCard>(object))
      functions.append(child.get());
    else if (ObjectCast<TOVLSecondEquipmentCard>(object))
      devices.append(child.get());
    else if (ObjectCast<TOVLSecondEquipmentTypeCard>(object))
      complexes.append(child.get());
  }
  // Devices must be settled before the type cards, because the next loop counts only the devices
  // that survive this one.
  for (TOVLImportItem* deviceItem : devices) {
    if (deviceItem->GetDiffAction() == daDelete) continue;
    const auto* device = static_cast<const TOVLSecondEquipmentCard*>(AnObjectOf(*deviceItem));
    // A device card needs a function card whose function sits in the same device and which has the
    // same repeated-action flag. With only a first-action function card left, a repeated-action
    // card of that device is marked.
    const bool linked =
        device->GetSecondEquipment() &&
        std::any_of(functions.begin(), functions.end(), [&](const TOVLImportItem* AFunction) {
          const auto* function = static_cast<const TOVLFunctionCard*>(AnObjectOf(*AFunction));
          const TOVLSecondEquipment* item = function->GetSecondEquipment();
          // Devices are compared by GUID, not by pointer, so two objects for the same device count
          // as equal.
          return item && item->GetSecondEquipmentPanel() &&
                 item->GetSecondEquipmentPanel()->GetGUID() == device->GetSecondEquipment()->GetGUID() &&
                 function->GetRepeatedAction() == device->GetRepeatedAction();
        });
    if (!linked) deviceItem->SetDiffAction(daDelete);
  }
  for (TOVLImportItem* complexItem : complexes) {
    if (complexItem->GetDiffAction() == daDelete) continue;
    const auto* complex = static_cast<const TOVLSecondEquipmentTypeCard*>(AnObjectOf(*complexItem));
    const TOVLSecondEquipmentType* type = complex->GetSecondEquipmentType();
    // A type card without a type is never linked and is therefore marked.
    const bool linked =
        type && std::any_of(devices.begin(), devices.end(), [&](const TOVLImportItem* ADevice) {
          // The list was collected before the loop above ran, so devices marked there still have
          // to be passed over.
          if (ADevice->GetDiffAction() == daDelete) return false;
          const auto* device = static_cast<const TOVLSecondEquipmentCard*>(AnObjectOf(*ADevice));
          if (!device->GetSecondEquipment()) return false;
          // Null entries are expected, since reading a device adds an empty one for a type that
          // was not found. Types are compared by short name.
          for (const TOVLSecondEquipmentType* own : device->GetSecondEquipment()->GetSecondEquipmentTypes())
            if (own && own->GetShortName() == type->GetShortName()) return true;
          return false;
        });
    if (!linked) complexItem->SetDiffAction(daDelete);
  }
}

// Prunes in three steps: mark the unchecked, mark what lost its support, remove. If a function
// card is unchecked and a checked device card hangs only on it, and a checked type card only on
// that device, all three are marked, and those with status istNotExist are removed.
void DeleteUncheckedCards(TOVLImportItem& AnItem, TObjectOf AnObjectOf) {
  for (const auto& child : AnItem.GetChildItems())
    if (child->GetStatus() == istNotExist && child->GetDiffAction() != daChecked)
      child->SetDiffAction(daDelete);
  // Has to stand between the two steps: it relies on the marks set above, and its own marks decide
  // what is removed below.
  DeleteUnlinkedCards(AnItem, AnObjectOf);
  // A child with another status stays in the tree even when marked; only its action says that it
  // is to be deleted.
  AnItem.RemoveChildItems([](const TOVLImportItem& AChild) {
    return AChild.GetStatus() == istNotExist && AChild.GetDiffAction() == daDelete;
  });
}

}  // namespace

// ---- texts ---------------------------------------------------------------------------------------------

bool TOVLImportTexts::StrToFloatWithDecimalCheck(const QString& AText, double& AValue) {
  // Both decimal signs are accepted whatever the system locale: "1,5" and "1.5" give 1.5. Grouped
  // digits are not: "1,234.5" becomes "1.234.5" and fails.
  QString text = AText.trimmed();
  text.replace(u',', u'.');
  bool ok = false;
  // AValue is written on failure too, so it must not be used before the result is tested.
  AValue = QLocale::c().toDouble(text, &ok);
  return ok;
}

// Never returns; callers depend on this and do not guard the code that follows. The log gets the
// class and property, while the exception carries only the quoted text.
void TOVLImportTexts::RaiseInvalidValueError(const QString& APropertyName, const QString& AClassName,
                                             const QString& AText) {
  // A huge value is quoted by its beginning only.
  const QString quoted = AText.left(KQuotedLength);
  OVLFileLogger()->Log(QStringLiteral("Некорректное значение поля %1.%2: \"%3\" при импорте.")
                           .arg(AClassName, APropertyName, quoted));
  throw EOVLImportError(QStringLiteral("Недопустимый символ \"%1\".").arg(quoted));
}

QUuid TOVLImportTexts::ParseGuid(const QString& AText, const QString& APropertyName,
                                 const QString& AClassName) {
  const QStringView text = QStringView(AText).trimmed();
  // An unreadable text gives a null value, not an error, so the checks below have to tell it from
  // a null GUID written out in full.
  const QUuid value = QUuid::fromString(text);
  // 32 digits, 4 hyphens and 2 braces make 38 characters. The length and the brace are checked
  // because Qt also reads GUIDs without braces.
  if (text.size() != 38 || !text.startsWith(u'{') ||
      (value.isNull() && text != QLatin1StringView("{00000000-0000-0000-0000-000000000000}")))
    RaiseInvalidValueError(APropertyName, AClassName, AText);
  return value;
}

// ---- conflicts -----------------------------------------------------------------------------------------

void TOVLImportConflictsProcessor::FillConflicts(TOVLImportItem& AnItem, const TOVLXMLNode& AnElement,
                                                 const TGroupMap* AMap) {
  // All children are walked because an element may hold more than one Conflicts block; with the
  // same name decided twice, the later call comes last.
  for (const TOVLXMLNode& conflicts : AnElement.Children()) {
    if (conflicts.Name() != QLatin1StringView("Conflicts")) continue;
    for (const TOVLXMLNode& decision : conflicts.Children()) {
      TOVLDiffAction action = daNone;
      // A decision with an unknown text is skipped without an error, and the others still count.
      if (!OVLTryParseDiffAction(decision.Text().trimmed(), action)) continue;
      // Without a map the iterator is only a placeholder, so AMap must be tested before it is
      // compared or read.
      const auto group = AMap ? AMap->constFind(decision.Name()) : TGroupMap::const_iterator();
      if (AMap && group != AMap->cend()) {
        // One decision about a group is spread over all its properties: a group of two properties
        // sets the action twice.
        for (const QString& attribute : group.value()) AnItem.SetAttributeDiffAction(attribute, action);
      } else {
        // A name that is no group is taken as the attribute name itself.
        AnItem.SetAttributeDiffAction(decision.Name(), action);
      }
    }
  }
}

// Turns the attributes round: each property names its group, and the map lists the properties of
// each group. Properties without such an attribute are absent, so their decisions go by their own
// names.
TOVLImportConflictsProcessor::TGroupMap TOVLImportConflictsProcessor::CreateConflictPropertyMap(
    TClass AClass) {
  TGroupMap map;
  for (const TPropertyInfo* property : AClass->Properties())
    for (const TOVLAttribute& attribute : property->Attributes())
      if (attribute.Kind == TOVLAttributeKind::ExportConflict)
        map[attribute.MappedProperty].insert(property->Name());
  return map;
}

// ---- unchecked cards -----------------------------------------------------------------------------------

void TOVLImportItemHelper::DeleteImportUncheckedCards(TOVLImportItem& AnItem) {
  // Judges the sub-cards by the objects read from the file.
  DeleteUncheckedCards(AnItem, ImportSide);
}
// The same three steps, with the links judged on the original objects.
void TOVLImportItemHelper::DeleteOriginalUncheckedCards(TOVLImportItem& AnItem) {
  DeleteUncheckedCards(AnItem, OriginalSide);
}
// Only marks cards that lost their support: unchecked cards are not marked first, and no child
// item is removed.
void TOVLImportItemHelper::DeleteOriginalUnlinkedCards(TOVLImportItem& AnItem) {
  DeleteUnlinkedCards(AnItem, OriginalSide);
}

// ---- registration --------------------------------------------------------------------------------------

void OVLRegisterImportProcessors() {
  using P = TOVLCustomImportProcessor;
  // A reader works only once it is listed here. If one for a nested class is left out, idle
  // periods, short circuits or sub-cards are skipped without an error.
  P::Register<TOVLEquipmentGroupImportProcessor>();
  P::Register<TOVLTESNEnterpriseImportProcessor>();
  P::Register<TOVLOrganizationImportProcessor>();
  P::Register<TOVLEnergyObjectTypesImportProcessor>();
  P::Register<TOVLVoltageImportProcessor>();
  P::Register<TOVLExecutionImportProcessor>();
  P::Register<TOVLRegistrationGroupImportProcessor>();
  P::Register<TOVLEstimationImportProcessor>();
  P::Register<TOVLStaffCulpabilityImportProcessor>();
  P::Register<TOVLStaffCategoryImportProcessor>();
  P::Register<TOVLTechnicalReasonImportProcessor>();
  P::Register<TOVLShortCircuitPlaceImportProcessor>();
  P::Register<TOVLShortCircuitFormImportProcessor>();
  P::Register<TOVLOrganizationTypeImportProcessor>();
  P::Register<TOVLPanelNameImportProcessor>();
  P::Register<TOVLSecondEquipmentNameImportProcessor>();
  P::Register<TOVLEnergyObjectImportProcessor>();
  P::Register<TOVLPrimaryEquipmentImportProcessor>();
  P::Register<TOVLSecondEquipmentImportProcessor>();
  P::Register<TOVLShortCircuitImportProcessor>();
  P::Register<TOVLSecondEquipmentPanelImportProcessor>();
  P::Register<TOVLSecondEquipmentTypeImportProcessor>();
  P::Register<TOVLTransmissionMediumImportProcessor>();
  P::Register<TOVLIdlePeriodImportProcessor>();
  P::Register<TOVLFunctionCardImportProcessor>();
  P::Register<TOVLSecondEquipmentCardImportProcessor>();
  P::Register<TOVLSecondEquipmentTypeCardImportProcessor>();
  // The readers of the nested cards are looked up while a card is being read, not at this point.
  P::Register<TOVLEventCardImportProcessor>();
}
