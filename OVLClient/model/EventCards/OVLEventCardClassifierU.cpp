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

namespace {

// Table names of the three estimated card kinds, shared by their constructors and by the card delete.
struct TEstimatedCardTables {
  QString CardTable;
  QString FieldCardID;
  QString StaffCulpabilityTable;
  QString TechnicalReasonTable;
};

const TEstimatedCardTables& FunctionCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("FunctionCard"), QStringLiteral("FunctionCardID"),
                                           QStringLiteral("FunctionCard_StaffCulpabilities"),
                                           QStringLiteral("FunctionCard_TechnicalReasons")};
  return tables;
}
const TEstimatedCardTables& DeviceCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("SecondEquipmentCard"),
                                           QStringLiteral("SecondEquipmentCardID"),
                                           QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
                                           QStringLiteral("SecondEquipmentCard_TechnicalReasons")};
  return tables;
}
const TEstimatedCardTables& ComplexCardTables() {
  static const TEstimatedCardTables tables{QStringLiteral("SecondEquipmentTypeCard"),
                                           QStringLiteral("SecondEquipmentTypeCardID"),
                                           QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
                                           QStringLiteral("SecondEquipmentTypeCard_TechnicalReasons")};
  return tables;
}

const QString KTechnicalReasonID = QStringLiteral("TechnicalReasonID");
const QString KEventCardID = QStringLiteral("EventCardID");

QString Quote(const QString& AName) { return TDbDialect::QuoteName(AName); }

TDbConnection* Connection() { return OVLDALService()->GetConnection(); }

void Execute(const QString& AStatement, const QVariantList& AValues) {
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
bool SameValue(double ALeft, double ARight) {
  constexpr double resolution = 1e-12;
  const double epsilon = std::max(std::min(std::abs(ALeft), std::abs(ARight)) * resolution, resolution);
  return std::abs(ALeft - ARight) <= epsilon;
}

QString ShortNameOf(const TBaseNameClassifierItem* AnItem) {
  return AnItem ? AnItem->GetShortName() : QString();
}

int HashOf(const TBaseClassifierItem* AnItem) { return AnItem ? AnItem->GetHashCode() : 0; }

int EventCardID(const TOVLBaseCard& ACard) {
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
void DeleteEstimatedCardRows(const TEstimatedCardTables& ATables, int AnEventCardID) {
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

void DeleteRowsOfEventCard(const QString& ATable, int AnEventCardID) {
  Execute(QStringLiteral("DELETE FROM ") + Quote(ATable) + QStringLiteral(" WHERE ") + Quote(KEventCardID) +
              QStringLiteral(" = ?"),
          {AnEventCardID});
}

// Removes the card from its book (which frees it) when the book holds it.
void RemoveFromBook(TBaseClassifierItem* AnItem) {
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
void FillStaffCulpabilities(const TBaseClassifier& ABook, const TBaseDetailClassifierCore* ADetails) {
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

}  // namespace

// ---- exception, card list ----------------------------------------------------------------------------

OVL_DEFINE_CLASS(TAttachmentFileNotfoundException, Exception)

TAttachmentFileNotfoundException::TAttachmentFileNotfoundException(const QString& APath)
    : Exception(QStringLiteral("Не найден файл вложения по указанному пути: %1").arg(APath)) {}

// ---- base card ---------------------------------------------------------------------------------------

TClass TOVLBaseCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLBaseCard>(
      QStringLiteral("TOVLBaseCard"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("EventCard"), &TOVLBaseCard::GetEventCard, &TOVLBaseCard::SetEventCard)
            .ForeignPropertyDALSupport(KEventCardID);
      });
  return &info;
}

void TOVLBaseCard::Assign(const TBaseClassifierItem& ASource) {
  SetClassifier(ASource.GetClassifier());
  SetID(ASource.GetID());
}

// ---- estimated card ----------------------------------------------------------------------------------

TClass TOVLBaseEstimatedCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLBaseEstimatedCard>(
      QStringLiteral("TOVLBaseEstimatedCard"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("Estimation"), &TOVLBaseEstimatedCard::GetEstimation,
                   &TOVLBaseEstimatedCard::SetEstimation)
            .ForeignPropertyDALSupport(QStringLiteral("EstimationID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("Estimation"), QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("StaffCulpabilities"),
                   ListGetter<TOVLBaseEstimatedCard, TOVLStaffCulpabilityList>(
                       &TOVLBaseEstimatedCard::GetStaffCulpabilities))
            .template LinkedWithClassifier<TOVLOrganizations>()
            .template LinkedWithClassifier<TOVLStaffCulpabilitys>()
            .template LinkedWithClassifier<TOVLStaffCategories>()
            .template LinkedWithClassifier<TOVLSETypeCardStaffCulpabilityClassifier>();
        c.Property(QStringLiteral("EstimationShortName"), &TOVLBaseEstimatedCard::GetEstimationShortName);
        c.Property(QStringLiteral("TechnicalReasonsShortName"),
                   &TOVLBaseEstimatedCard::GetTechnicalReasonsShortName);
        c.Property(QStringLiteral("StaffCulpabilitiesShortName"),
                   &TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortName);
        c.Property(QStringLiteral("StaffCategoriesShortName"),
                   &TOVLBaseEstimatedCard::GetStaffCategoriesShortName);
        c.Property(QStringLiteral("OrganizationsShortName"),
                   &TOVLBaseEstimatedCard::GetOrganizationsShortName);
        c.Property(QStringLiteral("EstimationShortNameEx"), &TOVLBaseEstimatedCard::GetEstimationShortName);
        c.Property(QStringLiteral("StaffCulpabilitiesShortNameEx"),
                   &TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortNameEx);
        c.Property(QStringLiteral("StaffCategoriesShortNameEx"),
                   &TOVLBaseEstimatedCard::GetStaffCategoriesShortNameEx);
        c.Property(QStringLiteral("OrganizationsShortNameEx"),
                   &TOVLBaseEstimatedCard::GetOrganizationsShortNameEx);
      });
  return &info;
}

TOVLBaseEstimatedCard::TOVLBaseEstimatedCard(QString AFieldCardID, QString AStaffCulpabilityTable,
                                             QString ATechnicalReasonTable)
    : FFieldCardID(std::move(AFieldCardID)),
      FStaffCulpabilityTable(std::move(AStaffCulpabilityTable)),
      FTechnicalReasonTable(std::move(ATechnicalReasonTable)) {}

void TOVLBaseEstimatedCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLBaseEstimatedCard>(ASource);
  if (&source == this) return;
  FEstimation = source.FEstimation;
  FTechnicalReasons.Assign(&source.FTechnicalReasons);
  FStaffCulpabilities.Assign(&source.FStaffCulpabilities);
  FKeptStaffCulpabilities = source.FKeptStaffCulpabilities;
}

