// Adding items with unique short names to a book, as the reader of a large book does: every item is
// added, gets its ID and a short name that the book checks for uniqueness. The cost per item must not
// grow with the size of the book.
//
//   ovl_book_add_bench            prints items/second at 30000 and 300000 items, their ratio, and the rate
//                                 of the last 30000 items added to the book of 300000

#include "Classifiers/OVLBaseNameClassifierU.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ItemsPerSecond(3000);  // warm-up
  const TRates small = ItemsPerSecond(30000);
  const TRates large = ItemsPerSecond(300000);
  std::printf("items/second at  30000: %.0f\n", small.Overall);
  std::printf("items/second at 300000: %.0f\n", large.Overall);
  std::printf("per-item cost ratio 300000/30000: %.2f (1.0 = linear)\n", small.Overall / large.Overall);
  std::printf("items/second of the last 30000 added to 270000: %.0f\n", large.LastChunk);
  return 0;
}
