#pragma once

// One of the two function card tables of the card editor: the working copies of the first actuation or
// of the repeated one ("Повторная работа"), as a read-only grid model. The editor drives two of them:
//
//   TFuncCardModList copies = TOVLFuncCardRules::GetRecalculatedRepeatActionFunctionCardList(*card,
//   circuits); TOVLFuncCardDataSource first(card, &copies, false), second(card, &copies, true);
//   first.CreateCard(TOVLFuncCardRules::GenerateFuncCardNumber(card, first.GetCards(), second.GetCards()));
//   copy->SetRepeatedAction(true);                   // the move command
//   TOVLFuncCardDataSource::Synchronize(first, second);
//   first.SaveFuncCards(circuits);  second.SaveFuncCards(circuits);   // inside the card's transaction
//
// A copy that changes table is the same copy, moved: a stored card keeps its row, which its save updates.
// Window thread only.

#include "EventCards/OVLCardModsU.h"

#include "DataSources/OVLCardTableModelU.h"

#include <QList>
#include <QVariant>

class TOVLCardSaveScope;

class TOVLFuncCardDataSource final : public TOVLCardTableModel {
  Q_OBJECT
 public:
  enum TColumn {
    cNumber,
    cEnergyObject,
    cShortCircuitForm,
    cShortCircuitPlace,
    cPrimaryEquipment,
    cPanelName,
    cSecondEquipment,
    cEstimation,
    cActuationCount,
    cTechnicalReasons,
    cControlActionCapacity,
    cSecondEquipmentName,
    ColumnCount
  };

  // The event card is required (std::logic_error). With APrepared the table takes (moves out of it) the
  // copies whose repeated flag is ARepeatAction, in list order; without it, it makes a copy of every
  // stored function card of the event card with that flag.
  TOVLFuncCardDataSource(TOVLEventCard* AnEventCard, TFuncCardModList* APrepared, bool ARepeatAction,
                         QObject* AParent = nullptr);
  ~TOVLFuncCardDataSource() override;

  TOVLEventCard* GetEventCard() const { return FEventCard; }
  bool GetRepeatAction() const { return FRepeatAction; }
  int GetRecordCount() const { return static_cast<int>(FFuncCards.size()); }
  // None outside the table.
  TFuncCardMod* GetCard(int ARecordIndex) const;
  int IndexOf(const TFuncCardMod* ACard) const;
  // The row of the copy with that number / GUID, -1 when none.
  int IndexOfNumber(int ANumber) const;
  int IndexOfGUID(const QUuid& AGUID) const;
  QList<TFuncCardMod*> GetCards() const;
  // Copies deleted in the editor that have a stored row: the save deletes those rows.
  QList<TFuncCardMod*> GetDeletedCards() const;

  // A new copy (opInsert, ANumber, the table's flag, the editor's event card), appended; its row.
  TFuncCardMod* CreateCard(int ANumber);
  // Appends a card filled elsewhere (the copy command) as a new card: no counterpart, ID 0, opInsert,
  // ANumber and the editor's event card.
  TFuncCardMod* RegisterFuncCard(std::unique_ptr<TFuncCardMod> ACard, int ANumber);
  // opDelete; the copy leaves the table, kept for the save when it has a stored row, else freed.
  void DeleteCard(TFuncCardMod* ACard);
  // Takes over every copy of AnOther whose repeated flag is this table's; a copy with a stored row
  // becomes an update of that row.
  void SyncronizeFrom(TOVLFuncCardDataSource& AnOther);
  // The first table takes back what belongs to it, then the second.
  static void Synchronize(TOVLFuncCardDataSource& AFirst, TOVLFuncCardDataSource& ASecond);
  // Frees every copy, the deleted ones too (the editor's Cancel).
  void Clear();

  // Writes the table's copies into the stored cards and the database, then deletes the rows of the
  // deleted copies. A copy referring to a short-circuit working copy that is no longer in
  // AShortCircuits loses it. The first failure raises; the copies saved before it keep their new state,
  // unless AScope is given: it then puts every copy and the deleted ones back when its save fails.
  void SaveFuncCards(const TShortCircuitModList& AShortCircuits, TOVLCardSaveScope* AScope = nullptr);
  // The save of one copy by its operation.
  static void SaveFuncCard(TFuncCardMod* ACard);

  // The table's caption of a column.
  static QString ColumnCaption(int AColumn);
  // Value of a column; "???" for another column, nothing outside the table.
  QVariant GetValue(int ARecordIndex, int AColumn) const;

 protected:
  int ModelRecordCount() const override { return GetRecordCount(); }
  int ModelColumnCount() const override { return ColumnCount; }
  QString ModelCaption(int AColumn) const override { return ColumnCaption(AColumn); }
  QVariant ModelValue(int ARecordIndex, int AColumn) const override {
    return GetValue(ARecordIndex, AColumn);
  }

 private:
  void Append(std::unique_ptr<TFuncCardMod> ACard);
  std::unique_ptr<TFuncCardMod> Take(TFuncCardMod* ACard);

  TOVLEventCard* FEventCard;
  bool FRepeatAction;
  TFuncCardModList FFuncCards;
  TFuncCardModList FDeletedCards;
};
