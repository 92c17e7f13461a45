#pragma once

// The bases of every page, side panel and navigation group. Each names the model class it serves (as a
// rule a reference-book class); the page-form controller pairs a page with the filter, extended-filter
// and edit-values forms registered for the same class.
//
// Class-level answers are static members that a page hides; registration captures them:
//
//   class TOVLVoltagePageForm final : public TCustomGridPageForm {
//     OVL_CLASS(TOVLVoltagePageForm)
//    public:
//     static TClass ServicedClass() { return TOVLVoltageClassifier::ClassInfo(); }
//     static QString GetName() { return u"Уровни напряжения"_s; }
//     static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
//     static QString ResourceID() { return u"IDB_VOLTAGE_32X32"_s; }
//     static int SortOrder() { return 4; }
//     TOVLVoltagePageForm() { auto* grid = new TOVLGridView(this); ... }   // a grid of its own
//   };
//   OVL_DEFINE_CLASS(TOVLVoltagePageForm, TCustomGridPageForm)
//
//   void RegisterClassifierScreens() {                          // the library's ordered registration
//     TCustomPageForm::Register<TOVLVoltagePageForm>();
//     TCustomEditValuesForm::Register<TOVLVoltageEditValuesForm>();
//     TCustomUIHelper::Register<TOVLVoltageUIHelper>();
//   }
//
// Instances are created by the controller, once per hosting context, and freed with it. Window thread
// only.

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLClassInfoU.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TBaseHierarchyClassifierItem;
class TBaseNameHierarchyClassifierItem;
class TCustomPageForm;
class TBasePageFormGroup;
class TCustomFilterForm;
class TCustomExtendedFilterForm;
class TCustomEditValuesForm;
class TOVLEditFormWidthKeeper;
class TOVLGridView;
class TOVLTreeList;
class QAbstractItemModel;

// What registration knows of a page class without an instance.
struct TPageFormClass {
  TClass Class = nullptr;
  TClass ServicedClass = nullptr;
  QString Name;
  TClass GroupClass = nullptr;
  bool IsEditing = true;
  QString ResourceID;
  int SortOrder = 0;
  std::function<TCustomPageForm*()> Create;
};
using TPageFormClassRef = const TPageFormClass*;

// What registration knows of a side-form class (filter, extended filter, edit values).
template <class TForm>
struct TServicedFormClass {
  TClass Class = nullptr;
  TClass ServicedClass = nullptr;
  std::function<TForm*()> Create;
};

struct TPageFormGroupClass {
  TClass Class = nullptr;
  QString Name;
  int SortIndex = 0;
  std::function<TBasePageFormGroup*(int AnID)> Create;
};
using TPageFormGroupClassRef = const TPageFormGroupClass*;

// The selected item of a page and its ancestors as the tree shows them, nearest first (empty for a grid).
class ISelectionData {
 public:
  virtual ~ISelectionData() = default;
  virtual TBaseClassifierItem* GetItem() const = 0;
  virtual const QList<TBaseClassifierItem*>& GetParents() const = 0;
};
class ISelectionViewState : public ISelectionData {
 public:
  // Rows between the item and the top of the visible part of the view.
  virtual int GetNodeTop() const = 0;
};
std::shared_ptr<ISelectionData> CreateSelectionData(TBaseClassifierItem* AnItem,
                                                    const QList<TBaseClassifierItem*>& AParents = {});
std::shared_ptr<ISelectionViewState> CreateSelectionViewState(
    int ANodeTop, TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& AParents = {});

class TBaseServicedForm : public QWidget, public TObject {
  OVL_CLASS(TBaseServicedForm)
 public:
  explicit TBaseServicedForm(QWidget* AParent = nullptr);
  static TClass ServicedClass() { return TObject::ClassInfo(); }
  // The serviced class of this instance's registered class.
  TClass GetServicedClass() const { return FServicedClass; }
  void SetServicedClass(TClass AValue) { FServicedClass = AValue; }

 private:
  TClass FServicedClass = nullptr;
};

class TCustomPageForm : public TBaseServicedForm {
  OVL_CLASS(TCustomPageForm)
 public:
  static constexpr int KDefaultSortOrder = 2147483547;

  explicit TCustomPageForm(QWidget* AParent = nullptr);

  static QString GetName() { return {}; }
  static TClass GetPageFormGroupClass() { return nullptr; }
  static bool IsEditing() { return true; }
  static QString ResourceID() { return {}; }
  static int SortOrder() { return KDefaultSortOrder; }

  // Refresh the controls from the data in memory.
  virtual void UpdateUI() {}
  // (Re)load the page data; from the database only when AReloadFromDatabase.
  virtual void UpdateData(bool AReloadFromDatabase) { (void)AReloadFromDatabase; }
  virtual void UpdateDataWithUpdateUI() {}
  // Each time an activation has shown the page.
  virtual void OnOpenFromMainMenu() {}
  // Showing this page may change reference books, so the event card list rebuilds when shown next
  // (reference-book pages and the import page answer true).
  virtual bool IsClassifierChangingPage() const { return false; }
  // The page this one shows inside itself, which commands on the current tree act on (the export page:
  // the page of its active tab); none for an ordinary page.
  virtual TCustomPageForm* GetHostedPage() const { return nullptr; }

