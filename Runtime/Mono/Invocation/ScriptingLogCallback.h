#pragma once

// Forwards the lines of the engine's log entry to the managed Application.CallLogCallback, with
// the message, the stack trace and the log type. Lines logged on a thread that does not run
// managed code (see AttachedScriptingThreads.h) are never forwarded; without the script manager
// nothing is.

// Defined installs the forwarding in the log entry, else removes it. Not threaded, only lines of
// the main thread are forwarded; threaded, those of every attached thread too.
void SetScriptingLogCallbackDefined(bool defined, bool threaded);
