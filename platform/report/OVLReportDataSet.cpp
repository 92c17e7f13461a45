#include "platform/report/OVLReportDataSet.h"

void TfrxUserDataSet::First() {
  if (OnFirst) OnFirst();
}

void TfrxUserDataSet::Next() {
  if (OnNext) OnNext();
}

void TfrxUserDataSet::Prior() {
  if (OnPrior) OnPrior();
}

bool TfrxUserDataSet::Eof() {
  // Without a check the dataset is empty: a template never loops on a dataset nobody serves.
  bool Result = true;
  if (OnCheckEOF) OnCheckEOF(Result);
  return Result;
}

QVariant TfrxUserDataSet::Value(const QString& AFieldName) {
  QVariant Result;
  if (OnGetValue) OnGetValue(AFieldName, Result);
  return Result;
}
