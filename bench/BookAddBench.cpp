// Adding items with unique short names to a book, as the reader of a large book does: every item is
// added, gets its ID and a short name that the book checks for uniqueness. The cost per item must not
// grow with the size of the book.
//
//   ovl_book_add_bench            prints items/second at 30000 and 300000 items and their ratio

#include "Classifiers/OVLBaseNameClassifierU.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

double ItemsPerSecond(int ACount) {
  TBenchBook book;
  QElapsedTimer timer;
  timer.start();
  for (int i = 1; i <= ACount; ++i) {
    auto* item = static_cast<TBenchItem*>(book.Add());
    item->SetID(i);
    item->SetName(QStringLiteral("Объект %1").arg(i));
    item->SetShortName(QStringLiteral("ПС-%1").arg(i));
    if (book.GetItemByID(i / 2 + 1) == nullptr) std::abort();  // lookups between additions
  }
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  return ACount / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ItemsPerSecond(3000);  // warm-up
  const double small = ItemsPerSecond(30000);
  const double large = ItemsPerSecond(300000);
  std::printf("items/second at  30000: %.0f\n", small);
  std::printf("items/second at 300000: %.0f\n", large);
  std::printf("per-item cost ratio 300000/30000: %.2f (1.0 = linear)\n", small / large);
  return 0;
}
