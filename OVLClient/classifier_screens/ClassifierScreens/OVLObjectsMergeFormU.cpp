/*
 * Builds the merge dialogs in layers: the common frame makes the captions, buttons and layout, and
 * a subclass adds its two side controls through PlaceSides and exposes their choice through
 * GetPair and SetPair. Swapping and confirming live in the frame and reach the pickers only
 * through those two virtuals. The request kept in FRequest goes with the chosen pair to
 * OVLCheckMergeChoice, and only a pair that passes closes the dialog with OK.
 */
#include "ClassifierScreens/OVLObjectsMergeFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Common/OVLMessagesU.h"
#include "ModelServices/OVLObjectsMergeMessagesClassifierU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Searches the top-level windows anew at each call. As a default argument it runs for every dialog
// built without an owner; a null result gives a dialog without a parent.
QWidget* OVLApplicationMainForm() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<TMainForm*>(window)) return window;
  return nullptr;
}

// ---- the common frame -------------------------------------------------------------------------------

TOVLCustomObjectsMergeFrm::TOVLCustomObjectsMergeFrm(QWidget* AOwner, const TOVLMergeDialogRequest& ARequest)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      FRequest(ARequest) {
  FRequest.FirstObject = nullptr;  // the dialog's own pickers hold the choice
  setWindowTitle(u"Объединение"_s);
  auto* layout = new QVBoxLayout(this);
  grpObjects = new QGroupBox(u"Объекты"_s, this);
  grpObjects->setObjectName(u"grpObjects"_s);
  FSidesLayout = new QGridLayout(grpObjects);
  FSidesLayout->setColumnStretch(0, 1);
  FSidesLayout->setColumnStretch(2, 1);
  lblObject1 = new QLabel(u"Основной объект"_s, grpObjects);
  lblObject1->setObjectName(u"lblObject1"_s);
  lblObject2 = new QLabel(u"Объединяемый объект"_s, grpObjects);
  lblObject2->setObjectName(u"lblObject2"_s);
  btnSwap = new QPushButton(u"<->"_s, grpObjects);
  btnSwap->setObjectName(u"btnSwap"_s);
  // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
  // take Enter. Switching this off here and on the cancel button leaves Enter to the merge button.
  btnSwap->setAutoDefault(false);
  btnSwap->setFixedWidth(40);
  FSidesLayout->addWidget(lblObject1, 0, 0);
  FSidesLayout->addWidget(lblObject2, 0, 2);
  FSidesLayout->addWidget(btnSwap, 1, 1, Qt::AlignTop);
  layout->addWidget(grpObjects);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnMerge = new QPushButton(u"Объединить"_s, this);
  btnMerge->setObjectName(u"btnMerge"_s);
  btnMerge->setDefault(true);
  btnMerge->setMinimumSize(90, 25);
  btnCancel = new QPushButton(u"Отмена"_s, this);
  btnCancel->setObjectName(u"btnCancel"_s);
  btnCancel->setAutoDefault(false);
  btnCancel->setMinimumSize(90, 25);
  buttons->addWidget(btnMerge);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnSwap, &QPushButton::clicked, this, &TOVLCustomObjectsMergeFrm::SwapClick);
  connect(btnMerge, &QPushButton::clicked, this, &TOVLCustomObjectsMergeFrm::MergeClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The default captions are already in place, so a book without texts of its own (null) simply
  // keeps them. A caller's later SetCaptions replaces either set.
  if (const TOVLBaseObjectMergeMessage* texts =
          OVLObjectMergeMessagesClassifier()->GetMessage(FRequest.ClassifierClass)) {
    setWindowTitle(texts->FFormCaption);
    SetCaptions(texts->FGroupCaption, texts->FObject1Caption, texts->FObject2Caption);
  }
}

void TOVLCustomObjectsMergeFrm::SetCaptions(const QString& AGroupCaption, const QString& AFirstCaption,
                                            const QString& ASecondCaption) {
  grpObjects->setTitle(AGroupCaption);
  lblObject1->setText(AFirstCaption);
  lblObject2->setText(ASecondCaption);
}

// The sides go into row 1, under the captions of row 0, in columns 0 and 2; column 1 holds the
// swap button. Each setTabOrder call continues from the widget the previous one placed, so the
// calls must stay in this order to give first side, swap, second side, merge, cancel.
void TOVLCustomObjectsMergeFrm::PlaceSides(QWidget* AFirstSide, QWidget* ASecondSide) {
  FSidesLayout->addWidget(AFirstSide, 1, 0, Qt::AlignTop);
  FSidesLayout->addWidget(ASecondSide, 1, 2, Qt::AlignTop);
  setTabOrder(AFirstSide, btnSwap);
  setTabOrder(btnSwap, ASecondSide);
  setTabOrder(ASecondSide, btnMerge);
  setTabOrder(btnMerge, btnCancel);
}

// The size is fixed at show time because captions may still change after construction. Each
// dimension takes the larger value: a hint of 450 x 160 with a minimum of 503 x 140 gives 503 x
// 160. setFixedSize also raises the minimum to that result, so a later show of the same dialog can
// grow but not shrink.
void TOVLCustomObjectsMergeFrm::showEvent(QShowEvent* AEvent) {
  // A fixed dialog: the minimum client area, or more where the texts need it.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
  QDialog::showEvent(AEvent);
}

// Both items are read before either side is written; otherwise the first write would lose the item
// that has to move across. A side without a choice is swapped too, as null.
void TOVLCustomObjectsMergeFrm::SwapClick() {
  TBaseClassifierItem* first = nullptr;
  TBaseClassifierItem* second = nullptr;
  GetPair(first, second);
  SetPair(second, first);
}

