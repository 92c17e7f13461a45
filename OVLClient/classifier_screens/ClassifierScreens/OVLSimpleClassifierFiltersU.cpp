/*
 * Builds the filter panels shown beside the simple reference-book pages, one per entry of a
 * descriptor table. Registration walks the table, makes a run-time class for each entry and hands
 * over a factory that creates either the tree or the grid form from it. The tree form answers node
 * by node in FilterNode; the grid form installs a record predicate on the grid, or for complexes
 * writes its fields into the page's own filter. Both forms refill their lists and then reset their
 * fields on each show. The descriptors live in a static deque, because forms and factories keep
 * references to its entries.
 */
#include "ClassifierScreens/OVLSimpleClassifierFiltersU.h"

#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>

using namespace Qt::StringLiterals;

// Translates an SQL-style LIKE pattern to a regular expression: % becomes .* and _ becomes a
// single dot. Other characters are escaped, so "a.b%" turns into "a\.b.*" and matches "A.B1" but
// not "axb1".
bool OVLLikeMatches(const QString& AText, const QString& APattern) {
  QString expression;
  for (const QChar c : APattern) {
    if (c == u'%')
      expression += u".*"_s;
    else if (c == u'_')
      expression += u"."_s;
    else
      expression += QRegularExpression::escape(QString(c));
  }
  // Anchoring makes the pattern cover the whole text: "10%" matches "100" but not "210". The dot
  // option lets % and _ match line breaks too.
  const QRegularExpression like(
      QRegularExpression::anchoredPattern(expression),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return like.match(AText).hasMatch();
}

namespace {

// What a book's panel holds besides the identifier field.
struct TFilterDescriptor {
  QString ClassName;
  TClass Book = nullptr;
  // Selects the form class in the registration factory: tree form when true, grid form when false.
  bool Tree = false;
  QString ComboCaption;  // empty: no combo box
  // The book whose items fill the combo box. It stays null, and unused, when ComboCaption is
  // empty.
  TClass ComboBook = nullptr;
  QString ComboColumn;             // grid: the column it compares with; tree: the item's reference property
  bool ComboRequiredOnly = false;  // only items whose required fields are filled
  bool Producers = false;          // the producers of factory names
  bool Complexes = false;          // the device and the stopped-equipment check box
  bool ClearTurnsOff = true;       // the clear button also turns the filter off
  // Null until RegisterSimpleClassifierFilters runs; unregistering skips entries that still have
  // null here.
  TClass Class = nullptr;          // made at registration
};

// Built on first use and modifiable afterwards, since registration writes Class into each entry. A
// deque keeps references to its elements valid while more are appended, which the references
// returned by add rely on.
std::deque<TFilterDescriptor>& Descriptors() {
  static std::deque<TFilterDescriptor> descriptors = [] {
    std::deque<TFilterDescriptor> made;
    const auto add = [&](QString AName, TClass ABook, bool ATree) -> TFilterDescriptor& {
      TFilterDescriptor& entry = made.emplace_back();
      entry.ClassName = std::move(AName);
      entry.Book = ABook;
      entry.Tree = ATree;
      return entry;
    };
    // AColumn is a lookup key, not a label. For grids it must equal the page column's caption
    // character for character, asterisk included, and so may differ from ACaption, the text shown
    // beside the combo box.
    const auto combo = [](TFilterDescriptor& ADescriptor, QString ACaption, TClass ABook, QString AColumn,
                          bool ARequired) {
      ADescriptor.ComboCaption = std::move(ACaption);
      ADescriptor.ComboBook = ABook;
      ADescriptor.ComboColumn = std::move(AColumn);
      ADescriptor.ComboRequiredOnly = ARequired;
    };
    // No combo caption is set here, so this panel filters by identifier alone.
    add(u"TOVLTESNEnterpriseFilterForm"_s, TOVLTESNEnterprises::ClassInfo(), true).ClearTurnsOff = false;
    combo(add(u"TOVLOrganizationsFilterForm"_s, TOVLOrganizations::ClassInfo(), true), u"Тип"_s,
          TOVLOrganizationTypes::ClassInfo(), u"OrganizationType"_s, false);
    TFilterDescriptor& names = add(u"TOVLPanelNameFilterForm"_s, TOVLPanelNames::ClassInfo(), false);
    combo(names, u"Исполнение"_s, TOVLExecutions::ClassInfo(), u"Исполнение *"_s, true);
    names.Producers = true;
    combo(add(u"TOVLSecondEquipmentNamesFilterForm"_s, TOVLSecondEquipmentNames::ClassInfo(), false),
          u"Группа учёта"_s, TOVLRegistrationGroups::ClassInfo(), u"Группа учета *"_s, true);
    TFilterDescriptor& complexes =
        add(u"TOVLSecondEquipmentTypeFilterForm"_s, TOVLSecondEquipmentTypeClassifier::ClassInfo(), false);
    complexes.Complexes = true;
    complexes.ClearTurnsOff = false;
    return made;
  }();
  return descriptors;
}

// The two base classes of named items are tried in turn. A null item, or one of neither kind,
// gives an empty string, so callers need no null check of their own.
QString ShortNameOf(const TBaseClassifierItem* AnItem) {
  if (auto* named = dynamic_cast<const TBaseNameClassifierItem*>(AnItem)) return named->GetShortName();
  if (auto* tree = dynamic_cast<const TBaseNameHierarchyClassifierItem*>(AnItem)) return tree->GetShortName();
  return {};
}

// Index of the first column with exactly this caption, or -1 when there is no descriptor or no
// such column. With captions "A", "B", "C", asking for "B" gives 1.
int ColumnOf(const TOVLSimplePageDescriptor* ADescriptor, const QString& ACaption) {
  if (!ADescriptor) return -1;
  for (size_t i = 0; i < ADescriptor->Columns.size(); ++i)
    if (ADescriptor->Columns[i].Caption == ACaption) return static_cast<int>(i);
  return -1;
}

// Tree panels of power systems and organisations.
class TSimpleTreeFilterForm final : public TTreeCustomFilterForm {
 public:
  explicit TSimpleTreeFilterForm(const TFilterDescriptor& ADescriptor);
  TClass ClassType() const override { return FDescriptor.Class; }

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return pnlFilterIndicator; }
  void DoFilterUpdate() override {}
  void DoUpdateFilterControls() override;
  void DoResetFilterFields() override;
  bool FilterNode(const QModelIndex& ANode) override;
  void showEvent(QShowEvent* AnEvent) override;
  void hideEvent(QHideEvent* AnEvent) override;

 private:
  // Every field's change signal ends here. GetCanRaiseOnChange lets changes be ignored while they
  // should not count as edits.
  void Changed() {
    if (GetCanRaiseOnChange()) VisualFilterOn(btnOk);
  }
  // Refers to the entry in the static descriptor table, which outlives every form.
  const TFilterDescriptor& FDescriptor;
  QLineEdit* edtName;
  QComboBox* cmbType = nullptr;
  // Runs parallel to the lines of cmbType: the item at index i belongs to line i. The pointers are
  // borrowed from the book and collected anew on each show.
  std::vector<TBaseClassifierItem*> FTypes;
  QToolButton* btnOk;
  QToolButton* btnClear;
  QFrame* pnlFilterIndicator;
};

// Grid panels of factory names, standard functions and complexes.
class TSimpleGridFilterForm final : public TGridCustomFilterForm {
 public:
  explicit TSimpleGridFilterForm(const TFilterDescriptor& ADescriptor);
  ~TSimpleGridFilterForm() override;
  TClass ClassType() const override { return FDescriptor.Class; }
  void TurnFilterOn() override;
  void TurnFilterOff() override;

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return pnlFilterIndicator; }
  void DoFilterUpdate() override {}
  void DoUpdateFilterControls() override;
  void DoResetFilterFields() override;
  void showEvent(QShowEvent* AnEvent) override;
  void hideEvent(QHideEvent* AnEvent) override;

 private:
  void Changed() {
    if (GetCanRaiseOnChange()) VisualFilterOn(btnOk);
  }
  // Null when the active page is of another kind, in which case ApplyComplexes does nothing.
  TOVLSecondEquipmentTypePageForm* ComplexesPage() const {
    return dynamic_cast<TOVLSecondEquipmentTypePageForm*>(OVLPageFormController()->GetActivePage());
  }
  void ApplyComplexes(bool AnActive);
  void FreePopup();
  const TFilterDescriptor& FDescriptor;
  QLineEdit* edtName;
  QComboBox* cmbReference = nullptr;
  std::vector<TBaseClassifierItem*> FReferences;
  QCheckBox* chkShowStoppedEquipment = nullptr;
  // Exists only for books with producers or complexes. FPopup is the drop-down attached to it.
  TOVLPopupEdit* pedPopup = nullptr;
  // Owned here and released by FreePopup. For complexes it lives as long as the form; for
  // producers it is made on show and freed on hide, so it can be null in between.
  TOVLPopup* FPopup = nullptr;
  QToolButton* btnOk;
  QToolButton* btnClear;
  QFrame* pnlFilterIndicator;
};

