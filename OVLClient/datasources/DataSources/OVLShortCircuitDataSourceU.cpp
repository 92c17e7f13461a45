/*
 * Backs an editable grid of short circuits with private copies, so an edit stays out of the
 * editor's list until ApplyChanges runs. The constructor copies that list and indexes the form and
 * place books by display text, because a cell edit arrives as text and has to be turned back into
 * a book item. Rows number only the copies not marked opDelete, so row-based methods look records
 * up through GetRecord instead of indexing the storage. Each copy carries an operation mark and a
 * link to its source, and ApplyChanges replays the marks through those links.
 */
#include "DataSources/OVLShortCircuitDataSourceU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"

#include <stdexcept>

namespace {

// Compared with the trimmed short name of a book item, not with the full text shown in the cells.
const QString KNoShortCircuitForm = QStringLiteral("Нет КЗ");
const QString KNoShortCircuitPlace = QStringLiteral("Без КЗ");

// Every item of the book by its full text, the texts of those with their required fields filled, and
// the last item whose trimmed short name is ASpecial.
template <class T, class TBook>
void MapBook(QHash<QString, T*>& AMap, QStringList& ATexts, T*& ASpecialItem, const QString& ASpecial) {
  const TBook* book = ClassifiersController()->Get<TBook>();
  // Without the book the map stays empty and the special item null, so a later lookup by text
  // finds nothing.
  if (!book) return;
  for (const auto& entry : book->Items()) {
    auto* item = static_cast<T*>(entry.get());
    const QString text = OVLGetDisplayFullText(item);
    // All items enter the map, even those kept out of the drop-down, so a text already shown in a
    // cell still resolves. When two items share a full text, the later one replaces the earlier.
    AMap.insert(text, item);
    if (OVLIsRequirementFieldFilling(item)) ATexts.append(text);
    if (item->GetShortName().trimmed() == ASpecial) ASpecialItem = item;
  }
}

}  // namespace

TOVLShortCircuitDataSource::TOVLShortCircuitDataSource(TOVLEventCard* AnEventCard,
                                                       TShortCircuitModList* AnOriginalList, QObject* AParent)
    : TOVLCardTableModel(AParent), FEventCard(AnEventCard), FOriginalList(AnOriginalList) {
  if (!AnEventCard || !AnOriginalList)
    throw std::logic_error("TOVLShortCircuitDataSource: card and list required");
  for (const auto& original : *AnOriginalList) {
    auto copy = std::make_unique<TShortCircuitMod>(original.get());
    // Keeps a row already deleted in the editor out of Records, although its copy still takes a
    // place in the storage.
    if (original->GetOperation() == opDelete) copy->SetOperation(opDelete);
    FShortCircuitItems.push_back(std::move(copy));
  }
  MapBook<TOVLShortCircuitForm, TOVLShortCircuitForms>(FTextToFormMap, FFormTexts, FNoShortCircuitForm,
                                                       KNoShortCircuitForm);
  MapBook<TOVLShortCircuitPlace, TOVLShortCircuitPlaces>(FTextToPlaceMap, FPlaceTexts, FNoShortCircuitPlace,
                                                         KNoShortCircuitPlace);
}

TOVLShortCircuitDataSource::~TOVLShortCircuitDataSource() = default;

QList<TShortCircuitMod*> TOVLShortCircuitDataSource::Records() const {
  // Built anew on each call from borrowed pointers; FShortCircuitItems stays the owner. With
  // stored items A, B (opDelete) and C the result is A, C, so C is row 1 although it is stored at
  // index 2.
  QList<TShortCircuitMod*> result;
  for (const auto& item : FShortCircuitItems)
    if (item->GetOperation() != opDelete) result.append(item.get());
  return result;
}

int TOVLShortCircuitDataSource::GetRecordCount() const { return static_cast<int>(Records().size()); }

TShortCircuitMod* TOVLShortCircuitDataSource::GetRecord(int ARecordIndex) const {
  const QList<TShortCircuitMod*> records = Records();
  return ARecordIndex >= 0 && ARecordIndex < records.size() ? records.at(ARecordIndex) : nullptr;
}

int TOVLShortCircuitDataSource::IndexOfSource(const TOVLShortCircuit* AShortCircuit) const {
  // Turned away first, so that a null argument cannot match a record without a source.
  if (!AShortCircuit) return -1;
  const QList<TShortCircuitMod*> records = Records();
  for (int i = 0; i < records.size(); ++i)
    if (records.at(i)->GetOriginalShortCircuit() == AShortCircuit) return i;
  return -1;
}

