#include "Shell/Popup/OVLPopupGridFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int KItemRole = Qt::UserRole + 1;
constexpr int KEmptyRole = Qt::UserRole + 2;

TBaseClassifierItem* NodeItem(const QTreeWidgetItem* ANode) {
  return static_cast<TBaseClassifierItem*>(ANode->data(0, KItemRole).value<void*>());
}

QToolButton* NewBookButton(QWidget* AParent) {
  QToolButton* button =
      OVLNewPopupButton(AParent, QStringLiteral("btnClassifierPopup"), QStringLiteral("Открыть справочник"),
                        QStringLiteral("document-open"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

// Power systems, enterprises and organisations carry their images; other items none.
QIcon NodeImage(const TBaseClassifierItem* AnItem) {
  if (const auto* system = ObjectCast<TOVLTESNEnterprise>(AnItem))
    return TOVLImages::Icon(system->GetIsEnterprise() ? QStringLiteral("CLASSIFIER_ENTERPRISE")
                                                      : QStringLiteral("CLASSIFIER_TES"));
  if (ObjectCast<TOVLOrganization>(AnItem))
    return TOVLImages::Icon(QStringLiteral("CLASSIFIER_ORGANIZATION"));
  return {};
}

// A tree whose clicks are reported after the view has handled them, so that an expand or a collapse
// by the same click is known.
class TChoiceTree final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  std::function<void()> OnClicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    QTreeWidget::mouseReleaseEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && OnClicked) OnClicked();
  }
};
}  // namespace

// ---- grid data source
// --------------------------------------------------------------------------------------

TOVLPopupGridDataSource::TOVLPopupGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter,
                                                 TOVLItemComparison AComparer)
    : FClassifierClass(AClassifierClass),
      FComparer(std::move(AComparer)),
      FFilter(std::move(AFilter)),
      FList(std::make_unique<TOVLSelectedItems>()) {
  Q_ASSERT(AClassifierClass);
}

void TOVLPopupGridDataSource::DoFill(bool AnAllowNullFlag, const QString& ASearchText) {
  Q_ASSERT(FList);
  FSearchText = ASearchText;
  FList = std::make_unique<TOVLSelectedItems>();
  TBaseClassifier* book = ClassifiersController()->Get(FClassifierClass);
  Q_ASSERT(book);
  OVLGetItemListFiltered(
      book,
      [this](TBaseClassifierItem* AnItem) {
        if (FFilter && !FFilter(AnItem)) return false;
        if (FSearchText.isEmpty()) return true;
        const QString text = FDisplayFullItemName ? OVLGetDisplayFullText(AnItem) : OVLGetDisplayText(AnItem);
        return text.contains(FSearchText, Qt::CaseInsensitive);
      },
      *FList);
  OVLSortItemList(*FList, FComparer);
  // An active search never offers the empty choice.
  if (AnAllowNullFlag && FSearchText.isEmpty()) FList->InsertItem(0, nullptr);
}

QString TOVLPopupGridDataSource::GetText(int ARow) const {
  TBaseClassifierItem* item = FList->GetItem(ARow);
  return FDisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item);
}

// ---- grid ------------------------------------------------------------------------------------------------

