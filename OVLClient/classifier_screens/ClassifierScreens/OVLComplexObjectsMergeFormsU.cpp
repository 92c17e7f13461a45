/*
 * Runs the dialogs in which a user picks a main and a merged item of one book. The shared base
 * builds two sides from a table of context fields, and each book's dialog supplies that table and
 * its own way of asking for an item. A button click or key press becomes ButtonClick, goes through
 * SelectClick to the book's SelectItem, and an accepted choice is stored in FObjects and drawn by
 * ShowSide. FObjects is the state that GetPair reports; the edits merely mirror it, so a change to
 * it has to be followed by ShowSide.
 */
#include "ClassifierScreens/OVLComplexObjectsMergeFormsU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

// ---- button edit -------------------------------------------------------------------------------------

TOVLMergeButtonEdit::TOVLMergeButtonEdit(QWidget* AParent) : QWidget(AParent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  FEdit = new QLineEdit(this);
  FEdit->setReadOnly(true);
  FButton = new QToolButton(this);
  FButton->setText(u"…"_s);
  FButton->setToolTip(u"Выбрать"_s);
  // The button takes no focus, so after a click the keyboard stays with the edit, whose unhandled
  // keys reach keyPressEvent.
  FButton->setFocusPolicy(Qt::NoFocus);
  row->addWidget(FEdit, 1);
  row->addWidget(FButton);
  setFocusProxy(FEdit);
  // Signal chained to signal: a click and the keys handled in keyPressEvent leave through the same
  // ButtonClick, so a listener connects once.
  connect(FButton, &QToolButton::clicked, this, &TOVLMergeButtonEdit::ButtonClick);
}

void TOVLMergeButtonEdit::SetText(const QString& AText) {
  FEdit->setText(AText);
  // setText leaves the cursor at the end, which would scroll a long name to its tail; position 0
  // shows its beginning.
  FEdit->setCursorPosition(0);
}

QString TOVLMergeButtonEdit::Text() const { return FEdit->text(); }

// Receives the keys that the read-only edit ignores and passes up to its parent. Alt is tested as
// a mask, so Alt+Shift+Down opens the dialog as well, while a plain Down does not.
void TOVLMergeButtonEdit::keyPressEvent(QKeyEvent* AEvent) {
  // The keyboard opens the select dialog as an edit's drop-down does.
  if (AEvent->key() == Qt::Key_F4 ||
      (AEvent->key() == Qt::Key_Down && AEvent->modifiers() & Qt::AltModifier) ||
      AEvent->key() == Qt::Key_Space) {
    emit ButtonClick();
    return;
  }
  // The base implementation ignores the event, which lets other keys, such as Escape, travel on to
  // the dialog.
  QWidget::keyPressEvent(AEvent);
}

// ---- the common complex-book dialog ------------------------------------------------------------------

TOVLComplexObjectsMergeFrm::TOVLComplexObjectsMergeFrm(QWidget* AOwner, TOVLMergeDialogKind AKind,
                                                       TClass AClassifierClass, const QStringList& ACaptions,
                                                       const QList<TContextField>& AContext)
    : TOVLCustomObjectsMergeFrm(AOwner, {AKind, AClassifierClass, {}, {}, {}, {}, nullptr}),
      FContext(AContext) {
  // The captions come in a fixed order: window title, then the three passed to SetCaptions.
  // value() gives an empty string for a missing entry instead of failing on the index.
  setWindowTitle(ACaptions.value(0));
  SetCaptions(ACaptions.value(1), ACaptions.value(2), ACaptions.value(3));
  setMinimumWidth(503);
  // Both sides must be built before ShowSide runs, because it uses the object edit and the context
  // edits that NewSide creates.
  QWidget* first = NewSide(0);
  QWidget* second = NewSide(1);
  PlaceSides(first, second);
  ShowSide(0);
  ShowSide(1);
}

// Creates the column of one side, 0 for the main item and 1 for the merged one, and registers its
// edits in the members that ShowSide reads. The caller places the returned widget.
QWidget* TOVLComplexObjectsMergeFrm::NewSide(int ASide) {
  auto* side = new QWidget(GroupBox());
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  auto* edit = new TOVLMergeButtonEdit(side);
  edit->setObjectName(ASide == 0 ? u"edtObject1"_s : u"edtObject2"_s);
  edit->setMinimumWidth(200);
  (ASide == 0 ? edtObject1 : edtObject2) = edit;
  column->addWidget(edit);
  // The side number is captured by value, so one handler serves both buttons after this method has
  // returned.
  connect(edit, &TOVLMergeButtonEdit::ButtonClick, this, [this, ASide] { SelectClick(ASide); });
  for (int i = 0; i < FContext.size(); ++i) {
    column->addSpacing(4);
    auto* caption = new QLabel(FContext.at(i).Caption, side);
    caption->setObjectName(u"lblContext%1_%2"_s.arg(ASide + 1).arg(i));
    column->addWidget(caption);
    auto* field = new QLineEdit(side);
    // Sides are numbered from 1 in the name and fields from 0: the first field of the merged side
    // (ASide 1, i 0) is edtContext2_0.
    field->setObjectName(u"edtContext%1_%2"_s.arg(ASide + 1).arg(i));
    field->setReadOnly(true);
    // Tab skips the context fields and moves past them, yet a click still allows their text to be
    // selected and copied.
    field->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(field);
    // Appended in table order, so one index addresses both FContext and FContextEdits in ShowSide.
    FContextEdits[ASide].append(field);
  }
  side->setFocusProxy(edit);
  return side;
}

