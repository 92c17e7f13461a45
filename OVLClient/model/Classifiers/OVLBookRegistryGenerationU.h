#pragma once

// A number that changes whenever a book joins or leaves the registry (ClassifiersController), so that a
// caller may keep the book it looked up for as long as the number stays the same:
//
//   if (generation != OVLBookRegistryGeneration()) book = ClassifiersController()->Get(bookClass);

#include <QtGlobal>

quint64 OVLBookRegistryGeneration();
