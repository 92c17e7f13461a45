#pragma once

// A staff-culpability entry of a function, device or complex card: which organisational cause, which
// category of staff and which organisation caused a wrong actuation. Each card kind keeps its entries
// in a detail table of its own keyed by the card's ID (the entry's master key); the entry classes of
// the three kinds only add that table and key column.
//
//   entry->SetStaffCulpability(cause);  entry->SetOrganization(owner);
//   entry->ConvertToString()                                  // "(Ошибка, Владелец)"
//   TOVLBaseStaffCulpability::GetDefaultStaffCategory()       // the category "00", or it raises
//
// The three references point into their books; an entry owns nothing.

#include "Classifiers/BaseDetailClassesU.h"
#include "Classifiers/OVLBaseCustomListDataSourceU.h"

#include <QString>

#include <memory>
#include <utility>

class TOVLStaffCulpability;
class TOVLStaffCategory;
class TOVLOrganization;

class TOVLBaseStaffCulpability : public TBaseDetailClassifierItem {
  OVL_CLASS(TOVLBaseStaffCulpability)
 public:
  // The short name of the default staff category.
  static const QString DefaultStaffCategoryIdent;  // "00"

  // The detail-item part, then the three references.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Each reference unset on both sides, or set on both and equal; IDs and master keys do not count.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // The set short names of culpability, category and organisation joined by ", ", in parentheses.
  QString ConvertToString() const override;
  // The item hash combined with the hashes of the three references (0 for an unset one).
  int GetHashCode() const override;

  // The first staff category, in book order, with the short name "00". Raises Exception with
  // "В базе данных отсутствует значение справочника ..." when there is none.
  static TOVLStaffCategory* GetDefaultStaffCategory();

  TOVLStaffCulpability* GetStaffCulpability() const { return FStaffCulpability; }
  void SetStaffCulpability(TOVLStaffCulpability* AValue) { FStaffCulpability = AValue; }
  TOVLStaffCategory* GetStaffCategory() const { return FStaffCategory; }
  void SetStaffCategory(TOVLStaffCategory* AValue) { FStaffCategory = AValue; }
  TOVLOrganization* GetOrganization() const { return FOrganization; }
  void SetOrganization(TOVLOrganization* AValue) { FOrganization = AValue; }

 private:
  TOVLStaffCulpability* FStaffCulpability = nullptr;
  TOVLStaffCategory* FStaffCategory = nullptr;
  TOVLOrganization* FOrganization = nullptr;
};

using TOVLStaffCulpabilityList = TOVLBaseItemList<TOVLBaseStaffCulpability>;

// The grid of a card's culpability entries: culpability, category, organisation, each its display text.
class TOVLBaseStaffCulpabilityDataSource final
    : public TOVLBaseCustomListDataSource<TOVLBaseStaffCulpability> {
 public:
  enum TColumn { cStaffCulpability, cStaffCategory, cOrganization, ColumnCount };
  TOVLBaseStaffCulpabilityDataSource() : TOVLBaseCustomListDataSource(true, true) {}

 protected:
  QVariant DoGetValue(TOVLBaseStaffCulpability* AItem, int ARecordIndex, int AItemIndex) const override;
};

// The editor of one card's entries; the card kind decides the entry class (CreateEntry). New entries get
// the controller's master key and the default staff category, whose absence raises.
class TOVLBaseStaffCulpabilityController : public TBaseDetailController<TOVLBaseStaffCulpability> {
 protected:
  std::unique_ptr<TOVLBaseCustomListDataSource<TOVLBaseStaffCulpability>> CreateDataSource() override;
  std::unique_ptr<TOVLBaseStaffCulpability> CreateDetailClassifierItem() override;
  virtual std::unique_ptr<TOVLBaseStaffCulpability> CreateEntry() const = 0;
};

// The controller of one card kind, making entries of TEntry.
template <class TEntry>
class TOVLStaffCulpabilityControllerT : public TOVLBaseStaffCulpabilityController {
 protected:
  std::unique_ptr<TOVLBaseStaffCulpability> CreateEntry() const override {
    return std::make_unique<TEntry>();
  }
};

// The descriptors of one card kind's entry class (its table, the master key column) and detail book.
template <class TEntry>
TClassInfo OVLDescribeStaffCulpabilityEntry(QString AName, QString ATableName, QString AMasterKeyColumn) {
  return TClassInfo::Describe<TEntry>(std::move(AName), TOVLBaseStaffCulpability::ClassInfo(), [&](auto& c) {
    c.ClassifierItemDALSupport(ATableName);
    c.Property(QStringLiteral("MasterKeyID"), &TBaseDetailClassifierItem::GetMasterKeyID,
               &TBaseDetailClassifierItem::SetMasterKeyID)
        .PropertyMapping(AMasterKeyColumn)
        .UndoField();
  });
}
template <class TBook>
TClassInfo OVLDescribeStaffCulpabilityBook(QString AName, QString ATableName) {
  return TClassInfo::Describe<TBook>(std::move(AName), TBaseDetailClassifierCore::ClassInfo(),
                                     [&](auto& c) { c.ClassifierDALSupport(ATableName); });
}
