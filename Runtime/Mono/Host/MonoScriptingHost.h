#pragma once

// The Mono runtime as the object model's scripting host; installed while the runtime runs.
void InstallMonoScriptingHost();
void UninstallMonoScriptingHost();
