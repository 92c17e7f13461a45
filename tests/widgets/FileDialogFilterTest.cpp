// The filters callers give the file dialog, as the dialog reads them.

#include "platform/messages/OVLWidgetFileDialogSink.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileDialogFilterTest, PairsOfDescriptionAndPatternsBecomeQtFilters) {
  const std::pair<QString, QString> cases[] = {
      {u"Файл экспорта |*.xml"_s, u"Файл экспорта (*.xml)"_s},
      {u"Файлы Excel (*.xlsx)|*.xlsx|All files|*.*"_s, u"Файлы Excel (*.xlsx);;All files (*.*)"_s},
      {u"*.*|*.*"_s, u"*.*"_s},
      {u"Рисунки|*.png;*.jpg"_s, u"Рисунки (*.png *.jpg)"_s},
      // Already in the dialog's own form.
      {u"Базы данных SQLite (*.db *.sqlite);;Все файлы (*)"_s,
       u"Базы данных SQLite (*.db *.sqlite);;Все файлы (*)"_s},
      {QString(), QString()},
  };
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(OVLQtNameFilter(given), expected) << given.toStdString();
}
