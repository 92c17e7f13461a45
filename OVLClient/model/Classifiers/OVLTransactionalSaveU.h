#pragma once

// A save made of several statements (a row, its link rows, rows of items it holds) that must all hold:
//
//   OVLSaveInTransaction({this}, [&](TDbConnection* AConnection) {
//     TBaseNameClassifierItemWithGuid::Save();
//     if (AConnection) TOVLClassifierExtension::StoreClassfierItemsLinks(AConnection, this);
//   });
//
// Window thread only.

#include "Classifiers/BaseClassifierU.h"

#include <functional>
#include <vector>

class TDbConnection;

// Runs ASave inside one transaction on the data access service's connection when the books are stored
// through it (ASave gets that connection), otherwise without one (ASave gets none: other storages keep
// no link rows). When ASave raises, the transaction is rolled back and every item of AItems gets the ID
// it had before, since a rolled-back insert leaves no row for the identity it handed out.
void OVLSaveInTransaction(const std::vector<TBaseClassifierItem*>& AItems,
                          const std::function<void(TDbConnection*)>& ASave);