TOVLPopupGrid::TOVLPopupGrid(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter,
                             bool AnAllowNullFlag, TOVLItemComparison AComparer, bool AClassifierPopupVisible,
                             bool ADontClearSelectedItemOnMouseDown)
    : TOVLPopup(AnOwner),
      FDataSource(std::make_unique<TOVLPopupGridDataSource>(AClassifierClass, std::move(AFilter),
                                                            std::move(AComparer))),
      FAllowNullFlag(AnAllowNullFlag),
      FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FClassifierPopupVisible(AClassifierPopupVisible),
      FDontClearSelectedItemOnMouseDown(ADontClearSelectedItemOnMouseDown) {
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  grdDataView = new QTreeWidget(this);
  grdDataView->setObjectName(QStringLiteral("grdDataView"));
  grdDataView->setHeaderHidden(true);
  grdDataView->setRootIsDecorated(false);
  grdDataView->setUniformRowHeights(true);
  grdDataView->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDataView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDataView->setMouseTracking(true);
  grdDataView->viewport()->installEventFilter(this);
  layout->addWidget(grdDataView, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  edtSearch->installEventFilter(this);
  grdDataView->installEventFilter(this);
  layout->addWidget(edtSearch);
  btnClassifierPopup = NewBookButton(this);
  btnClassifierPopup->setVisible(false);
  layout->addWidget(btnClassifierPopup);
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& AText) {
    FSearchText = AText.trimmed();
    Fill();
  });
  connect(btnClassifierPopup, &QToolButton::clicked, this, [this] {
    ShowClassifierPage(FDataSource->ClassifierClass(), GetSelectedItem(), FIsActiveViewItemForPageForm);
  });
}

TOVLPopupGrid::~TOVLPopupGrid() = default;

void TOVLPopupGrid::Fill() {
  FDataSource->DoFill(FAllowNullFlag, FSearchText);
  FHighlightedRecordIndex = -1;
  grdDataView->setUpdatesEnabled(false);
  grdDataView->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(FDataSource->GetRecordCount());
  for (int i = 0; i < FDataSource->GetRecordCount(); ++i) {
    auto* row = new QTreeWidgetItem(QStringList{FDataSource->GetText(i)});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    rows.append(row);
  }
  grdDataView->addTopLevelItems(rows);
  grdDataView->setUpdatesEnabled(true);
}

void TOVLPopupGrid::SetSelectedItem(TBaseClassifierItem* AnItem) {
  grdDataView->setCurrentItem(nullptr);
  FSelectedItems->Clear();
  if (AnItem || FAllowNullFlag) {
    const int row = FDataSource->IndexOf(AnItem);
    if (row >= 0) grdDataView->setCurrentItem(grdDataView->topLevelItem(row));
    FSelectedItems->AddItem(AnItem);
  }
  UpdateEditText();
}

void TOVLPopupGrid::ClearSelection() {
  grdDataView->setCurrentItem(nullptr);
  FSelectedItems->Clear();
  UpdateEditText();
}

void TOVLPopupGrid::UpdateControl() {
  TBaseClassifierItem* chosen = GetSelectedItem();
  const bool hadChoice = !FSelectedItems->IsEmpty();
  FSelectedItems->Clear();
  grdDataView->setCurrentItem(nullptr);
  Fill();
  // A choice that no longer passes the filter becomes an empty one.
  if (hadChoice && (FDataSource->IndexOf(chosen) >= 0 || !chosen))
    SetSelectedItem(chosen);
  else
    SetSelectedItem(nullptr);
  btnClassifierPopup->setVisible(FClassifierPopupVisible);
}

void TOVLPopupGrid::UpdateData() {
  TBaseClassifierItem* current =
      grdDataView->currentItem()
          ? FDataSource->GetItem(grdDataView->indexOfTopLevelItem(grdDataView->currentItem()))
          : nullptr;
  Fill();
  const int row = FDataSource->IndexOf(current);
  if (current && row >= 0) grdDataView->setCurrentItem(grdDataView->topLevelItem(row));
}

void TOVLPopupGrid::ResetControl() { edtSearch->clear(); }

void TOVLPopupGrid::SetDisplayFullItemName(bool AValue) {
  FDataSource->SetDisplayFullItemName(AValue);
  UpdateData();
}

void TOVLPopupGrid::Choose(TBaseClassifierItem* AnItem, bool AnyRow) {
  if (!FDontClearSelectedItemOnMouseDown || AnyRow) {
    FSelectedItems->Clear();
    if (AnyRow) FSelectedItems->AddItem(AnItem);
  }
  CloseDropDown();
  UpdateEditText();
  Change();
}