// Nulls from empty sides are passed on to the check as they are. Nothing is stored here on
// success: the choice stays in the pickers, where GetObjects reads it after exec() returns.
void TOVLCustomObjectsMergeFrm::MergeClick() {
  TBaseClassifierItem* first = nullptr;
  TBaseClassifierItem* second = nullptr;
  GetPair(first, second);
  QString error;
  if (!OVLCheckMergeChoice(FRequest, first, second, error)) {
    OVLShowErrorMessage(error);
    return;
  }
  accept();
}

// ---- the generic dialog ------------------------------------------------------------------------------

TOVLObjectsMergeFrm::TOVLObjectsMergeFrm(TClass AClassifierClass, const TMergeFilterProc& AFilter,
                                         QWidget* AOwner)
    : TOVLObjectsMergeFrm(
          AOwner, {TOVLMergeDialogKind::Objects, AClassifierClass, AFilter, {}, {}, {}, nullptr}, true) {
  setMinimumSize(503, 140);
}

TOVLObjectsMergeFrm::TOVLObjectsMergeFrm(QWidget* AOwner, const TOVLMergeDialogRequest& ARequest,
                                         bool AOnlyFilledItems)
    : TOVLCustomObjectsMergeFrm(AOwner, ARequest) {
  setObjectName(u"OVLObjectsMergeFrm"_s);
  pedtObject1 = new TOVLPopupEdit(GroupBox());
  pedtObject1->setObjectName(u"pedtObject1"_s);
  pedtObject1->setFixedWidth(190);
  pedtObject2 = new TOVLPopupEdit(GroupBox());
  pedtObject2->setObjectName(u"pedtObject2"_s);
  pedtObject2->setFixedWidth(190);
  PlaceSides(pedtObject1, pedtObject2);
  FObject1Popup = NewPicker(AOnlyFilledItems);
  FObject2Popup = NewPicker(AOnlyFilledItems);
  FObject1Popup->AttachToPopupEdit(pedtObject1);
  FObject2Popup->AttachToPopupEdit(pedtObject2);
  FObject1Popup->UpdateControlNoChange();
  FObject2Popup->UpdateControlNoChange();
}

// The picker members are destroyed before the QWidget base destructor deletes the child edits, so
// without detaching first the edits would outlive pickers they still hold.
TOVLObjectsMergeFrm::~TOVLObjectsMergeFrm() {
  // The edits' frames hold the pickers while attached; the pickers are ours to free.
  FObject1Popup->DetachFromPopupEdit();
  FObject2Popup->DetachFromPopupEdit();
}

// The picker type follows the book's class, and both types sort with the same comparison. When all
// items are to be offered, the filter stays default-constructed. The request's own filter is not
// applied to the offered items; it travels in the request to the check in MergeClick, so an item
// can be offered and still be refused there.
std::unique_ptr<TOVLPopup> TOVLObjectsMergeFrm::NewPicker(bool AOnlyFilledItems) const {
  const TClass bookClass = Request().ClassifierClass;
  const TOVLItemComparison byText = [](const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
    return OVLSimpleComparison(ALeft, ARight);
  };
  if (bookClass->InheritsFrom(TBaseHierarchyClassifier::ClassInfo())) {
    TShouldCopyPredicate filled;
    if (AOnlyFilledItems)
      filled = [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); };
    return std::make_unique<TOVLPopupTreeList>(nullptr, bookClass, filled, false, byText);
  }
  TOVLItemFilter filled;
  if (AOnlyFilledItems)
    filled = [](TBaseClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); };
  return std::make_unique<TOVLPopupGrid>(nullptr, bookClass, filled, false, byText, false, false);
}

// Touches the first picker only, leaving any choice on the second side as it is.
void TOVLObjectsMergeFrm::SetFirstObject(TBaseClassifierItem* AFirstObject) {
  FObject1Popup->SetSelectedItem(AFirstObject);
}

void TOVLObjectsMergeFrm::GetObjects(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
  GetPair(AFirst, ASecond);
}

void TOVLObjectsMergeFrm::GetPair(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
  AFirst = FObject1Popup->GetSelectedItem();
  ASecond = FObject2Popup->GetSelectedItem();
}

void TOVLObjectsMergeFrm::SetPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) {
  FObject1Popup->SetSelectedItem(AFirst);
  FObject2Popup->SetSelectedItem(ASecond);
}

// ---- factory names -----------------------------------------------------------------------------------

TOVLPanelNamesMergeFrm::TOVLPanelNamesMergeFrm(TClass AClassifierClass, const TMergeFilterProc& AFilter,
                                               QWidget* AOwner)
    : TOVLObjectsMergeFrm(
          AOwner, {TOVLMergeDialogKind::PanelNames, AClassifierClass, AFilter, {}, {}, {}, nullptr}, false) {
  setObjectName(u"OVLPanelNamesMergeFrm"_s);
  setMinimumSize(536, 148);
  // The base constructor has already applied the book's own texts if there are any, so these
  // captions are set only when there are none; the group title is passed back unchanged.
  if (!OVLObjectMergeMessagesClassifier()->GetMessage(AClassifierClass))
    SetCaptions(GroupBox()->title(), u"Основное заводское наименование устройства VOR"_s,
                u"Объединяемое заводское наименование устройства VOR"_s);
  // The captions get the same width of 190 as the edits below them, so long texts wrap into more
  // lines instead of widening the columns. The extra height enters the size hint that showEvent
  // uses.
  for (QLabel* label : {FirstCaption(), SecondCaption()}) {
    label->setWordWrap(true);
    label->setFixedWidth(190);
  }
}
