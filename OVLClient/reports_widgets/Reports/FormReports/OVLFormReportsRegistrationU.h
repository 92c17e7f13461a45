#pragma once

// The regulatory forms of Отчёты: their handlers and pages.
void OVLRegisterFormReports();
void OVLUnregisterFormReports();
