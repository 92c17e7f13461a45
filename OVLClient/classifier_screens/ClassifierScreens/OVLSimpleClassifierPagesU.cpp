/*
 * Builds the classifier pages from a table: MakeDescriptors lists the book, columns and switches
 * of a page, Descriptors() adds its class and factory, and registration hands them to the shell. A
 * page puts a data source over its descriptor; the source reads item properties by name, and
 * shared cell helpers turn the value into what a grid or tree shows under a role. An edit runs
 * from the delegate through setData, which cleans it, to the undo source it derives from. Pages,
 * sources and delegates hold references to descriptors, so the vector must stay unchanged once
 * built.
 */
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"

#include "ClassifierScreens/OVLClfLookupFormU.h"
#include "ClassifierScreens/OVLSimpleClassifierCommandSetsU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLImagesU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLItemViews.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <deque>
#include <unordered_map>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using TKind = TOVLSimpleColumnKind;

// Stands first in the column lists that use it, and index 0 is relied on: the EmptyIdentifier mark
// tests it, the incremental search runs on it and trees give it a wider default width. A maximum
// length of 0 leaves the editor without a limit of the page's own.
TOVLSimpleColumn Identifier(int AMaxLength = 100) {
  return {u"Идентификатор *"_s, u"ShortName"_s, TKind::Text, AMaxLength};
}
// SetDefaultWidths recognises this column by the property "Name" and gives it 360 pixels, so
// another property name would also change the starting width.
TOVLSimpleColumn FullName(int AMaxLength = 0) {
  return {u"Наименование"_s, u"Name"_s, TKind::Text, AMaxLength};
}
// The property is a parameter because staff categories keep this flag under IsActual. A name the
// item's class does not have raises no error: the cell simply reads as unchecked.
TOVLSimpleColumn Actual(const QString& AProperty = u"Actual"_s) {
  return {u"Актуальность"_s, AProperty, TKind::Check};
}
TOVLSimpleColumn Lookup(const QString& ACaption, const QString& AProperty) {
  return {ACaption, AProperty, TKind::Lookup};
}

// "* " + short name and a line break per device of a complex.
TOVLSimpleColumn DeviceLines() {
  // The property is a collection, not a printable value, so Read supplies the text. The kind Lines
  // keeps the column out of the item properties and out of editing, and lets the grid page raise
  // its rows.
  TOVLSimpleColumn column{u"Устройства VOR"_s, u"SecondEquipments"_s, TKind::Lines};
  // The cast is not checked at run time, so the column may be used only on the page whose items
  // are TOVLSecondEquipmentType.
  column.Read = [](TBaseClassifierItem* AnItem) -> QVariant {
    QString text;
    const auto& devices = static_cast<TOVLSecondEquipmentType*>(AnItem)->GetSecondEquipments();
    // Devices A and B give "* A\n* B\n". The last line ends with a break too, so the number of
    // breaks equals the number of devices, which the row height function counts on; no devices
    // give an empty text.
    for (int i = 0; i < devices.GetCount(); ++i)
      text += u"* "_s + devices.GetItem(i)->GetShortName() + u"\n"_s;
    return text;
  };
  return column;
}

