#pragma once

// The page "Показатели работы VOR": one frame per performance rate, in the singleton's order, each with
// its description, value, formula and legend; the values are computed again on every activation.
// The page has no commands. Window thread only.

#include "EventScreens/OVLPerformanceRateU.h"
#include "Shell/PageFormsU.h"

#include <QFrame>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;

// One rate: the value under the description; the link below the value shows or hides the formula and
// the legend.
class TOVLPerformanceRateItem final : public QFrame {
  Q_OBJECT
 public:
  TOVLPerformanceRateItem(QWidget* AnOwner, const TRateClass& ARateClass);
  ~TOVLPerformanceRateItem() override;

  void UpdateValue();
  void lblShowLegendClick();
  bool IsLegendShowing() const { return FLegendShowing; }
  const TBaseRate* Rate() const { return FRate.get(); }

  QLabel* lblRateDescription;
  QLabel* lblRateValue;
  QLabel* lblShowLegend;
  QLabel* lblFormula;
  QLabel* lblLegend;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;

 private:
  void UpdateHeight();

  std::unique_ptr<TBaseRate> FRate;
  bool FLegendShowing = false;
};

class TPerformanceRateForm final : public TCustomPageForm {
  OVL_CLASS(TPerformanceRateForm)
 public:
  explicit TPerformanceRateForm(QWidget* AParent = nullptr);

  static TClass ServicedClass() { return TOVLPerformanceRate::ClassInfo(); }
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLEventsPageFormGroup::ClassInfo(); }
  static QString ResourceID();

  void UpdateUI() override;
  const std::vector<TOVLPerformanceRateItem*>& RateFrames() const { return FRateFrames; }

 private:
  QScrollArea* sbxRates;
  std::vector<TOVLPerformanceRateItem*> FRateFrames;  // children of the scroll box
};
