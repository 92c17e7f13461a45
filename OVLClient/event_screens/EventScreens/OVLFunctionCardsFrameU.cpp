/*
 * Edits the function cards of one event card: two tables on the left, the properties of the
 * focused card on the right. SetEventCard makes working copies and divides them between two data
 * sources; focusing a row in one table clears the focus of the other, writes the panel back to the
 * copy it showed and loads the new one. Field edits run between BeginChanges and EndChanges, and
 * the outermost end marks the card and synchronizes the tables. FRecordChanging silences the field
 * handlers while the panel is loaded, FFocusHandling the focus handlers while code moves the
 * focus. Several fields reach the copy only in ModifyFuncCard, so WriteBackSelected has to run
 * before the copies are read.
 */
#include "EventScreens/OVLFunctionCardsFrameU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLFuncCardPanelValuesU.h"
#include "EventCards/OVLFuncCardRulesU.h"
#include "EventScreens/OVLFunctionCardListFrameU.h"
#include "EventScreens/OVLSEPopupTreeListU.h"
#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A null item gives a dash, the panel's mark for a value that is not set.
QString FullText(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayFullText(AnItem) : u"-"_qs;
}

// The chosen items' full texts, one per line.
QString ReasonsHint(const TOVLSelectedItems* AnItems) {
  // A null or empty selection gives an empty string, which leaves the edit without a tooltip.
  QStringList lines;
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems) lines << OVLGetDisplayFullText(item);
  return lines.join(u'\n');
}

}  // namespace

// The panel is built before the callbacks are connected, since they use its edits and popups. The
// closing UpdateFuncCardControls(nullptr) needs all of them and leaves the panel empty and
// disabled until a card is focused.
TframeFunctionCards::TframeFunctionCards(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("frameFunctionCards"));
  auto* layout = new QHBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);

  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  FTables = new QSplitter(Qt::Vertical, left);
  FFirstFrame = new TfrmFunctionCardListViewFrame(FTables, false);
  auto* second = new QWidget(FTables);
  auto* secondLayout = new QVBoxLayout(second);
  secondLayout->setContentsMargins(0, 0, 0, 0);
  lblRepeated = new QLabel(QStringLiteral("Повторная работа"), second);
  lblRepeated->setObjectName(QStringLiteral("lblRepeatedAction"));
  FSecondFrame = new TfrmFunctionCardListViewFrame(second, true);
  secondLayout->addWidget(lblRepeated);
  secondLayout->addWidget(FSecondFrame, 1);
  leftLayout->addWidget(FTables);
  splitter->addWidget(left);
  BuildPanel();
  splitter->addWidget(FPanel);

  for (TfrmFunctionCardListViewFrame* frame : {FFirstFrame, FSecondFrame}) {
    // Both tables' cards count for the new number, because cards move between the tables and
    // MarkSelectedModified finds a row again by its number.
    frame->OnGetNewCardNumber = [this] {
      return TOVLFuncCardRules::GenerateFuncCardNumber(
          FEventCard, FFirst ? FFirst->GetCards() : QList<TFuncCardMod*>(),
          FSecond ? FSecond->GetCards() : QList<TFuncCardMod*>());
    };
    frame->OnReplaceCardItem = [this](TFuncCardMod* ACard) {
      // The GUID is taken first, since synchronizing can put the card into the other source, where
      // its old row index means nothing. Both focuses are cleared under FFocusHandling, so this
      // step causes no write back from the panel.
      const QUuid guid = ACard->GetGUID();
      FFocusHandling = true;
      FFirstFrame->Grid()->SetFocusedRecordIndex(-1);
      FSecondFrame->Grid()->SetFocusedRecordIndex(-1);
      FFocusHandling = false;
      RaiseFunctionCardDataChanged();
      // FFocusHandling is off again here, so focusing the found row passes through FocusChanged
      // and reloads the panel.
      FFirstFrame->Grid()->SetFocusedRecordIndex(FFirst->IndexOfGUID(guid));
      FSecondFrame->Grid()->SetFocusedRecordIndex(FSecond->IndexOfGUID(guid));
    };
    // A move needs nothing here, as OnReplaceCardItem has already regrouped the tables and
    // restored the focus.
    frame->OnUpdateExternalControlState = [this](TOVLExternalControlAction AnAction) {
      if (AnAction == TOVLExternalControlAction::uecaDelete) {
        if (OnUpdateCards) OnUpdateCards(false);
        // Also resets the panel's "card" property, so it does not go on holding the address of the
        // deleted card.
        UpdateFuncCardControls(nullptr);
      } else if (AnAction == TOVLExternalControlAction::uecaCreate) {
        edtPanelName->clear();
      }
    };
  }
  for (TOVLGridView* grid : {FFirstFrame->Grid(), FSecondFrame->Grid()})
    connect(grid, &TOVLGridView::FocusedRecordChanged, this, [this, grid] { FocusedRecordChanged(grid); });
  // The second table is the first one's continuation: it shows its columns as the user arranged them.
  TOVLGridView* first = FFirstFrame->Grid();
  first->OfferColumnChoice();
  QHeaderView* header = first->horizontalHeader();
  connect(header, &QHeaderView::sectionMoved, this, &TframeFunctionCards::CopyFirstTableLayout);
  connect(header, &QHeaderView::sectionResized, this, &TframeFunctionCards::CopyFirstTableLayout);
  connect(header, &QHeaderView::sortIndicatorChanged, this, &TframeFunctionCards::CopyFirstTableLayout);
  UpdateFuncCardControls(nullptr);
}