// The simple pages, by sort order. Pages with particularities of their own get their factory below.
std::vector<TOVLSimplePageDescriptor> MakeDescriptors() {
  using TShow = TOVLSimpleShow;
  using TSet = TOVLSimpleCommandSet;
  using TPage = TOVLSimplePageKind;
  std::vector<TOVLSimplePageDescriptor> d;
  // Appends one page and returns a pointer into the vector. The next push_back may move the
  // elements, so the caller has to finish with the pointer before it adds another page, as the
  // code below does.
  const auto grid = [&](QString AClass, TClass ABook, QString ACaption, QString AnIcon, int ASort,
                        std::vector<TOVLSimpleColumn> AColumns, TShow AShow, TSet ASet, QString ASetClass,
                        bool AnAppendInsert) {
    TOVLSimplePageDescriptor page;
    page.PageClassName = std::move(AClass);
    page.BookClass = ABook;
    page.Caption = std::move(ACaption);
    page.ResourceID = std::move(AnIcon);
    page.SortOrder = ASort;
    page.Kind = TPage::Grid;
    page.Columns = std::move(AColumns);
    page.Show = AShow;
    page.Commands = ASet;
    page.CommandSetClassName = std::move(ASetClass);
    page.AllowAppend = page.AllowInsert = AnAppendInsert;
    d.push_back(std::move(page));
    return &d.back();
  };
  // A tree is a grid entry with another Kind: it takes the Plain show mode and allows neither
  // appending nor inserting from the keyboard, since the key handling for both belongs to the grid
  // page.
  const auto tree = [&](QString AClass, TClass ABook, QString ACaption, QString AnIcon, int ASort,
                        std::vector<TOVLSimpleColumn> AColumns, TPage AKind, TSet ASet, QString ASetClass) {
    auto* page = grid(std::move(AClass), ABook, std::move(ACaption), std::move(AnIcon), ASort,
                      std::move(AColumns), TShow::Plain, ASet, std::move(ASetClass), false);
    page->Kind = AKind;
    return page;
  };

  auto* tesn =
      tree(u"TOVLTESNEnterpriseForm"_s, TOVLTESNEnterprises::ClassInfo(),
           u"Территориальные энергосистемы и предприятия электрических сетей"_s,
           u"IDB_TESNENTERPRISE_CLASSIFIER_32X32"_s, 0, {Identifier(), FullName()}, TPage::DragDropTree,
           TSet::TESNEnterprises, u"TOVLTESNEnterpriseClassifierCollectionUIHelper"_s);
  // Selects TOVLSortedTreePageForm in Descriptors() and makes the source order siblings by
  // GetSortOrder. SortedChildren casts the items to TBaseSortedNameHierarchyClassifierItem without
  // a check, so the flag suits only books with such items.
  tesn->SortedTree = true;
  tesn->NodeImages = true;
  tesn->Mark = TOVLSimpleMark::Required;

  auto* types = grid(u"TOrganizationTypePageForm"_s, TOVLOrganizationTypes::ClassInfo(),
                     u"Типы организаций"_s, u"IDB_ORGANIZATION_TYPE_32X32"_s, 1,
                     {{u"Идентификатор"_s, u"ShortName"_s, TKind::ReadOnly},
                      {u"Наименование"_s, u"Name"_s, TKind::ReadOnly}},
                     TShow::Plain, TSet::Flat, u"TOVLOrganizationTypeClassifierUIHelper"_s, false);
  types->IsEditing = false;
  // Acts in several places at once: the flags lose the edit bit, setData refuses, the grid gets no
  // edit triggers, the Insert and Down keys add nothing, and the page skips the source's
  // Initialize.
  types->ReadOnly = true;
  types->Mark = TOVLSimpleMark::EmptyText;
  // Pages of this book then show one source held by SharedSources() instead of creating their own,
  // which is why showEvent binds it anew.
  types->SharedDataSource = true;

  // Has to remain the third column of the organisations: ApplyOrganizationType writes to column
  // index 2, while LookupCell finds the column by its property name.
  TOVLSimpleColumn organizationType = Lookup(u"Тип организации"_s, u"OrganizationType"_s);
  organizationType.EmptyText = u"Не задано"_s;
  organizationType.FullName = true;
  auto* organizations =
      tree(u"TOVLOrganizationsForm"_s, TOVLOrganizations::ClassInfo(), u"Организации"_s,
           u"IDB_ORGANIZATION_CLASSIFIER_32X32"_s, 2, {Identifier(), FullName(250), organizationType},
           TPage::DragDropTree, TSet::Organizations, u"TOVLOrganizationsClassifierUIHelper"_s);
  organizations->SortedTree = true;
  organizations->NodeImages = true;

  tree(u"TOVLEnergyObjectTypeForm"_s, TOVLEnergyObjectTypes::ClassInfo(), u"Типы энергообъектов"_s,
       u"IDB_ENERGY_OBJECT_TYPE_32X32"_s, 3, {Identifier(0), FullName()}, TPage::DragDropTree,
       TSet::TreeMerged, u"TOVLEnergyObjectTypeClassifierCollectionUIHelper"_s);

  // The value must stay in column 0, because TVoltagePage sorts by that index when it opens.
  auto* voltages =
      grid(u"TOVLVoltageClassifierForm"_s, TOVLVoltageClassifier::ClassInfo(), u"Уровни напряжения"_s,
           u"IDB_VOLTAGE_32X32"_s, 4,
           {{u"Значение *"_s, u"VoltageValue"_s, TKind::Voltage},
            {u"Единица измерения *"_s, u"VoltageUnit"_s, TKind::Text, 50}},
           TShow::FooterEveryShow, TSet::Flat, u"TOVLVoltageClassifierCollectionUIHelper"_s, true);
  voltages->Mark = TOVLSimpleMark::None;

  tree(u"TOVLEquipmentGroupForm"_s, TOVLEquipmentGroups::ClassInfo(), u"Комплексы оборудования"_s,
       u"IDB_EQUIPMENTGROUP_CLASSIFIER_32X32"_s, 6, {Identifier(), FullName()}, TPage::DragDropTree,
       TSet::TreeMerged, u"TOVLEquipmentGroupClassifierCollectionUIHelper"_s);

  auto* executions = grid(u"TOVLExecutionClassifierForm"_s, TOVLExecutions::ClassInfo(), u"Исполнения"_s,
                          u"IDB_EXECUTION_32X32"_s, 8, {Identifier(), FullName()}, TShow::Plain, TSet::Flat,
                          u"TOVLExecutionClassifierColletctionUIHelper"_s, true);
  executions->AllowDelete = true;
  executions->IncrementalSearch = true;
  grid(u"TRegistrationGroupPageForm"_s, TOVLRegistrationGroups::ClassInfo(), u"Группы учета"_s,
       u"IDB_REGISTRACTIONGROUP_32X32"_s, 9, {Identifier(), FullName(), Actual()}, TShow::FooterEveryShow,
       TSet::Flat, u"TOVLRegistrationGroupClassifierCollectionUIHelper"_s, true)
      ->AllowDelete = true;

  // The lookup columns are told apart by property name in TReferencePage::LookupCell. A new
  // reference column here needs a branch there as well, or a click on it opens no list.
  auto* panelNames =
      grid(u"TOVLPanelNameClassifierForm"_s, TOVLPanelNames::ClassInfo(),
           u"Заводские наименования устройств VOR"_s, u"IDB_PANELNAME_CLASSIFIER_32X32"_s, 10,
           {Identifier(), FullName(), Lookup(u"Исполнение *"_s, u"Execution"_s),
            Lookup(u"Производитель техники"_s, u"Producer"_s)},
           TShow::FooterEveryShow, TSet::PanelNames, u"TOVLPanelNameClassifierCollectionUIHelper"_s, true);
  panelNames->Mark = TOVLSimpleMark::Required;
  auto* standardFunctions = grid(
      u"TOVLSecondEquipmentNamesClassifierForm"_s, TOVLSecondEquipmentNames::ClassInfo(),
      u"Стандартные функции VOR"_s, u"IDB_SECOND_EQUIPMENT_NAME_32X32"_s, 11,
      {Identifier(), FullName(), Lookup(u"Группа учета *"_s, u"RegistrationGroup"_s)}, TShow::FooterEveryShow,
      TSet::FlatMerged, u"TOVLSecondEquipmentNameClassifierCollectionUIHelper"_s, true);
  standardFunctions->Mark = TOVLSimpleMark::Required;

  grid(u"TEstimationPageForm"_s, TOVLEstimations::ClassInfo(), u"Оценки"_s,
       u"IDB_ESTIMATION_CLASSIFIER_32X32"_s, 14, {Identifier(), FullName()}, TShow::FooterEveryShow,
       TSet::Flat, u"TOVLEstimationClassifierCollectionUIHelper"_s, false);
  // CascadeActual makes a click on the check box run through SetActual, so the flag spreads over
  // the branch instead of changing a single item.
  tree(u"TStaffCulpabilityPageForm"_s, TOVLStaffCulpabilitys::ClassInfo(), u"Организационные причины"_s,
       u"IDB_STAFFCULPABILITY_CLASSIFIER_32X32"_s, 15, {Identifier(), FullName(), Actual()}, TPage::Tree,
       TSet::Tree, u"TOVLStaffCulpabilityClassifierUIHelper"_s)
      ->CascadeActual = true;
  tree(u"TTechnicalReasonPageForm"_s, TOVLTechnicalReasons::ClassInfo(), u"Технические причины"_s,
       u"IDB_TECHNICAL_REASON_32X32"_s, 16, {Identifier(), FullName(), Actual()}, TPage::Tree, TSet::Tree,
       u"TOVLTechnicalReasonClassifierUIHelper"_s)
      ->CascadeActual = true;
  grid(u"TShortCircuitPlacePageForm"_s, TOVLShortCircuitPlaces::ClassInfo(), u"Места коротких замыканий"_s,
       u"IDB_SHORT_CIRCUIT_PLACE_32X32"_s, 17, {Identifier(), FullName()}, TShow::FooterEveryShow, TSet::Flat,
       u"TOVLShortCircuitClassifierCollectionUIHelper"_s, true);
  grid(u"TShortCircuitFormPageForm"_s, TOVLShortCircuitForms::ClassInfo(), u"Виды коротких замыканий"_s,
       u"IDB_SHORT_CIRCUIT_FORM_32X32"_s, 18, {Identifier(), FullName()}, TShow::FooterEveryShow, TSet::Flat,
       u"TOVLShortCircuitFormClassifierCollectionUIHelper"_s, true);
  grid(u"TStaffCategoryPageForm"_s, TOVLStaffCategories::ClassInfo(), u"Категории персонала"_s,
       u"IDB_STAFF_CATEGORY_32X32"_s, 20, {Identifier(), FullName(), Actual(u"IsActual"_s)},
       TShow::ReloadOnFirstShow, TSet::Flat, u"TOVLStaffCategoryClassifierCollectionUIHelper"_s, true);
  // The property names StartDate and StopDate are compared literally by the check that
  // TOVLSecondEquipmentTypePageForm installs; renaming one here would silently switch off its date
  // check.
  auto* complexes = grid(u"TSecondEquipmentTypePageForm"_s, TOVLSecondEquipmentTypeClassifier::ClassInfo(),
                         u"Комплексы VOR"_s, u"IDB_DEVICE_TYPE_32X32"_s, 21,
                         {Identifier(),
                          FullName(),
                          DeviceLines(),
                          {u"Дата начала эксплуатации"_s, u"StartDate"_s, TKind::Date},
                          {u"Дата отключения"_s, u"StopDate"_s, TKind::Date}},
                         TShow::ReloadOnEveryShow, TSet::FlatMerged,
                         u"TOVLSecondEquipmentTypeClassifierCollectionUIHelper"_s, true);
  complexes->Mark = TOVLSimpleMark::Required;
  grid(u"TTransmissionMediumPageForm"_s, TOVLTransmissionMediums::ClassInfo(), u"Среды передачи информации"_s,
       u"IDB_TRANSMISSION_MEDIUM_32X32"_s, 22, {Identifier(), FullName()}, TShow::ReloadOnFirstShow,
       TSet::Flat, u"TOVLTransmissionMediumClassifierCollectionUIHelper"_s, true);
  return d;
}

std::vector<TOVLSimplePageDescriptor>& Descriptors();

// Looks the property up in the object's run-time class. A null object, an empty name and an
// unknown property all end in a null result, so callers have one case to test.
const TPropertyInfo* PropertyOf(const TObject* AnObject, const QString& AName) {
  return AnObject && !AName.isEmpty() ? AnObject->ClassType()->FindProperty(AName) : nullptr;
}

// Works for any referenced object that publishes ShortName or Name; an object without the wanted
// property gives an empty text rather than an error.
QString NameOf(const TObject* AnObject, bool AFullName) {
  const TPropertyInfo* property = PropertyOf(AnObject, AFullName ? u"Name"_s : u"ShortName"_s);
  return property ? property->GetValue(AnObject).toString() : QString();
}

QString VoltageText(double AValue) {
  // The general format of at most 15 digits, always with a point.
  return QString::number(AValue, 'g', 15).replace(u',', u'.');
}

TDateTime DateOf(const QVariant& AValue) { return ovl_detail::DateTimeFromVariant(AValue); }

// A date value of 0 stands for "not set" throughout these pages and shows as an empty cell.
QString DateText(TDateTime AValue) {
  if (AValue.Value() == 0) return {};
  return AValue.ToString(QString::fromUtf16(OVLShortDateFormat));
}

// Marking and trimming ask this first. Check boxes carry a bool and dates a date value, so neither
// can be marked as an empty text.
bool IsTextCell(const QVariant& AValue) { return AValue.typeId() == QMetaType::QString; }

// Widths a column starts with until the user's layout is restored over them.
void SetDefaultWidths(QHeaderView* AHeader, const TOVLSimplePageDescriptor& ADescriptor, bool ATree) {
  // The property name is tested before the kind, so a column bound to Name gets 360 whatever its
  // kind. The organisations tree starts with 260, 360 and 240 pixels.
  for (size_t i = 0; i < ADescriptor.Columns.size(); ++i) {
    const TOVLSimpleColumn& column = ADescriptor.Columns[i];
    int width = 180;
    if (column.Property == u"Name"_s)
      width = 360;
    else if (column.Kind == TKind::Date)
      width = 200;
    else if (column.Kind == TKind::Check || column.Kind == TKind::Voltage)
      width = 160;
    else if (column.Kind == TKind::Lookup || column.Kind == TKind::Lines)
      width = 240;
    // Comes after the chain to override it: the first column of a tree also has to hold the
    // indentation and the expand signs.
    if (i == 0 && ATree) width = 260;
    AHeader->resizeSection(static_cast<int>(i), width);
  }
  OVLFitColumnsToCaptions(AHeader);
}

