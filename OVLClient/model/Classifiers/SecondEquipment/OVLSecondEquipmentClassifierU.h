#pragma once

// Device functions: one relay protection or automation function carried by one device. (The class
// names are historical: TOVLSecondEquipment is the function, TOVLSecondEquipmentPanel the device,
// TOVLSecondEquipmentType a complex of devices.) The short name is derived, never typed:
//
//   function->SetSecondEquipmentName(standardFunction);   // short name "ДЗ"
//   function->SetSecondEquipmentPanel(device);             // short name "ШЭ-1 К1 (ШЭ2607)"
//   function->GetShortName();                              // "ДЗ ШЭ-1 К1 (ШЭ2607)"
//   function->GetCode();                                   // "ШЭ-1 К1 (ШЭ2607)/РЗ.ДЗ ШЭ-1 К1 (ШЭ2607)"
//
// Both lists refer to items of other books and own nothing. Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/ManagementTypeU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/DateTimeU.h"
#include "Common/OVLRarePartU.h"

#include <QString>

#include <functional>

class TOVLEnergyObject;
class TOVLSecondEquipmentName;
class TOVLTransmissionMedium;

class TOVLSecondEquipment final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TOVLSecondEquipment)
 public:
  using TPrimaryEquipmentList = TOVLBaseItemList<TOVLPrimaryEquipment>;
  using TIdlePeriodList = TOVLBaseItemList<TOVLIdlePeriod>;

  // The GUID-named copy, the values and both lists, the device and the standard function; the energy
  // object chosen on the screen is not copied.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names (with the derived short name), GUID, pair flag, primary equipment regardless of order, dates.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // A non-blank short name, a standard function, a device and at least one primary equipment.
  bool IsRequiredFieldFilling() const override;
  // EBaseClassifierItem for the first missing of device, standard function, primary equipment.
  void Validate() override;
  // The row and the primary-equipment link rows, in one transaction.
  void Save() override;
  QString GetItemName() const override;
  // The standard function's and the device's short names joined by a blank, trimmed.
  QString GetShortName() const override;
  // The diagnostic text "SecondEquipment: ID = ...".
  QString ToString() const;

  bool GetIsPairEquipment() const { return FIsPairEquipment; }
  void SetIsPairEquipment(bool AValue) { FIsPairEquipment = AValue; }
  TOVLSecondEquipmentPanel* GetSecondEquipmentPanel() const { return FSecondEquipmentPanel; }
  void SetSecondEquipmentPanel(TOVLSecondEquipmentPanel* AValue) { FSecondEquipmentPanel = AValue; }
  TOVLSecondEquipmentName* GetSecondEquipmentName() const { return FSecondEquipmentName; }
  void SetSecondEquipmentName(TOVLSecondEquipmentName* AValue) { FSecondEquipmentName = AValue; }
  TOVLTransmissionMedium* GetTransmissionMedium() const { return FRare->TransmissionMedium; }
  void SetTransmissionMedium(TOVLTransmissionMedium* AValue) {
    FRare.Set(&TRare::TransmissionMedium, AValue);
  }
  const QString& GetFrequencyValue() const { return FRare->FrequencyValue; }
  void SetFrequencyValue(const QString& AValue) { FRare.Set(&TRare::FrequencyValue, AValue); }
  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  TDateTime GetStopDate() const { return FRare->StopDate; }
  void SetStopDate(TDateTime AValue) { FRare.Set(&TRare::StopDate, AValue); }
  // The energy object chosen on the editing screen; not stored.
  TOVLEnergyObject* GetSeletedEnergyObject() const { return FRare->SelectedEnergyObject; }
  void SetSeletedEnergyObject(TOVLEnergyObject* AValue) { FRare.Set(&TRare::SelectedEnergyObject, AValue); }

  TPrimaryEquipmentList& GetPrimaryEquipments() { return FPrimaryEquipments; }
  const TPrimaryEquipmentList& GetPrimaryEquipments() const { return FPrimaryEquipments; }
  TIdlePeriodList& GetIdlePeriods() { return FRare.Edit().IdlePeriods; }
  const TIdlePeriodList& GetIdlePeriods() const { return FRare->IdlePeriods; }
  // Without duplicates; a missing item is ignored.
  void AddPrimaryEquipment(TOVLPrimaryEquipment* AValue);
  int GetPrimaryEquipmentItemCount() const { return FPrimaryEquipments.GetCount(); }
  // EArgumentOutOfRangeException outside the list.
  TOVLPrimaryEquipment* GetPrimaryEquipmentItems(int AIndex) const;
  QString GetPrimaryEquipmentItemsAsString() const;

  // Display readers.
  QString GetSecondEquipmentNameShortName() const;   // or "Не определено"
  QString GetSecondEquipmentPanelShortName() const;  // or "Не определено"
  QString GetPanelNameShortName() const;             // "-" without device or factory name
  QString GetExecutionShortName()
      const;  // "-" without device or factory name, "Не определено" without execution
  QString GetRegistrationGroupShortName()
      const;  // "-" without standard function, "Не определено" without group
  QString GetStartDateAsString() const;  // short date text, empty for 0
  QString GetStopDateAsString() const;

  // True when one of its primary equipment stands on more than one energy object.
  bool GetCanHavePairEquipment() const;
  // In service now: no stop date, or the current time strictly before it.
  bool IsMounted() const;
  // In service today: false when a stop date is set and not after today; else true when no start date is
  // set or the start date is not after today.
  bool IsMountedEx() const;
  // Device short name or "-", "/", the registration group short name or "-", ".", the short name.
  QString GetCode() const;

 private:
  bool FIsPairEquipment = false;
  TOVLSecondEquipmentPanel* FSecondEquipmentPanel = nullptr;
  TPrimaryEquipmentList FPrimaryEquipments;
  TOVLSecondEquipmentName* FSecondEquipmentName = nullptr;
  TDateTime FStartDate;
  // What few functions have: idle periods, a transmission medium, a frequency, a stop date.
  struct TRare {
    TIdlePeriodList IdlePeriods;
    TOVLEnergyObject* SelectedEnergyObject = nullptr;
    TOVLTransmissionMedium* TransmissionMedium = nullptr;
    QString FrequencyValue;
    TDateTime StopDate;
  };
  TOVLRarePart<TRare> FRare;
};

