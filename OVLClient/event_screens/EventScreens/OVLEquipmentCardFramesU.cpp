/*
 * Edits the estimation of equipment cards in a properties pane, which each of two tabs places
 * beside a card grid and an info memo. Focusing a row loads its card into the pane through
 * SetCard. User edits travel back through Changed and GetCard straight into the card, and
 * OnChanged then lets the tab refresh its grid. FUpdateCounter separates the two directions, so
 * that loading a card is not taken for an edit. A tab's Save stores the pane, releases the card,
 * saves the source and loads the event card again.
 */
#include "EventScreens/OVLEquipmentCardFramesU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The chosen items' full texts, one per line.
QString HintOf(const TOVLSelectedItems* AnItems) {
  QStringList lines;
  // No list gives an empty text, which removes the tooltip.
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems) lines << OVLGetDisplayFullText(item);
  return lines.join(u'\n');
}

void SetText(QLineEdit* AnEdit, const QString& AText) {
  AnEdit->setText(AText);
  // Repeats the text so that a value wider than the field can still be read.
  AnEdit->setToolTip(AText);
}

}  // namespace

// ---- properties ---------------------------------------------------------------------------------------

TframeEstimatedCardProperties::TframeEstimatedCardProperties(QWidget* AParent, const QString& ATitle,
                                                             const QString& AnItemCaption,
                                                             bool AWithEnergyObject, bool AWithNotEstimate,
                                                             TframeStaffCulpabilitiesDetail* ACulpabilities)
    : QWidget(AParent), FCulpabilities(ACulpabilities) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ATitle, this));
  auto* form = new QFormLayout();
  layout->addLayout(form);
  edtItem = new QLineEdit(this);
  edtItem->setObjectName(QStringLiteral("edtItem"));
  edtItem->setReadOnly(true);
  form->addRow(AnItemCaption, edtItem);
  // Optional, as is the check box below; the other methods test these pointers before using them.
  if (AWithEnergyObject) {
    edtEnergyObject = new QLineEdit(this);
    edtEnergyObject->setObjectName(QStringLiteral("edtEnergyObject"));
    edtEnergyObject->setReadOnly(true);
    form->addRow(QStringLiteral("Энергообъект"), edtEnergyObject);
  }
  if (AWithNotEstimate) {
    chkNotEstimate = new QCheckBox(QStringLiteral("Не оценивать"), this);
    chkNotEstimate->setObjectName(QStringLiteral("chkNotEstimate"));
    form->addRow(QString(), chkNotEstimate);
    // Reported as an estimation change because the box decides which fields are enabled.
    connect(chkNotEstimate, &QCheckBox::toggled, this, [this] { Changed(true); });
  }
  edtEstimation = new TOVLPopupEdit(this);
  edtEstimation->setObjectName(QStringLiteral("edtEstimation"));
  form->addRow(AWithNotEstimate ? QStringLiteral("Оценка действия") : QStringLiteral("Оценка действия *"),
               edtEstimation);
  edtReasons = new TOVLPopupEdit(this);
  edtReasons->setObjectName(QStringLiteral("edtTechnicalReasons"));
  form->addRow(QStringLiteral("Технические причины *"), edtReasons);
  // The caller hands the frame over without a parent; from here on this widget owns it.
  FCulpabilities->setParent(this);
  FCulpabilities->SetTitle(QStringLiteral("Организационные причины *"));
  layout->addWidget(FCulpabilities, 1);

  FEstimationPopup = new TOVLPopupGrid(this, TOVLEstimations::ClassInfo(), OVLIsRequirementFieldFilling, true,
                                       nullptr, false, false);
  FEstimationPopup->SetDisplayFullItemName(true);
  FEstimationPopup->AttachToPopupEdit(edtEstimation);
  // FReasonsPopup is created further down. The handler captures this and reads the member only
  // when it runs, so the order of creation does no harm.
  FEstimationPopup->SetOnChange([this](TOVLPopup*) {
    // A new estimation starts without reasons and culpabilities.
    if (FUpdateCounter == 0) {
      // Skipped while SetCard is loading, when a change of the selected estimation is not the
      // user's and must not wipe the reasons and culpabilities.
      FReasonsPopup->ClearSelection();
      FCulpabilities->Clear();
    }
    Changed(true);
  });
  FReasonsPopup = new TOVLPopupCheckTreeList(
      this, ClassifiersController()->Get<TOVLTechnicalReasons>(),
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementAndActualFieldFilling(AnItem); }, {},
      nullptr);
  FReasonsPopup->SetDisplayFullItemName(true);
  FReasonsPopup->AttachToPopupEdit(edtReasons);
  FReasonsPopup->SetOnChange([this](TOVLPopup*) { Changed(false); });
  FCulpabilities->SetOnChange([this] { Changed(false); });
  // Starts in the state without a card: empty fields, "-" in both popup edits and everything
  // disabled.
  SetCard(nullptr);
}

