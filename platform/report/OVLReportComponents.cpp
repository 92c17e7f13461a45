/*
 * Implements the object tree of a report template: string attributes kept in a list, owned
 * children, a factory from element names to classes, and the step from attribute text to a
 * drawable style. Typed getters parse the stored text on each call, and typed setters go through
 * SetAttribute, which raises the version. TfrxView::Style compares that version with the one it
 * cached and, when they differ, rebuilds the style through TfrxOverlayStyle. Create and AddObject
 * are also the building blocks of Clone, which recurses through the children.
 */
#include "platform/report/OVLReportComponents.h"

#include "platform/report/OVLReport.h"

#include <QHash>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TfrxReportComponent::TfrxReportComponent(QString AClassName) : FClassName(std::move(AClassName)) {}

TfrxReportComponent::~TfrxReportComponent() = default;

bool TfrxReportComponent::HasAttribute(QStringView AName) const {
  for (const auto& A : FAttributes)
    if (A.first == AName) return true;
  return false;
}

// A missing attribute and one stored as empty text both give an empty string here; HasAttribute
// tells them apart.
QString TfrxReportComponent::Attribute(QStringView AName) const {
  for (const auto& A : FAttributes)
    if (A.first == AName) return A.second;
  return {};
}

void TfrxReportComponent::SetAttribute(QStringView AName, const QString& AValue) {
  // Raised even when the new text equals the old, so a cached style is rebuilt after any write.
  ++FVersion;
  for (auto& A : FAttributes)
    if (A.first == AName) {
      // Replacing the value in place keeps the attribute's position; only a new name goes to the
      // end of the list.
      A.second = AValue;
      return;
    }
  FAttributes.append({AName.toString(), AValue});
}

void TfrxReportComponent::RemoveAttribute(QStringView AName) {
  ++FVersion;
  FAttributes.removeIf([&](const QPair<QString, QString>& A) { return A.first == AName; });
}

double TfrxReportComponent::DoubleAttribute(QStringView AName, double ADefault) const {
  for (const auto& A : FAttributes)
    if (A.first == AName) {
      bool Ok = false;
      // Files written under a Russian locale may carry a decimal comma.
      double Value = A.second.toDouble(&Ok);
      // The replacement works on a copy, so the stored spelling stays as it was. "12,5" fails the
      // first parse and reads as 12.5; "1,234.5" becomes "1.234.5", fails again and gives the
      // default.
      if (!Ok) Value = QString(A.second).replace(u',', u'.').toDouble(&Ok);
      return Ok ? Value : ADefault;
    }
  return ADefault;
}

// Whole numbers only: text such as "12.5" does not parse and gives ADefault.
int TfrxReportComponent::IntAttribute(QStringView AName, int ADefault) const {
  for (const auto& A : FAttributes)
    if (A.first == AName) {
      bool Ok = false;
      const int Value = A.second.toInt(&Ok);
      return Ok ? Value : ADefault;
    }
  return ADefault;
}

bool TfrxReportComponent::BoolAttribute(QStringView AName, bool ADefault) const {
  for (const auto& A : FAttributes)
    if (A.first == AName) {
      if (A.second.compare(u"True", Qt::CaseInsensitive) == 0 || A.second == u"1") return true;
      if (A.second.compare(u"False", Qt::CaseInsensitive) == 0 || A.second == u"0") return false;
      // Text that is neither form counts as missing, so the caller's default decides.
      return ADefault;
    }
  return ADefault;
}

void TfrxReportComponent::SetDoubleAttribute(QStringView AName, double AValue) {
  // NaN equals nothing, so stored text that does not parse never passes for AValue and is
  // overwritten. Stored "10,50" already means 10.5 and is left alone.
  if (HasAttribute(AName) && DoubleAttribute(AName, std::nan("")) == AValue) return;
  SetAttribute(AName, QString::number(AValue, 'g', 15));
}

void TfrxReportComponent::SetBoolAttribute(QStringView AName, bool AValue, bool ADefault) {
  // ADefault must be the default the matching getter uses, otherwise the skipped write would read
  // back as the other value.
  if (!HasAttribute(AName) && AValue == ADefault) return;
  // Passing the opposite value as default makes unreadable text compare unequal, so it gets
  // replaced, while "1" is kept when AValue is true.
  if (HasAttribute(AName) && BoolAttribute(AName, !AValue) == AValue) return;
  SetAttribute(AName, AValue ? u"True"_s : u"False"_s);
}

// Takes ownership and sets the parent link; AObject must not be null. The returned pointer stays
// valid when the vector grows, because the vector holds pointers and not the objects themselves.
TfrxReportComponent* TfrxReportComponent::AddObject(std::unique_ptr<TfrxReportComponent> AObject) {
  AObject->FParent = this;
  FObjects.push_back(std::move(AObject));
  return FObjects.back().get();
}

