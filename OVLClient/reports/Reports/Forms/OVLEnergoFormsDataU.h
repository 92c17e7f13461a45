#pragma once

// The statutory forms 17-энерго and 18-энерго: every figure is a named cell that counts the functions in
// service at the end of the period or the actuations of the function cards of the period that pass the
// cell's test. The cells of a form are one declarative table (name -> what it counts and its test).
//
// Functions and cards are gathered once and folded by what the tests look at (standard function, device
// present, overhead line, voltage classes, estimation, staff culpabilities), so a cell is a pass over a
// few hundred folded entries rather than over every card:
//
//   TOVL17EnergoData data;  ...  data.Build();
//   data.GetCell(u"A22"_s);          // 3: actuations of СА functions estimated right
//   data.GetCell(u"A18"_s);          // unassigned: not a cell of the form
//
// 17-энерго builds on the report task; 18-энерго gathers on the window thread (TOVL18EnergoCells::Gather)
// and its report data builds nothing. Cells are read on the window thread afterwards.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Reports/Common/OVLSecondEquipmentFilterU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TOVLFunctionCard;
class TOVLPrimaryEquipment;
class TOVLSecondEquipmentName;
class TOVLVoltageClassifierItem;

// What the cells of the forms test of one function or one function card.
struct TOVLEnergoFacts {
  const TOVLSecondEquipmentName* Name = nullptr;
  bool HasDevice = false;
  // A function: one of its primary equipments; a card: the primary equipment of its event card.
  bool HasPrimary = false;
  bool OnOverheadLine = false;
  // Bit c: a voltage of the 18-энерго class c (0 to 4); bit KAnyClass: 6 kV and above.
  unsigned Classes = 0;
  // Cards only: the estimation's short name (empty without one), whether the card has staff-culpability
  // rows, and the short names of the culpabilities they name, sorted, each once.
  QString Estimation;
  bool HasStaffRows = false;
  QStringList Culpabilities;

  static constexpr int KAnyClass = 5;

  // The standard function's short name; empty without one.
  QString NameText() const;
  // The short name of the standard function's registration group; empty without group.
  QString RegGroup() const;
  bool HasRegGroup() const;
  bool operator==(const TOVLEnergoFacts& AOther) const = default;
};
size_t qHash(const TOVLEnergoFacts& AFacts, size_t ASeed = 0);

// Facts folded with the number they carry (functions: 1 each; cards: their actuation counts), in the order
// first met. Sums are guarded against overflow (EIntOverflow).
class TOVLEnergoCounts final {
 public:
  void Clear();
  void Add(const TOVLEnergoFacts& AFacts, int ACount);
  int Sum(const std::function<bool(const TOVLEnergoFacts&)>& ATest) const;
  int EntryCount() const { return static_cast<int>(FEntries.size()); }

 private:
  QHash<TOVLEnergoFacts, int> FIndex;
  std::vector<std::pair<TOVLEnergoFacts, int>> FEntries;
};

// A cell: whether it counts functions or function cards, and its test.
struct TOVLEnergoCell {
  bool OverFunctions = false;
  std::function<bool(const TOVLEnergoFacts&)> Test;
};
// The cells of a form by name, in the form's order.
class TOVLEnergoCellTable final {
 public:
  void Add(const QString& AName, TOVLEnergoCell ACell);
  const TOVLEnergoCell* Find(const QString& AName) const;
  const QStringList& Names() const { return FNames; }

 private:
  QStringList FNames;
  QHash<QString, TOVLEnergoCell> FCells;
};

// The gathered functions and function cards of one build, folded.
class TOVLEnergoGathering final {
 public:
  // Voltage value at least 6 with the unit exactly "кВ".
  static bool IsSixKiloVoltsOrMore(const TOVLVoltageClassifierItem* AVoltage);
  // The 18-энерго classes 0 to 4 (bounds inclusive, "кВ" only), and the class -1: 6 kV and above; any other
  // class is a programming error (EAssertionFailed).
  static bool IsOfVoltageClass(const TOVLVoltageClassifierItem* AVoltage, int AVoltageClass);
  // Its equipment group or an ancestor of that group has the short name "ВЛ".
  static bool IsOverheadLine(const TOVLPrimaryEquipment* AnEquipment);

  void Clear();
  // AWithCulpabilities: the staff culpabilities of the cards are among the facts.
  void Gather(const TOVLSecondEquipmentList& AFunctions, const QList<TOVLFunctionCard*>& ACards,
              bool AWithCulpabilities);
  int Count(const TOVLEnergoCell& ACell) const;
  const TOVLEnergoCounts& Functions() const { return FFunctions; }
  const TOVLEnergoCounts& Cards() const { return FCards; }

 private:
  struct TEquipmentFacts {
    bool OnOverheadLine = false;
    unsigned Classes = 0;
  };
  const TEquipmentFacts& FactsOf(const TOVLPrimaryEquipment* AnEquipment);

  TOVLEnergoCounts FFunctions;
  TOVLEnergoCounts FCards;
  QHash<const TOVLPrimaryEquipment*, TEquipmentFacts> FEquipment;
};

// Form 17-энерго: the functions of 6 kV and above in service at the end of the period and the actuations
// of their function cards, by registration group, staff-culpability codes and chosen standard functions.
class TOVL17EnergoData final : public TOVLEnergoReportData {
  OVL_CLASS(TOVL17EnergoData)
 public:
  TOVL17EnergoData();
  ~TOVL17EnergoData() override;

  void Build() override;

  // "A11".."A37", "B11".."B133": the count; unassigned for any other name.
  QVariant GetCell(const QString& AName) const;
  // Cross-view row code ("01".."06") of the standard function short name AName.
  int GetNameCell(const QString& ACode, const QString& AName) const;
  static const TOVLEnergoCellTable& Cells();
  // The codes and labels of the cross-view rows, in order.
  static const QList<std::pair<QString, QString>>& NameRows();

  const QList<TOVLFunctionCard*>& GetFilteredFuncCards() const { return FFilteredFuncCards; }
  const TOVLSecondEquipmentList& GetFilteredSecondEquipment() const { return *FFilteredSecondEquipment; }

 private:
  QList<TOVLFunctionCard*> FFilteredFuncCards;
  std::unique_ptr<TOVLSecondEquipmentList> FFilteredSecondEquipment;
  TOVLEnergoGathering FGathering;
};

// Form 18-энерго: the parameter object; the handler gathers and counts (TOVL18EnergoCells).
class TOVL18EnergoData final : public TOVLEnergoReportData {
  OVL_CLASS(TOVL18EnergoData)
 public:
  void Build() override {}
};

// The functions and function cards of 18-энерго and its 137 cells.
class TOVL18EnergoCells final {
 public:
  TOVL18EnergoCells();
  ~TOVL18EnergoCells();
  // Replaces the lists of the previous gathering.
  void Gather(const TOVLBaseReportData* AReportData);
  // The count as a decimal text; an empty text for any other name.
  QString GetCell(const QString& AName) const;
  static const TOVLEnergoCellTable& Cells();

  const TOVLSecondEquipmentList& GetSecondEquipment() const { return *FSecondEquipment; }
  const QList<TOVLFunctionCard*>& GetFunctionCards() const { return FFunctionCards; }

 private:
  std::unique_ptr<TOVLSecondEquipmentList> FSecondEquipment;
  QList<TOVLFunctionCard*> FFunctionCards;
  TOVLEnergoGathering FGathering;
};
