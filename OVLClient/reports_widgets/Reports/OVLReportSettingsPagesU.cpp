/*
 * Builds the pages on which a user picks the parameters of a report and copies those choices into
 * the report data object. Text pages take their defaults from the user settings and save them back
 * when they fill the data. Classifier pages host a check grid or check tree inside the page and
 * offer the items that pass a shared test plus a filter of their own. Some of those filters read
 * the ticks of other pages through DependencePage, and reading a page's selection first brings
 * that page up to date. The functions at the end register the page classes and install the factory
 * that creates them.
 */
#include "Reports/OVLReportSettingsPagesU.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "platform/widgets/OVLEditors.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The second name in each pair is the C++ base whose constructor the first class calls. Parents
// defined here stand above the classes derived from them, for example
// TRegistrationGroupReportSettingsPage above TRegistrationGroupRAReportSettingsPage.
OVL_DEFINE_CLASS(TDateReportSettingsPage, TBaseReportSettingsPage)
OVL_DEFINE_CLASS(TTextReportSettingsPage, TBaseReportSettingsPage)
OVL_DEFINE_CLASS(TOrganizationNameReportSettingsPage, TTextReportSettingsPage)
OVL_DEFINE_CLASS(TDestinationNameReportSettingsPage, TTextReportSettingsPage)
OVL_DEFINE_CLASS(TExecutorNameReportSettingsPage, TTextReportSettingsPage)
OVL_DEFINE_CLASS(TManagerNameReportSettingsPage, TTextReportSettingsPage)
OVL_DEFINE_CLASS(TVoltageReportSettingsPage, TChangableReportSettingsPage)
OVL_DEFINE_CLASS(TSimpleCheckGridReportSettingsPage, TDependentReportSettingsPage)
OVL_DEFINE_CLASS(TTreeListCheckGridReportSettingsPage, TDependentReportSettingsPage)
OVL_DEFINE_CLASS(TEstimationReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TExecutionReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TRegistrationGroupReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TRegistrationGroupRAReportSettingsPage, TRegistrationGroupReportSettingsPage)
OVL_DEFINE_CLASS(TSecondEquipmentNameReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TSecondEquipmentTypeReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TPanelNameOVLReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TSecondEquipmentNamesReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TSEReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TStaffCategoryReportSettingsPage, TSimpleCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TEnergyObjectTypeReportSettingsPage, TTreeListCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TEquipmentGroupsReportSettingsPage, TTreeListCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TOrganizationsOVLReportSettingsPage, TTreeListCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TStaffCulpabilityReportSettingsPage, TTreeListCheckGridReportSettingsPage)
OVL_DEFINE_CLASS(TTechnicalReasonReportSettingsPage, TTreeListCheckGridReportSettingsPage)

namespace {

// Ends each line of the message that the period page builds in Validate.
const QString KCRLF = QStringLiteral("\r\n");

// The part of the parameter object that takes the texts and lists of a regulatory form, or none.
TOVLEnergoReportData* EnergoPart(TOVLBaseReportData* AReportData) {
  // A custom report keeps its form data in a nested object, so that case is asked for first;
  // otherwise the object itself is the part if it has the right type. The result is null for other
  // report data, so callers must test it before use.
  if (auto* custom = ObjectCast<TOVLCustomReportData>(AReportData)) return custom->GetEnergoData();
  return ObjectCast<TOVLEnergoReportData>(AReportData);
}

// The page's column: its description label first, then what the page shows.
QVBoxLayout* NewPageLayout(QWidget* APage) {
  // Passing the page to the constructor installs the layout on it and makes the page its owner, so
  // nobody has to delete it.
  auto* layout = new QVBoxLayout(APage);
  layout->setContentsMargins(8, 8, 8, 8);
  return layout;
}

// The text is set once, when the page is built. The page is the label's parent and deletes it.
QLabel* NewDescription(QWidget* APage, QVBoxLayout* ALayout, const QString& AText) {
  auto* label = new QLabel(AText, APage);
  label->setObjectName(QStringLiteral("lblDescription"));
  ALayout->addWidget(label);
  return label;
}

// Makes the empty panel that a popup is later attached to. The stretch of 1 gives the panel all
// the height the description label does not need, since the label is added with no stretch.
QWidget* NewPopupPanel(QWidget* APage, QVBoxLayout* ALayout) {
  auto* panel = new QWidget(APage);
  panel->setObjectName(QStringLiteral("pnlPopup"));
  ALayout->addWidget(panel, 1);
  return panel;
}

// Finds the classifier class in the attributes a page class was registered with. A is the
// attribute type, and grid and tree pages ask for different ones, so a tree page described with
// GridAttributes ends in the exception. The throw happens inside the page's constructor, so the
// page's own destructor, which uses FPopup, does not run.
template <class A>
TClass RequiredBookClass(TBaseReportSettingsPageClass AClass) {
  // Null when the page class carries no attribute of this type; the test below treats that the
  // same as an attribute with an empty class.
  const A* attribute = AClass->FindAttribute<A>();
  if (!attribute || !attribute->ClassifierClass)
    throw EAssertionFailed(
        QStringLiteral("У страницы настроек отчёта \"%1\" не задан справочник").arg(AClass->Class->Name()));
  return attribute->ClassifierClass;
}

// Describes a check-grid page: its caption and the flat classifier that
// TSimpleCheckGridReportSettingsPage looks up in its constructor.
TReportSettingsAttributes GridAttributes(const QString& ACaption, TClass AClassifierClass) {
  return {ReportSettingsCaptionAttribute{ACaption}, ReportSettingsClassifierClassAttribute{AClassifierClass}};
}

// Describes a check-tree page. The classifier goes into the hierarchy attribute, the one
// TTreeListCheckGridReportSettingsPage looks for.
TReportSettingsAttributes TreeAttributes(const QString& ACaption, TClass AClassifierClass) {
  return {ReportSettingsCaptionAttribute{ACaption},
          ReportSettingsHierarchyClassifierClassAttribute{AClassifierClass}};
}

// The test both families of book pages apply to their items.
bool IsOffered(TBaseClassifierItem* AnItem, const TOVLItemFilter& AnAdditionalFilter, bool AnAllowNotActual) {
  // All three tests must pass, and they run from left to right, so a page's own filter sees just
  // the items that passed the first one. An empty filter lets the item through. An item that is
  // not actual is refused when AnAllowNotActual is false, even if the page's filter accepts it.
  return OVLIsRequirementFieldFilling(AnItem) && (!AnAdditionalFilter || AnAdditionalFilter(AnItem)) &&
         (AnAllowNotActual || OVLIsActual(AnItem));
}

// Tells whether the producer page lets a factory name through; without such a page nothing is
// restricted. Both calls on AProducers update that page first, so the answer reflects its current
// ticks.
bool ProducerTicked(const TOVLPanelName* APanelName, TOrganizationsOVLReportSettingsPage* AProducers) {
  // A tree with every node ticked lets every factory name pass, also those without producer.
  if (!AProducers || AProducers->GetIsAllItemsSelected()) return true;
  // Reached once at least one node is unticked. From then on a missing name or a name without
  // producer is refused. With producers X and Y and just X ticked, names made by X pass, while
  // names made by Y or by nobody do not.
  return APanelName && APanelName->GetProducer() &&
         AProducers->GetSelectedItems()->ContainsItem(APanelName->GetProducer());
}

}  // namespace

