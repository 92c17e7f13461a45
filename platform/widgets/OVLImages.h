#pragma once

// The images the screens share, by name: the navigation and page images ("IDB_..._32X32"), the toolbar
// images ("IDB_..._16X16", "png_..."), and the images of reference-book items in grids and trees
// (ClassifierImages(), indexed as the screens index them). Every name resolves: an unknown name gives
// a null pixmap and a log line in debug builds, never a crash.
//
//   button->setIcon(TOVLImages::Icon(u"IDB_DELETE_16X16"_s));
//   nav->AddItem(page->GetName(), TOVLImages::Icon(page->ResourceID()), group, true);
//   return TOVLImages::ClassifierImages().value(OVLGetImageIndexByClassifierItem(item));

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class TOVLImages final {
 public:
  // Every image name of the resource, in the order of the image table.
  static QStringList Names();
  static bool Contains(const QString& AName);
  // The picture of a name; "png_" names are looked up without their prefix as well. Null when unknown.
  static QPixmap Pixmap(const QString& AName);
  static QIcon Icon(const QString& AName);
  // Index 0 energy object, 1 enterprise, 2 territorial energy system, 3 organisation, 4 primary
  // equipment, 5 device function or device.
  static const QList<QIcon>& ClassifierImages();
  // The statuses of exchange-file items, by ordinal: no need to import, ready, conflict, conflict
  // resolved, imported, not changed, local sub-card to delete.
  static const QList<QIcon>& ImportStatusImages();
};
