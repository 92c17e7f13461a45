#pragma once

// Answers the delete dialogs a test is about to open, and records what they showed.

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// What the next delete dialog showed, and how the test answers it.
struct TDialogAnswer {
  enum TAction { Action, Cancel, Escape } How = Action;
  QString Caption, Message, ActionText, CancelText;
  int Shown = 0;
};

inline void AnswerDialogs(TDialogAnswer& AnAnswer, int ACount = 1) {
  for (int i = 0; i < ACount; ++i)
    QTimer::singleShot(0, [&AnAnswer] {
      auto* dialog = qobject_cast<TClassifierItemDeleteDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      ++AnAnswer.Shown;
      AnAnswer.Caption = dialog->windowTitle();
      AnAnswer.Message = dialog->findChild<QLabel*>(u"lblMessage"_s)->text();
      auto* action = dialog->findChild<QPushButton*>(u"btnAction"_s);
      auto* cancel = dialog->findChild<QPushButton*>(u"btnCancel"_s);
      AnAnswer.ActionText = action->text();
      AnAnswer.CancelText = cancel->text();
      switch (AnAnswer.How) {
        case TDialogAnswer::Action:
          action->click();
          break;
        case TDialogAnswer::Cancel:
          cancel->click();
          break;
        case TDialogAnswer::Escape:
          QTest::keyClick(dialog, Qt::Key_Escape);
          break;
      }
    });
}