// Makes a separate list that the caller owns and can hand to the report data, while the source
// stays with its popup. A null source gives an empty list rather than null, and the items keep
// their order.
std::unique_ptr<TOVLReportItemList> OVLCopyReportItemList(const IBaseClassifierItemList* AList) {
  auto list = std::make_unique<TOVLReportItemList>();
  if (AList)
    for (int i = 0; i < AList->GetCount(); ++i) list->AddItem(AList->GetItemIntf(i));
  return list;
}

// Runs AProc while the popup has no change handler, then puts the old handler back, also when
// AProc throws. Calls may be nested: the inner call saves and restores an empty handler, and the
// outer one restores the real one. A handler that AProc itself sets is replaced on return.
void OVLWithoutNotify(TOVLPopup* APopup, const std::function<void()>& AProc) {
  // This must be a copy, because the next statement clears the handler held by the popup.
  TOVLPopup::TChangeHandler handler = APopup->OnChange();
  APopup->SetOnChange(nullptr);
  try {
    AProc();
  } catch (...) {
    // The handler goes back before the exception travels on; otherwise one failed call would leave
    // the page deaf to later changes of the popup.
    APopup->SetOnChange(std::move(handler));
    throw;
  }
  APopup->SetOnChange(std::move(handler));
}

// ---- period -------------------------------------------------------------------------------------------

TDateReportSettingsPage::TDateReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TBaseReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewPageLayout(this);
  auto* form = new QFormLayout;
  edtStartDate = new TOVLDateEdit(this);
  edtStartDate->setObjectName(QStringLiteral("edtStartDate"));
  edtEndDate = new TOVLDateEdit(this);
  edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
  form->addRow(QStringLiteral("Начальная дата"), edtStartDate);
  form->addRow(QStringLiteral("Конечная дата"), edtEndDate);
  column->addLayout(form);
  // Takes up the spare height, so the two date rows stay together at the top of the page.
  column->addStretch(1);
}

// Sets the period from 1 January of the current year up to today: on 15 March 2024 it runs from
// 01.01.2024 to 15.03.2024. Today is read once, so both dates belong to the same year even around
// midnight on New Year's Eve. On 1 January the two dates are equal, which Validate accepts.
void TDateReportSettingsPage::DoResetControls() {
  const QDate today = TDateTime::Today().ToQDate();
  edtEndDate->SetDate(today);
  edtStartDate->SetDate(QDate(today.year(), 1, 1));
}

// Collects every problem before answering, so the user sees them all at once. With both dates
// empty the message is the heading followed by two lines. On success AMessage is cleared, so text
// from an earlier failure does not linger.
bool TDateReportSettingsPage::Validate(QString& AMessage) {
  QString lines;
  if (edtStartDate->IsEmpty()) lines += QStringLiteral("Начальная дата") + KCRLF;
  if (edtEndDate->IsEmpty()) lines += QStringLiteral("Конечная дата") + KCRLF;
  // The order is compared just when both dates are present, as an empty one is already reported
  // above. Equal dates pass, which allows a period of a single day.
  if (!edtStartDate->IsEmpty() && !edtEndDate->IsEmpty() && edtEndDate->Date() < edtStartDate->Date())
    lines += QStringLiteral("Начальная дата позже конечной даты") + KCRLF;
  AMessage = lines.isEmpty() ? QString() : QStringLiteral("Неправильно указанные параметры:") + KCRLF + lines;
  return lines.isEmpty();
}

