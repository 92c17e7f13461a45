#pragma once

// The statistical reports of Отчёты: their handlers, then their pages. Unregistering takes them back in
// reverse order.
void OVLRegisterStatReports();
void OVLUnregisterStatReports();
