#pragma once

// Toolbar commands as objects. A command set (TCustomUIHelper, UIHelperU.h) builds a tree of commands
// under a root each time a page is activated; the page-form controller lays the tree out as toolbar
// buttons and drop-downs and links every button to its command's action ID (TCommandUIController).
//
//   class TOVLDeleteCommand final : public TCustomContextCommand {
//    public:
//     using TCustomContextCommand::TCustomContextCommand;
//     QUuid ActionID() const override { return KDeleteActionID; }
//     bool Enabled() const override { return page->HasSelection(); }
//     void Execute() override { page->DeleteSelected(); }
//    protected:
//     void DoInitialize(int) override { FCaption = u"Удалить"_s; FShortCut = QKeySequence(Qt::Key_Delete); }
//   };
//   root->CreateCommand<TOVLDeleteCommand>();                    // appended, DoInitialize(0) run
//   auto* more = root->CreateCommandGroup<TOVLExportGroup>();    // a drop-down
//   more->CreateCommand<TOVLExportToExcelCommand>();
//   root->ExecuteByActionID(KDeleteActionID);                    // runs it unless it is disabled
//
// A group owns its children; destroying a command detaches it from its group. Window thread only.

#include <QKeySequence>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

class TCustomContextCommandGroup;

// The action ID of every command group, and the ID that no lookup ever finds.
extern const QUuid CActionIDGroup;
extern const QUuid CActionIDUnassigned;
bool IsActionIDUnassigned(const QUuid& AnID);

class TCustomContextCommand {
 public:
  // Attaches the command at the end of AParent's children (none: a root).
  explicit TCustomContextCommand(TCustomContextCommandGroup* AParent = nullptr);
  virtual ~TCustomContextCommand();
  TCustomContextCommand(const TCustomContextCommand&) = delete;
  TCustomContextCommand& operator=(const TCustomContextCommand&) = delete;

  virtual QString GetCaption() const { return FCaption; }
  virtual bool GetIsMultiSelection() const { return false; }
  virtual void SetCaption(const QString& AValue) { FCaption = AValue; }
  virtual bool Checkable() const { return false; }
  virtual bool Checked() const { return false; }
  virtual bool CloseSubMenuOnClick() const { return true; }
  virtual int GroupIndex() const { return 0; }
  virtual int PaintStyle() const { return 0; }
  virtual QUuid ActionID() const = 0;
  // The command itself when its own ID is AnID.
  virtual bool ActionIDIs(const QUuid& AnID, TCustomContextCommand*& AnItem);
  bool ActionIDIs(const QUuid& AnID);
  virtual bool ShortCutIs(const QKeySequence& AShortCut, TCustomContextCommand*& AnItem);
  bool ShortCutIs(const QKeySequence& AShortCut);
  virtual void Execute() {}
  virtual void Refresh(int AParam) { DoInitialize(AParam); }
  virtual bool Enabled() const { return true; }
  virtual bool IsCustom() const { return IsDynamicallyCreated(); }
  virtual bool IsDefault() const { return false; }
  virtual bool IsDynamicallyCreated() const { return false; }
  virtual bool IsMultiSelectable() const { return false; }
  virtual bool IsOrderable() const { return FOrder != -1; }
  // The image resource name; names beginning "png_" are PNG images.
  virtual QString ResourceID() const { return {}; }
  virtual bool Visible() const { return true; }

  QString GetHint() const { return FHint; }
  QKeySequence GetShortCut() const { return FShortCut; }
  bool GetBeginGroup() const { return FBeginGroup; }
  int GetOrder() const { return FOrder; }
  int GetData() const { return FData; }
  TCustomContextCommandGroup* GetParent() const { return FParent; }
  // Position in the parent, -1 without one.
  int GetIndex() const;
  // Moves the command inside its parent, clamped to the first and last position.
  void SetIndex(int AValue);
  // Leaves the old parent and is appended to the new one; the same parent changes nothing.
  void SetParent(TCustomContextCommandGroup* AGroup);
  // Fired first when the command is destroyed.
  std::function<void(TCustomContextCommand*)> FOnDestroy;