// An empty date is passed on as a default TDateTime, so the method does not depend on Validate
// having succeeded first.
void TDateReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetStartDate(edtStartDate->IsEmpty() ? TDateTime()
                                                    : TDateTime::FromQDate(edtStartDate->Date()));
  AReportData->SetEndDate(edtEndDate->IsEmpty() ? TDateTime() : TDateTime::FromQDate(edtEndDate->Date()));
}

// ---- text pages -----------------------------------------------------------------------------------------

TTextReportSettingsPage::TTextReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass,
                                                 const QStringList& ALabels)
    : TBaseReportSettingsPage(AOwner, AClass) {
  // Creates one edit for each label. The position of a label in ALabels becomes the index that
  // Text() and Edit() use in the derived pages, so reordering the labels there means changing
  // those indexes as well.
  QVBoxLayout* column = NewPageLayout(this);
  auto* form = new QFormLayout;
  // Puts each label above its edit, which leaves the full width of the page for long names and
  // addresses.
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  for (int i = 0; i < ALabels.size(); ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edtText%1").arg(i));
    form->addRow(ALabels.at(i), edit);
    FEdits.append(edit);
  }
  column->addLayout(form);
  column->addStretch(1);
}

// The index must be below the number of labels given to the constructor; at() does not accept
// anything outside the list.
QString TTextReportSettingsPage::Text(int AIndex) const { return FEdits.at(AIndex)->text(); }

// Checks the length of all the fields together, not of each one. With a limit of 10, texts of 6
// and 5 characters fail because they add up to 11, while 6 and 4 pass. AResult receives the
// message on failure and is cleared on success.
bool TTextReportSettingsPage::ValidateLength(int AMaxLength, const QString& AMessage,
                                             QString& AResult) const {
  qsizetype length = 0;
  for (const QLineEdit* edit : FEdits) length += edit->text().size();
  AResult = length > AMaxLength ? AMessage : QString();
  return length <= AMaxLength;
}

TOrganizationNameReportSettingsPage::TOrganizationNameReportSettingsPage(QWidget* AOwner,
                                                                         TBaseReportSettingsPageClass AClass)
    : TTextReportSettingsPage(
          AOwner, AClass,
          {QStringLiteral("Предприятие (организация)"), QStringLiteral("Министерство (управление)"),
           QStringLiteral("Адрес предприятия (организации)")}) {}

// Shows what FillReportData last stored in the user settings. The indexes follow the label order:
// 0 is the organization, 1 the ministry, 2 the address.
void TOrganizationNameReportSettingsPage::DoResetControls() {
  Edit(0)->setText(OVLUserSettings()->ReportSenderOrganization());
  Edit(1)->setText(OVLUserSettings()->ReportSenderMinistry());
  Edit(2)->setText(OVLUserSettings()->ReportSenderAddress());
}

// Writes each text twice: to the user settings as the next default, and to the regulatory form. If
// the report has no such part, the method returns before either step, so the stored defaults stay
// as they were.
void TOrganizationNameReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  TOVLEnergoReportData* energo = EnergoPart(AReportData);
  if (!energo) return;
  OVLUserSettings()->SetReportSenderOrganization(Text(0));
  OVLUserSettings()->SetReportSenderMinistry(Text(1));
  OVLUserSettings()->SetReportSenderAddress(Text(2));
  energo->SetOrganizationName(Text(0));
  energo->SetDepartment(Text(1));
  energo->SetOrganizationAddress(Text(2));
}

TDestinationNameReportSettingsPage::TDestinationNameReportSettingsPage(QWidget* AOwner,
                                                                       TBaseReportSettingsPageClass AClass)
    : TTextReportSettingsPage(AOwner, AClass,
                              {QStringLiteral("Кому предоставляется"), QStringLiteral("Адрес получателя")}) {}

void TDestinationNameReportSettingsPage::DoResetControls() {
  Edit(0)->setText(OVLUserSettings()->ReportRecipient());
  Edit(1)->setText(OVLUserSettings()->ReportRecipientAddress());
}

// The recipient and the address share one limit, so a long address can make a short recipient name
// fail.
bool TDestinationNameReportSettingsPage::Validate(QString& AMessage) {
  return ValidateLength(KMaxLength, QStringLiteral("Получатель - слишком длинная строка"), AMessage);
}

// Indexes 0 and 1 are the recipient and the address. The part is looked up before anything is
// saved, so a report without it leaves the settings untouched.
void TDestinationNameReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  TOVLEnergoReportData* energo = EnergoPart(AReportData);
  if (!energo) return;
  OVLUserSettings()->SetReportRecipient(Text(0));
  OVLUserSettings()->SetReportRecipientAddress(Text(1));
  energo->SetDestination(Text(0));
  energo->SetDestinationAddress(Text(1));
}

TExecutorNameReportSettingsPage::TExecutorNameReportSettingsPage(QWidget* AOwner,
                                                                 TBaseReportSettingsPageClass AClass)
    : TTextReportSettingsPage(AOwner, AClass, {QStringLiteral("Исполнитель"), QStringLiteral("Телефон")}) {}

void TExecutorNameReportSettingsPage::DoResetControls() {
  Edit(0)->setText(OVLUserSettings()->ReportExecutor());
  Edit(1)->setText(OVLUserSettings()->ReportExecutorPhone());
}

// KMaxLength covers the name and the phone number taken together.
bool TExecutorNameReportSettingsPage::Validate(QString& AMessage) {
  return ValidateLength(KMaxLength, QStringLiteral("Исполнитель - слишком длинная строка"), AMessage);
}

