#pragma once

// The objects of a report template: one element of the template file each. Every object keeps the
// attributes of its element in file order, so a load/save round trip writes back what it did not
// understand; the typed accessors below read and write those attributes.
//
//   auto* Memo = dynamic_cast<TfrxMemoView*>(Report.FindObject(u"ReportName"_s));
//   if (Memo) Memo->SetText(u"TOVLSomeReport"_s);
//
// Coordinates are template pixels (96 per inch), page sizes and margins millimetres, as in the files.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TfrxReport;
class TfrxUserDataSet;

class TfrxReportComponent {
 public:
  explicit TfrxReportComponent(QString AClassName);
  virtual ~TfrxReportComponent();
  TfrxReportComponent(const TfrxReportComponent&) = delete;
  TfrxReportComponent& operator=(const TfrxReportComponent&) = delete;

  // The element name: "TfrxMemoView", "TfrxMasterData"...
  const QString& ClassName() const { return FClassName; }
  QString Name() const { return Attribute(u"Name"); }
  void SetName(const QString& AName) { SetAttribute(u"Name", AName); }

  double Left() const { return DoubleAttribute(u"Left", 0); }
  double Top() const { return DoubleAttribute(u"Top", 0); }
  double Width() const { return DoubleAttribute(u"Width", 0); }
  double Height() const { return DoubleAttribute(u"Height", 0); }
  void SetLeft(double AValue) { SetDoubleAttribute(u"Left", AValue); }
  void SetTop(double AValue) { SetDoubleAttribute(u"Top", AValue); }
  void SetWidth(double AValue) { SetDoubleAttribute(u"Width", AValue); }
  void SetHeight(double AValue) { SetDoubleAttribute(u"Height", AValue); }
  bool Visible() const { return BoolAttribute(u"Visible", true); }
  void SetVisible(bool AValue) { SetBoolAttribute(u"Visible", AValue, true); }

  // Attributes in file order; a missing one reads as empty or as the given default.
  bool HasAttribute(QStringView AName) const;
  QString Attribute(QStringView AName) const;
  void SetAttribute(QStringView AName, const QString& AValue);
  void RemoveAttribute(QStringView AName);
  const QList<QPair<QString, QString>>& Attributes() const { return FAttributes; }
  double DoubleAttribute(QStringView AName, double ADefault) const;
  int IntAttribute(QStringView AName, int ADefault) const;
  bool BoolAttribute(QStringView AName, bool ADefault) const;
  // Writes the number unless the stored text already means it, so an untouched value keeps its spelling.
  void SetDoubleAttribute(QStringView AName, double AValue);
  // "True"/"False"; a value equal to ADefault on a missing attribute adds nothing.
  void SetBoolAttribute(QStringView AName, bool AValue, bool ADefault);
  // Changes with every attribute write; caches of derived values compare it.
  quint64 Version() const { return FVersion; }

  TfrxReportComponent* Parent() const { return FParent; }
  // Child objects in file order; the component owns them.
  const std::vector<std::unique_ptr<TfrxReportComponent>>& Objects() const { return FObjects; }
  TfrxReportComponent* AddObject(std::unique_ptr<TfrxReportComponent> AObject);
  void InsertObject(int AIndex, std::unique_ptr<TfrxReportComponent> AObject);
  std::unique_ptr<TfrxReportComponent> TakeObject(TfrxReportComponent* AObject);
  // This object and every descendant, depth first in file order.
  void CollectAll(std::vector<TfrxReportComponent*>& AList);
  TfrxReportComponent* FindObject(const QString& AName);
  TfrxReport* Report() const;

  // Text between the tags of an element the engine does not know; kept for saving.
  QString ElementText;

  // A copy of the attributes and children (not of the parent link).
  std::unique_ptr<TfrxReportComponent> Clone() const;
  // A new, empty object of the class the element name names (a plain component for unknown names).
  static std::unique_ptr<TfrxReportComponent> Create(const QString& AClassName);

 private:
  QString FClassName;
  QList<QPair<QString, QString>> FAttributes;
  std::vector<std::unique_ptr<TfrxReportComponent>> FObjects;
  TfrxReportComponent* FParent = nullptr;
  quint64 FVersion = 0;
};

// Text, frame and fill of a visible object, read once from its attributes.
struct TfrxViewStyle {
  QFont Font;
  QColor FontColor = Qt::black;
  QColor FillColor;  // invalid: no fill
  Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
  bool WordWrap = true;
  int FrameSides = 0;  // TfrxFrameSide flags
  double FrameWidth = 1;
  QColor FrameColor = Qt::black;
  int Rotation = 0;   // degrees counter-clockwise: 0 or 90
  double Indent = 0;  // pixels before the text, on the side it is aligned to
};
enum TfrxFrameSide { frLeft = 1, frRight = 2, frTop = 4, frBottom = 8 };

// Overlays the style attributes of a list that start with APrefix ("" or "RowHeader."...) on AStyle:
// Font.Name, Font.Height, Font.Style, Font.Color, Color, HAlign, VAlign, WordWrap, Frame.Typ,
// Frame.Width, Frame.Color, Rotation, Indent.
void TfrxOverlayStyle(TfrxViewStyle& AStyle, const QList<QPair<QString, QString>>& AAttributes,
                      QStringView APrefix = {});
