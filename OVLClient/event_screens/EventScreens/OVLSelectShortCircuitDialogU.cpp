/*
 * Lets the user edit a list of short circuits in a grid and pick one of them by focusing its row.
 * The grid edits the records of FDataSource through combo-box delegates, and the toolbar actions
 * add and remove records there. On OK the focused record index and the function card go to
 * ApplyChanges, whose result decides whether the dialog closes. Cancel closes it without that
 * call.
 */
#include "EventScreens/OVLSelectShortCircuitDialogU.h"

#include "platform/widgets/OVLGridView.h"

#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A fixed drop-down list whose choice is posted to the grid at once.
class TShortCircuitListDelegate final : public QStyledItemDelegate {
 public:
  TShortCircuitListDelegate(QStringList ATexts, QObject* AParent)
      : QStyledItemDelegate(AParent), FTexts(std::move(ATexts)) {}

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(AParent);
    combo->addItems(FTexts);
    // The activated signal comes from a user's pick, not from setCurrentIndex, so loading the
    // editor does not write back. Emitting commitData makes the view call setModelData at once
    // instead of when the editor closes. The const_cast is needed because createEditor is const
    // and the signal is not.
    connect(combo, &QComboBox::activated, this, [this, combo] {
      auto* self = const_cast<TShortCircuitListDelegate*>(this);
      emit self->commitData(combo);
    });
    return combo;
  }
  void setEditorData(QWidget* AnEditor, const QModelIndex& AIndex) const override {
    auto* combo = static_cast<QComboBox*>(AnEditor);
    // A cell text missing from FTexts gives index -1, which leaves the combo with nothing
    // selected. setModelData then skips the write, so opening such a cell does not alter it.
    combo->setCurrentIndex(static_cast<int>(FTexts.indexOf(AIndex.data(Qt::EditRole).toString())));
  }
  void setModelData(QWidget* AnEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override {
    auto* combo = static_cast<QComboBox*>(AnEditor);
    if (combo->currentIndex() >= 0) AModel->setData(AIndex, combo->currentText());
  }

 private:
  QStringList FTexts;
};

}  // namespace

TOVLSelectShortCircuitDlg::TOVLSelectShortCircuitDlg(QWidget* AnOwner, TOVLEventCard* AnEventCard,
                                                     TOVLFunctionCard* AFuncCard,
                                                     TShortCircuitModList* AShortCircuits)
    : QDialog(AnOwner), FFuncCard(AFuncCard) {
  // Checked before the data source is built from the card and the list, and before AFuncCard is
  // dereferenced at the end of the constructor.
  if (!AnEventCard || !AFuncCard || !AShortCircuits)
    throw std::logic_error("TOVLSelectShortCircuitDlg: card, function card and list are required");
  setObjectName(QStringLiteral("OVLSelectShortCircuitDlg"));
  setWindowTitle(QStringLiteral("Короткие замыкания"));
  FDataSource = std::make_unique<TOVLShortCircuitDataSource>(AnEventCard, AShortCircuits);

  auto* layout = new QVBoxLayout(this);
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("tbShortCircuits"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FCreateAction = toolbar->addAction(QStringLiteral("Создать"));
  FCreateAction->setObjectName(QStringLiteral("actCreate"));
  FCreateAction->setToolTip(FCreateAction->text());
  FDeleteAction = toolbar->addAction(QStringLiteral("Удалить"));
  FDeleteAction->setObjectName(QStringLiteral("actDelete"));
  FDeleteAction->setToolTip(FDeleteAction->text());
  connect(FCreateAction, &QAction::triggered, this, &TOVLSelectShortCircuitDlg::CreateRecord);
  connect(FDeleteAction, &QAction::triggered, this, &TOVLSelectShortCircuitDlg::DeleteRecord);
  layout->addWidget(toolbar);

  FGrid = new TOVLGridView(this);
  FGrid->setObjectName(QStringLiteral("gvShortCircuits"));
  FGrid->SetDataSource(FDataSource.get());
  FGrid->setSortingEnabled(false);
  // A view does not take ownership of its delegates, so both are given the grid as parent and are
  // deleted with it.
  FGrid->setItemDelegateForColumn(TOVLShortCircuitDataSource::cShortCircuitForm,
                                  new TShortCircuitListDelegate(FDataSource->GetFormTexts(), FGrid));
  FGrid->setItemDelegateForColumn(TOVLShortCircuitDataSource::cShortCircuitPlace,
                                  new TShortCircuitListDelegate(FDataSource->GetPlaceTexts(), FGrid));
  FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setColumnWidth(TOVLShortCircuitDataSource::cShortCircuitForm, 180);
  FGrid->setColumnWidth(TOVLShortCircuitDataSource::cShortCircuitPlace, 180);
  layout->addWidget(FGrid);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(560, 300);
  setFixedSize(size());

  FGrid->SetFocusedRecordIndex(FDataSource->IndexOfSource(AFuncCard->GetShortCircuit()));
}

// Members are destroyed before the QDialog base deletes its child widgets, so the grid would
// otherwise outlive FDataSource. Deleting a child removes it from its parent, so it is not deleted
// twice.
TOVLSelectShortCircuitDlg::~TOVLSelectShortCircuitDlg() {
  // The grid goes before the data source it shows.
  delete FGrid;
}

void TOVLSelectShortCircuitDlg::CreateRecord() {
  // The focus is taken off the current record before the list grows; -1 means no focused record,
  // which DeleteRecord ignores.
  FGrid->SetFocusedRecordIndex(-1);
  FDataSource->CreateRecord();
}

void TOVLSelectShortCircuitDlg::DeleteRecord() {
  const int record = FGrid->FocusedRecordIndex();
  if (record >= 0) FDataSource->DeleteRecord(record);
}

// The focused row is the choice, so moving the focus changes what OK hands over. When ApplyChanges
// returns false, QDialog::accept is not reached and the modal loop goes on.
void TOVLSelectShortCircuitDlg::accept() {
  if (FDataSource->ApplyChanges(FFuncCard, FGrid->FocusedRecordIndex())) QDialog::accept();
}

void TOVLSelectShortCircuitDlg::showEvent(QShowEvent* AnEvent) {
  // 50 pixels up and left of the cursor, kept inside the screen's work area.
  QPoint position = QCursor::pos() - QPoint(50, 50);
  // With a work area 1920 wide starting at 0, right() is 1919. A cursor at x = 1900 gives 1850,
  // cut to 1919 - 560 = 1359; a cursor at x = 20 gives -30, raised to 0. If no screen holds the
  // cursor, the position stays uncorrected.
  if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
    const QRect area = screen->availableGeometry();
    position.setX(std::min(position.x(), area.right() - width()));
    position.setY(std::min(position.y(), area.bottom() - height()));
    // The left and top limits come last so that they win when the dialog is larger than the work
    // area, keeping its top left corner visible.
    position.setX(std::max(position.x(), area.left()));
    position.setY(std::max(position.y(), area.top()));
  }
  move(position);
  QDialog::showEvent(AnEvent);
}
