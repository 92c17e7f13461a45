/*
 * Decides which classes and attributes of a report template the engine knows, and lists the rest
 * as messages. Families maps a class name to a family, and Known holds the attribute names each
 * family accepts. The two TfrxIsKnown functions answer for single names, while TfrxUnsupported
 * walks an object tree through Check and collects a message for each unknown part it reaches. The
 * tables are built on first use and then only read.
 */
#include "platform/report/OVLReportVocabulary.h"

#include "platform/report/OVLReportComponents.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Classes of one family accept the same attributes, so a new class of an existing family needs
// only an entry in Families, while a new family also needs a case in Known.
enum class TFamily { Root, DataPage, Page, Band, Memo, Line, Picture, Cross, Chart, Series, SeriesItem };

const QHash<QString, TFamily>& Families() {
  static const QHash<QString, TFamily> Map = [] {
    QHash<QString, TFamily> M{
        {u"TfrxReport"_s, TFamily::Root},          {u"inherited"_s, TFamily::Root},
        {u"TfrxDataPage"_s, TFamily::DataPage},    {u"TfrxReportPage"_s, TFamily::Page},
        {u"TfrxMemoView"_s, TFamily::Memo},        {u"TfrxLineView"_s, TFamily::Line},
        {u"TfrxPictureView"_s, TFamily::Picture},  {u"TfrxCrossView"_s, TFamily::Cross},
        {u"TfrxChartView"_s, TFamily::Chart},      {u"TfrxChartSeries"_s, TFamily::Series},
        {u"TfrxSeriesItem"_s, TFamily::SeriesItem}};
    for (const QString& Band :
         {u"TfrxReportTitle"_s, u"TfrxPageHeader"_s, u"TfrxHeader"_s, u"TfrxGroupHeader"_s,
          u"TfrxMasterData"_s, u"TfrxDetailData"_s, u"TfrxGroupFooter"_s, u"TfrxFooter"_s,
          u"TfrxReportSummary"_s, u"TfrxPageFooter"_s, u"TfrxChild"_s})
      M.insert(Band, TFamily::Band);
    return M;
  }();
  return Map;
}

QSet<QString> Set(std::initializer_list<const char16_t*> ANames) {
  QSet<QString> S;
  for (const char16_t* N : ANames) S.insert(QString::fromUtf16(N));
  return S;
}

