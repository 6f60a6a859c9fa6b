/*
 * Gives managed tests native helpers that read the captured log, advance delayed calls, build
 * objects and wrappers, and record what the log hook and the debug line call receive. State sits
 * in function-local statics behind accessors that return references, so a caller installs a
 * capture or sets the clock by assigning to the call's result. The two recorders overwrite their
 * single slot, so a test must read it before the next log entry or line arrives.
 */
#include "ObjectProbeBodies.h"

#include <cstdio>
#include <string>
#include <thread>

#include "Runtime/Input/CursorManager.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Utilities/Log.h"

LogCapture*& RunningTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

double& DelayedCallTime()
{
    static double time = 0.0;
    return time;
}

// Without a capture this gives an empty string, the same answer as a capture that holds no text.
std::string LoggedText()
{
    return RunningTableLog() != nullptr ? RunningTableLog()->Text() : std::string();
}

void ClearLoggedText()
{
    if (RunningTableLog() != nullptr)
        RunningTableLog()->Clear();
}

void RunDueDelayedCalls()
{
    // The clock moves first, then one pass runs for the after-update mode. From 0.0, three calls
    // leave it at 3.0, and nothing here sets it back.
    DelayedCallTime() += 1.0;
    GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
}

Tamso::Component* NewDetachedRigidbody()
{
    return static_cast<Tamso::Component*>(Object::Produce(ClassID(Rigidbody), 0, kMemBaseObject, kCreateObjectDefault));
}

TextAsset* NewTextAssetOfBytes(std::string_view name, ScriptingArrayArg<uint8_t> bytes)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    asset->Reset();
    asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    asset->SetName(EngineString(name).c_str());
    // The length goes along with the pointer, so the managed bytes need no terminator.
    asset->SetScript(TextAsset::ScriptString(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
    return asset;
}

ScriptingObjectPtr RewrapObject(ScriptingObjectPtr wrapper)
{
    return RewrapObjectWithID(wrapper, GetInstanceIDFromScriptingWrapper(wrapper));
}

ScriptingObjectPtr RewrapObjectWithID(ScriptingObjectPtr wrapper, int instanceID)
{
    // The copy has the wrapper's own runtime class. mono_object_new runs no constructor, so apart
    // from instanceId its fields stay zero.
    MonoClass* const klass = mono_object_get_class(AsMono(wrapper));
    MonoObject* const copy = mono_object_new(mono_domain_get(), klass);
    mono_field_set_value(copy, mono_class_get_field_from_name(klass, "instanceId"), &instanceID);
    return AsScripting(copy);
}

int CountActiveCoroutines(MonoBehaviour& behaviour)
{
    int count = 0;
    for (const ListNode<Coroutine>* node = behaviour.GetCoroutines().Begin(); node != behaviour.GetCoroutines().End();
         node = node->GetNext())
        ++count;
    return count;
}

void LogWarningOnOtherThread(const char* text, bool attached)
{
    const std::string line = text;
    // Read on the calling thread, since a new thread has no current domain until it is attached.
    MonoDomain* const domain = mono_domain_get();
    std::thread worker([&line, attached, domain] {
        // Detaching is tied to a successful attach, so with attached false the warning comes from
        // a thread that this code never made known to the runtime.
        const bool didAttach = attached && AttachCurrentThreadToScripting(domain) != 0;
        WarningString(line);
        if (didAttach)
            DetachCurrentThreadFromScripting();
    });
    // The worker holds line by reference, so it must end before this function's locals do.
    worker.join();
}

LoggedEntry& LastLogEntry()
{
    static LoggedEntry entry;
    return entry;
}

ILogPreprocessHook& LogEntryRecorder()
{
    class Recorder final : public ILogPreprocessHook
    {
    public:
        void PreprocessLogEntry(const std::string&, std::string&, std::string&, int, std::string&, int&, int mode,
                                int instanceID) override
        {
            // The reference parameters are left as they came, so recording does not alter the
            // entry.
            LastLogEntry() = {mode, instanceID};
        }
    };
    static Recorder recorder;
    return recorder;
}

std::string& LastDebugLine()
{
    static std::string line;
    return line;
}

void RegisterDebugLineRecorder()
{
    struct Recorder
    {
        // As the internal call's native half receives the arguments.
        static void Record(const Vector3f* start, const Vector3f* end, const ColorRGBAf* color, float duration,
                           MonoBoolean depthTest)
        {
            char text[256];
            std::snprintf(text, sizeof(text), "%g %g %g|%g %g %g|%g %g %g %g|%g|%d", start->x, start->y, start->z, end->x,
                          end->y, end->z, color->r, color->g, color->b, color->a, duration, depthTest != 0 ? 1 : 0);
            LastDebugLine() = text;
        }
    };
    mono_add_internal_call("TamsoEngine.Debug::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Recorder::Record));
}

// Gives "texture instance ID|hotspot x and y|mode": ID 42, hotspot (4, 8.5) and mode 1 read as
// "42|4 8.5|1".
std::string DescribeCursorRequest()
{
    const CursorManager& manager = GetCursorManager();
    char text[128];
    std::snprintf(text, sizeof(text), "%d|%g %g|%d", manager.GetCursor().texture.GetInstanceID(), manager.GetCursor().hotspot.x,
                  manager.GetCursor().hotspot.y, static_cast<int>(manager.GetCursorMode()));
    return text;
}
