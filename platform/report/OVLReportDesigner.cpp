/*
 * Edits a report template in place through a modal form: a tree of objects, a tree of data fields,
 * a canvas, an attribute table and a text box. FSelected is the shared centre; Select sets it and
 * brings the other panes in line. FUpdating is raised while code fills the panes, so that their
 * signals are not taken for user edits. A change of structure goes through RefreshTree, which also
 * rebuilds the canvas, then Select, then Changed. Edits go straight into the report object, and
 * saving writes that object to a file.
 */
#include "platform/report/OVLReportDesigner.h"

#include "platform/report/OVLReportPreview.h"
#include "platform/report/OVLReportVocabulary.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tree rows carry their object here as a void pointer. It must be made from a TfrxReportComponent
// pointer and cast back to that same type, as Select compares the raw addresses.
constexpr int ObjectRole = Qt::UserRole + 1;

// One row ties a band kind to the class name passed to TfrxReportComponent::Create and to its menu
// caption. AddBand finds the class through this table, so a kind without a row cannot be added;
// the row order is the menu order.
struct TBandKindInfo {
  TfrxBandKind Kind;
  const char* ClassName;
  const char* Caption;
};

const TBandKindInfo BandKinds[] = {
    {TfrxBandKind::ReportTitle, "TfrxReportTitle", "Заголовок отчёта"},
    {TfrxBandKind::PageHeader, "TfrxPageHeader", "Заголовок страницы"},
    {TfrxBandKind::Header, "TfrxHeader", "Заголовок данных"},
    {TfrxBandKind::GroupHeader, "TfrxGroupHeader", "Заголовок группы"},
    {TfrxBandKind::MasterData, "TfrxMasterData", "Данные первого уровня"},
    {TfrxBandKind::DetailData, "TfrxDetailData", "Данные второго уровня"},
    {TfrxBandKind::GroupFooter, "TfrxGroupFooter", "Подвал группы"},
    {TfrxBandKind::Footer, "TfrxFooter", "Подвал данных"},
    {TfrxBandKind::ReportSummary, "TfrxReportSummary", "Подвал отчёта"},
    {TfrxBandKind::PageFooter, "TfrxPageFooter", "Подвал страницы"},
    {TfrxBandKind::Child, "TfrxChild", "Дочерняя полоса"},
};

// What the function menu puts into a memo; %1 stands for the chosen field, or nothing.
struct TFunctionInfo {
  // Name is the key InsertFunction looks for and also ends the menu action's object name. Captions
  // hold non-Latin text and are read as UTF-8.
  const char* Name;
  const char* Caption;
  const char* Text;
};

const TFunctionInfo Functions[] = {
    {"SUM", "Сумма (SUM)", "[SUM(%1)]"},
    {"COUNT", "Количество строк (COUNT)", "[COUNT()]"},
    {"AVG", "Среднее (AVG)", "[AVG(%1)]"},
    {"MIN", "Наименьшее (MIN)", "[MIN(%1)]"},
    {"MAX", "Наибольшее (MAX)", "[MAX(%1)]"},
    {"IIF", "Условие (IIF)", "[IIF(%1 > 0, 'да', 'нет')]"},
    {"FormatFloat", "Формат числа (FormatFloat)", "[FormatFloat('0.00', %1)]"},
    {"FormatDateTime", "Формат даты (FormatDateTime)", "[FormatDateTime('dd.mm.yyyy', %1)]"},
    {"Line", "Номер строки (Line#)", "[Line#]"},
    {"Page", "Номер страницы (Page#)", "[Page#]"},
};

// Serves as a marker besides being shown: RefreshTree recognises unsupported objects by this
// ending of their caption.
const QString NotSupported = u" — не поддерживается"_s;

// Gives for example "Memo1: TfrxMemoView «Total»", or the class name alone for an object without a
// name. Memo text is cut to 40 characters to keep the tree narrow.
QString Caption(const TfrxReportComponent* AObject) {
  QString Text =
      AObject->Name().isEmpty() ? AObject->ClassName() : AObject->Name() + u": "_s + AObject->ClassName();
  if (auto* Memo = dynamic_cast<const TfrxMemoView*>(AObject))
    Text += u" «"_s + Memo->Text().left(40) + u"»"_s;
  if (!TfrxIsKnownClass(AObject->ClassName()) && !dynamic_cast<const TfrxReport*>(AObject)) {
    // Datasets of the data page are the designer's own, not the engine's.
    const bool OnDataPage = AObject->Parent() && dynamic_cast<const TfrxDataPage*>(AObject->Parent());
    if (!OnDataPage) Text += NotSupported;
  }
  return Text;
}

}  // namespace