// Paints the reference cells' button and opens the editors of the other cells.
class TSimpleCellDelegate final : public QStyledItemDelegate {
 public:
  TSimpleCellDelegate(QAbstractItemView* AView, const TOVLSimplePageDescriptor& ADescriptor,
                      std::function<void(const QModelIndex& ASourceIndex)> ALookup,
                      std::function<QModelIndex(const QModelIndex&)> AToSource)
      : QStyledItemDelegate(AView),
        FDescriptor(ADescriptor),
        FLookup(std::move(ALookup)),
        FToSource(std::move(AToSource)) {}

  // Uses the column number of the view's index directly. That works because the proxies filter and
  // sort rows, while columns keep the descriptor's order; null is returned outside the list.
  const TOVLSimpleColumn* ColumnOf(const QModelIndex& AIndex) const {
    const int column = AIndex.column();
    return column >= 0 && column < static_cast<int>(FDescriptor.Columns.size())
               ? &FDescriptor.Columns[static_cast<size_t>(column)]
               : nullptr;
  }
  // QRect::right() is the last pixel inside the cell. For a cell covering x 0 to 99 the button
  // starts at 81 and covers 81 to 98, leaving one pixel free at the right, above and below.
  // Painting and hit testing both use this rectangle, so they cannot drift apart.
  static QRect ButtonRect(const QRect& ACell) {
    return QRect(ACell.right() - 18, ACell.top() + 1, 18, ACell.height() - 2);
  }

  void paint(QPainter* APainter, const QStyleOptionViewItem& AnOption,
             const QModelIndex& AIndex) const override {
    // The cell is painted first and the button over it; the other way round the background would
    // cover the button.
    QStyledItemDelegate::paint(APainter, AnOption, AIndex);
    const TOVLSimpleColumn* column = ColumnOf(AIndex);
    if (!column || column->Kind != TKind::Lookup) return;
    QStyleOptionButton button;
    button.rect = ButtonRect(AnOption.rect);
    button.text = u"…"_s;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QWidget* view = qobject_cast<QWidget*>(parent());
    (view ? view->style() : QApplication::style())
        ->drawControl(QStyle::CE_PushButton, &button, APainter, view);
  }

