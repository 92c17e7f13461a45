/*
 * Carries out the toolbar actions of the events page with the help of shared routines for editing,
 * copying, deleting and re-listing cards. An action finds the active page, takes its card from the
 * focused or selected rows, runs the modal editor or a database operation, and then has the page
 * list its cards again. Edit locks bracket the work on stored cards and are given back on the
 * normal and the exceptional path alike. New and copied cards enter their book before the editor
 * opens, so a card that is not kept has to be taken out again afterwards.
 */
#include "EventScreens/OVLEventCardClassifierUICommandsU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "DAL/OVLDALU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "EventCards/OVLCardModsU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardEdValueFormU.h"
#include "OVLUndoControllerU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLPopupFormControllerU.h"

#include "platform/widgets/OVLGridView.h"

#include <QBuffer>

#include <optional>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEventCardUIHelper, TCustomUIHelper)

namespace {

// The card editor itself, modal, without an owner.
class TCardEditor final : public IOVLEventCardEditor {
 public:
  TCardEditor(TOVLEventCard* AnEventCard, bool ACopyAttachmentsMode, bool AForCreateNew)
      : FForm(nullptr, AnEventCard, ACopyAttachmentsMode, AForCreateNew) {}
  void SetCanEditCard(bool AValue) override { FForm.SetCanEditCard(AValue); }
  void RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill) override {
    FForm.RegisterFuncCard(AFill);
  }
  int ShowModal() override { return FForm.exec(); }
  bool WasApplied() const override { return FForm.WasApplied(); }

 private:
  TOVLEventCardEdValueForm FForm;
};

// A function-local static is built on first use, so setting the factory does not depend on the
// order of static initialisation. While it is empty, OVLCreateEventCardEditor builds a
// TCardEditor.
TOVLEventCardEditorFactory& EditorFactory() {
  static TOVLEventCardEditorFactory factory;
  return factory;
}

TOVLCopyEquipmentSelector& EquipmentSelector() {
  static TOVLCopyEquipmentSelector selector;
  return selector;
}

TOVLEventCardClassifierForm* EventsPage() {
  // Yields null without a page controller and also when the active page is of another class.
  // Callers test the result or pass it to a helper that accepts null.
  if (!TOVLPageFormController::HasInstance()) return nullptr;
  return dynamic_cast<TOVLEventCardClassifierForm*>(OVLPageFormController()->GetActivePage());
}

void RefreshCommands() {
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->RefreshCommands();
}

// The item of the page's focused row: a card, a function card or none.
TBaseClassifierItem* SelectedItem(TOVLEventCardClassifierForm* APage) {
  // APage is dereferenced unchecked, so callers rule out null first. The item comes back as a
  // plain pointer that the caller does not own.
  const std::shared_ptr<ISelectionData> selection = APage->GetSelection();
  return selection ? selection->GetItem() : nullptr;
}

TOVLEventCard* SelectedEventCard(TOVLEventCardClassifierForm* APage) {
  // A focused function card casts to null here, which disables the commands that need an event
  // card while the detail grid supplies the selection.
  return APage ? ObjectCast<TOVLEventCard>(SelectedItem(APage)) : nullptr;
}

bool IsEventCardSelected() { return SelectedEventCard(EventsPage()) != nullptr; }

// The master grid is not repainted while the list is rebuilt.
class TGridUpdateScope final {
 public:
  explicit TGridUpdateScope(TOVLEventCardClassifierForm* APage) : FGrid(APage->grdViewEventCard) {
    // The state found is remembered instead of assuming true: a scope opened inside another finds
    // updates off and leaves them off, and painting returns when the outer one ends. The page must
    // outlive the scope, because the destructor uses its grid.
    FWasEnabled = FGrid->updatesEnabled();
    FGrid->setUpdatesEnabled(false);
  }
  ~TGridUpdateScope() { FGrid->setUpdatesEnabled(FWasEnabled); }
  TGridUpdateScope(const TGridUpdateScope&) = delete;
  TGridUpdateScope& operator=(const TGridUpdateScope&) = delete;

 private:
  TOVLGridView* FGrid;
  bool FWasEnabled;
};

