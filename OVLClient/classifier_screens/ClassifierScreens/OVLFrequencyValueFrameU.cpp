/*
 * Keeps a transmission medium and a channel frequency in step in one row of two controls. A typed
 * frequency selects the HF medium, and a medium picked by the user clears the frequency. The flag
 * FCanChange separates the two sources of change: TQuietChange switches it off while code sets a
 * value, so the handlers return early and ValueChanged is not emitted. The two static functions
 * judge a text on its own and need no widget.
 */
#include "ClassifierScreens/OVLFrequencyValueFrameU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

// The medium a typed frequency implies.
TOVLTransmissionMedium* HFMedium() {
  // Gives null when the book is absent or holds no medium with exactly this short name; of several
  // matches the first is taken.
  auto* book = ClassifiersController()->Get<TOVLTransmissionMediums>();
  if (!book) return nullptr;
  const QList<TBaseClassifierItem*> found = book->FindByShortName(u"ВЧ связь"_s, TShortNameComparison::Exact);
  return found.isEmpty() ? nullptr : static_cast<TOVLTransmissionMedium*>(found.first());
}

// Keeps the can-change flag off while a value comes from code.
struct TQuietChange {
  // Saves the old flag instead of setting true at the end, so an inner guard does not switch
  // changes back on while an outer one is alive.
  explicit TQuietChange(bool& AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = false; }
  ~TQuietChange() { FFlag = FOld; }
  bool& FFlag;
  bool FOld;
};

}  // namespace

TframeFrequencyValue::TframeFrequencyValue(QWidget* AParent) : QWidget(AParent) {
  setObjectName(u"frameFrequencyValue"_s);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pedTransmissionMedium = OVLNewPopupEdit(this, u"pedTransmissionMedium"_s);
  edtFrequency = OVLNewLineEdit(this, u"edtFrequency"_s);
  edtFrequency->setPlaceholderText(u"Частота ВЧ канала"_s);
  // Takes digits with at most one slash between them, such as 64/128. A second slash or a letter
  // is rejected, which raises inputRejected and the beep below.
  edtFrequency->setValidator(
      new QRegularExpressionValidator(QRegularExpression(u"(\\d)+([\\/])?(\\d)+?"_s), edtFrequency));
  layout->addWidget(pedTransmissionMedium, 1);
  layout->addWidget(edtFrequency, 1);
  FMediumPopup =
      OVLAttachPopup(new TOVLPopupGrid(this, TOVLTransmissionMediums::ClassInfo(),
                                       OVLIsRequirementFieldFilling, true, OVLSimpleComparison, false, false),
                     pedTransmissionMedium);
  FMediumPopup->SetOnChange([this](TOVLPopup*) { MediumChanged(); });
  connect(edtFrequency, &QLineEdit::textEdited, this, &TframeFrequencyValue::FrequencyEdited);
  connect(edtFrequency, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

// Runs before the QWidget base deletes the child edits, so the popup goes while the edit it is
// attached to still exists.
TframeFrequencyValue::~TframeFrequencyValue() { OVLFreePopups({FMediumPopup}); }

void TframeFrequencyValue::SetTransmissionMedium(TOVLTransmissionMedium* AnItem) {
  TQuietChange quiet(FCanChange);
  OVLLoadPopup(FMediumPopup, AnItem);
}

TOVLTransmissionMedium* TframeFrequencyValue::GetTransmissionMedium() const {
  return ObjectCast<TOVLTransmissionMedium>(FMediumPopup->GetSelectedItem());
}

void TframeFrequencyValue::SetFrequencyValue(const QString& AValue) {
  TQuietChange quiet(FCanChange);
  edtFrequency->setText(AValue);
}

QString TframeFrequencyValue::GetFrequencyValue() const { return edtFrequency->text(); }

void TframeFrequencyValue::UpdateEnabledState(bool AnEnabled) {
  pedTransmissionMedium->setEnabled(AnEnabled);
  edtFrequency->setEnabled(AnEnabled);
}

void TframeFrequencyValue::MediumChanged() {
  if (!FCanChange) return;
  {
    // The inner block ends the quiet state before ValueChanged, so its handlers find the flag on
    // again.
    TQuietChange quiet(FCanChange);
    edtFrequency->clear();
  }
  emit ValueChanged();
}

void TframeFrequencyValue::FrequencyEdited() {
  if (!FCanChange) return;
  if (!edtFrequency->text().isEmpty()) {
    TQuietChange quiet(FCanChange);
    OVLLoadPopup(FMediumPopup, HFMedium());
  }
  emit ValueChanged();
}

bool TframeFrequencyValue::ValidateFrequency(const QString& AValue) {
  if (AValue.isEmpty()) return true;
  // "64/130" gives 64 and 130; 130 % 4 is 2, so it is refused. A lone "/" leaves one empty part,
  // which toInt cannot read, and is refused too.
  QStringList parts = AValue.split(u'/');
  // "64/" is still being typed: the empty last part does not count.
  if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
  for (const QString& part : parts) {
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok || value % 4 != 0) return false;
  }
  return true;
}

bool TframeFrequencyValue::IsFrequencyTooLarge(const QString& AValue) {
  const QStringList parts = AValue.split(u'/');
  for (const QString& part : parts) {
    bool digits = !part.isEmpty();
    for (const QChar c : part) digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    part.toInt(&ok);
    // Digits that toInt cannot read mean overflow: 4294967296 is above 2147483647 and is reported,
    // whereas "6a" fails the digit test and is not.
    if (digits && !ok) return true;
  }
  return false;
}
