#pragma once

// The toolbar of the events page: create, view or edit, copy, delete and undo event cards, reload them.
// Editing is guarded by the card's edit lock in the database; the editor is reached through one factory,
// which tests replace with a scripted one:
//
//   OVLSetEventCardEditorFactory([](TOVLEventCard* ACard, bool ACopyMode, bool AForCreateNew) {
//     return std::make_unique<TMyScriptedEditor>(ACard);             // answers OK, Cancel or Close
//   });
//   OVLPageFormController()->ExecuteCommandByActionID(COVLEventCardEditItemActionID);
//   OVLSetEventCardEditorFactory({});                                 // the card editor again
//
// Commands act on the active events page; on any other page they do nothing. Window thread only.

#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Shell/UIHelperU.h"

#include <QUuid>

#include <functional>
#include <memory>

class TFuncCardMod;
class TOVLEventCardClassifierForm;
class TOVLPrimaryEquipment;

inline const QUuid COVLEventCardCreateNewActionID{QStringLiteral("{B953253B-F2F6-4933-AD86-E58B946D5D00}")};
inline const QUuid COVLEventCardDeleteActionID{QStringLiteral("{FEC6E104-9661-4BC0-8E6A-1A0D2A1E7A2E}")};
inline const QUuid COVLEventCardEditItemActionID{QStringLiteral("{85BF9A6D-AC8B-49D1-AB3C-BB24E14EA7F7}")};
inline const QUuid COVLEventCardCopyItemActionID{QStringLiteral("{84BC70D2-5684-4B02-9AAA-B26BD472D6A9}")};
inline const QUuid COVLEventCardReloadActionID{QStringLiteral("{964AAD27-77A7-4F44-9F89-646F2169E4C7}")};

// The modal results of the card editor that the commands read.
constexpr int COVLEditorResultOk = 1;
constexpr int COVLEditorResultCancel = 2;
constexpr int COVLEditorResultClose = 8;

// One open card editor as the commands drive it.
class IOVLEventCardEditor {
 public:
  virtual ~IOVLEventCardEditor() = default;
  // False: the card is shown read-only and nothing is saved.
  virtual void SetCanEditCard(bool AValue) = 0;
  // AFill fills one new function-card working copy of the editor.
  virtual void RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill) = 0;
  // Shows the editor modally; OK, Cancel or Close.
  virtual int ShowModal() = 0;
  // Whether the user saved with "Применить" before the editor closed.
  virtual bool WasApplied() const = 0;
};

// Makes the editor for a card: the card, the copy-attachments mode and the for-create-new flag.
using TOVLEventCardEditorFactory = std::function<std::unique_ptr<IOVLEventCardEditor>(
    TOVLEventCard* AnEventCard, bool ACopyAttachmentsMode, bool AForCreateNew)>;
// None puts the card editor back.
void OVLSetEventCardEditorFactory(TOVLEventCardEditorFactory AFactory);
std::unique_ptr<IOVLEventCardEditor> OVLCreateEventCardEditor(TOVLEventCard* AnEventCard,
                                                              bool ACopyAttachmentsMode, bool AForCreateNew);

// Chooses the primary equipment of a copy, starting from AnEquipment; false when the user cancelled.
using TOVLCopyEquipmentSelector = std::function<bool(TOVLPrimaryEquipment*& AnEquipment)>;
// None puts the shell's primary-equipment dialog back.
void OVLSetCopyEquipmentSelector(TOVLCopyEquipmentSelector ASelector);

// "Событие №7 от 10:15 01.02.2020": how messages about a locked card name it.
QString OVLLockedEventCardName(const TOVLEventCard* AnEventCard);

// After a card was created, copied or restored: the page re-filters when the card passes both its
// filters, else both filter panels are switched off so that the card is listed.
void OVLApplyEventCardFilter(TOVLEventCardClassifierForm* APage, const TOVLEventCard* AnEventCard);

// Opens the card in the editor: the edit lock is taken first, a card locked elsewhere is offered
// read-only, and the lock taken is deleted when the editor has closed, whatever happened. The modal
// result, or 0 when the user declined the read-only view.
int OVLEditEventCard(TOVLEventCard* AnEventCard);

// A copy of ASource in the event card book, with copies of its device and complex cards, short circuits
// and attachments (their content read from the database) in their books, on AnEquipment; never saved.
TOVLEventCard* OVLCopyEventCard(const TOVLEventCard& ASource, TOVLPrimaryEquipment* AnEquipment);

// Deletes the cards one by one, each in its own transaction and under its own edit lock; a card locked
// elsewhere is skipped with a message. The deleted cards' records go on the undo stack as one, also when a
// database error stops the run (the error then goes on to the caller).
void OVLDeleteEventCards(const QList<TOVLEventCard*>& ACards);

class TOVLEventCardCreateNewItemCommand final : public TOVLHSimpleClassifierCreateNewCommand {
 public:
  QUuid ActionID() const override { return COVLEventCardCreateNewActionID; }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLEventCardDeleteItemCommand final : public TOVLHSimpleClassifierDeleteItemCommand {
 public:
  QUuid ActionID() const override { return COVLEventCardDeleteActionID; }
  bool Enabled() const override;
  void Execute() override;
};

class TOVLEventCardEditItemCommand final : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLEventCardEditItemActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EDIT_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLEventCardCopyItemCommand final : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLEventCardCopyItemActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_COPY_16X16"); }
  bool Enabled() const override;
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLEventCardUndoCommand final : public TOVLHSimpleClassifierUndoCommand {
 public:
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLEventCardReloadCommand final : public TCustomContextCommand {
 public:
  QUuid ActionID() const override { return COVLEventCardReloadActionID; }
  QString ResourceID() const override { return QStringLiteral("PNG_IDB_RELOAD_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLEventCardUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLEventCardUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass() { return TOVLEventCards::ClassInfo(); }
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
