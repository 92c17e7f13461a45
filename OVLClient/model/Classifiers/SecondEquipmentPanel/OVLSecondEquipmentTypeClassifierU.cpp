/*
 * Keeps the device complexes and their two-way link with the devices. A read loads the complexes
 * first, then the link table as ID lists, and finally turns the IDs into entries on both sides:
 * the device in its complex, the complex in the device. When complexes leave the book, the
 * devices' lists are cleared of them. The link reader takes its key column as an argument, so the
 * same table can be read from either side.
 */
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"

// Built once, on the first call, and shared afterwards. The device list gets no property entry
// here; FillSecondEquipments supplies it after a read.
TClass TOVLSecondEquipmentType::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentType>(
      QStringLiteral("TOVLSecondEquipmentType"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        using T = TOVLSecondEquipmentType;
        c.ClassifierItemDALSupport(QStringLiteral("SecondEquipmentType"));
        c.Property(QStringLiteral("StartDate"), &T::GetStartDate, &T::SetStartDate)
            .PropertyMapping(QStringLiteral("StartDate"))
            .PropertyInfo(QStringLiteral("Дата начала эксплуатации"), 3)
            .ClassifierXMLImport(QStringLiteral("StartDate"))
            .UndoField();
        c.Property(QStringLiteral("StopDate"), &T::GetStopDate, &T::SetStopDate)
            .PropertyMapping(QStringLiteral("StopDate"))
            .PropertyInfo(QStringLiteral("Дата демонтажа"), 4)
            .ClassifierXMLImport(QStringLiteral("StopDate"))
            .UndoField();
      });
  return &info;
}

void TOVLSecondEquipmentType::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLSecondEquipmentType>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  FStartDate = source.FStartDate;
  FStopDate = source.FStopDate;
  // Skipped when an item is assigned to itself, so the list is never asked to replace its entries
  // with its own.
  if (&source != this) FSecondEquipments.Assign(&source.FSecondEquipments);
}

bool TOVLSecondEquipmentType::IsEqualWithoutSecondEquipments(const TBaseClassifierItem* AValue) const {
  if (!TBaseNameClassifierItem::IsEqual(AValue)) return false;
  // The cast gives null for an item of another class, which the next line turns into "not equal".
  const auto* other = ObjectCast<TOVLSecondEquipmentType>(AValue);
  return other && FStartDate == other->FStartDate && FStopDate == other->FStopDate;
}

// The order of the two tests matters: the first one has proved that AValue is a complex, which the
// static_cast in the second relies on.
bool TOVLSecondEquipmentType::IsEqual(const TBaseClassifierItem* AValue) const {
  return IsEqualWithoutSecondEquipments(AValue) &&
         FSecondEquipments.IsEqual(&static_cast<const TOVLSecondEquipmentType*>(AValue)->FSecondEquipments);
}

QString TOVLSecondEquipmentType::GetItemName() const { return QStringLiteral("Комплекс VOR"); }

void TOVLSecondEquipmentType::SetShortName(const QString& AValue) {
  // Checked before storing, so when the check throws, the old short name stays in place.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, false,
                          OVLUniqueShortNameMessage(QStringLiteral("Комплекс \""), AValue));
  StoreShortName(AValue);
}

// The last line ends with a break too: devices A and B give "* A", break, "* B", break.
QString TOVLSecondEquipmentType::SecondEquipmentsToStr() const {
  QString result;
  for (const TBaseNameClassifierItem* device : FSecondEquipments)
    result += QStringLiteral("* ") + device->GetShortName() + u'\n';
  return result;
}

TClass TOVLSecondEquipmentTypeClassifier::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentTypeClassifier>(
      QStringLiteral("TOVLSecondEquipmentTypeClassifier"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("SecondEquipmentType")); });
  return &info;
}

QString TOVLSecondEquipmentTypeClassifier::GetClassifierName() const {
  return QStringLiteral("Комплексы VOR");
}
QString TOVLSecondEquipmentTypeClassifier::GetItemHintPart() const { return QStringLiteral("Комплексы VOR"); }

void TOVLSecondEquipmentTypeClassifier::ItemLeaving(TBaseClassifierItem* AnItem) { ItemsLeaving({AnItem}); }

void TOVLSecondEquipmentTypeClassifier::ItemsLeaving(const QSet<TBaseClassifierItem*>& AItems) {
  // A device may list the complex without the complex listing it back (a device edited and saved, a
  // merge repointing references), so every device of the book lets go of it, not only the listed ones.
  if (AItems.isEmpty()) return;
  if (auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>())
    for (int i = 0; i < devices->GetCount(); ++i) {
      auto& complexes = devices->GetItem(i)->GetSecondEquipmentTypes();
      // Walked from the end, because a deletion moves the later entries down. Going upwards with X
      // and Y leaving the list X, Y, Z, deleting X would move Y to place 0 and the loop would step
      // over it.
      for (int j = complexes.GetCount() - 1; j >= 0; --j)
        if (AItems.contains(complexes.GetItem(j))) complexes.Delete(j);
    }
}

void TOVLSecondEquipmentTypeClassifier::Read() {
  // The complexes must be in the book before the links are resolved, as FillSecondEquipments goes
  // through the book's items and looks their IDs up in the map.
  TOVLUnlinkingClassifier::Read();
  FillSecondEquipments(GetTypeToPanelMap());
}

// The column names become part of the statement's text, so they must be exact column names of the
// link table. Rows (5, 1), (5, 3), (7, 1) give 5 -> [1, 3] and 7 -> [1]. A query that yields no
// row set gives an empty map, as a closed connection does.
QHash<int, QList<int>> OVLReadComplexLinks(const QString& AKeyColumn, const QString& AValueColumn) {
  QHash<int, QList<int>> result;
  TDbConnection* connection = OVLDALService()->GetConnection();
  if (!connection || !connection->IsOpen()) return result;
  auto rows = TOVLDALService::ExecuteQuery(
      connection, QStringLiteral("SELECT \"%1\", \"%2\" FROM \"SecondEquipmentType_SecondEquipmentPanels\"")
                      .arg(AKeyColumn, AValueColumn));
  while (rows && rows->next()) result[rows->value(0).toInt()].append(rows->value(1).toInt());
  return result;
}

TOVLSecondEquipmentTypeClassifier::TLinkMap TOVLSecondEquipmentTypeClassifier::GetTypeToPanelMap() {
  return OVLReadComplexLinks(QStringLiteral("SecondEquipmentTypeID"),
                             QStringLiteral("SecondEquipmentPanelID"));
}

// Lists are emptied before the devices book is tested, so without that book every complex ends up
// with no devices rather than with old ones. On the devices' side complexes are only added, never
// removed.
void TOVLSecondEquipmentTypeClassifier::FillSecondEquipments(const TLinkMap& AMap) {
  auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
  for (int i = 0; i < GetCount(); ++i) {
    TOVLSecondEquipmentType* complex = GetItem(i);
    complex->GetSecondEquipments().Clear();
    if (!devices) continue;
    // A complex with no rows in the map gets an empty ID list and so stays without devices.
    for (int deviceID : AMap.value(complex->GetID()))
      if (auto* device = static_cast<TOVLSecondEquipmentPanel*>(devices->GetItemByID(deviceID))) {
        complex->GetSecondEquipments().AddItem(device);
        device->AddSecondEquipmentType(complex);  // every listed device lists the complex too
      }
  }
}