// The parts every panel has: fields on top, then the apply and clear buttons and the indicator.
QFormLayout* BuildPanel(TCustomFilterForm* AForm, QToolButton*& AnOk, QToolButton*& AClear,
                        QFrame*& AnIndicator) {
  // Passing the form installs the layout on it. The widgets get the form as parent too, so Qt
  // deletes them together with it.
  auto* column = new QVBoxLayout(AForm);
  auto* fields = new QFormLayout();
  column->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  AnOk = new QToolButton(AForm);
  AnOk->setObjectName(u"btnOk"_s);
  AnOk->setText(u"Применить"_s);
  AnOk->setCheckable(true);
  AnOk->setToolTip(OVLApplyFilterHint());
  AClear = new QToolButton(AForm);
  AClear->setObjectName(u"btnClear"_s);
  AClear->setText(u"Очистить"_s);
  buttons->addWidget(AnOk);
  buttons->addWidget(AClear);
  buttons->addStretch();
  column->addLayout(buttons);
  AnIndicator = new QFrame(AForm);
  AnIndicator->setObjectName(u"pnlFilterIndicator"_s);
  column->addWidget(AnIndicator);
  column->addStretch();
  // The lambda copies the button pointer out of the reference parameter, so it stays usable after
  // this function returns. With the form as context object, the connection ends when the form is
  // destroyed.
  QObject::connect(AnOk, &QToolButton::clicked, AForm, [AForm, AnOk] { AForm->OnButtonOkClick(AnOk); });
  return fields;
}