  bool editorEvent(QEvent* AnEvent, QAbstractItemModel* AModel, const QStyleOptionViewItem& AnOption,
                   const QModelIndex& AIndex) override {
    const TOVLSimpleColumn* column = ColumnOf(AIndex);
    // Only a release inside the button opens the lookup. Returning true ends the handling here;
    // clicks elsewhere in the cell go on to the usual delegate code.
    if (column && column->Kind == TKind::Lookup && AnEvent->type() == QEvent::MouseButtonRelease &&
        ButtonRect(AnOption.rect).contains(static_cast<QMouseEvent*>(AnEvent)->position().toPoint())) {
      // The view's index belongs to the proxy, whose row numbers change with sorting and
      // filtering. The page needs the source index to reach the right record.
      FLookup(FToSource(AIndex));
      return true;
    }
    return QStyledItemDelegate::editorEvent(AnEvent, AModel, AnOption, AIndex);
  }

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AnOption,
                        const QModelIndex& AIndex) const override {
    const TOVLSimpleColumn* column = ColumnOf(AIndex);
    if (!column) return QStyledItemDelegate::createEditor(AParent, AnOption, AIndex);
    switch (column->Kind) {
      case TKind::Lookup:
        // No typing: F2 or a double click opens the lookup.
        FLookup(FToSource(AIndex));
        // A null editor tells the view that there is nothing to open in the cell; the choice made
        // in the lookup is written by the page, not through setModelData.
        return nullptr;
      case TKind::Date: {
        auto* editor = new TOVLDateEdit(AParent);
        editor->setCalendarPopup(true);
        return editor;
      }
      case TKind::Voltage: {
        auto* editor = new QLineEdit(AParent);
        // Digits, a point and digits: no sign, whatever the locale.
        editor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d{0,8}(\\.\\d{0,8})?"_s), editor));
        return editor;
      }
      case TKind::Text: {
        auto* editor = new QLineEdit(AParent);
        if (column->MaxLength > 0) editor->setMaxLength(column->MaxLength);
        return editor;
      }
      // Check boxes are toggled through their check state, and list or read-only columns are never
      // typed into, so none of them gets an editor.
      default:
        return nullptr;
    }
  }

  void setEditorData(QWidget* AnEditor, const QModelIndex& AIndex) const override {
    // The date editor is filled through its own methods here and read back in setModelData; the
    // other editors go through Qt's default property exchange. The two methods must recognise the
    // same editor class.
    if (auto* date = qobject_cast<TOVLDateEdit*>(AnEditor)) {
      date->SetDate(AIndex.data(Qt::EditRole).toDate());
      return;
    }
    QStyledItemDelegate::setEditorData(AnEditor, AIndex);
  }

  void setModelData(QWidget* AnEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override {
    if (auto* date = qobject_cast<TOVLDateEdit*>(AnEditor)) {
      AModel->setData(AIndex, QVariant::fromValue(date->Date()), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(AnEditor, AModel, AIndex);
  }

 private:
  // A reference, not a copy: the descriptor has to outlive the view. Those from Descriptors() live
  // in a static vector and do.
  const TOVLSimplePageDescriptor& FDescriptor;
  std::function<void(const QModelIndex&)> FLookup;
  std::function<QModelIndex(const QModelIndex&)> FToSource;
};

// What a cell shows under a role, shared by the grid and the tree sources.
QVariant SimpleCellData(const TOVLSimplePageDescriptor& ADescriptor, int AColumn, const QVariant& AValue,
                        int ARole) {
  if (AColumn < 0 || AColumn >= static_cast<int>(ADescriptor.Columns.size())) return {};
  const TOVLSimpleColumn& column = ADescriptor.Columns[static_cast<size_t>(AColumn)];
  switch (ARole) {
    case Qt::DisplayRole:
      if (column.Kind == TKind::Check) return AValue.toBool() ? u"Да"_s : u"Нет"_s;
      if (column.Kind == TKind::Date) return DateText(DateOf(AValue));
      return AValue;
    case Qt::EditRole:
      if (column.Kind == TKind::Date) {
        const TDateTime date = DateOf(AValue);
        // An unset date must reach the editor as an invalid QDate; converted as it stands, the
        // value 0 would appear as a real calendar day.
        return date.Value() == 0 ? QVariant(QDate()) : QVariant(date.ToQDate());
      }
      return AValue;
    case Qt::CheckStateRole:
      // Other columns have to return an invalid value here, because a view draws a check box for
      // any valid check state, even Unchecked.
      if (column.Kind == TKind::Check) return AValue.toBool() ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::BackgroundRole:
      if (OVLSimpleCellMarked(ADescriptor, AColumn, AValue)) return KOVLInvalidDataColor;
      return {};
    case Qt::ForegroundRole:
      // Marked cells get a fixed background colour, so the text colour is fixed with it and does
      // not depend on the user's palette.
      if (OVLSimpleCellMarked(ADescriptor, AColumn, AValue)) return QColor(Qt::black);
      return {};
    case Qt::ToolTipRole:
      if (column.Kind == TKind::Lines) return AValue;
      return {};
    case OVLSimpleSortRole:
      // As texts "110" would come before "35"; as numbers 35 comes before 110. Dates are likewise
      // sorted by value, with an unset one counting as 0, while the rest sort by the text they
      // display.
      if (column.Kind == TKind::Voltage) return AValue.toString().toDouble();
      if (column.Kind == TKind::Date) return DateOf(AValue).Value();
      return SimpleCellData(ADescriptor, AColumn, AValue, Qt::DisplayRole);
    default:
      return {};
  }
}

QVariant SimpleHeader(const TOVLSimplePageDescriptor& ADescriptor, int ASection,
                      Qt::Orientation AnOrientation, int ARole) {
  if (AnOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 &&
      ASection < static_cast<int>(ADescriptor.Columns.size()))
    return ADescriptor.Columns[static_cast<size_t>(ASection)].Caption;
  return {};
}

Qt::ItemFlags SimpleFlags(const TOVLSimplePageDescriptor& ADescriptor, int AColumn, Qt::ItemFlags ABase) {
  if (AColumn < 0 || AColumn >= static_cast<int>(ADescriptor.Columns.size())) return ABase;
  // Stands before the kinds so that nothing below can give a read-only page an editable or
  // checkable cell.
  if (ADescriptor.ReadOnly) return ABase & ~Qt::ItemIsEditable;
  switch (ADescriptor.Columns[static_cast<size_t>(AColumn)].Kind) {
    case TKind::Check:
      // The box is toggled directly and needs no editor, so the edit flag goes and the checkable
      // flag comes.
      return (ABase & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    case TKind::Lookup:
      // Editable so that F2 and a double click reach the delegate, which opens the lookup.
      return ABase | Qt::ItemIsEditable;
    case TKind::Lines:
    case TKind::ReadOnly:
      return ABase & ~Qt::ItemIsEditable;
    default:
      return ABase;
  }
}

// The value to write for an edit; trimmed text for text columns.
QVariant CleanedValue(const TOVLSimplePageDescriptor& ADescriptor, int AColumn, const QVariant& AValue) {
  if (AColumn < 0 || AColumn >= static_cast<int>(ADescriptor.Columns.size())) return AValue;
  if (ADescriptor.Columns[static_cast<size_t>(AColumn)].Kind == TKind::Text && IsTextCell(AValue))
    return AValue.toString().trimmed();
  return AValue;
}

}  // namespace

// ---- cells -------------------------------------------------------------------------------------------

QVariant OVLSimpleCellValue(const TOVLSimpleColumn& AColumn, TBaseClassifierItem* AnItem) {
  // A Read function wins over the property. It is not called for a null item, so such functions
  // need no null check of their own; without Read, PropertyOf covers the null item.
  if (AColumn.Read) return AnItem ? AColumn.Read(AnItem) : QVariant();
  const TPropertyInfo* property = PropertyOf(AnItem, AColumn.Property);
  if (!property) return {};
  switch (AColumn.Kind) {
    case TKind::Check:
      return property->GetValue(AnItem).toBool();
    case TKind::Voltage:
      // Formatted here once, so that the display, the editor and the marks work on the same text.
      return VoltageText(property->GetValue(AnItem).toDouble());
    case TKind::Lookup: {
      TObject* target = property->GetObject(AnItem);
      // An empty reference shows the column's EmptyText, such as "Не задано" for an organisation
      // without a type. OVLSimpleCellMarked compares with the same text to see that nothing is
      // chosen.
      return target ? NameOf(target, AColumn.FullName) : AColumn.EmptyText;
    }
    case TKind::Date:
      return QVariant::fromValue(DateOf(property->GetValue(AnItem)));
    default:
      return property->GetValue(AnItem).toString();
  }
}

// The column index is used without a range check after the text test, so the caller has to check
// it first, as SimpleCellData does.
bool OVLSimpleCellMarked(const TOVLSimplePageDescriptor& ADescriptor, int AColumn, const QVariant& AValue) {
  if (!IsTextCell(AValue)) return false;
  const TOVLSimpleColumn& column = ADescriptor.Columns[static_cast<size_t>(AColumn)];
  const QString text = AValue.toString();
  switch (ADescriptor.Mark) {
    case TOVLSimpleMark::None:
      return false;
    case TOVLSimpleMark::EmptyIdentifier:
      return AColumn == 0 && text.isEmpty();
    case TOVLSimpleMark::EmptyText:
      return text.isEmpty();
    case TOVLSimpleMark::Required:
      // Whether the column is required is decided from its caption, so rewording a caption can
      // change the marking. For a reference, the placeholder text counts as no value although it
      // is not empty.
      return IsRequiredFieldColumn(column.Caption) &&
             (!IsRequiredValueDefined(text) || (column.Kind == TKind::Lookup && text == column.EmptyText));
  }
  return false;
}

// ---- complexes ---------------------------------------------------------------------------------------

bool OVLSecondEquipmentTypeInOperation(const TOVLSecondEquipmentType* AnItem, TDateTime AToday) {
  const double today = AToday.DatePart().Value();
  const TDateTime start = AnItem->GetStartDate();
  const TDateTime stop = AnItem->GetStopDate();
  if (start.Value() != 0 && start.DatePart().Value() > today) return false;
  if (stop.Value() != 0 && stop.DatePart().Value() < today) return false;
  return true;
}

bool OVLSecondEquipmentTypePasses(const TOVLSecondEquipmentType* AnItem,
                                  const TOVLSecondEquipmentTypeFilter& AFilter) {
  const bool dates = AFilter.ShowStopped || OVLSecondEquipmentTypeInOperation(AnItem, AFilter.Today);
  // With the filter off, the stopped complexes are still hidden unless ShowStopped is set: the
  // date rule does not depend on Active.
  if (!AFilter.Active) return dates;
  // An identifier of blanks only counts as no condition. Otherwise it is looked for anywhere in
  // the short name, ignoring letter case.
  if (!AFilter.Identifier.trimmed().isEmpty() &&
      !AnItem->GetShortName().contains(AFilter.Identifier, Qt::CaseInsensitive))
    return false;
  if (!dates) return false;
  // The chosen device itself: a device whose short name is only part of the chosen one's does not match.
  if (AFilter.Device) {
    // Devices are compared by pointer, so the filter must hold the very object the complexes refer
    // to. A complex without devices fails as soon as a device is chosen.
    const auto& devices = AnItem->GetSecondEquipments();
    for (int i = 0; i < devices.GetCount(); ++i)
      if (devices.GetItem(i) == AFilter.Device) return true;
    return false;
  }
  return true;
}

QString OVLCheckSecondEquipmentTypeDates(TDateTime AStartDate, TDateTime AStopDate) {
  // Returns an empty text when the pair is acceptable. Equal days are allowed, and a pair with an
  // unset date is not compared at all.
  if (AStartDate.Value() != 0 && AStopDate.Value() != 0 &&
      AStartDate.DatePart().Value() > AStopDate.DatePart().Value())
    return u"Дата начала эксплуатации не может быть больше даты отключения!"_s;
  return {};
}

// ---- grid data source --------------------------------------------------------------------------------

TOVLSimpleGridDataSource::TOVLSimpleGridDataSource(const TOVLSimplePageDescriptor& ADescriptor,
                                                   QObject* AParent)
    : TOVLCustomSimpleClassifierUndoDataSource(AParent), FDescriptor(ADescriptor) {}

QVariant TOVLSimpleGridDataSource::DoGetValueByIndex(int ARecordIndex, int AColumn) const {
  if (AColumn < 0 || AColumn >= GetColumnCount()) return {};
  return OVLSimpleCellValue(FDescriptor.Columns[static_cast<size_t>(AColumn)], GetRecordItem(ARecordIndex));
}

void TOVLSimpleGridDataSource::FillItemProperties() {
  // The property index is the column number, so skipped columns leave gaps: the complexes register
  // 0, 1, 3 and 4, because column 2 lists the devices. Closing the gaps would send edits to the
  // wrong property.
  for (size_t i = 0; i < FDescriptor.Columns.size(); ++i) {
    const TOVLSimpleColumn& column = FDescriptor.Columns[i];
    if (column.Kind != TKind::Lines && column.Kind != TKind::ReadOnly)
      AddItemProperty(static_cast<int>(i), column.Property);
  }
}

QVariant TOVLSimpleGridDataSource::data(const QModelIndex& AIndex, int ARole) const {
  // The item role and invalid indexes are left to the base class; the line below may then use the
  // row and column without checking them.
  if (ARole == OVLClassifierItemRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid))
    return TOVLCustomSimpleClassifierUndoDataSource::data(AIndex, ARole);
  return SimpleCellData(FDescriptor, AIndex.column(), GetValueByIndex(AIndex.row(), AIndex.column()), ARole);
}

bool TOVLSimpleGridDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (FDescriptor.ReadOnly || !checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return false;
  QVariant value = CleanedValue(FDescriptor, AIndex.column(), AValue);
  if (ARole == Qt::CheckStateRole) {
    if (FDescriptor.Columns[static_cast<size_t>(AIndex.column())].Kind != TKind::Check) return false;
    // The check state arrives as a number; it is turned into a bool and passed on as an ordinary
    // edit, so the base class sees one kind of write.
    value = AValue.toInt() == Qt::Checked;
  } else if (ARole != Qt::EditRole) {
    return false;
  }
  // Runs on the cleaned value and before the write, so a refused edit leaves the record untouched.
  // An empty refusal means the value is accepted.
  if (FValidate) {
    const QString refusal = FValidate(AIndex.row(), AIndex.column(), value);
    if (!refusal.isEmpty()) {
      OVLShowErrorMessage(refusal);
      return false;
    }
  }
  return TOVLCustomSimpleClassifierUndoDataSource::setData(AIndex, value, Qt::EditRole);
}

Qt::ItemFlags TOVLSimpleGridDataSource::flags(const QModelIndex& AIndex) const {
  return SimpleFlags(FDescriptor, AIndex.column(), TOVLCustomSimpleClassifierUndoDataSource::flags(AIndex));
}

QVariant TOVLSimpleGridDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  return SimpleHeader(FDescriptor, ASection, AnOrientation, ARole);
}

// ---- tree data source --------------------------------------------------------------------------------

TOVLSimpleTreeDataSource::TOVLSimpleTreeDataSource(const TOVLSimplePageDescriptor& ADescriptor,
                                                   QObject* AParent)
    : TOVLCustomSimpleHierarchyClassifierUndoDataSource(AParent), FDescriptor(ADescriptor) {
  // The cached child lists hold plain item pointers in an order that may be outdated after a
  // reset. They are dropped before the reset, so the next request builds them from the book's new
  // state.
  connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FSorted.clear(); });
}

QVariant TOVLSimpleTreeDataSource::GetValue(TBaseHierarchyClassifierItem* AnItem, int AColumn) const {
  if (!AnItem || AColumn < 0 || AColumn >= GetColumnCount()) return {};
  return OVLSimpleCellValue(FDescriptor.Columns[static_cast<size_t>(AColumn)], AnItem);
}

