#pragma once

// The card-write helpers shared by the event card and its sub-cards: the tables of the estimated card
// kinds, statement running on the service's connection, the transaction that puts IDs back when a save
// fails, card comparison and the removal of cards with their culpability entries.

#include "EventCards/OVLEventCardClassifierU.h"

#include "Classifiers/CollectionHelpersU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/HashCodeU.h"
#include "Common/OVLGuidU.h"
#include "DAL/OVLBlobWriterU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace OVLCardWrite {

// Table names of the three estimated card kinds, shared by their constructors and by the card delete.
struct TEstimatedCardTables {
  QString CardTable;
  QString FieldCardID;
  QString StaffCulpabilityTable;
  QString TechnicalReasonTable;
};

inline const TEstimatedCardTables& FunctionCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("FunctionCard"), QStringLiteral("FunctionCardID"),
                                           QStringLiteral("FunctionCard_StaffCulpabilities"),
                                           QStringLiteral("FunctionCard_TechnicalReasons")};
  return tables;
}
inline const TEstimatedCardTables& DeviceCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("SecondEquipmentCard"),
                                           QStringLiteral("SecondEquipmentCardID"),
                                           QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                                           QStringLiteral("SecondEquipmentCard_TechnicalReasons")};
  return tables;
}
inline const TEstimatedCardTables& ComplexCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("SecondEquipmentTypeCard"),
                                           QStringLiteral("SecondEquipmentTypeCardID"),
                                           QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                                           QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons")};
  return tables;
}

inline const QString KTechnicalReasonID = QStringLiteral("TechnicalReasonID");
inline const QString KEventCardID = QStringLiteral("EventCardID");

inline QString Quote(const QString& AName) { return TDbDialect::QuoteName(AName); }

inline TDbConnection* Connection() { return OVLDALService()->GetConnection(); }

inline void Execute(const QString& AStatement, const QVariantList& AValues) {
  TOVLDALService::ExecuteQuery(Connection(), AStatement, AValues);
}

// A save or delete of several statements: one transaction on the service's connection, and the IDs
// (and master keys) that the statements gave to objects in memory put back when it does not commit,
// so that memory keeps matching the rows that are stored.
class TCardWriteScope final {
 public:
  TCardWriteScope() : FTransaction(Connection()) {}
  ~TCardWriteScope() {
    if (FCommitted) return;
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) (*it)();
  }
  TCardWriteScope(const TCardWriteScope&) = delete;
  TCardWriteScope& operator=(const TCardWriteScope&) = delete;

  void Remember(TBaseClassifierItem* AnItem) {
    if (!AnItem) return;
    const int id = AnItem->GetID();
    auto* detail = ObjectCast<TBaseDetailClassifierItem>(AnItem);
    const int master = detail ? detail->GetMasterKeyID() : 0;
    FUndo.push_back([AnItem, id, detail, master] {
      AnItem->SetID(id);
      if (detail) detail->SetMasterKeyID(master);
    });
  }
  void RememberEstimatedCard(TOVLBaseEstimatedCard* ACard) {
    if (!ACard) return;
    Remember(ACard);
    for (TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities()) Remember(entry);
  }
  void RememberAttachment(TOVLEventCardAttachment* AnAttachment) {
    Remember(AnAttachment);
    if (AnAttachment && AnAttachment->HasAttachment())
      FUndo.push_back(
          [AnAttachment, content = AnAttachment->GetAttachment()] { AnAttachment->SetAttachment(content); });
  }
  void Commit() {
    FTransaction.Commit();
    FCommitted = true;
  }

 private:
  TOVLDALTransaction FTransaction;
  std::vector<std::function<void()>> FUndo;
  bool FCommitted = false;
};

// Equal within the default tolerance of double comparisons.
inline bool SameValue(double ALeft, double ARight) {
  constexpr double resolution = 1e-12;
  const double epsilon = std::max(std::min(std::abs(ALeft), std::abs(ARight)) * resolution, resolution);
  return std::abs(ALeft - ARight) <= epsilon;
}

