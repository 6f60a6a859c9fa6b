#pragma once

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Answers of the platform's game service to the managed GameCenterPlatform class, by the name of
// one of its static methods: at once, or queued and delivered one per frame at the very end of the
// frame. An entry of value kGameCenterNoArgument calls its method without argument; any other
// value is the method's one int argument.

inline constexpr int kGameCenterNoArgument = -1000;

// Any thread. The name must outlive the delivery (a literal).
void QueueGameCenterCallback(const char* method, int value = kGameCenterNoArgument);
// The calls posted ahead of the first queued entry, then that entry, when there is one; each runs
// outside the queue's lock. Main thread.
void DeliverGameCenterCallback();
// Drops every queued entry (player shut-down and tests).
void ClearGameCenterCallbacks();

// Direct calls: the method at once. On a thread other than the main thread the call attaches it
// to the runtime in the remembered domain and detaches it after.
void CallGameCenterCallbackNow(const char* method, int value = kGameCenterNoArgument);
// With one managed argument (an array of records, a texture).
void CallGameCenterCallbackNow(const char* method, ScriptingObjectPtr argument);
// With the runtime's argument list (a record by its address, an int by its address).
void CallGameCenterCallbackNow(const char* method, void** arguments);

// A call another thread made for the main thread: run there, then released, in order with the
// queued entries and ahead of the first queued entry that follows it (a delivery runs every call
// posted before the entry it delivers). A call the queue drops unrun is only destroyed. Not a
// seam: each call is an object the queue owns for one delivery, never a slot a layer fills.
class PostedGameCenterCall
{
public:
    virtual ~PostedGameCenterCall() = default;
    virtual void Run() = 0;
};
// Any thread: the queue takes the call over.
void PostGameCenterCall(OwnedPtr<PostedGameCenterCall, kMemManager> call);

// Remembers the calling thread's domain for the direct calls of other threads; only the first
// call counts. Main thread.
void RememberGameCenterDomain();
ScriptingDomainPtr GetGameCenterDomain();

// The class whose static methods receive the answers; null goes back to GameCenterPlatform of the
// engine assembly. Tests hand over a class with the same static methods.
void SetGameCenterCallbackClass(ScriptingClassPtr klass);
// The class handed over, else GameCenterPlatform; null without either.
ScriptingClassPtr GetGameCenterCallbackClass();
