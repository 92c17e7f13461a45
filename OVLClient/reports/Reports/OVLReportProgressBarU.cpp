/*
 * Shows the progress of a report build in a window and lets other threads move the bar. A
 * singleton holds at most one form; SetProgress posts an event to it, and the form clamps the
 * value on its own thread before passing it to the view. The mutex guards the form pointer, so a
 * post cannot race with the form's deletion. A view factory must be set before ShowProgressBar for
 * anything to be visible.
 */
#include "Reports/OVLReportProgressBarU.h"

#include "Common/OVLFormatU.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <cmath>
#include <limits>

OVL_DEFINE_CLASS(TOVLReportProgressBar, TBaseSingleton)

namespace {

// Held in a function-local static, so it is ready on first use even if that happens during static
// initialisation.
TReportProgressViewFactory& ViewFactory() {
  static TReportProgressViewFactory factory;
  return factory;
}

}  // namespace

TReportProgressBarForm::TReportProgressBarForm(std::unique_ptr<IReportProgressView> AView)
    : FView(std::move(AView)) {
  if (FView) FView->SetCaption(FCaption);
}

TReportProgressBarForm::~TReportProgressBarForm() {
  if (FView) FView->HideView();
}

void TReportProgressBarForm::SetCaption(const QString& ACaption) {
  FCaption = ACaption;
  if (FView) FView->SetCaption(ACaption);
}

bool TReportProgressBarForm::event(QEvent* AnEvent) {
  // The cast below relies on this type number being used by TReportProgressEvent alone.
  if (AnEvent->type() != TReportProgressEvent::ProgressMessage) return QObject::event(AnEvent);
  // Pages past the tenth post more than 100: the bar stays full.
  const int position = qBound(0, static_cast<TReportProgressEvent*>(AnEvent)->GetPosition(), 100);
  // The view is called only on a change; a new form already stands at 0, so the first posted 0
  // causes no call.
  if (position != FPosition) {
    FPosition = position;
    if (FView) FView->SetPosition(position);
  }
  return true;
}

void TOVLReportProgressBar::ShowProgressBar(const QString& ACaption) {
  // Any earlier form goes first, so its pointer is never overwritten and leaked.
  HideProgressBar();
  auto* form = new TReportProgressBarForm(ViewFactory() ? ViewFactory()() : nullptr);
  form->SetCaption(ACaption);
  {
    QMutexLocker lock(&FLock);
    FProgressBarForm = form;
  }
  SetProgress(0);
  if (form->GetView()) form->GetView()->ShowView();
}

void TOVLReportProgressBar::HideProgressBar() {
  // The pointer is detached under the lock but the form is deleted outside it, because the
  // destructor calls the view, and a call back into this object would deadlock on the
  // non-recursive mutex.
  TReportProgressBarForm* form = nullptr;
  {
    QMutexLocker lock(&FLock);
    form = FProgressBarForm;
    FProgressBarForm = nullptr;
  }
  // Deleting the receiver drops the positions still on their way to it.
  delete form;
}

bool TOVLReportProgressBar::GetIsWorking() const {
  QMutexLocker lock(&FLock);
  return FProgressBarForm != nullptr;
}

void TOVLReportProgressBar::SetProgress(int ANewValue) {
  // Held across postEvent, so HideProgressBar cannot delete the receiver in between.
  QMutexLocker lock(&FLock);
  if (FProgressBarForm) QCoreApplication::postEvent(FProgressBarForm, new TReportProgressEvent(ANewValue));
}

void TOVLReportProgressBar::SetProgress(float ACurrentValue, float ATotalValue, float AFromPercent,
                                        float AToPercent) {
  // The lock is released again here; SetProgress(int) checks the form once more, so hiding in
  // between is harmless.
  if (!GetIsWorking()) return;
  int position = 0;
  // True for every non-zero float total. With 5 of 10 in the band 20 to 70 the position is 20 +
  // 0.5 * 50 = 45.
  if (std::abs(static_cast<double>(ATotalValue)) > std::numeric_limits<double>::denorm_min())
    position = RoundPosition(static_cast<double>(AFromPercent) +
                             static_cast<double>(ACurrentValue) / static_cast<double>(ATotalValue) *
                                 (static_cast<double>(AToPercent) - AFromPercent));
  SetProgress(position);
}

void TOVLReportProgressBar::SetProgress(float ACurrentPercent, float AFromPercent, float AToPercent) {
  if (!GetIsWorking()) return;
  SetProgress(RoundPosition(static_cast<double>(AFromPercent) +
                            (static_cast<double>(AToPercent) - AFromPercent) * ACurrentPercent / 100));
}

void TOVLReportProgressBar::SetMessage(const QString& AMessage, const QVariantList& AParams) {
  if (!FProgressBarForm) return;
  FProgressBarForm->SetCaption(AParams.isEmpty() ? AMessage : Format(AMessage, AParams));
  // Lets the new caption and waiting positions appear during long work on the window thread. Other
  // handlers run here too and may hide the form, so it is not touched afterwards.
  QCoreApplication::processEvents();
}

void TOVLReportProgressBar::SetViewFactory(TReportProgressViewFactory AFactory) {
  ViewFactory() = std::move(AFactory);
}

int TOVLReportProgressBar::RoundPosition(double AValue) {
  // floor keeps the fraction in 0..1 for negative values as well: -1.5 gives floor -2 and fraction
  // 0.5, and as -2 is even the result is -2.
  const double floor = std::floor(AValue);
  const double fraction = AValue - floor;
  double result = fraction > 0.5 ? floor + 1 : floor;
  if (fraction == 0.5) result = std::fmod(floor, 2) == 0 ? floor : floor + 1;
  return static_cast<int>(result);
}

TOVLReportProgressBar* OVLReportProgressBar() { return TOVLReportProgressBar::Instance(); }
