#pragma once

// Registers what the event card screens give the shell; called once at start, after
// RegisterClassifierScreensClasses().
void RegisterEventScreensClasses();
