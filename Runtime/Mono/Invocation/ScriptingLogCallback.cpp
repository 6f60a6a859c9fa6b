/*
 * Turns lines of the engine's log into calls of the managed callback kept in the script manager's
 * common classes. Setting the callback puts one of two static forwarders, or null, into the log
 * callback seam, and the installed forwarder builds one invocation per line.
 */
#include "Runtime/Mono/Invocation/ScriptingLogCallback.h"

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The scripts' log handler. Runs inside the log entry's guard: whatever the handler logs on this
// thread is dropped there.
class ScriptLogForwarding final : public ILogCallback
{
public:
    explicit constexpr ScriptLogForwarding(bool threaded) : m_Threaded(threaded) {}

    bool IsThreadSafe() const override { return m_Threaded; }
    void OnLogEntry(const std::string& message, const std::string& stackTrace, LogType type) override
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager == nullptr || !IsCurrentThreadAttachedToScripting())
            return;
        ScriptingMethod* callback = manager->GetCommonClasses().callLogCallback;
        if (callback == nullptr)
            return;
        // The strings are passed as plain pointers, and both outlive the call because the caller
        // owns them.
        ScriptingInvocation invocation(callback);
        invocation.arguments.AddString(message.c_str());
        invocation.arguments.AddString(stackTrace.c_str());
        invocation.arguments.AddInt(type);
        ScriptingObjectPtr exception = nullptr;
        // Invoke itself logs a raised exception, and the guard drops that line, so a throwing
        // handler does not call itself again.
        invocation.Invoke(&exception);
    }

private:
    const bool m_Threaded;
};

// Constant initialization makes both usable before any dynamic initializer runs.
constinit ScriptLogForwarding s_ThreadedScriptLogForwarding{true};
constinit ScriptLogForwarding s_MainThreadScriptLogForwarding{false};
}

void SetScriptingLogCallbackDefined(bool defined, bool threaded)
{
    ScriptLogForwarding* const forwarding = threaded ? &s_ThreadedScriptLogForwarding : &s_MainThreadScriptLogForwarding;
    Seams::Set<ILogCallback>(defined ? forwarding : nullptr);
}