int TOVLBaseEstimatedCard::GetHashCode() const {
  int hash = THashCode::Combine(TBaseClassifierItem::GetHashCode(), HashOf(FEstimation));
  for (TOVLTechnicalReason* reason : FTechnicalReasons) hash = THashCode::Combine(hash, HashOf(reason));
  return hash;
}

bool TOVLBaseEstimatedCard::IsNegativeEstimationWithoutD() const {
  return FEstimation && TEstimationHelpers::IsNegativeEstimationWithoutD(FEstimation->GetShortName());
}

void TOVLBaseEstimatedCard::UpdateEstimationState() {
  if (!IsNegativeEstimationWithoutD()) ClearTechnicalReasonsAndStaffCulpabilities();
}

void TOVLBaseEstimatedCard::AddTechnicalReason(TOVLTechnicalReason* ATechnicalReason) {
  FTechnicalReasons.AddItem(ATechnicalReason);
}

void TOVLBaseEstimatedCard::AddBaseStaffCulpablity(TOVLBaseStaffCulpability* ABaseStaffCulpability) {
  FStaffCulpabilities.AddItem(ABaseStaffCulpability);
}

void TOVLBaseEstimatedCard::AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability> AnEntry) {
  if (!AnEntry) return;
  std::shared_ptr<TOVLBaseStaffCulpability> entry(std::move(AnEntry));
  FKeptStaffCulpabilities.push_back(entry);
  FStaffCulpabilities.AddItem(entry.get());
}

void TOVLBaseEstimatedCard::ClearTechnicalReasonsAndStaffCulpabilities() {
  FTechnicalReasons.Clear();
  FStaffCulpabilities.Clear();
  FKeptStaffCulpabilities.clear();
}

void TOVLBaseEstimatedCard::ReplaceStaffCulpabilities(const QList<TBaseClassifierItem*>& AEntries) {
  FStaffCulpabilities.Clear();
  FKeptStaffCulpabilities.clear();
  for (TBaseClassifierItem* entry : AEntries) {
    std::unique_ptr<TBaseClassifierItem> copy = entry->Clone();
    if (auto* culpability = ObjectCast<TOVLBaseStaffCulpability>(copy.get())) {
      copy.release();
      AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability>(culpability));
    }
  }
}

void TOVLBaseEstimatedCard::Save() {
  // Looked up before anything is written: without the default category the card stays as stored.
  TOVLStaffCategory* defaultCategory = TOVLBaseStaffCulpability::GetDefaultStaffCategory();
  TCardWriteScope scope;
  scope.RememberEstimatedCard(this);

  TOVLBaseCard::Save();
  const int cardID = GetID();
  OVLDALService()->UpdateOneToManyLink(FTechnicalReasonTable, FFieldCardID, KTechnicalReasonID, cardID,
                                       TCollectionHelpers::GetIds(FTechnicalReasons));
  TOVLClassifierExtension::DeleteCardToStaffCulpabilityLinks(Connection(), FFieldCardID,
                                                             FStaffCulpabilityTable, cardID);
  for (TOVLBaseStaffCulpability* entry : FStaffCulpabilities) {
    if (entry->GetStaffCulpability()) {
      const int categoryID =
          (entry->GetStaffCategory() ? entry->GetStaffCategory() : defaultCategory)->GetID();
      const int organizationID = entry->GetOrganization() ? entry->GetOrganization()->GetID() : 0;
      entry->SetID(TOVLClassifierExtension::AddCardToStaffCulpability(
          Connection(), FFieldCardID, FStaffCulpabilityTable, organizationID, categoryID,
          entry->GetStaffCulpability()->GetID(), cardID));
    }
    entry->SetMasterKeyID(cardID);
  }
  scope.Commit();
}

QString TOVLBaseEstimatedCard::GetEstimationShortName() const { return ShortNameOf(FEstimation); }

QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesString(TCulpabilityPart APart, const QString& AEmptyText,
                                                           const QString& ADelimiter) const {
  if (FStaffCulpabilities.IsEmpty()) return AEmptyText;
  return FStaffCulpabilities.Aggregate(
      [APart](TOVLBaseStaffCulpability* AnEntry) {
        switch (APart) {
          case TCulpabilityPart::Culpability:
            return OVLGetDisplayText(AnEntry->GetStaffCulpability());
          case TCulpabilityPart::Category:
            return OVLGetDisplayText(AnEntry->GetStaffCategory());
          case TCulpabilityPart::Organization:
            break;
        }
        return OVLGetDisplayText(AnEntry->GetOrganization());
      },
      ADelimiter);
}

namespace {
const QString KUndefined = QStringLiteral("Не определено");
const QString KListDelimiter = QStringLiteral(", ");
const QString KLineBreak = QStringLiteral("\r\n");
}  // namespace

QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Culpability, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Culpability, {}, KLineBreak);
}
QString TOVLBaseEstimatedCard::GetOrganizationsShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Organization, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetOrganizationsShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Organization, {}, KLineBreak);
}
QString TOVLBaseEstimatedCard::GetStaffCategoriesShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Category, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetStaffCategoriesShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Category, {}, KLineBreak);
}
QString TOVLBaseEstimatedCard::GetTechnicalReasonsShortName() const {
  return FTechnicalReasons.IsEmpty() ? QString() : FTechnicalReasons.ConvertToString();
}

// ---- function card -----------------------------------------------------------------------------------