// The executor's name and phone belong to the base report data, so no form part is needed here,
// and the settings are saved whatever the kind of report.
void TExecutorNameReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  OVLUserSettings()->SetReportExecutor(Text(0));
  OVLUserSettings()->SetReportExecutorPhone(Text(1));
  AReportData->SetExecutorName(Text(0));
  AReportData->SetExecutorPhone(Text(1));
}

TManagerNameReportSettingsPage::TManagerNameReportSettingsPage(QWidget* AOwner,
                                                               TBaseReportSettingsPageClass AClass)
    : TTextReportSettingsPage(AOwner, AClass, {QStringLiteral("Управляющий")}) {}

void TManagerNameReportSettingsPage::DoResetControls() {
  Edit(0)->setText(OVLUserSettings()->ReportManager());
}

// As on the organization page, the name is remembered as a default just when the report has a form
// part to receive it.
void TManagerNameReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  TOVLEnergoReportData* energo = EnergoPart(AReportData);
  if (!energo) return;
  OVLUserSettings()->SetReportManager(Text(0));
  energo->SetManagerName(Text(0));
}

// ---- voltage classes ------------------------------------------------------------------------------------

TVoltageReportSettingsPage::TVoltageReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TChangableReportSettingsPage(AOwner, AClass) {
  QVBoxLayout* column = NewPageLayout(this);
  NewDescription(this, column, GetCaption());
  QWidget* panel = NewPopupPanel(this, column);
  // The filter is passed empty, so the tests of IsOffered do not apply to this page. Rows are
  // ordered by CompareVoltage. The popup gets no owner widget, as the page holds it through
  // FPopup.
  FPopup = std::make_unique<TPopupCheckGrid2>(nullptr, TOVLVoltageClassifier::ClassInfo(), TOVLItemFilter(),
                                              &TOVLPopupCheckGridVoltage::CompareVoltage, false, true);
  FPopup->AttachToPanel(panel);
  FPopup->SetOnChange([this](TOVLPopup*) { Change(); });
}

// The body of the destructor runs before FPopup is destroyed and before the base class deletes the
// child widgets. At this moment both the popup and the panel still exist, so they can be separated
// in an orderly way.
TVoltageReportSettingsPage::~TVoltageReportSettingsPage() { FPopup->DetachFromPanel(); }

// Updates the page before reading, so the list matches the current state. The list belongs to the
// popup, which is why FillReportData makes a copy of it.
const TOVLSelectedItems* TVoltageReportSettingsPage::GetVoltageList() {
  UpdateControls();
  return FPopup->GetSelectedItems();
}

void TVoltageReportSettingsPage::DoResetControls() { FPopup->FullResetWithoutNotify(); }

void TVoltageReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetVoltages(OVLCopyReportItemList(GetVoltageList()));
  // Read after GetVoltageList, whose update may change the ticks; in the opposite order the text
  // could describe an older selection than the list.
  AReportData->SetVoltageDisplayText(FPopup->GetDisplayText());
}

// ---- check-grid family ----------------------------------------------------------------------------------

TSimpleCheckGridReportSettingsPage::TSimpleCheckGridReportSettingsPage(QWidget* AOwner,
                                                                       TBaseReportSettingsPageClass AClass,
                                                                       TCheckGridPageOptions AOptions)
    : TDependentReportSettingsPage(AOwner, AClass) {
  // Looked up first, so a page without a classifier fails before any widget or popup is made.
  const TClass bookClass = RequiredBookClass<ReportSettingsClassifierClassAttribute>(AClass);
  QVBoxLayout* column = NewPageLayout(this);
  lblDescription = NewDescription(this, column, GetCaption());
  QWidget* panel = NewPopupPanel(this, column);
  // The popup calls back into Filter, which reads FAdditionalFilter at the time of the call.
  // Derived constructors can therefore set their filter after this constructor has finished. The
  // lambda holds a bare pointer to the page, so the popup must not outlive it; FPopup sees to
  // that.
  FPopup = std::make_unique<TPopupCheckGrid2>(
      nullptr, bookClass, [this](TBaseClassifierItem* AnItem) { return Filter(AnItem); },
      std::move(AOptions.Comparison), false, AOptions.HighlightNoActual);
  // Just the Comparison member was moved out of AOptions above, so the other options can still be
  // read here.
  if (AOptions.FullNames) FPopup->DataSource()->SetOptions(pvoFullName);
  FPopup->SetTruncatedDisplayText(false);
  FPopup->AttachToPanel(panel);
  // The cache is dropped before Change() is called. Code that reads the selection in answer to the
  // change then gets the new ticks, not the list built before them.
  FPopup->SetOnChange([this](TOVLPopup*) {
    FSelectedItemsCache.reset();
    Change();
  });
}

// Detaches while the panel is still alive; the child widgets are deleted later, by the base class.
TSimpleCheckGridReportSettingsPage::~TSimpleCheckGridReportSettingsPage() { FPopup->DetachFromPanel(); }

// Used twice: the popup calls it to choose its items, and GetSelectedItems applies it again to the
// ticked ones.
bool TSimpleCheckGridReportSettingsPage::Filter(TBaseClassifierItem* AnItem) const {
  return IsOffered(AnItem, FAdditionalFilter, AllowNotActual());
}

// Returns the ticked items that still pass the filter. The update comes first, because it may
// clear the cache through DoUpdateControls. The list is owned by the page and lasts until the next
// tick, reset or update clears the cache, so callers should not keep the pointer.
const TOVLSelectedItems* TSimpleCheckGridReportSettingsPage::GetSelectedItems() {
  UpdateControls();
  if (!FSelectedItemsCache)
    FSelectedItemsCache = OVLGetFilteredList<TBaseClassifierItem>(
        *FPopup->GetSelectedItems(), TOVLTypedItemFilter<TBaseClassifierItem>(
                                         [this](TBaseClassifierItem* AnItem) { return Filter(AnItem); }));
  return FSelectedItemsCache.get();
}