// The combo box lines: the book's items in book order (those with their required fields filled when
// asked), by short name, nothing chosen.
void FillCombo(QComboBox* ABox, std::vector<TBaseClassifierItem*>& AnItems, TClass ABook,
               bool ARequiredOnly) {
  // Blocked signals keep clearing and filling from reaching Changed through currentIndexChanged.
  ABox->blockSignals(true);
  ABox->clear();
  AnItems.clear();
  if (TBaseClassifier* book = ClassifiersController()->Get(ABook))
    for (int i = 0; i < book->GetItemCount(); ++i) {
      TBaseClassifierItem* item = book->GetItem(i);
      if (ARequiredOnly && !item->IsRequiredFieldFilling()) continue;
      AnItems.push_back(item);
      ABox->addItem(ShortNameOf(item));
    }
  // Adding the first line to an empty combo box selects it, so the choice has to be taken back. An
  // index of -1 is what the filters read as no condition.
  ABox->setCurrentIndex(-1);
  ABox->blockSignals(false);
}

TSimpleTreeFilterForm::TSimpleTreeFilterForm(const TFilterDescriptor& ADescriptor)
    : FDescriptor(ADescriptor) {
  QFormLayout* fields = BuildPanel(this, btnOk, btnClear, pnlFilterIndicator);
  edtName = new QLineEdit(this);
  edtName->setObjectName(u"edtName"_s);
  fields->addRow(u"Идентификатор"_s, edtName);
  connect(edtName, &QLineEdit::textChanged, this, [this] { Changed(); });
  if (!FDescriptor.ComboCaption.isEmpty()) {
    cmbType = new QComboBox(this);
    cmbType->setObjectName(u"cmbType"_s);
    fields->addRow(FDescriptor.ComboCaption, cmbType);
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  }
  // With ClearTurnsOff false, the click goes no further than OnButtonClearClick; otherwise
  // ResetFilter follows.
  connect(btnClear, &QToolButton::clicked, this, [this] {
    OnButtonClearClick(btnOk);
    if (FDescriptor.ClearTurnsOff) ResetFilter();
  });
}

