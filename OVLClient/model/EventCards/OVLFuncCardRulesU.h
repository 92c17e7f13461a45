#pragma once

// The rules the card editor applies to its function card working copies, free of any screen:
//
//   TShortCircuitModList circuits = TOVLFuncCardRules::MakeShortCircuitMods(*card);
//   TFuncCardModList copies = card->GetRepeatedActionProcessed()
//       ? TOVLFuncCardRules::MakeFuncCardMods(*card, circuits)
//       : TOVLFuncCardRules::GetRecalculatedRepeatActionFunctionCardList(*card, circuits);
//
// Nothing here touches the stored cards or the database: a copy split off a card with several
// actuations is a new card (ID 0, a new GUID, opInsert), the card it was split from an update, and a
// short circuit made for a repeated actuation a new working copy (opInsert) in the editor's list.

#include "Classifiers/ViewHelpersU.h"
#include "EventCards/OVLCardModsU.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TOVLEstimation;
class TOVLPrimaryEquipment;

class TOVLFuncCardRules final {
 public:
  TOVLFuncCardRules() = delete;

  // A working copy of every short circuit of the card, in card order.
  static TShortCircuitModList MakeShortCircuitMods(const TOVLEventCard& AnEventCard);
  // A working copy of every function card of the card, in card order, each referring to the working copy
  // of its short circuit among AShortCircuits (its own short circuit when none copies it).
  static TFuncCardModList MakeFuncCardMods(const TOVLEventCard& AnEventCard,
                                           const TShortCircuitModList& AShortCircuits);

  // The copies of a card whose repeated actuations were never processed: split by actuation count,
  // auto-reclosing with estimation "ПН", the relay-protection short circuit of a repeated actuation
  // (appended to AShortCircuits) and the different short-circuit place. Raises Exception "Не найден
  // элемент справочника мест короткого замыкания ..." when a repeated actuation needs the place "АПВ"
  // and the place book has none.
  static TFuncCardModList GetRecalculatedRepeatActionFunctionCardList(TOVLEventCard& AnEventCard,
                                                                      TShortCircuitModList& AShortCircuits);

  // While editing ASelected (of the first table AFirstTable): the later of it and a first-table copy of
  // the same function whose short circuit differs gets the repeated flag. The copy marked, or none.
  static TFuncCardMod* UpdateFunctionCardsRepeatedActionStatus(TFuncCardMod* ASelected,
                                                               const QList<TFuncCardMod*>& AFirstTable,
                                                               bool ASecondTableEmpty);
  // The second table shows when it holds a card, or when a first-table copy of an "АПВ" function carries
  // the estimation "ПН" (the missing "ПН" estimation is logged and hides it).
  static bool IsRepeatedFunctionCardTableVisible(const QList<TFuncCardMod*>& AFirstTable,
                                                 int ASecondTableCount);

  // The largest card number among the stored function cards and both tables, plus 1.
  static int GenerateFuncCardNumber(const TOVLEventCard* AnEventCard, const QList<TFuncCardMod*>& AFirstTable,
                                    const QList<TFuncCardMod*>& ASecondTable);

  // The filter of the device function popup: energy objects of the editor's primary equipment, that
  // equipment (or, unless AByEnergyObject, every equipment of those objects), and under each the
  // functions protecting it whose device stands on the object above, whose short name holds the search
  // text and, with NotShowDismountedSecondEquipmentInFunctionCard, not dismounted by the event's day.
  // The three getters are asked at every call: the editor's equipment and date and the popup's text.
  static TovlExtendedFilterMethod MakeFunctionPopupFilter(std::function<TOVLPrimaryEquipment*()> AnEquipment,
                                                          std::function<TDateTime()> AnEventDate,
                                                          std::function<QString()> ASearchText);

  // ---- the panel's texts ----

  // An integer >= 0, else none.
  static std::optional<int> ParseNonNegativeInteger(const QString& AText);
  // The capacity text: empty gives 0, a leading decimal separator gets a "0"; none when it is no number.
  static std::optional<double> ParseCapacity(const QString& AText);
  // "(" code, ", " category, ", " organisation ")" of the set parts.
  static QString CulpabilityText(const TOVLBaseStaffCulpability& AnEntry);
  // The comment with its reasons lines rebuilt: the old "Орг.причины: " and "Техн. причины: " lines are
  // dropped, and with AReasonsEnabled the two lines of the current culpabilities and reasons lead.
  static QString RebuildComment(const QString& AComment, bool AReasonsEnabled,
                                const QList<TOVLBaseStaffCulpability*>& ACulpabilities,
                                const IBaseClassifierItemList& ATechnicalReasons);
};