// The cache must go as well, or the ticks from before the reset would still be returned.
void TSimpleCheckGridReportSettingsPage::DoResetControls() {
  FSelectedItemsCache.reset();
  FPopup->FullResetWithoutNotify();
}

// A change on another page can alter what Filter accepts while the ticks here stay the same, so
// the cached list is dropped even if no box was touched.
void TSimpleCheckGridReportSettingsPage::DoUpdateControls() {
  FSelectedItemsCache.reset();
  FPopup->UpdateControl();
}

// ---- check-tree family ----------------------------------------------------------------------------------

TTreeListCheckGridReportSettingsPage::TTreeListCheckGridReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass, bool ADisplayFullItemName)
    : TDependentReportSettingsPage(AOwner, AClass) {
  const TClass bookClass = RequiredBookClass<ReportSettingsHierarchyClassifierClassAttribute>(AClass);
  // The cast gives null both when the controller returns nothing and when the classifier is not
  // hierarchical; either case ends in the exception below, before any widget is made.
  auto* tree = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(bookClass));
  if (!tree)
    throw EAssertionFailed(QStringLiteral("Справочник %1 не зарегистрирован").arg(bookClass->Name()));
  QVBoxLayout* column = NewPageLayout(this);
  lblDescription = NewDescription(this, column, GetCaption());
  QWidget* panel = NewPopupPanel(this, column);
  // As on the grid pages, the filter is looked up at each call, so a derived constructor can still
  // set it. The list of related classifiers and the relation test are left empty.
  FPopup = std::make_unique<TOVLPopupCheckTreeList>(
      nullptr, tree,
      TShouldCopyPredicate([this](TBaseHierarchyClassifierItem* AnItem) { return Filter(AnItem); }),
      QList<TBaseClassifier*>(), TIsRelatedPredicate());
  FPopup->SetTruncatedDisplayText(false);
  FPopup->SetDisplayFullItemName(ADisplayFullItemName);
  FPopup->AttachToPanel(panel);
  // No cache has to be cleared here, because GetSelectedItems hands out the popup's own list.
  FPopup->SetOnChange([this](TOVLPopup*) { Change(); });
}

// Same order as on the grid pages: separate the popup from the panel first, then let both be
// destroyed.
TTreeListCheckGridReportSettingsPage::~TTreeListCheckGridReportSettingsPage() { FPopup->DetachFromPanel(); }

bool TTreeListCheckGridReportSettingsPage::Filter(TBaseClassifierItem* AnItem) const {
  return IsOffered(AnItem, FAdditionalFilter, AllowNotActual());
}

// Unlike the grid version, this does not run the filter over the ticks again; it relies on the
// popup having been updated just before. The list stays the property of the popup.
const TOVLSelectedItems* TTreeListCheckGridReportSettingsPage::GetSelectedItems() {
  UpdateControls();
  return FPopup->GetSelectedItems();
}

// Lets callers tell a full tree, which they treat as no restriction, from a selection that happens
// to be long.
bool TTreeListCheckGridReportSettingsPage::GetIsAllItemsSelected() {
  UpdateControls();
  return FPopup->IsAllItemsSelected();
}

void TTreeListCheckGridReportSettingsPage::DoResetControls() {
  // The mode is set before the reset and the refill, so the tree is built again in single-item
  // mode rather than in the one the user last chose.
  FPopup->SetTreeSelectionMode(tsmSingleItem);
  FPopup->ResetControl();
  FPopup->UpdateControlNoChange();  // refilled with every node ticked
}

void TTreeListCheckGridReportSettingsPage::DoUpdateControls() { FPopup->UpdateControl(); }

// With every node ticked any item passes, even one the tree does not show because the filter left
// it out. After one node is unticked, just the ticked items pass.
bool TCheckGridHelpers::IsContainsItemInTree(const TBaseClassifierItem* AnItem,
                                             TTreeListCheckGridReportSettingsPage* APage) {
  return APage->GetIsAllItemsSelected() || APage->GetSelectedItems()->ContainsItem(AnItem);
}

// There is no shortcut for a full grid here: an item the grid does not offer is refused even when
// every row is ticked.
bool TCheckGridHelpers::IsContainsItemInGrid(const TBaseClassifierItem* AnItem,
                                             TSimpleCheckGridReportSettingsPage* APage) {
  return APage->GetSelectedItems()->ContainsItem(AnItem);
}

// Picks the test by the kind of page. A missing page, a missing item or a page of another kind
// means no restriction, so the answer is true. The null item is caught here, since the two helpers
// above pass it straight on to the list.
bool TCheckGridHelpers::IsContainsItemInPage(const TBaseClassifierItem* AnItem,
                                             TBaseReportSettingsPage* APage) {
  if (!APage || !AnItem) return true;
  if (auto* tree = ObjectCast<TTreeListCheckGridReportSettingsPage>(APage))
    return IsContainsItemInTree(AnItem, tree);
  if (auto* grid = ObjectCast<TSimpleCheckGridReportSettingsPage>(APage))
    return IsContainsItemInGrid(AnItem, grid);
  return true;
}

// ---- grid pages -----------------------------------------------------------------------------------------

TReportSettingsAttributes TEstimationReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Оценки"), TOVLEstimations::ClassInfo());
}