TBaseHierarchyClassifierItem* TOVLSimpleTreeDataSource::GetChildRecordHandle(
    const TBaseHierarchyClassifierItem* AParent, int AnIndex) const {
  if (!FDescriptor.SortedTree)
    return TOVLCustomSimpleHierarchyClassifierUndoDataSource::GetChildRecordHandle(AParent, AnIndex);
  // In a sorted tree the row number is a position in the sorted list, not in the book's own one.
  // An index outside the list throws from at() instead of returning a stray pointer.
  return SortedChildren(AParent).at(static_cast<size_t>(AnIndex));
}

// Builds the list for a parent on first request and keeps it until the model is reset. A changed
// sort order is therefore not seen before a reset. Use the returned reference at once, since it
// points into the cache.
const std::vector<TBaseHierarchyClassifierItem*>& TOVLSimpleTreeDataSource::SortedChildren(
    const TBaseHierarchyClassifierItem* AParent) const {
  auto found = FSorted.find(AParent);
  if (found != FSorted.end()) return found.value();
  std::vector<TBaseHierarchyClassifierItem*> children;
  const int count = GetChildCount(AParent);
  children.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    children.push_back(TOVLCustomSimpleHierarchyClassifierUndoDataSource::GetChildRecordHandle(AParent, i));
  // Stable, so siblings with the same sort order keep the sequence they have in the book and do
  // not jump about between two builds of the cache.
  std::stable_sort(children.begin(), children.end(), [](const auto* ALeft, const auto* ARight) {
    return static_cast<const TBaseSortedNameHierarchyClassifierItem*>(ALeft)->GetSortOrder() <
           static_cast<const TBaseSortedNameHierarchyClassifierItem*>(ARight)->GetSortOrder();
  });
  return FSorted.insert(AParent, std::move(children)).value();
}

void TOVLSimpleTreeDataSource::FillItemProperties() {
  for (size_t i = 0; i < FDescriptor.Columns.size(); ++i) {
    const TOVLSimpleColumn& column = FDescriptor.Columns[i];
    if (column.Kind != TKind::Lines && column.Kind != TKind::ReadOnly)
      AddItemProperty(static_cast<int>(i), column.Property);
  }
}

// Writes the item itself and then its whole branch, without notifying the view for each node;
// SetActual does that once at the end.
void TOVLSimpleTreeDataSource::SetActualDown(TBaseHierarchyClassifierItem* AnItem, int AColumn, bool AValue) {
  SetValue(AnItem, AColumn, AValue);
  for (int i = 0; i < AnItem->GetChildCount(); ++i) SetActualDown(AnItem->GetChild(i), AColumn, AValue);
}

// Take a root A with child B and grandchild C. Setting B sets B, C and A; B's siblings keep their
// state. Clearing B clears B and C and leaves A as it is.
void TOVLSimpleTreeDataSource::SetActual(TBaseHierarchyClassifierItem* AnItem, int AColumn, bool AValue) {
  // A retired item has only retired descendants, an actual one only actual ancestors.
  SetActualDown(AnItem, AColumn, AValue);
  if (AValue)
    for (TBaseHierarchyClassifierItem* parent = AnItem->GetParent(); parent; parent = parent->GetParent())
      SetValue(parent, AColumn, true);
  DataChanged();
}

QVariant TOVLSimpleTreeDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole == OVLClassifierItemRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid))
    return TOVLCustomSimpleHierarchyClassifierUndoDataSource::data(AIndex, ARole);
  // Answered here because SimpleCellData knows nothing of icons. An image index outside the list
  // gives no icon rather than an error.
  if (ARole == Qt::DecorationRole) {
    if (!FDescriptor.NodeImages || AIndex.column() != 0) return {};
    const int image = OVLGetImageIndexByClassifierItem(GetRecordItem(AIndex));
    const QList<QIcon>& images = TOVLImages::ClassifierImages();
    return image >= 0 && image < images.size() ? QVariant(images.at(image)) : QVariant();
  }
  return SimpleCellData(FDescriptor, AIndex.column(), GetValue(GetRecordItem(AIndex), AIndex.column()),
                        ARole);
}

bool TOVLSimpleTreeDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (FDescriptor.ReadOnly || !checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return false;
  const TOVLSimpleColumn& column = FDescriptor.Columns[static_cast<size_t>(AIndex.column())];
  if (ARole == Qt::CheckStateRole) {
    if (column.Kind != TKind::Check) return false;
    const bool value = AValue.toInt() == Qt::Checked;
    if (!FDescriptor.CascadeActual)
      return TOVLCustomSimpleHierarchyClassifierUndoDataSource::setData(AIndex, value, Qt::EditRole);
    // The cascade writes several items and bypasses the base setData, so it is wrapped in the
    // error display itself.
    return OVLEditShowingErrors([&] { SetActual(GetRecordItem(AIndex), AIndex.column(), value); });
  }
  if (ARole != Qt::EditRole) return false;
  return TOVLCustomSimpleHierarchyClassifierUndoDataSource::setData(
      AIndex, CleanedValue(FDescriptor, AIndex.column(), AValue), ARole);
}

Qt::ItemFlags TOVLSimpleTreeDataSource::flags(const QModelIndex& AIndex) const {
  return SimpleFlags(FDescriptor, AIndex.column(),
                     TOVLCustomSimpleHierarchyClassifierUndoDataSource::flags(AIndex));
}

QVariant TOVLSimpleTreeDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  return SimpleHeader(FDescriptor, ASection, AnOrientation, ARole);
}

// The book reports positions in its own list, while the view shows sorted rows. With orders 1 and
// 3 on show, an item of order 2 appended at position 2 belongs in row 1, so an insertion of the
// reported rows would be wrong. The sorted tree resets instead, which also empties the cache.
void TOVLSimpleTreeDataSource::ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  if (FDescriptor.SortedTree)
    beginResetModel();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsAboutToBeInserted(AParent, AFirst, ALast);
}
// Must take the same branch as the call before the change: a reset that was begun has to be closed
// as a reset, and an insertion as an insertion. The removal and move pairs follow the same rule.
void TOVLSimpleTreeDataSource::ItemsInserted() {
  if (FDescriptor.SortedTree)
    ItemsReset();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsInserted();
}
void TOVLSimpleTreeDataSource::ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  if (FDescriptor.SortedTree)
    beginResetModel();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsAboutToBeRemoved(AParent, AFirst, ALast);
}
void TOVLSimpleTreeDataSource::ItemsRemoved() {
  if (FDescriptor.SortedTree)
    ItemsReset();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsRemoved();
}
void TOVLSimpleTreeDataSource::ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst, int ALast,
                                                   TBaseClassifierItem* ADestinationParent,
                                                   int ADestinationRow) {
  if (FDescriptor.SortedTree)
    beginResetModel();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsAboutToBeMoved(
        ASourceParent, AFirst, ALast, ADestinationParent, ADestinationRow);
}
void TOVLSimpleTreeDataSource::ItemsMoved() {
  if (FDescriptor.SortedTree)
    ItemsReset();
  else
    TOVLCustomSimpleHierarchyClassifierUndoDataSource::ItemsMoved();
}

// Brings the stored sibling lists in line with the sort orders on every level: the book's root
// list first, then each node's children on the way down. A null book or one without sorted items
// is left alone.
void OVLResortSortedTree(TBaseClassifier* ABook) {
  auto* book = ObjectCast<TBaseSortedNameHierarchyClassifier>(ABook);
  if (!book) return;
  const std::function<void(TBaseHierarchyClassifierItem*)> resort =
      [&](TBaseHierarchyClassifierItem* AnItem) {
        if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AnItem))
          sorted->UpdateSortedItems();
        for (int i = 0; i < AnItem->GetChildCount(); ++i) resort(AnItem->GetChild(i));
      };
  book->UpdateSortedItems();
  for (int i = 0; i < book->GetRootItemCount(); ++i) resort(book->GetRootItems(i));
}

// ---- grid page ---------------------------------------------------------------------------------------

TOVLSimpleGridPageForm::TOVLSimpleGridPageForm(const TOVLSimplePageDescriptor& ADescriptor)
    : FDescriptor(ADescriptor) {}

namespace {
// The data sources of the pages that share one, from registration to unregistration.
std::unordered_map<const TOVLSimplePageDescriptor*, std::unique_ptr<TOVLSimpleGridDataSource>>&
SharedSources() {
  // The key is the descriptor's address, which is stable because the descriptors live in a static
  // vector. The map owns the sources; the pages only borrow them.
  static std::unordered_map<const TOVLSimplePageDescriptor*, std::unique_ptr<TOVLSimpleGridDataSource>>
      sources;
  return sources;
}
}  // namespace

TOVLSimpleGridDataSource* TOVLSimpleGridPageForm::CreateDataSource() {
  // A shared source gets no parent, so closing one page does not delete it for the others. Without
  // sharing, the page becomes the parent and the source goes with it.
  if (FDescriptor.SharedDataSource) {
    std::unique_ptr<TOVLSimpleGridDataSource>& shared = SharedSources()[&FDescriptor];
    if (!shared) shared = std::make_unique<TOVLSimpleGridDataSource>(FDescriptor);
    return shared.get();
  }
  return new TOVLSimpleGridDataSource(FDescriptor, this);
}