TframeFunctionCards::~TframeFunctionCards() {
  // The popups leave their edits first: an edit's drop-down would otherwise free a popup that still
  // refers to the edit being freed.
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{FFunctionPopup, FEstimationPopup, FReasonsPopup,
                                                            FStaffCulpabilityPopup}) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
  // The grids go before the tables they show.
  delete FTables;
}

// The edits come first, then the form rows, then the popups that attach to those edits, and last
// the change handlers.
void TframeFunctionCards::BuildPanel() {
  FPanel = new QWidget(this);
  FPanel->setObjectName(QStringLiteral("pnlFunctionCardProperties"));
  auto* outer = new QVBoxLayout(FPanel);
  outer->addWidget(new QLabel(QStringLiteral("Свойства карточки функции VOR"), FPanel));
  auto* form = new QFormLayout();
  outer->addLayout(form);
  auto lineEdit = [this](const QString& AName, bool AReadOnly) {
    auto* edit = new QLineEdit(FPanel);
    edit->setObjectName(AName);
    edit->setReadOnly(AReadOnly);
    return edit;
  };
  edtNumber = lineEdit(QStringLiteral("edtNumber"), true);
  edtPrimaryEquipment = lineEdit(QStringLiteral("edtPrimaryEquipment"), true);
  edtPanelName = lineEdit(QStringLiteral("edtPanelName"), true);
  edtFunction = new TOVLPopupEdit(FPanel);
  edtFunction->setObjectName(QStringLiteral("edtSecondEquipment"));
  edtStage = lineEdit(QStringLiteral("edtStage"), false);
  // Accepts digits only, but also an empty text and any length, so the text can still be refused
  // when WriteTo converts it in ModifyFuncCard.
  edtStage->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtStage));
  edtActuationCount = lineEdit(QStringLiteral("edtActuationCount"), true);
  edtActuationCount->setToolTip(
      QStringLiteral("Для повторного срабатывания функции добавьте новую карточку"));
  edtCapacity = lineEdit(QStringLiteral("edtCapacity"), false);
  // Takes up to eight digits, then optionally a point and up to eight more: "12.5", ".5" and an
  // empty text pass, while "12,5" and a ninth digit before the point do not.
  edtCapacity->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,8}((\\.)\\d{0,8})?")), edtCapacity));
  edtEstimation = new TOVLPopupEdit(FPanel);
  edtEstimation->setObjectName(QStringLiteral("edtEstimation"));
  edtReasons = new TOVLPopupEdit(FPanel);
  edtReasons->setObjectName(QStringLiteral("edtTechnicalReasons"));
  auto* circuitRow = new QWidget(FPanel);
  auto* circuitLayout = new QHBoxLayout(circuitRow);
  circuitLayout->setContentsMargins(0, 0, 0, 0);
  edtShortCircuitForm = new QLineEdit(circuitRow);
  edtShortCircuitForm->setObjectName(QStringLiteral("edtShortCircuitForm"));
  edtShortCircuitForm->setReadOnly(true);
  btnShortCircuit = new QToolButton(circuitRow);
  btnShortCircuit->setObjectName(QStringLiteral("btnShortCircuit"));
  btnShortCircuit->setText(QStringLiteral("..."));
  circuitLayout->addWidget(edtShortCircuitForm, 1);
  circuitLayout->addWidget(btnShortCircuit);
  edtShortCircuitPlace = lineEdit(QStringLiteral("edtShortCircuitPlace"), true);
  edtShortCircuitCount = lineEdit(QStringLiteral("edtShortCircuitCount"), true);
  FCulpabilities = new TframeCardStaffCulpabilities(FPanel);
  FCulpabilities->SetTitle(QStringLiteral("Организационные причины *"));
  memComment = new QPlainTextEdit(FPanel);
  memComment->setObjectName(QStringLiteral("memComment"));
  memDescription = new QPlainTextEdit(FPanel);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setReadOnly(true);
  btnRebuildComment = new QPushButton(QStringLiteral("Обновить описание"), FPanel);
  btnRebuildComment->setObjectName(QStringLiteral("btnRebuildComment"));
  btnRebuildComment->setToolTip(QStringLiteral("Обновить описание"));

  form->addRow(QStringLiteral("Номер карточки"), edtNumber);
  form->addRow(QStringLiteral("Первичное оборудование"), edtPrimaryEquipment);
  form->addRow(QStringLiteral("Заводское наименование устройства VOR *"), edtPanelName);
  form->addRow(QStringLiteral("Функция устройства VOR *"), edtFunction);
  form->addRow(QStringLiteral("Номер ступени"), edtStage);
  // The row is hidden, but its edit still carries the stage number from UpdateFuncCardControls to
  // ModifyFuncCard, so it must go on being filled.
  form->setRowVisible(edtStage, false);
  form->addRow(QStringLiteral("Количество срабатываний *"), edtActuationCount);
  form->addRow(QStringLiteral("Объем упр. воздействий"), edtCapacity);
  form->addRow(QStringLiteral("Оценка действия *"), edtEstimation);
  form->addRow(QStringLiteral("Технические причины *"), edtReasons);
  form->addRow(QStringLiteral("Вид КЗ *"), circuitRow);
  form->addRow(QStringLiteral("Место КЗ *"), edtShortCircuitPlace);
  form->addRow(QStringLiteral("Количество КЗ *"), edtShortCircuitCount);
  outer->addWidget(FCulpabilities, 1);
  outer->addWidget(new QLabel(QStringLiteral("Описание работы функции VOR"), FPanel));
  outer->addWidget(memComment, 1);
  outer->addWidget(btnRebuildComment);
  outer->addWidget(new QLabel(QStringLiteral("Описание события"), FPanel));
  outer->addWidget(memDescription);

  // The filter gets functions instead of values, because the event card and the equipment arrive
  // later, in SetEventCard, and can be replaced. The popup's own member is not yet assigned while
  // its constructor runs, hence the test in the search text function.
  FFunctionPopup = new TOVLSEPopupTreeList(
      this,
      TOVLFuncCardRules::MakeFunctionPopupFilter(
          [this] { return FEquipment ? FEquipment() : nullptr; },
          [this] { return FEventCard ? FEventCard->GetTimestamp() : TDateTime(); },
          [this] { return FFunctionPopup ? FFunctionPopup->SearchText() : QString(); }),
      false);
  FFunctionPopup->AttachToPopupEdit(edtFunction);
  edtFunction->SetPopupWidth(600);
  edtFunction->SetPopupHeight(650);
  FFunctionPopup->SetOnChange([this](TOVLPopup*) { FunctionChanged(); });
  FEstimationPopup = new TOVLPopupGrid(this, TOVLEstimations::ClassInfo(), OVLIsRequirementFieldFilling, true,
                                       nullptr, false, false);
  FEstimationPopup->SetDisplayFullItemName(true);
  FEstimationPopup->AttachToPopupEdit(edtEstimation);
  FEstimationPopup->SetOnChange([this](TOVLPopup*) { EstimationChanged(); });
  // This popup is attached to no edit and stays hidden; it only holds the card's single
  // culpability between loading the panel and writing it back.
  FStaffCulpabilityPopup = new TOVLPopupTreeList(
      this, TOVLStaffCulpabilitys::ClassInfo(),
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); }, true,
      nullptr);
  FStaffCulpabilityPopup->SetDisplayFullItemName(true);
  FStaffCulpabilityPopup->hide();
  FReasonsPopup = new TOVLPopupCheckTreeList(
      this, ClassifiersController()->Get<TOVLTechnicalReasons>(),
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementAndActualFieldFilling(AnItem); }, {},
      nullptr);
  FReasonsPopup->SetDisplayFullItemName(true);
  FReasonsPopup->AttachToPopupEdit(edtReasons);
  // The tooltip follows the selection even while a card is loaded; only the marking is skipped
  // then, or merely showing a card would mark it as modified.
  FReasonsPopup->SetOnChange([this](TOVLPopup*) {
    edtReasons->setToolTip(ReasonsHint(FReasonsPopup->GetSelectedItems()));
    if (FRecordChanging) return;
    BeginChanges();
    EndChanges();
  });
  // Every field marks the card it edits, so the save writes it.
  FCulpabilities->SetOnChange([this] {
    edtReasons->setToolTip(ReasonsHint(FReasonsPopup->GetSelectedItems()));
    if (FRecordChanging) return;
    BeginChanges();
    EndChanges();
  });
  // editingFinished comes on Enter or when the edit loses the focus, so the tables are
  // synchronized once per entry and not at each key. The number itself is written by
  // ModifyFuncCard.
  for (QLineEdit* edit : {edtCapacity, edtStage})
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      if (FRecordChanging) return;
      BeginChanges();
      EndChanges();
    });
  connect(memComment, &QPlainTextEdit::textChanged, this, [this] {
    if (FRecordChanging) return;
    // Marked without refreshing the grids at each key.
    if (TFuncCardMod* card = SelectedCard()) {
      card->SetComment(memComment->toPlainText());
      card->MarkModified();
    }
  });
  connect(btnRebuildComment, &QPushButton::clicked, this, &TframeFunctionCards::RebuildComment);
  connect(btnShortCircuit, &QToolButton::clicked, this, [this] {
    TFuncCardMod* card = SelectedCard();
    if (!card || !OnEditShortCircuit) return;
    BeginChanges();
    if (OnEditShortCircuit(card)) {
      RefreshShortCircuitControls(card);
      // The repeated status is recomputed after the callback has changed the card's short circuit
      // and before EndChanges, whose synchronization then regroups the tables by the new status.
      RecomputeRepeatedStatus();
      if (OnUpdateCards) OnUpdateCards(true);
    }
    EndChanges();
  });
}