  bool GetDBError() const { return FDBError; }
  TPageFormClassRef PageClass() const { return FPageClass; }
  void SetPageClass(TPageFormClassRef AValue);

  template <class T>
  static TPageFormClassRef ClassOf();
  template <class T>
  static void Register();
  static void Unregister(TClass APageClass);

 protected:
  // Runs AProc only when AReloadFromDatabase; an error of it sets FDBError and is swallowed.
  void DoUpdateData(bool AReloadFromDatabase, const std::function<void()>& AProc);

  bool FDBError = false;

 private:
  TPageFormClassRef FPageClass = nullptr;
};

// A page over one reference book: ClassifiersController()->Get(GetServicedClass()).
class TCustomClassifierPageForm : public TCustomPageForm {
  OVL_CLASS(TCustomClassifierPageForm)
 public:
  using TCustomPageForm::TCustomPageForm;
  bool IsClassifierChangingPage() const override { return true; }
  // Focus the row or node of AnItem; AParentItem helps pages that show an item under several parents;
  // ARaiseEvent false keeps the view's focus-changed signal back.
  virtual void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, bool ARaiseEvent,
                      int AFindOptions) = 0;
  virtual std::shared_ptr<ISelectionData> GetSelection() = 0;
  void Select(TBaseClassifierItem* AnItem) { Select(AnItem, nullptr, true, 0); }
  // The navigation service opened the page for AnItem (none: the book no longer holds it): selects it
  // without the focus-changed signal. The events page refreshes first and selects the card; complex
  // pages also show the item in their edit-values form.
  virtual void NavigateTo(TBaseClassifierItem* AnItem) { Select(AnItem, nullptr, false, 0); }
  TBaseClassifier* GetClassifier() const;
};

// A page with a grid (its first TOVLGridView); record indexes are indexes into the book's items.
class TCustomGridPageForm : public TCustomClassifierPageForm {
  OVL_CLASS(TCustomGridPageForm)
 public:
  using TCustomClassifierPageForm::TCustomClassifierPageForm;
  ~TCustomGridPageForm() override;
  TOVLGridView* GetGridView() const;
  void UpdateUI() override;
  void UpdateData(bool AReloadFromDatabase) override;
  void OnOpenFromMainMenu() override;
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, bool ARaiseEvent,
              int AFindOptions) override;
  std::shared_ptr<ISelectionData> GetSelection() override;
  using TCustomClassifierPageForm::Select;
  // Records of the selected rows; false without a grid or a selection.
  bool TryGetSelectedItems(QList<int>& AList) const;
  // Whether the grid's Delete key deletes (through the page's delete command); some books keep it off.
  virtual bool IsDeleteKeyEnabled() const { return true; }

 protected:
  // The create hook: restores the grid's layout. Pages call it once their grid exists.
  void RestoreLayout();

 private:
  bool FLayoutRestored = false;
};

// A page with a tree list (its first TOVLTreeList) over a tree data source whose record handle is the item.
class TCustomTreeListPageForm : public TCustomClassifierPageForm {
  OVL_CLASS(TCustomTreeListPageForm)
 public:
  using TCustomClassifierPageForm::TCustomClassifierPageForm;
  ~TCustomTreeListPageForm() override;
  TOVLTreeList* GetTreeView() const;
  // The item of a node of the data source; none for no node.
  virtual TBaseClassifierItem* GetClassifierItem(const QModelIndex& ANode) const;
  void UpdateUI() override;
  void UpdateData(bool AReloadFromDatabase) override;
  void OnOpenFromMainMenu() override;
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, bool ARaiseEvent,
              int AFindOptions) override;
  std::shared_ptr<ISelectionData> GetSelection() override;
  using TCustomClassifierPageForm::Select;
  bool HasSelectedNode() const;
  // Every node starts expanded, then opens as the user last left it, for the whole run.
  void ExpandTreeView();

 protected:
  // The create hook: restores the layout and starts remembering the expand state. Pages call it once
  // their tree exists.
  virtual void AttachTreeView();

 private:
  bool FAttached = false;
};

// The data source of a page's view announces that its data changed (a reset); other models are left.
void OVLAnnounceDataChange(QAbstractItemModel* ASource);

// Focus ANode (none: clear the selection); ARaiseEvent false keeps FocusedNodeChanged back.
void SelectTreeListNode(TOVLTreeList* ATree, const QModelIndex& ANode, bool ARaiseEvent, bool AFocusTree);

// A tree page whose items move under another item by dragging, after a question, with one undo record.
class TCustomTreeListDragDropPageForm : public TCustomTreeListPageForm {
  OVL_CLASS(TCustomTreeListDragDropPageForm)
 public:
  using TCustomTreeListPageForm::TCustomTreeListPageForm;
  // Whether AnItem may move under ANewParent (none: to the root).
  virtual bool IsCanDragDrop(TBaseClassifierItem* AnItem, TBaseClassifierItem* ANewParent);
  // The drop test: not onto itself or its parent, not into its own subtree, and IsCanDragDrop.
  bool IsDragDropAccepted(const QModelIndex& ADragged, const QModelIndex& ATarget);
  // The move of a drop: asks, then moves AnItem under ATarget (none: to the root) with one undo
  // record and saves it. True when it moved.
  bool MoveItem(TBaseHierarchyClassifierItem* AnItem, TBaseHierarchyClassifierItem* ATarget);

