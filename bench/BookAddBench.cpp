// Adding items with unique short names to a book, as the reader of a large book does: every item is
// added, gets its ID and a short name that the book checks for uniqueness. The cost per item must not
// grow with the size of the book.
//
//   ovl_book_add_bench [--runs 5]  prints items/second at 30000 and 300000 items, their ratio, and the rate
//                                  of the last 30000 items added to the book of 300000
//
// Each size is measured in a process of its own, the two sizes alternating, and the best run of each is
// taken: in one process the second size would start from the heap the first left behind (the small book
// on memory the large one freed runs a third faster than on new memory), and a run of 30000 items
// (about 25 ms) is easily stretched by a moment of a busy machine.

#include "Classifiers/OVLBaseNameClassifierU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

class TBenchItem final : public TBaseNameClassifierItem {
  OVL_CLASS(TBenchItem)
 public:
  void SetShortName(const QString& AValue) override {
    CheckUniqueShortName(AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                         QStringLiteral("Элемент \"") + AValue + QStringLiteral("\" уже существует."));
    StoreShortName(AValue);
  }
};

class TBenchBook final : public TBaseNameClassifier {
  OVL_CLASS(TBenchBook)
 public:
  TClass GetItemClass() const override { return TBenchItem::ClassInfo(); }
};

OVL_DEFINE_CLASS(TBenchItem, TBaseNameClassifierItem)
OVL_DEFINE_CLASS(TBenchBook, TBaseNameClassifier)

struct TRates {
  double Overall = 0;
  double LastChunk = 0;  // the last 30000 items: added to a book that already holds ACount - 30000
};

constexpr int KChunk = 30000;

TRates ItemsPerSecond(int ACount) {
  TBenchBook book;
  QElapsedTimer timer;
  timer.start();
  qint64 chunkStart = 0;
  for (int i = 1; i <= ACount; ++i) {
    if (i == ACount - KChunk + 1) chunkStart = timer.nsecsElapsed();
    auto* item = static_cast<TBenchItem*>(book.Add());
    item->SetID(i);
    item->SetName(QStringLiteral("Объект %1").arg(i));
    item->SetShortName(QStringLiteral("ПС-%1").arg(i));
    if (book.GetItemByID(i / 2 + 1) == nullptr) std::abort();  // lookups between additions
  }
  const qint64 elapsed = timer.nsecsElapsed();
  TRates rates;
  rates.Overall = ACount / (static_cast<double>(elapsed) / 1e9);
  rates.LastChunk = std::min(ACount, KChunk) / (static_cast<double>(elapsed - chunkStart) / 1e9);
  return rates;
}

// One size in a process of its own: "<items/second> <items/second of the last 30000>".
TRates MeasureApart(const QString& AProgram, int ACount) {
  QProcess child;
  child.start(AProgram, {QStringLiteral("--one"), QString::number(ACount)});
  if (!child.waitForFinished(-1) || child.exitCode() != 0) std::abort();
  const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
  if (figures.size() != 2) std::abort();
  return {figures.at(0).toDouble(), figures.at(1).toDouble()};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (const qsizetype one = arguments.indexOf(QStringLiteral("--one"));
      one > 0 && one + 1 < arguments.size()) {
    // Warm-up: a fraction of a second of small books, so that the processor runs at its working pace
    // before the timed run (a run of 30000 items alone is too short for that).
    QElapsedTimer warmUp;
    warmUp.start();
    while (warmUp.elapsed() < 200) ItemsPerSecond(3000);
    const TRates rates = ItemsPerSecond(arguments.at(one + 1).toInt());
    std::printf("%.0f %.0f", rates.Overall, rates.LastChunk);
    return 0;
  }
  const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
  const int runs =
      runsAt > 0 && runsAt + 1 < arguments.size() ? std::max(1, arguments.at(runsAt + 1).toInt()) : 5;
  TRates small;
  TRates large;
  for (int run = 0; run < runs; ++run) {
    const TRates s = MeasureApart(app.applicationFilePath(), 30000);
    const TRates l = MeasureApart(app.applicationFilePath(), 300000);
    if (s.Overall > small.Overall) small = s;
    if (l.Overall > large.Overall) large = l;
  }
  std::printf("items/second at  30000: %.0f (best of %d)\n", small.Overall, runs);
  std::printf("items/second at 300000: %.0f (best of %d)\n", large.Overall, runs);
  std::printf("per-item cost ratio 300000/30000: %.2f (1.0 = linear)\n", small.Overall / large.Overall);
  std::printf("items/second of the last 30000 added to 270000: %.0f\n", large.LastChunk);
  return 0;
}
