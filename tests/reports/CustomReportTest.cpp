// The page "Конструктор": its template list, new templates from the skeleton, deleting, forming with a
// template's own handler, and the datasets over the registered books.

#include "ReportFormFixture.h"

#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Reports/CustomReport/OVLCustomReportFormU.h"

#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Supplies the page tests with two registered books, a two-level tree of technical reasons, the
// custom report type and an empty template folder. Page stays null until a test shows it, so
// templates can be put in the folder first; the helpers that read the list need it shown.
class CustomReportTest : public ReportFormFixture {
 protected:
  void SetUp() override {
    ReportFormFixture::SetUp();
    // A book has to be registered before Get can return it, so both registrations come before the
    // reasons are filled.
    TBaseClassifier::Register<TOVLStaffCategories>();
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    auto* reasons = ClassifiersController()->Get<TOVLTechnicalReasons>();
    Root = static_cast<TOVLTechnicalReason*>(reasons->AddRootItem());
    Root->SetShortName(u"Старение"_s);
    Root->SetID(1);
    // Root has no parent and Child has exactly one above it. The tests of field paths rely on this
    // depth to reach both a found parent and an absent one.
    Child = static_cast<TOVLTechnicalReason*>(Root->AddChild());
    Child->SetShortName(u"Износ изоляции"_s);
    Child->SetID(2);
    TOVLReport::Register<TOVLCustomReport>();
    // The closing slash lets a file name be appended directly. The folder is created here because
    // the tests write templates into it before the page exists.
    CustomFolder = Folder.filePath(u"custom"_s) + u'/';
    QDir().mkpath(CustomFolder);
  }
  void TearDown() override {
    // The page goes first, while the report type and the books it works with are still registered.
    // The rest is undone in the reverse order of SetUp.
    Page.reset();
    TOVLReport::Unregister<TOVLCustomReport>();
    TBaseClassifier::Unregister<TOVLTechnicalReasons>();
    TBaseClassifier::Unregister<TOVLStaffCategories>();
    ReportFormFixture::TearDown();
  }

  void WriteTemplate(const QString& AName, const QByteArray& AData) {
    WriteFile(CustomFolder + AName, AData);
  }
  // Sorted, so that the expected lists do not depend on the order in which the page shows the
  // templates.
  QStringList ListedTemplates() const {
    QStringList names;
    auto* list = Page->findChild<QListWidget*>(u"lbTemplates"_s);
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    std::sort(names.begin(), names.end());
    return names;
  }
  // value(0) on an empty result gives null instead of reading past the end, so an unknown name
  // selects no template.
  void Choose(const QString& AName) const {
    auto* list = Page->findChild<QListWidget*>(u"lbTemplates"_s);
    list->setCurrentItem(list->findItems(AName, Qt::MatchExactly).value(0));
  }
  QStringList MessageTexts() {
    QStringList texts;
    for (const TMessage& message : Messages->Messages()) texts << message.Text;
    return texts;
  }
  // Builds a small report with one page and a title band. The ReportName memo, which names the
  // handler, is left out entirely when AReportName is empty. ABody is inserted after the title as
  // it stands, so it must be well-formed XML, with quotes inside attributes written as &#34;.
  static QByteArray BandTemplate(const QString& AReportName, const QString& ABody) {
    // The name is filled in on the memo alone, before the parts are joined, so a "%1" in ABody
    // would stay as it is.
    const QString memo =
        AReportName.isEmpty()
            ? QString()
            : u"<TfrxMemoView Name=\"ReportName\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"20\" Text=\"%1\"/>"_s
                  .arg(AReportName);
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<TfrxReport "
            u"Version=\"4.10.1\">\r\n"
            "<TfrxReportPage Name=\"Page1\">\r\n<TfrxReportTitle Name=\"Title1\" Height=\"20\" Top=\"0\">"_s +
            memo +
            u"<TfrxMemoView Name=\"Var\" Left=\"100\" Top=\"0\" Width=\"300\" Height=\"20\" "
            u"Text=\"[Anything]\"/>"
            "</TfrxReportTitle>\r\n"_s +
            ABody + u"</TfrxReportPage>\r\n</TfrxReport>\r\n"_s)
        .toUtf8();
  }

  TOVLTechnicalReason* Root = nullptr;
  TOVLTechnicalReason* Child = nullptr;
  QString CustomFolder;
  std::unique_ptr<TOVLCustomReportForm> Page;
};

