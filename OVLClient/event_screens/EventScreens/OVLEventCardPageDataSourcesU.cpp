/*
 * Turns event cards and their function cards into the cell values, check state and captions of two
 * tables. Both models ask the provider for a card by record index on each request, and static
 * functions then derive the column's value by walking from the card to its equipment, devices and
 * classifier items. Sorting uses the same value function as the cells, so the order follows what
 * is shown, and adds owner keys that mark cards with a common value. The function card model
 * depends on a master record, which must be set before it has rows.
 */
#include "EventScreens/OVLEventCardPageDataSourcesU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardDataProviderU.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// "-" stands for a link the card does not have, "Не определено" for an empty entry in a list of
// energy objects or for a column number outside the enum.
const QString KNone = u"-"_s;
const QString KUndefined = u"Не определено"_s;
const QString KDelimiter = u", "_s;

// Columns 3 to 5: one text per energy object of the card's primary equipment, in list order.
template <class TPart>
QString ForEachEnergyObject(const TOVLEventCard* ACard, const TPart& APart) {
  // Names are not made unique here: two energy objects of one enterprise "A" give "A, A".
  // Equipment with an empty list gives an empty text, while a card without equipment gives "-".
  // APart is called with non-null objects only.
  const TOVLPrimaryEquipment* equipment = ACard->GetPrimaryEquipment();
  if (!equipment) return KNone;
  QStringList texts;
  for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
    texts << (object ? APart(object) : KUndefined);
  return texts.join(KDelimiter);
}

// Column 6: the energy objects of the devices of the card's device cards, each name once.
QString DeviceEnergyObjects(const TOVLEventCard* ACard) {
  // "-" appears only when there are no device cards at all. If there are cards but none has a
  // device, the loop adds nothing and the result is an empty text.
  if (ACard->GetSecondEquipmentCards().IsEmpty()) return KNone;
  QStringList names;
  QSet<QString> seen;
  for (const TOVLSecondEquipmentCard* card : ACard->GetSecondEquipmentCards()) {
    const TOVLSecondEquipmentPanel* device = card ? card->GetSecondEquipment() : nullptr;
    if (!device) continue;
    const QString name = GetShortNameSafe(device->GetEnergyObject());
    // Uniqueness goes by the name, not by the object, so two different energy objects with the
    // same short name are listed once, at the place of the first.
    if (seen.contains(name)) continue;
    seen.insert(name);
    names << name;
  }
  return names.join(KDelimiter);
}

// A missing organization becomes an empty text, not "-", so its place in the joined list survives:
// "A, , B" means the second energy object has none.
QString OrganizationName(const TOVLOrganization* AnOrganization) {
  return AnOrganization ? AnOrganization->GetShortName() : QString();
}

QString ShortNameOr(const TBaseNameClassifierItem* AnItem, const QString& AMissing) {
  return AnItem ? AnItem->GetShortName() : AMissing;
}

}  // namespace

// ---- the cards -----------------------------------------------------------------------------------------

QVariant TOVLEventCardGridDataSource::CardValue(const TOVLEventCard* ACard, int AColumn) {
  // A null card gives a null QVariant, which toBool() reads as false; the check box column relies
  // on this.
  if (!ACard) return {};
  const TOVLPrimaryEquipment* equipment = ACard->GetPrimaryEquipment();
  switch (AColumn) {
    case clmnInternalNumber:
      // The number leaves as text, so whoever compares these values as strings gets "10" before
      // "9".
      return QString::number(ACard->GetID());
    case clmnExternalNumber:
      return ACard->GetExternalNumber();
    case clmnTimestamp:
      // Seconds are dropped, so two events within one minute read the same.
      return ACard->GetTimestamp().ToString(u"dd.MM.yyyy HH:mm"_s);
    case clmnTESNEnterprise:
      return ForEachEnergyObject(ACard, [](const TOVLEnergyObject* AnObject) {
        return GetShortNameSafe(AnObject->GetTESNEnterprise());
      });
    case clmnManagingOrganization:
      return ForEachEnergyObject(ACard, [](const TOVLEnergyObject* AnObject) {
        return OrganizationName(AnObject->GetManagingOrganization());
      });
    case clmnDispatchingOrganization:
      return ForEachEnergyObject(ACard, [](const TOVLEnergyObject* AnObject) {
        return OrganizationName(AnObject->GetDispatchingOrganization());
      });
    case clmnEnergyObject:
      return DeviceEnergyObjects(ACard);
    case clmnPrimaryEquipment:
      return GetShortNameSafe(equipment);
    case clmnVoltage:
      return equipment && equipment->GetVoltage() ? OVLGetDisplayText(equipment->GetVoltage()) : KNone;
    case clmnDescription:
      return ACard->GetDescription();
    case clmnNeedCorrect:
      // The one column that returns a bool; data() turns it into a check state instead of showing
      // it.
      return ACard->GetNeedCorrect();
    default:
      return KUndefined;
  }
}

