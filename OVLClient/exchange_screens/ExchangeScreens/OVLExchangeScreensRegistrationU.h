#pragma once

// Registers the exchange screens (pages, filter panels, command sets) in their order. Called once at start,
// after the report classes.
void RegisterExchangeScreensClasses();
