#pragma once

// The storing import of one object with everything it brings along: one transaction on the data access
// service's connection, or a savepoint in the batch the list import keeps open, the books' additions and
// deletions journaled,
// and the objects and import items it changes remembered, so that a failure anywhere puts all of it
// back. The first import begins it; the imports of dependencies inside join it.
//
//   TOVLImportSession::TScope scope;            // begins, or joins the active one
//   scope->RememberItem(item);  scope->RememberObject(counterpart);
//   ...;
//   scope.Commit();                             // only the outermost commits
//
// Window thread only.

#include "EventCards/OVLCardSaveScopeU.h"

#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class TBaseClassifierItem;
class TOVLImportItem;

class TOVLImportSession final {
 public:
  class TScope final {
   public:
    TScope();
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    TOVLImportSession* operator->() const { return FSession; }
    bool IsOutermost() const { return FOwned != nullptr; }
    void Commit();

   private:
    std::unique_ptr<TOVLImportSession> FOwned;
    TOVLImportSession* FSession = nullptr;
    TOVLImportSession* FPrevious = nullptr;
  };

  TOVLImportSession() : FScope(TOVLCardSaveScope::TMode::ImportPart) {}
  TOVLImportSession(const TOVLImportSession&) = delete;
  TOVLImportSession& operator=(const TOVLImportSession&) = delete;

  // The session of this thread's running import, none outside one.
  static TOVLImportSession* Active();

  // The item's status, counterpart, messages, flags and decisions, and its children's decisions; once.
  void RememberItem(TOVLImportItem& AnItem);
  // The object's values and ID (an event card with its lists and sub-cards); once.
  void RememberObject(TBaseClassifierItem* AnObject);
  // Runs on failure, newest first, before the books are put back.
  void OnRollback(std::function<void()> AnUndo) { FScope.OnRollback(std::move(AnUndo)); }
  // Runs once the outermost import has committed, in order (memory changes a rollback could not undo).
  void OnCommit(std::function<void()> AnAction) { FCommitted.push_back(std::move(AnAction)); }

 private:
  friend class TScope;
  TOVLCardSaveScope FScope;
  QSet<const void*> FRemembered;
  std::vector<std::function<void()>> FCommitted;
};