TframeEstimatedCardProperties::~TframeEstimatedCardProperties() {
  // The popups leave their edits before the edits' drop-downs are freed.
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{FEstimationPopup, FReasonsPopup}) {
    // Done in the destructor's body, while the edits still exist; QWidget deletes its children
    // only after this body has finished.
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

void TframeEstimatedCardProperties::UpdateEnabledStates() {
  const bool notEstimate = chkNotEstimate && chkNotEstimate->isChecked();
  // Depends on the card alone. If it followed the other fields, a ticked box would disable itself
  // and could not be cleared again.
  if (chkNotEstimate) chkNotEstimate->setEnabled(FCard != nullptr);
  edtEstimation->setEnabled(FCard && !notEstimate);
  const TBaseClassifierItem* estimation = FEstimationPopup->GetSelectedItem();
  // Reasons and culpabilities open only for a card that is to be estimated and whose estimation
  // the helper accepts. The helper gets the short display text, not the full text shown in the
  // edit. Without an estimation both stay closed.
  const bool negative = FCard && !notEstimate && estimation &&
                        TEstimationHelpers::IsNegativeEstimationWithoutD(OVLGetDisplayText(estimation));
  edtReasons->setEnabled(negative);
  FCulpabilities->UpdateEnabledState(negative);
}

void TframeEstimatedCardProperties::SetCard(TOVLBaseEstimatedCard* ACard) {
  // Held above zero for the whole load. Setting the check box emits toggled, and Changed would
  // then call GetCard with FCard already pointing to the new card while the popups still hold the
  // previous card's values, overwriting the new card with them.
  ++FUpdateCounter;
  FCard = ACard;
  TBaseClassifierItem* item = ACard ? ACard->GetCardItem() : nullptr;
  SetText(edtItem, ACard ? OVLGetDisplayText(item) : QString());
  if (edtEnergyObject) {
    // Only a card of this class has a device; for another class or no card the field is emptied.
    const auto* card = ObjectCast<TOVLSecondEquipmentCard>(ACard);
    const TOVLSecondEquipmentPanel* device = card ? card->GetSecondEquipment() : nullptr;
    SetText(edtEnergyObject, device ? device->GetEnergyObjectShortName() : QString());
  }
  if (chkNotEstimate) {
    const auto* card = ObjectCast<TOVLSecondEquipmentTypeCard>(ACard);
    chkNotEstimate->setChecked(card && card->GetNotEstimate());
  }
  FEstimationPopup->UpdateControlNoChange();
  FEstimationPopup->SetSelectedItem(ACard ? ACard->GetEstimation() : nullptr);
  // The text is written separately from the selection, so that a missing estimation reads "-"
  // instead of leaving the edit blank.
  edtEstimation->SetText(ACard && ACard->GetEstimation() ? OVLGetDisplayFullText(ACard->GetEstimation())
                                                         : u"-"_qs);
  TOVLSelectedItems reasons;
  if (ACard)
    for (TOVLTechnicalReason* reason : ACard->GetTechnicalReasons()) reasons.AddItem(reason);
  FReasonsPopup->UpdateControlNoChange();
  FReasonsPopup->SetSelectedItems(&reasons);
  edtReasons->SetText(reasons.GetCount() ? OVLGetDisplayFullText(reasons) : u"-"_qs);
  edtReasons->setToolTip(HintOf(&reasons));
  if (ACard)
    FCulpabilities->SetItems(ACard->GetID(), ACard->GetStaffCulpabilities());
  else
    FCulpabilities->Clear();
  // Comes last because it reads the card, the check box and the selected estimation, all set
  // above.
  UpdateEnabledStates();
  --FUpdateCounter;
}

void TframeEstimatedCardProperties::GetCard() {
  if (!FCard) return;
  if (auto* complex = ObjectCast<TOVLSecondEquipmentTypeCard>(FCard)) {
    complex->SetNotEstimate(chkNotEstimate && chkNotEstimate->isChecked());
    // Done before the selection is read below, so a card that is not to be estimated is stored
    // without an estimation.
    if (complex->GetNotEstimate()) FEstimationPopup->ClearSelection();
  }
  FCard->SetEstimation(ObjectCast<TOVLEstimation>(FEstimationPopup->GetSelectedItem()));
  // The reasons are rebuilt from the selection, not merged, so one unticked in the popup
  // disappears from the card. With reasons A and B in the card and only B ticked, the card ends
  // with B.
  FCard->GetTechnicalReasons().Clear();
  if (const TOVLSelectedItems* reasons = FReasonsPopup->GetSelectedItems())
    for (TBaseClassifierItem* reason : *reasons)
      if (auto* typed = ObjectCast<TOVLTechnicalReason>(reason)) FCard->AddTechnicalReason(typed);
  FCulpabilities->ModifyListItems(*FCard);
  // Called after the estimation, reasons and culpabilities are in the card, so the state is worked
  // out from the new values.
  FCard->UpdateEstimationState();
}

void TframeEstimatedCardProperties::Changed(bool AnEstimationChanged) {
  // Stops notices raised during SetCard as well as edits made while no card is loaded.
  if (FUpdateCounter > 0 || !FCard) return;
  GetCard();
  // A change of reasons or culpabilities cannot alter which fields are enabled, so it skips this
  // step.
  if (AnEstimationChanged) UpdateEnabledStates();
  edtReasons->setToolTip(HintOf(FReasonsPopup->GetSelectedItems()));
  // Runs last, so the tab finds the card already updated.
  if (OnChanged) OnChanged();
}

// ---- tabs ---------------------------------------------------------------------------------------------

TframeEquipmentCards::TframeEquipmentCards(QWidget* AParent, TframeEstimatedCardProperties* AProperties)
    : QWidget(AParent), FProperties(AProperties) {
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);
  auto* left = new QSplitter(Qt::Vertical, splitter);
  FGrid = new TOVLGridView(left);
  FGrid->setObjectName(QStringLiteral("gvCards"));
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  memInfo = new QPlainTextEdit(left);
  memInfo->setObjectName(QStringLiteral("memInfo"));
  memInfo->setReadOnly(true);
  splitter->addWidget(left);
  // The splitter takes the pane over, which the derived tabs create without a parent.
  AProperties->setParent(splitter);
  splitter->addWidget(AProperties);
  connect(FGrid, &TOVLGridView::FocusedRecordChanged, this, &TframeEquipmentCards::FocusChanged);
}

