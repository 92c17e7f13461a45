/*
 * Describes idle periods to the storage, import and undo layers, copies and compares them, and
 * finds those of one function or device by scanning the book. A period knows its owners by ID,
 * while the owners keep lists of pointers to their periods. The two sides have to stay in step, so
 * a period that leaves the book is first taken out of both owners' lists.
 */
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/DateUtilsU.h"
#include "Common/HashCodeU.h"

TClass TOVLIdlePeriod::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLIdlePeriod>(
      QStringLiteral("TOVLIdlePeriod"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        using T = TOVLIdlePeriod;
        c.ClassifierItemDALSupport(QStringLiteral("IdlePeriod"));
        // Both owner IDs are nullable foreign keys, since a period may belong to a device, to a
        // function or to neither. They have no XML import mapping, unlike the two dates.
        c.Property(QStringLiteral("SecondEquipmentID"), &T::GetSecondEquipmentID, &T::SetSecondEquipmentID)
            .NullableForeignPropertyDALSupport(QStringLiteral("SecondEquipmentID"))
            .UndoField();
        c.Property(QStringLiteral("SecondEquipmentPanelID"), &T::GetSecondEquipmentPanelID,
                   &T::SetSecondEquipmentPanelID)
            .NullableForeignPropertyDALSupport(QStringLiteral("SecondEquipmentPanelID"))
            .UndoField();
        c.Property(QStringLiteral("StartDate"), &T::GetStartDate, &T::SetStartDate)
            .PropertyMapping(QStringLiteral("StartDate"))
            .ClassifierXMLImport(QStringLiteral("StartDate"))
            .UndoField();
        c.Property(QStringLiteral("StopDate"), &T::GetStopDate, &T::SetStopDate)
            .PropertyMapping(QStringLiteral("StopDate"))
            .ClassifierXMLImport(QStringLiteral("StopDate"))
            .UndoField();
      });
  return &info;
}

// The stop is copied from the start, so both come from one reading of the clock and the span is
// empty. This relies on FStartDate being declared before FStopDate, because members are
// initialised in order of declaration.
TOVLIdlePeriod::TOVLIdlePeriod() : FStartDate(TDateUtils::NowByMinutes()), FStopDate(FStartDate) {}

// The IDs are copied as they are, since the source's setters have already turned values below 1
// into NoID. The owners' lists are not touched here.
void TOVLIdlePeriod::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLIdlePeriod>(ASource);
  TBaseClassifierItem::Assign(ASource);
  FSecondEquipmentID = source.FSecondEquipmentID;
  FSecondEquipmentPanelID = source.FSecondEquipmentPanelID;
  FStartDate = source.FStartDate;
  FStopDate = source.FStopDate;
}

bool TOVLIdlePeriod::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLIdlePeriod>(AValue);
  return other && IsEqualByDates(other) && FSecondEquipmentID == other->FSecondEquipmentID &&
         FSecondEquipmentPanelID == other->FSecondEquipmentPanelID;
}

// The owner IDs are left out so that a device can compare its periods with those of a copy whose
// periods may not carry the same owners.
bool TOVLIdlePeriod::IsEqualByDates(const TOVLIdlePeriod* AOther) const {
  return AOther && FStartDate == AOther->FStartDate && FStopDate == AOther->FStopDate;
}

// The hash follows the dates and the device ID, so changing one of them while the period is a key
// in a hashed container would make it impossible to find there.
int TOVLIdlePeriod::GetHashCode() const {
  int hash = THashCode::Combine(TBaseClassifierItem::GetHashCode(), FSecondEquipmentPanelID);
  hash = THashCode::Combine(hash, FStartDate);
  return THashCode::Combine(hash, FStopDate);
}

QString TOVLIdlePeriod::ToString() const {
  return TDateUtils::AsDateString(FStartDate) + QStringLiteral(" - ") + TDateUtils::AsDateString(FStopDate);
}

TClass TOVLIdlePeriods::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLIdlePeriods>(
      QStringLiteral("TOVLIdlePeriods"), TBaseClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("IdlePeriod")); });
  return &info;
}

QString TOVLIdlePeriods::GetClassifierName() const { return QStringLiteral("Периоды неработоспособности"); }

// Scans the whole book on each call. NoID finds the periods that belong to no function, while 0
// finds nothing, because the setter stores 0 as NoID.
QList<TOVLIdlePeriod*> TOVLIdlePeriods::GetItems(int ASecondEquipmentID) const {
  QList<TOVLIdlePeriod*> result;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetSecondEquipmentID() == ASecondEquipmentID) result.append(GetItem(i));
  return result;
}

QList<TOVLIdlePeriod*> TOVLIdlePeriods::GetItemsBySecondEquipmentPanel(int ASecondEquipmentPanelID) const {
  QList<TOVLIdlePeriod*> result;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetSecondEquipmentPanelID() == ASecondEquipmentPanelID) result.append(GetItem(i));
  return result;
}

// Without this the owners' lists would keep pointers to a period the book no longer holds. The
// cast relies on the book holding nothing but idle periods.
void TOVLIdlePeriods::ItemLeaving(TBaseClassifierItem* AnItem) {
  auto* period = static_cast<TOVLIdlePeriod*>(AnItem);
  if (auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>())
    if (auto* device =
            static_cast<TOVLSecondEquipmentPanel*>(devices->GetItemByID(period->GetSecondEquipmentPanelID())))
      device->GetIdlePeriods().RemoveItem(period);
  // The function side is handled apart from the device side, so a missing book or owner on one
  // side does not stop the removal on the other.
  if (auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>())
    if (auto* function =
            static_cast<TOVLSecondEquipment*>(functions->GetItemByID(period->GetSecondEquipmentID())))
      function->GetIdlePeriods().RemoveItem(period);
}
