/*
 * Lets the user settle which cards of one event are imported and which side wins where a stored
 * and an imported card differ, one card class per dialog. The rows on screen are FRows, and FKept
 * is a second source over the same items that HasChanges compares with. A double click sets a
 * choice only if IsChoiceAllowed agrees, which for some bands depends on the value in effect in
 * another attribute. Saving and exporting conflicts both apply the rows' choices before anyone
 * else is told, and closing reports through done.
 */
#include "ExchangeScreens/OVLImportCardsReviewU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLMessagesU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "platform/widgets/OVLBandedHeader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QString CardBookName(TClass ACardClass) {
  if (ACardClass == TOVLFunctionCard::ClassInfo()) return u"Карточки функций VOR"_s;
  if (ACardClass == TOVLSecondEquipmentCard::ClassInfo()) return u"Карточки устройств VOR"_s;
  if (ACardClass == TOVLSecondEquipmentTypeCard::ClassInfo()) return u"Карточки комплексов VOR"_s;
  return {};
}

// The side a recorded decision picks when the two cards differ; nullopt without a decision.
std::optional<bool> UsesStored(const TOVLImportItem& AnItem, const QString& AnAttribute) {
  // Any recorded action other than the two that pick a side counts as no decision, just like a
  // missing record.
  TOVLDiffAction action = daNone;
  if (!AnItem.TryGetAttributeDiffAction(AnAttribute, action)) return std::nullopt;
  if (action == daUseOriginal) return true;
  if (action == daUseImported) return false;
  return std::nullopt;
}

// The value in effect: the stored one when both agree, else the one the recorded decision picks.
template <typename T, typename TGet, typename TSame>
std::optional<T> InEffect(const TOVLImportItem& AnItem, const QString& AnAttribute, TGet AGet, TSame ASame) {
  // Gives no value unless both sides are estimated cards. Equal sides need no decision, so the
  // recorded one is looked up only when they differ. Stored A and imported B with daUseImported
  // give B; with no decision the result is nullopt.
  auto* stored = dynamic_cast<const TOVLBaseEstimatedCard*>(AnItem.GetOriginalObject());
  auto* imported = dynamic_cast<const TOVLBaseEstimatedCard*>(AnItem.GetImportObject());
  if (!stored || !imported) return std::nullopt;
  if (ASame(*stored, *imported)) return AGet(*stored);
  const std::optional<bool> useStored = UsesStored(AnItem, AnAttribute);
  if (!useStored) return std::nullopt;
  return AGet(*useStored ? *stored : *imported);
}

}  // namespace

TOVLViewImportCardsForm::TOVLViewImportCardsForm(QWidget* AParent, TItemEvent AnOnExportConflicts,
                                                 TItemEvent AnOnDeleteCards, TCloseEvent AnOnClose,
                                                 TOVLImportItem& AnEventCardItem, TClass ACardClass)
    : TOVLViewImportCustomForm(AParent, ACardClass, AnEventCardItem.GetChildItemsByClass(ACardClass), false),
      FEventCardItem(AnEventCardItem),
      FCardClass(ACardClass),
      FOnExportConflicts(std::move(AnOnExportConflicts)),
      FOnDeleteCards(std::move(AnOnDeleteCards)),
      FOnClose(std::move(AnOnClose)) {
  setObjectName(u"ViewImportCardsForm"_s);
  // Both places are filled in a single call, so function cards give: События  - просмотр объектов
  // импорта вкладки "Карточки функций VOR".
  setWindowTitle(
      u"%1  - просмотр объектов импорта вкладки \"%2\""_s.arg(u"События"_s, CardBookName(ACardClass)));
  // Closing only hides the dialog, so the object and its rows outlive it and whoever created it
  // has to delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Built from the same children as the table's rows, because HasChanges compares the two sources
  // row by row.
  FKept =
      new TOVLViewImportObjectsDataSource(ACardClass, AnEventCardItem.GetChildItemsByClass(ACardClass), this);
  OVLWrapRowTexts(lstImportObjects);

  connect(btnExportConflicts, &QPushButton::clicked, this, [this] { ExportConflicts(); });
  btnDelete = new QPushButton(u"Удалить карточки"_s, this);
  btnDelete->setObjectName(u"btnDeleteCards"_s);
  btnDelete->setToolTip(u"Удалить выделенные карточки из импорта"_s);
  btnDelete->setVisible(ACardClass == TOVLFunctionCard::ClassInfo());
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteCards(); });
  btnSave = new QPushButton(u"Сохранить и вернуться на вкладку \"Основное\""_s, this);
  btnSave->setObjectName(u"btnSaveAndReturn"_s);
  btnSave->setToolTip(
      u"Сохранить выбранные настройки импорта карточек и вернуться на вкладку \"Основное\""_s);
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveAndReturn(); });
  btnClose = new QPushButton(u"Закрыть"_s, this);
  btnClose->setObjectName(u"btnClose"_s);
  btnClose->setToolTip(u"Закрыть окно без сохранения изменений"_s);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  FButtons->addStretch();
  FButtons->addWidget(btnDelete);
  FButtons->addWidget(btnSave);
  FButtons->addStretch();
  FButtons->addWidget(btnClose);
  FStatusChecks[0]->setChecked(false);
  // Run here, in this class's own constructor, because its overrides of virtual methods are not in
  // force while the base constructor runs.
  DoFilter();
}