// Called from the derived constructors, because each tab's source is its own member and does not
// exist yet while this base class is being built.
void TframeEquipmentCards::Bind(QAbstractItemModel* ASource) {
  FGrid->SetDataSource(ASource);
  FGrid->horizontalHeader()->setStretchLastSection(true);
}

void TframeEquipmentCards::FocusChanged() {
  // The card left behind needs no saving here, since Changed writes edits into it as they happen.
  TOVLBaseEstimatedCard* card = CardAt(FGrid->FocusedRecordIndex());
  FProperties->SetCard(card);
  memInfo->setPlainText(InfoText(card));
}

TframeSECards::TframeSECards(QWidget* AParent)
    : TframeEquipmentCards(
          AParent, new TframeEstimatedCardProperties(
                       nullptr, QStringLiteral("Свойства карточки устройства VOR"),
                       QStringLiteral("Устройство VOR"), true, false, new TframeSECardStaffCulpabilities())) {
  setObjectName(QStringLiteral("frameSECards"));
  Bind(&FSource);
  // The repeated flag is there for those who show it.
  Grid()->setColumnHidden(TOVLSecondEquipmentCardDataSource::cRepeatedAction, true);
  // The grid's source is refreshed before the outer handler is told, so the handler finds this tab
  // up to date.
  Properties()->OnChanged = [this] {
    FSource.ValuesChanged();
    if (OnCardChanged) OnCardChanged();
  };
}

// The grid shows FSource, a member destroyed before the base QWidget would delete its children, so
// the grid has to go first.
TframeSECards::~TframeSECards() { delete Grid(); }

void TframeSECards::SetEventCard(TOVLEventCard* AnEventCard) {
  FSource.SetEventCard(AnEventCard);
  Grid()->SetFocusedRecordIndex(FSource.GetRecordCount() > 0 ? 0 : -1);
  // Called directly as well, for the case where the focused row number stays the same but another
  // card now stands behind it.
  FocusChanged();
}