// The panel is emptied and both grids are unbound before anything is replaced: assigning FFirst
// and FSecond frees the old sources, which the grids would otherwise still refer to. The event
// card and the short circuit list are kept as plain pointers, so they must outlive their use here.
void TframeFunctionCards::SetEventCard(TOVLEventCard* AnEventCard, TShortCircuitModList* AShortCircuits,
                                       std::function<TOVLPrimaryEquipment*()> AnEquipment) {
  UpdateFuncCardControls(nullptr);
  FFirstFrame->SetDataSource(nullptr);
  FSecondFrame->SetDataSource(nullptr);
  FEventCard = AnEventCard;
  FShortCircuits = AShortCircuits;
  FEquipment = std::move(AnEquipment);
  // If the event card's repeated actions are already processed, its cards are copied with the
  // status they have; otherwise the rules work the status out anew. The same list then feeds both
  // sources, with the flag telling the first table from the second.
  TFuncCardModList copies =
      AnEventCard->GetRepeatedActionProcessed()
          ? TOVLFuncCardRules::MakeFuncCardMods(*AnEventCard, *AShortCircuits)
          : TOVLFuncCardRules::GetRecalculatedRepeatActionFunctionCardList(*AnEventCard, *AShortCircuits);
  FFirst = std::make_unique<TOVLFuncCardDataSource>(AnEventCard, &copies, false);
  FSecond = std::make_unique<TOVLFuncCardDataSource>(AnEventCard, &copies, true);
  FFirstFrame->SetDataSource(FFirst.get());
  FSecondFrame->SetDataSource(FSecond.get());
  memDescription->setPlainText(AnEventCard->GetDescription());
  FFunctionPopup->UpdateControlNoChange();
  UpdateFunctionCardTablesVisibility();
}