// Turns on full names and the highlighting of items that are not actual, and passes no comparison
// of its own.
TEstimationReportSettingsPage::TEstimationReportSettingsPage(QWidget* AOwner,
                                                             TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass, {true, {}, true}) {}

// The list and its display text are set together, so the report's heading describes the same ticks
// that select its data. The other classifier pages follow this pattern.
void TEstimationReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetEstimations(NewSelectedList());
  AReportData->SetEstimationsDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TExecutionReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Вид исполнения"), TOVLExecutions::ClassInfo());
}

TExecutionReportSettingsPage::TExecutionReportSettingsPage(QWidget* AOwner,
                                                           TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {}

void TExecutionReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetExecutions(NewSelectedList());
  AReportData->SetExecutionDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TRegistrationGroupReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Группа учёта"), TOVLRegistrationGroups::ClassInfo());
}

TRegistrationGroupReportSettingsPage::TRegistrationGroupReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {}

void TRegistrationGroupReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetRegistrationGroups(NewSelectedList());
  AReportData->SetRegistrationGroupDisplayText(SelectedDisplayText());
}

TRegistrationGroupRAReportSettingsPage::TRegistrationGroupRAReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TRegistrationGroupReportSettingsPage(AOwner, AClass) {
  // Being static, the list is shared by all pages of this class and outlives them, so the filter
  // below can use it without a capture.
  static const QStringList groups{QStringLiteral("РА"), QStringLiteral("РАС"), QStringLiteral("СМПР"),
                                  QStringLiteral("ОМП")};
  // The short name must match an entry in full. For example, РАС passes because it is listed
  // itself, not because it begins with РА. An item that is not a registration group is refused.
  SetAdditionalFilter([](TBaseClassifierItem* AnItem) {
    auto* group = ObjectCast<TOVLRegistrationGroup>(AnItem);
    return group && groups.contains(group->GetShortName());
  });
}

TReportSettingsAttributes TSecondEquipmentNameReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Стандартные функции VOR"), TOVLSecondEquipmentNames::ClassInfo());
}

TSecondEquipmentNameReportSettingsPage::TSecondEquipmentNameReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {}

void TSecondEquipmentNameReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  // For a custom report just the nested form data receives the names. The return skips the general
  // list and its display text, which are set for the other kinds of report.
  if (auto* custom = ObjectCast<TOVLCustomReportData>(AReportData)) {
    custom->GetEnergoData()->SetSENames(NewSelectedList());
    return;
  }
  // A form report gets the names in both places. NewSelectedList() is called again for the second
  // setter instead of sharing one result.
  if (auto* energo = ObjectCast<TOVLEnergoReportData>(AReportData)) energo->SetSENames(NewSelectedList());
  AReportData->SetSecondEquipmentNames(NewSelectedList());
  AReportData->SetSecondEquipmentNamesDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TSecondEquipmentTypeReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Комплекс VOR"), TOVLSecondEquipmentTypeClassifier::ClassInfo());
}

TSecondEquipmentTypeReportSettingsPage::TSecondEquipmentTypeReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {}

void TSecondEquipmentTypeReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetSecondEquipmentTypes(NewSelectedList());
  AReportData->SetSecondEquipmentTypesDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TPanelNameOVLReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Заводское наименование устройств VOR"), TOVLPanelNames::ClassInfo());
}

// Both flags are off, so this grid shows neither full names nor highlighting for items that are
// not actual.
TPanelNameOVLReportSettingsPage::TPanelNameOVLReportSettingsPage(QWidget* AOwner,
                                                                 TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass, {false, {}, false}) {
  // A factory name is offered when both its producer and its execution are accepted by the pages
  // this one depends on. The pages are looked up at each call, and one that is absent puts no
  // limit on the names.
  SetAdditionalFilter([this](TBaseClassifierItem* AnItem) {
    auto* panelName = ObjectCast<TOVLPanelName>(AnItem);
    if (!panelName) return false;
    if (!ProducerTicked(panelName, DependencePage<TOrganizationsOVLReportSettingsPage>())) return false;
    auto* executions = DependencePage<TExecutionReportSettingsPage>();
    // A name without execution passes whatever is ticked. This differs from the producer test,
    // which refuses a name without producer as soon as one node is unticked.
    return !executions || !panelName->GetExecution() ||
           executions->GetSelectedItems()->ContainsItem(panelName->GetExecution());
  });
}

void TPanelNameOVLReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetPanelNames(NewSelectedList());
  AReportData->SetPanelNameDisplayText(SelectedDisplayText());
  // A form or custom report gets this second list in addition to the general one set above.
  if (TOVLEnergoReportData* energo = EnergoPart(AReportData)) energo->SetPanelNames(NewSelectedList());
}

TReportSettingsAttributes TSecondEquipmentNamesReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Стандартные функции VOR"), TOVLSecondEquipmentNames::ClassInfo());
}

TSecondEquipmentNamesReportSettingsPage::TSecondEquipmentNamesReportSettingsPage(
    QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {
  // Links the functions to the registration groups: with groups A and B and just A ticked, the
  // functions of group A are offered. Without a group page every item passes, before its type is
  // even looked at.
  SetAdditionalFilter([this](TBaseClassifierItem* AnItem) {
    auto* groups = DependencePage<TRegistrationGroupReportSettingsPage>();
    if (!groups) return true;
    auto* standard = ObjectCast<TOVLSecondEquipmentName>(AnItem);
    return standard && groups->GetSelectedItems()->ContainsItem(standard->GetRegistrationGroup());
  });
}

void TSecondEquipmentNamesReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetSecondEquipmentNames(NewSelectedList());
  AReportData->SetSecondEquipmentNamesDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TSEReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Устройства VOR"), TOVLSecondEquipmentPanels::ClassInfo());
}

