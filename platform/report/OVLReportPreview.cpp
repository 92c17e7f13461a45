/*
 * Shows a prepared report one page at a time in a scroll area, under a tool bar for paging, zoom,
 * printing and export. The preview widget holds the report, the page index and the zoom; the page
 * view keeps no copy and reads them at each paint. Every change of this state must end in
 * UpdateControls, which brings the spin box, the page count and the page view's size into line.
 * The window wraps the same widget and adds Esc to close.
 */
#include "platform/report/OVLReportPreview.h"

#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"

#include <QAction>
#include <QLabel>
#include <QShortcut>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Draws one page at the preview's zoom.
class TfrxPageView final : public QWidget {
 public:
  explicit TfrxPageView(TfrxPreviewWidget* APreview) : FPreview(APreview) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // The size is the page at the current zoom plus the border on both sides: 794 by 1123 at zoom 1
  // gives 814 by 1143. The update call is needed because another page of the same size causes no
  // resize and so no repaint.
  void UpdateSize() {
    const TfrxPreparedReport& R = FPreview->PreparedReport();
    const QSizeF Page = R.Pages.empty() ? QSizeF(794, 1123) : R.Pages[FPreview->PageIndex()].Size;
    setFixedSize((Page * FPreview->Zoom()).toSize() + QSize(2 * Border, 2 * Border));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(QPalette::Dark));
    const TfrxPreparedReport& R = FPreview->PreparedReport();
    if (R.Pages.empty()) return;
    const TfrxPreparedPage& Page = R.Pages[FPreview->PageIndex()];
    const QRectF Paper(Border, Border, Page.Size.width() * FPreview->Zoom(),
                       Page.Size.height() * FPreview->Zoom());
    Painter.fillRect(Paper, Qt::white);
    Painter.setPen(Qt::black);
    Painter.drawRect(Paper.adjusted(-1, -1, 0, 0));
    Painter.translate(Paper.topLeft());
    TfrxPaintPage(Painter, Page, FPreview->Zoom());
  }

 private:
  // ZoomToWidth subtracts this border as 2 * 10, so both numbers have to change together.
  static constexpr int Border = 10;
  TfrxPreviewWidget* FPreview;
};