// Builds the view once, after the constructor. The source has to exist before the delegate, the
// row function and the subclasses' filters use it, so an override calls this method first.
void TOVLSimpleGridPageForm::Initialize() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new TOVLGridView(this);
  grid->setObjectName(u"gvData"_s);
  layout->addWidget(grid);
  FSource = CreateDataSource();
  if (!FDescriptor.ReadOnly) FSource->Initialize();
  grid->SetDataSource(FSource);
  grid->Proxy()->SetSortRole(OVLSimpleSortRole);
  grid->setItemDelegate(new TSimpleCellDelegate(
      grid, FDescriptor,
      [this](const QModelIndex& ASource) {
        if (ASource.isValid()) LookupCell(ASource.row(), ASource.column(), QCursor::pos());
      },
      [grid](const QModelIndex& AnIndex) { return grid->Proxy()->mapToSource(AnIndex); }));
  if (FDescriptor.ReadOnly) grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->installEventFilter(this);
  if (FDescriptor.IncrementalSearch) grid->SetIncrementalSearchColumn(0);
  // Rows grow to show every line of a list column.
  for (size_t i = 0; i < FDescriptor.Columns.size(); ++i) {
    if (FDescriptor.Columns[i].Kind != TKind::Lines) continue;
    const int column = static_cast<int>(i);
    grid->SetRowLinesFunction([this, column](int ARecord) {
      // Three devices make three breaks and so three lines. Only the first list column is used,
      // since the grid takes a single function.
      return static_cast<int>(FSource->GetValueByIndex(ARecord, column).toString().count(u'\n'));
    });
    break;
  }
  // The defaults must be set before the layout is restored, or they would overwrite the widths the
  // user has saved.
  SetDefaultWidths(grid->horizontalHeader(), FDescriptor, false);
  RestoreLayout();
  connect(grid, &TOVLGridView::FocusedRecordChanged, this,
          [] { OVLPageFormController()->RefreshCommands(); });
}

void TOVLSimpleGridPageForm::UpdateData(bool AReloadFromDatabase) {
  // An explicit request always reloads. Otherwise ReloadOnEveryShow reloads on each call,
  // ReloadOnFirstShow on the first call only, and the remaining modes show what is already loaded.
  const bool reload = AReloadFromDatabase || FDescriptor.Show == TOVLSimpleShow::ReloadOnEveryShow ||
                      (FDescriptor.Show == TOVLSimpleShow::ReloadOnFirstShow && !FShownOnce);
  FShownOnce = true;
  TCustomGridPageForm::UpdateData(reload);
}

void TOVLSimpleGridPageForm::OnOpenFromMainMenu() {
  TCustomGridPageForm::OnOpenFromMainMenu();
  if (TOVLGridView* grid = GetGridView()) grid->SetFooterVisible(FDescriptor.Show != TOVLSimpleShow::Plain);
}

// Does nothing here: a page with reference columns has to override it, or their buttons have no
// effect.
void TOVLSimpleGridPageForm::LookupCell(int, int, const QPoint&) {}

void TOVLSimpleGridPageForm::showEvent(QShowEvent* AnEvent) {
  TCustomGridPageForm::showEvent(AnEvent);
  TOVLGridView* grid = GetGridView();
  if (!FDescriptor.SharedDataSource || !grid) return;
  // Another instance may have shown the shared source since: bind it again and start at the top.
  grid->SetDataSource(FSource);
  FSource->DataChanged();
  grid->SetFocusedRowIndex(0);
}

bool TOVLSimpleGridPageForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  TOVLGridView* grid = GetGridView();
  if (AWatched == grid && AnEvent->type() == QEvent::KeyPress && !FDescriptor.ReadOnly) {
    const auto* key = static_cast<QKeyEvent*>(AnEvent);
    // Down adds a record only from the last row: with 5 rows that is focused row 4. Above it the
    // key just moves the focus, and in an empty grid it adds nothing, whereas Insert still works.
    const bool append = FDescriptor.AllowAppend && key->key() == Qt::Key_Down &&
                        key->modifiers() == Qt::NoModifier && grid->RowCount() > 0 &&
                        grid->FocusedRowIndex() == grid->RowCount() - 1;
    const bool insert =
        FDescriptor.AllowInsert && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier;
    if (append || insert) {
      // The grid's own row: no confirmation and no undo record, saved with its first edit.
      const int record = insert ? FSource->InsertRecord(grid->FocusedRecordIndex()) : FSource->AppendRecord();
      grid->SetFocusedRecordIndex(record);
      // The new record's number in the source need not be its row in the grid, because the proxy
      // sorts; the row is looked up before the cell is made current.
      grid->setCurrentIndex(grid->Proxy()->index(grid->RowIndexOfRecord(record), 0));
      OVLPageFormController()->RefreshCommands();
      // The key is used up here; passed on, it would also move the focus in the grid.
      return true;
    }
  }
  return TCustomGridPageForm::eventFilter(AWatched, AnEvent);
}

// ---- tree page ---------------------------------------------------------------------------------------

TOVLSimpleTreePageForm::TOVLSimpleTreePageForm(const TOVLSimplePageDescriptor& ADescriptor)
    : FDescriptor(ADescriptor) {}

void TOVLSimpleTreePageForm::Initialize() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tree = new TOVLTreeList(this);
  tree->setObjectName(u"tlData"_s);
  layout->addWidget(tree);
  FSource = new TOVLSimpleTreeDataSource(FDescriptor, this);
  FSource->Initialize();
  tree->SetDataSource(FSource);
  tree->Proxy()->setSortRole(OVLSimpleSortRole);
  tree->setItemDelegate(new TSimpleCellDelegate(
      tree, FDescriptor,
      [this](const QModelIndex& ASource) {
        // The tree passes the item instead of a row, because rows repeat under different parents.
        // An index without an item opens nothing.
        if (auto* item = FSource->GetRecordItem(ASource)) LookupCell(item, ASource.column(), QCursor::pos());
      },
      [tree](const QModelIndex& AnIndex) { return tree->ToSource(AnIndex); }));
  tree->SetTabMovesToNextCell(true);
  SetDefaultWidths(tree->header(), FDescriptor, true);
  AttachTreeView();
  ExpandTreeView();
}

void TOVLSimpleTreePageForm::AttachTreeView() {
  // The class derives from the drag and drop form for both kinds of tree. The qualified call to
  // the plain form skips the drag and drop setup for pages of kind Tree.
  if (FDescriptor.Kind == TOVLSimplePageKind::DragDropTree)
    TCustomTreeListDragDropPageForm::AttachTreeView();
  else
    TCustomTreeListPageForm::AttachTreeView();
}

void TOVLSimpleTreePageForm::LookupCell(TBaseHierarchyClassifierItem*, int, const QPoint&) {}

// ---- sorted tree page --------------------------------------------------------------------------------

namespace {
// Captures the page by plain pointer, so the function may be used only while the page exists. The
// tree that keeps it is a child of the page.
TNodeItemFunc ItemsOf(TCustomTreeListPageForm* APage) {
  return [APage](const QModelIndex& ANode) { return APage->GetClassifierItem(ANode); };
}
}  // namespace

void TOVLSortedTreePageForm::Initialize() {
  TOVLSimpleTreePageForm::Initialize();
  TOVLTreeList* tree = GetTreeView();
  // Siblings follow their stored order; while a header click sorts, the clicked column's values.
  tree->Proxy()->SetCompareFunction(
      [this, tree, itemOf = ItemsOf(this)](const QModelIndex& ALeft, const QModelIndex& ARight) {
        return THierarchyViewItemComparer::CompareHierarchyClassifierItem(tree, ALeft, ARight,
                                                                          FUserChangeSort, itemOf);
      });
  // The header sorts on the release of the click: the flag must stand by then.
  connect(tree->header(), &QHeaderView::sectionPressed, this, [this] { FUserChangeSort = true; });
  // Dragging a header also begins with a press. Moving a section clears the flag again, so
  // rearranging columns does not rewrite the sort order.
  connect(tree->header(), &QHeaderView::sectionMoved, this, [this] { FUserChangeSort = false; });
  // A sort the user chose by a header click becomes the stored order once the tree has sorted.
  connect(tree->header(), &QHeaderView::sectionClicked, this, [this] {
    FUserChangeSort = true;
    // The zero timer lets the current click finish, including the sort, before the order is read
    // from the tree. Clearing the flag first means that two quick clicks store the order once and
    // that siblings follow the stored order again.
    QTimer::singleShot(0, this, [this] {
      if (!FUserChangeSort) return;
      FUserChangeSort = false;
      WriteSortOrder();
    });
  });
  connect(tree, &TOVLTreeList::NodeExpandedChanged, this, [this] { UpdateFooter(); });
  connect(tree, &TOVLTreeList::FocusedNodeChanged, this, [] { OVLPageFormController()->RefreshCommands(); });
  tree->SetFooterVisible(true);
}