// Redraws one side from FObjects, which must be set beforehand. An empty side clears its texts
// without calling the context functions, so these need not expect null.
void TOVLComplexObjectsMergeFrm::ShowSide(int ASide) {
  TBaseClassifierItem* item = FObjects[ASide];
  ObjectEdit(ASide)->SetText(item ? OVLGetDisplayText(item) : QString());
  for (int i = 0; i < FContext.size(); ++i) {
    QLineEdit* field = FContextEdits[ASide].at(i);
    field->setText(item ? FContext.at(i).Text(item) : QString());
    field->setCursorPosition(0);
  }
}

// Works on a local copy of the pointer: a cancelled selection leaves both FObjects and the display
// as they were. The main item is passed for either side, and SelectItem decides whether it
// matters.
void TOVLComplexObjectsMergeFrm::SelectClick(int ASide) {
  TBaseClassifierItem* item = FObjects[ASide];
  if (!SelectItem(ASide, FObjects[0], item)) return;
  FObjects[ASide] = item;
  ShowSide(ASide);
}

// Either pointer is null while its side has no item, so callers have to be ready for an incomplete
// pair.
void TOVLComplexObjectsMergeFrm::GetPair(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
  AFirst = FObjects[0];
  ASecond = FObjects[1];
}

// Replaces both sides at once. SetMain relies on this by passing the present merged item back,
// which keeps that side unchanged. The items are not owned here.
void TOVLComplexObjectsMergeFrm::SetPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) {
  FObjects[0] = AFirst;
  FObjects[1] = ASecond;
  ShowSide(0);
  ShowSide(1);
}

// One instance shared by the dialogs and created on first use. A function set in it stays in force
// until it is cleared; an empty one means the popup-form controller is asked.
TOVLMergeSelectDialogs& OVLMergeSelectDialogs() {
  static TOVLMergeSelectDialogs dialogs;
  return dialogs;
}

namespace {

// Accepts null, so the context functions can pass on a device or energy object that may be absent
// and show an empty text.
QString ShortNameOf(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayText(AnItem) : QString();
}

}  // namespace

// ---- the four books ------------------------------------------------------------------------------------

TOVLEnergyObjectsMergeFrm::TOVLEnergyObjectsMergeFrm(QWidget* AOwner)
    : TOVLComplexObjectsMergeFrm(AOwner, TOVLMergeDialogKind::EnergyObjects, TOVLEnergyObjects::ClassInfo(),
                                 {u"Объединение энергообъектов"_s, u"Энергообъекты"_s,
                                  u"Основной энергообъект"_s, u"Объединяемый энергообъект"_s},
                                 {}) {
  // With an empty context table the loops over FContext run zero times, and a side consists of its
  // object edit alone.
  setObjectName(u"OVLEnergyObjectsMergeFrm"_s);
}

bool TOVLEnergyObjectsMergeFrm::SelectItem(int, TBaseClassifierItem*, TBaseClassifierItem*& AnItem) {
  // The selector takes a reference to a typed pointer, so the item goes through a typed local and
  // is written back to AnItem after a confirmed choice.
  auto* object = ObjectCast<TOVLEnergyObject>(AnItem);
  const auto& replaced = OVLMergeSelectDialogs().SelectEnergyObject;
  if (!(replaced ? replaced(object) : OVLPopupFormController()->SelectEnergyObject(object))) return false;
  AnItem = object;
  return true;
}

TOVLPrimaryEquipmentsMergeFrm::TOVLPrimaryEquipmentsMergeFrm(QWidget* AOwner)
    : TOVLComplexObjectsMergeFrm(
          AOwner, TOVLMergeDialogKind::PrimaryEquipments, TOVLPrimaryEquipments::ClassInfo(),
          {u"Объединение первичного оборудования"_s, u"Первичное оборудование"_s,
           u"Основное первичное оборудование"_s, u"Объединяемое первичное оборудование"_s},
          {{u"Энергообъект"_s, [](TBaseClassifierItem* AnItem) {
              // An item that does not cast to the book's class gives an empty text instead of a
              // null dereference.
              auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem);
              return equipment ? equipment->GetEnergyObjectsAsString() : QString();
            }}}) {
  setObjectName(u"OVLPrimaryEquipmentsMergeFrm"_s);
}