inline QString ShortNameOf(const TBaseNameClassifierItem* AnItem) {
  return AnItem ? AnItem->GetShortName() : QString();
}

inline int HashOf(const TBaseClassifierItem* AnItem) { return AnItem ? AnItem->GetHashCode() : 0; }

inline int EventCardID(const TOVLBaseCard& ACard) {
  return ACard.GetEventCard() ? ACard.GetEventCard()->GetID() : 0;
}

// Pairs each own card with the first unused card of the other list that IsSame; unpaired cards on
// either side make the result false.
template <class T, class FEqual>
bool CompareCards(const TOVLCardList<T>& AOwn, const TOVLCardList<T>& AOther, FEqual AEqual,
                  TOVLCardCompareResultList& AResult) {
  AResult.clear();
  bool result = true;
  QList<T*> pool = AOther.Items();
  for (T* left : AOwn) {
    const auto found =
        std::find_if(pool.begin(), pool.end(), [left](T* ARight) { return left->IsSame(ARight); });
    if (found != pool.end()) {
      const bool equal = AEqual(*left, **found);
      AResult.push_back(std::make_unique<TOVLCardCompareResult>(left, *found, equal));
      result = result && equal;
      pool.erase(found);
    } else {
      AResult.push_back(std::make_unique<TOVLCardCompareResult>(left, nullptr, false));
      result = false;
    }
  }
  for (T* right : pool) {
    AResult.push_back(std::make_unique<TOVLCardCompareResult>(nullptr, right, false));
    result = false;
  }
  return result;
}

// The reference getters of list properties hand out the list itself (the registry asks for a mutable one).
template <class T, class L>
auto ListGetter(L& (T::*AGetter)()) {
  return [AGetter](const T& AnObject) -> L& { return (const_cast<T&>(AnObject).*AGetter)(); };
}

// The technical reasons of one estimated card class, in its own link table.
template <class T, class C>
void DescribeTechnicalReasons(C& c, const TEstimatedCardTables& ATables) {
  using TAdd = void (T::*)(TOVLTechnicalReason*);
  c.Property(QStringLiteral("TechnicalReasons"),
             ListGetter<T, TOVLBaseEstimatedCard::TTechnicalReasonList>(&T::GetTechnicalReasons))
      .ClassifierLinkDalSupport(ATables.TechnicalReasonTable, ATables.FieldCardID, KTechnicalReasonID,
                                QStringLiteral("AddTechnicalReason"),
                                static_cast<TAdd>(&TOVLBaseEstimatedCard::AddTechnicalReason))
      .UndoListField();
}

// The texts of a card kind that the import review compares, from AFirst on in its order, and whose
// decisions an exchange file keeps under the group names of the file.
template <class T, class C>
void DescribeCardTexts(C& c, int AFirst) {
  const QString staff = QStringLiteral("StaffCulpability");
  c.Property(QStringLiteral("EstimationShortNameEx"), &T::GetEstimationShortName)
      .PropertyInfo(QStringLiteral("Оценка"), AFirst)
      .ExportConflict(QStringLiteral("Estimation"));
  c.Property(QStringLiteral("TechnicalReasonsShortName"), &T::GetTechnicalReasonsShortName)
      .PropertyInfo(QStringLiteral("Технические причины"), AFirst + 1)
      .ExportConflict(QStringLiteral("TechnicalReasons"));
  c.Property(QStringLiteral("StaffCulpabilitiesShortNameEx"), &T::GetStaffCulpabilitiesShortNameEx)
      .PropertyInfo(QStringLiteral("Организационные причины"), AFirst + 2, 0, {}, {}, staff)
      .ExportConflict(QStringLiteral("StaffCulpubilities"));
  c.Property(QStringLiteral("StaffCategoriesShortNameEx"), &T::GetStaffCategoriesShortNameEx)
      .PropertyInfo(QStringLiteral("Категория персонала"), AFirst + 3, 0, {}, {}, staff)
      .ExportConflict(QStringLiteral("StaffCulpubilities"));
  c.Property(QStringLiteral("OrganizationsShortNameEx"), &T::GetOrganizationsShortNameEx)
      .PropertyInfo(QStringLiteral("Организация виновник"), AFirst + 4, 0, {}, {}, staff)
      .ExportConflict(QStringLiteral("StaffCulpubilities"));
}

