#pragma once

// The filter panels of the simple reference-book pages: an identifier field on every panel, and what a
// book adds (a type or reference combo box, the producers, the device and the stopped-equipment check
// box of complexes). One panel class serves all; each book's panel is registered under its own name.
//
//   RegisterSimpleClassifierFilters();       // with the pages, at start
//
// Tree panels hide the nodes that fail (their ancestors stay); grid panels filter the rows by the
// displayed texts, LIKE for the identifier, equality for a combo box, IN for the producers. Window
// thread only.

#include "Shell/CustomFilterFormU.h"

#include <QString>

// The grid filter of the reference pages: "%" and "_" of a LIKE pattern are wildcards, letter case is
// ignored.
bool OVLLikeMatches(const QString& AText, const QString& APattern);

void RegisterSimpleClassifierFilters();
void UnregisterSimpleClassifierFilters();
