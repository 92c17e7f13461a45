/*
 * Edits the staff culpability rows of a card in a small grid whose cells are filled from popups.
 * The base frame builds the buttons and the grid and routes clicks to virtual methods; the derived
 * frame adds the model, the controller and one popup per column. Opening a cell attaches its
 * column's popup to a temporary edit, and a choice goes through the popup's change handler
 * straight into the model, which then notifies the owner. The popups are shared by all rows of a
 * column, so each has to be released from one cell before it serves the next.
 */
#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edits a cell through the column's popup, attached to the cell's popup edit while it is open; the
// choice reaches the row at once.
class TPopupCellDelegate final : public QStyledItemDelegate {
 public:
  // Owns none of the objects it is given. The grid is its parent, and AHome is the widget the
  // popup returns to when a cell closes.
  TPopupCellDelegate(TOVLPopup* APopup, TOVLStaffCulpabilityItemModel* AModel, TOVLGridView* AGrid,
                     QWidget* AHome)
      : QStyledItemDelegate(AGrid), FPopup(APopup), FModel(AModel), FGrid(AGrid), FHome(AHome) {}

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&,
                        const QModelIndex& AIndex) const override {
    auto* edit = new TOVLPopupEdit(AParent);
    const int record = FGrid->RecordIndexOfRow(AIndex.row());
    const int column = AIndex.column();
    // The popup may still be tied to an earlier cell. Its handler is removed before
    // SetSelectedItem, so loading this cell's current item cannot write into any row.
    FPopup->DetachFromPopupEdit();
    FPopup->SetOnChange(nullptr);
    FPopup->SetSelectedItem(FModel->GetCellItem(record, column));
    FPopup->AttachToPopupEdit(edit);
    // The handler captures the record and column as they were when the editor opened, not the
    // grid's later focus. A negative record means the row maps to no record, and the choice is
    // then ignored.
    FPopup->SetOnChange([model = FModel, record, column](TOVLPopup* ASender) {
      if (record >= 0) model->SetCellItem(record, column, ASender->GetSelectedItem());
    });
    edit->SetText(FModel->GetCellText(record, column));
    return edit;
  }
  // Left empty because the change handler has already written the choice. The default version
  // would write the editor's own property into the model when the editor closes.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void destroyEditor(QWidget* AnEditor, const QModelIndex& AIndex) const override {
    // The handler goes first so that nothing done while detaching can reach the row. All of this
    // precedes the base call, which disposes of the editor the popup was attached to.
    FPopup->SetOnChange(nullptr);
    FPopup->DetachFromPopupEdit();
    // The popup stays the frame's for the next cell.
    FPopup->setParent(FHome);
    FPopup->hide();
    QStyledItemDelegate::destroyEditor(AnEditor, AIndex);
  }

 private:
  TOVLPopup* FPopup;
  TOVLStaffCulpabilityItemModel* FModel;
  TOVLGridView* FGrid;
  QWidget* FHome;
};

// One filter shared by all three popups, so the columns offer items by the same rule.
bool Offered(TBaseClassifierItem* AnItem) { return OVLIsRequirementAndActualFieldFilling(AnItem); }

}  // namespace

// ---- base frame ----------------------------------------------------------------------------------------

TframeBaseDetailClassifierGrid::TframeBaseDetailClassifierGrid(QWidget* AParent) : QWidget(AParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout();
  FAddButton = new QToolButton(this);
  FAddButton->setObjectName(QStringLiteral("btnAdd"));
  FAddButton->setText(QStringLiteral("+"));
  FAddButton->setToolTip(QStringLiteral("Добавить"));
  FDeleteButton = new QToolButton(this);
  FDeleteButton->setObjectName(QStringLiteral("btnDelete"));
  FDeleteButton->setText(QStringLiteral("−"));
  FDeleteButton->setToolTip(QStringLiteral("Удалить"));
  FTitle = new QLabel(this);
  FTitle->setObjectName(QStringLiteral("lblTitle"));
  top->addWidget(FAddButton);
  top->addWidget(FDeleteButton);
  top->addWidget(FTitle, 1);
  layout->addLayout(top);
  FGrid = new TOVLGridView(this);
  FGrid->setObjectName(QStringLiteral("gvDetails"));
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSortingEnabled(false);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(FGrid, 1);
  // The lambdas call the virtual methods at click time, when the derived frame is complete. Both
  // are pure virtual here, so this constructor must not call them itself.
  connect(FAddButton, &QToolButton::clicked, this, [this] { AddRecord(); });
  connect(FDeleteButton, &QToolButton::clicked, this, [this] { DeleteRecord(); });
}

void TframeBaseDetailClassifierGrid::SetTitle(const QString& ATitle) { FTitle->setText(ATitle); }
QString TframeBaseDetailClassifierGrid::Title() const { return FTitle->text(); }

