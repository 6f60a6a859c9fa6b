/*
 * Lets a coroutine wait for a download by polling it through the delayed-call manager. Each wait
 * is a heap record that keeps the download and the coroutine until the call's cleanup lets both
 * go. The check continues the coroutine once the download is done and then cancels itself. The
 * installed seam object connects this to the coroutine code, which can also cancel polls by
 * behaviour and method name.
 */
#include "Runtime/Loading/WWWCoroutineWait.h"

#include "Runtime/BaseClasses/WWW.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr int kDownloadCheckMode = kDelayedCallAfterUpdate | kDelayedCallNextFrame;

struct DownloadWait
{
    WWW* download;
    DelayedFunction* continuation;
    Object* behaviour;
    void* coroutine;
    CleanupUserData* cleanup;
};

bool IsThisWait(void* callUserData, void* userData)
{
    // Compares the record's address, so other waits of the same behaviour keep polling.
    return callUserData == userData;
}

void CheckDownload(Object* behaviour, void* userData)
{
    DownloadWait* const wait = static_cast<DownloadWait*>(userData);
    if (wait->download != nullptr && !wait->download->IsDone())
        return;
    // The coroutine continues before the cancel, because the call's cleanup releases the coroutine
    // and frees the record.
    wait->continuation(behaviour, wait->coroutine);
    GetDelayedCallManager().CancelDelayedCalls(PPtr<Object>(behaviour), &CheckDownload, &IsThisWait, wait);
}

void ReleaseDownloadWait(void* userData)
{
    DownloadWait* const wait = static_cast<DownloadWait*>(userData);
    if (wait->download != nullptr)
        wait->download->Release();
    wait->cleanup(wait->coroutine);
    TAMSO_DELETE(wait, kMemTempAlloc);
}
}

void ScheduleDownloadCoroutineResume(WWW& download, DelayedFunction* continuation, Object* behaviour, void* coroutine,
                                     CleanupUserData* cleanup)
{
    // Balanced by the Release in ReleaseDownloadWait, so the script may drop its own reference
    // while the coroutine waits.
    download.Retain();
    DownloadWait* const wait = TAMSO_NEW(DownloadWait, kMemTempAlloc)(DownloadWait{&download, continuation, behaviour, coroutine, cleanup});
    ScheduleDelayedCall(&CheckDownload, PPtr<Object>(behaviour), 0.0F, wait, -1.0F, &ReleaseDownloadWait, kDownloadCheckMode);
}

namespace
{
// A download poll's waiting coroutine was made by a method of that name.
bool PollHasMethodName(void* pollUserData, void* methodName)
{
    return CoroutineHasMethodName(static_cast<DownloadWait*>(pollUserData)->coroutine, methodName);
}

// What a coroutine that yields a download waits on.
class CoroutineDownloadWaits final : public ICoroutineDownloadWaits
{
public:
    void ResumeWhenDownloaded(WWW& download, Coroutine& coroutine) override
    {
        ScheduleDownloadCoroutineResume(download, &ContinueCoroutine, coroutine.behaviour, &coroutine, &ReleaseCoroutine);
    }
    void CancelDownloadPolls(int behaviourInstanceID, const char* methodName) override
    {
        // Matching on CheckDownload guarantees that the user data given to PollHasMethodName is a
        // DownloadWait. With no method name there is no filter.
        CancelScriptDelayedCalls(behaviourInstanceID, &CheckDownload, methodName != nullptr ? &PollHasMethodName : nullptr,
                                 const_cast<char*>(methodName));
    }
};

CoroutineDownloadWaits s_CoroutineDownloadWaits;
}

void InstallCoroutineDownloadWaits()
{
    Seams::Set<ICoroutineDownloadWaits>(&s_CoroutineDownloadWaits);
}
