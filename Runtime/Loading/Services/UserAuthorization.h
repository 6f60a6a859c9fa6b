#pragma once

#include "Runtime/IMGUI/AuthorizationDialogSource.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Serialize/Files/PPtr.h"

class MonoBehaviour;
namespace Tamso
{
class GameObject;
}

// What a request asks for, as flags: a request may name both kinds. An int underneath, so that
// other bits a script sets are kept as they are.
enum UserAuthorizationMode : int
{
    kAuthorizeNone = 0,
    kAuthorizeWebCam = 1,
    kAuthorizeMicrophone = 2
};

// What scripts may use (web cam, microphone), the one pending request and the hidden game
// object whose dialog script answers it. Both kinds start granted. Main thread only.
class UserAuthorizationManager final : public IAuthorizationDialogSource
{
public:
    // Done when the request has been answered.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        bool IsDone() override;
        float GetProgress() override { return 0.0f; }
    };

    // Done from the start: a request that needs no answer or could not be made.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    UserAuthorizationManager() = default;
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // The caller owns the returned reference. A second request while one is pending logs an
    // error; a request for what is granted already needs no answer.
    AsyncOperation* RequestUserAuthorization(UserAuthorizationMode mode);
    bool HasUserAuthorization(UserAuthorizationMode mode) const { return (m_Authorized & mode) == mode; }
    // The kinds granted (UserAuthorizationMode flags), as the device's settings report them (a
    // person may withdraw one).
    void SetAuthorizedModes(int modes) { m_Authorized = modes; }
    // The pending request's coroutine continues; the answer is not remembered beyond the
    // process.
    void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    // kAuthorizeNone while no request is pending.
    UserAuthorizationMode GetRequestedMode() const { return m_Requested; }
    // The dialog's script component while a request is pending (the dialog is created on the
    // first call); afterwards the dialog is destroyed and null returned. Called on every GUI
    // event pass.
    MonoBehaviour* GetAuthorizationDialog() override;

private:
    int m_Authorized = kAuthorizeWebCam | kAuthorizeMicrophone;
    UserAuthorizationMode m_Requested = kAuthorizeNone;
    UserAuthorizationManagerOperation* m_PendingOperation = nullptr;
    PPtr<Tamso::GameObject> m_Dialog;
};

UserAuthorizationManager& GetUserAuthorizationManager();

// Whether scripts may record from the microphones.
inline bool HasMicrophoneAuthorization()
{
    return GetUserAuthorizationManager().HasUserAuthorization(kAuthorizeMicrophone);
}