TClass TOVLFunctionCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLFunctionCard>(
      QStringLiteral("TOVLFunctionCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(FunctionCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        c.Property(QStringLiteral("GUID"), &TOVLFunctionCard::GetGUID, &TOVLFunctionCard::SetGUID)
            .PropertyMapping(QStringLiteral("GUID"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("GUID"));
        c.Property(QStringLiteral("Number"), &TOVLFunctionCard::GetNumber, &TOVLFunctionCard::SetNumber)
            .PropertyMapping(QStringLiteral("Number"))
            .PropertyInfo(QStringLiteral("Номер карточки"), 0)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("Number"));
        c.Property(QStringLiteral("SecondEquipment"), &TOVLFunctionCard::GetSecondEquipment,
                   &TOVLFunctionCard::SetSecondEquipment)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentGUID"), QStringLiteral("GUID"))
            .PropertyInfo(QStringLiteral("Функция устройства VOR"), 4)
            .UndoField();
        c.Property(QStringLiteral("ActuatedStageNumber"), &TOVLFunctionCard::GetActuatedStageNumber,
                   &TOVLFunctionCard::SetActuatedStageNumber)
            .PropertyMapping(QStringLiteral("ActuatedStageNumber"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ActuatedStageNumber"));
        c.Property(QStringLiteral("ActuationCount"), &TOVLFunctionCard::GetActuationCount,
                   &TOVLFunctionCard::SetActuationCount)
            .PropertyMapping(QStringLiteral("ActuationCount"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ActuationCount"));
        c.Property(QStringLiteral("ShortCircuit"), &TOVLFunctionCard::GetShortCircuit,
                   &TOVLFunctionCard::SetShortCircuit)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuit"), QStringLiteral("ID"));
        c.Property(QStringLiteral("Comment"), &TOVLFunctionCard::GetComment, &TOVLFunctionCard::SetComment)
            .PropertyMapping(QStringLiteral("Comment"))
            .PropertyInfo(QStringLiteral("Описание работы функции VOR"), 13)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("Comment"));
        c.Property(QStringLiteral("ControlActionCapacity"), &TOVLFunctionCard::GetControlActionCapacity,
                   &TOVLFunctionCard::SetControlActionCapacity)
            .PropertyMapping(QStringLiteral("ControlActionCapacity"))
            .PropertyInfo(QStringLiteral("Объем управляющих воздействий"), 14)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ControlActionCapacity"));
        c.Property(QStringLiteral("RepeatedAction"), &TOVLFunctionCard::GetRepeatedAction,
                   &TOVLFunctionCard::SetRepeatedAction)
            .PropertyMapping(QStringLiteral("RepeatedAction"))
            .PropertyInfo(QStringLiteral("Повторная работа"), 10)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("RepeatedAction"));
        DescribeTechnicalReasons<TOVLFunctionCard>(c, FunctionCardTables());
        const QString device = QStringLiteral("SecondEquipment");
        c.Property(QStringLiteral("EnergyObjectShortName"), &TOVLFunctionCard::GetEnergyObjectShortName)
            .PropertyInfo(QStringLiteral("Энергообъект"), 1, 0, {}, {}, device);
        c.Property(QStringLiteral("PrimaryEquipmentShortName"),
                   &TOVLFunctionCard::GetPrimaryEquipmentShortName)
            .PropertyInfo(QStringLiteral("Первичное оборудование"), 2, 0, {}, {}, device);
        c.Property(QStringLiteral("PanelNameShortName"), &TOVLFunctionCard::GetPanelNameShortName)
            .PropertyInfo(QStringLiteral("Заводское наименование устройства VOR"), 3, 0, {}, {}, device);
        c.Property(QStringLiteral("SecondEquipmentShortName"),
                   &TOVLFunctionCard::GetSecondEquipmentShortName);
        DescribeCardTexts<TOVLFunctionCard>(c, 5);
        c.Property(QStringLiteral("ShortCircuitFormShortName"),
                   &TOVLFunctionCard::GetShortCircuitFormShortName)
            .PropertyInfo(QStringLiteral("Вид КЗ"), 11, 0, {}, {}, QStringLiteral("ShortCircuit"))
            .ExportConflict(QStringLiteral("ShortCircuit"));
        c.Property(QStringLiteral("ShortCircuitPlaceShortName"),
                   &TOVLFunctionCard::GetShortCircuitPlaceShortName)
            .PropertyInfo(QStringLiteral("Место КЗ"), 12, 0, {}, {}, QStringLiteral("ShortCircuit"))
            .ExportConflict(QStringLiteral("ShortCircuit"));
      });
  return &info;
}

TOVLFunctionCard::TOVLFunctionCard()
    : TOVLBaseEstimatedCard(FunctionCardTables().FieldCardID, FunctionCardTables().StaffCulpabilityTable,
                            FunctionCardTables().TechnicalReasonTable),
      FGUID(OVLNewGuid()) {}

void TOVLFunctionCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLFunctionCard>(ASource);
  FGUID = source.FGUID;
  FNumber = source.FNumber;
  SetEventCard(source.GetEventCard());
  FSecondEquipment = source.FSecondEquipment;
  FActuatedStageNumber = source.FActuatedStageNumber;
  FActuationCount = source.FActuationCount;
  FShortCircuit = source.FShortCircuit;
  FStaffCulpability = source.FStaffCulpability;
  FCulpableOrganization = source.FCulpableOrganization;
  FComment = source.FComment;
  FControlActionCapacity = source.FControlActionCapacity;
  FRepeatedAction = source.FRepeatedAction;
}

TBaseClassifierItem* TOVLFunctionCard::GetCardItem() const { return FSecondEquipment; }

bool TOVLFunctionCard::IsSame(const TOVLFunctionCard* AFunctionCard) const {
  if (!AFunctionCard || FRepeatedAction != AFunctionCard->FRepeatedAction) return false;
  const TOVLSecondEquipment* other = AFunctionCard->FSecondEquipment;
  // Cards without a function pair only with each other.
  if (!FSecondEquipment || !other) return !FSecondEquipment && !other;
  return FSecondEquipment->GetGUID() == other->GetGUID();
}

QString TOVLFunctionCard::ConvertToString() const {
  return QStringLiteral("Карточка функции VOR \"%1\" к событию № %2 ")
      .arg(GetSecondEquipmentShortName())
      .arg(EventCardID(*this));
}

QString TOVLFunctionCard::GetEnergyObjectShortName() const {
  const TOVLSecondEquipmentPanel* device =
      FSecondEquipment ? FSecondEquipment->GetSecondEquipmentPanel() : nullptr;
  return device ? device->GetEnergyObjectShortName() : QString();
}
QString TOVLFunctionCard::GetPrimaryEquipmentShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetPrimaryEquipmentItemsAsString() : QString();
}
QString TOVLFunctionCard::GetPanelNameShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetPanelNameShortName() : QString();
}
QString TOVLFunctionCard::GetSecondEquipmentShortName() const { return GetShortNameSafe(FSecondEquipment); }
QString TOVLFunctionCard::GetShortCircuitFormShortName() const {
  return FShortCircuit ? FShortCircuit->GetShortCircuitFormShortName() : QString();
}
QString TOVLFunctionCard::GetShortCircuitPlaceShortName() const {
  return FShortCircuit ? FShortCircuit->GetShortCircuitPlaceShortName() : QString();
}

