/*
 * Fills working copies from stored cards, writes them back on request and tracks the pending
 * operation. The qualified Assign calls move only the base card's fields, so the operation and the
 * counterpart pointer stay out of the exchange.
 */
#include "EventCards/OVLCardModsU.h"

OVL_DEFINE_CLASS(TShortCircuitMod, TOVLShortCircuit)
OVL_DEFINE_CLASS(TFuncCardMod, TOVLFunctionCard)

TShortCircuitMod::TShortCircuitMod(TOVLShortCircuit* AnOriginal) : FOriginalShortCircuit(AnOriginal) {
  if (AnOriginal) TOVLShortCircuit::Assign(*AnOriginal);
}

void TShortCircuitMod::ApplyChanges() {
  if (FOriginalShortCircuit) FOriginalShortCircuit->TOVLShortCircuit::Assign(*this);
}

void TShortCircuitMod::MarkModified() {
  // An edited new card must stay opInsert, since it has no stored row to update, and an edit does
  // not revive one marked opDelete.
  if (FOperation == opNone) FOperation = opUpdate;
}

TShortCircuitMod* OVLFindShortCircuitMod(const TShortCircuitModList& AList,
                                         const TOVLShortCircuit* AShortCircuit) {
  if (!AShortCircuit) return nullptr;
  // Matched by address, so an equal short circuit held elsewhere is not found.
  for (const std::unique_ptr<TShortCircuitMod>& mod : AList)
    if (mod.get() == AShortCircuit) return mod.get();
  return nullptr;
}

TFuncCardMod::TFuncCardMod(TOVLFunctionCard* ASource) : FOriginalFuncCard(ASource) {
  if (!ASource) return;
  TOVLFunctionCard::Assign(*ASource);
  QList<TBaseClassifierItem*> entries;
  for (TOVLBaseStaffCulpability* entry : ASource->GetStaffCulpabilities()) entries.append(entry);
  ReplaceStaffCulpabilities(entries);
}

void TFuncCardMod::ApplyChanges() {
  if (FOriginalFuncCard) FOriginalFuncCard->TOVLFunctionCard::Assign(*this);
}

void TFuncCardMod::MarkModified() {
  if (FOperation == opNone) FOperation = opUpdate;
}