// An object on the canvas: moved by dragging, sized by its lower right corner.
class TfrxCanvasItem final : public QGraphicsRectItem {
 public:
  // ARect is in the coordinates of AParent, the band's item, and the item's own position starts at
  // 0. The item keeps a plain pointer to the object, so it must be gone from the scene before the
  // object is.
  TfrxCanvasItem(TfrxReportComponent* AObject, const QRectF& ARect,
                 std::function<void(TfrxReportComponent*)> AChanged, QGraphicsItem* AParent)
      : QGraphicsRectItem(ARect, AParent), FObject(AObject), FChanged(std::move(AChanged)) {
    setFlags(ItemIsMovable | ItemIsSelectable);
    // Width 0 makes a cosmetic pen, one pixel wide at any scale.
    setPen(QPen(Qt::gray, 0));
  }
  TfrxReportComponent* Object() const { return FObject; }

 protected:
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget*) override {
    APainter->fillRect(rect(), isSelected() ? QColor(220, 232, 250) : QColor(Qt::white));
    APainter->setPen(QPen(isSelected() ? Qt::blue : Qt::gray, 0));
    APainter->drawRect(rect());
    QString Text;
    // A memo shows its text, other objects show their name; views are drawn in their own font.
    if (auto* Memo = dynamic_cast<TfrxMemoView*>(FObject))
      Text = Memo->Text();
    else
      Text = FObject->Name();
    if (auto* View = dynamic_cast<TfrxView*>(FObject)) APainter->setFont(View->Style()->Font);
    APainter->setPen(Qt::black);
    APainter->drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text);
    if (isSelected())
      APainter->fillRect(QRectF(rect().bottomRight() - QPointF(5, 5), QSizeF(5, 5)), Qt::blue);
  }
  void mousePressEvent(QGraphicsSceneMouseEvent* AEvent) override {
    const QPointF Corner = rect().bottomRight();
    // Decided before the base class handles the press, and kept until release. The corner and the
    // mouse position are both in item coordinates, so earlier moves do not disturb the test.
    FResizing = std::abs(AEvent->pos().x() - Corner.x()) < 6 && std::abs(AEvent->pos().y() - Corner.y()) < 6;
    QGraphicsRectItem::mousePressEvent(AEvent);
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent) override {
    // While resizing, the base handler is left out, as it would drag the item along with the
    // mouse.
    if (!FResizing) {
      QGraphicsRectItem::mouseMoveEvent(AEvent);
      return;
    }
    QRectF R = rect();
    // The 4 pixel minimum keeps the rectangle from turning inside out when the corner is pulled
    // past the upper left one.
    R.setBottomRight(
        QPointF(std::max(R.left() + 4, AEvent->pos().x()), std::max(R.top() + 4, AEvent->pos().y())));
    setRect(R);
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent) override {
    QGraphicsRectItem::mouseReleaseEvent(AEvent);
    // A move changes pos() and leaves rect() alone, so the place within the band is their sum. An
    // object drawn at 10 and dragged by 15.4 ends at 25.4 and is stored as 25. Later drags add to
    // pos(), and the sum still holds.
    const QRectF R = rect().translated(pos());
    FObject->SetLeft(std::round(R.left()));
    FObject->SetTop(std::round(R.top()));
    FObject->SetWidth(std::round(R.width()));
    FObject->SetHeight(std::round(R.height()));
    FResizing = false;
    FChanged(FObject);
  }

 private:
  TfrxReportComponent* FObject;
  std::function<void(TfrxReportComponent*)> FChanged;
  bool FResizing = false;
};

