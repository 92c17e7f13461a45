#pragma once

// The image of a reference-book item in grids and trees: an index into TOVLImages::ClassifierImages()
// (platform/widgets), chosen by the item's class.
//
//   const int image = OVLGetImageIndexByClassifierItem(item);   // -1: no image
//   if (image >= 0) cell.setIcon(TOVLImages::ClassifierImages().at(image));

#include <QModelIndex>

class TBaseClassifierItem;

// 0 energy object, 1 enterprise, 2 territorial energy system, 3 organisation, 4 primary equipment,
// 5 device function or device, -1 anything else or no item. Descendants count as their class.
int OVLGetImageIndexByClassifierItem(const TBaseClassifierItem* AnItem);
// The same for the item a tree-list node holds (its OVLClassifierItemRole); -1 without item.
int OVLGetImageIndexByTreeListNode(const QModelIndex& ANode);