// The two steps belong together: the first takes the order from the tree to the items, the second
// rearranges the book's sibling lists to match.
void TOVLSortedTreePageForm::WriteSortOrder() {
  TOVLTreeNodeHelper::UpdateSortOrder(GetTreeView(), ItemsOf(this));
  OVLResortSortedTree(GetClassifier());
}

void TOVLSortedTreePageForm::UpdateFooter() {
  if (TOVLTreeList* tree = GetTreeView()) tree->SetFooterText(QString::number(tree->VisibleCount()));
}

// The order matters: missing sort orders are settled first, then the book is rearranged, then the
// view is told. The footer comes last, because expanding the tree changes the number of visible
// nodes it shows.
void TOVLSortedTreePageForm::OnOpenFromMainMenu() {
  TOVLTreeList* tree = GetTreeView();
  TOVLTreeNodeHelper::UpdateUnsortedTreeSortOrder(tree, ItemsOf(this));
  OVLResortSortedTree(GetClassifier());
  FSource->DataChanged();
  ExpandTreeView();
  TOVLSimpleTreePageForm::OnOpenFromMainMenu();
  UpdateFooter();
}

bool TOVLSortedTreePageForm::IsCanDragDrop(TBaseClassifierItem* AnItem, TBaseClassifierItem* ANewParent) {
  if (auto* enterprise = ObjectCast<TOVLTESNEnterprise>(AnItem)) {
    // Enterprises live only under power systems; nothing lives under an enterprise.
    if (enterprise->GetIsEnterprise() && !ANewParent) return false;
    auto* target = ObjectCast<TOVLTESNEnterprise>(ANewParent);
    // A power system may become a root or go under another system. Dropping onto an enterprise is
    // refused for both sorts of item.
    return !(target && target->GetIsEnterprise());
  }
  if (auto* organization = ObjectCast<TOVLOrganization>(AnItem)) {
    if (!ANewParent) return true;
    auto* target = ObjectCast<TOVLOrganization>(ANewParent);
    // Types are compared by object, so two organisations without a type match. A move to the root
    // needs no match, as there is no parent type to agree with.
    return target && target->GetOrganizationType() == organization->GetOrganizationType();
  }
  return true;
}

// Returns the reason for refusing, or an empty text if the change is allowed. The whole branch is
// examined, because the descendants take the root's type as well.
QString TOVLSortedTreePageForm::CheckOrganizationTypeChange(TBaseHierarchyClassifierItem* AnOrganization) {
  // Which organisations energy objects use, and in which role: one pass over the energy objects.
  QSet<const TBaseClassifierItem*> dispatching;
  QSet<const TBaseClassifierItem*> managing;
  if (TBaseClassifier* objects = ClassifiersController()->Get(TOVLEnergyObjects::ClassInfo())) {
    for (int i = 0; i < objects->GetItemCount(); ++i) {
      auto* object = static_cast<TOVLEnergyObject*>(objects->GetItem(i));
      if (object->GetDispatchingOrganization()) dispatching.insert(object->GetDispatchingOrganization());
      if (object->GetManagingOrganization()) managing.insert(object->GetManagingOrganization());
    }
  }
  QString refusal;
  const std::function<bool(TBaseHierarchyClassifierItem*)> check = [&](TBaseHierarchyClassifierItem* ANode) {
    auto* organization = static_cast<TOVLOrganization*>(ANode);
    const QString prefix = u"Нельзя изменить тип организации "_s + organization->GetShortName() +
                           u", потому что есть энергообъекты,"_s;
    // The role decides which set counts: an organisation of the dispatching kind is refused only
    // for its use as dispatching level, any other only for its use as managing company.
    if (OVLIsDispatchingOrganization(organization)) {
      if (dispatching.contains(organization)) {
        refusal = prefix + u" у которых эта организация установлена как уровень диспетчеризации"_s;
        return false;
      }
    } else if (managing.contains(organization)) {
      refusal = prefix + u" у которых эта организация установлена как управляющая компания"_s;
      return false;
    }
    for (int i = 0; i < ANode->GetChildCount(); ++i)
      if (!check(ANode->GetChild(i))) return false;
    return true;
  };
  check(AnOrganization);
  return refusal;
}

void TOVLSortedTreePageForm::LookupCell(TBaseHierarchyClassifierItem* AnItem, int AColumn,
                                        const QPoint& AGlobalPos) {
  auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  if (!organization || FDescriptor.Columns[static_cast<size_t>(AColumn)].Property != u"OrganizationType"_s)
    return;
  if (organization->GetParent()) {
    OVLShowWarningMessage(u"Изменение типа возможно только для корневых элементов"_s);
    return;
  }
  if (const QString refusal = CheckOrganizationTypeChange(organization); !refusal.isEmpty()) {
    OVLShowErrorMessage(refusal);
    return;
  }
  auto* lookup = new TOVLClfLookupForm(this);
  lookup->SetValue(organization->GetOrganizationType());
  // The number is kept instead of the pointer, because the book may be reloaded while the lookup
  // is open. If the item is gone by then, applying does nothing.
  const int id = organization->GetID();
  lookup->FOnApply = [this, id](TOVLClfLookupForm* ASender) {
    if (!ASender->GetValue()) return;
    if (auto* item = ObjectCast<TBaseHierarchyClassifierItem>(GetClassifier()->GetItemByID(id)))
      ApplyOrganizationType(item, ASender->GetValue());
  };
  lookup->Show(TOVLOrganizationTypes::ClassInfo(), AGlobalPos.x(), AGlobalPos.y());
}

void TOVLSortedTreePageForm::ApplyOrganizationType(TBaseHierarchyClassifierItem* AnOrganization,
                                                   TBaseClassifierItem* AType) {
  auto* type = ObjectCast<TOVLOrganizationType>(AType);
  // The position of the organisation type in the descriptor's columns: identifier 0, name 1, type
  // 2. It has to follow any change to that list.
  const int column = 2;
  // The descendants take the root's type in the same transaction; the root's write alone is undone.
  std::vector<std::pair<TOVLOrganization*, TOVLOrganizationType*>> previous;
  OVLEditShowingErrors([&] {
    std::optional<TDbTransaction> transaction;
    if (TDbConnection* connection = OVLCore()->GetConnection()) transaction.emplace(*connection);
    auto* root = static_cast<TOVLOrganization*>(AnOrganization);
    // Read before the first write, so that the catch block can put it back.
    TOVLOrganizationType* rootType = root->GetOrganizationType();
    try {
      FSource->SetValue(AnOrganization, column, ObjectToVar(type));
      const std::function<void(TBaseHierarchyClassifierItem*)> down =
          [&](TBaseHierarchyClassifierItem* ANode) {
            for (int i = 0; i < ANode->GetChildCount(); ++i) {
              auto* child = static_cast<TOVLOrganization*>(ANode->GetChild(i));
              // The old type is noted before it is overwritten. If an exception comes halfway,
              // just the children already changed are restored.
              previous.emplace_back(child, child->GetOrganizationType());
              child->SetOrganizationType(type);
              child->SetModified(true);
              down(child);
            }
          };
      down(AnOrganization);
      // Reached only when every change in the branch has gone through. Without a connection there
      // is no transaction and the changes are made in memory.
      if (transaction) transaction->Commit();
    } catch (...) {
      for (auto& [child, old] : previous) child->SetOrganizationType(old);
      root->SetOrganizationType(rootType);
      // After restoring the types in memory the error goes on to OVLEditShowingErrors, which shows
      // it to the user.
      throw;
    }
  });
  FSource->DataChanged();
  ExpandTreeView();
  Select(AnOrganization);
  OVLPageFormController()->RefreshCommands();
}

// ---- pages with particularities ----------------------------------------------------------------------

namespace {

// Voltages: numeric order from the start; an embedding page may list chosen voltages only.
class TVoltagePage final : public TOVLSimpleGridPageForm {
 public:
  using TOVLSimpleGridPageForm::TOVLSimpleGridPageForm;
  void Initialize() override {
    TOVLSimpleGridPageForm::Initialize();
    // Sorts through OVLSimpleSortRole, which gives numbers for voltages; sorting by the displayed
    // text would put 110 before 35.
    GetGridView()->sortByColumn(0, Qt::AscendingOrder);
    // Switched off at the start, so every voltage is listed. The record filter reads FFilterData
    // on each call and so follows later changes to it.
    FFilterData.SetEnabled(false);
    GetGridView()->SetRecordFilter([this](int ARecord, const QModelIndex&) {
      return !FFilterData.GetEnabled() || FFilterData.DoFilterItem(FSource->GetRecordItem(ARecord));
    });
  }
  TOVLVoltageFilterData FFilterData;
};

}  // namespace