// Deletes the rows of every card of one kind that belongs to the event card, with their reason links
// and culpability rows first.
inline void DeleteEstimatedCardRows(const TEstimatedCardTables& ATables, int AnEventCardID) {
  const QString ofEventCard = QStringLiteral(" IN (SELECT ") + Quote(QStringLiteral("ID")) +
                              QStringLiteral(" FROM ") + Quote(ATables.CardTable) +
                              QStringLiteral(" WHERE ") + Quote(KEventCardID) + QStringLiteral(" = ?)");
  for (const QString& table : {ATables.TechnicalReasonTable, ATables.StaffCulpabilityTable})
    Execute(QStringLiteral("DELETE FROM ") + Quote(table) + QStringLiteral(" WHERE ") +
                Quote(ATables.FieldCardID) + ofEventCard,
            {AnEventCardID});
  Execute(QStringLiteral("DELETE FROM ") + Quote(ATables.CardTable) + QStringLiteral(" WHERE ") +
              Quote(KEventCardID) + QStringLiteral(" = ?"),
          {AnEventCardID});
}

inline void DeleteRowsOfEventCard(const QString& ATable, int AnEventCardID) {
  Execute(QStringLiteral("DELETE FROM ") + Quote(ATable) + QStringLiteral(" WHERE ") + Quote(KEventCardID) +
              QStringLiteral(" = ?"),
          {AnEventCardID});
}

// Removes the card from its book (which frees it) when the book holds it.
inline void RemoveFromBook(TBaseClassifierItem* AnItem) {
  if (TBaseClassifier* book = AnItem ? AnItem->GetClassifier() : nullptr) book->DeleteItem(AnItem);
}

// The entries a card's culpability book still holds for it go with the card.
template <class TBook>
void RemoveStaffCulpabilityEntries(int ACardID) {
  if (ACardID <= 0) return;
  TBook* book = ClassifiersController()->Get<TBook>();
  if (!book) return;
  book->DeleteItems(QList<TBaseClassifierItem*>(book->ItemsOfMaster(ACardID)));
}

// The cards leave their book (which frees them), each with the entries TBook still holds for it.
template <class TBook, class T>
void RemoveEstimatedCards(const TOVLCardList<T>& ACards) {
  QHash<TBaseClassifier*, QList<TBaseClassifierItem*>> byBook;
  for (T* card : ACards.Items()) {
    RemoveStaffCulpabilityEntries<TBook>(card->GetID());
    if (TBaseClassifier* book = card->GetClassifier()) byBook[book].append(card);
  }
  for (auto it = byBook.cbegin(); it != byBook.cend(); ++it) it.key()->DeleteItems(it.value());
}

// After a card book was read: each card's culpability list becomes copies of its entries in ADetails.
// The entries are grouped here in one pass: a copy names the detail book, and setting its master key
// drops that book's own index, so asking the book once per card would rebuild the index every time.
inline void FillStaffCulpabilities(const TBaseClassifier& ABook, const TBaseDetailClassifierCore* ADetails) {
  QHash<int, QList<TBaseClassifierItem*>> byCard;
  if (ADetails)
    for (const auto& entry : ADetails->Items())
      if (const auto* detail = ObjectCast<TBaseDetailClassifierItem>(entry.get()))
        byCard[detail->GetMasterKeyID()].append(entry.get());
  static const QList<TBaseClassifierItem*> none;
  for (const auto& item : ABook.Items())
    if (auto* card = ObjectCast<TOVLBaseEstimatedCard>(item.get())) {
      const auto found = byCard.constFind(card->GetID());
      card->ReplaceStaffCulpabilities(found == byCard.cend() ? none : found.value());
    }
}

}  // namespace OVLCardWrite
