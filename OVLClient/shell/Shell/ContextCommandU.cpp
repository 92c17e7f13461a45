#include "Shell/ContextCommandU.h"

#include <algorithm>
#include <stdexcept>

const QUuid CActionIDGroup(QStringLiteral("{3EFCF5ED-F9D9-4187-BDF5-3E63D4AADC10}"));
const QUuid CActionIDUnassigned(QStringLiteral("{07E9FD54-838B-407A-A6F1-8CA5C906D000}"));

bool IsActionIDUnassigned(const QUuid& AnID) { return AnID == CActionIDUnassigned; }

// ---- TCustomContextCommand ---------------------------------------------------------------------------

TCustomContextCommand::TCustomContextCommand(TCustomContextCommandGroup* AParent) {
  if (AParent) AParent->InsertItem(AParent->GetItemCount(), std::unique_ptr<TCustomContextCommand>(this));
}

TCustomContextCommand::~TCustomContextCommand() {
  DoDestroy();
  // A parent that frees its children has released the pointer and cleared FParent first.
  if (FParent) (void)FParent->RemoveItem(this).release();
}

void TCustomContextCommand::DoDestroy() {
  if (FOnDestroy) FOnDestroy(this);
}

bool TCustomContextCommand::DoShortCutIs(const QKeySequence& AShortCut) const {
  return !AShortCut.isEmpty() && AShortCut == FShortCut;
}

bool TCustomContextCommand::ActionIDIs(const QUuid& AnID, TCustomContextCommand*& AnItem) {
  AnItem = ActionID() == AnID ? this : nullptr;
  return AnItem != nullptr;
}

bool TCustomContextCommand::ActionIDIs(const QUuid& AnID) {
  TCustomContextCommand* item = nullptr;
  return ActionIDIs(AnID, item);
}

bool TCustomContextCommand::ShortCutIs(const QKeySequence& AShortCut, TCustomContextCommand*& AnItem) {
  AnItem = DoShortCutIs(AShortCut) ? this : nullptr;
  return AnItem != nullptr;
}

bool TCustomContextCommand::ShortCutIs(const QKeySequence& AShortCut) {
  TCustomContextCommand* item = nullptr;
  return ShortCutIs(AShortCut, item);
}

int TCustomContextCommand::GetIndex() const {
  int index = -1;
  if (FParent) FParent->FindCommand(this, index);
  return index;
}

void TCustomContextCommand::SetIndex(int AValue) {
  if (!FParent) return;
  const int index = std::clamp(AValue, 0, FParent->GetItemCount() - 1);
  const int current = GetIndex();
  if (index != current) FParent->MoveItem(current, index);
}

void TCustomContextCommand::SetParent(TCustomContextCommandGroup* AGroup) {
  if (AGroup == FParent) return;
  std::unique_ptr<TCustomContextCommand> self;
  if (FParent)
    self = FParent->RemoveItem(this);
  else
    self.reset(this);
  if (AGroup)
    AGroup->InsertItem(AGroup->GetItemCount(), std::move(self));
  else
    (void)self.release();  // a root again: nobody owns it but its creator
}

// ---- TCustomContextCommandGroup ----------------------------------------------------------------------

TCustomContextCommandGroup::TCustomContextCommandGroup(TCustomContextCommandGroup* AParent)
    : TCustomContextCommand(AParent) {}

TCustomContextCommandGroup::~TCustomContextCommandGroup() { Clear(); }

bool TCustomContextCommandGroup::ActionIDIs(const QUuid& AnID, TCustomContextCommand*& AnItem) {
  if (TCustomContextCommand::ActionIDIs(AnID, AnItem)) return true;
  for (const auto& child : FItems)
    if (child->ActionIDIs(AnID, AnItem)) return true;
  AnItem = nullptr;
  return false;
}

bool TCustomContextCommandGroup::ShortCutIs(const QKeySequence& AShortCut, TCustomContextCommand*& AnItem) {
  if (TCustomContextCommand::ShortCutIs(AShortCut, AnItem)) return true;
  for (const auto& child : FItems)
    if (child->ShortCutIs(AShortCut, AnItem)) return true;
  AnItem = nullptr;
  return false;
}