// The grid itself stays enabled, so its rows can still be focused and scrolled; only the ways to
// open an editor are removed. The stored flag also guards AddRecord and DeleteRecord when they are
// called directly rather than through the buttons.
void TframeBaseDetailClassifierGrid::UpdateEnabledState(bool AnEnabled) {
  FEditingEnabled = AnEnabled;
  FAddButton->setEnabled(AnEnabled);
  FDeleteButton->setEnabled(AnEnabled);
  FGrid->setEditTriggers(AnEnabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
}

// ---- staff culpabilities -------------------------------------------------------------------------------

TframeStaffCulpabilitiesDetail::TframeStaffCulpabilitiesDetail(
    std::unique_ptr<TOVLBaseStaffCulpabilityController> AController, QWidget* AParent)
    : TframeBaseDetailClassifierGrid(AParent), FController(std::move(AController)) {
  SetTitle(QStringLiteral("Организационные причины"));
  // The model is built on a reference to the controller. FController is declared before FModel, so
  // it is destroyed after it; keep that order.
  FModel = std::make_unique<TOVLStaffCulpabilityItemModel>(*FController);
  // FOnChange is looked up on each change, so the owner may set, replace or clear its handler
  // after construction.
  FModel->OnChanged = [this] {
    if (FOnChange) FOnChange();
  };
  Grid()->SetDataSource(FModel.get());
  Grid()->FitColumnsToCaptions();
  Grid()->verticalHeader()->setVisible(true);

  auto* codes = new TOVLPopupTreeList(
      this, TOVLStaffCulpabilitys::ClassInfo(),
      [](TBaseHierarchyClassifierItem* AnItem) { return Offered(AnItem); }, true, nullptr);
  codes->SetDisplayFullItemName(true);
  codes->SetAllowSelectParent(false);
  auto* categories = new TOVLPopupGrid(this, TOVLStaffCategories::ClassInfo(), Offered, true,
                                       OVLSimpleComparison, false, false);
  categories->SetDisplayFullItemName(true);
  auto* organizations = new TOVLPopupTreeList(
      this, TOVLOrganizations::ClassInfo(),
      [](TBaseHierarchyClassifierItem* AnItem) { return Offered(AnItem); }, true, nullptr,
      [](TBaseClassifierItem* AnItem, int, QVariant& AValue) {
        // A short name "A" with type "B" is shown as "A (B)". Both parts go into a single arg()
        // call, so a "%2" inside a name is not taken for a placeholder. Items that are not
        // organisations leave AValue untouched.
        if (const auto* organization = ObjectCast<TOVLOrganization>(AnItem))
          AValue = QStringLiteral("%1 (%2)").arg(organization->GetShortName(),
                                                 organization->GetOrganizationTypeShortName());
      });
  organizations->SetDisplayFullItemName(true);
  FPopups[TOVLStaffCulpabilityItemModel::cStaffCulpability] = codes;
  FPopups[TOVLStaffCulpabilityItemModel::cStaffCategory] = categories;
  FPopups[TOVLStaffCulpabilityItemModel::cOrganization] = organizations;
  // Each column below ColumnCount needs its popup in FPopups by now, because the loop dereferences
  // every entry. A new column therefore has to be given a popup above.
  for (int column = 0; column < TOVLStaffCulpabilityItemModel::ColumnCount; ++column) {
    FPopups[column]->hide();
    Grid()->setItemDelegateForColumn(column,
                                     new TPopupCellDelegate(FPopups[column], FModel.get(), Grid(), this));
  }
  // The base constructor sets no edit triggers, so this call puts the grid into its editable
  // state.
  UpdateEnabledState(true);
}

// The QWidget base deletes children only after this class's members are destroyed, so leaving the
// grid to it would be too late.
TframeStaffCulpabilitiesDetail::~TframeStaffCulpabilitiesDetail() {
  // The grid and its editors go before the model and the controller they show.
  delete Grid();
}

void TframeStaffCulpabilitiesDetail::SetItems(int AMasterKeyID, const TOVLStaffCulpabilityList& AnEntries) {
  FModel->SetItems(AMasterKeyID, AnEntries);
}

void TframeStaffCulpabilitiesDetail::Clear() { FModel->Clear(); }

void TframeStaffCulpabilitiesDetail::ModifyListItems(TOVLBaseEstimatedCard& ACard) const {
  FModel->ModifyListItems(ACard);
}

// An index outside the columns, such as -1 or ColumnCount, gives null instead of reading past the
// array.
TOVLPopup* TframeStaffCulpabilitiesDetail::ColumnPopup(int AColumn) const {
  return AColumn >= 0 && AColumn < TOVLStaffCulpabilityItemModel::ColumnCount ? FPopups[AColumn] : nullptr;
}

void TframeStaffCulpabilitiesDetail::UpdateEnabledState(bool AnEnabled) {
  TframeBaseDetailClassifierGrid::UpdateEnabledState(AnEnabled);
}

void TframeStaffCulpabilitiesDetail::AddRecord() {
  if (!IsEditingEnabled()) return;
  try {
    // When Add throws an Exception, its message is shown and the method returns before the focus
    // is moved. On success the last record is focused: going from two rows to three focuses index
    // 2.
    FModel->Add();
  } catch (const Exception& e) {
    OVLShowErrorMessage(e.Message());
    return;
  }
  Grid()->SetFocusedRecordIndex(FModel->GetRecordCount() - 1);
}

void TframeStaffCulpabilitiesDetail::DeleteRecord() {
  if (!IsEditingEnabled()) return;
  const int record = Grid()->FocusedRecordIndex();
  if (record < 0) return;
  const int next = FModel->Delete(record);
  Grid()->SetFocusedRecordIndex(next);
}

// The controller is handed over to the common frame, which keeps it alive for the model. The two
// variants below differ from this one only in the controller they create.
TframeCardStaffCulpabilities::TframeCardStaffCulpabilities(QWidget* AParent)
    : TframeStaffCulpabilitiesDetail(std::make_unique<TOVLFunctionCardStaffCulpabilityController>(),
                                     AParent) {}

TframeSECardStaffCulpabilities::TframeSECardStaffCulpabilities(QWidget* AParent)
    : TframeStaffCulpabilitiesDetail(std::make_unique<TOVLSECardStaffCulpabilityController>(), AParent) {}

TframeSETypeCardStaffCulpabilities::TframeSETypeCardStaffCulpabilities(QWidget* AParent)
    : TframeStaffCulpabilitiesDetail(std::make_unique<TOVLSETypeCardStaffCulpabilityController>(), AParent) {}