QVariant TOVLEventCardGridDataSource::GetValue(int ARecordIndex, int AColumn) const {
  return CardValue(GetProvider()->GetEventCard(ARecordIndex), AColumn);
}

QVariant TOVLEventCardGridDataSource::GetEventCardValue(TOVLEventCard* ACard, int AColumn) const {
  return CardValue(ACard, AColumn);
}

QVariant TOVLEventCardGridDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // Only top-level cells of the flag column are handled here; other columns, and other roles of
  // this one, go on to the base class.
  if (AIndex.isValid() && !AIndex.parent().isValid() && AIndex.column() == clmnNeedCorrect) {
    // A check box, centred; an empty value is drawn unchecked.
    switch (ARole) {
      case Qt::CheckStateRole:
        return GetValue(AIndex.row(), clmnNeedCorrect).toBool() ? Qt::Checked : Qt::Unchecked;
      case Qt::DisplayRole:
        // Without the empty text the view could write the bool as a word beside the check box.
        return {};
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      default:
        break;
    }
  }
  return TOVLEventCardDataSource::data(AIndex, ARole);
}

QVariant TOVLEventCardGridDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                 int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
    return TOVLEventCardDataSource::headerData(ASection, AnOrientation, ARole);
  // Indexed by TColumn, so a new or moved column needs its caption at the same position. A section
  // out of range gives an empty text.
  static const QStringList captions{u"Внутренний номер"_s,     u"Внешний номер"_s,
                                    u"Дата и время события"_s, u"Энергосистема"_s,
                                    u"Управляющая компания"_s, u"Уровень диспетчеризации"_s,
                                    u"Энергообъект"_s,         u"Первичное оборудование"_s,
                                    u"Напряжение"_s,           u"Описание события"_s,
                                    u"Не завершено"_s};
  return captions.value(ASection);
}

