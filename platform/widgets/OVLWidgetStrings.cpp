/*
 * Keeps a fixed table of paired English and Russian texts and hands it out whole or one text at a
 * time by number; separately, it loads Qt's own Russian catalogue into the application. Both table
 * accessors go through one function, so they share a single set of strings, built on first use and
 * not changed afterwards. A row's place is its number, so the row order here and the values of
 * TOVLGridText must agree. Loading the catalogue does not touch the table.
 */
#include "platform/widgets/OVLWidgetStrings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Rows are found by place, because the English text is not unique: "AND" stands at rows 54 and 73,
// "OR" at 55 and 74. A row inserted or removed in the middle shifts every later number, and
// TOVLGridText::Ok = 85 would then give a neighbour's text.
const std::array<TOVLGridString, 92>& Table() {
  // One row too many does not compile, but a missing one does and leaves an empty pair at the end.
  // The local static lives until the program exits, which keeps the spans given out valid.
  static const std::array<TOVLGridString, 92> table{{
      {u"Drag a column header here to group by that column"_s,
       u"Перетащите заголовок колонки для группировки по данной колонке"_s},
      {u"<No data to display>"_s, u"Нет данных для отображения"_s},
      {u"Customize..."_s, u"Настроить..."_s},
      {u"equals"_s, u"равно"_s},
      {u"does not equal"_s, u"не равно"_s},
      {u"is less than"_s, u"меньше"_s},
      {u"is less than or equal to"_s, u"меньше или равно"_s},
      {u"is greater than"_s, u"больше"_s},
      {u"is greater than or equal to"_s, u"больше или равно"_s},
      {u"like"_s, u"по шаблону"_s},
      {u"not like"_s, u"не по шаблону"_s},
      {u"between"_s, u"между"_s},
      {u"not between"_s, u"не между"_s},
      {u"in"_s, u"в списке"_s},
      {u"not in"_s, u"не в списке"_s},
      {u"is yesterday"_s, u"вчера"_s},
      {u"is today"_s, u"сегодня"_s},
      {u"is tomorrow"_s, u"завтра"_s},
      {u"is last 7 days"_s, u"последние 7 дней"_s},
      {u"is last week"_s, u"последняя неделя"_s},
      {u"is last 14 days"_s, u"последние 14 дней"_s},
      {u"is last two weeks"_s, u"последние две недели"_s},
      {u"is last 30 days"_s, u"последние 30 дней"_s},
      {u"is last month"_s, u"последний месяц"_s},
      {u"is last year"_s, u"последний год"_s},
      {u"is past"_s, u"за прошедшее время"_s},
      {u"is this week"_s, u"эта неделя"_s},
      {u"is this month"_s, u"этот месяц"_s},
      {u"is this year"_s, u"этот год"_s},
      {u"is next 7 days"_s, u"следующие 7 дней"_s},
      {u"is next week"_s, u"следующая неделя"_s},
      {u"is next 14 days"_s, u"следующие 14 дней"_s},
      {u"is next two weeks"_s, u"следующие две недели"_s},
      {u"is next 30 days"_s, u"следующие 30 дней"_s},
      {u"is next month"_s, u"следующий месяц"_s},
      {u"is next year"_s, u"следующий год"_s},
      {u"is future"_s, u"в будущем"_s},
      {u"and"_s, u"и"_s},
      {u"or"_s, u"или"_s},
      {u"not"_s, u"не"_s},
      {u"blank"_s, u"не указано"_s},
      {u"is blank"_s, u"не указано"_s},
      {u"is not blank"_s, u"указано"_s},
      {u"begins with"_s, u"начинается с"_s},
      {u"does not begin with"_s, u"не начинается с"_s},
      {u"ends with"_s, u"кончается на"_s},
      {u"does not end with"_s, u"не кончается на"_s},
      {u"contains"_s, u"содержит"_s},
      {u"does not contain"_s, u"не содержит"_s},
      {u"(All)"_s, u"(Всё)"_s},
      {u"(Custom...)"_s, u"(Другой...)"_s},
      {u"(Blanks)"_s, u"(Не указано)"_s},
      {u"(NonBlanks)"_s, u"(Указано)"_s},
      {u"AND"_s, u"И"_s},
      {u"OR"_s, u"ИЛИ"_s},
      {u"NOT AND"_s, u"НЕ И"_s},
      {u"NOT OR"_s, u"НЕ ИЛИ"_s},
      {u"Filter"_s, u"Фильтр"_s},
      {u"Add &Condition"_s, u"Добавить условие"_s},
      {u"Add &Group"_s, u"Добавить группу"_s},
      {u"&Remove Row"_s, u"Удалить строку"_s},
      {u"Clear &All"_s, u"Очистить всё"_s},
      {u"press the button to add a new condition"_s, u"Нажмите, чтобы добавить новое условие"_s},
      {u"applies to the following conditions"_s, u"Применимо к следующим условиям"_s},
      {u"<root>"_s, u"<корень>"_s},
      {u"<empty>"_s, u"<не указано>"_s},
      {u"Can't build filter from source"_s, u"Не могу загрузить фильтр"_s},
      {u"Custom Filter"_s, u"Другой фильтр"_s},
      {u"Invalid value"_s, u"Некорректное значение"_s},
      {u"Use"_s, u"Использовать"_s},
      {u"to represent any single character"_s, u"для представления любого символа"_s},
      {u"to represent any series of characters"_s, u"для представления любой последовательности символов"_s},
      {u"AND"_s, u"И"_s},
      {u"OR"_s, u"ИЛИ"_s},
      {u"Show rows where:"_s, u"Показать строки, где:"_s},
      {u"Filter builder"_s, u"Конструктор фильтров"_s},
      {u"untitled.flt"_s, u"untitled.flt"_s},
      {u"Open an existing filter"_s, u"Открыть существующий фильтр"_s},
      {u"Save the active filter to file"_s, u"Сохранить текущий фильтр в файл"_s},
      {u"&Save As..."_s, u"Сохранить как..."_s},
      {u"Save As|Saves the active filter with a new name"_s,
       u"Сохранить как|Сохраняет текущий фильтр под новым именем"_s},
      {u"&Open..."_s, u"Открыть..."_s},
      {u"Open|Opens an existing filter"_s, u"Открыт|Открывает существующий фильтр"_s},
      {u"&Apply"_s, u"Применить"_s},
      {u"OK"_s, u"OK"_s},
      {u"Cancel"_s, u"Отменить"_s},
      {u"flt"_s, u"flt"_s},
      {u"Filters (*.flt)|*.flt"_s, u"Фильтры (*.flt)|*.flt"_s},
      {u"Click here to show/hide/move columns"_s, u"Щёлкните здесь для выбора видимых столбцов"_s},
      {u"Today"_s, u"Текущая дата"_s},
      {u"Now"_s, u"Текущее время"_s},
      {u"Clear"_s, u"Очистить"_s},
  }};
  return table;
}

}  // namespace

std::span<const TOVLGridString> OVLGridStrings() { return Table(); }

QString OVLGridString(int ANumber) {
  // Tested before the subtraction below, so 0 and 93 give an empty text instead of an index
  // outside the array.
  if (ANumber < 1 || ANumber > int(Table().size())) return {};
  // Numbers start at 1, indexes at 0: Blanks = 52 reads index 51, "(Не указано)".
  return Table()[size_t(ANumber - 1)].Text;
}

QTranslator* OVLInstallQtTranslation() {
  // The application is made the parent because installTranslator does not take ownership; the
  // parent deletes the translator at exit.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // Qt builds the file name from these parts and falls back from the full locale to the language
  // alone, so qtbase_ru.qm is found too.
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Without this the unused translator would stay a child of the application until exit.
    delete translator;
    return nullptr;
  }
  // Installed only once loaded. Qt asks the latest installed translator first, and a second call
  // would add another one.
  QCoreApplication::installTranslator(translator);
  return translator;
}
