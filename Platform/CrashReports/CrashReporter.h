#pragma once

// The crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP) it
// writes one report (CrashReportFormat.h) into the folder, made if missing, named
// "crash-<seconds>-<process id>.tcr", on an alternate stack and with async-signal-safe calls
// only; then the signal takes its default course. Installing again changes the folder.
// Returns false when the folder path is too long or the handlers cannot be installed.
bool InstallCrashReporter(const char* folder);
// The previous handlers again.
void UninstallCrashReporter();
