#pragma once

// The report framework's screens at start-up, after the shell's and the model's: the progress window, the
// settings pages, the custom report's handler and its page.
void RegisterReportClasses();
