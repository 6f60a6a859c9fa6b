#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"

#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptDelayedCalls.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool IsActiveGameObject(const Tamso::GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActive();
}
}

Coroutine* MonoBehaviour::StartCoroutineFromReturnValue(ScriptingMethod* method, ScriptingObjectPtr returned)
{
    const ScriptingClassPtr enumerator = GetScriptingManager().GetCommonClasses().iEnumerator;
    if (enumerator == nullptr || GetScriptingMethodReturnClass(method) != enumerator)
        return nullptr;
    return CreateCoroutine(*this, returned, method);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator)
{
    if (!IsActiveGameObject(GetGameObject()))
    {
        ErrorStringWithID(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str(),
            GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(CreateCoroutine(*this, enumerator, nullptr));
}

Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    if (!IsActiveGameObject(GetGameObject()))
    {
        ErrorStringWithID(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                                       GetName()).c_str(), GetInstanceID());
        return nullptr;
    }
    ScriptingMethod* method = FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringWithID(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), GetInstanceID());
        return nullptr;
    }
    return InvokeMethodOrCoroutine(method, argument);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(const char* name, ScriptingObjectPtr argument)
{
    return CreateManagedCoroutine(StartCoroutineByName(name, argument));
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    void* const userData = const_cast<char*>(name);
    CancelScriptDelayedCalls(GetInstanceID(), &ContinueCoroutine, &CoroutineHasMethodName, userData);
    if (ICoroutineDownloadWaits* downloads = Seams::Get<ICoroutineDownloadWaits>())
        downloads->CancelDownloadPolls(GetInstanceID(), name);

    for (ListNode<Coroutine>* node = m_ActiveCoroutines.End()->GetPrev(); node != m_ActiveCoroutines.End();
         node = node->GetPrev())
    {
        if (CoroutineHasMethodName(node->GetOwner(), userData))
        {
            StopCoroutineRecord(node->GetOwner());
            return;
        }
    }
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.Empty())
        return;
    CancelScriptDelayedCalls(GetInstanceID(), &ContinueCoroutine, nullptr, nullptr);
    if (ICoroutineDownloadWaits* downloads = Seams::Get<ICoroutineDownloadWaits>())
        downloads->CancelDownloadPolls(GetInstanceID(), nullptr);
    while (!m_ActiveCoroutines.Empty())
        StopCoroutineRecord(m_ActiveCoroutines.Front()->GetOwner());
}
