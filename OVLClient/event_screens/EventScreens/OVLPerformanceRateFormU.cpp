/*
 * Builds one frame per listed rate when the page is constructed and leaves the numbers for later:
 * fixed texts are set once, while the value labels stay empty until UpdateUI calls UpdateValue on
 * the frames. Each frame owns the rate object it creates from its class entry. Mouse and key
 * events on the link label reach the frame through an event filter, which flips the one flag that
 * decides whether the formula and the legend show.
 */
#include "EventScreens/OVLPerformanceRateFormU.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TPerformanceRateForm, TCustomPageForm)

namespace {

// The label belongs to AnOwner through Qt parenting. Plain text keeps characters of the rate texts
// from being read as markup, and word wrap lets long descriptions and legends follow the page
// width.
QLabel* NewLabel(QWidget* AnOwner, const QString& AName, int APixelSize, bool ABold) {
  auto* label = new QLabel(AnOwner);
  label->setObjectName(AName);
  QFont font = label->font();
  font.setPixelSize(APixelSize);
  font.setBold(ABold);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The rates break their lines with "\r"; a label breaks at "\n".
QString Shown(const QString& AText) {
  QString text = AText;
  return text.replace(u'\r', u'\n');
}

}  // namespace

TOVLPerformanceRateItem::TOVLPerformanceRateItem(QWidget* AnOwner, const TRateClass& ARateClass)
    : QFrame(AnOwner), FRate(ARateClass.Create()) {
  lblRateDescription = NewLabel(this, u"lblRateDescription"_s, 13, true);
  lblRateValue = NewLabel(this, u"lblRateValue"_s, 19, true);
  lblShowLegend = NewLabel(this, u"lblShowLegend"_s, 13, false);
  QFont link = lblShowLegend->font();
  link.setUnderline(true);
  lblShowLegend->setFont(link);
  lblShowLegend->setCursor(Qt::PointingHandCursor);
  lblShowLegend->setText(u"Показать описание"_s);
  lblShowLegend->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Must come after the interaction flags, because QLabel's setter for them can replace the focus
  // policy. Strong focus lets Tab reach the label, without which the key branch of eventFilter
  // would not fire.
  lblShowLegend->setFocusPolicy(Qt::StrongFocus);
  lblShowLegend->installEventFilter(this);
  lblFormula = NewLabel(this, u"lblFormula"_s, 19, true);
  lblLegend = NewLabel(this, u"lblLegend"_s, 13, false);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);

  lblRateDescription->setText(Shown(FRate->GetDescription()));
  lblFormula->setText(Shown(FRate->GetFormula()));
  lblLegend->setText(Shown(FRate->GetLegend()));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->setSpacing(4);
  layout->addWidget(lblRateDescription);
  layout->addWidget(lblRateValue);
  layout->addWidget(lblShowLegend, 0, Qt::AlignLeft);
  layout->addSpacing(13);
  layout->addWidget(lblFormula);
  layout->addSpacing(6);
  layout->addWidget(lblLegend);
  layout->addSpacing(10);
  layout->addWidget(bevel);
  // FLegendShowing is still false here, so this first call hides the formula and the legend.
  UpdateHeight();
}

TOVLPerformanceRateItem::~TOVLPerformanceRateItem() = default;

// Recomputes the rate from the cards in memory. An opened legend stays open, since the flag is not
// touched.
void TOVLPerformanceRateItem::UpdateValue() {
  lblRateValue->setText(Shown(FRate->GetValue()));
  UpdateHeight();
}

void TOVLPerformanceRateItem::lblShowLegendClick() {
  FLegendShowing = !FLegendShowing;
  lblShowLegend->setText(FLegendShowing ? u"Скрыть описание"_s : u"Показать описание"_s);
  UpdateHeight();
}

void TOVLPerformanceRateItem::UpdateHeight() {
  // The formula and the legend are cut off while the legend is hidden.
  lblFormula->setVisible(FLegendShowing);
  lblLegend->setVisible(FLegendShowing);
}

// Returning true consumes the event once the legend has been toggled. Everything else, the label's
// paint and focus events included, goes on to the base class.
bool TOVLPerformanceRateItem::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AWatched == lblShowLegend) {
    const bool click = AnEvent->type() == QEvent::MouseButtonRelease;
    const bool key =
        AnEvent->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(AnEvent)->key() == Qt::Key_Space ||
                                                static_cast<QKeyEvent*>(AnEvent)->key() == Qt::Key_Return ||
                                                static_cast<QKeyEvent*>(AnEvent)->key() == Qt::Key_Enter);
    if (click || key) {
      lblShowLegendClick();
      return true;
    }
  }
  return QFrame::eventFilter(AWatched, AnEvent);
}

QString TPerformanceRateForm::GetName() { return u"Показатели работы VOR"_s; }

QString TPerformanceRateForm::ResourceID() { return u"IDB_PERFORMANCE_RATE_PAGE_32X32"_s; }

TPerformanceRateForm::TPerformanceRateForm(QWidget* AParent) : TCustomPageForm(AParent) {
  sbxRates = new QScrollArea(this);
  sbxRates->setObjectName(u"sbxRates"_s);
  sbxRates->setWidgetResizable(true);
  auto* rates = new QWidget(sbxRates);
  auto* ratesLayout = new QVBoxLayout(rates);
  ratesLayout->setContentsMargins(0, 0, 0, 0);
  ratesLayout->setSpacing(0);
  TOVLPerformanceRate* list = OVLPerformanceRate();
  for (int i = 0; i < list->GetPerformanceRateCount(); ++i) {
    // The frame is a child of the rates widget, which deletes it; FRateFrames only points to it.
    auto* frame = new TOVLPerformanceRateItem(rates, *list->GetPerformanceRate(i));
    frame->setObjectName(u"Rate%1"_s.arg(i));
    ratesLayout->addWidget(frame);
    FRateFrames.push_back(frame);
  }
  // Takes up the spare height, so that a short list stays at the top instead of being spread out.
  ratesLayout->addStretch(1);
  // The scroll area takes ownership here. The layout has to be set on the widget before this call,
  // as Qt requires for the content to show.
  sbxRates->setWidget(rates);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sbxRates);
}

// Each frame's value makes its own walk of the cards, so the cost grows with the number of rates
// times the number of cards.
void TPerformanceRateForm::UpdateUI() {
  TCustomPageForm::UpdateUI();
  for (TOVLPerformanceRateItem* frame : FRateFrames) frame->UpdateValue();
}
