/*
 * Holds one permission request from the script's call until the dialog's answer. The recorded mode
 * drives it: while it is set, the GUI pass creates and returns the dialog, and once it is clear a
 * later pass destroys it. The reply merges the asked flags into the granted ones, clears the mode,
 * which makes the operation done, and then resumes the waiting coroutine.
 */
#include "Runtime/Loading/Services/UserAuthorization.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr HideFlags kDialogHideFlags = kHideFlagHideInHierarchy;
}

bool UserAuthorizationManager::UserAuthorizationManagerOperation::IsDone()
{
    return GetUserAuthorizationManager().GetRequestedMode() == kAuthorizeNone;
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(UserAuthorizationMode mode)
{
    if (m_PendingOperation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return TAMSO_NEW(UserAuthorizationManagerErrorOperation, kMemAsyncOperation)();
    }
    // Every asked bit must be granted: with 1 granted, a request for 3 gives 1 & 3 = 1 and goes on
    // to ask.
    if (HasUserAuthorization(mode))
        return TAMSO_NEW(UserAuthorizationManagerErrorOperation, kMemAsyncOperation)();

    m_Requested = mode;
    m_PendingOperation = TAMSO_NEW(UserAuthorizationManagerOperation, kMemAsyncOperation)();
    // The second reference is the manager's own, released after the reply.
    m_PendingOperation->Retain();
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool reply, bool)
{
    if (reply)
        m_Authorized |= m_Requested;
    m_Requested = kAuthorizeNone;
    if (UserAuthorizationManagerOperation* operation = m_PendingOperation)
    {
        // Cleared before the coroutine runs, so a script can make its next request from inside it.
        m_PendingOperation = nullptr;
        operation->InvokeCoroutine();
        operation->Release();
    }
}

MonoBehaviour* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_Requested == 0)
    {
        if (Tamso::GameObject* dialog = m_Dialog)
            DestroyObjectWithChecks(dialog);
        m_Dialog = PPtr<Tamso::GameObject>();
        return nullptr;
    }
    Tamso::GameObject* dialog = m_Dialog;
    if (dialog == nullptr)
    {
        dialog = &CreateGameObject("", "Transform", "UserAuthorizationDialog", nullptr);
        m_Dialog = PPtr<Tamso::GameObject>(dialog);
        dialog->SetHideFlags(kDialogHideFlags);
    }
    return static_cast<MonoBehaviour*>(dialog->QueryComponentExactType(ClassID(MonoBehaviour)));
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager s_Manager;
    return s_Manager;
}
