/*
 * Drives the process-wide authorization manager through a request, an optional dialog lookup and a
 * reply. A request for bits already granted completes at once; another stays pending until
 * ReplyToUserAuthorizationRequest ends it, and that reply settles what HasUserAuthorization
 * reports from then on. Because the manager is shared, a test has to answer its own request before
 * it ends, or the next test's request would be refused as a second one. The test that receives an
 * operation also releases it.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Loading/Services/UserAuthorization.h"
#include "Runtime/Scene/GameObject.h"

// The manager lives for the process and what a reply grants stays granted, so each test asks
// for bits of its own.
namespace
{
// The dialog is told apart from other game objects by hide flags equal to 1, so an object with
// further bits set is not counted.
int DialogCount()
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameObject), &gameObjects, 0);
    int count = 0;
    for (const Object* object : gameObjects)
        count += object->GetHideFlags() == 1 ? 1 : 0;
    return count;
}

class UserAuthorization : public testing::TestWithParam<UserAuthorizationMode>
{
protected:
    UserAuthorizationManager& m_Manager = GetUserAuthorizationManager();
};

TEST_P(UserAuthorization, WhatIsGrantedFromTheStartNeedsNoAnswerAndNoDialog)
{
    AsyncOperation* operation = m_Manager.RequestUserAuthorization(GetParam());
    EXPECT_TRUE(operation->IsDone());
    // Done does not imply full progress: an operation that never had to wait still reports 0.
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.0f);
    EXPECT_TRUE(m_Manager.HasUserAuthorization(GetParam()));
    EXPECT_EQ(m_Manager.GetRequestedMode(), kAuthorizeNone);
    EXPECT_EQ(m_Manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(DialogCount(), 0);
    operation->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, UserAuthorization, testing::Values(kAuthorizeWebCam, kAuthorizeMicrophone,
                                                         static_cast<UserAuthorizationMode>(kAuthorizeWebCam | kAuthorizeMicrophone)));

// The user data is the counter itself, so the caller's int has to stay alive until the reply has
// run the callback.
void CountContinuation(Object*, void* continued)
{
    ++*static_cast<int*>(continued);
}

TEST(UserAuthorizationRequest, APendingRequestRefusesASecondAndAGrantingReplyCompletesIt)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    AsyncOperation* request = manager.RequestUserAuthorization(static_cast<UserAuthorizationMode>(4));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(manager.GetRequestedMode(), 4);

    LogCapture capture;
    AsyncOperation* second = manager.RequestUserAuthorization(static_cast<UserAuthorizationMode>(8));
    EXPECT_TRUE(capture.Contains("A RequestUserAuthorization is already pending."));
    EXPECT_TRUE(second->IsDone());
    // The refused mode is neither merged into the pending one (which would give 12) nor put in its
    // place.
    EXPECT_EQ(manager.GetRequestedMode(), 4);
    second->Release();

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(manager.HasUserAuthorization(static_cast<UserAuthorizationMode>(4)));
    EXPECT_FALSE(manager.HasUserAuthorization(static_cast<UserAuthorizationMode>(8)));
    request->Release();
}

TEST(UserAuthorizationRequest, ARefusingReplyGrantsNothingButStillContinuesTheWaitingCoroutine)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    AsyncOperation* request = manager.RequestUserAuthorization(static_cast<UserAuthorizationMode>(16));
    Tamso::GameObject* behaviour = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    int continued = 0;
    request->SetCoroutineCallback(&CountContinuation, behaviour, &continued, nullptr);
    manager.ReplyToUserAuthorizationRequest(false, true);
    // The callback runs inside the reply, so the count is already 1 here without any update step
    // between.
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(static_cast<UserAuthorizationMode>(16)));
    request->Release();
    // The callback was registered with this object, so it is deleted after the reply and not
    // before.
    DeleteObject(behaviour);
}

TEST(UserAuthorizationRequest, TheHiddenDialogLivesWhileTheRequestIsPending)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    AsyncOperation* request = manager.RequestUserAuthorization(static_cast<UserAuthorizationMode>(32));
    {
        LogCapture capture;  // the dialog script is not built into this program
        manager.GetAuthorizationDialog();
        manager.GetAuthorizationDialog();
    }
    // Two lookups during one request must share a single dialog.
    EXPECT_EQ(DialogCount(), 1);
    manager.ReplyToUserAuthorizationRequest(true, false);
    // With nothing pending, the lookup must return null and not create a new dialog.
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(DialogCount(), 0);
    request->Release();
}

TEST(UserAuthorizationRequest, AReplyWithoutARequestOnlyClearsTheRequestedMode)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(manager.GetRequestedMode(), kAuthorizeNone);
    EXPECT_FALSE(manager.HasUserAuthorization(static_cast<UserAuthorizationMode>(64)));
}
}