class TOVLSecondEquipments final : public TOVLClassifierOf<TOVLSecondEquipment, TBaseNameClassifier> {
  OVL_CLASS(TOVLSecondEquipments)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The ordinary read, then the idle-period book anew and each function's idle periods refilled.
  void Read() override;
  // "SecondEquipments: ItemCount = n" and a line break, then each function's text and a line break.
  QString ToString() const;
  void UpdateItemIdlePeriods();
};

// The display pattern of the readers above: "-" for a missing item, else AGetter of it (required).
class TBaseClassifierItemHelper final {
 public:
  template <class T>
  static QString GetDisplayString(const T* AItem, const std::function<QString(const T*)>& AGetter) {
    return AItem ? AGetter(AItem) : QStringLiteral("-");
  }
};

// How an organisation relates to a function's device; false for a function without a device. Both
// arguments are required (EConvertError otherwise).
bool OVLIsDispatchersManagement(const TBaseClassifierItem* ASecondEquipment,
                                const TBaseClassifierItem* AOrganization);
bool OVLIsTechnologyManagement(const TBaseClassifierItem* ASecondEquipment,
                               const TBaseClassifierItem* AOrganization);
bool OVLIsDispatchersAuthority(const TBaseClassifierItem* ASecondEquipment,
                               const TBaseClassifierItem* AOrganization);
bool OVLIsTechnologicalAuthority(const TBaseClassifierItem* ASecondEquipment,
                                 const TBaseClassifierItem* AOrganization);