// ---- device card -------------------------------------------------------------------------------------

TClass TOVLSecondEquipmentCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentCard>(
      QStringLiteral("TOVLSecondEquipmentCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(DeviceCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        c.Property(QStringLiteral("SecondEquipment"), &TOVLSecondEquipmentCard::GetSecondEquipment,
                   &TOVLSecondEquipmentCard::SetSecondEquipment)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentPanelID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentPanelGUID"),
                                             QStringLiteral("GUID"))
            .PropertyInfo(QStringLiteral("Устройство VOR"), 0, 0, {}, {}, QStringLiteral("Panel"))
            .UndoField();
        c.Property(QStringLiteral("SecondEquipmentImportGuid"),
                   &TOVLSecondEquipmentCard::GetSecondEquipmentImportGuid,
                   &TOVLSecondEquipmentCard::SetSecondEquipmentImportGuid);
        c.Property(QStringLiteral("RepeatedAction"), &TOVLSecondEquipmentCard::GetRepeatedAction,
                   &TOVLSecondEquipmentCard::SetRepeatedAction)
            .PropertyMapping(QStringLiteral("RepeatedAction"))
            .PropertyInfo(QStringLiteral("Повторная работа"), 7)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("RepeatedAction"));
        DescribeTechnicalReasons<TOVLSecondEquipmentCard>(c, DeviceCardTables());
        c.Property(QStringLiteral("EnergyObjectShortName"),
                   &TOVLSecondEquipmentCard::GetEnergyObjectShortName)
            .PropertyInfo(QStringLiteral("Энергообъект"), 1, 0, {}, {}, QStringLiteral("Panel"));
        DescribeCardTexts<TOVLSecondEquipmentCard>(c, 2);
      });
  return &info;
}

TOVLSecondEquipmentCard::TOVLSecondEquipmentCard()
    : TOVLBaseEstimatedCard(DeviceCardTables().FieldCardID, DeviceCardTables().StaffCulpabilityTable,
                            DeviceCardTables().TechnicalReasonTable) {}

TOVLSecondEquipmentCard::TOVLSecondEquipmentCard(TOVLEventCard* AEventCard,
                                                 TOVLSecondEquipmentPanel* ASecondEquipment,
                                                 bool ARepeatedAction)
    : TOVLSecondEquipmentCard() {
  SetEventCard(AEventCard);
  FSecondEquipment = ASecondEquipment;
  FRepeatedAction = ARepeatedAction;
}

void TOVLSecondEquipmentCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLSecondEquipmentCard>(ASource);
  SetEventCard(source.GetEventCard());
  FSecondEquipment = source.FSecondEquipment;
  FRepeatedAction = source.FRepeatedAction;
}

int TOVLSecondEquipmentCard::GetHashCode() const {
  return THashCode::Combine(
      THashCode::Combine(TOVLBaseEstimatedCard::GetHashCode(), HashOf(FSecondEquipment)), FRepeatedAction);
}

TBaseClassifierItem* TOVLSecondEquipmentCard::GetCardItem() const { return FSecondEquipment; }

bool TOVLSecondEquipmentCard::IsSame(const TOVLSecondEquipmentCard* APanelCard) const {
  if (!APanelCard || FRepeatedAction != APanelCard->FRepeatedAction) return false;
  const TOVLSecondEquipmentPanel* other = APanelCard->FSecondEquipment;
  if (!FSecondEquipment || !other) return !FSecondEquipment && !other;
  return FSecondEquipment->GetGUID() == other->GetGUID();
}

QString TOVLSecondEquipmentCard::ConvertToString() const {
  return QStringLiteral("Карточка устройства VOR \"%1\" к событию № %2 ")
      .arg(GetShortNameSafe(FSecondEquipment))
      .arg(EventCardID(*this));
}

QString TOVLSecondEquipmentCard::GetEnergyObjectShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetEnergyObjectShortName() : QString();
}

// ---- complex card ------------------------------------------------------------------------------------

TClass TOVLSecondEquipmentTypeCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentTypeCard>(
      QStringLiteral("TOVLSecondEquipmentTypeCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(ComplexCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        c.Property(QStringLiteral("SecondEquipmentType"),
                   &TOVLSecondEquipmentTypeCard::GetSecondEquipmentType,
                   &TOVLSecondEquipmentTypeCard::SetSecondEquipmentType)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentTypeID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentType"),
                                             QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Комплекс VOR"), 0)
            .UndoField();
        c.Property(QStringLiteral("NotEstimate"), &TOVLSecondEquipmentTypeCard::GetNotEstimate,
                   &TOVLSecondEquipmentTypeCard::SetNotEstimate)
            .PropertyMapping(QStringLiteral("NotEstimate"))
            .PropertyInfo(QStringLiteral("Не оценивать"), 1)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("NotEstimate"));
        DescribeTechnicalReasons<TOVLSecondEquipmentTypeCard>(c, ComplexCardTables());
        DescribeCardTexts<TOVLSecondEquipmentTypeCard>(c, 2);
      });
  return &info;
}

TOVLSecondEquipmentTypeCard::TOVLSecondEquipmentTypeCard()
    : TOVLBaseEstimatedCard(ComplexCardTables().FieldCardID, ComplexCardTables().StaffCulpabilityTable,
                            ComplexCardTables().TechnicalReasonTable) {}

TOVLSecondEquipmentTypeCard::TOVLSecondEquipmentTypeCard(TOVLEventCard* AEventCard,
                                                         TOVLSecondEquipmentType* ASEType)
    : TOVLSecondEquipmentTypeCard() {
  SetEventCard(AEventCard);
  FSecondEquipmentType = ASEType;
}

void TOVLSecondEquipmentTypeCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLSecondEquipmentTypeCard>(ASource);
  SetEventCard(source.GetEventCard());
  FNotEstimate = source.FNotEstimate;
  FSecondEquipmentType = source.FSecondEquipmentType;
}

int TOVLSecondEquipmentTypeCard::GetHashCode() const {
  return THashCode::Combine(TOVLBaseEstimatedCard::GetHashCode(), HashOf(FSecondEquipmentType));
}

TBaseClassifierItem* TOVLSecondEquipmentTypeCard::GetCardItem() const { return FSecondEquipmentType; }

bool TOVLSecondEquipmentTypeCard::IsNegativeEstimationWithoutD() const {
  return !FNotEstimate && TOVLBaseEstimatedCard::IsNegativeEstimationWithoutD();
}

