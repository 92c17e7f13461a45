#pragma once

// A dataset whose rows come from program code: either assign the five callbacks or derive and
// override the five virtual operations. Templates read it as [UserName."Field"].
//
//   TfrxUserDataSet Rows;
//   int Index = 0;
//   Rows.SetUserName(u"MasterData"_s);
//   Rows.OnFirst = [&] { Index = 0; };
//   Rows.OnNext = [&] { ++Index; };
//   Rows.OnCheckEOF = [&](bool& AEof) { AEof = Index >= Names.size(); };
//   Rows.OnGetValue = [&](const QString& AField, QVariant& AValue) { AValue = Names[Index]; };
//   Report.AddDataSet(&Rows);

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TfrxUserDataSet {
 public:
  TfrxUserDataSet() = default;
  virtual ~TfrxUserDataSet() = default;
  TfrxUserDataSet(const TfrxUserDataSet&) = delete;
  TfrxUserDataSet& operator=(const TfrxUserDataSet&) = delete;

  QString Name() const { return FName; }
  void SetName(const QString& AName) { FName = AName; }
  // The name templates use; the report's dataset list is looked up by it.
  QString UserName() const { return FUserName.isEmpty() ? FName : FUserName; }
  void SetUserName(const QString& AName) { FUserName = AName; }
  // Field names offered to the designer; values are asked by name whatever this holds.
  QStringList Fields;

  virtual void First();
  virtual void Next();
  virtual void Prior();
  virtual bool Eof();
  virtual QVariant Value(const QString& AFieldName);

  std::function<void()> OnFirst;
  std::function<void()> OnNext;
  std::function<void()> OnPrior;
  std::function<void(bool& AEof)> OnCheckEOF;
  std::function<void(const QString& AVarName, QVariant& AValue)> OnGetValue;

 private:
  QString FName;
  QString FUserName;
};