// Cards of the first table come before those of the second; before SetEventCard the list is empty.
QList<TFuncCardMod*> TframeFunctionCards::GetAllCards() const {
  QList<TFuncCardMod*> result;
  if (FFirst) result += FFirst->GetCards();
  if (FSecond) result += FSecond->GetCards();
  return result;
}

// FocusChanged leaves at most one table focused. While the focus is on its way from one table to
// the other, the first table wins.
TFuncCardMod* TframeFunctionCards::SelectedCard() const {
  if (TFuncCardMod* card = FFirstFrame->FocusedCard()) return card;
  return FSecondFrame->FocusedCard();
}

// A card that is in neither table leaves the focus as it is.
void TframeFunctionCards::SelectCard(TFuncCardMod* ACard) {
  if (FFirst && FFirst->IndexOf(ACard) >= 0)
    FFirstFrame->FocusCard(ACard);
  else if (FSecond && FSecond->IndexOf(ACard) >= 0)
    FSecondFrame->FocusCard(ACard);
}

// Accepts only the two tables' grids. Another object, or null, raises the exception, so a newly
// added view cannot go without handling unnoticed.
void TframeFunctionCards::FocusedRecordChanged(QObject* AView) {
  if (AView == FFirstFrame->Grid())
    FocusChanged(false);
  else if (AView == FSecondFrame->Grid())
    FocusChanged(true);
  else
    throw Exception(QStringLiteral("Для объекта типа \"%1\" нет обработки фокусной строки для сохранения "
                                   "свойств карточки функции.")
                        .arg(AView ? QString::fromLatin1(AView->metaObject()->className()) : QString()));
}

