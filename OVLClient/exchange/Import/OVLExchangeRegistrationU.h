#pragma once

// The exchange's part of the start-up: the writers, the readers, the verifiers, the one-item importer and
// the export preparers, in that order, after the model's classes. Called once.
//
//   RegisterModelClasses();
//   RegisterExchangeClasses();

void RegisterExchangeClasses();