TCustomContextCommand* TCustomContextCommandGroup::DoCreateCommand(const TFactory& AFactory, int AData,
                                                                   bool ABeginGroup, int AnOrder) {
  if (!AFactory) throw std::logic_error("TCustomContextCommandGroup.CreateCommandGroup: AClass = nil");
  std::unique_ptr<TCustomContextCommand> command = AFactory();
  TCustomContextCommand* result = command.get();
  InsertItem(GetItemCount(), std::move(command));
  result->FOrder = AnOrder;
  result->FBeginGroup = ABeginGroup;
  result->FData = AData;
  result->DoInitialize(AData);
  return result;
}

int TCustomContextCommandGroup::CalculateMaxOrder() const {
  int result = 0;
  for (const auto& child : FItems) result = std::max(result, child->FOrder);
  return result;
}

void TCustomContextCommandGroup::ExecuteDefault() {
  if (TCustomContextCommand* command = GetDefault()) command->Execute();
}

void TCustomContextCommandGroup::Clear() {
  while (!FItems.empty()) {
    std::unique_ptr<TCustomContextCommand> child = std::move(FItems.back());
    FItems.pop_back();
    child->FParent = nullptr;
  }
}

bool TCustomContextCommandGroup::FindCommand(const TCustomContextCommand* ACommand, int& AnIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == ACommand) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  AnIndex = -1;
  return false;
}

bool TCustomContextCommandGroup::FindCommand(const QUuid& AnID, TCustomContextCommand*& ACommand) const {
  ACommand = nullptr;
  if (IsActionIDUnassigned(AnID)) return false;
  for (const auto& child : FItems)
    if (child->ActionIDIs(AnID, ACommand)) return true;
  return false;
}

bool TCustomContextCommandGroup::FindCommand(const QKeySequence& AShortCut,
                                             TCustomContextCommand*& ACommand) const {
  ACommand = nullptr;
  if (AShortCut.isEmpty()) return false;
  for (const auto& child : FItems)
    if (child->ShortCutIs(AShortCut, ACommand)) return true;
  return false;
}

bool TCustomContextCommandGroup::FindDefault(int& AnIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->IsDefault()) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  AnIndex = -1;
  return false;
}

TCustomContextCommand* TCustomContextCommandGroup::GetDefault() const {
  int index = -1;
  return FindDefault(index) ? GetItem(index) : nullptr;
}

void TCustomContextCommandGroup::InsertItem(int AnIndex, std::unique_ptr<TCustomContextCommand> ACommand) {
  ACommand->FParent = this;
  FItems.insert(FItems.begin() + std::clamp(AnIndex, 0, GetItemCount()), std::move(ACommand));
}

void TCustomContextCommandGroup::MoveItem(int AFromIndex, int AToIndex) {
  std::unique_ptr<TCustomContextCommand> command = std::move(FItems.at(static_cast<size_t>(AFromIndex)));
  FItems.erase(FItems.begin() + AFromIndex);
  FItems.insert(FItems.begin() + AToIndex, std::move(command));
}

std::unique_ptr<TCustomContextCommand> TCustomContextCommandGroup::RemoveItem(
    TCustomContextCommand* ACommand) {
  int index = -1;
  if (!FindCommand(ACommand, index)) return nullptr;
  std::unique_ptr<TCustomContextCommand> result = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  result->FParent = nullptr;
  return result;
}

// ---- TContextCommandRoot -----------------------------------------------------------------------------

void TContextCommandRoot::DoExecute(TCustomContextCommand* ACommand) {
  if (!ACommand) throw std::logic_error("TContextCommandRoot.DoExecute: AnItem = nil");
  if (ACommand->Enabled()) ACommand->Execute();
}

bool TContextCommandRoot::ExecuteByActionID(const QUuid& AnID) {
  TCustomContextCommand* command = nullptr;
  if (!FindCommand(AnID, command)) return false;
  DoExecute(command);
  return true;
}