TOVLViewImportCardsForm::~TOVLViewImportCardsForm() = default;

QString TOVLViewImportCardsForm::LayoutName() const {
  // The card class is part of the name, so each kind of card keeps a layout of its own.
  return u"TOVLViewImportCardsForm"_s + (FCardClass ? FCardClass->Name() : QString());
}

QList<TOVLImportStatus> TOVLViewImportCardsForm::ShownStatuses() const {
  QList<TOVLImportStatus> shown = TOVLViewImportCustomForm::ShownStatuses();
  // Stored cards the file does not hold stand among the conflicts.
  if (FStatusChecks[2]->isChecked()) shown << isNotChanged;
  return shown;
}

bool TOVLViewImportCardsForm::RowShown(int ARow) const {
  // A card marked for deletion is only hidden. Loops over FRows can still meet it and have to test
  // for daDelete themselves.
  return FRows->Row(ARow).Item().GetDiffAction() != daDelete;
}

bool TOVLViewImportCardsForm::HasChanges() const {
  for (int row = 0; row < FRows->RowCount(); ++row) {
    const TOVLImportItem& item = FRows->Row(row).Item();
    // A local card marked for deletion is left out of the comparison, so its check mark alone does
    // not count as a change.
    if (item.GetStatus() == istExistLocal && item.GetDiffAction() == daDelete) continue;
    if (FRows->Row(row).CheckedForImport() != FKept->Row(row).CheckedForImport()) return true;
  }
  return false;
}

// Refuses a choice in a band whose meaning depends on another attribute until that attribute's
// value in effect is known and calls for it. Indexes outside the table are refused as well.
bool TOVLViewImportCardsForm::IsChoiceAllowed(int ARow, int ABand) const {
  if (ARow < 0 || ARow >= FRows->RowCount() || ABand < 0 || ABand >= FRows->AttributeBandCount())
    return false;
  const TOVLImportItem& item = FRows->Row(ARow).Item();
  // The dependencies matter only for cards that differ on the two sides, and device cards have
  // none, so their bands are free.
  if (item.GetStatus() != istExistDifferent || FCardClass == TOVLSecondEquipmentCard::ClassInfo())
    return true;
  const QString band = FRows->Band(ABand).Caption;
  if (FCardClass == TOVLFunctionCard::ClassInfo()) {
    static const QStringList KByEstimation{u"Технические причины"_s, u"Организационные причины"_s,
                                           u"Категория персонала"_s, u"Организация виновник"_s};
    if (KByEstimation.contains(band)) {
      // Two missing estimations agree; an imported card without one never matches a stored one.
      const std::optional<QString> estimation = InEffect<QString>(
          item, u"EstimationShortNameEx"_s,
          [](const TOVLBaseEstimatedCard& ACard) {
            return GetShortNameSafe(ACard.GetEstimation(), QString());
          },
          [](const TOVLBaseEstimatedCard& AStored, const TOVLBaseEstimatedCard& AnImported) {
            const TOVLEstimation *stored = AStored.GetEstimation(), *imported = AnImported.GetEstimation();
            if (!stored || !imported) return !stored && !imported;
            return stored->GetName() == imported->GetName() &&
                   stored->GetShortName() == imported->GetShortName();
          });
      // Without a value in effect, as when the estimations differ and no side has been picked, the
      // reason bands stay closed. The user has to settle the estimation first.
      return estimation && TEstimationHelpers::IsNegativeEstimationWithoutD(*estimation);
    }
    if (band == u"Вид КЗ"_s || band == u"Место КЗ"_s) {
      const auto function = [](const TOVLBaseEstimatedCard& ACard) {
        return static_cast<const TOVLFunctionCard&>(ACard).GetSecondEquipment();
      };
      const std::optional<TOVLSecondEquipment*> inEffect = InEffect<TOVLSecondEquipment*>(
          item, u"SecondEquipment"_s, function,
          [&](const TOVLBaseEstimatedCard& AStored, const TOVLBaseEstimatedCard& AnImported) {
            const TOVLSecondEquipment *stored = function(AStored), *imported = function(AnImported);
            if (!stored || !imported) return !stored && !imported;
            return stored->GetGUID() == imported->GetGUID();
          });
      // Two tests are needed: the optional is empty while the devices differ undecided, but it
      // holds a null pointer when neither card has a device.
      return inEffect && *inEffect &&
             (*inEffect)->GetRegistrationGroupShortName().compare(u"РЗ"_s, Qt::CaseInsensitive) == 0;
    }
    return true;
  }
  if (FCardClass == TOVLSecondEquipmentTypeCard::ClassInfo() && band == u"Оценка"_s) {
    const auto flag = [](const TOVLBaseEstimatedCard& ACard) {
      return static_cast<const TOVLSecondEquipmentTypeCard&>(ACard).GetNotEstimate();
    };
    const std::optional<bool> notEstimate =
        InEffect<bool>(item, u"NotEstimate"_s, flag,
                       [&](const TOVLBaseEstimatedCard& AStored, const TOVLBaseEstimatedCard& AnImported) {
                         return flag(AStored) == flag(AnImported);
                       });
    // The estimate can be chosen only when the flag in effect is known to be false; an undecided
    // difference closes the band just as a true flag does.
    return notEstimate && !*notEstimate;
  }
  return true;
}

