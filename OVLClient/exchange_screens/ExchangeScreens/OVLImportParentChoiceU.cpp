/*
 * Lets the user place an imported item under a stored one and writes that choice into the item.
 * The constructor builds the caption and the tree of the item's book, then preselects the parent
 * the imported object already has. OK runs Apply, which asks CheckParent and either shows the
 * error and leaves the dialog open, or marks the item resolved and sets the parent. The dialog
 * holds the item by reference, so the item must outlive it.
 */
#include "ExchangeScreens/OVLImportParentChoiceU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

TBaseClassifier* BookOf(const TOVLImportItem& AnItem) {
  return ClassifiersController()->GetClassifierByItemClass(AnItem.GetImportObjectClass());
}

}  // namespace

TOVLParentChoice::TOVLParentChoice(TOVLImportItem& AnItem, QWidget* AParent)
    : QDialog(AParent), FItem(AnItem) {
  setObjectName(u"ParentChoice"_s);
  setWindowTitle(u"Выбрать родителя"_s);
  resize(480, 420);
  auto* layout = new QVBoxLayout(this);
  lblCaption = new QLabel(this);
  lblCaption->setObjectName(u"lblCaption"_s);
  lblCaption->setWordWrap(true);
  QString caption = u"Выберите родительскую запись для объекта:\n"_s;
  const auto* imported = dynamic_cast<const TBaseNameHierarchyClassifierItem*>(AnItem.GetImportObject());
  if (imported) caption += imported->GetShortName();
  // The type is shown because CheckParent compares it; an organization without one gets empty
  // quotes.
  if (const auto* organization = ObjectCast<TOVLOrganization>(AnItem.GetImportObject()))
    caption += u" (тип \"%1\")"_s.arg(organization->GetOrganizationType()
                                          ? organization->GetOrganizationType()->GetShortName()
                                          : QString());
  lblCaption->setText(caption);
  layout->addWidget(lblCaption);

  TBaseClassifier* book = BookOf(AnItem);
  const bool allowEmpty = AnItem.GetImportObjectClass() != TOVLTESNEnterprise::ClassInfo();
  // Owned by the panel it is attached to: a popup attaches only while it has no parent.
  FTree = new TOVLPopupTreeList(
      nullptr, book ? book->ClassType() : nullptr,
      [](TBaseHierarchyClassifierItem* AnEntry) { return OVLIsRequirementFieldFilling(AnEntry); }, allowEmpty,
      [](const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
        return ALeft->GetID() < ARight->GetID() ? -1 : (ALeft->GetID() > ARight->GetID() ? 1 : 0);
      });
  auto* panel = new QWidget(this);
  layout->addWidget(panel, 1);
  FTree->AttachToPanel(panel);
  FTree->UpdateControlNoChange();
  // An object that is no hierarchy item fails the cast and starts without a preselected parent.
  if (const auto* tree = dynamic_cast<const TBaseHierarchyClassifierItem*>(AnItem.GetImportObject()))
    FTree->SetSelectedItem(tree->GetParent());

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
  buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
  // Accepting depends on Apply's result; wired straight to accept, the dialog would close on a
  // refused choice.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString TOVLParentChoice::LabelText() const { return lblCaption->text(); }

QString TOVLParentChoice::CheckParent(const TOVLImportItem& AnItem, const TBaseClassifierItem* AParent) {
  if (!AParent) return u"Необходимо выбрать родительскую запись"_s;
  // May be null for an item with no stored counterpart. The comparisons below then simply never
  // match, because AParent and each ancestor visited are non-null. With stored entries A > B > C
  // and the item matching B, choosing C climbs to B and is refused.
  const TObject* self = AnItem.GetOriginalObject();
  if (AParent == self || AParent == AnItem.GetImportObject())
    return u"Нельзя выбрать самого себя в качестве родителя"_s;
  // Below its own counterpart the item would become its own ancestor.
  if (const auto* tree = dynamic_cast<const TBaseHierarchyClassifierItem*>(AParent))
    for (const TBaseHierarchyClassifierItem* up = tree->GetParent(); up; up = up->GetParent())
      if (up == self || up == AnItem.GetImportObject())
        return u"Нельзя выбрать подчинённую запись в качестве родителя"_s;
  // Types are compared by pointer. A parent without a type passes for any organization, while a
  // typed parent refuses an imported organization that has none.
  const auto* organization = ObjectCast<TOVLOrganization>(AnItem.GetImportObject());
  const auto* parent = dynamic_cast<const TOVLOrganization*>(AParent);
  if (organization && parent && parent->GetOrganizationType() &&
      parent->GetOrganizationType() != organization->GetOrganizationType())
    return u"У импортируемой и родительской организации должен совпадать тип"_s;
  return {};
}

bool TOVLParentChoice::Apply() {
  TBaseClassifierItem* parent = FTree->GetSelectedItem();
  const QString error = CheckParent(FItem, parent);
  if (!error.isEmpty()) {
    TMessageService::Show({TMessageIcon::Error, TMessageButtons::Ok, u"Импорт"_s, error, true});
    return false;
  }
  // Reached only after the check has passed, so a refused choice leaves both the item's flag and
  // its parent as they were.
  FItem.IncludeParam(iopConflictsResolved);
  if (auto* tree = dynamic_cast<TBaseHierarchyClassifierItem*>(FItem.GetImportObject()))
    tree->SetParent(static_cast<TBaseHierarchyClassifierItem*>(parent));
  return true;
}

bool OVLChooseImportParent(TOVLImportItem& AnItem) {
  TOVLParentChoice dialog(AnItem, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}