void TframeSECards::SetSecondEquipments(const QList<TFuncCardMod*>& AFuncCards, bool AnUpdateEstimation) {
  // Remembered by pointer because the update can move or drop rows. If the card moves from row 1
  // to row 0, the focus follows it to 0; if it is gone, the first row is taken, or -1 when no rows
  // are left.
  TOVLBaseEstimatedCard* focused = Properties()->Card();
  FSource.SetSecondEquipments(AFuncCards, AnUpdateEstimation);
  // Only the address is compared; nothing is read from the card, which may no longer be in the
  // source.
  const int row = FSource.GetCards().indexOf(static_cast<TOVLSecondEquipmentCard*>(focused));
  Grid()->SetFocusedRecordIndex(row >= 0 ? row : (FSource.GetRecordCount() > 0 ? 0 : -1));
  FocusChanged();
}

void TframeSECards::Save() {
  Properties()->GetCard();
  // Follows GetCard, which needs the card, and precedes the source's Save, so the pane holds no
  // card while the source works on its own. SetEventCard then loads the cards anew and focuses the
  // first row.
  Properties()->SetCard(nullptr);
  FSource.Save();
  SetEventCard(FSource.GetEventCard());
}

QString TframeSECards::InfoText(TOVLBaseEstimatedCard* ACard) const {
  return FSource.GetInfoText(ObjectCast<TOVLSecondEquipmentCard>(ACard));
}

// Unlike the device tab, this pane has the "Не оценивать" box and no energy object field.
TframeSETypeCards::TframeSETypeCards(QWidget* AParent)
    : TframeEquipmentCards(AParent, new TframeEstimatedCardProperties(
                                        nullptr, QStringLiteral("Свойства карточки комплекса VOR"),
                                        QStringLiteral("Комплекс VOR"), false, true,
                                        new TframeSETypeCardStaffCulpabilities())) {
  setObjectName(QStringLiteral("frameSETypeCards"));
  Bind(&FSource);
  Properties()->OnChanged = [this] { FSource.ValuesChanged(); };
}

// As in the device tab, the grid must go before the source it shows.
TframeSETypeCards::~TframeSETypeCards() { delete Grid(); }

void TframeSETypeCards::SetEventCard(TOVLEventCard* AnEventCard) {
  FSource.SetEventCard(AnEventCard);
  Grid()->SetFocusedRecordIndex(FSource.GetRecordCount() > 0 ? 0 : -1);
  FocusChanged();
}

void TframeSETypeCards::SetSecondEquipmentTypes(const QList<TOVLSecondEquipmentType*>& AComplexes,
                                                const QList<TOVLSecondEquipmentCard*>& ADeviceCards,
                                                bool AnUpdateEstimation, TDateTime AnEventDate) {
  // The focus follows the card, not the row number, by the same rule as in SetSecondEquipments.
  TOVLBaseEstimatedCard* focused = Properties()->Card();
  FSource.SetSecondEquipmentTypes(AComplexes, ADeviceCards, AnUpdateEstimation, AnEventDate);
  const int row = FSource.GetCards().indexOf(static_cast<TOVLSecondEquipmentTypeCard*>(focused));
  Grid()->SetFocusedRecordIndex(row >= 0 ? row : (FSource.GetRecordCount() > 0 ? 0 : -1));
  FocusChanged();
}

void TframeSETypeCards::UpdateSecondEquipmenTypeCardEstimation(
    const QList<TOVLSecondEquipmentCard*>& ADeviceCards) {
  FSource.UpdateSecondEquipmenTypeCardEstimation(ADeviceCards);
  // Reloads the pane from the focused card. Left alone, it would go on showing the old estimation,
  // and the next edit would write that back through GetCard.
  FocusChanged();
}

void TframeSETypeCards::Save() {
  Properties()->GetCard();
  // The pane lets go of its card after storing it and before the source saves; the reload below
  // gives it a card again.
  Properties()->SetCard(nullptr);
  FSource.Save();
  SetEventCard(FSource.GetEventCard());
}

QString TframeSETypeCards::InfoText(TOVLBaseEstimatedCard* ACard) const {
  return FSource.GetInfoText(ObjectCast<TOVLSecondEquipmentTypeCard>(ACard));
}
