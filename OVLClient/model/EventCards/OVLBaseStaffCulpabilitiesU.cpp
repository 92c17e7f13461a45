/*
 * Gives a culpability entry its property descriptions, copying, comparison, text and hash, and
 * supplies the grid source and the controller that work on such entries. The same three references
 * run through all of these in the order culpability, category, organisation, so a further
 * reference has to be added to each of them and to the grid columns. A new entry starts in the
 * controller, which finds the default category, lets the card kind make the object through
 * CreateEntry and then fills in master key and category.
 */
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Common/HashCodeU.h"

#include <QStringList>

// Compared as text with the category's short name, so a category named "0" does not match.
const QString TOVLBaseStaffCulpability::DefaultStaffCategoryIdent = QStringLiteral("00");

TClass TOVLBaseStaffCulpability::ClassInfo() {
  // Built once, on the first call; later calls return the same address. No table is named here,
  // because each card kind adds its own table and master key column through
  // OVLDescribeStaffCulpabilityEntry.
  static const TClassInfo info = TClassInfo::Describe<TOVLBaseStaffCulpability>(
      QStringLiteral("TOVLBaseStaffCulpability"), TBaseDetailClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("StaffCulpability"), &TOVLBaseStaffCulpability::GetStaffCulpability,
                   &TOVLBaseStaffCulpability::SetStaffCulpability)
            .ForeignPropertyDALSupport(QStringLiteral("StaffCulpabilityID"))
            .PropertyInfo(QStringLiteral("Организационные причины"), 0)
            .UndoField();
        c.Property(QStringLiteral("StaffCategory"), &TOVLBaseStaffCulpability::GetStaffCategory,
                   &TOVLBaseStaffCulpability::SetStaffCategory)
            .ForeignPropertyDALSupport(QStringLiteral("StaffCategoryID"))
            .PropertyInfo(QStringLiteral("Категория персонала"), 1)
            .UndoField();
        c.Property(QStringLiteral("Organization"), &TOVLBaseStaffCulpability::GetOrganization,
                   &TOVLBaseStaffCulpability::SetOrganization)
            .ForeignPropertyDALSupport(QStringLiteral("OrganizationID"))
            .PropertyInfo(QStringLiteral("Организация виновник"), 2)
            .UndoField();
      });
  return &info;
}

void TOVLBaseStaffCulpability::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLBaseStaffCulpability>(ASource);
  TBaseDetailClassifierItem::Assign(ASource);
  // Only the pointers are copied, so both entries then refer to the same book items.
  FStaffCulpability = source.FStaffCulpability;
  FStaffCategory = source.FStaffCategory;
  FOrganization = source.FOrganization;
}

bool TOVLBaseStaffCulpability::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLBaseStaffCulpability>(AValue);
  // An item that is not a culpability entry is unequal, not an error.
  if (!other) return false;
  return OVLSameValue(FStaffCulpability, other->FStaffCulpability) &&
         OVLSameValue(FStaffCategory, other->FStaffCategory) &&
         OVLSameValue(FOrganization, other->FOrganization);
}

QString TOVLBaseStaffCulpability::ConvertToString() const {
  // Unset references are left out before joining, so no stray comma appears: a cause "Ошибка" with
  // category "00" and no organisation gives "(Ошибка, 00)", and an entry with nothing set gives
  // "()".
  QStringList parts;
  if (FStaffCulpability) parts.append(FStaffCulpability->GetShortName());
  if (FStaffCategory) parts.append(FStaffCategory->GetShortName());
  if (FOrganization) parts.append(FOrganization->GetShortName());
  return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(", ")));
}

int TOVLBaseStaffCulpability::GetHashCode() const {
  auto hashOf = [](const TBaseClassifierItem* AItem) { return AItem ? AItem->GetHashCode() : 0; };
  // The qualified call starts from the hash of TBaseClassifierItem itself, passing over any
  // override in the detail-item class between.
  int hash = THashCode::Combine(TBaseClassifierItem::GetHashCode(), hashOf(FStaffCulpability));
  hash = THashCode::Combine(hash, hashOf(FStaffCategory));
  return THashCode::Combine(hash, hashOf(FOrganization));
}

TOVLStaffCategory* TOVLBaseStaffCulpability::GetDefaultStaffCategory() {
  // The book is scanned anew on each call. An unregistered book falls through to the same
  // exception as a book without the category, so callers never get a null pointer.
  if (auto* book = ClassifiersController()->Get<TOVLStaffCategories>())
    for (int i = 0; i < book->GetFlatItemCount(); ++i) {
      auto* category = ObjectCast<TOVLStaffCategory>(book->GetFlatItem(i));
      if (category && category->GetShortName() == DefaultStaffCategoryIdent) return category;
    }
  throw Exception(QStringLiteral("В базе данных отсутствует значение справочника \"Категории персонала\" с "
                                 "идентификатором \"%1\", используемое по умолчанию.")
                      .arg(DefaultStaffCategoryIdent));
}

QVariant TOVLBaseStaffCulpabilityDataSource::DoGetValue(TOVLBaseStaffCulpability* AItem, int /*ARecordIndex*/,
                                                        int AItemIndex) const {
  if (!AItem) return {};
  switch (AItemIndex) {
    case cStaffCulpability:
      return OVLGetDisplayText(AItem->GetStaffCulpability());
    case cStaffCategory:
      return OVLGetDisplayText(AItem->GetStaffCategory());
    case cOrganization:
      return OVLGetDisplayText(AItem->GetOrganization());
    // Any index outside the three columns, ColumnCount included, shows as an empty cell.
    default:
      return {};
  }
}

std::unique_ptr<TOVLBaseCustomListDataSource<TOVLBaseStaffCulpability>>
TOVLBaseStaffCulpabilityController::CreateDataSource() {
  return std::make_unique<TOVLBaseStaffCulpabilityDataSource>();
}

std::unique_ptr<TOVLBaseStaffCulpability> TOVLBaseStaffCulpabilityController::CreateDetailClassifierItem() {
  // Looked up first: a missing default category must not leave a half-made entry behind.
  TOVLStaffCategory* category = TOVLBaseStaffCulpability::GetDefaultStaffCategory();
  std::unique_ptr<TOVLBaseStaffCulpability> entry = CreateEntry();
  // The master key ties the entry to the card being edited. Cause and organisation stay unset, so
  // until a cause is chosen TEventCardValidator reports the entry on a card with a negative
  // estimation.
  entry->SetMasterKeyID(GetMasterKeyID());
  entry->SetStaffCategory(category);
  return entry;
}