void TOVLViewImportCardsForm::ValueDoubleClicked(int ARow, int AColumn) {
  // The column is checked first, so BandOfColumn is asked only about value columns.
  if (ARow >= 0 && AColumn >= TOVLViewImportObjectsDataSource::KFirstValueColumn &&
      IsChoiceAllowed(ARow, FRows->BandOfColumn(AColumn)))
    FRows->SelectDiffAction(ARow, AColumn);
  AfterChange();
}

void TOVLViewImportCardsForm::UpdateButtons() {
  // allDeleted starts as false for an empty table, so Save is not enabled by having no rows at
  // all.
  bool localChecked = false, keptChecked = false, allDeleted = FRows->RowCount() > 0;
  for (int row = 0; row < FRows->RowCount(); ++row) {
    const TImportItemWrapper& wrapper = FRows->Row(row);
    const bool deleted = wrapper.Item().GetDiffAction() == daDelete;
    allDeleted = allDeleted && deleted;
    if (deleted || !wrapper.CheckedForImport()) continue;
    keptChecked = true;
    localChecked = localChecked || wrapper.Item().GetStatus() == istExistLocal;
  }
  bool resolved = false;
  // Only rows that pass the current filter count here, while the flags above cover every row,
  // hidden ones included.
  for (int row : VisibleRows())
    resolved = resolved || (FRows->Row(row).CheckedForImport() &&
                            FRows->Row(row).Item().GetVisualStatus() == isConflictResolved);
  btnDelete->setEnabled(localChecked);
  // Save needs a checked card that is kept, or a table where every card is deleted. With three
  // cards, two deleted and one unchecked, it stays disabled.
  btnSave->setEnabled(keptChecked || allDeleted);
  btnExportConflicts->setEnabled(resolved);
}

void TOVLViewImportCardsForm::DeleteCards() {
  // The rows are dealt with before the callback gets the event card, and the filter runs last so
  // that the deleted cards leave the view.
  FRows->DeleteChecked();
  if (FOnDeleteCards) FOnDeleteCards(FEventCardItem);
  DoFilter();
}

void TOVLViewImportCardsForm::SaveAndReturn() {
  // Applied before accept, because accept leads to done, whose close callback should find the
  // choices already in place.
  FRows->ApplyChanges();
  accept();
}

void TOVLViewImportCardsForm::ExportConflicts() {
  FRows->ApplyChanges();
  if (FOnExportConflicts) FOnExportConflicts(FEventCardItem);
  // Brings the dialog back to the front in case the callback opened or activated another window.
  raise();
  activateWindow();
}

void TOVLViewImportCardsForm::done(int AResult) {
  // Saving, the close button and closing the window all end here. The message is shown only for an
  // unaccepted close with check marks that differ from FKept.
  if (AResult != QDialog::Accepted && HasChanges())
    OVLShowInfoMessage(u"Изменения сохранены, но не приняты к импорту"_s);
  TOVLViewImportCustomForm::done(AResult);
  if (FOnClose) FOnClose(FCardClass);
}
