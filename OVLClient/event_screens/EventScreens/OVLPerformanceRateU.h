#pragma once

// The performance rates of the VOR devices over every event card in memory: the reliability percentages
// K1 to K3 and the frequencies F1 to F6. Each rate is a class with fixed texts and a value computed on
// every call; the singleton lists the classes in display order.
//
//   for (int i = 0; i < OVLPerformanceRate()->GetPerformanceRateCount(); ++i) {
//     std::unique_ptr<TBaseRate> rate = OVLPerformanceRate()->GetPerformanceRate(i)->Create();
//     show(rate->GetDescription(), rate->GetValue());   // "K1 = 97.50%"
//   }
//
// Texts hold "\r" as their line break. A value walks the function cards once and the VOR functions once,
// whatever number of counts it is made of. Window thread only.

#include "Common/CommonClassesU.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TOVLSecondEquipment;

class TBaseRate {
 public:
  TBaseRate();
  virtual ~TBaseRate();
  TBaseRate(const TBaseRate&) = delete;
  TBaseRate& operator=(const TBaseRate&) = delete;
  virtual QString GetDescription() const = 0;
  virtual QString GetFormula() const = 0;
  virtual QString GetLegend() const = 0;
  virtual QString GetValue() const = 0;

  // A registration group or execution short name; none matches every function.
  using TMatch = std::optional<QString>;

  // Whether AFunction belongs to the registration group AGroup: short names equal ignoring case, or one
  // of them "у" followed by the other ("УРЗ" is of "РЗ").
  static bool MatchesRegistrationGroup(const TOVLSecondEquipment* AFunction, const TMatch& AGroup);
  static bool MatchesExecution(const TOVLSecondEquipment* AFunction, const TMatch& AnExecution);

 protected:
  // The sum of the actuation counts of the function cards estimated AnEstimation (short name, exactly)
  // whose function matches both; an overflow of the integer range is an error.
  int GetActuationCount(const QString& AnEstimation, const TMatch& AGroup, const TMatch& AnExecution) const;
  // The VOR functions that match both.
  int GetSecondEquipmentCount(const TMatch& AGroup, const TMatch& AnExecution) const;

  // Nп, Nни, Nнл, Nно, Nнвс.
  int RightCount(const TMatch& AGroup = {}, const TMatch& AnExecution = {}) const;
  int ExcessiveCount(const TMatch& AGroup = {}, const TMatch& AnExecution = {}) const;
  int FakeCount(const TMatch& AGroup = {}, const TMatch& AnExecution = {}) const;
  int FailCount(const TMatch& AGroup = {}, const TMatch& AnExecution = {}) const;
  int UnknownCount(const TMatch& AGroup = {}, const TMatch& AnExecution = {}) const;

  // Runs AValue over one walk of the cards; the counts above read that walk.
  QString Counted(const std::function<QString()>& AValue) const;

 private:
  struct TTally;
  const TTally& Tally() const;
  mutable const TTally* FTally = nullptr;
  mutable std::unique_ptr<TTally> FOwnTally;
};

// The rates, in display order.
#define OVL_DECLARE_RATE(Name)               \
  class Name final : public TBaseRate {      \
   public:                                   \
    QString GetDescription() const override; \
    QString GetFormula() const override;     \
    QString GetLegend() const override;      \
    QString GetValue() const override;       \
  };
OVL_DECLARE_RATE(TK1Rate)
OVL_DECLARE_RATE(TK2Rate)
OVL_DECLARE_RATE(TK3Rate)
OVL_DECLARE_RATE(TF1Rate)
OVL_DECLARE_RATE(TF2Rate)
OVL_DECLARE_RATE(TF3Rate)
OVL_DECLARE_RATE(TF4Rate)
OVL_DECLARE_RATE(TF5Rate)
OVL_DECLARE_RATE(TF6Rate)
#undef OVL_DECLARE_RATE

// A rate class: its creation and nothing else.
struct TRateClass {
  std::function<std::unique_ptr<TBaseRate>()> Create;
};

class TOVLPerformanceRate final : public TBaseSingleton {
  OVL_SINGLETON(TOVLPerformanceRate)
 public:
  int GetPerformanceRateCount() const { return static_cast<int>(FRatesList.size()); }
  // EArgumentOutOfRangeException outside the list.
  const TRateClass* GetPerformanceRate(int AnIndex) const;

 protected:
  TOVLPerformanceRate() = default;
  void DoStartup() override;
  void DoShutdown() override { FRatesList.clear(); }

 private:
  std::vector<TRateClass> FRatesList;
};

TOVLPerformanceRate* OVLPerformanceRate();
