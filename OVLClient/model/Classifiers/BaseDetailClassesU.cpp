#include "Classifiers/BaseDetailClassesU.h"

#include "Common/OVLExceptionsU.h"

TClass TBaseDetailClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseDetailClassifierItem>(
      QStringLiteral("TBaseDetailClassifierItem"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("MasterKeyID"), &TBaseDetailClassifierItem::GetMasterKeyID,
                   &TBaseDetailClassifierItem::SetMasterKeyID);
      });
  return &info;
}

void TBaseDetailClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  TBaseClassifierItem::Assign(ASource);
  const auto* source = ObjectCast<TBaseDetailClassifierItem>(&ASource);
  if (!source)
    throw EConvertError(
        QStringLiteral("Invalid class typecast: %1 to TBaseDetailClassifierItem").arg(ASource.ClassName()));
  SetID(source->GetID());
  SetMasterKeyID(source->FMasterKeyID);
}

bool TBaseDetailClassifierItem::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TBaseDetailClassifierItem>(AValue);
  return other && TBaseClassifierItem::IsEqual(AValue) && GetID() == other->GetID() &&
         FMasterKeyID == other->FMasterKeyID;
}

void TBaseDetailClassifierItem::SetMasterKeyID(int AValue) {
  if (FMasterKeyID == AValue) return;
  const int oldMasterKeyID = FMasterKeyID;
  FMasterKeyID = AValue;
  if (auto* book = ObjectCast<TBaseDetailClassifierCore>(GetClassifier()))
    book->MasterKeyChanged(this, oldMasterKeyID);
}

OVL_DEFINE_CLASS(TBaseDetailClassifierCore, TBaseClassifier)

const QList<TBaseClassifierItem*>& TBaseDetailClassifierCore::ItemsOfMaster(int AMasterKeyID) const {
  if (!FMasterIndexValid) {
    FByMaster.clear();
    for (const auto& item : Items())
      if (const auto* detail = ObjectCast<TBaseDetailClassifierItem>(item.get()))
        FByMaster[detail->GetMasterKeyID()].append(item.get());
    FMasterIndexValid = true;
  }
  static const QList<TBaseClassifierItem*> none;
  const auto it = FByMaster.constFind(AMasterKeyID);
  return it == FByMaster.constEnd() ? none : *it;
}

void TBaseDetailClassifierCore::MasterKeyChanged(const TBaseClassifierItem* AnItem, int AOldMasterKeyID) {
  // Copies name their book without being in it: their key changes must not drop the index, or every
  // clone-then-look-up loop over the book rebuilds it each time.
  if (!FMasterIndexValid) return;
  const auto it = FByMaster.constFind(AOldMasterKeyID);
  if (it != FByMaster.constEnd() && it->contains(const_cast<TBaseClassifierItem*>(AnItem)))
    InvalidateMasterIndex();
}
