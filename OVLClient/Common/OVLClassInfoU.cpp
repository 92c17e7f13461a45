/*
 * Answers ancestry questions by walking parent pointers, creates objects through stored factories
 * and finds descriptors by name.
 */
#include "Common/OVLClassInfoU.h"

#include <QHash>

#include <stdexcept>

TClassInfo::TClassInfo(QString name, TClass parent, TFactory factory)
    : FName(std::move(name)), FParent(parent), FFactory(std::move(factory)) {}

bool TClassInfo::InheritsFrom(TClass AAncestor) const { return DistanceTo(AAncestor) >= 0; }

int TClassInfo::DistanceTo(TClass AAncestor) const {
  if (!AAncestor) return -1;
  int steps = 0;
  // The walk starts at this class, so a class is 0 steps from itself and 1 from its parent;
  // InheritsFrom therefore accepts 0.
  for (TClass c = this; c; c = c->FParent, ++steps)
    if (c == AAncestor) return steps;
  return -1;
}

std::unique_ptr<TObject> TClassInfo::Create() const {
  if (!FFactory) throw std::logic_error("abstract class " + FName.toStdString() + " cannot be created");
  return FFactory();
}

namespace {
QHash<QString, TClass>& ClassesByName() {
  static QHash<QString, TClass> classes;
  return classes;
}
}  // namespace

void TClassRegistry::Register(TClass AClass) {
  // A later class with the same name replaces the earlier one; null is ignored.
  if (AClass) ClassesByName().insert(AClass->Name(), AClass);
}

TClass TClassRegistry::Find(const QString& AName) { return ClassesByName().value(AName, nullptr); }

TClass TObject::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TObject"), nullptr);
  return &info;
}