void TSimpleTreeFilterForm::DoUpdateFilterControls() {
  if (cmbType) FillCombo(cmbType, FTypes, FDescriptor.ComboBook, false);
}

void TSimpleTreeFilterForm::DoResetFilterFields() {
  edtName->clear();
  if (cmbType) cmbType->setCurrentIndex(-1);
}

// A node passes when its short name satisfies the identifier field and, if a type is chosen, its
// organisation has that type. With no suitable active page the item is null and its name counts as
// empty.
bool TSimpleTreeFilterForm::FilterNode(const QModelIndex& ANode) {
  auto* page = dynamic_cast<TCustomTreeListPageForm*>(OVLPageFormController()->GetActivePage());
  TBaseClassifierItem* item = page ? page->GetClassifierItem(ANode) : nullptr;
  if (!TBaseFilterData::FilterIdent(edtName->text(), ShortNameOf(item))) return false;
  if (!cmbType || cmbType->currentIndex() < 0) return true;
  // The very type item: an organisation without a type never passes a chosen type.
  auto* organization = ObjectCast<TOVLOrganization>(item);
  return organization &&
         organization->GetOrganizationType() == FTypes[static_cast<size_t>(cmbType->currentIndex())];
}

// The combo box is refilled on each show, so it follows changes in the book. The fields are reset
// afterwards, so the panel opens without earlier input.
void TSimpleTreeFilterForm::showEvent(QShowEvent* AnEvent) {
  TTreeCustomFilterForm::showEvent(AnEvent);
  DoUpdateFilterControls();
  ResetFilterFields();
}

void TSimpleTreeFilterForm::hideEvent(QHideEvent* AnEvent) {
  VisualFilterOff(btnOk);
  TTreeCustomFilterForm::hideEvent(AnEvent);
}

