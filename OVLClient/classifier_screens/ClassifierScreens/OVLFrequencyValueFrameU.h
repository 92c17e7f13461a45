#pragma once

// The transmission medium and the HF channel frequency of a device function, in one row. Typing a
// frequency chooses the medium "ВЧ связь"; choosing another medium empties the frequency. Values set
// from code raise nothing.
//
//   frame->SetTransmissionMedium(function->GetTransmissionMedium());
//   frame->SetFrequencyValue(function->GetFrequencyValue());
//   if (!frame->Validate()) ... "Частота должна быть кратна 4 (...)." ...
//
// Window thread only.

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class TOVLPopup;
class TOVLPopupEdit;
class TOVLTransmissionMedium;

class TframeFrequencyValue final : public QWidget {
  Q_OBJECT
 public:
  explicit TframeFrequencyValue(QWidget* AParent = nullptr);
  ~TframeFrequencyValue() override;

  void SetTransmissionMedium(TOVLTransmissionMedium* AnItem);
  TOVLTransmissionMedium* GetTransmissionMedium() const;
  void SetFrequencyValue(const QString& AValue);
  QString GetFrequencyValue() const;
  void UpdateEnabledState(bool AnEnabled);
  // Empty, or numbers separated by "/" that are all multiples of 4.
  bool Validate() const { return ValidateFrequency(GetFrequencyValue()); }
  static bool ValidateFrequency(const QString& AValue);
  // Some number of the text does not fit an integer: it is refused as too large, whatever its digits.
  static bool IsFrequencyTooLarge(const QString& AValue);

  TOVLPopupEdit* MediumEdit() const { return pedTransmissionMedium; }
  QLineEdit* FrequencyEdit() const { return edtFrequency; }
  TOVLPopup* MediumPopup() const { return FMediumPopup; }

 signals:
  // The user changed the medium or the frequency.
  void ValueChanged();

 private:
  void MediumChanged();
  void FrequencyEdited();

  TOVLPopupEdit* pedTransmissionMedium;
  QLineEdit* edtFrequency;
  TOVLPopup* FMediumPopup;
  bool FCanChange = true;
};
