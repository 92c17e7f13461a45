#pragma once

// The progress window of report builds: a small tool window with the caption and the bar "pbProgress"
// (0..100) that the user cannot close. OVLRegisterReportProgressBarForm makes the progress service show it.

#include "Reports/OVLReportProgressBarU.h"

#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QProgressBar;

class TReportProgressBarWidget final : public QWidget, public IReportProgressView {
 public:
  explicit TReportProgressBarWidget(QWidget* AParent = nullptr);

  void SetCaption(const QString& ACaption) override;
  void SetPosition(int APosition) override;
  void ShowView() override;
  void HideView() override;

  QProgressBar* GetProgressBar() const { return FProgress; }

 protected:
  void closeEvent(QCloseEvent* AnEvent) override;
  void keyPressEvent(QKeyEvent* AnEvent) override;

 private:
  QProgressBar* FProgress;
};

// Registers the widget as the view of the progress service (screens start-up).
void OVLRegisterReportProgressBarForm();
