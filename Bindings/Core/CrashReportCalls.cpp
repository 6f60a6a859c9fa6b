/*
 * Reads a named crash report and hands its time and text to the script through two output
 * parameters.
 */
#include "Bindings/Core/CrashReportCalls.h"

#include <optional>

#include "Runtime/Loading/Services/CrashReports.h"
#include "Runtime/Utilities/Log.h"

void GetScriptCrashReportData(const ScriptingStringArg& name, double& timestamp, const ScriptingStringOutArg& text)
{
    const std::optional<CrashReportData> report = ReadCrashReport(name.view());
    // Leaving here keeps the empty optional from being dereferenced below.
    if (!report)
    {
        PrintConsole("%s", kCrashReportInitFailure);
        return;
    }
    timestamp = report->timestamp;
    text.Set(ScriptingStringResult(report->text));
}