TEST_F(CustomReportTest, AddWritesTheSkeletonByteForByteAndAskBeforeOverwriting) {
  Page = ShowPage<TOVLCustomReportForm>();
  Inputs = {u"Новый отчёт"_s};
  // The handler takes the place of the designer and has to be set before the click that opens it.
  // Its own expectations count only if it is called, which the later check of Designed proves. It
  // captures this, so it must not be called after the fixture is gone.
  TOVLReportForm::SetDesignerHandler([this](TfrxReport& AReport) {
    Designed.append(AReport.FileName());
    // The designer offers every book's dataset.
    EXPECT_EQ(static_cast<int>(AReport.DataSets().size()), ClassifiersController()->GetItemCount());
    EXPECT_NE(AReport.FindDataSet(u"TOVLTechnicalReasons"_s), nullptr);
  });
  Page->findChild<QPushButton*>(u"btnAddTemplate"_s)->click();
  const QString file = CustomFolder + u"Новый отчёт.fr3"_s;
  // Compared as raw bytes with the stored fixture, so a change of line ends or encoding in the
  // skeleton fails too.
  EXPECT_EQ(ReadFile(file), ReadFile(QStringLiteral(OVL_TEST_FIXTURES "/report/Skeleton.fr3")));
  EXPECT_EQ(Proposed, QStringList{u"Новый отчёт"_s});
  EXPECT_EQ(Prompts, QStringList{u"Имя шаблона"_s});
  EXPECT_EQ(Designed, QStringList{file});
  EXPECT_EQ(Page->GetTemplateName(), u"Новый отчёт"_s);
  EXPECT_TRUE(Messages->Messages().isEmpty());

  struct TCase {
    TMessageAnswer Answer;
    QByteArray Expected;
  };
  // After No the file must still read "edited"; after Yes it must be the skeleton again. An empty
  // Expected stands for the skeleton. Each pass first writes "edited" itself, so the result of one
  // step cannot carry over into the next.
  for (const TCase& step : {TCase{TMessageAnswer::No, "edited"}, TCase{TMessageAnswer::Yes, {}}}) {
    WriteFile(file, "edited");
    Messages->Clear();
    Messages->SetNextAnswer(step.Answer);
    // Each click asks for a name again, so the input is supplied anew on each pass.
    Inputs = {u"Новый отчёт"_s};
    Page->findChild<QPushButton*>(u"btnAddTemplate"_s)->click();
    ASSERT_EQ(MessageTexts(), QStringList{u"Шаблон существует, перезаписать?"_s});
    EXPECT_EQ(ReadFile(file),
              step.Expected.isEmpty() ? TOVLCustomReportForm::SkeletonTemplate() : step.Expected);
  }
}

