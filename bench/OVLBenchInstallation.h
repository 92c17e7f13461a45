#pragma once

// Loads a generated installation into memory as the client does at start: the model registered, the
// database opened from the connection arguments (--backend, --database...), every book read.
//
//   if (!OVLBenchLoadInstallation(arguments, err)) return 1;
//   ...
//   OVLCore()->ShutDownDB();

#include <QStringList>
#include <QTextStream>

bool OVLBenchLoadInstallation(const QStringList& AnArguments, QTextStream& AErr);
// Reads every registered book that is still empty, in registration order, as the client's start does.
void OVLBenchReadBooks();