void TOVLPopupGrid::SetHighlighted(int ARow) {
  if (ARow == FHighlightedRecordIndex) return;
  const QPalette palette = grdDataView->palette();
  if (QTreeWidgetItem* old = grdDataView->topLevelItem(FHighlightedRecordIndex)) {
    old->setBackground(0, QBrush());
    old->setForeground(0, QBrush());
  }
  FHighlightedRecordIndex = ARow;
  if (QTreeWidgetItem* row = grdDataView->topLevelItem(ARow)) {
    row->setBackground(0, palette.brush(QPalette::Highlight));
    row->setForeground(0, palette.brush(QPalette::HighlightedText));
    if (grdDataView->currentItem() != row) grdDataView->setCurrentItem(nullptr);
  }
}

bool TOVLPopupGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == grdDataView->viewport()) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(AEvent);
      QTreeWidgetItem* row = grdDataView->itemAt(mouse->position().toPoint());
      const int index = row ? grdDataView->indexOfTopLevelItem(row) : -1;
      Choose(index >= 0 ? FDataSource->GetItem(index) : nullptr, index >= 0);
      return true;
    }
    if (AEvent->type() == QEvent::MouseMove && FAllowHotTrack) {
      QTreeWidgetItem* row = grdDataView->itemAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
      SetHighlighted(row ? grdDataView->indexOfTopLevelItem(row) : -1);
    }
  } else if (AEvent->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Return ||
              static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Enter)) {
    if (FDataSource->GetRecordCount() > 0) Choose(FDataSource->GetItem(0), true);
    return true;
  }
  return TOVLPopup::eventFilter(AWatched, AEvent);
}

// ---- tree ---------------------------------------------------------------------------------------------

TOVLPopupTreeList::TOVLPopupTreeList(QWidget* AnOwner, TClass AClassifierClass, TShouldCopyPredicate AFilter,
                                     bool AnAllowNullFlag, TOVLItemComparison AComparer,
                                     TGetDisplayValueFunc AOnGetDisplayValueFunc)
    : TOVLPopup(AnOwner),
      FClassifierClass(AClassifierClass),
      FFilter(std::move(AFilter)),
      FAllowNullFlag(AnAllowNullFlag),
      FOnGetDisplayValueFunc(std::move(AOnGetDisplayValueFunc)),
      FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FComparer(std::move(AComparer)) {
  Q_ASSERT(AClassifierClass && AClassifierClass->InheritsFrom(TBaseHierarchyClassifier::ClassInfo()));
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  auto* tree = new TChoiceTree(this);
  lstTreeList = tree;
  lstTreeList->setObjectName(QStringLiteral("lstTreeList"));
  lstTreeList->setHeaderHidden(true);
  lstTreeList->setUniformRowHeights(true);
  lstTreeList->setMouseTracking(true);
  lstTreeList->setExpandsOnDoubleClick(false);
  lstTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lstTreeList, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  btnClassifierPopup = NewBookButton(this);
  layout->addWidget(btnClassifierPopup);
  // The click that expands or collapses a node chooses nothing.
  connect(lstTreeList, &QTreeWidget::itemExpanded, this, [this] { FCanClose = false; });
  connect(lstTreeList, &QTreeWidget::itemCollapsed, this, [this] { FCanClose = false; });
  tree->OnClicked = [this] { Clicked(); };
  connect(edtSearch, &QLineEdit::textChanged, this,
          [this](const QString& AText) { OVLFilterTreeList(lstTreeList, 0, AText); });
  connect(btnClassifierPopup, &QToolButton::clicked, this,
          [this] { ShowClassifierPage(FClassifierClass, GetSelectedItem()); });
}

TOVLPopupTreeList::~TOVLPopupTreeList() = default;