// The report is held by reference and must outlive the form. Panes are created before the first
// refresh, because RefreshTree, RefreshCanvas and Select use them all.
TfrxDesigner::TfrxDesigner(TfrxReport& AReport, QWidget* AParent) : QDialog(AParent), FReport(AReport) {
  setObjectName(u"frxDesignerForm"_s);
  setWindowTitle(u"Конструктор отчёта"_s +
                 (AReport.FileName().isEmpty() ? QString() : u" - "_s + AReport.FileName()));
  setModal(true);
  resize(1200, 800);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Tools = new QToolBar(this);
  Tools->setObjectName(u"DesignerToolBar"_s);
  Layout->addWidget(Tools);
  // Object names let code outside the form find an action by name; the returned action lets the
  // caller add a shortcut or a menu.
  auto Add = [&](const QString& AName, const QString& AText, auto ASlot) {
    QAction* Action = Tools->addAction(AText, this, ASlot);
    Action->setObjectName(AName);
    return Action;
  };
  Add(u"SaveAction"_s, u"Сохранить"_s, [this] { Save(); })->setShortcut(QKeySequence::Save);
  Add(u"PreviewAction"_s, u"Просмотр"_s, [this] {
    Preview();
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  Tools->addSeparator();
  // The action does nothing itself. It carries the menu, and InstantPopup opens that menu on a
  // plain click.
  QAction* AddBandAction = Add(u"AddBandAction"_s, u"Полоса"_s, [] {});
  auto* BandMenu = new QMenu(this);
  for (const TBandKindInfo& Info : BandKinds) {
    QAction* Action = BandMenu->addAction(QString::fromUtf8(Info.Caption), this, [this, Kind = Info.Kind] {
      TfrxUserDataSet* DataSet = nullptr;
      // A data band takes the dataset chosen in the data list.
      if ((Kind == TfrxBandKind::MasterData || Kind == TfrxBandKind::DetailData) &&
          FDataTree->currentItem()) {
        QTreeWidgetItem* Item = FDataTree->currentItem();
        // Field rows are children of their dataset's row, so a chosen field leads to its dataset
        // as well.
        if (Item->parent()) Item = Item->parent();
        DataSet = FReport.FindDataSet(Item->text(0));
      }
      TfrxBand* Band = AddBand(Kind, DataSet);
      // A group starts again where the chosen field changes.
      if (Kind == TfrxBandKind::GroupHeader && Band && !ChosenField().isEmpty()) {
        // AddBand has already selected the band and filled the property table, so the table is
        // filled again to show the condition.
        Band->SetAttribute(u"Condition", ChosenField());
        RefreshProperties();
      }
    });
    Action->setObjectName(u"AddBand_"_s + QString::fromLatin1(Info.ClassName));
  }
  AddBandAction->setMenu(BandMenu);
  if (auto* Button = qobject_cast<QToolButton*>(Tools->widgetForAction(AddBandAction)))
    Button->setPopupMode(QToolButton::InstantPopup);
  Add(u"AddMemoAction"_s, u"Текст"_s, [this] { AddView(u"TfrxMemoView"_s); });
  Add(u"AddCrossAction"_s, u"Кросс-таблица"_s, [this] { AddView(u"TfrxCrossView"_s); });
  Add(u"AddChartAction"_s, u"Диаграмма"_s, [this] { AddView(u"TfrxChartView"_s); });
  QAction* FunctionAction = Add(u"InsertFunctionAction"_s, u"Функция"_s, [] {});
  auto* FunctionMenu = new QMenu(this);
  for (const TFunctionInfo& Info : Functions)
    FunctionMenu
        ->addAction(QString::fromUtf8(Info.Caption), this,
                    [this, Name = Info.Name] { InsertFunction(QString::fromLatin1(Name)); })
        ->setObjectName(u"InsertFunction_"_s + QString::fromLatin1(Info.Name));
  FunctionAction->setMenu(FunctionMenu);
  if (auto* Button = qobject_cast<QToolButton*>(Tools->widgetForAction(FunctionAction)))
    Button->setPopupMode(QToolButton::InstantPopup);
  Add(u"RemoveAction"_s, u"Удалить"_s, [this] { RemoveSelected(); })->setShortcut(QKeySequence::Delete);

  auto* Split = new QSplitter(this);
  Layout->addWidget(Split, 1);
  auto* Left = new QSplitter(Qt::Vertical, Split);
  FObjectTree = new QTreeWidget(Left);
  FObjectTree->setObjectName(u"ObjectTree"_s);
  FObjectTree->setHeaderLabel(u"Объекты"_s);
  FDataTree = new QTreeWidget(Left);
  FDataTree->setObjectName(u"DataTree"_s);
  FDataTree->setHeaderLabel(u"Данные"_s);
  // Filled once, here: datasets registered with the report while the form is open do not appear.
  // The row text is the user name, by which FindDataSet looks the dataset up again.
  for (TfrxUserDataSet* DataSet : FReport.DataSets()) {
    auto* Item = new QTreeWidgetItem(FDataTree, {DataSet->UserName()});
    for (const QString& Field : DataSet->Fields) new QTreeWidgetItem(Item, {Field});
  }
  connect(FDataTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
    // A row without a parent is a dataset, which has no field to insert.
    if (AItem->parent()) InsertField(AItem->parent()->text(0), AItem->text(0));
  });

  FCanvas = new QGraphicsView(Split);
  FCanvas->setObjectName(u"DesignerCanvas"_s);
  FCanvas->setBackgroundBrush(palette().color(QPalette::Dark));
  FScene = new QGraphicsScene(this);
  FCanvas->setScene(FScene);
  connect(FScene, &QGraphicsScene::selectionChanged, this, [this] {
    // Select changes the scene selection itself, and without this check it would be entered again
    // from its own loop.
    if (FUpdating) return;
    const auto Items = FScene->selectedItems();
    // An emptied selection is ignored, so a click on bare paper leaves the current object chosen.
    if (!Items.isEmpty())
      if (auto* Item = dynamic_cast<TfrxCanvasItem*>(Items.first())) Select(Item->Object());
  });

  auto* Right = new QSplitter(Qt::Vertical, Split);
  FProperties = new QTableWidget(0, 2, Right);
  FProperties->setObjectName(u"PropertyTable"_s);
  FProperties->setHorizontalHeaderLabels({u"Свойство"_s, u"Значение"_s});
  FProperties->horizontalHeader()->setStretchLastSection(true);
  FProperties->verticalHeader()->hide();
  connect(FProperties, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
    // Text typed into the name column waits in the blank last row; the attribute is written when
    // its value is entered.
    if (FUpdating || !FSelected || AItem->column() != 1) return;
    QTableWidgetItem* NameItem = FProperties->item(AItem->row(), 0);
    // An unsupported attribute shows its name with a suffix, and the real name is then kept in the
    // user role. Taking the shown text would create an attribute with the suffix in its name.
    const QString Name =
        NameItem->data(Qt::UserRole).isValid() ? NameItem->data(Qt::UserRole).toString() : NameItem->text();
    if (Name.isEmpty()) return;
    FSelected->SetAttribute(Name, AItem->text());
    Changed();
    TfrxReportComponent* Object = FSelected;
    // Rebuilt after the table has finished with the edited cell.
    QMetaObject::invokeMethod(
        this,
        [this, Object] {
          // An attribute may feed the tree caption or the geometry on the canvas, so both are
          // rebuilt; Select then restores the current row and refills the table.
          RefreshTree();
          Select(Object);
        },
        Qt::QueuedConnection);
  });
  auto* MemoBox = new QWidget(Right);
  auto* MemoLayout = new QVBoxLayout(MemoBox);
  MemoLayout->setContentsMargins(0, 0, 0, 0);
  MemoLayout->addWidget(new QLabel(u"Текст"_s, MemoBox));
  FMemoText = new QPlainTextEdit(MemoBox);
  FMemoText->setObjectName(u"MemoTextEdit"_s);
  MemoLayout->addWidget(FMemoText);
  connect(FMemoText, &QPlainTextEdit::textChanged, this, [this] {
    if (FUpdating) return;
    // Typing updates one caption and repaints the scene. Going through Select here would call
    // setPlainText on this editor and throw the cursor back to the start at each key.
    if (auto* Memo = dynamic_cast<TfrxMemoView*>(FSelected)) {
      Memo->SetText(FMemoText->toPlainText());
      FModified = true;
      FUpdating = true;
      if (QTreeWidgetItem* Item = FObjectTree->currentItem()) Item->setText(0, Caption(Memo));
      FUpdating = false;
      FScene->update();
    }
  });
  Split->setSizes({260, 660, 280});

  connect(FObjectTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
    if (FUpdating || !AItem) return;
    Select(static_cast<TfrxReportComponent*>(AItem->data(0, ObjectRole).value<void*>()));
  });
  RefreshTree();
  RefreshCanvas();
  // A report without pages opens with nothing selected; AddBand makes the first page when it is
  // needed.
  if (TfrxReportPage* Page = CurrentPage()) Select(Page);
}

