/*
 * Runs the registration function of each exchange part in turn, ending with the database export's
 * processors, and keeps no state of its own.
 */
#include "Import/OVLExchangeRegistrationU.h"

#include "Export/OVLDatabaseExportU.h"
#include "Export/OVLExportPreparersU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportVerifiersU.h"
#include "Import/OVLOneItemImporterU.h"

void RegisterExchangeClasses() {
  OVLRegisterXMLProcessors();
  OVLRegisterImportProcessors();
  OVLRegisterImportVerifiers();
  OVLRegisterOneItemImporter();
  OVLRegisterExportPreparers();
  OVLRegisterDatabaseExportProcessors();
}