// Both filter data of the page, whether switched on or not. An extended filter without criteria hides
// nothing on the page, so it hides nothing here either.
bool PassesFilters(const TOVLEventCardClassifierForm& APage, const TOVLEventCard* ACard) {
  if (!APage.FFilterData->DoFilterEventCard(ACard)) return false;
  if (APage.FExtendedFilterData->IsEmpty()) return true;
  // The call needs a list to fill; only its yes or no counts here, and the list is dropped.
  QList<int> shown;
  return APage.FExtendedFilterData->DoFilterEventCard(ACard, shown);
}

// An editor that saved a new or copied card may have locked it; the lock goes with the editor.
void ReleaseOwnLock(int AnEventCardID) {
  // An ID of 0 means the card has no row yet, so there is no lock to delete.
  if (AnEventCardID > 0) TOVLEventCardLocksManager::DeleteLock(AnEventCardID);
}

void ReleaseOwnLockQuietly(int AnEventCardID) {
  // Meant for catch blocks: an error escaping from here would take the place of the one about to
  // be rethrown.
  try {
    ReleaseOwnLock(AnEventCardID);
  } catch (...) {
    // the error already on its way matters more; an unreleased lock goes stale
  }
}

struct TEditorOutcome {
  int Result = 0;
  bool Applied = false;
  // "Применить" followed by Close gives Result 8 with Applied true and counts as kept; Cancel
  // without "Применить" gives 2 with false and does not.
  bool Kept() const { return Result == COVLEditorResultOk || Applied; }
};

// Runs the editor of a new or copied card. A card the editor did not keep leaves the books again (and
// the database, when "Применить" had saved it before a failure), and the page lists the book as it is
// then; the card's lock goes in every case.
TEditorOutcome RunNewCardEditor(TOVLEventCardClassifierForm* APage, TOVLEventCard* ACard,
                                bool ACopyAttachmentsMode,
                                const std::function<void(IOVLEventCardEditor&)>& APrepare = {}) {
  const auto showBook = [APage] {
    TGridUpdateScope update(APage);
    APage->ApplyFilter();
  };
  TEditorOutcome outcome;
  try {
    // The editor lives inside the try block, so it is destroyed before the lock is released and
    // before DeleteCardItems frees the card it refers to.
    std::unique_ptr<IOVLEventCardEditor> editor = OVLCreateEventCardEditor(ACard, ACopyAttachmentsMode, true);
    if (APrepare) APrepare(*editor);
    outcome.Result = editor->ShowModal();
    outcome.Applied = editor->WasApplied();
  } catch (...) {
    // The ID is read now and not before the editor ran: a card that went in with ID 0 may have
    // been stored meanwhile and have an ID, and a lock, of its own.
    ReleaseOwnLockQuietly(ACard->GetID());
    if (ACard->GetID() <= 0) ACard->DeleteCardItems();  // never saved: leaves the books only
    showBook();
    throw;
  }
  ReleaseOwnLock(ACard->GetID());
  if (!outcome.Kept()) {
    // The card is freed here, so after an outcome that is not Kept() the caller must not touch
    // ACard. Both callers test Kept() first.
    ACard->DeleteCardItems();
    showBook();
  }
  return outcome;
}

// Device and complex cards keep culpability entries of their own: the copy's are new rows.
void MakeEntriesNew(TOVLBaseEstimatedCard* ACard) {
  // The entries are collected first because the card's own list is about to be replaced. The IDs
  // are then cleared on the entries the card holds after the replacement, not on the pointers
  // gathered before it.
  QList<TBaseClassifierItem*> entries;
  for (TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities()) entries << entry;
  ACard->ReplaceStaffCulpabilities(entries);
  for (TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities()) {
    entry->SetID(0);
    entry->SetMasterKeyID(0);
  }
}

// Clones every item of ASource into its book and into AList, as items of ACopy that are not saved yet.
template <class T>
void CopyCardList(const TOVLCardList<T>& ASource, TOVLCardList<T>& AList, TOVLEventCard* ACopy,
                  const std::function<void(const T& AFrom, T& ATo)>& AnAdjust = {}) {
  // Emptied first, so that AList ends up with the copies made below and nothing else.
  AList.Clear();
  for (T* item : ASource) {
    if (!item) continue;
    std::unique_ptr<TBaseClassifierItem> clone = item->Clone();
    auto* copy = static_cast<T*>(clone.get());
    // ID, event card and the adjustment are all set before the book receives the clone, so the
    // book is not handed an item that still carries the source's ID. The raw pointer stays usable
    // after the move because the book then owns the object.
    copy->SetID(0);
    copy->SetEventCard(ACopy);
    if (AnAdjust) AnAdjust(*item, *copy);
    TBaseClassifier* book = item->GetClassifier();
    if (book)
      book->AddItem(std::move(clone));
    else
      continue;  // a sub-card outside every book has nothing to copy into
    AList.Add(copy);
  }
}