QString TOVLPopupTreeList::NodeText(TBaseClassifierItem* AnItem) const {
  if (FOnGetDisplayValueFunc) {
    QVariant value;
    FOnGetDisplayValueFunc(AnItem, 0, value);
    return value.toString();
  }
  return FDisplayFullItemName ? OVLGetDisplayFullText(AnItem) : OVLGetDisplayText(AnItem);
}

void TOVLPopupTreeList::Rebuild() {
  auto* book = static_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(FClassifierClass));
  FView.Fill(book, FFilter, QString(), false, {}, {});
  lstTreeList->setUpdatesEnabled(false);
  lstTreeList->clear();
  if (FAllowNullFlag) {
    auto* empty = new QTreeWidgetItem(lstTreeList, QStringList{QStringLiteral("-")});
    empty->setData(0, KEmptyRole, true);
  }
  auto sorted = [this](QList<THierarchyViewItem*> ANodes) {
    if (FComparer)
      std::stable_sort(ANodes.begin(), ANodes.end(), [this](THierarchyViewItem* a, THierarchyViewItem* b) {
        return FComparer(a->GetClassifierItem(), b->GetClassifierItem()) < 0;
      });
    return ANodes;
  };
  std::function<void(THierarchyViewItem*, QTreeWidgetItem*)> add = [&](THierarchyViewItem* AViewItem,
                                                                       QTreeWidgetItem* AParent) {
    TBaseClassifierItem* item = AViewItem->GetClassifierItem();
    auto* node = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(lstTreeList);
    node->setText(0, NodeText(item));
    node->setData(0, KItemRole, QVariant::fromValue<void*>(item));
    node->setIcon(0, NodeImage(item));
    if (!FAllowSelectParent && AViewItem->GetCount() > 0) {
      node->setFlags(Qt::ItemIsEnabled);
      node->setForeground(0, QBrush(Qt::gray));
    }
    for (THierarchyViewItem* child : sorted(AViewItem->GetEnumerator())) add(child, node);
  };
  QList<THierarchyViewItem*> roots;
  for (int i = 0; i < FView.GetRootCount(); ++i) roots.append(FView.GetRootItem(i));
  for (THierarchyViewItem* root : sorted(roots)) add(root, nullptr);
  lstTreeList->setUpdatesEnabled(true);
}

void TOVLPopupTreeList::SetSelectedItem(TBaseClassifierItem* AnItem) {
  lstTreeList->setCurrentItem(nullptr);
  FSelectedItems->Clear();
  if (AnItem) {
    for (QTreeWidgetItemIterator it(lstTreeList); *it; ++it)
      if (NodeItem(*it) == AnItem && !(*it)->data(0, KEmptyRole).toBool()) {
        lstTreeList->scrollToItem(*it);
        lstTreeList->setCurrentItem(*it);
        break;
      }
    FSelectedItems->AddItem(AnItem);  // kept although no node shows it
  }
  UpdateEditText();
}

void TOVLPopupTreeList::ClearSelection() {
  FSelectedItems->Clear();
  lstTreeList->setCurrentItem(nullptr);
  UpdateEditText();
}

void TOVLPopupTreeList::UpdateControl() {
  TBaseClassifierItem* chosen = GetSelectedItem();
  FSelectedItems->Clear();
  lstTreeList->setCurrentItem(nullptr);
  Rebuild();
  lstTreeList->expandAll();
  FCanClose = true;
  SetSelectedItem(chosen);
}

void TOVLPopupTreeList::ResetControl() { edtSearch->clear(); }

void TOVLPopupTreeList::Clicked() {
  if (!FCanClose) {
    FCanClose = true;
    return;
  }
  FSelectedItems->Clear();
  if (QTreeWidgetItem* node = lstTreeList->currentItem()) FSelectedItems->AddItem(NodeItem(node));
  CloseDropDown();
  UpdateEditText();
}

void TOVLPopupTreeList::showEvent(QShowEvent* AEvent) {
  lstTreeList->expandAll();
  FCanClose = true;
  edtSearch->clear();
  TOVLPopup::showEvent(AEvent);
}