TfrxDesigner::~TfrxDesigner() {
  // QWidget deletes the scene, a child, after this part of the form is gone: clearing its items would
  // signal a selection change into a half-destroyed designer.
  FScene->disconnect(this);
}

// Climbs from the selected object, itself included, to its page. With the report or nothing
// selected it falls back to the first page, and returns null if there is none.
TfrxReportPage* TfrxDesigner::CurrentPage() const {
  for (TfrxReportComponent* O = FSelected; O; O = O->Parent())
    if (auto* Page = dynamic_cast<TfrxReportPage*>(O)) return Page;
  const auto Pages = FReport.ReportPages();
  return Pages.empty() ? nullptr : Pages.front();
}

// Unlike CurrentPage it has no fallback, so a selected page gives null and AddView asks the user
// for a band.
TfrxBand* TfrxDesigner::CurrentBand() const {
  for (TfrxReportComponent* O = FSelected; O; O = O->Parent())
    if (auto* Band = dynamic_cast<TfrxBand*>(O)) return Band;
  return nullptr;
}

// The base is tried as it stands, then with numbers appended. If "Memo1" is taken, the next
// candidates are "Memo11" and "Memo12".
QString TfrxDesigner::UniqueName(const QString& ABase) const {
  if (!FReport.FindObject(ABase)) return ABase;
  for (int I = 1;; ++I)
    if (const QString Name = ABase + QString::number(I); !FReport.FindObject(Name)) return Name;
}

