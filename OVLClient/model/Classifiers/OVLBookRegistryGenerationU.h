#pragma once

// A number that changes whenever a book joins or leaves the registry (ClassifiersController), so that a
// caller may keep the book it looked up for as long as the number stays the same:
//
//   if (generation != OVLBookRegistryGeneration()) book = ClassifiersController()->Get(bookClass);

#include "Common/OVLClassInfoU.h"

#include <QtGlobal>

class TBaseClassifier;

quint64 OVLBookRegistryGeneration();

// The book a caller last looked up, kept while the registry stays as it was: grids ask for it at every
// cell, record tests at every row.
struct TOVLKeptBook {
  TClass BookClass = nullptr;
  quint64 Generation = 0;
  TBaseClassifier* Book = nullptr;

  bool IsFor(TClass AClass) const {
    return Generation != 0 && AClass == BookClass && Generation == OVLBookRegistryGeneration();
  }
  void Keep(TClass AClass, TBaseClassifier* ABook) {
    BookClass = AClass;
    Generation = OVLBookRegistryGeneration();
    Book = ABook;
  }
};
