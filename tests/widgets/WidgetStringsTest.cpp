/*
 * Pins down the grid's Russian string table and the Russian texts on Qt's standard buttons. Table
 * rows are read by position and through the lookup by number or TOVLGridText, so both routes must
 * agree. The translation test changes application-wide state, installing a translator and removing
 * it at its end.
 */
#include "platform/widgets/OVLWidgetStrings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WidgetStringsTest, TableHasTheNinetyTwoRowsInOrder) {
  // Stops the test on a wrong size, so the indexing below cannot run past the table.
  ASSERT_EQ(OVLGridStrings().size(), 92u);
  struct TCase {
    int Number;
    QString PlatformText;
    QString Text;
  };
  const TCase cases[] = {
      {1, u"Drag a column header here to group by that column"_s,
       u"Перетащите заголовок колонки для группировки по данной колонке"_s},
      {2, u"<No data to display>"_s, u"Нет данных для отображения"_s},
      {41, u"blank"_s, u"не указано"_s},
      {42, u"is blank"_s, u"не указано"_s},
      {54, u"AND"_s, u"И"_s},
      {55, u"OR"_s, u"ИЛИ"_s},
      {73, u"AND"_s, u"И"_s},
      {74, u"OR"_s, u"ИЛИ"_s},
      {77, u"untitled.flt"_s, u"untitled.flt"_s},
      {81, u"Save As|Saves the active filter with a new name"_s,
       u"Сохранить как|Сохраняет текущий фильтр под новым именем"_s},
      {83, u"Open|Opens an existing filter"_s, u"Открыт|Открывает существующий фильтр"_s},
      {85, u"OK"_s, u"OK"_s},
      {87, u"flt"_s, u"flt"_s},
      {88, u"Filters (*.flt)|*.flt"_s, u"Фильтры (*.flt)|*.flt"_s},
      {89, u"Click here to show/hide/move columns"_s, u"Щёлкните здесь для выбора видимых столбцов"_s},
      {92, u"Clear"_s, u"Очистить"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Number);
    // Row numbers start at 1 and indexes at 0: number 92 reads element 91, the last one.
    EXPECT_EQ(OVLGridStrings()[size_t(c.Number - 1)].PlatformText, c.PlatformText);
    EXPECT_EQ(OVLGridString(c.Number), c.Text);
  }
  EXPECT_EQ(OVLGridString(TOVLGridText::NoData), u"Нет данных для отображения"_s);
  EXPECT_EQ(OVLGridString(TOVLGridText::Today), u"Текущая дата"_s);
  // Numbers just outside 1 to 92 give an empty string.
  EXPECT_TRUE(OVLGridString(0).isEmpty());
  EXPECT_TRUE(OVLGridString(93).isEmpty());
}

TEST(WidgetStringsTest, EveryRowIsFilled) {
  for (const TOVLGridString& row : OVLGridStrings()) {
    EXPECT_FALSE(row.PlatformText.isEmpty());
    // The platform text in the message tells which row lacks its translation.
    EXPECT_FALSE(row.Text.isEmpty()) << row.PlatformText.toStdString();
  }
}

// Message boxes and dialogs of Qt itself speak Russian once the client has loaded Qt's translation.
TEST(WidgetStringsTest, QtTranslationGivesRussianStandardButtons) {
  QTranslator* translator = OVLInstallQtTranslation();
  ASSERT_NE(translator, nullptr) << "qtbase_ru.qm is not installed";
  // Built after the translator is installed, so the buttons pick up its texts.
  QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), u"&Да"_s);
  EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), u"&Нет"_s);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Отмена"_s);
  // EXPECT failures above do not leave the test, so this cleanup still runs when a text differs.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