TSimpleGridFilterForm::TSimpleGridFilterForm(const TFilterDescriptor& ADescriptor)
    : FDescriptor(ADescriptor) {
  QFormLayout* fields = BuildPanel(this, btnOk, btnClear, pnlFilterIndicator);
  edtName = new QLineEdit(this);
  edtName->setObjectName(FDescriptor.Complexes ? u"edShortName"_s : u"edtName"_s);
  fields->addRow(u"Идентификатор"_s, edtName);
  connect(edtName, &QLineEdit::textChanged, this, [this] { Changed(); });
  if (FDescriptor.Producers) {
    pedPopup = new TOVLPopupEdit(this);
    pedPopup->setObjectName(u"pedProducer"_s);
    fields->addRow(u"Производитель техники"_s, pedPopup);
  }
  if (!FDescriptor.ComboCaption.isEmpty()) {
    cmbReference = new QComboBox(this);
    cmbReference->setObjectName(FDescriptor.Producers ? u"cmbExecution"_s : u"cmbRegistrationGroup"_s);
    fields->addRow(FDescriptor.ComboCaption, cmbReference);
    connect(cmbReference, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  }
  if (FDescriptor.Complexes) {
    chkShowStoppedEquipment = new QCheckBox(u"Отображать отключенное оборудование"_s, this);
    chkShowStoppedEquipment->setObjectName(u"chkShowStoppedEquipment"_s);
    fields->addRow(chkShowStoppedEquipment);
    connect(chkShowStoppedEquipment, &QCheckBox::toggled, this, [this] { Changed(); });
    pedPopup = new TOVLPopupEdit(this);
    pedPopup->setObjectName(u"pedSecondEquipment"_s);
    fields->addRow(u"Устройства VOR"_s, pedPopup);
    // Created once, since this selector stays for the whole life of the form. The change handler
    // is set after the first update, so filling the grid does not count as an edit.
    auto* devices =
        new TOVLPopupGrid(this, TOVLSecondEquipmentPanels::ClassInfo(), {}, true, {}, true, false);
    devices->AttachToPopupEdit(pedPopup);
    devices->UpdateControlNoChange();
    devices->SetOnChange([this](TOVLPopup*) { Changed(); });
    FPopup = devices;
  }
  connect(btnClear, &QToolButton::clicked, this, [this] {
    OnButtonClearClick(btnOk);
    if (FDescriptor.ClearTurnsOff) ResetFilter();
  });
}

// Runs before the base destructor deletes the child widgets, so pedPopup still exists when the
// popup detaches from it.
TSimpleGridFilterForm::~TSimpleGridFilterForm() { FreePopup(); }

// Detaches before deleting, so the edit is not left attached to a destroyed popup. Clearing the
// pointer makes repeated calls harmless and lets DoUpdateFilterControls build a new selector.
void TSimpleGridFilterForm::FreePopup() {
  if (!FPopup) return;
  FPopup->DetachFromPopupEdit();
  delete FPopup;
  FPopup = nullptr;
}

void TSimpleGridFilterForm::DoUpdateFilterControls() {
  if (cmbReference)
    FillCombo(cmbReference, FReferences, FDescriptor.ComboBook, FDescriptor.ComboRequiredOnly);
  // The producers' tree is built here rather than in the constructor, because hideEvent frees it.
  // Its handler is set last, so the initial update and clearing do not reach Changed. A popup that
  // already exists is only refreshed.
  if (FDescriptor.Producers && !FPopup) {
    auto* organizations =
        ObjectCast<TBaseHierarchyClassifier>(ClassifiersController()->Get(TOVLOrganizations::ClassInfo()));
    auto* producers = new TOVLPopupCheckTreeList(this, organizations, OVLIsProducerOrAboveProducer, {}, {});
    producers->AttachToPopupEdit(pedPopup);
    producers->UpdateControlNoChange();
    producers->ClearSelection();
    producers->SetOnChange([this](TOVLPopup*) { Changed(); });
    FPopup = producers;
  } else if (FPopup) {
    FPopup->UpdateControlNoChange();
  }
}

void TSimpleGridFilterForm::DoResetFilterFields() {
  edtName->clear();
  if (cmbReference) cmbReference->setCurrentIndex(-1);
  if (chkShowStoppedEquipment) chkShowStoppedEquipment->setChecked(false);
  if (FPopup) {
    FPopup->ClearSelection();
    FPopup->ResetControl();
  }
  // TurnFilterOn writes the producers' names into this edit itself, so the text is also cleared
  // separately from the popup's selection.
  if (pedPopup) pedPopup->SetText({});
}

// Complexes are filtered by their page, not by a record predicate on the grid. The current field
// values are stored in both cases; turning off differs only in Active. Callers must check
// Complexes first, because the check box exists only then.
void TSimpleGridFilterForm::ApplyComplexes(bool AnActive) {
  TOVLSecondEquipmentTypePageForm* page = ComplexesPage();
  if (!page) return;
  TOVLSecondEquipmentTypeFilter& filter = page->FFilter;
  filter.Active = AnActive;
  filter.Identifier = edtName->text();
  filter.ShowStopped = chkShowStoppedEquipment->isChecked();
  filter.Device = FPopup ? FPopup->GetSelectedItem() : nullptr;
  // The selection is saved before the page applies its filter and restored afterwards, because the
  // set of visible rows may change in between.
  SaveSelection();
  page->ApplyFilter();
  RestoreSelection();
}

void TSimpleGridFilterForm::TurnFilterOn() {
  if (FDescriptor.Complexes) {
    ApplyComplexes(true);
    return;
  }
  TOVLGridView* grid = GetGridView();
  if (!grid) return;
  const TOVLSimplePageDescriptor* descriptor = OVLFindSimplePageDescriptor(FDescriptor.Book);
  const int identifierColumn = 0;
  // Surrounding % signs make this a substring search: "um" becomes "%um%" and finds "Pump". A % or
  // _ typed by the user also works as a wildcard. Empty input gives an empty pattern, which the
  // predicate skips.
  const QString pattern = edtName->text().isEmpty() ? QString() : u"%"_s + edtName->text() + u"%"_s;
  const int referenceColumn = ColumnOf(descriptor, FDescriptor.ComboColumn);
  const QString reference =
      cmbReference && cmbReference->currentIndex() >= 0 ? cmbReference->currentText() : QString();
  const int producerColumn = ColumnOf(descriptor, u"Производитель техники"_s);
  QStringList producers;
  if (FDescriptor.Producers && FPopup) {
    if (const TOVLSelectedItems* ticked = FPopup->GetSelectedItems())
      for (int i = 0; i < ticked->GetCount(); ++i) producers << ShortNameOf(ticked->GetItem(i));
    // Shows the ticked producers as one line, such as "A; B".
    pedPopup->SetText(producers.join(u"; "_s));
  }
  // The IN list, looked up once per record whatever its length.
  QSet<QString> producerKeys;
  // Keys are case-folded here and the cell text is folded the same way in the predicate; both
  // sides must match for the lookup to ignore case.
  for (const QString& producer : producers) producerKeys.insert(producer.toCaseFolded());
  QAbstractItemModel* source = grid->DataSource();
  SaveSelection();
  // Always on, also without a condition.
  grid->SetRecordFilter([=](int ARecord, const QModelIndex&) {
    const auto text = [&](int AColumn) { return source->index(ARecord, AColumn).data().toString(); };
    if (!pattern.isEmpty() && !OVLLikeMatches(text(identifierColumn), pattern)) return false;
    if (!reference.isEmpty() && text(referenceColumn).compare(reference, Qt::CaseInsensitive) != 0)
      return false;
    if (!producerKeys.isEmpty() && !producerKeys.contains(text(producerColumn).toCaseFolded())) return false;
    return true;
  });
  RestoreSelection();
}

// An empty function takes the record predicate away. Complexes go back through their page instead.
void TSimpleGridFilterForm::TurnFilterOff() {
  if (FDescriptor.Complexes) {
    ApplyComplexes(false);
    return;
  }
  if (TOVLGridView* grid = GetGridView()) {
    SaveSelection();
    grid->SetRecordFilter({});
    RestoreSelection();
  }
}

// The update must come before the reset, since it creates the producers' selector and refills the
// combo box that the reset then clears.
void TSimpleGridFilterForm::showEvent(QShowEvent* AnEvent) {
  TGridCustomFilterForm::showEvent(AnEvent);
  DoUpdateFilterControls();
  ResetFilterFields();
}

void TSimpleGridFilterForm::hideEvent(QHideEvent* AnEvent) {
  VisualFilterOff(btnOk);
  // The producers' selector lives while the panel is shown.
  if (FDescriptor.Producers) FreePopup();
  TGridCustomFilterForm::hideEvent(AnEvent);
}

}  // namespace

