// The rules of every form: a combo box, date edit or spin box turns with the wheel only while it has the
// focus, else the panel holding it scrolls; a line edit holds a text of any length unless given a limit.

#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLFieldRules.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class FieldRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OVLInstallFieldRules(*qApp);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    Combo = new QComboBox(form);
    Combo->addItems({u"-"_s, u"2к"_s, u"3к"_s});
    Date = new TOVLDateEdit(form);
    Spin = new QSpinBox(form);
    Other = new QLineEdit(form);
    for (QWidget* field : {static_cast<QWidget*>(Other), static_cast<QWidget*>(Combo),
                           static_cast<QWidget*>(Date), static_cast<QWidget*>(Spin)})
      layout->addWidget(field);
    layout->addSpacing(3000);
    Area.setWidget(form);
    Area.resize(300, 200);
    Area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Area));
    Other->setFocus();
  }
  // One notch down over the middle of AWidget, as the window system delivers it.
  static void Wheel(QWidget* AWidget) {
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    QWheelEvent wheel(at, AWidget->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(AWidget, &wheel);
  }
  QScrollArea Area;
  QComboBox* Combo = nullptr;
  TOVLDateEdit* Date = nullptr;
  QSpinBox* Spin = nullptr;
  QLineEdit* Other = nullptr;
};

TEST_F(FieldRulesTest, AnUnfocusedFieldScrollsItsPanelAndKeepsItsValue) {
  const std::vector<std::pair<QWidget*, std::function<QString()>>> fields{
      {Combo, [&] { return Combo->currentText(); }},
      {Date, [&] { return Date->Date().toString(u"dd.MM.yyyy"_s); }},
      {Spin, [&] { return QString::number(Spin->value()); }}};
  for (const auto& [field, value] : fields) {
    const QString before = value();
    const int scrolled = Area.verticalScrollBar()->value();
    Wheel(field);
    EXPECT_EQ(value(), before) << field->metaObject()->className();
    EXPECT_GT(Area.verticalScrollBar()->value(), scrolled) << field->metaObject()->className();
    // The wheel gives no focus either.
    EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus) << field->metaObject()->className();
    EXPECT_TRUE(Other->hasFocus());
  }
  EXPECT_TRUE(Date->IsEmpty());
}

TEST_F(FieldRulesTest, TheFocusedFieldTurns) {
  Combo->setFocus();
  ASSERT_TRUE(Combo->hasFocus());
  const int scrolled = Area.verticalScrollBar()->value();
  Wheel(Combo);
  EXPECT_EQ(Combo->currentText(), u"2к"_s);
  EXPECT_EQ(Area.verticalScrollBar()->value(), scrolled);
  Spin->setFocus();
  Wheel(Spin);
  EXPECT_EQ(Spin->value(), 0);  // down from the minimum stays
  Spin->setValue(5);
  Wheel(Spin);
  EXPECT_EQ(Spin->value(), 4);
}

TEST_F(FieldRulesTest, ALineEditKeepsALongTextWhole) {
  const QString text(40000, u'я');
  Other->setText(text);
  EXPECT_EQ(Other->text().size(), text.size());
  QLineEdit limited;
  limited.setMaxLength(100);
  limited.show();
  limited.setText(text);
  EXPECT_EQ(limited.text().size(), 100);
}

}  // namespace
