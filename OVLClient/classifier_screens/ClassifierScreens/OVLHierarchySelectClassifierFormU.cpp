/*
 * Puts a popup check tree into a dialog panel and lets the user confirm or cancel the ticked
 * items. The selection lives in the popup: both the getter and the OK button read it from there.
 * Two popup classes stand behind one pointer, the plain check tree and a variant that holds one
 * tick at a time. The constructor fills and clears the tree before it listens for changes, and the
 * destructor detaches it before the panel goes.
 */
#include "ClassifierScreens/OVLHierarchySelectClassifierFormU.h"

#include "Common/OVLExceptionsU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A check tree in which a tick replaces the previous one: no branch mode, no "select all".
class TSingleCheckTreeList final : public TOVLPopupCheckTreeList {
 public:
  TSingleCheckTreeList(TBaseHierarchyClassifier* ATree, TShouldCopyPredicate AFilter)
      : TOVLPopupCheckTreeList(nullptr, ATree, std::move(AFilter), {}, {}) {
    SetTreeSelectionMode(tsmSingleItem);
    TopToolbar()->hide();
    if (auto* selectAll = findChild<QToolButton*>(u"btnSelectAll"_s)) selectAll->hide();
  }
  // The button is hidden, and with an empty body a call from elsewhere does nothing either, which
  // keeps the limit of one item.
  void SelectAllClick() override {}

 protected:
  // With A ticked, a tick on B is cut down to B alone before the base class handles it. Clearing a
  // tick leaves the item out of the selection, so the replacement is skipped and the selection can
  // become empty.
  void NodeTicked(THierarchyViewItem* AViewItem) override {
    if (TBaseClassifierItem* item = AViewItem ? AViewItem->GetClassifierItem() : nullptr;
        item && GetSelectedItems()->ContainsItem(item))
      DataSource()->SetSelection({item});
    TOVLPopupCheckTreeList::NodeTicked(AViewItem);
  }
};

}  // namespace

TOVLHierarchySelectClassifierForm::TOVLHierarchySelectClassifierForm(QWidget* AOwner, bool ASingleSelection,
                                                                     const TOVLItemFilter& AFilter,
                                                                     TClass AClassifierClass,
                                                                     const QString& ACaption)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      FSingleSelection(ASingleSelection) {
  // A missing book and one that is not a tree both end as null here. The throw comes before FPopup
  // is created; the destructor, which dereferences FPopup, does not run for a constructor that
  // throws.
  auto* tree = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(AClassifierClass));
  if (!tree) throw Exception(u"Недопустимое приведение типа"_s);
  setObjectName(u"OVLHierarchySelectClassifierForm"_s);
  setWindowTitle(ACaption);
  resize(320, 379);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 0);
  layout->setSpacing(0);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(u"pnlClient"_s);
  layout->addWidget(pnlClient, 1);
  layout->addSpacing(9);
  auto* buttons = new QWidget(this);
  buttons->setFixedHeight(31);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 5, 3);
  row->addStretch(1);
  btnOK = new QPushButton(u"OK"_s, buttons);
  btnOK->setObjectName(u"btnOK"_s);
  btnOK->setMinimumSize(78, 25);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(u"Отмена"_s, buttons);
  btnCancel->setObjectName(u"btnCancel"_s);
  btnCancel->setMinimumSize(80, 25);
  btnCancel->setAutoDefault(false);
  row->addWidget(btnOK);
  row->addWidget(btnCancel);
  layout->addWidget(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  TShouldCopyPredicate filter;
  if (AFilter) filter = [AFilter](TBaseHierarchyClassifierItem* AnItem) { return AFilter(AnItem); };
  if (ASingleSelection)
    FPopup = std::make_unique<TSingleCheckTreeList>(tree, std::move(filter));
  else
    FPopup = std::make_unique<TOVLPopupCheckTreeList>(nullptr, tree, std::move(filter),
                                                      QList<TBaseClassifier*>{}, TIsRelatedPredicate{});
  FPopup->AttachToPanel(pnlClient);
  FPopup->UpdateControlNoChange();  // fills the tree with every item ticked
  // The order matters: the fill ticks everything, so the ticks are cleared after it, and the
  // handler is attached when that is done. The direct call then sets OK for the empty selection.
  FPopup->ClearSelection();
  FPopup->SetOnChange([this](TOVLPopup*) { UpdateOkButton(); });
  UpdateOkButton();
}

// Detaches while pnlClient still exists. FPopup is destroyed after this body, the panel later with
// the QDialog base.
TOVLHierarchySelectClassifierForm::~TOVLHierarchySelectClassifierForm() { FPopup->DetachFromPanel(); }

const TOVLBaseItemList<TBaseClassifierItem>& TOVLHierarchySelectClassifierForm::GetSelectedItems() const {
  return *FPopup->GetSelectedItems();
}

void TOVLHierarchySelectClassifierForm::SetSelectedItems(
    const TOVLBaseItemList<TBaseClassifierItem>& AnItems) {
  if (FSingleSelection && AnItems.GetCount() > 1) {
    TOVLBaseItemList<TBaseClassifierItem> first;
    first.AddItem(AnItems.GetItem(0));
    FPopup->SetSelectedItems(&first);
  } else {
    FPopup->SetSelectedItems(&AnItems);
  }
  // Called directly so that OK is right whether or not the popup reports a selection set from
  // code.
  UpdateOkButton();
}

void TOVLHierarchySelectClassifierForm::UpdateOkButton() {
  btnOK->setEnabled(!FPopup->GetSelectedItems()->IsEmpty());
}

void TOVLHierarchySelectClassifierForm::changeEvent(QEvent* AEvent) {
  // The event arrives on gaining and on losing activation; the second test gives the tree the
  // focus on gaining it.
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow()) FPopup->TreeList()->setFocus();
  QDialog::changeEvent(AEvent);
}
