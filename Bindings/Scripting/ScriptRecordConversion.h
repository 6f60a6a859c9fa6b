#pragma once

// The scripting host's conversion of the physics modules' native reports into managed records
// (Runtime/Mono/Marshalling/ScriptRecordConversion.h), made by the conversions of this folder.
// Start-up installs it once the scripting runtime runs; shut-down removes it.
void InstallScriptRecordConversion();
void RemoveScriptRecordConversion();
