/*
 * Builds the edits, buttons and captioned rows of a filter panel and turns the text of a date edit
 * back into a date. Every widget made here gets an object name or a caption and belongs to a Qt
 * parent, so callers keep plain pointers and delete nothing. No signals are connected here;
 * reacting to input is left to the caller.
 */
#include "EventScreens/OVLEventCardFilterControlsU.h"

#include "Shell/CustomFilterFormU.h"

#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The pattern also accepts an empty text and sets no length limit, so a caller converting to a
// number must handle both an empty and an overflowing value.
QLineEdit* OVLNewDigitsEdit(QWidget* AnOwner, const QString& AName) {
  auto* edit = new QLineEdit(AnOwner);
  edit->setObjectName(AName);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
  return edit;
}

QLineEdit* OVLNewDateEdit(QWidget* AnOwner, const QString& AName) {
  auto* edit = new QLineEdit(AnOwner);
  edit->setObjectName(AName);
  edit->setInputMask(u"99.99.9999; "_s);
  edit->setMaxLength(10);
  // The whole date stays readable in a narrow column.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 12);
  return edit;
}

// With the mask of the date edit an untouched field reads as "..", not as an empty string; that
// fails to parse like "31.02.2024" does, and both give the zero date.
TDateTime OVLDateOfText(const QString& AText) {
  const QDate date = QDate::fromString(AText, u"dd.MM.yyyy"_s);
  return date.isValid() ? TDateTime::FromQDate(date) : TDateTime();
}

TOVLPopupEdit* OVLNewFilterPopupEdit(QWidget* AnOwner, const QString& AName) {
  auto* edit = new TOVLPopupEdit(AnOwner);
  edit->setObjectName(AName);
  return edit;
}

TOVLFilterButtons OVLNewFilterButtons(QWidget* AnOwner) {
  auto* ok = new QToolButton(AnOwner);
  ok->setObjectName(u"btnOK"_s);
  ok->setCheckable(true);
  ok->setIcon(TOVLImages::Icon(u"FILTER_ON_16X16"_s));
  ok->setToolTip(OVLApplyFilterHint());
  auto* clear = new QToolButton(AnOwner);
  clear->setObjectName(u"btnClear"_s);
  clear->setIcon(TOVLImages::Icon(u"FILTER_OFF_16X16"_s));
  clear->setToolTip(u"Очистить фильтр"_s);
  auto* indicator = new QWidget(AnOwner);
  indicator->setObjectName(u"pnlFilterIndicator"_s);
  return {ok, clear, indicator};
}

QWidget* OVLPlaceCaptioned(QGridLayout* AGrid, int ARow, int AColumn, QWidget* AControl,
                           const QString& ACaption) {
  // A copy, because replace() changes the string in place and ACaption is const.
  QString caption = ACaption;
  auto* label = new QLabel(caption.replace(u"\r\n"_s, u"\n"_s), AGrid->parentWidget());
  label->setBuddy(AControl);
  // Each logical column takes two grid columns: AColumn 0 fills 0 and 1, AColumn 1 fills 2 and 3.
  AGrid->addWidget(label, ARow, AColumn * 2);
  AGrid->addWidget(AControl, ARow, AColumn * 2 + 1);
  return label;
}
