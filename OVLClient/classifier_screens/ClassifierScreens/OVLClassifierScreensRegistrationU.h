#pragma once

// Registers what the reference-book screens give the shell (the linked-records panel of the views);
// called once at start, after RegisterShellClasses().
void RegisterClassifierScreensClasses();
