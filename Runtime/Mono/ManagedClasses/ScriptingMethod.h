#pragma once

#include <cstdint>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// The engine's record of one managed method.
struct ScriptingMethod
{
    enum : uint8_t { kInstanceMethod = 1 };

    ScriptingMethodPtr monoMethod;
    // Called as (target, out exception) in place of the runtime invoke; null when there is none.
    void* directCall;
    uint8_t flags;

    bool IsInstance() const { return (flags & kInstanceMethod) != 0; }
};

// Method search flags, any combination.
enum ScriptingMethodSearchFlags
{
    kAnyMethod = 0,
    kInstanceMethodsOnly = 1,
    kStaticMethodsOnly = 2,
    kMethodsWithoutArguments = 4,
    kDontSearchBaseClasses = 8
};

// Whether a record (not null) passes the instance, static and argument filters.
bool ScriptingMethodSatisfiesFlags(const ScriptingMethod& method, int flags);

// Makes the records of one runtime.
class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() = default;
    // The first method the class itself declares with that name that passes the flags, or null.
    virtual ScriptingMethod* FindMethod(ScriptingClassPtr klass, const char* name, int flags) = 0;
    virtual ScriptingMethod* Produce(ScriptingMethodPtr method) = 0;
    virtual void Release(ScriptingMethod* method) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethod* FindMethod(ScriptingClassPtr klass, const char* name, int flags) override;
    ScriptingMethod* Produce(ScriptingMethodPtr method) override;
    void Release(ScriptingMethod* method) override;
};

// The direct-call switch: when on, instance methods without parameters are called through an
// unmanaged entry instead of the runtime invoke. The player leaves it off.
void SetScriptingDirectCallsEnabled(bool enabled);
bool AreScriptingDirectCallsEnabled();