// True for an attribute name TfrxOverlayStyle reads (without prefix).
bool TfrxIsStyleAttribute(QStringView AName);

// Reads "clWhite", "clBlack"..., or a decimal BGR number as stored in the files.
QColor TfrxParseColor(const QString& AText, const QColor& ADefault);

class TfrxView : public TfrxReportComponent {
 public:
  using TfrxReportComponent::TfrxReportComponent;
  // Style from Font.*, HAlign, VAlign, WordWrap, Frame.*, Color; cached until an attribute changes.
  std::shared_ptr<const TfrxViewStyle> Style() const;

 private:
  mutable std::shared_ptr<const TfrxViewStyle> FStyle;
  mutable quint64 FStyleVersion = ~quint64(0);
};

class TfrxMemoView final : public TfrxView {
 public:
  TfrxMemoView() : TfrxView(QStringLiteral("TfrxMemoView")) {}
  QString Text() const { return Attribute(u"Text"); }
  void SetText(const QString& AText) { SetAttribute(u"Text", AText); }
  // smDontStretch (default), smActualHeight (fits the text), smMaxHeight (the stretched band's height).
  QString StretchMode() const { return Attribute(u"StretchMode"); }
};

class TfrxLineView final : public TfrxView {
 public:
  TfrxLineView() : TfrxView(QStringLiteral("TfrxLineView")) {}
};

// Picture bytes (PNG, JPEG...) as hexadecimal text in "Picture.Data".
class TfrxPictureView final : public TfrxView {
 public:
  TfrxPictureView() : TfrxView(QStringLiteral("TfrxPictureView")) {}
};

enum class TfrxBandKind {
  ReportTitle,
  PageHeader,
  Header,
  MasterData,
  DetailData,
  Footer,
  ReportSummary,
  PageFooter,
  Child,
  GroupHeader,
  GroupFooter,
  Unknown
};

class TfrxBand final : public TfrxReportComponent {
 public:
  TfrxBand(QString AClassName, TfrxBandKind AKind)
      : TfrxReportComponent(std::move(AClassName)), FKind(AKind) {}
  TfrxBandKind Kind() const { return FKind; }
  bool IsData() const { return FKind == TfrxBandKind::MasterData || FKind == TfrxBandKind::DetailData; }
  // The dataset of a data band; when none is set the report's dataset named by the band is used.
  TfrxUserDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TfrxUserDataSet* ADataSet) { FDataSet = ADataSet; }
  bool Stretched() const { return BoolAttribute(u"Stretched", false); }
  bool ReprintOnNewPage() const { return BoolAttribute(u"ReprintOnNewPage", false); }
  void SetReprintOnNewPage(bool AValue) { SetBoolAttribute(u"ReprintOnNewPage", AValue, false); }
  bool StartNewPage() const { return BoolAttribute(u"StartNewPage", false); }
  // A master with detail bands is skipped when all of them are empty and this is False.
  bool PrintIfDetailEmpty() const { return BoolAttribute(u"PrintIfDetailEmpty", true); }
  // The name of the child band printed right after this one.
  QString ChildName() const { return Attribute(u"Child"); }
  // A group header: the expression whose change starts a new group ("Rows.\"Object\"").
  QString Condition() const { return Attribute(u"Condition"); }

 private:
  TfrxBandKind FKind;
  TfrxUserDataSet* FDataSet = nullptr;
};

class TfrxPage : public TfrxReportComponent {
 public:
  using TfrxReportComponent::TfrxReportComponent;
};

// Holds the dataset components of a designer; the engine only keeps it.
class TfrxDataPage final : public TfrxPage {
 public:
  TfrxDataPage() : TfrxPage(QStringLiteral("TfrxDataPage")) {}
};

class TfrxReportPage final : public TfrxPage {
 public:
  TfrxReportPage() : TfrxPage(QStringLiteral("TfrxReportPage")) {}
  double PaperWidth() const { return DoubleAttribute(u"PaperWidth", 210); }
  double PaperHeight() const { return DoubleAttribute(u"PaperHeight", 297); }
  double LeftMargin() const { return DoubleAttribute(u"LeftMargin", 10); }
  double RightMargin() const { return DoubleAttribute(u"RightMargin", 10); }
  double TopMargin() const { return DoubleAttribute(u"TopMargin", 10); }
  double BottomMargin() const { return DoubleAttribute(u"BottomMargin", 10); }
  bool Landscape() const { return Attribute(u"Orientation") == u"poLandscape"; }
  // Endless pages grow with their content: one page, no header reprint (spreadsheet export).
  bool EndlessHeight() const { return BoolAttribute(u"EndlessHeight", false); }
  bool EndlessWidth() const { return BoolAttribute(u"EndlessWidth", false); }
  void SetEndlessHeight(bool AValue) { SetBoolAttribute(u"EndlessHeight", AValue, false); }
  void SetEndlessWidth(bool AValue) { SetBoolAttribute(u"EndlessWidth", AValue, false); }
  bool TitleBeforeHeader() const { return BoolAttribute(u"TitleBeforeHeader", true); }
};

// Template pixels per millimetre.
constexpr double TfrxPixelsPerMM = 96.0 / 25.4;