// Adds the band below the others on the current page and leaves it selected. ADataSet counts for
// master and detail data bands and is ignored for other kinds.
TfrxBand* TfrxDesigner::AddBand(TfrxBandKind AKind, TfrxUserDataSet* ADataSet) {
  TfrxReportPage* Page = CurrentPage();
  if (!Page) {
    FReport.AddObject(std::make_unique<TfrxReportPage>())->SetName(UniqueName(u"Page1"_s));
    Page = FReport.ReportPages().front();
  }
  QString ClassName;
  for (const TBandKindInfo& Info : BandKinds)
    if (Info.Kind == AKind) ClassName = QString::fromLatin1(Info.ClassName);
  auto Band = TfrxReportComponent::Create(ClassName);
  // Finds the lowest band edge. On an empty page the new band gets top 20; below a band with top
  // 20 and height 20 it gets 60.
  double Bottom = 0;
  for (const auto& O : Page->Objects())
    if (dynamic_cast<TfrxBand*>(O.get())) Bottom = std::max(Bottom, O->Top() + O->Height());
  // Data bands bind by their name, so one bound to a dataset is named after it.
  const bool Bound = ADataSet && (AKind == TfrxBandKind::MasterData || AKind == TfrxBandKind::DetailData);
  // Without a dataset the class name loses its four-letter prefix, so TfrxMasterData gives
  // "MasterData1".
  Band->SetName(UniqueName(Bound ? ADataSet->UserName() : ClassName.mid(4) + u'1'));
  if (Bound) Band->SetAttribute(u"DataSet", ADataSet->UserName());
  Band->SetLeft(0);
  Band->SetTop(Bottom + 20);
  // The band spans the paper width less the side margins, converted from millimetres to pixels.
  Band->SetWidth(
      std::round((Page->PaperWidth() - Page->LeftMargin() - Page->RightMargin()) * TfrxPixelsPerMM));
  Band->SetHeight(20);
  // Ownership moves into the page here and Band is empty afterwards, so the rest works through
  // Result. The cast relies on the table's class names creating bands.
  auto* Result = static_cast<TfrxBand*>(Page->AddObject(std::move(Band)));
  if (Bound) Result->SetDataSet(ADataSet);
  // The tree and canvas come first: Select looks for the object's row and canvas item, which exist
  // after the rebuild.
  RefreshTree();
  Select(Result);
  Changed();
  return Result;
}

