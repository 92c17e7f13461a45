#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QLineEdit>

#include <cmath>

QLineEdit* OVLNewLineEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new QLineEdit(AParent);
  edit->setObjectName(AName);
  return edit;
}

TOVLPopupEdit* OVLNewPopupEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new TOVLPopupEdit(AParent);
  edit->setObjectName(AName);
  return edit;
}

TOVLPopup* OVLAttachPopup(TOVLPopup* APopup, TOVLPopupEdit* AnEdit) {
  APopup->AttachToPopupEdit(AnEdit);
  return APopup;
}

void OVLLoadPopup(TOVLPopup* APopup, TBaseClassifierItem* AnItem) {
  APopup->UpdateControlNoChange();
  const TOVLPopup::TChangeHandler handler = APopup->OnChange();
  APopup->SetOnChange({});
  APopup->SetSelectedItem(AnItem);
  APopup->SetOnChange(handler);
}

int OVLVoltageWholePartComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  auto wholePart = [](const TBaseClassifierItem* AnItem) {
    const auto* voltage = ObjectCast<TOVLVoltageClassifierItem>(AnItem);
    return voltage ? std::trunc(voltage->GetVoltageValue()) : 0.0;
  };
  const double left = wholePart(ALeft);
  const double right = wholePart(ARight);
  return left < right ? -1 : (left > right ? 1 : 0);
}
