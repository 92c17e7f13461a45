// The work behind the toolbar of the events page over a generated installation, with the page open (its
// card list observes the book, as in the client): deleting many selected cards under their locks, undoing
// that in one step, copying a card with its sub-cards and attachments and re-reading the short circuits
// as the copy command does after the editor saved.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   ovl_event_card_commands_bench --database /tmp/ovl-large.sqlite [--delete 200] [--sort 6]
//
// --sort sorts the card grid by that column first, as a user leaves it: every change the grid is told
// of then sorts the whole list again.

#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardClassifierUICommandsU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLUndoControllerU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void Report(QTextStream& AOut, const QString& AName, qint64 AMs, int ACards) {
  AOut << "  " << AName.leftJustified(52) << QString::number(AMs).rightJustified(6) << " ms  "
       << QString::number(ACards).rightJustified(7) << " cards" << (AMs > 300 ? "  (over 300 ms)" : "")
       << "\n"
       << Qt::flush;
}

int SubCardCount(const TOVLEventCard* ACard) {
  return ACard->GetFunctionCards().GetCount() + ACard->GetSecondEquipmentCards().GetCount() +
         ACard->GetSecondEquipmentTypeCards().GetCount() + ACard->GetShortCircuits().GetCount() +
         ACard->GetAttachments().GetCount();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  const int deleteCount = OVLBenchArgument(arguments, u"--delete"_s, u"200"_s).toInt();
  const int sortColumn = OVLBenchArgument(arguments, u"--sort"_s, u"-1"_s).toInt();
  TOVLEventCards* book = ClassifiersController()->Get<TOVLEventCards>();
  out << "event card commands over " << book->GetCount() << " event cards\n";

  auto* page = new TOVLEventCardClassifierForm();
  page->resize(1300, 700);
  page->UpdateData(false);
  page->UpdateUI();
  page->show();
  if (sortColumn >= 0) {
    page->grdViewEventCard->sortByColumn(sortColumn, Qt::AscendingOrder);
    out << "the grid sorted by column " << sortColumn << "\n";
  }
  QCoreApplication::processEvents();

  qint64 worst = 0;
  const auto step = [&](const QString& AName, const std::function<void()>& AWork) {
    QElapsedTimer timer;
    timer.start();
    AWork();
    page->ApplyFilter();
    QCoreApplication::processEvents();
    page->grdViewEventCard->viewport()->repaint();
    const qint64 ms = timer.elapsed();
    worst = std::max(worst, ms);
    Report(out, AName, ms, book->GetCount());
  };

  // Cards spread over the book, as a sorted selection would pick them.
  QList<TOVLEventCard*> selected;
  const int stride = std::max(1, book->GetCount() / std::max(1, deleteCount));
  for (int i = 0; i < book->GetCount() && selected.size() < deleteCount; i += stride)
    selected << book->GetItem(i);
  step(u"delete %1 cards, one undo record"_s.arg(selected.size()), [&] { OVLDeleteEventCards(selected); });
  step(u"undo the deletion"_s, [&] { OVLUndoController()->UndoLastAction(); });

  TOVLEventCard* richest = book->GetItem(0);
  for (int i = 0; i < book->GetCount(); ++i)
    if (SubCardCount(book->GetItem(i)) > SubCardCount(richest)) richest = book->GetItem(i);
  TOVLEventCard* copy = nullptr;
  step(u"copy a card with %1 sub-cards and save it"_s.arg(SubCardCount(richest)), [&] {
    copy = OVLCopyEventCard(*richest, richest->GetPrimaryEquipment());
    copy->SaveCardItems();
  });
  step(u"re-read the short circuits after the copy"_s,
       [&] { ClassifiersController()->Get<TOVLShortCircuits>()->Update(); });
  step(u"delete the copy"_s, [&] { OVLDeleteEventCards({copy}); });
  out << "slowest step " << worst << " ms" << (worst > 300 ? " (over 300 ms)" : "") << "\n";

  delete page;
  return 0;
}
