/*
 * Brings calls into managed code onto the main thread. A caller already there has its method run
 * at once; from another thread the call is packed into a PostedAnswer, which keeps its target and
 * arguments alive through GC handles, and is handed to PostGameCenterCall. When the main thread
 * runs it, the arguments are unpacked into the form mono_runtime_invoke takes. Native work without
 * a managed method of its own travels the same way as a PostedWork.
 */
#include "Classes/GameServices/GameCenterAnswers.h"

#include <functional>
#include <utility>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingGC.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
MonoMethod* FindInstanceMethod(MonoClass* objectClass, const char* name)
{
    MonoMethod* method = nullptr;
    // Mono looks only in the class it is given, so inherited methods need this walk up the
    // parents; the most derived match wins. The -1 accepts any number of parameters, so overloads
    // are not told apart.
    for (MonoClass* klass = objectClass; klass != nullptr && method == nullptr; klass = mono_class_get_parent(klass))
        method = mono_class_get_method_from_name(klass, name, -1);
    return method;
}

void CallInstanceMethod(MonoObject* object, const char* name, void** arguments)
{
    MonoClass* const objectClass = mono_object_get_class(object);
    MonoMethod* const method = FindInstanceMethod(objectClass, name);
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", name, mono_class_get_name(objectClass)).c_str());
        return;
    }
    // An exception thrown by the script is caught here and logged, and does not reach the native
    // caller.
    MonoObject* raised = nullptr;
    mono_runtime_invoke(method, object, arguments, &raised);
    if (raised != nullptr)
        LogScriptingException(AsScripting(raised), 0, "");
}

ScriptingGCHandle Hold(MonoObject* object)
{
    // The handle is strong but not pinned: the object stays alive yet may move, so its address is
    // fetched again through Held when the answer runs.
    return object != nullptr ? mono_gchandle_new(object, false) : 0;
}

MonoObject* Held(ScriptingGCHandle handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

// One answer waiting for the main thread: its target (none for a static method), its method and
// its arguments, each held by a strong handle (0 for null) until the answer is destroyed.
class PostedAnswer final : public PostedGameCenterCall
{
public:
    PostedAnswer() = default;
    // A copy would free the same handles a second time.
    PostedAnswer(const PostedAnswer&) = delete;
    PostedAnswer& operator=(const PostedAnswer&) = delete;
    ~PostedAnswer() override
    {
        if (target != 0)
            mono_gchandle_free(target);
        for (ScriptingGCHandle handle : arguments)
        {
            if (handle != 0)
                mono_gchandle_free(handle);
        }
    }

    void Run() override
    {
        std::vector<void*> values(arguments.size());
        for (size_t i = 0; i < values.size(); ++i)
        {
            MonoObject* const argument = Held(arguments[i]);
            // Boxed values are passed as the address of the data inside the box, references as the
            // object. SetUserImage with a texture and index 2 becomes the texture object and a
            // pointer to the boxed 2.
            values[i] = boxed[i] && argument != nullptr ? mono_object_unbox(argument) : argument;
        }
        // A call posted without an argument list must also run with null, not with an empty list.
        void** const list = hasArguments ? values.data() : nullptr;
        if (target == 0)
        {
            CallGameCenterCallbackNow(method, list);
            return;
        }
        if (MonoObject* const held = Held(target))
            CallInstanceMethod(held, method, list);
    }

    ScriptingGCHandle target = 0;
    const char* method = nullptr;
    bool hasArguments = false;
    std::vector<ScriptingGCHandle> arguments;
    std::vector<bool> boxed;
};

// Holds the arguments as the method's parameters take them and posts the call.
void Post(MonoObject* target, MonoMethod* method, const char* name, void** arguments)
{
    OwnedPtr<PostedAnswer, kMemManager> answer = TAMSO_NEW_OWNED(PostedAnswer, kMemManager)();
    answer->target = Hold(target);
    // Only the pointer is kept, so the name has to live until the answer has run; string literals
    // do.
    answer->method = name;
    answer->hasArguments = arguments != nullptr;
    // The untyped list can be read only with the method's signature. If the method was not found,
    // the call is posted without values.
    if (arguments != nullptr && method != nullptr)
    {
        MonoMethodSignature* const signature = mono_method_signature(method);
        void* iterator = nullptr;
        size_t index = 0;
        while (MonoType* const type = mono_signature_get_params(signature, &iterator))
        {
            const bool isValue = !mono_type_is_reference(type);
            // Boxing copies the value. The caller's pointers lead to its local variables, which
            // are gone by the time the main thread runs the call.
            MonoObject* const held = isValue ? mono_value_box(mono_domain_get(), mono_class_from_mono_type(type), arguments[index])
                                             : static_cast<MonoObject*>(arguments[index]);
            answer->arguments.push_back(Hold(held));
            answer->boxed.push_back(isValue);
            ++index;
        }
    }
    PostGameCenterCall(std::move(answer));
}
}

void RunGameCenterAnswerOnMainThread(std::function<void()> work)
{
    if (Thread::CurrentThreadIsMainThread())
    {
        work();
        return;
    }
    class PostedWork final : public PostedGameCenterCall
    {
    public:
        explicit PostedWork(std::function<void()> work) : m_Work(std::move(work)) {}
        void Run() override { m_Work(); }

    private:
        std::function<void()> m_Work;
    };
    PostGameCenterCall(TAMSO_NEW_OWNED(PostedWork, kMemManager)(std::move(work)));
}

void AnswerGameCenterNow(const char* method, int value)
{
    void* arguments[] = {&value};
    // kGameCenterNoArgument stands for an empty argument list, so that number cannot itself be
    // sent as a value through this overload.
    AnswerGameCenterNow(method, value == kGameCenterNoArgument ? nullptr : arguments);
}

void AnswerGameCenterNow(const char* method, ScriptingObjectPtr argument)
{
    void* arguments[] = {argument};
    AnswerGameCenterNow(method, arguments);
}

void AnswerGameCenterNow(const char* method, void** arguments)
{
    if (Thread::CurrentThreadIsMainThread())
    {
        CallGameCenterCallbackNow(method, arguments);
        return;
    }
    ScriptingThreadScope attached(GetGameCenterDomain());
    const ScriptingClassPtr klass = GetGameCenterCallbackClass();
    // Looked up here only for the parameter types Post needs; the call itself finds the method
    // again by name.
    MonoMethod* const found = klass != nullptr ? mono_class_get_method_from_name(AsMono(klass), method, -1) : nullptr;
    Post(nullptr, found, method, arguments);
}

void AnswerGameCenterObjectNow(ScriptingObjectPtr object, const char* method, void** arguments)
{
    // A null object has no class to search, so the answer is dropped without a log line.
    if (object == nullptr)
        return;
    if (Thread::CurrentThreadIsMainThread())
    {
        CallInstanceMethod(AsMono(object), method, arguments);
        return;
    }
    ScriptingThreadScope attached(GetGameCenterDomain());
    Post(AsMono(object), FindInstanceMethod(mono_object_get_class(AsMono(object)), method), method, arguments);
}
