#pragma once

// Records what the books gain and lose while a save of several steps runs, so that a save that fails
// half-way can put every book back as it was. While a journal is active, an item a book deletes is kept
// alive (not freed) until the journal ends:
//
//   TOVLBookJournal journal;        // active from here, on this thread
//   ...;                            // books add and delete items as usual
//   journal.Commit();               // the deleted items are freed now
//   // without Commit: added items leave their books (freed), deleted ones come back at their rows
//
// A journal begun while another is active joins the outer one. Window thread only.

#include <memory>
#include <vector>

class TBaseClassifier;
class TBaseClassifierItem;

class TOVLBookJournal final {
 public:
  TOVLBookJournal();
  ~TOVLBookJournal();
  TOVLBookJournal(const TOVLBookJournal&) = delete;
  TOVLBookJournal& operator=(const TOVLBookJournal&) = delete;

  void Commit();
  // Puts the books back now; the journal then records nothing more.
  void Rollback();

  // The journal that records the changes of this thread's books; none outside a journal.
  static TOVLBookJournal* Active();

  // Called by the books.
  void ItemAdded(TBaseClassifier* ABook, TBaseClassifierItem* AnItem);
  void ItemDeleted(TBaseClassifier* ABook, std::unique_ptr<TBaseClassifierItem> AnItem, int ARow);

 private:
  struct TEntry {
    TBaseClassifier* Book;
    TBaseClassifierItem* Added;
    std::unique_ptr<TBaseClassifierItem> Deleted;
    int Row;
  };
  void End();

  bool FOwner = false;
  bool FEnded = false;
  std::vector<TEntry> FEntries;
};
