/*
 * Installs one event filter on the application, which sees the events of every widget before the
 * widget does. Polish, sent before a widget is first shown, is used to adjust focus policies and
 * length limits; Wheel is redirected when its target lacks the focus.
 */
#include "platform/widgets/OVLFieldRules.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <limits>

namespace {

// An edit given exactly this limit cannot be told from an untouched one and is widened too.
constexpr int KQtDefaultMaxLength = 32767;

bool IsGuarded(const QObject* AnObject) {
  // Date and time edits are covered as well, since they derive from QAbstractSpinBox.
  return qobject_cast<const QComboBox*>(AnObject) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(AnObject) != nullptr;
}

// The wheel goes to the nearest scroll area holding AControl, as if it had been turned over its viewport.
void ScrollHolder(QWidget* AControl, const QWheelEvent& AWheel) {
  for (QWidget* holder = AControl->parentWidget(); holder; holder = holder->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(holder);
    if (!area) continue;
    QWidget* viewport = area->viewport();
    const QPointF global = AWheel.globalPosition();
    // Only the position is recalculated, for the viewport's coordinates. The copy passes through
    // the same filter again but is not redirected twice, as a viewport is not a guarded control.
    QWheelEvent forwarded(viewport->mapFromGlobal(global), global, AWheel.pixelDelta(), AWheel.angleDelta(),
                          AWheel.buttons(), AWheel.modifiers(), AWheel.phase(), AWheel.inverted(),
                          AWheel.source(), AWheel.pointingDevice());
    QApplication::sendEvent(viewport, &forwarded);
    return;
  }
}

class TFieldRules final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override {
    if (AnEvent->type() == QEvent::Polish && IsGuarded(AWatched)) {
      // Wheel focus would hand the control the focus before the wheel reaches it.
      auto* widget = static_cast<QWidget*>(AWatched);
      if (widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
    } else if (AnEvent->type() == QEvent::Polish) {
      if (auto* edit = qobject_cast<QLineEdit*>(AWatched); edit && edit->maxLength() == KQtDefaultMaxLength)
        edit->setMaxLength(std::numeric_limits<int>::max());
    } else if (AnEvent->type() == QEvent::Wheel && IsGuarded(AWatched) &&
               !static_cast<QWidget*>(AWatched)->hasFocus()) {
      ScrollHolder(static_cast<QWidget*>(AWatched), *static_cast<QWheelEvent*>(AnEvent));
      // The wheel is consumed even if no scroll area was found, so the unfocused control keeps its
      // value.
      return true;
    }
    return QObject::eventFilter(AWatched, AnEvent);
  }
};

}  // namespace

void OVLInstallFieldRules(QApplication& AnApplication) {
  static const char* const KInstalled = "ovlFieldRules";
  // A second filter would forward each wheel again, so the mark on the application makes further
  // calls do nothing.
  if (AnApplication.property(KInstalled).toBool()) return;
  AnApplication.setProperty(KInstalled, true);
  AnApplication.installEventFilter(new TFieldRules(&AnApplication));
}