void TOVLSecondEquipmentTypeCard::UpdateEstimationState() {
  if (FNotEstimate) SetEstimation(nullptr);
  TOVLBaseEstimatedCard::UpdateEstimationState();
}

bool TOVLSecondEquipmentTypeCard::IsSame(const TOVLSecondEquipmentTypeCard* ASETypeCard) const {
  if (!ASETypeCard) return false;
  const TOVLSecondEquipmentType* other = ASETypeCard->FSecondEquipmentType;
  if (!FSecondEquipmentType || !other) return !FSecondEquipmentType && !other;
  return FSecondEquipmentType->GetShortName() == other->GetShortName();
}

QString TOVLSecondEquipmentTypeCard::ConvertToString() const {
  return QStringLiteral("Карточка комплекса VOR \"%1\" к событию № %2 ")
      .arg(GetShortNameSafe(FSecondEquipmentType))
      .arg(EventCardID(*this));
}

// ---- short circuit -----------------------------------------------------------------------------------

TClass TOVLShortCircuit::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuit>(
      QStringLiteral("TOVLShortCircuit"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("ShortCircuit"));
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        // The sender's ID: the function cards of one event card point to their short circuit by it.
        c.Property(QStringLiteral("ID"), &TBaseClassifierItem::GetID, &TBaseClassifierItem::SetID)
            .IdentProperty(QStringLiteral("ID"))
            .ClassifierXMLImport(QStringLiteral("ID"));
        c.Property(QStringLiteral("ShortCircuitForm"), &TOVLShortCircuit::GetShortCircuitForm,
                   &TOVLShortCircuit::SetShortCircuitForm)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitFormID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuitForm"), QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Вид КЗ"), 1)
            .UndoField();
        c.Property(QStringLiteral("ShortCircuitPlace"), &TOVLShortCircuit::GetShortCircuitPlace,
                   &TOVLShortCircuit::SetShortCircuitPlace)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitPlaceID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuitPlace"), QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Место КЗ"), 2)
            .UndoField();
        c.Property(QStringLiteral("ShortCircuitCount"), &TOVLShortCircuit::GetShortCircuitCount,
                   &TOVLShortCircuit::SetShortCircuitCount)
            .PropertyMapping(QStringLiteral("ShortCircuitCount"))
            .PropertyInfo(QStringLiteral("Число срабатываний КЗ"), 3)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ShortCircuitCount"));
        c.Property(QStringLiteral("ShortCircuitFormShortName"),
                   &TOVLShortCircuit::GetShortCircuitFormShortName);
        c.Property(QStringLiteral("ShortCircuitPlaceShortName"),
                   &TOVLShortCircuit::GetShortCircuitPlaceShortName);
      });
  return &info;
}

void TOVLShortCircuit::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLShortCircuit>(ASource);
  SetEventCard(source.GetEventCard());
  FShortCircuitForm = source.FShortCircuitForm;
  FShortCircuitPlace = source.FShortCircuitPlace;
  FShortCircuitCount = source.FShortCircuitCount;
}

bool TOVLShortCircuit::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLShortCircuit>(AValue);
  if (!other) return false;
  if (!FShortCircuitForm) return !other->FShortCircuitForm;
  if (!FShortCircuitForm->IsEqual(other->FShortCircuitForm)) return false;
  return OVLSameValue(FShortCircuitPlace, other->FShortCircuitPlace);
}

QString TOVLShortCircuit::ConvertToString() const {
  return QStringLiteral("%1 в карточке события № %2")
      .arg(QStringLiteral("Короткое замыкание"),
           GetEventCard() ? GetEventCard()->GetExternalNumber() : QString());
}

QString TOVLShortCircuit::GetShortCircuitFormShortName() const { return ShortNameOf(FShortCircuitForm); }
QString TOVLShortCircuit::GetShortCircuitPlaceShortName() const { return ShortNameOf(FShortCircuitPlace); }

// ---- attachment --------------------------------------------------------------------------------------

const QString TOVLEventCardAttachment::StreamPath = QStringLiteral("STREAM");

TClass TOVLEventCardAttachment::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEventCardAttachment>(
      QStringLiteral("TOVLEventCardAttachment"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("EventCardAttachment"));
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        c.Property(QStringLiteral("Description"), &TOVLEventCardAttachment::GetDescription,
                   &TOVLEventCardAttachment::SetDescription)
            .PropertyMapping(QStringLiteral("Description"));
        c.Property(QStringLiteral("Attachment"), &TOVLEventCardAttachment::GetAttachment,
                   &TOVLEventCardAttachment::SetAttachment)
            .PropertyMapping(QStringLiteral("Attachment"))
            .OnDemand();
        c.Property(QStringLiteral("AttachmentPath"), &TOVLEventCardAttachment::GetAttachmentPath,
                   &TOVLEventCardAttachment::SetAttachmentPath);
      });
  return &info;
}

void TOVLEventCardAttachment::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLEventCardAttachment>(ASource);
  FDescription = source.FDescription;
  FAttachmentPath = source.FAttachmentPath;
  FAttachment = source.FAttachment;
}

void TOVLEventCardAttachment::Save() {
  if (FAttachmentPath.trimmed().isEmpty()) return;
  // The content is held only until it is saved, whatever happens here.
  struct TRelease {
    TOVLEventCardAttachment* Owner;
    ~TRelease() { Owner->RemoveAttachment(); }
  } release{this};
  if (FAttachmentPath == StreamPath) {
    // Saved once already, the content is no longer held: writing would store an empty file over it.
    if (!FAttachment) return;
  } else {
    QFile file(FAttachmentPath);
    if (!QFileInfo(FAttachmentPath).isFile() || !file.open(QIODevice::ReadOnly))
      throw TAttachmentFileNotfoundException(FAttachmentPath);
    FAttachment = file.readAll();
  }
  TOVLBaseCard::Save();
}

void TOVLEventCardAttachment::SaveToStream(const TOVLEventCardAttachment& AnAttachment,
                                           QIODevice& ADestStream) {
  OVLDALService()->CreateBlobWriter()->WriteStream(
      Connection(), TOVLDALService::GetTableNameByItem(&AnAttachment), ADestStream, AnAttachment.GetID(),
      QStringLiteral("Attachment"));
}

