/*
 * Passes requests for a file name on to one sink shared by the whole process, or answers with an
 * empty name when none is set.
 */
#include "platform/messages/OVLFileDialogService.h"

namespace {
std::shared_ptr<IFileDialogSink>& CurrentSink() {
  static std::shared_ptr<IFileDialogSink> Sink;
  return Sink;
}
}  // namespace

void TFileDialogService::SetSink(std::shared_ptr<IFileDialogSink> ASink) { CurrentSink() = std::move(ASink); }

std::shared_ptr<IFileDialogSink> TFileDialogService::Sink() { return CurrentSink(); }

QString TFileDialogService::GetSaveFileName(const TFileDialogRequest& ARequest) {
  // The local copy keeps the sink alive during the call even if SetSink replaces it.
  auto Sink = CurrentSink();
  return Sink ? Sink->GetSaveFileName(ARequest) : QString();
}

QString TFileDialogService::GetOpenFileName(const TFileDialogRequest& ARequest) {
  auto Sink = CurrentSink();
  return Sink ? Sink->GetOpenFileName(ARequest) : QString();
}
