// The flat commands on a grid page of the main window over the estimations.
#include "ClassifierScreens/OVLClassifierCommandsU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/widgets/OVLGridView.h"
#include "support/OVLTestInstallation.h"
#include "PageCommandsFixture.h"
#include "DeleteDialogScript.h"

#include <QKeyEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// sendEvent delivers the key synchronously and does not take the event over, so a stack object is
// enough. Whatever the key press opens has been answered and closed by the time this returns,
// which is why the tests call AnswerDialogs first.
void PressDelete(QWidget* AGrid) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(AGrid, &press);
}

// Two rows are the baseline for each RowCount check. The first test makes ID 1 a used estimation,
// while ID 2 stays free to be deleted.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Неправильное', 'Н');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Правильное', 'П');
)";

class TEstimationsSource final : public TOVLCustomSimpleClassifierDataSource {
 public:
  using TOVLCustomSimpleClassifierDataSource::TOVLCustomSimpleClassifierDataSource;

 protected:
  TClass GetClassifierClass() const override { return TOVLEstimations::ClassInfo(); }
  // The column argument is ignored: a record shows its name in whatever column asks for it.
  QVariant DoGetValueByIndex(int ARecordIndex, int) const override {
    return static_cast<TOVLEstimation*>(GetClassifier()->GetItem(ARecordIndex))->GetName();
  }
};

class TEstimationsPage final : public TCustomGridPageForm {
  OVL_CLASS(TEstimationsPage)
 public:
  static TClass ServicedClass() { return TOVLEstimations::ClassInfo(); }
  static QString GetName() { return u"Оценки"_s; }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  // The page is the parent of the grid and of the source, so both go with it. RestoreLayout comes
  // last, when the grid already has its source.
  TEstimationsPage() {
    auto* grid = new TOVLGridView(this);
    (new QVBoxLayout(this))->addWidget(grid);
    grid->SetDataSource(new TEstimationsSource(this));
    RestoreLayout();
  }
};
OVL_DEFINE_CLASS(TEstimationsPage, TCustomGridPageForm)

class TEstimationsUIHelper final : public TOVLSimpleClassifierMergedCollectionUIHelper {
  OVL_CLASS(TEstimationsUIHelper)
 public:
  using TOVLSimpleClassifierMergedCollectionUIHelper::TOVLSimpleClassifierMergedCollectionUIHelper;
  // The same class info as the page's ServicedClass, so the helper and the page speak of one
  // collection.
  static TClass PairClass() { return TOVLEstimations::ClassInfo(); }
};
OVL_DEFINE_CLASS(TEstimationsUIHelper, TOVLSimpleClassifierMergedCollectionUIHelper)

// The merge dialog, cancelled.
class TCancelledMergeDialogs final : public IOVLObjectsMergeDialogs {
 public:
  // Returns false and leaves both item references as the caller passed them.
  bool Execute(const TOVLMergeDialogRequest&, TBaseClassifierItem*&, TBaseClassifierItem*&) override {
    ++Asked;
    return false;
  }
  int Asked = 0;
};

class FlatCommandsTest : public TPageCommandsTest<TEstimationsPage, TEstimationsUIHelper> {
 protected:
  FlatCommandsTest() : TPageCommandsTest(QString::fromUtf16(KSeed), {u"Estimation"_s}) {}
  static TOVLEstimation* Estimation(int AnID) {
    // Gives nullptr once the ID has left the collection, and the cast keeps it null; the delete
    // test relies on this to see that estimation 2 is gone.
    return static_cast<TOVLEstimation*>(ClassifiersController()->Get<TOVLEstimations>()->GetItemByID(AnID));
  }
  int RowCount() { return TPageCommandsTest::RowCount(u"Estimation"_s); }
};

TEST_P(FlatCommandsTest, TheDeleteKeyAsksAndDeletesWithUndoAndAUsedEstimationIsRefused) {
  // Without an installation the test ends here and checks nothing.
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  EXPECT_EQ(Command(COVLSimpleClassifierCreateNewActionID)->GetHint(),
            u"Добавить "_s + ClassifiersController()->Get<TOVLEstimations>()->GetItemHintPart());
  TOVLGridView* grid = FPage->GetGridView();
  auto* card = static_cast<TOVLFunctionCard*>(ClassifiersController()->Get<TOVLFunctionCards>()->Add());
  // This reference from a function card is what turns estimation 1 into a used one; estimation 2
  // gets none.
  card->SetEstimation(Estimation(1));

  // Used: refused, nothing deleted, no record.
  FPage->Select(Estimation(1));
  TDialogAnswer answer;
  answer.How = TDialogAnswer::Cancel;
  // The answer is set up before the key press because the dialog runs inside PressDelete. The text
  // the dialog showed is read back from answer.Message afterwards.
  AnswerDialogs(answer);
  PressDelete(grid);
  EXPECT_EQ(answer.Message, u"Удаление записи невозможно: имеются связанные записи."_s);
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);

  // Unused: Esc keeps the row, "Да" deletes it with one undo record.
  FPage->Select(Estimation(2));
  answer.How = TDialogAnswer::Escape;
  AnswerDialogs(answer);
  PressDelete(grid);
  EXPECT_EQ(answer.Message, u"Удалить выбранную запись?"_s);
  EXPECT_EQ(RowCount(), 2);
  // No new Select is needed: the row kept by Esc is still the selected one, so the same key now
  // deletes estimation 2 and the count goes from 2 to 1.
  answer.How = TDialogAnswer::Action;
  AnswerDialogs(answer);
  PressDelete(grid);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(Estimation(2), nullptr);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_TRUE(Command(COVLSimpleClassifierUndoActionID)->Enabled());

  // Undo brings it back, selected.
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLSimpleClassifierUndoActionID));
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  // Undo used up the single record, so the command has nothing left and turns itself off.
  EXPECT_FALSE(Command(COVLSimpleClassifierUndoActionID)->Enabled());
}

// The deletion puts one record on the undo stack, and the merge command then has to empty it even
// though its dialog returns false and nothing is merged.
TEST_P(FlatCommandsTest, ACancelledMergeStillClearsTheUndoStack) {
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  auto dialogs = std::make_shared<TCancelledMergeDialogs>();
  OVLSetObjectsMergeDialogs(dialogs);
  FPage->Select(Estimation(2));
  TDialogAnswer answer;
  AnswerDialogs(answer);
  PressDelete(FPage->GetGridView());
  // Without a record here the later check for 0 would pass whatever the merge command did.
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  // Estimation 2 has just been deleted, so the remaining one is selected for the merge command to
  // be enabled.
  FPage->Select(Estimation(1));
  ASSERT_TRUE(Command(COVLSimpleClassifierMergeActionID)->Enabled());
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLSimpleClassifierMergeActionID));
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  EXPECT_FALSE(Command(COVLSimpleClassifierUndoActionID)->Enabled());
  // The dialogs are set globally; dropping them keeps the cancelling ones from answering later
  // tests.
  OVLSetObjectsMergeDialogs(nullptr);
}

OVL_INSTANTIATE_DB_SUITE(FlatCommandsTest);

}  // namespace
