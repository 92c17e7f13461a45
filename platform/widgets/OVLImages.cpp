#include "platform/widgets/OVLImages.h"

#include <QFile>
#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

struct TImage {
  QString Name;
  QString File;   // inside the resource
  QRgb Tint = 0;  // 0: the picture's own colours
};

// Generated from images.txt at build time.
const QList<TImage>& Table() {
  static const QList<TImage> table{
#include "OVLImageTable.inc"
  };
  return table;
}

const QHash<QString, qsizetype>& Index() {
  static const QHash<QString, qsizetype> index = [] {
    QHash<QString, qsizetype> result;
    for (qsizetype i = 0; i < Table().size(); ++i) result.insert(Table()[i].Name.toUpper(), i);
    return result;
  }();
  return index;
}

qsizetype Find(const QString& AName) {
  QString name = AName.toUpper();
  if (name.startsWith(u"PNG_"_s) && !Index().contains(name)) name = name.mid(4);
  return Index().value(name, -1);
}

// The grey symbolic icons of the theme take the colour of their meaning.
QPixmap Tinted(const QPixmap& APixmap, QRgb AColor) {
  QPixmap result(APixmap.size());
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.drawPixmap(0, 0, APixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(result.rect(), QColor::fromRgb(AColor));
  return result;
}

}  // namespace

QStringList TOVLImages::Names() {
  QStringList names;
  for (const TImage& image : Table()) names << image.Name;
  return names;
}

bool TOVLImages::Contains(const QString& AName) { return Find(AName) >= 0; }

QPixmap TOVLImages::Pixmap(const QString& AName) {
  static QHash<qsizetype, QPixmap> cache;
  const qsizetype index = Find(AName);
  if (index < 0) return {};
  auto found = cache.constFind(index);
  if (found != cache.constEnd()) return *found;
  const TImage& image = Table()[index];
  QPixmap pixmap(image.File);
  if (image.Tint != 0 && !pixmap.isNull()) pixmap = Tinted(pixmap, image.Tint);
  cache.insert(index, pixmap);
  return pixmap;
}

QIcon TOVLImages::Icon(const QString& AName) {
  const QPixmap pixmap = Pixmap(AName);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

const QList<QIcon>& TOVLImages::ClassifierImages() {
  static const QList<QIcon> images{
      Icon(u"CLASSIFIER_ENERGY_OBJECT"_s),
      Icon(u"CLASSIFIER_ENTERPRISE"_s),
      Icon(u"CLASSIFIER_TES"_s),
      Icon(u"CLASSIFIER_ORGANIZATION"_s),
      Icon(u"CLASSIFIER_PRIMARY_EQUIPMENT"_s),
      Icon(u"CLASSIFIER_SECOND_EQUIPMENT"_s),
  };
  return images;
}

const QList<QIcon>& TOVLImages::ImportStatusImages() {
  static const QList<QIcon> images{
      Icon(u"IMPORT_NO_NEED_IMPORT"_s),    Icon(u"IMPORT_READY_TO_IMPORT"_s), Icon(u"IMPORT_CONFLICT"_s),
      Icon(u"IMPORT_CONFLICT_RESOLVED"_s), Icon(u"IMPORT_COMPLETE"_s),        Icon(u"IMPORT_NOT_CHANGED"_s),
      Icon(u"IMPORT_DELETE_LOCAL"_s),
  };
  return images;
}