// Places a new view on the selected band, or on the band that holds the selected object. Without
// one it reports the problem and returns null, with the report unchanged.
TfrxReportComponent* TfrxDesigner::AddView(const QString& AClassName) {
  TfrxBand* Band = CurrentBand();
  if (!Band) {
    Fail(u"Выберите полосу, на которую нужно поместить объект"_s);
    return nullptr;
  }
  auto View = TfrxReportComponent::Create(AClassName);
  // TfrxMemoView gives "Memo1": the prefix and the word View are dropped.
  View->SetName(UniqueName(AClassName.mid(4).remove(u"View"_s) + u'1'));
  double Right = 0;
  for (const auto& O : Band->Objects()) Right = std::max(Right, O->Left() + O->Width());
  // The view goes right of the existing ones if more than 100 pixels remain there. On a band 700
  // wide a right edge at 550 is used, while one at 650 sends the view back to 0.
  View->SetLeft(Right < Band->Width() - 100 ? Right : 0);
  View->SetTop(0);
  if (AClassName == u"TfrxMemoView") {
    View->SetWidth(100);
    View->SetHeight(std::max(20.0, std::min(Band->Height(), 20.0)));
  } else {
    View->SetWidth(AClassName == u"TfrxChartView" ? 400 : 300);
    View->SetHeight(AClassName == u"TfrxChartView" ? 250 : 40);
    // The band grows to hold a tall view, but is never made lower.
    Band->SetHeight(std::max(Band->Height(), View->Height()));
  }
  // A new chart starts with one named series of each of these three kinds, added before the chart
  // joins the band so that the tree shows them at once.
  if (auto* Chart = dynamic_cast<TfrxChartView*>(View.get()))
    for (const auto& [Name, Kind] :
         {std::pair{u"BarTemplate"_s, TfrxChartSeries::TKind::Bar},
          std::pair{u"HorizontalBarTemplate"_s, TfrxChartSeries::TKind::HorizontalBar},
          std::pair{u"PieTemplate"_s, TfrxChartSeries::TKind::Pie}}) {
      auto Series = std::make_unique<TfrxChartSeries>();
      Series->SetName(Name);
      Series->SetKind(Kind);
      Chart->AddObject(std::move(Series));
    }
  TfrxReportComponent* Result = Band->AddObject(std::move(View));
  RefreshTree();
  Select(Result);
  Changed();
  return Result;
}

void TfrxDesigner::RemoveSelected() {
  TfrxReportComponent* Object = FSelected;
  // The report has no parent, and pages are kept, so neither can be removed here.
  if (!Object || !Object->Parent() || dynamic_cast<TfrxPage*>(Object)) return;
  TfrxReportComponent* Parent = Object->Parent();
  // Cleared before the object is taken out, because RefreshTree reaches CurrentPage, which climbs
  // from FSelected through its parents. The parent is remembered beforehand and becomes the new
  // selection.
  FSelected = nullptr;
  Parent->TakeObject(Object);
  RefreshTree();
  Select(Parent);
  Changed();
}

// The flag keeps the tree, scene and text box from reporting these changes as user actions;
// without it setPlainText would write back into the memo and mark the template modified. FUpdating
// is a plain flag, not a counter, so RefreshProperties, which clears it too, runs after the
// guarded part.
void TfrxDesigner::Select(TfrxReportComponent* AObject) {
  FSelected = AObject;
  FUpdating = true;
  for (QTreeWidgetItemIterator It(FObjectTree); *It; ++It)
    if ((*It)->data(0, ObjectRole).value<void*>() == AObject) FObjectTree->setCurrentItem(*It);
  for (QGraphicsItem* Item : FScene->items())
    if (auto* Canvas = dynamic_cast<TfrxCanvasItem*>(Item)) Canvas->setSelected(Canvas->Object() == AObject);
  auto* Memo = dynamic_cast<TfrxMemoView*>(AObject);
  FMemoText->setEnabled(Memo != nullptr);
  FMemoText->setPlainText(Memo ? Memo->Text() : QString());
  FUpdating = false;
  RefreshProperties();
}

QString TfrxDesigner::ChosenField() const {
  QTreeWidgetItem* Item = FDataTree->currentItem();
  if (!Item || !Item->parent()) return {};
  // A field Sum of the dataset Orders gives Orders."Sum". The brackets are left to the caller,
  // since the result is also used as a group condition and a function argument.
  return u"%1.\"%2\""_s.arg(Item->parent()->text(0), Item->text(0));
}

void TfrxDesigner::InsertFunction(const QString& AName) {
  for (const TFunctionInfo& Info : Functions) {
    if (AName != QLatin1String(Info.Name)) continue;
    // AddView selects the memo it makes, which changes FSelected. The second check is for the case
    // where no band was selected and no memo was made.
    if (!dynamic_cast<TfrxMemoView*>(FSelected)) AddView(u"TfrxMemoView"_s);
    if (!dynamic_cast<TfrxMemoView*>(FSelected)) return;
    QString Text = QString::fromUtf8(Info.Text);
    // With the field Orders."Sum" chosen, SUM becomes [SUM(Orders."Sum")]; with no field chosen it
    // becomes [SUM()]. Texts without a placeholder skip arg(), which would log a warning.
    if (Text.contains(u"%1")) Text = Text.arg(ChosenField());
    // Goes in at the cursor of the text box, whose textChanged handler then stores the text in the
    // memo. FUpdating must be off at this point, or the memo would not receive it.
    FMemoText->insertPlainText(Text);
  }
}

