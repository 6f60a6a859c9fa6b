// The network views' handling of what a client sends its server, on arbitrary packets: state
// messages for the views, calls by a script RPC name, and any other packet.
#include <cstddef>
#include <cstdint>

#include "NetworkViewsExercise.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    RegisterSceneClasses();
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    RegisterInputManagerClass();
    RegisterAllClasses();
    Object::InitializeClassRegistry();
    CreateMessageHandler();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    FinishMessageRegistration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetworkViewsFuzzing::Exercise(data, size);
    return 0;
}