bool SameItem(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  // Two nulls match, one null does not. Otherwise the ID decides, so two objects standing for the
  // same row count as equal.
  if (!ALeft || !ARight) return ALeft == ARight;
  return ALeft->GetID() == ARight->GetID();
}

// The copy's short circuit that stands for ASource's: same form, place and count.
TOVLShortCircuit* MatchingShortCircuit(const TOVLEventCard& ACopy, const TOVLShortCircuit& ASource) {
  // With several equal circuits the first one wins. Null means no counterpart, and the copied
  // function card is then left without a short circuit.
  for (TOVLShortCircuit* circuit : ACopy.GetShortCircuits())
    if (SameItem(circuit->GetShortCircuitForm(), ASource.GetShortCircuitForm()) &&
        SameItem(circuit->GetShortCircuitPlace(), ASource.GetShortCircuitPlace()) &&
        circuit->GetShortCircuitCount() == ASource.GetShortCircuitCount())
      return circuit;
  return nullptr;
}

// Deletes one card under its own lock; false when another client holds the lock.
bool DeleteLockedCard(TOVLEventCard* ACard, TAggregateUndoItem& AnAggregate) {
  // Taken before the deletion, since the card is freed by it and the lock still has to be released
  // by ID.
  const int id = ACard->GetID();
  if (id > 0 && !TOVLEventCardLocksManager::TryOpenEventCard(id)) {
    OVLShowInfoMessage(OVLLockedEventCardName(ACard) + u" доступно только для просмотра"_s);
    return false;
  }
  // The undo record is built while the card still exists. It joins the aggregate only after the
  // deletion succeeded, so a failed deletion leaves nothing to undo for this card.
  auto record = std::make_unique<TEventCardDeleteUndoItem>(ACard);
  try {
    ACard->DeleteCardItems();  // one transaction; frees the card
  } catch (...) {
    ReleaseOwnLockQuietly(id);
    throw;
  }
  AnAggregate.Add(std::move(record));
  ReleaseOwnLock(id);
  ClassifierItemDeleteDialogService()->UpdateLinkedItemsView();
  return true;
}

}  // namespace

// --- shared routines

void OVLSetEventCardEditorFactory(TOVLEventCardEditorFactory AFactory) {
  EditorFactory() = std::move(AFactory);
}

std::unique_ptr<IOVLEventCardEditor> OVLCreateEventCardEditor(TOVLEventCard* AnEventCard,
                                                              bool ACopyAttachmentsMode, bool AForCreateNew) {
  if (!EditorFactory())
    return std::make_unique<TCardEditor>(AnEventCard, ACopyAttachmentsMode, AForCreateNew);
  std::unique_ptr<IOVLEventCardEditor> editor =
      EditorFactory()(AnEventCard, ACopyAttachmentsMode, AForCreateNew);
  // A factory that returns null is turned into an exception, which lets the callers use the editor
  // without a check.
  if (!editor) throw EAssertionFailed(u"Редактор событий не создан"_s);
  return editor;
}

void OVLSetCopyEquipmentSelector(TOVLCopyEquipmentSelector ASelector) {
  EquipmentSelector() = std::move(ASelector);
}

QString OVLLockedEventCardName(const TOVLEventCard* AnEventCard) {
  return Format(u"Событие №%d от %s"_s,
                {AnEventCard->GetID(), AnEventCard->GetTimestamp().ToString(u"HH:mm dd.MM.yyyy"_s)});
}