void TfrxDesigner::InsertField(const QString& ADataSet, const QString& AField) {
  if (!dynamic_cast<TfrxMemoView*>(FSelected)) AddView(u"TfrxMemoView"_s);
  if (!dynamic_cast<TfrxMemoView*>(FSelected)) return;
  FMemoText->insertPlainText(u"[%1.\"%2\"]"_s.arg(ADataSet, AField));
}

// Returns true when the file has been written. A cancelled file dialog or a failed write returns
// false and leaves FModified as it was, on which reject() relies.
bool TfrxDesigner::Save() {
  QString FileName = FReport.FileName();
  if (FileName.isEmpty()) {
    FileName = TFileDialogService::GetSaveFileName(
        {windowTitle(), u"Шаблоны отчётов (*.fr3)"_s, u"fr3"_s, u"report.fr3"_s, true});
    if (FileName.isEmpty()) return false;
  }
  try {
    FReport.SaveToFile(FileName);
  } catch (const EfrxReportError& Error) {
    Fail(Error.Message());
    return false;
  }
  FModified = false;
  return true;
}

void TfrxDesigner::Preview() {
  try {
    // Runs on the report being edited, so unsaved changes appear in the preview. If preparing
    // fails, the message is shown and no window opens.
    FReport.PrepareReport();
  } catch (const EfrxReportError& Error) {
    Fail(Error.Message());
    return;
  }
  auto* Window = new TfrxPreviewWindow(this);
  // The window is shown without waiting and deletes itself on closing; until then it belongs to
  // the form and blocks it.
  Window->setAttribute(Qt::WA_DeleteOnClose);
  Window->setWindowModality(Qt::WindowModal);
  Window->Preview()->SetPreparedReport(FReport.PreparedReport());
  Window->show();
}

// Rebuilds all rows, so item pointers from before are dead and the tree has no current row.
// Callers follow it with Select to restore one.
void TfrxDesigner::RefreshTree() {
  FUpdating = true;
  FObjectTree->clear();
  // A std::function, because the lambda has to call itself for the children.
  std::function<void(TfrxReportComponent*, QTreeWidgetItem*)> AddItem = [&](TfrxReportComponent* AObject,
                                                                            QTreeWidgetItem* AParent) {
    auto* Item = AParent ? new QTreeWidgetItem(AParent, {Caption(AObject)})
                         : new QTreeWidgetItem(FObjectTree, {Caption(AObject)});
    if (Item->text(0).endsWith(NotSupported)) {
      Item->setForeground(0, Qt::gray);
      Item->setToolTip(0, u"Не поддерживается: сохраняется в шаблоне, но не печатается"_s);
    }
    Item->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(AObject)));
    for (const auto& O : AObject->Objects()) AddItem(O.get(), Item);
  };
  AddItem(&FReport, nullptr);
  FObjectTree->expandAll();
  FUpdating = false;
  // Called after the flag is cleared, as RefreshCanvas raises and clears it on its own.
  RefreshCanvas();
}

void TfrxDesigner::RefreshProperties() {
  FUpdating = true;
  FProperties->setRowCount(0);
  if (FSelected) {
    const auto& Attributes = FSelected->Attributes();
    FProperties->setRowCount(int(Attributes.size()) + 1);
    // For a class the engine does not know, the tree already marks the whole object, so its
    // attributes are not marked singly.
    const bool Known = TfrxIsKnownClass(FSelected->ClassName());
    for (int I = 0; I < Attributes.size(); ++I) {
      auto* Name = new QTableWidgetItem(Attributes[I].first);
      // Existing names are read-only: an edit there would not rename the attribute, since the
      // change handler writes values alone.
      Name->setFlags(Name->flags() & ~Qt::ItemIsEditable);
      // Kept in the file, but the engine does not print it.
      if (Known && !TfrxIsKnownAttribute(FSelected->ClassName(), Attributes[I].first)) {
        Name->setForeground(Qt::gray);
        Name->setText(Attributes[I].first + NotSupported);
        Name->setData(Qt::UserRole, Attributes[I].first);
        Name->setToolTip(u"Не поддерживается: сохраняется в шаблоне, но не печатается"_s);
      }
      FProperties->setItem(I, 0, Name);
      FProperties->setItem(I, 1, new QTableWidgetItem(Attributes[I].second));
    }
    // The last row adds an attribute: its name first, then its value.
    FProperties->setItem(int(Attributes.size()), 0, new QTableWidgetItem());
    FProperties->setItem(int(Attributes.size()), 1, new QTableWidgetItem());
  }
  FUpdating = false;
}

