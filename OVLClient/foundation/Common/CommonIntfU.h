#pragma once

// The result of an asynchronous operation (attachment copy, export for analysis), fixed at creation.
//
//   AOnDone(CreateAsyncResult(true, QString(), nullptr));            // success
//   AOnDone(CreateAsyncResult(true, e.Message(), nullptr));          // failure

#include <QString>

#include <memory>

class IAsyncResult {
 public:
  virtual ~IAsyncResult() = default;
  virtual bool GetIsCompleted() const = 0;
  // What the operation hands back; cast to the type the operation documents.
  virtual std::shared_ptr<void> GetState() const = 0;
  // Empty on success.
  virtual QString GetErrorMessage() const = 0;
};

class TAsyncResult final : public IAsyncResult {
 public:
  TAsyncResult(bool AIsCompleted, QString AErrorMessage, std::shared_ptr<void> AState)
      : FIsCompleted(AIsCompleted), FErrorMessage(std::move(AErrorMessage)), FState(std::move(AState)) {}
  bool GetIsCompleted() const override { return FIsCompleted; }
  std::shared_ptr<void> GetState() const override { return FState; }
  QString GetErrorMessage() const override { return FErrorMessage; }

 private:
  const bool FIsCompleted;
  const QString FErrorMessage;
  const std::shared_ptr<void> FState;
};

inline std::shared_ptr<IAsyncResult> CreateAsyncResult(bool AIsCompleted, const QString& AErrorMessage,
                                                       std::shared_ptr<void> AState) {
  return std::make_shared<TAsyncResult>(AIsCompleted, AErrorMessage, std::move(AState));
}
