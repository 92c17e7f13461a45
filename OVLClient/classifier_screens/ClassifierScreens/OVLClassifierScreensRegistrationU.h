#pragma once

// Registers what the reference-book screens give the shell (the linked-records panel of the views, the
// export of the pages' views, the reference-book pages and their command sets); called once at start,
// after RegisterShellClasses().
void RegisterClassifierScreensClasses();