void TOVLShortCircuitDataSource::SetValue(int ARecordIndex, int AColumn, const QVariant& AValue) {
  TShortCircuitMod* record = GetRecord(ARecordIndex);
  if (!record) return;
  // The count is parsed before the record is marked, so a rejected text changes neither the value
  // nor the operation. " 3 " gives 3 and "0" passes, while "-1", "abc" and an empty text raise.
  int count = 0;
  if (AColumn == cShortCircuitCount) {
    bool ok = false;
    count = AValue.toString().trimmed().toInt(&ok);
    if (!ok || count < 0)
      throw Exception(QStringLiteral("Количество коротких замыканий должно быть положительным числом"));
  }
  record->MarkModified();
  switch (AColumn) {
    case cShortCircuitForm: {
      TOVLShortCircuitForm* previous = record->GetShortCircuitForm();
      // A text missing from the map gives null, which clears the form.
      TOVLShortCircuitForm* form = FTextToFormMap.value(AValue.toString());
      record->SetShortCircuitForm(form);
      // Both special items must exist; otherwise a cleared form would compare equal to a missing
      // "Нет КЗ". Only a move into or out of that form touches the other cells: from it to another
      // form gives no place and count 1, while a switch between two other forms keeps both.
      if (FNoShortCircuitForm && FNoShortCircuitPlace) {
        if (form == FNoShortCircuitForm && previous != FNoShortCircuitForm) {
          record->SetShortCircuitPlace(FNoShortCircuitPlace);
          record->SetShortCircuitCount(0);
        } else if (form != FNoShortCircuitForm && previous == FNoShortCircuitForm) {
          record->SetShortCircuitPlace(nullptr);
          record->SetShortCircuitCount(1);
        }
      }
      break;
    }
    case cShortCircuitPlace:
      record->SetShortCircuitPlace(FTextToPlaceMap.value(AValue.toString()));
      break;
    case cShortCircuitCount:
      record->SetShortCircuitCount(count);
      break;
    default:
      return;
  }
  // The whole row is announced, since a form edit can change the place and the count as well.
  emit dataChanged(index(ARecordIndex, 0), index(ARecordIndex, ColumnCount - 1));
}

int TOVLShortCircuitDataSource::CreateRecord() {
  // The copy goes to the end of the storage, behind every visible one, so its row equals the old
  // record count: with three stored copies, one of them deleted, the new row is 2.
  const int row = GetRecordCount();
  beginInsertRows({}, row, row);
  auto record = std::make_unique<TShortCircuitMod>();
  record->SetEventCard(FEventCard);
  record->SetOperation(opInsert);
  FShortCircuitItems.push_back(std::move(record));
  endInsertRows();
  return row;
}

void TOVLShortCircuitDataSource::DeleteRecord(int ARecordIndex) {
  TShortCircuitMod* record = GetRecord(ARecordIndex);
  if (!record) return;
  // Must precede the mark, because the mark itself shrinks Records. The copy stays in the storage,
  // where ApplyChanges needs it to reach the source.
  beginRemoveRows({}, ARecordIndex, ARecordIndex);
  record->SetOperation(opDelete);
  endRemoveRows();
}

bool TOVLShortCircuitDataSource::ApplyChanges(TOVLFunctionCard* AFuncCard, int AFocusedRecord) {
  // All visible rows are checked before the first write, so a refusal leaves the editor's list
  // untouched. Deleted rows are not in Records and cannot block the OK.
  for (const TShortCircuitMod* record : Records())
    if (!record->GetShortCircuitPlace()) {
      OVLShowErrorMessage(QStringLiteral("Не заполнено обязательное поле:\nМесто КЗ"));
      return false;
    }
  // Kept as a pointer and asked for its source only after the loop, since a new record gets its
  // source inside it.
  TShortCircuitMod* focused = GetRecord(AFocusedRecord);
  for (const auto& item : FShortCircuitItems) {
    TShortCircuitMod* record = item.get();
    auto* source = ObjectCast<TShortCircuitMod>(record->GetOriginalShortCircuit());
    switch (record->GetOperation()) {
      case opInsert: {
        auto added = std::make_unique<TShortCircuitMod>();
        added->TOVLShortCircuit::Assign(*record);
        added->SetOperation(opInsert);
        // Linked before the move, which empties the local pointer. The object itself stays at the
        // same address when the list takes it over.
        record->SetOriginalShortCircuit(added.get());
        FOriginalList->push_back(std::move(added));
        break;
      }
      case opUpdate:
        if (source) {
          source->TOVLShortCircuit::Assign(*record);
          source->MarkModified();
        }
        break;
      case opDelete:
        // The item is only marked, not erased, so the editor's list still holds it afterwards.
        if (TShortCircuitMod* listed = OVLFindShortCircuitMod(*FOriginalList, source))
          listed->SetOperation(opDelete);
        break;
      case opNone:
        break;
    }
  }
  if (AFuncCard) AFuncCard->SetShortCircuit(focused ? focused->GetOriginalShortCircuit() : nullptr);
  return true;
}

QString TOVLShortCircuitDataSource::ColumnCaption(int AColumn) {
  switch (AColumn) {
    case cShortCircuitForm:
      return QStringLiteral("Вид КЗ");
    case cShortCircuitPlace:
      return QStringLiteral("Место КЗ");
    case cShortCircuitCount:
      return QStringLiteral("Количество КЗ");
    default:
      return {};
  }
}

QVariant TOVLShortCircuitDataSource::GetValue(int ARecordIndex, int AColumn) const {
  const TShortCircuitMod* record = GetRecord(ARecordIndex);
  if (!record) return {};
  switch (AColumn) {
    case cShortCircuitForm:
      // The same function builds the map keys, so a text read here and written back through
      // setData finds its item.
      return OVLGetDisplayFullText(record->GetShortCircuitForm());
    case cShortCircuitPlace:
      return OVLGetDisplayFullText(record->GetShortCircuitPlace());
    case cShortCircuitCount:
      return record->GetShortCircuitCount();
    default:
      return {};
  }
}

bool TOVLShortCircuitDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (!AIndex.isValid() || ARole != Qt::EditRole) return false;
  try {
    SetValue(AIndex.row(), AIndex.column(), AValue);
    return true;
  } catch (const Exception& e) {
    // Caught here so that a rejected count does not travel up through the Qt view that called
    // setData.
    OVLShowErrorMessage(e.Message());
    return false;
  }
}

Qt::ItemFlags TOVLShortCircuitDataSource::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
