#include "Runtime/Mono/Invocation/ScriptingLogCallback.h"

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The scripts' log handler. Runs inside the log entry's guard: whatever the handler logs on this
// thread is dropped there.
class ScriptLogForwarding final : public ILogCallback
{
public:
    void OnLogEntry(const std::string& message, const std::string& stackTrace, LogType type) override
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager == nullptr || !IsCurrentThreadAttachedToScripting())
            return;
        ScriptingMethod* callback = manager->GetCommonClasses().callLogCallback;
        if (callback == nullptr)
            return;
        ScriptingInvocation invocation(callback);
        invocation.arguments.AddString(message.c_str());
        invocation.arguments.AddString(stackTrace.c_str());
        invocation.arguments.AddInt(type);
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
};

constinit ScriptLogForwarding s_ScriptLogForwarding;
}

void SetScriptingLogCallbackDefined(bool defined, bool threaded)
{
    SetLogCallback(defined ? &s_ScriptLogForwarding : nullptr, threaded);
}
