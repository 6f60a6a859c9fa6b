#pragma once

// The crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP) it
// writes one report (CrashReportFormat.h) into the folder, made with the folders above it if
// missing, named "crash-<seconds>-<process id>.tcr", prints "Crashed on signal <number>; report
// <path>" and the stack on the standard error, on an alternate stack and with async-signal-safe
// calls only; then the signal takes its default course. The scripting runtime, started after it,
// passes it the faults outside managed code. Installing again changes the folder.
// Returns false when the folder path is too long or the handlers cannot be installed.
bool InstallCrashReporter(const char* folder);
// The previous handlers again.
void UninstallCrashReporter();