void OVLApplyEventCardFilter(TOVLEventCardClassifierForm* APage, const TOVLEventCard* AnEventCard) {
  if (!APage) return;
  TGridUpdateScope update(APage);
  // Without a card, or with one that both filters let through, listing again is enough and the
  // user's filters stay as they are. Switching them off is kept for a card that would otherwise be
  // hidden.
  if (!AnEventCard || PassesFilters(*APage, AnEventCard)) {
    APage->ApplyFilter();
    return;
  }
  TOVLPageFormController* controller = OVLPageFormController();
  if (TCustomFilterForm* filter = controller->GetActiveFilterPage()) {
    filter->TurnFilterOff();
    filter->TurnFilterIndicator(false);
  }
  if (auto* extended =
          dynamic_cast<TOVLEventCardExtendedFilterForm*>(controller->GetActiveExtendedFilterPage()))
    extended->TurnVisualFilterOff();
  // A page hosted without its panels still has to list the card.
  if (APage->FFilterData->GetEnabled() || APage->FExtendedFilterData->GetEnabled()) {
    APage->FFilterData->SetEnabled(false);
    APage->FExtendedFilterData->SetEnabled(false);
    APage->ApplyFilter();
  }
}

int OVLEditEventCard(TOVLEventCard* AnEventCard) {
  // The ID is kept in a local so that the lock taken below is released for the same card on both
  // exits. When canEdit is false the lock belongs to someone else and must not be deleted.
  const int id = AnEventCard->GetID();
  const bool canEdit = TOVLEventCardLocksManager::TryOpenEventCard(id);
  if (!canEdit && OVLYesNoMessage(u"%s доступно только для просмотра. Открыть?"_s,
                                  {OVLLockedEventCardName(AnEventCard)}) != OVLIdYes)
    return 0;
  int result = 0;
  try {
    std::unique_ptr<IOVLEventCardEditor> editor = OVLCreateEventCardEditor(AnEventCard, false, false);
    editor->SetCanEditCard(canEdit);
    result = editor->ShowModal();
  } catch (...) {
    if (canEdit) ReleaseOwnLockQuietly(id);
    throw;
  }
  if (canEdit) ReleaseOwnLock(id);
  return result;
}

TOVLEventCard* OVLCopyEventCard(const TOVLEventCard& ASource, TOVLPrimaryEquipment* AnEquipment) {
  TBaseClassifier* book = ASource.GetClassifier();
  if (!book) throw EAssertionFailed(u"Копируемое событие не принадлежит справочнику"_s);
  // Until AddItem the unique_ptr owns the clone and frees it on an exception. From then on the
  // book owns it, which is why the try block with DeleteCardItems starts right after that call.
  // The copy gets a new GUID, ID 0 and an empty external number so that it does not pass for the
  // source.
  std::unique_ptr<TBaseClassifierItem> clone = ASource.Clone();
  auto* copy = static_cast<TOVLEventCard*>(clone.get());
  copy->SetGUID(QUuid::createUuid());
  copy->SetPrimaryEquipment(AnEquipment);
  copy->SetRepeatedActionProcessed(ASource.GetRepeatedActionProcessed());
  copy->SetID(0);
  copy->SetExternalNumber({});
  book->AddItem(std::move(clone));

  try {
    const auto newEntries = [](const auto&, auto& ATo) { MakeEntriesNew(&ATo); };
    CopyCardList<TOVLSecondEquipmentCard>(ASource.GetSecondEquipmentCards(), copy->GetSecondEquipmentCards(),
                                          copy, newEntries);
    CopyCardList<TOVLSecondEquipmentTypeCard>(ASource.GetSecondEquipmentTypeCards(),
                                              copy->GetSecondEquipmentTypeCards(), copy, newEntries);
    CopyCardList<TOVLShortCircuit>(ASource.GetShortCircuits(), copy->GetShortCircuits(), copy);
    CopyCardList<TOVLEventCardAttachment>(
        ASource.GetAttachments(), copy->GetAttachments(), copy,
        [](const TOVLEventCardAttachment& AFrom, TOVLEventCardAttachment& ATo) {
          // A saved attachment's content lives in the database only.
          if (AFrom.GetID() > 0) {
            // The content of a stored attachment is streamed into memory, because the copy has no
            // row to read it from. An unsaved one already holds its bytes, which are taken over
            // directly.
            QByteArray content;
            QBuffer buffer(&content);
            buffer.open(QIODevice::WriteOnly);
            TOVLEventCardAttachment::SaveToStream(AFrom, buffer);
            buffer.close();
            ATo.SetAttachment(content);
          } else if (AFrom.HasAttachment()) {
            ATo.SetAttachment(AFrom.GetAttachment());
          }
          ATo.SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
        });
  } catch (...) {
    copy->DeleteCardItems();  // not saved: leaves the books only
    throw;
  }
  return copy;
}

