#pragma once

// The one way any layer asks the user for a file name. The shell installs a widget sink at start-up;
// tests install a TScriptedFileDialogSink and read what would have been asked.
//
//   const QString Name = TFileDialogService::GetSaveFileName(
//       {u"Экспорт"_s, u"Файлы Excel (*.xlsx)"_s, u"xlsx"_s, u"Отчёт.xlsx"_s});
//   if (Name.isEmpty()) return;  // cancelled

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct TFileDialogRequest {
  QString Caption;
  QString Filter;
  QString DefaultSuffix;  // added to a name typed without one
  QString ProposedName;   // a file name, with or without a folder
  bool OverwritePrompt = true;
};

class IFileDialogSink {
 public:
  virtual ~IFileDialogSink() = default;
  // The chosen file, or empty when the user cancelled.
  virtual QString GetSaveFileName(const TFileDialogRequest& ARequest) = 0;
  virtual QString GetOpenFileName(const TFileDialogRequest& ARequest) = 0;
};

class TFileDialogService final {
 public:
  // ASink may be null: every request is then cancelled.
  static void SetSink(std::shared_ptr<IFileDialogSink> ASink);
  static std::shared_ptr<IFileDialogSink> Sink();
  static QString GetSaveFileName(const TFileDialogRequest& ARequest);
  static QString GetOpenFileName(const TFileDialogRequest& ARequest);
};

// Records every request and answers from a script; without a scripted answer, cancels.
class TScriptedFileDialogSink final : public IFileDialogSink {
 public:
  QString GetSaveFileName(const TFileDialogRequest& ARequest) override { return Answer(ARequest); }
  QString GetOpenFileName(const TFileDialogRequest& ARequest) override { return Answer(ARequest); }
  void SetNextFileName(const QString& AFileName) { FAnswers.append(AFileName); }
  const QList<TFileDialogRequest>& Requests() const { return FRequests; }

 private:
  QString Answer(const TFileDialogRequest& ARequest) {
    FRequests.append(ARequest);
    return FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
  }
  QList<TFileDialogRequest> FRequests;
  QStringList FAnswers;
};

// Installs a scripted sink for the lifetime of the guard (tests).
class TScopedFileDialogSink final {
 public:
  TScopedFileDialogSink()
      : FSink(std::make_shared<TScriptedFileDialogSink>()), FPrevious(TFileDialogService::Sink()) {
    TFileDialogService::SetSink(FSink);
  }
  ~TScopedFileDialogSink() { TFileDialogService::SetSink(FPrevious); }
  TScopedFileDialogSink(const TScopedFileDialogSink&) = delete;
  TScopedFileDialogSink& operator=(const TScopedFileDialogSink&) = delete;
  TScriptedFileDialogSink* operator->() { return FSink.get(); }

 private:
  std::shared_ptr<TScriptedFileDialogSink> FSink;
  std::shared_ptr<IFileDialogSink> FPrevious;
};