void TframeFunctionCards::FocusChanged(bool AnInSecond) {
  // Clearing the other grid's focus and synchronizing below can signal a focus change again;
  // without this guard the method would enter itself and load the panel for an intermediate state.
  if (FFocusHandling) return;
  FFocusHandling = true;
  TfrmFunctionCardListViewFrame* other = AnInSecond ? FFirstFrame : FSecondFrame;
  TfrmFunctionCardListViewFrame* own = AnInSecond ? FSecondFrame : FFirstFrame;
  // The copy the panel showed takes what was typed before the panel shows another one.
  const QVariant shown = FPanel->property("card");
  auto* previous = static_cast<TFuncCardMod*>(shown.value<void*>());
  const QList<TFuncCardMod*> all = GetAllCards();
  // Read before the write back, because ModifyFuncCard synchronizes the sources and rows can
  // shift; the focus is set again below by card, not by row index.
  TFuncCardMod* focused = own->FocusedCard();
  if (previous && all.contains(previous)) ModifyFuncCard(previous);
  if (other->FocusedCard()) other->Grid()->SetFocusedRecordIndex(-1);
  if (focused) own->FocusCard(focused);
  // The earlier state is kept and restored, so a block set by a caller stays in force afterwards.
  const bool wasBlocked = FFunctionPopup->signalsBlocked();
  FFunctionPopup->blockSignals(true);
  UpdateFuncCardControls(own->FocusedCard());
  FFunctionPopup->blockSignals(wasBlocked);
  FFocusHandling = false;
}

// Reads the popup and not the card, so a choice that is not yet written back already counts.
// Without an estimation the answer is false.
bool TframeFunctionCards::IsNegativeWithoutD() const {
  const TBaseClassifierItem* estimation = FEstimationPopup->GetSelectedItem();
  return estimation && TEstimationHelpers::IsNegativeEstimationWithoutD(OVLGetDisplayText(estimation));
}

// Without a card or without a short circuit all three fields show a dash.
void TframeFunctionCards::RefreshShortCircuitControls(const TFuncCardMod* ACard) {
  const TOVLShortCircuit* circuit = ACard ? ACard->GetShortCircuit() : nullptr;
  edtShortCircuitForm->setText(circuit ? FullText(circuit->GetShortCircuitForm()) : u"-"_qs);
  edtShortCircuitPlace->setText(circuit ? FullText(circuit->GetShortCircuitPlace()) : u"-"_qs);
  edtShortCircuitCount->setText(circuit ? QString::number(circuit->GetShortCircuitCount()) : u"-"_qs);
}

