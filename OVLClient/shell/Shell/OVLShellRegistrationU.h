#pragma once

// Binds the widget layer to the client at start-up: layouts in ClientSettings.ini in the program folder
// through the locked in-memory INI file, their log lines in the application log, and the data load's
// progress on the splash screen. Called once by the program after the core started.

void RegisterShellServices();
