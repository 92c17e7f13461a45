#pragma once

// The progress of report parameter loading, data building and page preparing. The build runs on a worker
// task, so a position reaches the window as a posted event (type 1124, the position as its parameter) and
// is applied on the window thread; the task never touches the window itself.
//
//   OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);   // window thread
//   OVLReportProgressBar()->SetProgress(i, count, 20, 70);                // any thread: 20..70 by i / count
//   OVLReportProgressBar()->HideProgressBar();                            // window thread
//
// The window itself is a widget of the screens library, which registers its factory at start
// (SetViewFactory); without one the progress is kept but not shown (tests, console use).

#include "Common/CommonClassesU.h"

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// What shows the progress: the caption and a bar of 0..100.
class IReportProgressView {
 public:
  virtual ~IReportProgressView() = default;
  virtual void SetCaption(const QString& ACaption) = 0;
  virtual void SetPosition(int APosition) = 0;
  virtual void ShowView() = 0;
  virtual void HideView() = 0;
};
using TReportProgressViewFactory = std::function<std::unique_ptr<IReportProgressView>()>;

// The event that carries a new position.
class TReportProgressEvent final : public QEvent {
 public:
  static constexpr QEvent::Type ProgressMessage = static_cast<QEvent::Type>(1124);
  explicit TReportProgressEvent(int APosition) : QEvent(ProgressMessage), FPosition(APosition) {}
  int GetPosition() const { return FPosition; }

 private:
  int FPosition;
};

// The progress window: lives on the window thread, receives the posted positions and keeps the view in step.
class TReportProgressBarForm final : public QObject {
 public:
  explicit TReportProgressBarForm(std::unique_ptr<IReportProgressView> AView);
  ~TReportProgressBarForm() override;

  const QString& GetCaption() const { return FCaption; }
  void SetCaption(const QString& ACaption);
  // The bar's position, 0..100.
  int GetPosition() const { return FPosition; }
  IReportProgressView* GetView() const { return FView.get(); }

  bool event(QEvent* AnEvent) override;

 private:
  std::unique_ptr<IReportProgressView> FView;
  QString FCaption = QStringLiteral("Формирование отчёта");
  int FPosition = 0;
};

class TOVLReportProgressBar final : public TBaseSingleton {
  OVL_SINGLETON(TOVLReportProgressBar)
 public:
  // Creates the window with that caption, posts position 0 and shows it (not modal). Window thread.
  void ShowProgressBar(const QString& ACaption);
  // Hides and frees the window when there is one; positions posted afterwards are lost. Window thread.
  void HideProgressBar();
  bool GetIsWorking() const;
  // The window while it is shown (window thread only).
  TReportProgressBarForm* GetProgressBarForm() const { return FProgressBarForm; }

  // Post a position when a window exists; safe from any thread.
  void SetProgress(int ANewValue);
  // AFromPercent + ACurrentValue / ATotalValue * (AToPercent - AFromPercent), halves to even; 0 for a zero
  // total.
  void SetProgress(float ACurrentValue, float ATotalValue, float AFromPercent, float AToPercent);
  // AFromPercent + (AToPercent - AFromPercent) * ACurrentPercent / 100: one step's percent in its band.
  void SetProgress(float ACurrentPercent, float AFromPercent, float AToPercent);
  // The caption AMessage formatted with AParams; then pending events are processed. Window thread.
  void SetMessage(const QString& AMessage, const QVariantList& AParams = {});

  static void SetViewFactory(TReportProgressViewFactory AFactory);

  // Rounds halves to the even integer (10.5 -> 10, 11.5 -> 12).
  static int RoundPosition(double AValue);

 protected:
  TOVLReportProgressBar() = default;
  void FinalizeInstance() override { HideProgressBar(); }

 private:
  mutable QMutex FLock;  // guards FProgressBarForm against the build task's reads
  TReportProgressBarForm* FProgressBarForm = nullptr;
};

TOVLReportProgressBar* OVLReportProgressBar();
