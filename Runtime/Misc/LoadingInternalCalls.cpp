#include "Runtime/Misc/LoadingInternalCalls.h"

#include <cstring>
#include <string>

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LevelState.h"
#include "Runtime/Misc/LoadSceneOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Utilities/Log.h"

namespace
{
AsyncOperation* NativeOperation(MonoObject* self)
{
    if (self == nullptr)
        return nullptr;
    void* field = GetScriptingObjectFirstField(AsScripting(self));
    AsyncOperation* operation = nullptr;
    if (field != nullptr)
        std::memcpy(&operation, field, sizeof(operation));
    return operation;
}

AsyncOperation& NativeOperationOrThrow(MonoObject* self)
{
    return *CheckArgumentNotNull(NativeOperation(self));
}

MonoObject* ToManaged(AsyncOperation* operation)
{
    return operation != nullptr ? AsMono(CreateScriptingAsyncOperation(operation)) : nullptr;
}

// AsyncOperation.
MonoBoolean AsyncOperation_get_isDone(MonoObject* self)
{
    return NativeOperationOrThrow(self).IsDone();
}

float AsyncOperation_get_progress(MonoObject* self)
{
    return NativeOperationOrThrow(self).GetProgress();
}

int AsyncOperation_get_priority(MonoObject* self)
{
    return NativeOperationOrThrow(self).GetPriority();
}

void AsyncOperation_set_priority(MonoObject* self, int priority)
{
    AsyncOperation& operation = NativeOperationOrThrow(self);
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation.SetPriority(priority);
}

MonoBoolean AsyncOperation_get_allowSceneActivation(MonoObject* self)
{
    return NativeOperationOrThrow(self).GetAllowSceneActivation();
}

void AsyncOperation_set_allowSceneActivation(MonoObject* self, MonoBoolean allow)
{
    NativeOperationOrThrow(self).SetAllowSceneActivation(allow != 0);
}

// Runs on the finalizer thread; a handle without an operation has nothing to release.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    if (AsyncOperation* operation = NativeOperation(self))
        operation->Release();
}

// Application: level loading and state.
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, MonoBoolean additive, MonoBoolean mustCompleteNextFrame)
{
    const std::string levelName = name != nullptr ? ScriptingStringToStdString(AsScripting(name)) : std::string();
    return ToManaged(LoadLevelAsync(levelName, index, additive != 0, mustCompleteNextFrame != 0));
}

MonoBoolean Application_get_isLoadingLevel()
{
    PreloadManager* manager = GetPreloadManagerPtr();
    return manager != nullptr && manager->IsLoadingOrQueued();
}

int Application_get_backgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void Application_set_backgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetThreadPriority(priority);
}

int Application_get_loadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    return AsMono(CreateScriptingString(GetLoadedLevelName().c_str()));
}

int Application_get_levelCount()
{
    return GetLevelCount();
}

void DontDestroyOnLoad(MonoObject* object)
{
    MarkDontDestroyOnLoad(ScriptingWrapperToObject(AsScripting(object), ClassID(Object)));
}

// Application: user authorization.
MonoObject* Application_RequestUserAuthorization(int mode)
{
    return ToManaged(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

MonoBoolean Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

void Application_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetRequestedMode();
}

MonoObject* Resources_UnloadUnusedAssets()
{
    return ToManaged(CreateUnloadUnusedAssetsOperation());
}

// What a coroutine that yields an operation waits on.
AsyncOperation* Operation(void* operation)
{
    return static_cast<AsyncOperation*>(operation);
}

void InstallCoroutineWaits()
{
    CoroutineWaitServices services = GetCoroutineWaitServices();
    services.isOperationDone = [](void* operation) { return Operation(operation)->IsDone(); };
    services.hasCoroutineCallback = [](void* operation) { return Operation(operation)->HasCoroutineCallback(); };
    services.setCoroutineCallback = [](void* operation, DelayedFunction* callback, Object* behaviour, void* userData,
                                       CleanupUserData* cleanup) {
        Operation(operation)->SetCoroutineCallback(callback, behaviour, userData, cleanup);
    };
    services.retainOperation = [](void* operation) { Operation(operation)->Retain(); };
    services.releaseOperation = [](void* operation) { Operation(operation)->Release(); };
    SetCoroutineWaitServices(services);
}

template<class Function>
void Register(const char* name, Function function)
{
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    const ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
    ScriptingObjectPtr managed = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    void* field = managed != nullptr ? GetScriptingObjectFirstField(managed) : nullptr;
    if (field == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    std::memcpy(field, &operation, sizeof(operation));
    return managed;
}

void RegisterLoadingInternalCalls()
{
    Register("TamsoEngine.AsyncOperation::get_isDone", &AsyncOperation_get_isDone);
    Register("TamsoEngine.AsyncOperation::get_progress", &AsyncOperation_get_progress);
    Register("TamsoEngine.AsyncOperation::get_priority", &AsyncOperation_get_priority);
    Register("TamsoEngine.AsyncOperation::set_priority", &AsyncOperation_set_priority);
    Register("TamsoEngine.AsyncOperation::get_allowSceneActivation", &AsyncOperation_get_allowSceneActivation);
    Register("TamsoEngine.AsyncOperation::set_allowSceneActivation", &AsyncOperation_set_allowSceneActivation);
    Register("TamsoEngine.AsyncOperation::InternalDestroy", &AsyncOperation_InternalDestroy);

    Register("TamsoEngine.Application::LoadLevelAsync", &Application_LoadLevelAsync);
    Register("TamsoEngine.Application::get_isLoadingLevel", &Application_get_isLoadingLevel);
    Register("TamsoEngine.Application::get_backgroundLoadingPriority", &Application_get_backgroundLoadingPriority);
    Register("TamsoEngine.Application::set_backgroundLoadingPriority", &Application_set_backgroundLoadingPriority);
    Register("TamsoEngine.Application::get_loadedLevel", &Application_get_loadedLevel);
    Register("TamsoEngine.Application::get_loadedLevelName", &Application_get_loadedLevelName);
    Register("TamsoEngine.Application::get_levelCount", &Application_get_levelCount);
    Register("TamsoEngine.Application::DontDestroyOnLoad", &DontDestroyOnLoad);
    Register("TamsoEngine.Object::DontDestroyOnLoad", &DontDestroyOnLoad);
    Register("TamsoEngine.Application::RequestUserAuthorization", &Application_RequestUserAuthorization);
    Register("TamsoEngine.Application::HasUserAuthorization", &Application_HasUserAuthorization);
    Register("TamsoEngine.Application::ReplyToUserAuthorizationRequest", &Application_ReplyToUserAuthorizationRequest);
    Register("TamsoEngine.Application::GetUserAuthorizationRequestMode_Internal", &Application_GetUserAuthorizationRequestMode_Internal);
    Register("TamsoEngine.Resources::UnloadUnusedAssets", &Resources_UnloadUnusedAssets);

    InstallCoroutineWaits();
}