void TfrxReportComponent::InsertObject(int AIndex, std::unique_ptr<TfrxReportComponent> AObject) {
  AObject->FParent = this;
  // The index is clamped: -1 inserts at the front, and one past the size appends.
  FObjects.insert(FObjects.begin() + qBound(0, AIndex, int(FObjects.size())), std::move(AObject));
}

// Searches direct children only and hands ownership back to the caller; null when AObject is not
// among them.
std::unique_ptr<TfrxReportComponent> TfrxReportComponent::TakeObject(TfrxReportComponent* AObject) {
  for (auto It = FObjects.begin(); It != FObjects.end(); ++It)
    if (It->get() == AObject) {
      // Moved out before the erase, which would otherwise destroy the object.
      std::unique_ptr<TfrxReportComponent> Result = std::move(*It);
      FObjects.erase(It);
      Result->FParent = nullptr;
      return Result;
    }
  return nullptr;
}

// Appends to AList without clearing it, so several trees can be gathered in one list.
void TfrxReportComponent::CollectAll(std::vector<TfrxReportComponent*>& AList) {
  AList.push_back(this);
  for (const auto& O : FObjects) O->CollectAll(AList);
}

// Depth first, starting with this object, so the first of several equal names wins. The match is
// case-sensitive, and an empty name finds the first object without a name.
TfrxReportComponent* TfrxReportComponent::FindObject(const QString& AName) {
  if (Name() == AName) return this;
  for (const auto& O : FObjects)
    if (TfrxReportComponent* Found = O->FindObject(AName)) return Found;
  return nullptr;
}

// Climbs to the root of the tree; null when the root is not a TfrxReport, as with a detached
// object or a fresh clone.
TfrxReport* TfrxReportComponent::Report() const {
  const TfrxReportComponent* Top = this;
  while (Top->FParent) Top = Top->FParent;
  return dynamic_cast<TfrxReport*>(const_cast<TfrxReportComponent*>(Top));
}

std::unique_ptr<TfrxReportComponent> TfrxReportComponent::Clone() const {
  // Going through Create gives the copy the same C++ class, so casts on it work as on the source.
  // Members kept outside the attributes, such as a band's dataset pointer, start at their
  // defaults.
  std::unique_ptr<TfrxReportComponent> Copy = Create(FClassName);
  Copy->FAttributes = FAttributes;
  Copy->ElementText = ElementText;
  for (const auto& O : FObjects) Copy->AddObject(O->Clone());
  return Copy;
}