// Used as a tree filter: an ancestor passes if a producer lies anywhere below it, otherwise the
// path to that producer would be missing. The type is recognised by its literal short name, so
// renaming it in the book leaves the lookup empty.
bool OVLIsProducerOrAboveProducer(TBaseHierarchyClassifierItem* AnItem) {
  auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  if (!organization) return false;
  if (organization->GetOrganizationType() &&
      organization->GetOrganizationType()->GetShortName() == u"Производитель техники VOR"_s)
    return true;
  for (int i = 0; i < organization->GetChildCount(); ++i)
    if (OVLIsProducerOrAboveProducer(organization->GetChild(i))) return true;
  return false;
}

void TOVLSecondEquipmentTypePageForm::Initialize() {
  TOVLSimpleGridPageForm::Initialize();
  FSource->FValidate = [this](int ARecord, int AColumn, const QVariant& AValue) -> QString {
    auto* item = static_cast<TOVLSecondEquipmentType*>(FSource->GetRecordItem(ARecord));
    const QString property = FDescriptor.Columns[static_cast<size_t>(AColumn)].Property;
    const TDateTime typed = DateOf(AValue);
    // Clearing a date is always accepted. A typed one is checked against the other date stored in
    // the record, so moving both dates later means changing the stop date first.
    if (!item || typed.Value() == 0) return {};
    if (property == u"StartDate"_s) return OVLCheckSecondEquipmentTypeDates(typed, item->GetStopDate());
    if (property == u"StopDate"_s) return OVLCheckSecondEquipmentTypeDates(item->GetStartDate(), typed);
    return {};
  };
  ApplyFilter();
}

void TOVLSecondEquipmentTypePageForm::UpdateData(bool AReloadFromDatabase) {
  TOVLSimpleGridPageForm::UpdateData(AReloadFromDatabase);
  // Applied again on each update so that the hidden complexes follow the current day, even if the
  // page has stayed open past midnight.
  ApplyFilter();
}

void TOVLSecondEquipmentTypePageForm::ApplyFilter() {
  // Today is read once per pass, not per record.
  TOVLSecondEquipmentTypeFilter filter = FFilter;
  filter.Today = TDateTime::Today();
  // The grid keeps its own copy of the filter. Changing FFilter has no effect until ApplyFilter
  // runs again. A record without an item passes.
  GetGridView()->SetRecordFilter([this, filter](int ARecord, const QModelIndex&) {
    auto* item = static_cast<TOVLSecondEquipmentType*>(FSource->GetRecordItem(ARecord));
    return !item || OVLSecondEquipmentTypePasses(item, filter);
  });
}

namespace {

// Factory names and standard functions: the reference columns open their lookups.
class TReferencePage final : public TOVLSimpleGridPageForm {
 public:
  using TOVLSimpleGridPageForm::TOVLSimpleGridPageForm;
  void LookupCell(int ARecord, int AColumn, const QPoint& AGlobalPos) override {
    TBaseClassifierItem* item = FSource->GetRecordItem(ARecord);
    if (!item) return;
    const QString property = FDescriptor.Columns[static_cast<size_t>(AColumn)].Property;
    const TPropertyInfo* info = PropertyOf(item, property);
    if (!info) return;
    auto* lookup = new TOVLClfLookupForm(this);
    lookup->SetValue(ObjectCast<TBaseClassifierItem>(info->GetObject(item)));
    // The record may move while the lookup is open: the item is found again by identity.
    QPointer<TOVLSimpleGridDataSource> source = FSource;
    // The producer may be cleared by applying an empty choice. Execution and registration group
    // are required columns, so for them an empty choice changes nothing.
    const bool clearOnEmpty = property == u"Producer"_s;
    lookup->FOnApply = [source, item, AColumn, clearOnEmpty](TOVLClfLookupForm* ASender) {
      if (!source || (!ASender->GetValue() && !clearOnEmpty)) return;
      TBaseClassifier* book = source->GetClassifier();
      int record = -1;
      // Supplies the record's present number. If the item is no longer in the book, the choice is
      // dropped.
      if (!book || !book->Find(item, record)) return;
      OVLEditShowingErrors([&] { source->SetValue(record, AColumn, ObjectToVar(ASender->GetValue())); });
      source->DataChanged();
    };
    if (property == u"Execution"_s) {
      lookup->Show(TOVLExecutions::ClassInfo(), AGlobalPos.x(), AGlobalPos.y());
    } else if (property == u"Producer"_s) {
      lookup->ShowTree(
          TOVLOrganizations::ClassInfo(), AGlobalPos.x(), AGlobalPos.y(), [](TBaseClassifierItem* AnItem) {
            return OVLIsProducerOrAboveProducer(ObjectCast<TBaseHierarchyClassifierItem>(AnItem));
          });
    } else if (property == u"RegistrationGroup"_s) {
      lookup->ShowGrid(
          TOVLRegistrationGroups::ClassInfo(), AGlobalPos.x(), AGlobalPos.y(),
          [](TBaseClassifierItem* AnItem) { return OVLIsRequirementAndActualFieldFilling(AnItem); });
    }
  }
};

template <class TPage>
TCustomPageForm* CreatePage(const TOVLSimplePageDescriptor& ADescriptor) {
  auto* page = new TPage(ADescriptor);
  // Called outside the constructor, because a virtual call made there would not reach the
  // overrides of the derived page.
  page->Initialize();
  return page;
}

std::vector<TOVLSimplePageDescriptor>& Descriptors() {
  static std::vector<TOVLSimplePageDescriptor> descriptors = [] {
    std::vector<TOVLSimplePageDescriptor> made = MakeDescriptors();
    // The classes of the pages; they live as long as the run.
    static std::deque<TClassInfo> classes;
    for (TOVLSimplePageDescriptor& d : made) {
      const bool grid = d.Kind == TOVLSimplePageKind::Grid;
      TClass parent =
          grid ? TCustomGridPageForm::ClassInfo()
               : (d.Kind == TOVLSimplePageKind::DragDropTree ? TCustomTreeListDragDropPageForm::ClassInfo()
                                                             : TCustomTreeListPageForm::ClassInfo());
      d.PageClass = &classes.emplace_back(d.PageClassName, parent);
      // Tested first, so the sorted trees never reach the plain tree page. The grids with a page
      // of their own are found by their book, and the rest fall to the general grid page.
      if (d.SortedTree)
        d.Create = CreatePage<TOVLSortedTreePageForm>;
      else if (!grid)
        d.Create = CreatePage<TOVLSimpleTreePageForm>;
      else if (d.BookClass == TOVLVoltageClassifier::ClassInfo())
        d.Create = CreatePage<TVoltagePage>;
      else if (d.BookClass == TOVLPanelNames::ClassInfo() ||
               d.BookClass == TOVLSecondEquipmentNames::ClassInfo())
        d.Create = CreatePage<TReferencePage>;
      else if (d.BookClass == TOVLSecondEquipmentTypeClassifier::ClassInfo())
        d.Create = CreatePage<TOVLSecondEquipmentTypePageForm>;
      else
        d.Create = CreatePage<TOVLSimpleGridPageForm>;
    }
    return made;
  }();
  return descriptors;
}

}  // namespace

const std::vector<TOVLSimplePageDescriptor>& OVLSimplePageDescriptors() { return Descriptors(); }

// Returns null for a book without a simple page. The pointer stays valid for the whole run.
const TOVLSimplePageDescriptor* OVLFindSimplePageDescriptor(TClass ABookClass) {
  for (const TOVLSimplePageDescriptor& d : Descriptors())
    if (d.BookClass == ABookClass) return &d;
  return nullptr;
}

void RegisterSimpleClassifierPages() {
  // Static because the shell is given pointers to these entries. Each factory refers to its
  // descriptor, which lives in the static vector.
  static std::deque<TPageFormClass> pageClasses = [] {
    std::deque<TPageFormClass> made;
    for (const TOVLSimplePageDescriptor& d : Descriptors())
      made.push_back({d.PageClass, d.BookClass, d.Caption, TOVLClassifiersPageFormGroup::ClassInfo(),
                      d.IsEditing, d.ResourceID, d.SortOrder, [&d] { return d.Create(d); }});
    return made;
  }();
  for (const TPageFormClass& pageClass : pageClasses) {
    // Unregistering first makes a repeated call harmless: the page class is replaced instead of
    // being entered twice.
    TCustomPageForm::Unregister(pageClass.Class);
    OVLRegisterPageClass(&pageClass);
  }
  for (const TOVLSimplePageDescriptor& d : Descriptors()) OVLRegisterBookCommandSet(d);
  // Creates the shared sources up front and leaves existing ones alone. After an unregistration
  // the map is empty, so registering again makes new ones.
  for (const TOVLSimplePageDescriptor& d : Descriptors())
    if (d.SharedDataSource && !SharedSources()[&d])
      SharedSources()[&d] = std::make_unique<TOVLSimpleGridDataSource>(d);
}

void UnregisterSimpleClassifierPages() {
  for (const TOVLSimplePageDescriptor& d : Descriptors()) {
    TCustomPageForm::Unregister(d.PageClass);
    OVLUnregisterBookCommandSet(d);
  }
  // Destroys the shared sources, so no page that shows one may still be in use. It comes after the
  // loop, when the pages can no longer be opened through the shell.
  SharedSources().clear();
}