void OVLDeleteEventCards(const QList<TOVLEventCard*>& ACards) {
  auto aggregate = std::make_unique<TAggregateUndoItem>();
  const auto push = [&aggregate] {
    // Nothing goes on the undo stack when all cards were skipped as locked.
    if (aggregate->GetCount() > 0) OVLUndoController()->AddAggregateUndoItem(std::move(aggregate));
  };
  try {
    // The card list follows the book once at the end: told card by card, it re-reads every row each time.
    std::optional<TBaseClassifier::TResetScope> reset;
    // The scope ends with the try block, before push() runs, on both the normal and the
    // exceptional path.
    if (auto* book = ClassifiersController()->Get<TOVLEventCards>()) reset.emplace(*book);
    for (TOVLEventCard* card : ACards) DeleteLockedCard(card, *aggregate);
  } catch (...) {
    // The cards deleted so far stay deleted; their undo goes on the stack all the same.
    push();
    throw;
  }
  push();
}

// --- commands

void TOVLEventCardCreateNewItemCommand::DoInitialize(int AParam) {
  // The base runs first so that the shortcut set here is the one that stays.
  TOVLHSimpleClassifierCreateNewCommand::DoInitialize(AParam);
  FShortCut = QKeySequence(Qt::Key_Insert);
}

bool TOVLEventCardCreateNewItemCommand::Enabled() const {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return false;
  TBaseClassifierItem* item = SelectedItem(page);
  // Creating works with nothing focused or with an event card focused, but not with a function
  // card.
  return !item || ObjectCast<TOVLEventCard>(item);
}

void TOVLEventCardCreateNewItemCommand::Execute() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page || !page->GetClassifier()) return;
  auto* card = static_cast<TOVLEventCard*>(page->GetClassifier()->Add());
  if (RunNewCardEditor(page, card, false).Kept()) OVLApplyEventCardFilter(page, card);
  RefreshCommands();
}

bool TOVLEventCardDeleteItemCommand::Enabled() const { return IsEventCardSelected(); }

void TOVLEventCardDeleteItemCommand::Execute() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  // Works on all selected rows of the active grid, while Enabled looks at the focused row alone.
  const std::unique_ptr<TOVLBaseItemList<TOVLEventCard>> selection = page->GetMultiSelection();
  QList<TOVLEventCard*> cards;
  QList<TBaseClassifierItem*> items;
  for (TOVLEventCard* card : *selection) {
    cards << card;
    items << card;
  }
  if (cards.isEmpty()) return;
  if (!ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(items)) return;
  const auto showRest = [page] {
    // By now the pointers in cards, items and selection dangle for the deleted cards, so nothing
    // here reads them. The page is listed anew first and then loses focus and selection.
    TGridUpdateScope update(page);
    page->ApplyFilter();
    page->Select(nullptr, nullptr, true, 0);
    RefreshCommands();
  };
  try {
    OVLDeleteEventCards(cards);
  } catch (...) {
    // The cards deleted before the failure are gone: the list must not show them.
    showRest();
    throw;
  }
  showRest();
}

void TOVLEventCardEditItemCommand::DoInitialize(int) {
  FCaption = u"Просмотр"_s;
  FShortCut = QKeySequence(Qt::Key_Return);
}

bool TOVLEventCardEditItemCommand::Enabled() const { return IsEventCardSelected(); }

void TOVLEventCardEditItemCommand::Execute() {
  TOVLEventCardClassifierForm* page = EventsPage();
  TOVLEventCard* card = SelectedEventCard(page);
  if (!card) return;
  const int result = OVLEditEventCard(card);
  if (result == 0) return;
  {
    TGridUpdateScope update(page);
    // After Cancel or Close the filters are not asked, and the card's sub-cards are listed again.
    // After OK a card that no longer passes takes the other branch, where re-filtering drops it
    // from the grid.
    if (result == COVLEditorResultCancel || result == COVLEditorResultClose || PassesFilters(*page, card))
      page->UpdateDataWithUpdateUI();
    else
      page->ApplyFilter();
  }
  RefreshCommands();
}