// Loads the panel from a card, or empties and disables it for null. The "card" property is set
// first, as FocusChanged uses it to find the copy that the panel's contents belong to.
void TframeFunctionCards::UpdateFuncCardControls(TFuncCardMod* ACard) {
  FPanel->setProperty("card", QVariant::fromValue(static_cast<void*>(ACard)));
  if (!ACard) {
    FRecordChanging = true;
    for (QLineEdit* edit : {edtNumber, edtPrimaryEquipment, edtPanelName, edtActuationCount,
                            edtShortCircuitPlace, edtShortCircuitCount, edtCapacity, edtStage})
      edit->clear();
    edtFunction->SetText(u"-"_qs);
    edtEstimation->SetText(u"-"_qs);
    edtReasons->SetText(u"-"_qs);
    edtShortCircuitForm->setText(u"-"_qs);
    FStaffCulpabilityPopup->ClearSelection();
    memComment->clear();
    FCulpabilities->Clear();
    FPanel->setEnabled(false);
    FRecordChanging = false;
    return;
  }
  FPanel->setEnabled(true);
  FRecordChanging = true;
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  edtNumber->setText(QString::number(ACard->GetNumber()));
  // The primary equipment is taken from the chosen function; a card without one shows the event
  // card's equipment, or nothing when there is no event card either.
  if (function)
    edtPrimaryEquipment->setText(function->GetPrimaryEquipmentItemsAsString());
  else
    edtPrimaryEquipment->setText(FEventCard ? FEventCard->GetPrimartyEquipmentShortName() : QString());
  if (FFunctionPopup->GetSelectedItem() != function)
    FFunctionPopup->TrySetSelectedItem(ACard->GetSecondEquipment());
  // Set after the popup's selection, so the short name remains in the edit even if the popup
  // writes a text of its own.
  edtFunction->SetText(function ? function->GetShortName() : u"-"_qs);
  edtPanelName->setText(function ? function->GetPanelNameShortName() : QString());
  edtStage->setText(QString::number(ACard->GetActuatedStageNumber()));
  edtActuationCount->setText(QString::number(ACard->GetActuationCount()));
  edtCapacity->setText(QString::number(ACard->GetControlActionCapacity()));
  FEstimationPopup->ResetControl();
  FEstimationPopup->UpdateControlNoChange();
  FEstimationPopup->SetSelectedItem(ACard->GetEstimation());
  edtEstimation->SetText(FullText(ACard->GetEstimation()));
  // Called directly to bring the reasons and culpabilities into the state this estimation asks
  // for. It also clears both, so it has to run before they are loaded below; placed after them, it
  // would empty what the card holds. FRecordChanging keeps it from marking the card.
  EstimationChanged();
  FStaffCulpabilityPopup->UpdateControlNoChange();
  FStaffCulpabilityPopup->SetSelectedItem(ACard->GetStaffCulpability());
  TOVLSelectedItems reasons;
  for (TOVLTechnicalReason* reason : ACard->GetTechnicalReasons()) reasons.AddItem(reason);
  FReasonsPopup->UpdateControlNoChange();
  FReasonsPopup->SetSelectedItems(&reasons);
  edtReasons->SetText(reasons.GetCount() ? OVLGetDisplayFullText(reasons) : u"-"_qs);
  edtReasons->setToolTip(ReasonsHint(&reasons));
  RefreshShortCircuitControls(ACard);
  btnShortCircuit->setEnabled(IsSecondEquipmentRZ(function));
  memComment->setPlainText(ACard->GetComment());
  memDescription->setPlainText(FEventCard ? FEventCard->GetDescription() : QString());
  FCulpabilities->SetItems(ACard->GetID(), ACard->GetStaffCulpabilities());
  FCulpabilities->UpdateEnabledState(IsNegativeWithoutD());
  FRecordChanging = false;
}

// Writes the panel into the copy. If a number is refused, the error is shown and the result is
// false; the estimation, reasons, culpabilities and comment are then not written.
bool TframeFunctionCards::ModifyFuncCard(TFuncCardMod* ACard) {
  // A popup without a function does not remove the card's function: the popup is set back to it
  // instead. A function can therefore be replaced here but not cleared.
  if (auto* function = ObjectCast<TOVLSecondEquipment>(FFunctionPopup->GetSelectedItem()))
    ACard->SetSecondEquipment(function);
  else
    FFunctionPopup->TrySetSelectedItem(ACard->GetSecondEquipment());
  const QString error =
      TOVLFuncCardPanelNumbers{edtStage->text(), edtActuationCount->text(), edtCapacity->text()}.WriteTo(
          *ACard);
  if (!error.isEmpty()) {
    OVLShowErrorMessage(error);
    return false;
  }
  ACard->SetEstimation(ObjectCast<TOVLEstimation>(FEstimationPopup->GetSelectedItem()));
  ACard->SetStaffCulpability(ObjectCast<TOVLStaffCulpability>(FStaffCulpabilityPopup->GetSelectedItem()));
  // The list is built anew from the popup: without clearing, unticked reasons would stay and the
  // ticked ones would be added a second time.
  ACard->GetTechnicalReasons().Clear();
  if (const TOVLSelectedItems* reasons = FReasonsPopup->GetSelectedItems())
    for (TBaseClassifierItem* reason : *reasons)
      if (auto* typed = ObjectCast<TOVLTechnicalReason>(reason)) ACard->AddTechnicalReason(typed);
  FCulpabilities->ModifyListItems(*ACard);
  ACard->SetComment(memComment->toPlainText());
  // Synchronizing can move cards between the tables, so row indexes taken before this call must be
  // looked up again.
  RaiseFunctionCardDataChanged();
  return true;
}

