#pragma once

// The grid of the short-circuit dialog: its own copies of the editor's short-circuit working list, edited
// cell by cell and handed back to the editor's list only by ApplyChanges (the dialog's OK):
//
//   TOVLShortCircuitDataSource source(card, &editorCircuits);
//   source.SetValue(row, TOVLShortCircuitDataSource::cShortCircuitForm, u"Нет КЗ"_s);  // place "Без КЗ", 0
//   if (source.ApplyChanges(funcCard, focusedRow)) ...                                  // else stays open
//
// Records are the copies not marked opDelete, in list order. Window thread only.

#include "EventCards/OVLCardModsU.h"

#include "DataSources/OVLCardTableModelU.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

class TOVLShortCircuitForm;
class TOVLShortCircuitPlace;

class TOVLShortCircuitDataSource final : public TOVLCardTableModel {
  Q_OBJECT
 public:
  enum TColumn { cShortCircuitForm, cShortCircuitPlace, cShortCircuitCount, ColumnCount };

  // Both are required (std::logic_error). A copy of an item marked opDelete is marked so too.
  TOVLShortCircuitDataSource(TOVLEventCard* AnEventCard, TShortCircuitModList* AnOriginalList,
                             QObject* AParent = nullptr);
  ~TOVLShortCircuitDataSource() override;

  int GetRecordCount() const;
  // None outside the records.
  TShortCircuitMod* GetRecord(int ARecordIndex) const;
  // The first record whose source is AShortCircuit, -1 when none.
  int IndexOfSource(const TOVLShortCircuit* AShortCircuit) const;
  // The drop-down texts: full display texts of the items whose required fields are filled, book order.
  const QStringList& GetFormTexts() const { return FFormTexts; }
  const QStringList& GetPlaceTexts() const { return FPlaceTexts; }

  // A cell edit; a record in opNone becomes opUpdate first. Form and place take the item of the text;
  // choosing "Нет КЗ" sets the place "Без КЗ" and the count 0, leaving it clears the place and sets 1.
  // A count that is no integer >= 0 raises Exception with "Количество коротких замыканий должно быть
  // положительным числом" and the count stays.
  void SetValue(int ARecordIndex, int AColumn, const QVariant& AValue);
  // "Создать": a new empty record (opInsert) of the event card at the end; its row.
  int CreateRecord();
  // "Удалить": the record is marked opDelete and leaves the grid.
  void DeleteRecord(int ARecordIndex);
  // OK: every record needs a place, else the error "Не заполнено обязательное поле:" "Место КЗ" is shown
  // and the result is false with nothing changed. Then the editor's list takes the changes in list order
  // and AFuncCard's short circuit becomes the source of AFocusedRecord (none for no record).
  bool ApplyChanges(TOVLFunctionCard* AFuncCard, int AFocusedRecord);

  static QString ColumnCaption(int AColumn);
  QVariant GetValue(int ARecordIndex, int AColumn) const;

  // The grid's entry: SetValue, an error shown (message service) instead of raised.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

 protected:
  int ModelRecordCount() const override { return GetRecordCount(); }
  int ModelColumnCount() const override { return ColumnCount; }
  QString ModelCaption(int AColumn) const override { return ColumnCaption(AColumn); }
  QVariant ModelValue(int ARecordIndex, int AColumn) const override {
    return GetValue(ARecordIndex, AColumn);
  }

 private:
  QList<TShortCircuitMod*> Records() const;

  TOVLEventCard* FEventCard;
  TShortCircuitModList* FOriginalList;
  TShortCircuitModList FShortCircuitItems;
  QHash<QString, TOVLShortCircuitForm*> FTextToFormMap;
  QHash<QString, TOVLShortCircuitPlace*> FTextToPlaceMap;
  QStringList FFormTexts;
  QStringList FPlaceTexts;
  TOVLShortCircuitForm* FNoShortCircuitForm = nullptr;
  TOVLShortCircuitPlace* FNoShortCircuitPlace = nullptr;
};
