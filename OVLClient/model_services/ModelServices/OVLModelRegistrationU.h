#pragma once

// Registers every class of the domain model, in the order the client relies on
// (reference books in their registration order). Called once at start-up.
void RegisterModelClasses();