void TOVLEventCardAttachment::SaveToFile(
    const TOVLEventCardAttachment& AnAttachment, const QString& AFilename,
    const std::function<void(const std::shared_ptr<IAsyncResult>&)>& AnOnWriteDone) {
  if (!AnOnWriteDone)
    throw std::invalid_argument("TOVLEventCardAttachment::SaveToFile: no completion handler");
  OVLDALService()->CreateAsyncBlobWriter()->Write(
      AFilename, TOVLDALService::GetTableNameByItem(&AnAttachment), AnOnWriteDone, Connection(),
      AnAttachment.GetID(), QStringLiteral("Attachment"));
}

// ---- event card --------------------------------------------------------------------------------------

TClass TOVLEventCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<
      TOVLEventCard>(QStringLiteral("TOVLEventCard"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
    c.ClassifierItemDALSupport(QStringLiteral("EventCard"));
    c.Property(QStringLiteral("GUID"), &TOVLEventCard::GetGUID, &TOVLEventCard::SetGUID)
        .PropertyMapping(QStringLiteral("GUID"))
        .PropertyInfo(QStringLiteral("Шифр"), 1)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("GUID"));
    c.Property(QStringLiteral("NeedCorrect"), &TOVLEventCard::GetNeedCorrect, &TOVLEventCard::SetNeedCorrect)
        .PropertyMapping(QStringLiteral("NeedCorrect"))
        .PropertyInfo(QStringLiteral("Не завершено"), 7)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("NeedCorrect"));
    c.Property(QStringLiteral("ExternalNumber"), &TOVLEventCard::GetExternalNumber,
               &TOVLEventCard::SetExternalNumber)
        .PropertyMapping(QStringLiteral("ExternalNumber"))
        .PropertyInfo(QStringLiteral("Внешний номер"), 2)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("ExternalNumber"));
    c.Property(QStringLiteral("Description"), &TOVLEventCard::GetDescription, &TOVLEventCard::SetDescription)
        .PropertyMapping(QStringLiteral("Description"))
        .PropertyInfo(QStringLiteral("Описание события"), 4)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("Description"));
    c.Property(QStringLiteral("Timestamp"), &TOVLEventCard::GetTimestamp, &TOVLEventCard::SetTimestamp)
        .PropertyMapping(QStringLiteral("Timestamp"))
        .PropertyInfo(QStringLiteral("Дата и время"), 0)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("Timestamp"));
    c.Property(QStringLiteral("PrimaryEquipment"), &TOVLEventCard::GetPrimaryEquipment,
               &TOVLEventCard::SetPrimaryEquipment)
        .ForeignPropertyDALSupport(QStringLiteral("PrimaryEquipmentID"))
        .ClassifierXMLImportLinkedObject(QStringLiteral("PrimaryEquipmentGUID"), QStringLiteral("GUID"))
        .PropertyInfo(QStringLiteral("Первичное оборудование"), 3)
        .UndoField();
    c.Property(QStringLiteral("LetterTitle"), &TOVLEventCard::GetLetterTitle, &TOVLEventCard::SetLetterTitle)
        .PropertyMapping(QStringLiteral("LetterTitle"))
        .PropertyInfo(QStringLiteral("Название письма"), 5)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("LetterTitle"));
    c.Property(QStringLiteral("LetterAbstract"), &TOVLEventCard::GetLetterAbstract,
               &TOVLEventCard::SetLetterAbstract)
        .PropertyMapping(QStringLiteral("LetterAbstract"))
        .PropertyInfo(QStringLiteral("Содержание письма"), 6)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("LetterAbstract"));
    c.Property(QStringLiteral("FunctionCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLFunctionCard>>(&TOVLEventCard::GetFunctionCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("SecondEquipmentCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLSecondEquipmentCard>>(
                   &TOVLEventCard::GetSecondEquipmentCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("SecondEquipmentTypeCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLSecondEquipmentTypeCard>>(
                   &TOVLEventCard::GetSecondEquipmentTypeCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("ShortCircuits"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLShortCircuit>>(&TOVLEventCard::GetShortCircuits))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(
         QStringLiteral("Attachments"),
         ListGetter<TOVLEventCard, TOVLCardList<TOVLEventCardAttachment>>(&TOVLEventCard::GetAttachments))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("RepeatedActionProcessed"), &TOVLEventCard::GetRepeatedActionProcessed,
               &TOVLEventCard::SetRepeatedActionProcessed)
        .PropertyMapping(QStringLiteral("RepeatedActionProcessed"));
    c.Property(QStringLiteral("PrimaryEquipmentShortName"), &TOVLEventCard::GetPrimartyEquipmentShortName);
    auto empty = [](const TOVLEventCard&) { return TOVLEventCard::GetEmptyString(); };
    c.Property(QStringLiteral("FunctionCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки функций VOR"), 8, 0, {}, QStringLiteral("TOVLFunctionCard"));
    c.Property(QStringLiteral("PanelCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки устройств VOR"), 9, 0, {},
                      QStringLiteral("TOVLSecondEquipmentCard"));
    c.Property(QStringLiteral("SETypeCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки комплексов VOR"), 10, 0, {},
                      QStringLiteral("TOVLSecondEquipmentTypeCard"));
  });
  return &info;
}

TOVLEventCard::TOVLEventCard() : FGUID(OVLNewGuid()), FTimestamp(TDateTime::Now()) {}

bool TOVLEventCard::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLEventCard>(AValue);
  return other && IsEqualEventCard(other);
}

namespace {

QString WithoutBlanks(const QString& AText) {
  QString result;
  result.reserve(AText.size());
  for (QChar ch : AText)
    if (ch.unicode() > 32) result.append(ch);
  return result;
}

QDateTime WithoutMilliseconds(TDateTime AValue) {
  QDateTime value = AValue.ToQDateTime();
  const QTime time = value.time();
  value.setTime(QTime(time.hour(), time.minute(), time.second()));
  return value;
}

}  // namespace

bool TOVLEventCard::IsEqualEventCard(const TOVLEventCard* AnOtherEventCard) const {
  if (!AnOtherEventCard) return false;
  const TOVLEventCard& other = *AnOtherEventCard;
  return FGUID == other.FGUID && WithoutBlanks(FDescription) == WithoutBlanks(other.FDescription) &&
         WithoutMilliseconds(FTimestamp) == WithoutMilliseconds(other.FTimestamp) &&
         FLetterTitle == other.FLetterTitle && FLetterAbstract == other.FLetterAbstract &&
         FNeedCorrect == other.FNeedCorrect && OVLSameValue(FPrimaryEquipment, other.FPrimaryEquipment);
}

