/*
 * Shows build progress in a small window that ignores the user's attempts to close it and
 * disappears through HideView. The registered factory makes the widget and hands it out as an
 * IReportProgressView, through which caption, position and visibility are driven.
 */
#include "Reports/OVLReportProgressBarFormU.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

TReportProgressBarWidget::TReportProgressBarWidget(QWidget* AParent)
    : QWidget(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FProgress(new QProgressBar(this)) {
  setObjectName(QStringLiteral("ReportProgressBarForm"));
  setWindowTitle(QStringLiteral("Формирование отчёта"));
  setWindowModality(Qt::NonModal);
  FProgress->setObjectName(QStringLiteral("pbProgress"));
  FProgress->setRange(0, 100);
  FProgress->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FProgress);
  setMinimumWidth(360);
}

void TReportProgressBarWidget::SetCaption(const QString& ACaption) { setWindowTitle(ACaption); }

// QProgressBar ignores values outside its range: after 40, a call with 120 leaves the bar at 40.
void TReportProgressBarWidget::SetPosition(int APosition) { FProgress->setValue(APosition); }

void TReportProgressBarWidget::ShowView() {
  show();
  raise();
}

void TReportProgressBarWidget::HideView() { hide(); }

// Refusing the event keeps the window open on close(); hide() sends no close event, so HideView
// still works.
void TReportProgressBarWidget::closeEvent(QCloseEvent* AnEvent) { AnEvent->ignore(); }

void TReportProgressBarWidget::keyPressEvent(QKeyEvent* AnEvent) {
  // Esc would close a dialog; this one stays until the build hides it.
  if (AnEvent->key() == Qt::Key_Escape) {
    AnEvent->accept();
    return;
  }
  QWidget::keyPressEvent(AnEvent);
}

void OVLRegisterReportProgressBarForm() {
  TOVLReportProgressBar::SetViewFactory([] {
    // Made without a parent, so the returned pointer is its only owner.
    auto widget = std::make_unique<TReportProgressBarWidget>();
    return std::unique_ptr<IReportProgressView>(std::move(widget));
  });
}
