#pragma once

// Registers what the reference-book screens give the shell and the merger (the linked-records panel of
// the views, the merge dialogs, the hierarchy selection dialog);
// called once at start, after RegisterShellClasses().
void RegisterClassifierScreensClasses();