void TOVLEventCard::Assign(const TBaseClassifierItem& ASource) {
  TBaseClassifierItem::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLEventCard>(ASource);
  FGUID = source.FGUID;
  FExternalNumber = source.FExternalNumber;
  FDescription = source.FDescription;
  FTimestamp = source.FTimestamp;
  FPrimaryEquipment = source.FPrimaryEquipment;
  FLetterTitle = source.FLetterTitle;
  FLetterAbstract = source.FLetterAbstract;
  FNeedCorrect = source.FNeedCorrect;
}

namespace {

// Clones made for another card belong to no book: the card that lists them keeps them.
template <class T>
T* KeepClone(const T& ASource, std::vector<std::unique_ptr<TBaseClassifierItem>>& AKept) {
  std::unique_ptr<TBaseClassifierItem> clone = ASource.Clone();
  T* result = static_cast<T*>(clone.get());
  AKept.push_back(std::move(clone));
  return result;
}

}  // namespace

void TOVLEventCard::AssignEventCardEquipmentCards(const TOVLEventCard& AnEventCard) {
  for (TOVLFunctionCard* card : AnEventCard.FFunctionCards) {
    TOVLFunctionCard* clone = KeepClone(*card, FKeptCards);
    FFunctionCards.Add(clone);
    if (clone->GetShortCircuit()) FShortCircuits.Add(clone->GetShortCircuit());
  }
  for (TOVLSecondEquipmentCard* card : AnEventCard.FSecondEquipmentCards)
    FSecondEquipmentCards.Add(KeepClone(*card, FKeptCards));
  for (TOVLSecondEquipmentTypeCard* card : AnEventCard.FSecondEquipmentTypeCards)
    FSecondEquipmentTypeCards.Add(KeepClone(*card, FKeptCards));
}

std::unique_ptr<TOVLEventCard> TOVLEventCard::CopyCardForExport() const {
  auto copy = std::make_unique<TOVLEventCard>();
  copy->Assign(*this);
  copy->SetID(GetID());
  for (TOVLFunctionCard* card : FFunctionCards) copy->FFunctionCards.Add(card);
  for (TOVLShortCircuit* circuit : FShortCircuits) copy->FShortCircuits.Add(circuit);
  return copy;
}

QString TOVLEventCard::ConvertToString() const { return QStringLiteral("Событие № %1").arg(GetID()); }

QString TOVLEventCard::GetItemName() const { return QStringLiteral("Событие"); }

bool TOVLEventCard::IsBaseEstimatedCardEqual(const TOVLBaseEstimatedCard& ALeft,
                                             const TOVLBaseEstimatedCard& ARight) {
  return OVLSameValue(ALeft.GetEstimation(), ARight.GetEstimation()) &&
         ALeft.GetTechnicalReasons().IsEqual(&ARight.GetTechnicalReasons()) &&
         ALeft.GetStaffCulpabilities().IsEqual(&ARight.GetStaffCulpabilities());
}

bool TOVLEventCard::IsFunctionCardEqual(const TOVLFunctionCard& ALeft, const TOVLFunctionCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetNumber() == ARight.GetNumber() &&
         OVLSameValue(ALeft.GetShortCircuit(), ARight.GetShortCircuit()) &&
         SameValue(ALeft.GetControlActionCapacity(), ARight.GetControlActionCapacity()) &&
         ALeft.GetComment() == ARight.GetComment() &&
         ALeft.GetRepeatedAction() == ARight.GetRepeatedAction() &&
         ALeft.GetActuationCount() == ARight.GetActuationCount();
}

bool TOVLEventCard::IsPanelCardEqual(const TOVLSecondEquipmentCard& ALeft,
                                     const TOVLSecondEquipmentCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetRepeatedAction() == ARight.GetRepeatedAction();
}

bool TOVLEventCard::IsSETypeCardEqual(const TOVLSecondEquipmentTypeCard& ALeft,
                                      const TOVLSecondEquipmentTypeCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetNotEstimate() == ARight.GetNotEstimate();
}

bool TOVLEventCard::CompareFunctionCards(const TOVLEventCard& AnOtherEventCard,
                                         TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FFunctionCards, AnOtherEventCard.FFunctionCards, &IsFunctionCardEqual, ACompareResult);
}

bool TOVLEventCard::ComparePanelCards(const TOVLEventCard& AnOtherEventCard,
                                      TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FSecondEquipmentCards, AnOtherEventCard.FSecondEquipmentCards, &IsPanelCardEqual,
                      ACompareResult);
}

bool TOVLEventCard::CompareSETypeCards(const TOVLEventCard& AnOtherEventCard,
                                       TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FSecondEquipmentTypeCards, AnOtherEventCard.FSecondEquipmentTypeCards,
                      &IsSETypeCardEqual, ACompareResult);
}

namespace {

const TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  return ACard->GetSecondEquipment() ? ACard->GetSecondEquipment()->GetSecondEquipmentPanel() : nullptr;
}

bool HasComplex(const TOVLSecondEquipmentPanel* ADevice, int ASecondEquipmentTypeID) {
  return ADevice &&
         ADevice->GetSecondEquipmentTypes().Any([ASecondEquipmentTypeID](TOVLSecondEquipmentType* AType) {
           return AType && AType->GetID() == ASecondEquipmentTypeID;
         });
}

}  // namespace

QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCards(int ASecondEquipmentID) const {
  QList<TOVLFunctionCard*> result;
  for (TOVLFunctionCard* card : FFunctionCards) {
    const TOVLSecondEquipmentPanel* device = DeviceOf(card);
    if (device && device->GetID() == ASecondEquipmentID) result.append(card);
  }
  return result;
}

QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCards(int ASecondEquipmentID, bool ARepeatedAction) const {
  QList<TOVLFunctionCard*> result = GetFunctionCards(ASecondEquipmentID);
  result.removeIf(
      [ARepeatedAction](TOVLFunctionCard* ACard) { return ACard->GetRepeatedAction() != ARepeatedAction; });
  return result;
}

QList<TOVLSecondEquipmentCard*> TOVLEventCard::GetSecondEquipmentCards(int ASecondEquipmentTypeID) const {
  QList<TOVLSecondEquipmentCard*> result;
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards)
    if (HasComplex(card->GetSecondEquipment(), ASecondEquipmentTypeID)) result.append(card);
  return result;
}

QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCardsBySEType(int ASecondEquipmentTypeID) const {
  const QList<TOVLSecondEquipmentCard*> cards = GetSecondEquipmentCards(ASecondEquipmentTypeID);
  if (cards.isEmpty() || !cards.first()->GetSecondEquipment()) return {};
  return GetFunctionCards(cards.first()->GetSecondEquipment()->GetID());
}

