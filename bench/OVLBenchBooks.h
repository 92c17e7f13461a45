#pragma once

// The fixed reference books of a generated installation, as a grid company keeps them: the codes the
// reports and forms count (estimations, registration groups, standard functions, staff culpabilities,
// technical reasons, short-circuit forms and places, voltages), each with its full name. Indexes into
// these lists are the rows' IDs less one; a parent is given as the index of an earlier row.
//
//   for (const TBenchCode& code : OVLBenchEstimations()) ... code.Identifier ...

#include <QList>
#include <QString>

struct TBenchCode {
  QString Identifier;
  QString Name;
  int Parent = -1;  // index of the parent row, -1 at a root
  bool Actual = true;
};

// The registration group a standard function belongs to, and what the generator does with it.
enum class TBenchFunctionKind {
  Protection,   // relay protection: right, false, excessive, failure
  Reclosing,    // АПВ: successful or not
  Transfer,     // АВР
  Emergency,    // emergency and frequency automation: control-action volume in MW
  Regulation,   // regime automation
  Recording,    // РАС, СМПР, ОМП
  Transmission  // УПАСК channels
};

struct TBenchFunctionName {
  QString Identifier;
  QString Name;
  QString RegistrationGroup;  // identifier in OVLBenchRegistrationGroups()
  TBenchFunctionKind Kind;
  QString Medium;  // identifier of the transmission medium the function works over, empty for none
};

const QList<TBenchCode>& OVLBenchOrganizationTypes();
const QList<TBenchCode>& OVLBenchEnergyObjectTypes();
const QList<TBenchCode>& OVLBenchEquipmentGroups();
const QList<TBenchCode>& OVLBenchExecutions();
const QList<TBenchCode>& OVLBenchRegistrationGroups();
const QList<TBenchFunctionName>& OVLBenchFunctionNames();
const QList<TBenchCode>& OVLBenchTransmissionMediums();
const QList<TBenchCode>& OVLBenchTechnologicalAccountings();
const QList<TBenchCode>& OVLBenchEstimations();
const QList<TBenchCode>& OVLBenchStaffCulpabilities();
const QList<TBenchCode>& OVLBenchStaffCategories();
const QList<TBenchCode>& OVLBenchTechnicalReasons();
const QList<TBenchCode>& OVLBenchShortCircuitForms();
const QList<TBenchCode>& OVLBenchShortCircuitPlaces();
// Voltage classes in kV, ascending.
const QList<double>& OVLBenchVoltages();

// Index of the row with that identifier; -1 when there is none.
int OVLBenchIndexOf(const QList<TBenchCode>& ABook, const QString& AnIdentifier);
int OVLBenchFunctionNameIndex(const QString& AnIdentifier);