 protected:
  virtual void DoDestroy();
  // Descendants set caption, hint, shortcut and the like here.
  virtual void DoInitialize(int AParam) { (void)AParam; }
  // Shortcut "none" (an empty sequence) never matches.
  virtual bool DoShortCutIs(const QKeySequence& AShortCut) const;

  bool FBeginGroup = false;
  QString FCaption;
  QString FHint;
  int FData = 0;
  int FOrder = -1;
  QKeySequence FShortCut;

 private:
  friend class TCustomContextCommandGroup;
  TCustomContextCommandGroup* FParent = nullptr;
};

class TCustomContextCommandGroup : public TCustomContextCommand {
 public:
  explicit TCustomContextCommandGroup(TCustomContextCommandGroup* AParent = nullptr);
  ~TCustomContextCommandGroup() override;

  QUuid ActionID() const override { return CActionIDGroup; }
  // The group itself first, then each child in order, descending into groups; the first match wins.
  bool ActionIDIs(const QUuid& AnID, TCustomContextCommand*& AnItem) override;
  bool ShortCutIs(const QKeySequence& AShortCut, TCustomContextCommand*& AnItem) override;
  using TCustomContextCommand::ActionIDIs;
  using TCustomContextCommand::ShortCutIs;

  using TFactory = std::function<std::unique_ptr<TCustomContextCommand>()>;
  // A new child made by AFactory (it must not attach itself), appended, with order and group break set
  // and DoInitialize(AData) run.
  virtual TCustomContextCommand* DoCreateCommand(const TFactory& AFactory, int AData, bool ABeginGroup,
                                                 int AnOrder);
  // The largest order of the children, at least 0.
  virtual int CalculateMaxOrder() const;
  // Runs the first child that says it is the default one.
  virtual void ExecuteDefault();

  template <class T>
  T* CreateCommand(int AData = 0, bool ABeginGroup = false, int AnOrder = -1) {
    static_assert(std::is_base_of_v<TCustomContextCommand, T>);
    return static_cast<T*>(
        DoCreateCommand([] { return std::make_unique<T>(); }, AData, ABeginGroup, AnOrder));
  }
  template <class T>
  T* CreateCommandGroup(int AData = 0, bool ABeginGroup = false, int AnOrder = -1) {
    static_assert(std::is_base_of_v<TCustomContextCommandGroup, T>);
    return CreateCommand<T>(AData, ABeginGroup, AnOrder);
  }

  // Frees the children, last first.
  void Clear();
  bool FindCommand(const TCustomContextCommand* ACommand, int& AnIndex) const;
  // Depth first over the children; never finds the unassigned ID.
  bool FindCommand(const QUuid& AnID, TCustomContextCommand*& ACommand) const;
  // Never finds the empty shortcut.
  bool FindCommand(const QKeySequence& AShortCut, TCustomContextCommand*& ACommand) const;
  bool FindDefault(int& AnIndex) const;
  TCustomContextCommand* GetDefault() const;
  TCustomContextCommand* GetItem(int AnIndex) const { return FItems.at(static_cast<size_t>(AnIndex)).get(); }
  int GetItemCount() const { return static_cast<int>(FItems.size()); }
  void InsertItem(int AnIndex, std::unique_ptr<TCustomContextCommand> ACommand);
  void MoveItem(int AFromIndex, int AToIndex);
  // Takes the command out without freeing it.
  std::unique_ptr<TCustomContextCommand> RemoveItem(TCustomContextCommand* ACommand);

 private:
  friend class TCustomContextCommand;
  std::vector<std::unique_ptr<TCustomContextCommand>> FItems;
};

// The root of one toolbar's command tree.
class TContextCommandRoot : public TCustomContextCommandGroup {
 public:
  TContextCommandRoot() : TCustomContextCommandGroup(nullptr) {}
  // Runs the command unless it is disabled: a disabled command never runs, from a button, a drop-down
  // item or a shortcut alike.
  virtual void DoExecute(TCustomContextCommand* ACommand);
  // Whether a command with that ID is in the tree.
  virtual bool ExecuteByActionID(const QUuid& AnID);
};