QList<TOVLSecondEquipmentType*> TOVLEventCard::GetFunctionSecondEquipmentTypes() const {
  // A card has a few complexes: looking through them beats a set built for every card; the set takes
  // over only for a long list.
  constexpr qsizetype KScanned = 16;
  QList<TOVLSecondEquipmentType*> result;
  QSet<const TOVLSecondEquipmentType*> seen;
  for (TOVLFunctionCard* card : FFunctionCards)
    if (const TOVLSecondEquipmentPanel* device = DeviceOf(card))
      for (TOVLSecondEquipmentType* type : device->GetSecondEquipmentTypes()) {
        if (!type) continue;
        if (result.size() < KScanned) {
          if (result.contains(type)) continue;
        } else {
          if (seen.isEmpty()) seen = QSet<const TOVLSecondEquipmentType*>(result.cbegin(), result.cend());
          if (seen.contains(type)) continue;
          seen.insert(type);
        }
        result.append(type);
      }
  return result;
}

void TOVLEventCard::SaveCardItems() {
  TCardWriteScope scope;
  scope.Remember(this);
  for (TOVLEventCardAttachment* attachment : FAttachments) scope.RememberAttachment(attachment);
  for (TOVLShortCircuit* circuit : FShortCircuits) scope.Remember(circuit);
  for (TOVLFunctionCard* card : FFunctionCards) scope.RememberEstimatedCard(card);
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards) scope.RememberEstimatedCard(card);
  for (TOVLSecondEquipmentTypeCard* card : FSecondEquipmentTypeCards) scope.RememberEstimatedCard(card);

  // A sub-card row needs its card's ID, a function card the ID of its short circuit.
  Save();
  for (TOVLEventCardAttachment* attachment : FAttachments) attachment->Save();
  for (TOVLShortCircuit* circuit : FShortCircuits) circuit->Save();
  for (TOVLFunctionCard* card : FFunctionCards) card->Save();
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards) card->Save();
  for (TOVLSecondEquipmentTypeCard* card : FSecondEquipmentTypeCards) card->Save();
  scope.Commit();
}

void TOVLEventCard::DeleteCardItems() {
  const int id = GetID();
  if (id > 0) {
    // By the card's ID rather than by the lists: rows the detailing dropped from memory go too, or the
    // card row could never be deleted.
    TCardWriteScope scope;
    TOVLEventCardLocksManager::DeleteNonActualLocks(id);
    DeleteEstimatedCardRows(FunctionCardTables(), id);
    DeleteEstimatedCardRows(DeviceCardTables(), id);
    DeleteEstimatedCardRows(ComplexCardTables(), id);
    DeleteRowsOfEventCard(QStringLiteral("ShortCircuit"), id);
    DeleteRowsOfEventCard(QStringLiteral("EventCardAttachment"), id);
    OVLDALService()->DeleteObject(this);
    scope.Commit();
  }

  RemoveEstimatedCards<TOVLFunctionCardStaffCulpabilityClassifier>(FFunctionCards);
  RemoveEstimatedCards<TOVLSECardStaffCulpabilityClassifier>(FSecondEquipmentCards);
  RemoveEstimatedCards<TOVLSETypeCardStaffCulpabilityClassifier>(FSecondEquipmentTypeCards);
  for (TOVLShortCircuit* circuit : FShortCircuits.Items()) RemoveFromBook(circuit);
  for (TOVLEventCardAttachment* attachment : FAttachments.Items()) RemoveFromBook(attachment);
  FFunctionCards.Clear();
  FSecondEquipmentCards.Clear();
  FSecondEquipmentTypeCards.Clear();
  FShortCircuits.Clear();
  FAttachments.Clear();
  RemoveFromBook(this);  // frees this card: nothing may follow
}

QString TOVLEventCard::GetPrimartyEquipmentShortName() const { return GetShortNameSafe(FPrimaryEquipment); }

// ---- books -------------------------------------------------------------------------------------------

#define OVL_CARD_BOOK(Book, Item, Table, Name)                                                      \
  TClass Book::ClassInfo() {                                                                        \
    static const TClassInfo info =                                                                  \
        TClassInfo::Describe<Book>(QStringLiteral(#Book), TBaseClassifier::ClassInfo(),             \
                                   [](auto& c) { c.ClassifierDALSupport(QStringLiteral(Table)); }); \
    return &info;                                                                                   \
  }                                                                                                 \
  TClass Book::GetItemClass() const { return Item::ClassInfo(); }                                   \
  QString Book::GetClassifierName() const { return QStringLiteral(Name); }

OVL_CARD_BOOK(TOVLEventCards, TOVLEventCard, "EventCard", "События")
OVL_CARD_BOOK(TOVLFunctionCards, TOVLFunctionCard, "FunctionCard", "Карточки функций VOR")
OVL_CARD_BOOK(TOVLShortCircuits, TOVLShortCircuit, "ShortCircuit", "Короткие замыкания")
OVL_CARD_BOOK(TOVLEventCardAttachments, TOVLEventCardAttachment, "EventCardAttachment",
              "Вложения для событий")
OVL_CARD_BOOK(TOVLSecondEquipmentCardClassifier, TOVLSecondEquipmentCard, "SecondEquipmentCard",
              "Карточки устройств VOR")
OVL_CARD_BOOK(TOVLSecondEquipmentTypeCardClassifier, TOVLSecondEquipmentTypeCard, "SecondEquipmentTypeCard",
              "Карточки комплексов VOR")
#undef OVL_CARD_BOOK

QString TOVLEventCards::GetItemHintPart() const { return QStringLiteral("событие"); }

void TOVLFunctionCards::Read() {
  auto* details = ClassifiersController()->Get<TOVLFunctionCardStaffCulpabilityClassifier>();
  if (details) details->Update();
  TBaseClassifier::Read();
  FillStaffCulpabilities(*this, details);
}

void TOVLSecondEquipmentCardClassifier::Read() {
  auto* details = ClassifiersController()->Get<TOVLSECardStaffCulpabilityClassifier>();
  if (details) details->Update();
  TBaseClassifier::Read();
  FillStaffCulpabilities(*this, details);
}

void TOVLSecondEquipmentTypeCardClassifier::Read() {
  // The complex-card entries are read before any card book (the cards' linked books), not again here.
  TBaseClassifier::Read();
  FillStaffCulpabilities(*this, ClassifiersController()->Get<TOVLSETypeCardStaffCulpabilityClassifier>());
}