 protected:
  void AttachTreeView() override;
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  QPersistentModelIndex FDraggedNode;
  bool FUserChangeSort = false;
};

class TCustomExtendedFilterForm : public TBaseServicedForm {
  OVL_CLASS(TCustomExtendedFilterForm)
 public:
  using TBaseServicedForm::TBaseServicedForm;
  template <class T>
  static void Register();
  static void UnRegister(TClass AClass);
};

// The filter panel base is in "Shell/CustomFilterFormU.h".

// The side form that shows and edits the selected item. Its width is kept in ClientSettings.ini under
// its class name. A form that handles message 1224 re-reads its controls from its current selection.
class TCustomEditValuesForm : public TBaseServicedForm {
  OVL_CLASS(TCustomEditValuesForm)
 public:
  explicit TCustomEditValuesForm(QWidget* AParent = nullptr);
  virtual void UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) = 0;
  void RaiseOnFormResult(int ACode);
  // The width the form opens at and is stored with: the design or stored width until the user sizes
  // its panel.
  int KeptWidth() const;
  void SetKeptWidth(int AWidth);
  std::function<void(TCustomEditValuesForm*, int)> FOnFormResult;
  template <class T>
  static void Register();
  static void UnRegister(TClass AClass);

 protected:
  // The width is restored now and stored when the form is destroyed; forms call it once sized.
  void KeepWidth();

 private:
  TOVLEditFormWidthKeeper* FWidthKeeper = nullptr;
};

class TBasePageFormGroup : public TObject {
  OVL_CLASS(TBasePageFormGroup)
 public:
  explicit TBasePageFormGroup(int AnID) : FID(AnID) {}
  static QString GetName() { return {}; }
  static int SortIndex() { return 0; }
  int GetID() const { return FID; }
  template <class T>
  static void Register();
  static void UnRegister(TClass AClass);

 private:
  int FID;
};

class TOVLEventsPageFormGroup final : public TBasePageFormGroup {
  OVL_CLASS(TOVLEventsPageFormGroup)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName();
  static int SortIndex() { return 0; }
};
class TOVLReportsPageFormGroup final : public TBasePageFormGroup {
  OVL_CLASS(TOVLReportsPageFormGroup)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName();
  static int SortIndex() { return 1; }
};
class TOVLClassifiersPageFormGroup final : public TBasePageFormGroup {
  OVL_CLASS(TOVLClassifiersPageFormGroup)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName();
  static int SortIndex() { return 2; }
};
class TOVLAdministrationPageFormGroup final : public TBasePageFormGroup {
  OVL_CLASS(TOVLAdministrationPageFormGroup)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName();
  static int SortIndex() { return 3; }
};

// ---- registration ------------------------------------------------------------------------------------

void OVLRegisterPageClass(TPageFormClassRef AClass);
void OVLRegisterGroupClass(TPageFormGroupClassRef AClass);
void OVLRegisterFilterFormClass(const TServicedFormClass<TCustomFilterForm>* AClass);
void OVLRegisterExtendedFilterFormClass(const TServicedFormClass<TCustomExtendedFilterForm>* AClass);
void OVLRegisterEditValuesFormClass(const TServicedFormClass<TCustomEditValuesForm>* AClass);

template <class T>
TPageFormClassRef TCustomPageForm::ClassOf() {
  static_assert(std::is_base_of_v<TCustomPageForm, T>);
  static const TPageFormClass info{
      T::ClassInfo(), T::ServicedClass(), T::GetName(),   T::GetPageFormGroupClass(),
      T::IsEditing(), T::ResourceID(),    T::SortOrder(), [] { return new T(); }};
  return &info;
}

template <class T>
void TCustomPageForm::Register() {
  OVLRegisterPageClass(ClassOf<T>());
}

template <class TForm, class T>
const TServicedFormClass<TForm>* OVLServicedFormClassOf() {
  static const TServicedFormClass<TForm> info{T::ClassInfo(), T::ServicedClass(), [] { return new T(); }};
  return &info;
}

template <class T>
void TCustomExtendedFilterForm::Register() {
  OVLRegisterExtendedFilterFormClass(OVLServicedFormClassOf<TCustomExtendedFilterForm, T>());
}
template <class T>
void TCustomEditValuesForm::Register() {
  OVLRegisterEditValuesFormClass(OVLServicedFormClassOf<TCustomEditValuesForm, T>());
}

template <class T>
void TBasePageFormGroup::Register() {
  static const TPageFormGroupClass info{T::ClassInfo(), T::GetName(), T::SortIndex(),
                                        [](int AnID) { return new T(AnID); }};
  OVLRegisterGroupClass(&info);
}