TEST_F(CustomReportTest, AddRefusesBlankNamesAndNamesWithAFolder) {
  Page = ShowPage<TOVLCustomReportForm>();
  struct TCase {
    QString Name;
    QString Message;
  };
  // An empty Message means that only the start of the text is checked. The backslash form is
  // refused just like the slash, and ".." is refused although it has no separator in it.
  const TCase cases[] = {{u"  "_s, u"Не задано имя шаблона отчета"_s},
                         {u"../x"_s, {}},
                         {u"..\\x"_s, {}},
                         {u"sub/x"_s, {}},
                         {u".."_s, {}}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name.toStdString());
    Messages->Clear();
    Inputs = {test.Name};
    Page->findChild<QPushButton*>(u"btnAddTemplate"_s)->click();
    // An assertion rather than an expectation, because the lines below index the first message and
    // would read past the end of an empty list.
    ASSERT_EQ(Messages->Messages().size(), 1);
    if (test.Message.isEmpty())
      EXPECT_TRUE(MessageTexts()[0].startsWith(u"Недопустимое имя шаблона отчета"_s));
    else
      EXPECT_EQ(MessageTexts()[0], test.Message);
  }
  EXPECT_TRUE(Designed.isEmpty());
  // "../x" taken from the custom folder would land one level up, so that place is checked on its
  // own. The next check covers the custom folder, where "sub/x" would have left a folder.
  // NoDotAndDotDot is needed there, as the entries "." and ".." would otherwise keep the list from
  // being empty.
  EXPECT_FALSE(QFileInfo::exists(Folder.filePath(u"x.fr3"_s)));
  EXPECT_TRUE(QDir(CustomFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(CustomReportTest, ListNamesEndBeforeTheLastPointAndDeleteAsksFirst) {
  // The name is cut at the last point only, so "Отчёт.v2.fr3" is listed as "Отчёт.v2". The .txt
  // file is left out of the list.
  WriteTemplate(u"Отчёт.v2.fr3"_s, "x");
  WriteTemplate(u"Простой.fr3"_s, "x");
  WriteTemplate(u"Заметки.txt"_s, "x");
  Page = ShowPage<TOVLCustomReportForm>();
  EXPECT_EQ(ListedTemplates(), (QStringList{u"Отчёт.v2"_s, u"Простой"_s}));
  EXPECT_FALSE(Page->GetTemplateName().isEmpty());

  Choose(u"Простой"_s);
  Messages->SetNextAnswer(TMessageAnswer::No);
  Page->findChild<QPushButton*>(u"btnDeleteTemplate"_s)->click();
  EXPECT_TRUE(QFileInfo::exists(CustomFolder + u"Простой.fr3"_s));
  // The template is not chosen again: the refusal must leave the selection alone, so that the
  // second click deletes the same file.
  Messages->SetNextAnswer(TMessageAnswer::Yes);
  Page->findChild<QPushButton*>(u"btnDeleteTemplate"_s)->click();
  // Two copies of the question, one for each click, and no further message after the deletion.
  EXPECT_EQ(MessageTexts(), QStringList(2, u"Удалить выбранный шаблон?"_s));
  EXPECT_FALSE(QFileInfo::exists(CustomFolder + u"Простой.fr3"_s));
  EXPECT_EQ(ListedTemplates(), QStringList{u"Отчёт.v2"_s});
}

// The template folder is empty here, so the page has nothing to select when it opens.
TEST_F(CustomReportTest, FormingWithoutATemplateSaysSo) {
  Page = ShowPage<TOVLCustomReportForm>();
  Page->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  EXPECT_EQ(MessageTexts(), QStringList{u"Не выбран шаблон отчета"_s});
}

TEST_F(CustomReportTest, BandNamedAfterABookPrintsTheBookAndOtherNamesStayUnbound) {
  // A data band is bound by its own name: the one named after the registered book prints a row for
  // each reason, while TNoSuchBook matches no dataset and its text must not appear. The empty
  // first argument leaves out the handler name, which is why GetReportName is empty at the end.
  WriteTemplate(u"Причины.fr3"_s,
                BandTemplate({},
                             u"<TfrxMasterData Name=\"TOVLTechnicalReasons\" Height=\"20\" Top=\"40\">"
                             "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
                             "Text=\"[TOVLTechnicalReasons.&#34;ShortName&#34;] / "
                             "[TOVLTechnicalReasons.&#34;Parent.ShortName&#34;]\"/></TfrxMasterData>\r\n"
                             "<TfrxMasterData Name=\"TNoSuchBook\" Height=\"20\" Top=\"80\">"
                             "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
                             "Text=\"строка чужого набора\"/></TfrxMasterData>\r\n"_s));
  Page = ShowPage<TOVLCustomReportForm>();
  Page->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  EXPECT_TRUE(Messages->Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  const QString text = PageText(Page->ReportPreview()->PreparedReport());
  // Root has no parent, so its parent field prints "-"; Child prints the name of Root.
  EXPECT_TRUE(text.contains(u"Старение / -"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Износ изоляции / Старение"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"строка чужого набора"_s));
  // This text comes from the "[Anything]" memo of the title band: an unknown variable prints a
  // notice and does not stop the forming.
  EXPECT_TRUE(text.contains(u"Not implemented"_s));
  EXPECT_TRUE(Page->GetReportName().isEmpty());
}

TEST_F(CustomReportTest, FieldPathsFollowReferencesAndParentsUpToFourLevels) {
  // Paths may hold up to four Parent steps before the final field, and the fifth is cut off. That
  // limit keeps the list finite, since a reason's parent is again a reason. A reference alone,
  // such as "Parent", is not offered as a field.
  const QStringList fields =
      TOVLCustomDataSet::EnumClassifierItemFields({}, TOVLTechnicalReason::ClassInfo());
  EXPECT_TRUE(fields.contains(u"ShortName"_s));
  EXPECT_TRUE(fields.contains(u"Parent.ShortName"_s));
  EXPECT_TRUE(fields.contains(u"Parent.Parent.Parent.Parent.ShortName"_s));
  EXPECT_FALSE(fields.contains(u"Parent.Parent.Parent.Parent.Parent.ShortName"_s));
  EXPECT_FALSE(fields.contains(u"Parent"_s));

  struct TCase {
    TBaseClassifierItem* Item;
    QString Field;
    QVariant Expected;
  };
  // Names are matched without regard to case. A path that runs into an absent parent gives "-", as
  // Child does after two steps. An unknown step before the last one is skipped, so
  // "NoSuch.ShortName" reads the item's own name, but an unknown final field gives an invalid
  // QVariant.
  const TCase cases[] = {{Root, u"ShortName"_s, u"Старение"_s},
                         {Root, u"Parent.ShortName"_s, u"-"_s},
                         {Child, u"parent.shortname"_s, u"Старение"_s},
                         {Child, u"Parent.Parent.ShortName"_s, u"-"_s},
                         {Child, u"NoSuch.ShortName"_s, u"Износ изоляции"_s},
                         {Child, u"NoSuch"_s, QVariant()}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Field.toStdString());
    EXPECT_EQ(TOVLCustomDataSet::FieldValue(test.Item, test.Field), test.Expected);
  }
}

TEST_F(CustomReportTest, TemplateNamingAnUnknownHandlerIsRefusedWithItsName) {
  // The handler name goes into the ReportName memo, and no handler of that name is registered.
  // Forming must stop with that name in the message and leave the preview without pages.
  WriteTemplate(u"Чужой.fr3"_s, BandTemplate(u"TOVLNoSuchReport"_s, {}));
  Page = ShowPage<TOVLCustomReportForm>();
  Page->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  EXPECT_EQ(MessageTexts(),
            QStringList{u"Не найден обработчик отчёта с именем \"TOVLNoSuchReport\". Проверьте "
                        u"правильность имени обработчика в файле отчёта в поле ReportName"_s});
  EXPECT_EQ(Page->ReportPreview()->PageCount(), 0);
}

TEST_F(CustomReportTest, CopyOfABuiltInTemplateFormsWithItsHandlersDataAndDatasets) {
  // The copy is the only template in the custom folder and is selected when the page opens, so the
  // test forms it without choosing it.
  QFile::copy(Folder.filePath(u"fr/TestReport.fr3"_s), CustomFolder + u"Копия.fr3"_s);
  Page = ShowPage<TOVLCustomReportForm>();
  // The second run shows that forming again builds the data once more instead of reusing the first
  // result: Builds goes from 1 to 2.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Page->findChild<QPushButton*>(u"btnFormReport"_s)->click();
    EXPECT_TRUE(Messages->Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(Data()->Builds, run);
    EXPECT_EQ(Page->GetReportName(), u"TTestReport"_s);
    // The page must use the registered handler object itself, not a new one of the same type, so
    // the pointers are compared.
    EXPECT_EQ(Page->Report(), Handler());
    const QString text = PageText(Page->ReportPreview()->PreparedReport());
    // The copy, not the handler's built-in template, with the handler's rows.
    EXPECT_TRUE(text.contains(u"Вторая строка"_s));
  }
}

}  // namespace
