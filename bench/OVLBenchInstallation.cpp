/*
 * Turns command-line connection arguments into an open database with its books in memory. The
 * steps run in order, and a failed argument parse or a missing connection is written to the
 * caller's stream and returned as false before any book is read.
 */
#include "OVLBenchInstallation.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLDALU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "OVLBenchGenerator.h"

bool OVLBenchLoadInstallation(const QStringList& AnArguments, QTextStream& AErr) {
  TDbConnectionParams params;
  QString error;
  if (!OVLParseBenchConnection(AnArguments, params, error)) {
    AErr << error << "\n";
    return false;
  }
  RegisterModelClasses();
  OVLRegisterDALStorage();
  OVLCore()->SetConnectionString(OVLBenchConnectionString(params));
  OVLCore()->StartUPDB();
  // Success of the start-up is judged by whether the core now holds a connection.
  if (!OVLCore()->GetConnection()) {
    AErr << "error: the database could not be opened\n";
    return false;
  }
  OVLBenchReadBooks();
  return true;
}

void OVLBenchReadBooks() {
  OVLCore()->SetIsProgramLoading(true);
  TClassifierController* books = ClassifiersController();
  for (int i = 0; i < books->GetItemCount(); ++i)
    if (books->GetItem(i)->GetFlatItemCount() == 0) books->GetItem(i)->Read();
  OVLCore()->SetIsProgramLoading(false);
}