// No selected card counts as success, since there is nothing to write; false means that the panel
// holds a number that was refused.
bool TframeFunctionCards::WriteBackSelected() {
  TFuncCardMod* card = SelectedCard();
  return !card || ModifyFuncCard(card);
}

// The counter rests at -1. Begin makes it 1 and a nested Begin 2; the first End brings it back to
// 1 and does nothing more, the second reaches 0, resets it to -1 and marks the card once. Nesting
// is real: clearing the reasons inside EstimationChanged can run a change handler with its own
// pair.
void TframeFunctionCards::BeginChanges() { FUpdateCounter = FUpdateCounter < 0 ? 1 : FUpdateCounter + 1; }

void TframeFunctionCards::EndChanges() {
  // An End without a Begin is ignored, so it cannot push the counter further down.
  if (FUpdateCounter < 0) return;
  if (--FUpdateCounter > 0) return;
  FUpdateCounter = -1;
  MarkSelectedModified();
}

void TframeFunctionCards::MarkSelectedModified() {
  if (FRecordChanging) return;
  TFuncCardMod* card = SelectedCard();
  if (!card) return;
  card->MarkModified();
  // The number identifies the card after synchronizing, when it may be in the other table. If card
  // 3 has left the first table, IndexOfNumber(3) is negative there and the row is looked up in the
  // second.
  const int number = card->GetNumber();
  // Without the guard, restoring the focus would run FocusChanged, which reloads the panel while
  // the user is still editing it.
  FFocusHandling = true;
  RaiseFunctionCardDataChanged();
  const int first = FFirst->IndexOfNumber(number);
  if (first >= 0) {
    FSecondFrame->Grid()->SetFocusedRecordIndex(-1);
    FFirstFrame->Grid()->SetFocusedRecordIndex(first);
  } else {
    FFirstFrame->Grid()->SetFocusedRecordIndex(-1);
    FSecondFrame->Grid()->SetFocusedRecordIndex(FSecond->IndexOfNumber(number));
  }
  FFocusHandling = false;
}

// Runs both when the user picks an estimation and when a card is loaded. Reasons can be entered
// only for a negative estimation without D, and earlier reasons and culpabilities are dropped on
// each call, even from one negative estimation to another.
void TframeFunctionCards::EstimationChanged() {
  BeginChanges();
  const bool negative = IsNegativeWithoutD();
  FCulpabilities->UpdateEnabledState(negative);
  edtReasons->setEnabled(negative);
  FReasonsPopup->ClearSelection();
  FCulpabilities->Clear();
  UpdateFunctionCardTablesVisibility();
  const bool changing = FRecordChanging;
  EndChanges();
  // While a card is being loaded nothing has changed in the cards, so the owner is not told.
  if (!changing && OnUpdateCards) OnUpdateCards(true);
}

void TframeFunctionCards::FunctionChanged() {
  if (FRecordChanging) return;
  BeginChanges();
  TFuncCardMod* card = SelectedCard();
  auto* function = ObjectCast<TOVLSecondEquipment>(FFunctionPopup->GetSelectedItem());
  // A selection that is empty or is not a function is undone by returning to the card's own
  // function.
  if (!function) {
    if (card) FFunctionPopup->TrySetSelectedItem(card->GetSecondEquipment());
  } else {
    edtPrimaryEquipment->setText(function->GetPrimaryEquipmentItemsAsString());
    edtPanelName->setText(function->GetPanelNameShortName());
    const bool rz = IsSecondEquipmentRZ(function);
    // A function that is not RZ keeps no short circuit. It is taken off the copy at once, because
    // ModifyFuncCard does not write short circuits.
    if (!rz && card) {
      card->SetShortCircuit(nullptr);
      RefreshShortCircuitControls(card);
    }
    btnShortCircuit->setEnabled(rz);
    if (card) {
      RecomputeRepeatedStatus();
      if (OnUpdateCards) OnUpdateCards(true);
    }
  }
  EndChanges();
}

// Both callers make sure that a card is selected. The last argument tells the rules whether the
// second table is still empty.
void TframeFunctionCards::RecomputeRepeatedStatus() {
  if (!FFirst || !FSecond) return;
  TOVLFuncCardRules::UpdateFunctionCardsRepeatedActionStatus(SelectedCard(), FFirst->GetCards(),
                                                             FSecond->GetRecordCount() == 0);
}

