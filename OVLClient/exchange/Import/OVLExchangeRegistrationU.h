#pragma once

// The exchange's part of the start-up: the writers, the readers, the verifiers and the one-item
// importer, in that order, after the model's classes. Called once.
//
//   RegisterModelClasses();
//   RegisterExchangeClasses();

void RegisterExchangeClasses();