TSEReportSettingsPage::TSEReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass) {
  // A device has to pass three tests in turn: producer, energy object and factory name. The second
  // relies on the fields that UpdateCaches fills, so those must be refreshed before the popup runs
  // this filter.
  SetAdditionalFilter([this](TBaseClassifierItem* AnItem) {
    auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem);
    if (!device) return false;
    if (!ProducerTicked(device->GetPanelName(), DependencePage<TOrganizationsOVLReportSettingsPage>()))
      return false;
    // A device without an energy object passes. If the group page exists but yields no objects,
    // every device that has one is refused, and this is why FHasGroupView is kept apart from the
    // set.
    if (FHasGroupView && device->GetEnergyObject() &&
        !FSelectedEnergyObjects.contains(device->GetEnergyObject()))
      return false;
    // Here a fully ticked page gives no shortcut, so the device's factory name has to be among the
    // items selected there.
    auto* panelNames = DependencePage<TPanelNameOVLReportSettingsPage>();
    return !panelNames || panelNames->GetSelectedItems()->ContainsItem(device->GetPanelName());
  });
}

// Stores the energy objects chosen on the group page. The filter runs for each device, and asking
// that page every time would build a new list for each of them; a lookup in the set is cheap.
// Clearing comes first, so no objects remain when the page is absent.
void TSEReportSettingsPage::UpdateCaches() {
  FSelectedEnergyObjects.clear();
  auto* groupView = DependencePage<TGroupViewReportSettingsPage>();
  FHasGroupView = groupView != nullptr;
  if (!groupView) return;
  // The list is freed at the end of this method while the set keeps bare pointers to its items, so
  // the items must have another owner that outlives the set's use.
  const std::unique_ptr<TOVLReportItemList> objects = groupView->GetEnergyObjectForFiltering();
  for (TBaseClassifierItem* object : *objects) FSelectedEnergyObjects.insert(object);
}

// The caches are refreshed first, because the base call resets the popup, whose filter reads them.
void TSEReportSettingsPage::DoResetControls() {
  UpdateCaches();
  TSimpleCheckGridReportSettingsPage::DoResetControls();
}

// Same order as in the reset: with the base call first, the grid would be filtered by the energy
// objects of the previous state.
void TSEReportSettingsPage::DoUpdateControls() {
  UpdateCaches();
  TSimpleCheckGridReportSettingsPage::DoUpdateControls();
}

void TSEReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetSEs(NewSelectedList());
  AReportData->SetSEDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TStaffCategoryReportSettingsPage::Attributes() {
  return GridAttributes(QStringLiteral("Категории персонала"), TOVLStaffCategories::ClassInfo());
}

// Like the page of estimations, but with OVLSimpleComparison deciding the order of the rows.
TStaffCategoryReportSettingsPage::TStaffCategoryReportSettingsPage(QWidget* AOwner,
                                                                   TBaseReportSettingsPageClass AClass)
    : TSimpleCheckGridReportSettingsPage(AOwner, AClass, {true, &OVLSimpleComparison, true}) {}

void TStaffCategoryReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetStaffCategories(NewSelectedList());
  AReportData->SetStaffCategoryDisplayText(SelectedDisplayText());
}

// ---- tree pages -----------------------------------------------------------------------------------------

TReportSettingsAttributes TEnergyObjectTypeReportSettingsPage::Attributes() {
  return TreeAttributes(QStringLiteral("Тип объекта электроэнергетики"), TOVLEnergyObjectTypes::ClassInfo());
}

TEnergyObjectTypeReportSettingsPage::TEnergyObjectTypeReportSettingsPage(QWidget* AOwner,
                                                                         TBaseReportSettingsPageClass AClass)
    : TTreeListCheckGridReportSettingsPage(AOwner, AClass) {}

void TEnergyObjectTypeReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetEnergyObjectTypes(NewSelectedList());
  AReportData->SetEnergyObjectTypesDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TEquipmentGroupsReportSettingsPage::Attributes() {
  return TreeAttributes(QStringLiteral("Комплекс оборудования"), TOVLEquipmentGroups::ClassInfo());
}

TEquipmentGroupsReportSettingsPage::TEquipmentGroupsReportSettingsPage(QWidget* AOwner,
                                                                       TBaseReportSettingsPageClass AClass)
    : TTreeListCheckGridReportSettingsPage(AOwner, AClass) {}

void TEquipmentGroupsReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetEquipmentGroups(NewSelectedList());
  AReportData->SetEquipmentGroupsDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TOrganizationsOVLReportSettingsPage::Attributes() {
  return TreeAttributes(QStringLiteral("Производитель техники VOR"), TOVLOrganizations::ClassInfo());
}

TOrganizationsOVLReportSettingsPage::TOrganizationsOVLReportSettingsPage(QWidget* AOwner,
                                                                         TBaseReportSettingsPageClass AClass)
    : TTreeListCheckGridReportSettingsPage(AOwner, AClass) {
  // Offers just organizations whose type has exactly this short name; one without a type is left
  // out. The text equals the page's caption, but the two are separate: changing the caption does
  // not affect the filter, while a different short name in the classifier would leave the tree
  // without items.
  SetAdditionalFilter([](TBaseClassifierItem* AnItem) {
    auto* organization = ObjectCast<TOVLOrganization>(AnItem);
    return organization && organization->GetOrganizationType() &&
           organization->GetOrganizationType()->GetShortName() == QStringLiteral("Производитель техники VOR");
  });
}

void TOrganizationsOVLReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  // Kept as a separate flag, since the list alone does not tell a full tree from a set of picks.
  AReportData->SetIsAllOrganizationOVL(GetIsAllItemsSelected());
  AReportData->SetOrganizationOVL(NewSelectedList());
  AReportData->SetOrganizationOVLDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TStaffCulpabilityReportSettingsPage::Attributes() {
  return TreeAttributes(QStringLiteral("Организационные причины"), TOVLStaffCulpabilitys::ClassInfo());
}

// The final true makes the tree display full item names, which the tree pages above leave at the
// default.
TStaffCulpabilityReportSettingsPage::TStaffCulpabilityReportSettingsPage(QWidget* AOwner,
                                                                         TBaseReportSettingsPageClass AClass)
    : TTreeListCheckGridReportSettingsPage(AOwner, AClass, true) {}

void TStaffCulpabilityReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetStaffCulpabilities(NewSelectedList());
  AReportData->SetStaffCulpabilitiesDisplayText(SelectedDisplayText());
}

TReportSettingsAttributes TTechnicalReasonReportSettingsPage::Attributes() {
  return TreeAttributes(QStringLiteral("Технические причины"), TOVLTechnicalReasons::ClassInfo());
}

TTechnicalReasonReportSettingsPage::TTechnicalReasonReportSettingsPage(QWidget* AOwner,
                                                                       TBaseReportSettingsPageClass AClass)
    : TTreeListCheckGridReportSettingsPage(AOwner, AClass, true) {}

void TTechnicalReasonReportSettingsPage::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetTechnicalReasons(NewSelectedList());
  AReportData->SetTechnicalReasonsDisplayText(SelectedDisplayText());
}

// ---- registration ---------------------------------------------------------------------------------------

namespace {
// The order decides which class serves a kind: the first registered wins.
const QList<TBaseReportSettingsPageClass>& RegistrationOrder() {
  using T = TBaseReportSettingsPage;
  // Built on the first call and then reused, so registering and unregistering walk the same
  // sequence. Creating it inside the function also avoids reading the class descriptions while
  // static objects are still being set up.
  static const QList<TBaseReportSettingsPageClass> order{
      T::ClassOf<TEnergyObjectTypeReportSettingsPage>(),
      T::ClassOf<TStaffCulpabilityReportSettingsPage>(),
      T::ClassOf<TTechnicalReasonReportSettingsPage>(),
      T::ClassOf<TOrganizationsOVLReportSettingsPage>(),
      T::ClassOf<TEquipmentGroupsReportSettingsPage>(),
      T::ClassOf<TGroupViewReportSettingsPage>(),
      T::ClassOf<TRegistrationGroupRAReportSettingsPage>(),
      T::ClassOf<TEstimationReportSettingsPage>(),
      T::ClassOf<TExecutionReportSettingsPage>(),
      T::ClassOf<TRegistrationGroupReportSettingsPage>(),
      T::ClassOf<TSecondEquipmentNameReportSettingsPage>(),
      T::ClassOf<TEquipmentGroupsReportSettingsPage>(),
      T::ClassOf<TSecondEquipmentTypeReportSettingsPage>(),
      T::ClassOf<TSecondEquipmentNamesReportSettingsPage>(),
      T::ClassOf<TPanelNameOVLReportSettingsPage>(),
      T::ClassOf<TSEReportSettingsPage>(),
      T::ClassOf<TStaffCategoryReportSettingsPage>(),
      T::ClassOf<TVoltageReportSettingsPage>(),
      T::ClassOf<TPrimaryEquipmentReportSettingsPage>(),
      T::ClassOf<TSecondEquipmentReportSettingsPage>(),
      T::ClassOf<TCardViewReportSettingsPage>(),
      T::ClassOf<TOrganizationNameReportSettingsPage>(),
      T::ClassOf<TDestinationNameReportSettingsPage>(),
      T::ClassOf<TExecutorNameReportSettingsPage>(),
      T::ClassOf<TManagerNameReportSettingsPage>(),
      T::ClassOf<TDateReportSettingsPage>(),
  };
  return order;
}
}  // namespace

// The classes are registered before the factory is installed, so the first request for a page
// already finds the full set.
void OVLRegisterReportSettingsPages() {
  for (TBaseReportSettingsPageClass pageClass : RegistrationOrder())
    TBaseReportSettingsPage::Register(pageClass);
  OVLSetReportSettingsPageFactory(
      [](TOVLReportSettingsPageType AKind, QWidget* AOwner) -> IReportSettingsPage* {
        // The controller is fetched at each request rather than captured, so the factory holds no
        // pointer to it.
        return OVLReportSettingsController()->CreateSettingsPage(AKind, AOwner);
      });
}

// Undoes the registration in the opposite order. The factory is removed first, so no page can be
// requested through it while the set of classes is shrinking.
void OVLUnregisterReportSettingsPages() {
  OVLSetReportSettingsPageFactory({});
  const QList<TBaseReportSettingsPageClass>& order = RegistrationOrder();
  // Walks the list from its end: the period page, registered last, is removed first. For a kind
  // with several classes, the first registered one, which serves it, is the last to go.
  for (auto it = order.crbegin(); it != order.crend(); ++it) TBaseReportSettingsPage::Unregister(*it);
}