// Builds the text from what the panel shows, including choices not yet written back; the enabled
// state of the reasons edit tells the rules whether reasons apply. Setting the text triggers the
// memo's textChanged handler, which stores it in the card and marks the card as modified.
void TframeFunctionCards::RebuildComment() {
  QList<TOVLBaseStaffCulpability*> rows;
  for (int i = 0; i < FCulpabilities->Model().GetRecordCount(); ++i)
    rows << FCulpabilities->Model().GetRecord(i);
  TOVLSelectedItems none;
  const TOVLSelectedItems* reasons = FReasonsPopup->GetSelectedItems();
  memComment->setPlainText(TOVLFuncCardRules::RebuildComment(
      memComment->toPlainText(), edtReasons->isEnabled(), rows, reasons ? *reasons : none));
}

bool TframeFunctionCards::IsRepeatedFunctionCardTableVisible() const {
  if (!FFirst || !FSecond) return false;
  return TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(FFirst->GetCards(), FSecond->GetRecordCount());
}

void TframeFunctionCards::UpdateFunctionCardTablesVisibility() {
  const bool visible = IsRepeatedFunctionCardTableVisible();
  // Must be read before setVisible changes it. isHidden reports the frame's own state; isVisible
  // would also be false while a parent is not shown, and the table would then seem to appear anew
  // each time.
  const bool appears = visible && FSecondFrame->isHidden();
  lblRepeated->setVisible(visible);
  FSecondFrame->setVisible(visible);
  FFirstFrame->UpdateCommands(visible);
  // Changes made while it was hidden were not followed.
  if (appears) CopyFirstTableLayout();
}

// Columns are matched by caption, not by number. If the user drags the first table's column 4 to
// the front, visual position 0 gives column 4, its caption finds the second table's column, and
// that one moves to position 0. Only the first header's signals are connected to this method, so
// changing the second one does not call it again.
void TframeFunctionCards::CopyFirstTableLayout() {
  if (FSecondFrame->isHidden()) return;
  TOVLGridView* from = FFirstFrame->Grid();
  TOVLGridView* to = FSecondFrame->Grid();
  QHeaderView* source = from->horizontalHeader();
  QHeaderView* target = to->horizontalHeader();
  QHash<QString, int> columns;
  for (int column = 0; column < target->count(); ++column)
    columns.insert(to->model()->headerData(column, Qt::Horizontal).toString(), column);
  auto columnOf = [&](int ASourceColumn) {
    return columns.value(from->model()->headerData(ASourceColumn, Qt::Horizontal).toString(), -1);
  };
  int position = 0;
  for (int visual = 0; visual < source->count(); ++visual) {
    const int column = source->logicalIndex(visual);
    const int own = columnOf(column);
    // A column without a counterpart uses up no position: if the middle one of three is missing,
    // the other two land at 0 and 1. Positions below the counter are final, as later sections are
    // moved in from the right of them.
    if (own < 0) continue;
    target->moveSection(target->visualIndex(own), position++);
    const bool hidden = source->isSectionHidden(column);
    target->setSectionHidden(own, hidden);
    // Qt reports a size of 0 for a hidden section, so its width is not copied.
    if (!hidden) target->resizeSection(own, source->sectionSize(column));
  }
  const int sorted = source->sortIndicatorSection();
  // Without a sorted column, or without its counterpart, the result is -1: the indicator is
  // hidden, and Qt takes sorting by column -1 as a request for the model's unsorted order.
  const int own = sorted >= 0 && sorted < source->count() ? columnOf(sorted) : -1;
  target->setSortIndicatorShown(own >= 0);
  to->sortByColumn(own, source->sortIndicatorOrder());
}

// Synchronizing comes first, because the visibility depends on how many cards the second table
// holds afterwards.
void TframeFunctionCards::RaiseFunctionCardDataChanged() {
  if (!FFirst || !FSecond) return;
  TOVLFuncCardDataSource::Synchronize(*FFirst, *FSecond);
  UpdateFunctionCardTablesVisibility();
}

// The panel is emptied before the sources, so its "card" property no longer refers to a copy when
// the copies go.
void TframeFunctionCards::Clear() {
  UpdateFuncCardControls(nullptr);
  if (FFirst) FFirst->Clear();
  if (FSecond) FSecond->Clear();
  UpdateFunctionCardTablesVisibility();
}
