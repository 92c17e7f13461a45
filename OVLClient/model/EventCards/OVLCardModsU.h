#pragma once

// Working copies of an event card's function cards and short circuits, as the card editor holds them
// while the card is open. Each copy remembers the stored card it writes back to (its counterpart, none
// for a card made in the editor) and the operation the editor's save applies:
//
//   auto copy = std::make_unique<TFuncCardMod>(storedCard);    // opNone, counterpart storedCard
//   copy->SetComment(u"..."_s);  copy->MarkModified();          // opUpdate
//   copy->ApplyChanges();                                       // only now the stored card changes
//
// A copy never shares a staff-culpability entry with its counterpart: it holds copies of them, so an
// edit or a save of the copy cannot reach the stored card's entries before the editor saves.

#include "EventCards/OVLEventCardClassifierU.h"

#include <QList>

#include <memory>
#include <vector>

enum TModOperation { opNone, opInsert, opUpdate, opDelete };

class TShortCircuitMod final : public TOVLShortCircuit {
  OVL_CLASS(TShortCircuitMod)
 public:
  TShortCircuitMod() = default;
  // A copy of AnOriginal (none: an empty new one), which it keeps as its source; opNone.
  explicit TShortCircuitMod(TOVLShortCircuit* AnOriginal);

  // The source takes the copy's values (nothing without a source).
  void ApplyChanges();
  // opNone becomes opUpdate; the other operations stay.
  void MarkModified();

  TOVLShortCircuit* GetOriginalShortCircuit() const { return FOriginalShortCircuit; }
  void SetOriginalShortCircuit(TOVLShortCircuit* AValue) { FOriginalShortCircuit = AValue; }
  TModOperation GetOperation() const { return FOperation; }
  void SetOperation(TModOperation AValue) { FOperation = AValue; }

 private:
  TOVLShortCircuit* FOriginalShortCircuit = nullptr;
  TModOperation FOperation = opNone;
};

// The editor's working list of short circuits, in list order.
using TShortCircuitModList = std::vector<std::unique_ptr<TShortCircuitMod>>;

// The working copy among AList whose object AShortCircuit is; none when it is not one of them.
TShortCircuitMod* OVLFindShortCircuitMod(const TShortCircuitModList& AList,
                                         const TOVLShortCircuit* AShortCircuit);

class TFuncCardMod final : public TOVLFunctionCard {
  OVL_CLASS(TFuncCardMod)
 public:
  TFuncCardMod() = default;
  // A copy of every field of ASource (none: an empty card), which becomes the counterpart; opNone. The
  // culpability entries are copies of the source's.
  explicit TFuncCardMod(TOVLFunctionCard* ASource);

  // The counterpart takes the values of this copy (nothing without one).
  void ApplyChanges();
  // opNone becomes opUpdate; the other operations stay.
  void MarkModified();

  TOVLFunctionCard* GetOriginalFuncCard() const { return FOriginalFuncCard; }
  void SetOriginalFuncCard(TOVLFunctionCard* AValue) { FOriginalFuncCard = AValue; }
  TModOperation GetOperation() const { return FOperation; }
  void SetOperation(TModOperation AValue) { FOperation = AValue; }

 private:
  TOVLFunctionCard* FOriginalFuncCard = nullptr;
  TModOperation FOperation = opNone;
};

using TFuncCardModList = std::vector<std::unique_ptr<TFuncCardMod>>;