namespace {

// The name is unused because these classes pass their own to the base; the parameter is there to
// match the factory signature.
template <class T>
std::unique_ptr<TfrxReportComponent> Make(const QString&) {
  return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<TfrxReportComponent> TfrxReportComponent::Create(const QString& AClassName) {
  using TFactory = std::unique_ptr<TfrxReportComponent> (*)(const QString&);
  // Built once, on the first call. The lambdas capture nothing, so they convert to plain function
  // pointers.
  static const QHash<QString, TFactory> Factories = [] {
    QHash<QString, TFactory> F;
    F.insert(u"TfrxReportPage"_s, &Make<TfrxReportPage>);
    F.insert(u"TfrxDataPage"_s, &Make<TfrxDataPage>);
    F.insert(u"TfrxMemoView"_s, &Make<TfrxMemoView>);
    F.insert(u"TfrxLineView"_s, &Make<TfrxLineView>);
    F.insert(u"TfrxPictureView"_s, &Make<TfrxPictureView>);
    F.insert(u"TfrxCrossView"_s, &Make<TfrxCrossView>);
    F.insert(u"TfrxChartView"_s, &Make<TfrxChartView>);
    F.insert(u"TfrxChartSeries"_s, &Make<TfrxChartSeries>);
    F.insert(u"TfrxSeriesItem"_s, &Make<TfrxSeriesItem>);
    auto Band = [](const QString& AName) -> std::unique_ptr<TfrxReportComponent> {
      static const QHash<QString, TfrxBandKind> Kinds = {
          {u"TfrxReportTitle"_s, TfrxBandKind::ReportTitle},
          {u"TfrxPageHeader"_s, TfrxBandKind::PageHeader},
          {u"TfrxHeader"_s, TfrxBandKind::Header},
          {u"TfrxMasterData"_s, TfrxBandKind::MasterData},
          {u"TfrxDetailData"_s, TfrxBandKind::DetailData},
          {u"TfrxFooter"_s, TfrxBandKind::Footer},
          {u"TfrxReportSummary"_s, TfrxBandKind::ReportSummary},
          {u"TfrxPageFooter"_s, TfrxBandKind::PageFooter},
          {u"TfrxChild"_s, TfrxBandKind::Child},
          {u"TfrxGroupHeader"_s, TfrxBandKind::GroupHeader},
          {u"TfrxGroupFooter"_s, TfrxBandKind::GroupFooter}};
      return std::make_unique<TfrxBand>(AName, Kinds.value(AName, TfrxBandKind::Unknown));
    };
    // A band name has to be in this list and in Kinds: without this entry it would become a plain
    // component, without the other a band of kind Unknown.
    for (const QString& Name :
         {u"TfrxReportTitle"_s, u"TfrxPageHeader"_s, u"TfrxHeader"_s, u"TfrxMasterData"_s,
          u"TfrxDetailData"_s, u"TfrxFooter"_s, u"TfrxReportSummary"_s, u"TfrxPageFooter"_s, u"TfrxChild"_s,
          u"TfrxGroupHeader"_s, u"TfrxGroupFooter"_s})
      F.insert(Name, Band);
    return F;
  }();
  const auto It = Factories.constFind(AClassName);
  if (It != Factories.constEnd()) return It.value()(AClassName);
  // The unknown name is kept as the class name, so the element can still be identified by it.
  return std::make_unique<TfrxReportComponent>(AClassName);
}

QColor TfrxParseColor(const QString& AText, const QColor& ADefault) {
  static const QHash<QString, QColor> Named = {
      {u"clBlack"_s, QColor(0, 0, 0)},         {u"clWhite"_s, QColor(255, 255, 255)},
      {u"clRed"_s, QColor(255, 0, 0)},         {u"clGreen"_s, QColor(0, 128, 0)},
      {u"clLime"_s, QColor(0, 255, 0)},        {u"clBlue"_s, QColor(0, 0, 255)},
      {u"clNavy"_s, QColor(0, 0, 128)},        {u"clMaroon"_s, QColor(128, 0, 0)},
      {u"clYellow"_s, QColor(255, 255, 0)},    {u"clSilver"_s, QColor(192, 192, 192)},
      {u"clGray"_s, QColor(128, 128, 128)},    {u"clWindow"_s, QColor(255, 255, 255)},
      {u"clBtnFace"_s, QColor(240, 240, 240)}, {u"clWindowText"_s, QColor(0, 0, 0)}};
  if (AText.isEmpty()) return ADefault;
  // An invalid colour, which as a fill means no fill; this differs from empty text, which keeps
  // the default.
  if (AText == u"clNone") return {};
  const auto It = Named.constFind(AText);
  if (It != Named.constEnd()) return It.value();
  bool Ok = false;
  const qlonglong Value = AText.toLongLong(&Ok);
  // Unknown names and negative numbers fall back to the default. Otherwise the lowest byte is red:
  // 33023 is 0x0080FF, giving red 255, green 128, blue 0. Bits above the low 24 are ignored.
  if (!Ok || Value < 0) return ADefault;
  // Stored as 0x00BBGGRR.
  return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}

namespace {

enum class TStyleKey {
  FontName,
  FontHeight,
  FontStyle,
  FontColor,
  Color,
  HAlign,
  VAlign,
  WordWrap,
  FrameTyp,
  FrameWidth,
  FrameColor,
  Rotation,
  Indent
};

// One table serves both the overlay and TfrxIsStyleAttribute. A new style attribute needs an enum
// value, an entry here and a case in TfrxOverlayStyle.
const QHash<QString, TStyleKey>& StyleKeys() {
  static const QHash<QString, TStyleKey> Keys = {{u"Font.Name"_s, TStyleKey::FontName},
                                                 {u"Font.Height"_s, TStyleKey::FontHeight},
                                                 {u"Font.Style"_s, TStyleKey::FontStyle},
                                                 {u"Font.Color"_s, TStyleKey::FontColor},
                                                 {u"Color"_s, TStyleKey::Color},
                                                 {u"HAlign"_s, TStyleKey::HAlign},
                                                 {u"VAlign"_s, TStyleKey::VAlign},
                                                 {u"WordWrap"_s, TStyleKey::WordWrap},
                                                 {u"Frame.Typ"_s, TStyleKey::FrameTyp},
                                                 {u"Frame.Width"_s, TStyleKey::FrameWidth},
                                                 {u"Frame.Color"_s, TStyleKey::FrameColor},
                                                 {u"Rotation"_s, TStyleKey::Rotation},
                                                 {u"Indent"_s, TStyleKey::Indent}};
  return Keys;
}

// Accepts a decimal comma as DoubleAttribute does, but works on text already taken from the list.
double ToDouble(const QString& AText, double ADefault) {
  bool Ok = false;
  double Value = AText.toDouble(&Ok);
  if (!Ok) Value = QString(AText).replace(u',', u'.').toDouble(&Ok);
  return Ok ? Value : ADefault;
}

}  // namespace

bool TfrxIsStyleAttribute(QStringView AName) { return StyleKeys().contains(AName.toString()); }

// Changes only the fields whose attributes are present, so calls can be layered on one style. When
// a name repeats, the later entry wins.
void TfrxOverlayStyle(TfrxViewStyle& AStyle, const QList<QPair<QString, QString>>& AAttributes,
                      QStringView APrefix) {
  for (const auto& [Name, Value] : AAttributes) {
    if (!Name.startsWith(APrefix)) continue;
    // With prefix "RowHeader.", "RowHeader.Font.Name" is looked up as "Font.Name". With an empty
    // prefix the full name is looked up, finds no key and is skipped.
    const auto Key = StyleKeys().constFind(Name.mid(APrefix.size()));
    if (Key == StyleKeys().constEnd()) continue;
    switch (Key.value()) {
      case TStyleKey::FontName:
        AStyle.Font.setFamily(Value);
        break;
      case TStyleKey::FontHeight:
        // The sign is dropped, so -13 and 13 both give 13 pixels. The minimum of 1 is needed
        // because QFont does not accept a pixel size of zero.
        AStyle.Font.setPixelSize(qMax(1, std::abs(int(ToDouble(Value, -13)))));
        break;
      case TStyleKey::FontStyle: {
        // A bit set: 1 bold, 2 italic, 4 underline, 8 strikeout, so 3 is bold italic. All four are
        // assigned, which also clears flags left by an earlier layer.
        const int FontStyle = int(ToDouble(Value, 0));
        AStyle.Font.setBold(FontStyle & 1);
        AStyle.Font.setItalic(FontStyle & 2);
        AStyle.Font.setUnderline(FontStyle & 4);
        AStyle.Font.setStrikeOut(FontStyle & 8);
        break;
      }
      case TStyleKey::FontColor:
        // The current colour is the fallback, so unreadable text leaves the earlier layer's colour
        // in place.
        AStyle.FontColor = TfrxParseColor(Value, AStyle.FontColor);
        break;
      case TStyleKey::Color:
        AStyle.FillColor = TfrxParseColor(Value, AStyle.FillColor);
        break;
      case TStyleKey::HAlign:
        // Only the horizontal bits are replaced; the mask keeps the vertical ones, so HAlign and
        // VAlign may come in either order. Unknown text means left.
        AStyle.Alignment =
            (AStyle.Alignment & Qt::AlignVertical_Mask) | (Value == u"haRight"    ? Qt::AlignRight
                                                           : Value == u"haCenter" ? Qt::AlignHCenter
                                                           : Value == u"haBlock"  ? Qt::AlignJustify
                                                                                  : Qt::AlignLeft);
        break;
      case TStyleKey::VAlign:
        AStyle.Alignment =
            (AStyle.Alignment & Qt::AlignHorizontal_Mask) | (Value == u"vaBottom"   ? Qt::AlignBottom
                                                             : Value == u"vaCenter" ? Qt::AlignVCenter
                                                                                    : Qt::AlignTop);
        break;
      case TStyleKey::WordWrap:
        AStyle.WordWrap = Value.compare(u"False", Qt::CaseInsensitive) != 0 && Value != u"0";
        break;
      case TStyleKey::FrameTyp:
        // The mask keeps the four TfrxFrameSide flags: 5 is left plus top.
        AStyle.FrameSides = int(ToDouble(Value, 0)) & 15;
        break;
      case TStyleKey::FrameWidth:
        AStyle.FrameWidth = ToDouble(Value, 1);
        break;
      case TStyleKey::FrameColor:
        AStyle.FrameColor = TfrxParseColor(Value, AStyle.FrameColor);
        break;
      case TStyleKey::Rotation:
        // Any angle other than 90 is drawn unrotated, so 270 becomes 0.
        AStyle.Rotation = int(ToDouble(Value, 0)) == 90 ? 90 : 0;
        break;
      case TStyleKey::Indent:
        AStyle.Indent = std::max(0.0, ToDouble(Value, 0));
        break;
    }
  }
}

std::shared_ptr<const TfrxViewStyle> TfrxView::Style() const {
  if (FStyle && FStyleVersion == Version()) return FStyle;
  // A new object is built instead of editing the cached one, so callers still holding the earlier
  // style see no change.
  auto S = std::make_shared<TfrxViewStyle>();
  // The base font has to be set before the overlay, which would otherwise have its family and size
  // overwritten.
  S->Font.setFamily(u"Arial"_s);
  S->Font.setPixelSize(13);
  TfrxOverlayStyle(*S, Attributes());
  FStyle = std::move(S);
  FStyleVersion = Version();
  return FStyle;
}