void TOVLEventCardCopyItemCommand::DoInitialize(int) {
  FCaption = u"Копировать"_s;
  FShortCut = QKeySequence(Qt::CTRL | Qt::Key_D);
}

bool TOVLEventCardCopyItemCommand::Enabled() const { return IsEventCardSelected(); }

void TOVLEventCardCopyItemCommand::Execute() {
  TOVLEventCardClassifierForm* page = EventsPage();
  TOVLEventCard* source = SelectedEventCard(page);
  if (!source) return;
  // The choice starts from the source's equipment and is made before anything is copied, so
  // cancelling leaves no trace in the books.
  TOVLPrimaryEquipment* equipment = source->GetPrimaryEquipment();
  bool chosen = false;
  if (EquipmentSelector()) {
    chosen = EquipmentSelector()(equipment);
  } else {
    TBaseClassifierItem* energyObject = nullptr;
    chosen = OVLPopupFormController()->SelectPrimaryEquipmentEx(equipment, energyObject,
                                                                cifoSelectFirstAnotherParentItem);
  }
  if (!chosen) return;
  TOVLEventCard* copy = OVLCopyEventCard(*source, equipment);
  // OVLCopyEventCard leaves function cards out; they enter through the editor as unsaved working
  // copies instead. The outer lambda may refer to this list because RunNewCardEditor calls it
  // before returning.
  const QList<TOVLFunctionCard*> functionCards = source->GetFunctionCards().Items();
  const TEditorOutcome outcome =
      RunNewCardEditor(page, copy, true, [copy, &functionCards](IOVLEventCardEditor& AnEditor) {
        for (TOVLFunctionCard* functionCard : functionCards)
          AnEditor.RegisterFuncCard([copy, functionCard](TFuncCardMod* AWorkingCopy) {
            AWorkingCopy->TOVLFunctionCard::Assign(*functionCard);
            // A new card of the copy: its own row and its own culpability entries, never the source's.
            AWorkingCopy->SetID(0);
            AWorkingCopy->SetEventCard(copy);
            MakeEntriesNew(AWorkingCopy);
            if (const TOVLShortCircuit* circuit = AWorkingCopy->GetShortCircuit())
              AWorkingCopy->SetShortCircuit(MatchingShortCircuit(*copy, *circuit));
          });
      });
  if (outcome.Kept()) {
    if (auto* circuits = ClassifiersController()->Get<TOVLShortCircuits>()) circuits->Update();
    OVLApplyEventCardFilter(page, copy);
  }
  RefreshCommands();
}

void TOVLEventCardUndoCommand::DoInitialize(int AParam) {
  TOVLHSimpleClassifierUndoCommand::DoInitialize(AParam);
  FShortCut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

void TOVLEventCardUndoCommand::Execute() {
  TBaseClassifierItem* restored = OVLUndoController()->UndoLastAction();
  OnAfterUndo(restored);
  // If the undone action gave back no event card, null is passed and the page is merely filtered
  // again.
  OVLApplyEventCardFilter(EventsPage(), ObjectCast<TOVLEventCard>(restored));
  RefreshCommands();
}

void TOVLEventCardReloadCommand::DoInitialize(int) {
  FCaption = u"Обновить"_s;
  FHint = u"Обновить данные справочников"_s;
  FShortCut = QKeySequence(Qt::CTRL | Qt::Key_R);
}

void TOVLEventCardReloadCommand::Execute() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  // The books are read again from the database before the filter picks the cards to show.
  page->UpdateData(true);
  page->ApplyFilter();
  RefreshCommands();
}

// --- set

void TOVLEventCardUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  // The context argument is ignored, so the same six commands are created for any context.
  ARoot->CreateCommand<TOVLEventCardCreateNewItemCommand>();
  ARoot->CreateCommand<TOVLEventCardDeleteItemCommand>();
  ARoot->CreateCommand<TOVLEventCardEditItemCommand>();
  ARoot->CreateCommand<TOVLEventCardCopyItemCommand>();
  ARoot->CreateCommand<TOVLEventCardUndoCommand>();
  ARoot->CreateCommand<TOVLEventCardReloadCommand>();
}