// Class pointers are kept after unregistering, so a later registration uses the same classes
// again.
void UnregisterSimpleClassifierFilters() {
  for (const TFilterDescriptor& entry : Descriptors())
    if (entry.Class) TCustomFilterForm::UnRegister(entry.Class);
}

void RegisterSimpleClassifierFilters() {
  // Declared before formClasses, whose initialiser fills it. The deque keeps each TClassInfo at a
  // fixed address, as the descriptors and form classes hold pointers to them.
  static std::deque<TClassInfo> classes;
  static std::deque<TServicedFormClass<TCustomFilterForm>> formClasses = [] {
    std::deque<TServicedFormClass<TCustomFilterForm>> made;
    for (TFilterDescriptor& entry : Descriptors()) {
      entry.Class = &classes.emplace_back(entry.ClassName, TCustomFilterForm::ClassInfo());
      const TFilterDescriptor* s = &entry;
      // The factory captures a pointer to the static entry, not to the loop variable's scope, so
      // it stays valid whenever a form is created later.
      made.push_back({entry.Class, entry.Book, [s]() -> TCustomFilterForm* {
                        if (s->Tree) return new TSimpleTreeFilterForm(*s);
                        return new TSimpleGridFilterForm(*s);
                      }});
    }
    return made;
  }();
  // The tables above are built on the first call only, but this loop runs on each call.
  // Unregistering first keeps a repeated call from registering a class on top of itself. The
  // registry gets the address of a static element, which stays valid after return.
  for (const auto& formClass : formClasses) {
    TCustomFilterForm::UnRegister(formClass.Class);
    OVLRegisterFilterFormClass(&formClass);
  }
}