// Qt::ItemIsUserCheckable is left out as well, so a click on the check box of the flag column does
// not toggle it.
Qt::ItemFlags TOVLEventCardGridDataSource::flags(const QModelIndex& AIndex) const {
  // Read-only: selectable rows, no editing.
  return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The result is a key to be compared by address, never read through. It must stay in step with
// CardValue: if two cards share an owner but their texts differ, the sort would treat them as
// equal. Null is always a correct answer and merely saves nothing.
const void* TOVLEventCardGridDataSource::ValueOwner(const TOVLEventCard* ACard, int AColumn) {
  // Stands for the value "-" of a card without what the column is made of.
  static const char none = 0;
  if (!ACard) return nullptr;
  switch (AColumn) {
    case clmnTESNEnterprise:
    case clmnManagingOrganization:
    case clmnDispatchingOrganization:
    case clmnPrimaryEquipment:
    case clmnVoltage:
      // These columns are derived from the primary equipment alone, so cards with the same
      // equipment share their texts. A card without equipment gets null and counts as having its
      // own value.
      return ACard->GetPrimaryEquipment();
    case clmnEnergyObject: {
      // The name of one energy object when all the card's devices stand in it.
      if (ACard->GetSecondEquipmentCards().IsEmpty()) return &none;
      const TOVLEnergyObject* object = nullptr;
      // Tells "no device yet" from "a device without an energy object", since object is null in
      // both cases. With devices in null and then X, the second pass finds X != null and returns
      // null; testing object alone would answer X, although the cell lists two entries.
      bool any = false;
      for (const TOVLSecondEquipmentCard* card : ACard->GetSecondEquipmentCards()) {
        const TOVLSecondEquipmentPanel* device = card ? card->GetSecondEquipment() : nullptr;
        if (!device) continue;
        if (any && device->GetEnergyObject() != object) return nullptr;
        object = device->GetEnergyObject();
        any = true;
      }
      // Also null when no card had a device, or when the devices have no energy object.
      return object;
    }
    default:
      return nullptr;
  }
}

void TOVLEventCardGridDataSource::SortRecords(int AColumn, std::vector<int>& ARecords) {
  // Every card once: the comparer asks for the values of a row several times.
  TOVLEventCardDataProvider* provider = GetProvider();
  // Indexed by record number, not by position in ARecords: for ARecords {2, 0, 1}, cards[2] is the
  // provider's record 2. This expects ARecords to hold the numbers 0 to size - 1.
  std::vector<const TOVLEventCard*> cards(ARecords.size());
  for (size_t record = 0; record < cards.size(); ++record)
    cards[record] = provider->GetEventCard(static_cast<int>(record));
  // A number outside the range yields a null card, and through it an empty value, instead of
  // reading past the vector.
  const auto cardOf = [&cards](int ARecord) {
    return ARecord >= 0 && static_cast<size_t>(ARecord) < cards.size() ? cards[static_cast<size_t>(ARecord)]
                                                                       : nullptr;
  };
  const TEventCardSortComparer::TGetValue getValue = [&](int ARecord, int AField) {
    return CardValue(cardOf(ARecord), AField);
  };
  const TEventCardSortComparer::TGetEventCard getCard = cardOf;
  const TEventCardSortComparer::TGetValueOwner getOwner = [&](int ARecord, int AField) {
    return ValueOwner(cardOf(ARecord), AField);
  };
  // A description is shown as the card keeps it.
  const TEventCardSortComparer::TGetStoredText getText = [&](int ARecord, int AField) -> const QString* {
    const TOVLEventCard* card = cardOf(ARecord);
    // Points into the card's own string, which avoids a copy but is valid only while the card and
    // its description stay unchanged, so nothing may edit cards during the sort.
    return card && AField == clmnDescription ? &card->GetDescription() : nullptr;
  };
  // The cache must be filled before SortRecords and for the whole set of records, as the
  // comparison works from it.
  FComparer.UpdateSortCache(static_cast<int>(ARecords.size()), getValue, getOwner, getText);
  // Equal records keep their order.
  FComparer.SortRecords(AColumn, ARecords, getValue, getCard);
  // FComparer is a member and outlives this call, while the card pointers and the callbacks are
  // local. Emptying the cache keeps later sorts from meeting values of cards that have since
  // changed.
  FComparer.ClearSortCache();
}

// ---- the function cards -------------------------------------------------------------------------------

void TOVLFunctionCardDataSource::SetMasterRecord(int ARecordIndex) {
  beginResetModel();
  FMasterRecord = ARecordIndex;
  endResetModel();
}

// Nothing is stored here that could be refreshed: the empty reset just makes views ask again for
// row count and values, which come from the provider.
void TOVLFunctionCardDataSource::DataChanged() {
  beginResetModel();
  endResetModel();
}

void TOVLFunctionCardDataSource::UpdateCurrentFunctionCardsData(int ARecordIndex) {
  beginResetModel();
  // The provider may change the number of function cards, so its update runs between begin and end
  // of the reset, when views do not read rows. The master record stays as it is, even if
  // ARecordIndex names another card.
  OVLEventCardDataProvider()->UpdateEventCardData(ARecordIndex);
  endResetModel();
}

TOVLFunctionCard* TOVLFunctionCardDataSource::GetFunctionCard(int ARow) const {
  if (FMasterRecord < 0) return nullptr;
  return OVLEventCardDataProvider()->GetFunctionCard(FMasterRecord, ARow);
}

// Two chains start at the card: function, then device, then panel name; and short circuit, then
// form or place. Each link may be missing, so device is looked up only through an existing
// function, and a broken chain shows "-" in the columns that depend on it.
QVariant TOVLFunctionCardDataSource::FunctionCardValue(const TOVLFunctionCard* ACard, int AColumn) {
  if (!ACard) return {};
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  const TOVLShortCircuit* circuit = ACard->GetShortCircuit();
  switch (AColumn) {
    case clmnDetailNumber:
      return ACard->GetNumber();
    case clmnDetailShortCircuitForm:
      return circuit ? GetShortNameSafe(circuit->GetShortCircuitForm()) : KNone;
    case clmnDetailShortCircuitPlace:
      return circuit ? GetShortNameSafe(circuit->GetShortCircuitPlace()) : KNone;
    case clmnDetailPrimaryEquipment:
      return function ? function->GetPrimaryEquipmentItemsAsString() : KNone;
    case clmnDetailPanelName:
      return device ? ShortNameOr(device->GetPanelName(), KNone) : KNone;
    case clmnDetailSecondEquipment:
      return GetShortNameSafe(function);
    case clmnDetailActuatedStageNumber:
      return QString::number(ACard->GetActuatedStageNumber());
    case clmnDetailEstimation:
      return ShortNameOr(ACard->GetEstimation(), KNone);
    case clmnDetailActuationCount:
      return QString::number(ACard->GetActuationCount());
    case clmnDetailStaffCulpabilities:
      return ACard->GetStaffCulpabilitiesShortName();
    case clmnDetailCulpableOrganization:
      return ACard->GetOrganizationsShortName();
    case clmnDetailTechnicalReason:
      return OVLGetDisplayFullText(ACard->GetTechnicalReasons());
    case clmnDetailRegistrationGroup: {
      const TOVLSecondEquipmentName* standard = function ? function->GetSecondEquipmentName() : nullptr;
      // The group hangs on the standard name of the function, not on the function itself, so a
      // function without such a name shows "-" too.
      return standard ? ShortNameOr(standard->GetRegistrationGroup(), KNone) : KNone;
    }
    case clmnDetailExecution: {
      // The execution is a property of the panel name, which makes three links to test: function,
      // device and panel name.
      const TOVLPanelName* panelName = device ? device->GetPanelName() : nullptr;
      return panelName ? ShortNameOr(panelName->GetExecution(), KNone) : KNone;
    }
    case clmnDetailControlActionCapacity:
      // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
      // 0.30000000000000004. Trailing zeros are dropped, and values from 1e15 up switch to
      // exponent form.
      return QString::number(ACard->GetControlActionCapacity(), 'g', 15);
    case clmnDetailEnergyObject:
      return device ? GetShortNameSafe(device->GetEnergyObject()) : KNone;
    default:
      return KUndefined;
  }
}

// Views do not get to this "-", since the table has no rows without a master record; it serves
// callers that ask for a value directly.
QVariant TOVLFunctionCardDataSource::GetValue(int ARow, int AColumn) const {
  if (FMasterRecord < 0) return KNone;
  return FunctionCardValue(GetFunctionCard(ARow), AColumn);
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int TOVLFunctionCardDataSource::rowCount(const QModelIndex& AParent) const {
  if (AParent.isValid() || FMasterRecord < 0) return 0;
  return OVLEventCardDataProvider()->GetFunctionCardsCount(FMasterRecord);
}

int TOVLFunctionCardDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : ColumnCount;
}

QVariant TOVLFunctionCardDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // Also rejects an index whose row or column is now out of range, for example one kept from a
  // master record with more function cards.
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  // Answers with the card object itself in every column, so a caller can get from any cell of a
  // row to its function card.
  if (ARole == OVLClassifierItemRole) return ObjectToVar(GetFunctionCard(AIndex.row()));
  // The edit role gets the same value as the display role; the remaining roles are left to the
  // view's defaults.
  if (ARole != Qt::DisplayRole && ARole != Qt::EditRole) return {};
  return GetValue(AIndex.row(), AIndex.column());
}

QVariant TOVLFunctionCardDataSource::headerData(int ASection, Qt::Orientation AnOrientation,
                                                int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
    return QAbstractTableModel::headerData(ASection, AnOrientation, ARole);
  // The position is the TColumn value, as in the card table, so both lists must change together.
  static const QStringList captions{u"Номер"_s,
                                    u"Вид короткого замыкания"_s,
                                    u"Место короткого замыкания"_s,
                                    u"Первичное оборудование"_s,
                                    u"Заводское наименование устройств VOR"_s,
                                    u"Функции VOR"_s,
                                    u"Номер ступени"_s,
                                    u"Оценка действия"_s,
                                    u"Количество срабатываний"_s,
                                    u"Организационные причины"_s,
                                    u"Организация"_s,
                                    u"Техническая причина"_s,
                                    u"Группа учёта"_s,
                                    u"Вид исполнения"_s,
                                    u"Объем упр. воздействий"_s,
                                    u"Энергообъект"_s};
  return captions.value(ASection);
}
