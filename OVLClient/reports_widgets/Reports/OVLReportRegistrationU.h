#pragma once

// The report framework's screens at start-up, after the shell's: the progress window and the settings pages.
void RegisterReportClasses();