bool TOVLPrimaryEquipmentsMergeFrm::SelectItem(int, TBaseClassifierItem*, TBaseClassifierItem*& AnItem) {
  auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem);
  const auto& replaced = OVLMergeSelectDialogs().SelectPrimaryEquipment;
  TBaseClassifierItem* energyObject = nullptr;  // where it was chosen: not needed here
  if (!(replaced ? replaced(equipment)
                 : OVLPopupFormController()->SelectPrimaryEquipment(equipment, energyObject)))
    return false;
  AnItem = equipment;
  return true;
}

TOVLSecondEquipmentsMergeFrm::TOVLSecondEquipmentsMergeFrm(QWidget* AOwner)
    : TOVLComplexObjectsMergeFrm(
          AOwner, TOVLMergeDialogKind::SecondEquipments, TOVLSecondEquipments::ClassInfo(),
          {u"Объединение функций VOR"_s, u"Функции VOR"_s, u"Основная функция VOR"_s,
           u"Объединяемая функция VOR"_s},
          {{u"Устройство VOR"_s,
            [](TBaseClassifierItem* AnItem) {
              auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
              return ShortNameOf(function ? function->GetSecondEquipmentPanel() : nullptr);
            }},
           {u"Первичное оборудование"_s, [](TBaseClassifierItem* AnItem) {
              auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
              return function ? function->GetPrimaryEquipmentItemsAsString() : QString();
            }}}) {
  setObjectName(u"OVLSecondEquipmentsMergeFrm"_s);
}

bool TOVLSecondEquipmentsMergeFrm::SelectItem(int ASide, TBaseClassifierItem* AMain,
                                              TBaseClassifierItem*& AnItem) {
  auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  auto* main = ObjectCast<TOVLSecondEquipment>(AMain);
  // Kept optional so that "no filter" (a null pointer below) stays distinct from a filter that
  // exists but has no entries.
  std::optional<TOVLSecondEquipmentSelectorFilter> filter;
  if (ASide == 1 && main) {
    filter.emplace();
    // Every primary equipment of the main function goes into the filter: a function with three of
    // them adds three entries.
    for (int i = 0; i < main->GetPrimaryEquipmentItemCount(); ++i)
      filter->PrimaryEquipments().AddItem(main->GetPrimaryEquipmentItems(i));
    // Keeps the main function out of the offer, so that it is not picked as its own merge partner.
    filter->ExcludeSecondEquipments().AddItem(main);
  }
  // Points into the local optional, so it is valid only until this method returns.
  const TOVLSecondEquipmentSelectorFilter* filterData = filter ? &*filter : nullptr;
  const auto& replaced = OVLMergeSelectDialogs().SelectSecondEquipment;
  bool chosen = false;
  // A replacement takes precedence and gets the same filter pointer, null included; the controller
  // instead has a separate call without a filter.
  if (replaced)
    chosen = replaced(function, filterData);
  else if (filterData)
    chosen = OVLPopupFormController()->SelectSecondEquipment(function, filterData);
  else
    chosen = OVLPopupFormController()->SelectSecondEquipment(function);
  if (!chosen) return false;
  AnItem = function;
  return true;
}

TOVLSecondEquipmentPanelsMergeFrm::TOVLSecondEquipmentPanelsMergeFrm(QWidget* AOwner)
    : TOVLComplexObjectsMergeFrm(AOwner, TOVLMergeDialogKind::SecondEquipmentPanels,
                                 TOVLSecondEquipmentPanels::ClassInfo(),
                                 {u"Объединение устройств VOR"_s, u"Устройства VOR"_s,
                                  u"Основное устройство VOR"_s, u"Объединяемое устройство VOR"_s},
                                 {{u"Энергообъект"_s, [](TBaseClassifierItem* AnItem) {
                                     auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem);
                                     return ShortNameOf(device ? device->GetEnergyObject() : nullptr);
                                   }}}) {
  setObjectName(u"OVLSecondEquipmentPanelsMergeFrm"_s);
}

bool TOVLSecondEquipmentPanelsMergeFrm::SelectItem(int ASide, TBaseClassifierItem* AMain,
                                                   TBaseClassifierItem*& AnItem) {
  auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem);
  auto* main = ObjectCast<TOVLSecondEquipmentPanel>(AMain);
  std::optional<TOVLSelectorFilter> filter;
  if (ASide == 1 && main) {
    filter.emplace();
    // A main device without an energy object still produces a filter, just with no energy object
    // in it, and the filtered call is used.
    if (main->GetEnergyObject()) filter->EnergyObjects().AddItem(main->GetEnergyObject());
  }
  const TOVLSelectorFilter* filterData = filter ? &*filter : nullptr;
  const auto& replaced = OVLMergeSelectDialogs().SelectSecondEquipmentPanel;
  bool chosen = false;
  if (replaced)
    chosen = replaced(device, filterData);
  else if (filterData)
    chosen = OVLPopupFormController()->SelectSecondEquipmentPanel(device, filterData);
  else
    chosen = OVLPopupFormController()->SelectSecondEquipmentPanel(device);
  if (!chosen) return false;
  AnItem = device;
  return true;
}