// Draws the current page as a stack of bands in order of their Top, with a title above each. The
// vertical place on the canvas comes from the running Y, not from Top, so gaps and overlaps
// between bands do not show.
void TfrxDesigner::RefreshCanvas() {
  FUpdating = true;
  // Deletes all items, so no item pointer may be kept across this call, and it must not run from
  // within an item's own event handler.
  FScene->clear();
  TfrxReportPage* Page = CurrentPage();
  if (Page) {
    const double Width = Page->PaperWidth() * TfrxPixelsPerMM;
    const double Left = Page->LeftMargin() * TfrxPixelsPerMM;
    double Y = Page->TopMargin() * TfrxPixelsPerMM;
    std::vector<TfrxBand*> Bands;
    for (const auto& O : Page->Objects())
      if (auto* Band = dynamic_cast<TfrxBand*>(O.get())) Bands.push_back(Band);
    // Stable, so bands with equal Top keep their order in the page.
    std::stable_sort(Bands.begin(), Bands.end(),
                     [](TfrxBand* A, TfrxBand* B) { return A->Top() < B->Top(); });
    double Height = Y;
    // The 24 is the 14 for a title plus the 10 below a band added in the drawing loop; the three
    // numbers must change together.
    for (TfrxBand* Band : Bands) Height += Band->Height() + 24;
    Height = std::max(Height + Page->BottomMargin() * TfrxPixelsPerMM, Page->PaperHeight() * TfrxPixelsPerMM);
    FScene->addRect(QRectF(0, 0, Width, Height), QPen(Qt::black, 0), Qt::white);
    // Runs inside the item's release handler, so it refreshes the table but must not rebuild the
    // canvas, which would delete that item.
    auto OnChanged = [this](TfrxReportComponent*) {
      Changed();
      RefreshProperties();
    };
    for (TfrxBand* Band : Bands) {
      auto* Title = FScene->addSimpleText(Band->Name() + u": "_s + Band->ClassName());
      Title->setPos(Left, Y);
      Title->setBrush(Qt::darkGray);
      Y += 14;
      // The rectangle starts at 0,0 and the item is moved into place with setPos. Children are
      // positioned from that origin, so an object's Left and Top can be used directly as band
      // coordinates.
      auto* BandItem = FScene->addRect(QRectF(0, 0, Band->Width(), Band->Height()),
                                       QPen(Qt::darkGray, 0, Qt::DashLine), QColor(245, 245, 245));
      BandItem->setPos(Left, Y);
      for (const auto& O : Band->Objects())
        new TfrxCanvasItem(O.get(), QRectF(O->Left(), O->Top(), O->Width(), O->Height()), OnChanged,
                           BandItem);
      Y += Band->Height() + 10;
    }
  }
  FUpdating = false;
}

// Marks the template unsaved and repaints. It does not rebuild items, so a change of geometry or
// structure needs RefreshCanvas or RefreshTree as well.
void TfrxDesigner::Changed() {
  FModified = true;
  FScene->update();
}

void TfrxDesigner::Fail(const QString& AMessage) {
  // A handler, when set, replaces the message box, so errors can be received without a dialog
  // waiting for an answer.
  if (OnError)
    OnError(AMessage);
  else
    TMessageService::Show({TMessageIcon::Error, TMessageButtons::Ok, u"VOR"_s, AMessage});
}

// QDialog also comes here for Escape and the close button. Answering Yes closes the form if the
// save succeeds, and otherwise it stays open with the changes. Answering No skips the file, but
// the edits remain in the report object, as they were made in place.
void TfrxDesigner::reject() {
  if (FModified &&
      TMessageService::Show({TMessageIcon::Question, TMessageButtons::YesNo, u"VOR"_s,
                             u"Сохранить изменения в шаблоне отчёта?"_s}) == TMessageAnswer::Yes &&
      !Save())
    return;
  QDialog::reject();
}
