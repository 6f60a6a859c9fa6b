#include "LoadingTestClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/LightmapSettings.h"

template<class TransferFunction>
void TestLevelRenderer::Transfer(TransferFunction& transfer)
{
    // The base's data comes first, then the index, then the reference; this order is the stored
    // layout.
    Super::Transfer(transfer);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Transfer(reference, "m_Reference");
}

IMPLEMENT_OBJECT_SERIALIZE(TestLevelRenderer)

void TestLevelRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLevelWasLoaded, &ForwardMessage<TestLevelRenderer, &TestLevelRenderer::OnLevelWasLoaded>,
                            kMessageParamInt);
}

std::vector<TestLevelRenderer::LevelMessage>& TestLevelRenderer::ReceivedLevelMessages()
{
    // The list outlives the renderers and nothing here empties it, so entries add up across tests
    // unless a caller clears it.
    static std::vector<LevelMessage> messages;
    return messages;
}

void TestLevelRenderer::OnLevelWasLoaded(MessageData& data)
{
    ReceivedLevelMessages().push_back({GetInstanceID(), data.GetInt()});
}

void RegisterLoadingTestClasses()
{
    RegisterClassImplementation<TestLevelRenderer>(&TestLevelRenderer::InitializeClass);
    // The engine's own line renderer, supplied at start-up, must not replace the stand-in.
    KeepClassImplementation(TestLevelRenderer::kClassID);
    RegisterClassImplementation<LightmapSettings>();
}
