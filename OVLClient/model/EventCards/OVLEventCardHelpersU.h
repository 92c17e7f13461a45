#pragma once

// What an estimated card of any kind is about: its function, device, standard function, energy object and
// the items behind them. A device card answers through the function cards of its device in its event
// card, a complex card through the device cards of its complex.
//
//   TOVLSecondEquipmentPanel* device = nullptr;
//   if (TOVLEstimatedCardHelpers::TryGetSecondEquipment(card, device)) ...
//   TOVLExecution* execution = TOVLEstimatedCardHelpers::GetExecution(card);   // nullptr when the chain
//   breaks
//
// Each TryGet answers false and a null item when a link of the chain is missing.

class TOVLBaseEstimatedCard;
class TOVLSecondEquipment;
class TOVLSecondEquipmentPanel;
class TOVLSecondEquipmentName;
class TOVLEnergyObject;
class TOVLPanelName;
class TOVLExecution;
class TOVLRegistrationGroup;
class TOVLEnergyObjectType;

class TOVLEstimatedCardHelpers final {
 public:
  TOVLEstimatedCardHelpers() = delete;

  static bool TryGetFunction(const TOVLBaseEstimatedCard* ACard, TOVLSecondEquipment*& AFunction);
  static TOVLSecondEquipment* GetFunction(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetSecondEquipment(const TOVLBaseEstimatedCard* ACard,
                                    TOVLSecondEquipmentPanel*& ASecondEquipment);
  static TOVLSecondEquipmentPanel* GetSecondEquipment(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetFunctionName(const TOVLBaseEstimatedCard* ACard, TOVLSecondEquipmentName*& AFunctionName);
  static TOVLSecondEquipmentName* GetFunctionName(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetEnergyObject(const TOVLBaseEstimatedCard* ACard, TOVLEnergyObject*& AnEnergyObject);
  static TOVLEnergyObject* GetEnergyObject(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetPanelName(const TOVLBaseEstimatedCard* ACard, TOVLPanelName*& APanelName);
  static bool TryGetExecution(const TOVLBaseEstimatedCard* ACard, TOVLExecution*& AnExecution);
  static TOVLExecution* GetExecution(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetRegistrationGroup(const TOVLBaseEstimatedCard* ACard,
                                      TOVLRegistrationGroup*& ARegistrationGroup);
  static TOVLRegistrationGroup* GetRegistrationGroup(const TOVLBaseEstimatedCard* ACard);
  static bool TryGetEnergyObjectType(const TOVLBaseEstimatedCard* ACard,
                                     TOVLEnergyObjectType*& AnEnergyObjectType);
  static TOVLEnergyObjectType* GetEnergyObjectType(const TOVLBaseEstimatedCard* ACard);
};
