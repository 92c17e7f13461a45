#pragma once

// Registers what the reference-book screens give the shell and the merger (the linked-records panel of
// the views, the export of the pages' views, the reference-book pages with their command sets and filter
// panels, the merge dialogs, the hierarchy selection dialog); called once at start, after
// RegisterShellClasses().
void RegisterClassifierScreensClasses();
// Takes the pages, their command sets and filter panels and the export out again (at exit, and after
// a test that registered them).
void UnregisterClassifierScreensClasses();

// The export of the pages' grids and trees to Excel and HTML, for the export commands.
void OVLInstallClassifierViewExporter();