bool Known(TFamily AFamily, const QString& AName) {
  static const QSet<QString> Common = Set({u"Name", u"Left", u"Top", u"Width", u"Height", u"Visible"});
  // Kept as they are without meaning anything to the engine.
  static const QSet<QString> Quiet = Set({u"Font.Charset", u"ParentFont", u"Restrictions", u"Description"});
  static const QSet<QString> Page =
      Set({u"PaperWidth", u"PaperHeight", u"PaperSize", u"LeftMargin", u"RightMargin", u"TopMargin",
           u"BottomMargin", u"Orientation", u"TitleBeforeHeader", u"EndlessHeight", u"EndlessWidth",
           u"ColumnWidth", u"ColumnPositions.Text", u"HGuides.Text", u"VGuides.Text"});
  static const QSet<QString> Band =
      Set({u"Stretched", u"StartNewPage", u"Child", u"ReprintOnNewPage", u"PrintOnFirstPage",
           u"PrintOnLastPage", u"PrintIfDetailEmpty", u"RowCount", u"DataSet", u"DataSetName", u"Condition"});
  static const QSet<QString> Memo =
      Set({u"Text", u"StretchMode", u"GapX", u"GapY", u"Duplicates", u"SuppressRepeated"});
  static const QSet<QString> Picture = Set({u"Picture.Data"});
  static const QSet<QString> Cross =
      Set({u"RowLevels", u"ColumnLevels", u"ShowColumnTotal", u"ShowRowTotal", u"GrandTotalText",
           u"RepeatHeaders", u"AllowDuplicates", u"CellWidth", u"CellHeight", u"RowHeaderWidths",
           u"Duplicates", u"DataSet", u"RowFields", u"ColumnFields", u"CellFields"});
  static const QSet<QString> Chart = Set({u"Title", u"ShowLegend", u"AxisVisible", u"DataSet"});
  static const QSet<QString> Series =
      Set({u"Kind", u"Title", u"Active", u"MarksVisible", u"Stacked", u"Color"});
  static const QSet<QString> SeriesItem = Set({u"DataSet", u"XSource", u"YSource"});
  // These names are accepted before the family is looked at, so even a band, whose case below does
  // not test Style, may carry Font.Charset.
  if (AName.startsWith(u"xmlns") || Common.contains(AName) || Quiet.contains(AName)) return true;
  const bool Style = TfrxIsStyleAttribute(AName);
  switch (AFamily) {
    // The root and data pages accept every name, so Check reports no attribute of the report
    // object itself.
    case TFamily::Root:
    case TFamily::DataPage:
      return true;
    case TFamily::Page:
      return Page.contains(AName);
    case TFamily::Band:
      return Band.contains(AName);
    case TFamily::Memo:
      return Style || Memo.contains(AName);
    case TFamily::Line:
      return Style;
    case TFamily::Picture:
      return Style || Picture.contains(AName);
    case TFamily::Cross: {
      if (Style || Cross.contains(AName)) return true;
      // A cross takes style attributes for each of its parts: the prefix is cut off and the rest
      // is judged as a plain style attribute. The prefixes include the dot, so the rest starts
      // right behind it.
      for (QStringView Prefix : {u"Cell.", u"Total.", u"ColumnHeader.", u"RowHeader.", u"TotalHeader."})
        if (AName.startsWith(Prefix) && TfrxIsStyleAttribute(QStringView(AName).mid(Prefix.size())))
          return true;
      return false;
    }
    case TFamily::Chart:
      return Style || Chart.contains(AName);
    case TFamily::Series:
      return Series.contains(AName);
    case TFamily::SeriesItem:
      return SeriesItem.contains(AName);
  }
  return false;
}

void Check(TfrxReportComponent& AObject, QStringList& AMessages) {
  const auto Family = Families().constFind(AObject.ClassName());
  // An object without a name is reported under its class name.
  const QString Name = AObject.Name().isEmpty() ? AObject.ClassName() : AObject.Name();
  // An unknown object gives one message and ends the branch: its attributes and children are not
  // examined. The wording depends on the parent, полоса for an object directly on a report page
  // and объект elsewhere.
  if (Family == Families().constEnd()) {
    const bool OnPage = AObject.Parent() && dynamic_cast<TfrxReportPage*>(AObject.Parent());
    AMessages.append((OnPage ? u"полоса %1 (%2) не поддерживается и не печатается"_s
                             : u"объект %1 (%2) не поддерживается и не печатается"_s)
                         .arg(Name, AObject.ClassName()));
    return;
  }
  // A data page is skipped with everything below it, so its contents give no messages.
  if (Family.value() == TFamily::DataPage) return;
  for (const auto& A : AObject.Attributes())
    if (!Known(Family.value(), A.first))
      AMessages.append(u"атрибут %1 объекта %2 не поддерживается"_s.arg(A.first, Name));
  // Children follow their parent, so the messages come in tree order.
  for (const auto& O : AObject.Objects()) Check(*O, AMessages);
}

}  // namespace

bool TfrxIsKnownClass(const QString& AClassName) { return Families().contains(AClassName); }

bool TfrxIsKnownAttribute(const QString& AClassName, const QString& AAttribute) {
  const auto Family = Families().constFind(AClassName);
  // The class is tested first, because an unknown one has no entry whose value could be read; its
  // attributes count as unknown.
  return Family != Families().constEnd() && Known(Family.value(), AAttribute);
}

QStringList TfrxUnsupported(TfrxReportComponent& ARoot) {
  QStringList Messages;
  Check(ARoot, Messages);
  return Messages;
}
