// The network manager's handling of what peers send, on arbitrary packets: as a server from its
// client, its relay proxy or its master server, as a joining client from its server, proxy or NAT
// facilitator; and the connection tester's handling of its tester's replies.
#include <cstddef>
#include <cstdint>

#include "NetworkMessagesExercise.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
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
    RegisterMasterServerInterfaceClass();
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
    NetworkMessagesFuzzing::Exercise(data, size);
    return 0;
}