TfrxPreviewWidget::TfrxPreviewWidget(QWidget* AParent) : QWidget(AParent) {
  setObjectName(u"frxPreview"_s);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  FToolBar = new QToolBar(this);
  FToolBar->setObjectName(u"PreviewToolBar"_s);
  Layout->addWidget(FToolBar);
  FScroll = new QScrollArea(this);
  FScroll->setObjectName(u"PreviewScrollArea"_s);
  FScroll->setAlignment(Qt::AlignHCenter);
  FScroll->setBackgroundRole(QPalette::Dark);
  FPageView = new TfrxPageView(this);
  FScroll->setWidget(FPageView);
  Layout->addWidget(FScroll, 1);

  // Paging and zoom show short symbols (their names are the tool tips) so that the bar fits a preview
  // embedded beside the report wizard.
  auto Add = [this](const QString& AName, const QString& AText, const QString& ASymbol,
                    const QKeySequence& AKey, auto ASlot) {
    QAction* Action = FToolBar->addAction(AText, this, ASlot);
    Action->setObjectName(AName);
    Action->setToolTip(AText);
    if (!ASymbol.isEmpty()) Action->setIconText(ASymbol);
    if (!AKey.isEmpty()) {
      Action->setShortcut(AKey);
      Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return Action;
  };
  Add(u"PrintAction"_s, u"Печать"_s, {}, QKeySequence::Print, [this] { Print(); });
  FExportAction = Add(u"ExportAction"_s, u"Экспорт"_s, {}, QKeySequence(), [this] {
    if (!FExports.isEmpty()) Export(0);
  });
  FToolBar->addSeparator();
  // One step in and one step out cancel each other unless SetZoom's bounds cut in: 1 goes to 1.25
  // and back to 1.
  Add(u"ZoomInAction"_s, u"Увеличить"_s, u"+"_s, QKeySequence::ZoomIn, [this] { SetZoom(FZoom * 1.25); });
  Add(u"ZoomOutAction"_s, u"Уменьшить"_s, u"−"_s, QKeySequence::ZoomOut, [this] { SetZoom(FZoom / 1.25); });
  Add(u"ZoomWidthAction"_s, u"По ширине"_s, {}, QKeySequence(), [this] { ZoomToWidth(); });
  Add(u"Zoom100Action"_s, u"100%"_s, {}, QKeySequence(), [this] { SetZoom(1); });
  FToolBar->addSeparator();
  Add(u"FirstPageAction"_s, u"Первая страница"_s, u"|◀"_s, QKeySequence(Qt::CTRL | Qt::Key_Home),
      [this] { SetPageIndex(0); });
  // Stepping past either end is left to SetPageIndex, which clamps: -1 on the first page becomes 0
  // and changes nothing.
  Add(u"PriorPageAction"_s, u"Предыдущая страница"_s, u"◀"_s, QKeySequence(Qt::Key_PageUp),
      [this] { SetPageIndex(FPageIndex - 1); });
  FPageEdit = new QSpinBox(this);
  FPageEdit->setObjectName(u"PageEdit"_s);
  FPageEdit->setMinimum(1);
  FToolBar->addWidget(FPageEdit);
  connect(FPageEdit, &QSpinBox::valueChanged, this, [this](int AValue) { SetPageIndex(AValue - 1); });
  FPageCountLabel = new QLabel(this);
  FPageCountLabel->setObjectName(u"PageCountLabel"_s);
  FToolBar->addWidget(FPageCountLabel);
  Add(u"NextPageAction"_s, u"Следующая страница"_s, u"▶"_s, QKeySequence(Qt::Key_PageDown),
      [this] { SetPageIndex(FPageIndex + 1); });
  Add(u"LastPageAction"_s, u"Последняя страница"_s, u"▶|"_s, QKeySequence(Qt::CTRL | Qt::Key_End),
      [this] { SetPageIndex(PageCount() - 1); });
  FToolBar->addSeparator();
  FEditAction = Add(u"EditAction"_s, u"Изменить шаблон"_s, {}, QKeySequence(), [this] {
    if (FOnEdit) FOnEdit();
  });
  FEditAction->setVisible(false);

  // PDF comes first because a plain click on the button runs Export(0). AddExport looks up the
  // button of FExportAction, so that action has to exist by now.
  AddExport(u"PDF"_s, u"Файлы PDF (*.pdf)"_s, u"pdf"_s, TfrxExportToPdf);
  AddExport(u"Excel"_s, u"Файлы Excel (*.xlsx)"_s, u"xlsx"_s, TfrxExportToXlsx);
  AddExport(u"RTF"_s, u"Файлы RTF (*.rtf)"_s, u"rtf"_s, TfrxExportToRtf);
  UpdateControls();
}

TfrxPreviewWidget::~TfrxPreviewWidget() = default;

void TfrxPreviewWidget::SetPreparedReport(TfrxPreparedReport AReport) {
  FReport = std::move(AReport);
  // The index is reset before ZoomToWidth and UpdateControls use it on the new pages; an old index
  // could lie beyond the end of a shorter report. PageChanged is emitted even if the index was 0
  // already, since the page shown is a new one.
  FPageIndex = 0;
  if (FFitWidth) ZoomToWidth();
  UpdateControls();
  emit PageChanged(FPageIndex);
}

void TfrxPreviewWidget::SetZoom(double AZoom) {
  // A zoom set here ends the fit to width, so later resizes leave it alone.
  FFitWidth = false;
  FZoom = qBound(0.1, AZoom, 8.0);
  UpdateControls();
}

void TfrxPreviewWidget::ZoomToWidth() {
  const double PageWidth = FReport.Pages.empty() ? 794 : FReport.Pages[FPageIndex].Size.width();
  // With a viewport of 834 and a scroll bar of 20, 834 - 20 - 20 leaves 794, so a page 794 wide
  // gets zoom 1. A very narrow viewport can give a negative number, which the bound lifts to 0.1.
  // FZoom is set directly because SetZoom would clear FFitWidth.
  const int Available =
      FScroll->viewport()->width() - 2 * 10 - FScroll->verticalScrollBar()->sizeHint().width();
  FZoom = qBound(0.1, Available / PageWidth, 8.0);
  FFitWidth = true;
  UpdateControls();
}

void TfrxPreviewWidget::SetPageIndex(int AIndex) {
  // The inner max keeps the range valid for an empty report, where PageCount() - 1 is -1.
  const int Index = qBound(0, AIndex, std::max(0, PageCount() - 1));
  if (Index == FPageIndex) return;
  FPageIndex = Index;
  UpdateControls();
  FScroll->verticalScrollBar()->setValue(0);
  emit PageChanged(FPageIndex);
}

void TfrxPreviewWidget::SetOnEdit(std::function<void()> AHandler) {
  FOnEdit = std::move(AHandler);
  FEditAction->setVisible(bool(FOnEdit));
}

void TfrxPreviewWidget::AddExport(const QString& ACaption, const QString& AFilter, const QString& ASuffix,
                                  TExporter AExporter) {
  FExports.append({ACaption, AFilter, ASuffix, std::move(AExporter)});
  auto* Button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(FExportAction));
  if (FExports.size() > 1 && Button) {
    // The menu is built anew for all exports. Its actions hold an index, not a reference, because
    // appending to FExports can move its elements.
    auto* Menu = new QMenu(Button);
    for (int I = 0; I < FExports.size(); ++I)
      Menu->addAction(FExports[I].Caption, this, [this, I] { Export(I); });
    Button->setMenu(Menu);
    Button->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

void TfrxPreviewWidget::Export(int AIndex) {
  if (AIndex < 0 || AIndex >= FExports.size()) return;
  const TExport& E = FExports[AIndex];
  QString Proposed = ExportFileName.isEmpty() ? u"report"_s : ExportFileName;
  // For PDF, Отчёт becomes Отчёт.pdf, while Отчёт.PDF stays as it is.
  if (!Proposed.endsWith(u'.' + E.Suffix, Qt::CaseInsensitive)) Proposed += u'.' + E.Suffix;
  const QString FileName =
      TFileDialogService::GetSaveFileName({E.Caption, E.Filter, E.Suffix, Proposed, true});
  if (FileName.isEmpty()) return;
  try {
    E.Exporter(FReport, FileName);
  } catch (const EfrxReportError& Error) {
    Fail(Error.Message());
  }
}

void TfrxPreviewWidget::Print() {
  if (OnPrint) {
    OnPrint(FReport);
    return;
  }
  QPrinter Printer;
  QPrintDialog Dialog(&Printer, this);
  Dialog.setMinMax(1, std::max(1, PageCount()));
  if (Dialog.exec() != QDialog::Accepted) return;
  try {
    // The dialog counts pages from 1 and TfrxPrint from 0: pages 2 to 4 become 1 to 3, and without
    // a range 0 and -1 cover the whole report.
    const bool Range = Printer.printRange() == QPrinter::PageRange;
    TfrxPrint(FReport, Printer, Range ? Printer.fromPage() - 1 : 0, Range ? Printer.toPage() - 1 : -1);
  } catch (const EfrxReportError& Error) {
    Fail(Error.Message());
  }
}

void TfrxPreviewWidget::Fail(const QString& AMessage) {
  if (OnError)
    OnError(AMessage);
  else
    TMessageService::Show({TMessageIcon::Error, TMessageButtons::Ok, u"VOR"_s, AMessage});
}

void TfrxPreviewWidget::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (FFitWidth) ZoomToWidth();
}

void TfrxPreviewWidget::UpdateControls() {
  // Both calls below can emit valueChanged, which would call SetPageIndex in the middle of the
  // update. The maximum goes first, because the spin box clamps to the one it has: after a report
  // of 3 pages, 5 would turn into 3.
  const QSignalBlocker Blocker(FPageEdit);
  FPageEdit->setMaximum(std::max(1, PageCount()));
  FPageEdit->setValue(FPageIndex + 1);
  FPageCountLabel->setText(u" из %1 "_s.arg(PageCount()));
  FPageView->UpdateSize();
}

TfrxPreviewWindow::TfrxPreviewWindow(QWidget* AParent)
    : QMainWindow(AParent), FPreview(new TfrxPreviewWidget(this)) {
  setObjectName(u"frxPreviewForm"_s);
  setWindowTitle(u"Предварительный просмотр"_s);
  setCentralWidget(FPreview);
  resize(1000, 760);
  // A preview is a look before going back to the page: Esc leaves it, as it leaves a dialog.
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // close() hides the window without freeing it unless the caller sets Qt::WA_DeleteOnClose.
  close->setContext(Qt::WindowShortcut);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}
