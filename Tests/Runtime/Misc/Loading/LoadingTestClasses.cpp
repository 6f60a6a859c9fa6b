#include "LoadingTestClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Misc/LevelLoadServices.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void TestLevelRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(lightmapIndex, "m_LightmapIndex");
    transfer.Transfer(reference, "m_Reference");
}

IMPLEMENT_OBJECT_SERIALIZE(TestLevelRenderer)

void TestLevelRenderer::InitializeClass()
{
    // The int parameter declared here has to match the GetInt call in the handler.
    RegisterMessageCallback(kClassID, kOnLevelWasLoaded, &ForwardMessage<TestLevelRenderer, &TestLevelRenderer::OnLevelWasLoaded>,
                            kMessageParamInt);
}

std::vector<TestLevelRenderer::LevelMessage>& TestLevelRenderer::ReceivedLevelMessages()
{
    // The list outlives the renderers and nothing here empties it, so earlier messages remain
    // until a caller clears it through the returned reference.
    static std::vector<LevelMessage> messages;
    return messages;
}

void TestLevelRenderer::OnLevelWasLoaded(MessageData& data)
{
    // Storing the ID and not a pointer keeps the entry usable after the renderer is destroyed.
    ReceivedLevelMessages().push_back({GetInstanceID(), data.GetInt()});
}

template<class TransferFunction>
void TestLightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(lightmapCount, "m_LightmapCount");
    transfer.Transfer(lightmapsMode, "m_LightmapsMode");
}

IMPLEMENT_OBJECT_SERIALIZE(TestLightmapSettings)

void RegisterLoadingTestClasses()
{
    // Only this class passes an initialiser, because only it has a message callback to register.
    RegisterClassImplementation<TestLevelRenderer>(&TestLevelRenderer::InitializeClass);
    RegisterClassImplementation<TestLightmapSettings>();
    RegisterClassImplementation<TestRenderSettings>();
}

void InstallTestLightmapServices()
{
    LevelLoadServices& services = GetLevelLoadServices();
    services.getLightmapCount = [](Object& settings) { return static_cast<TestLightmapSettings&>(settings).lightmapCount; };
    services.getLightmapsMode = [](Object& settings) { return static_cast<TestLightmapSettings&>(settings).lightmapsMode; };
    // Only the counts are added: 2 held and 3 loaded give 5, and the loaded object is unchanged.
    services.appendLightmaps = [](Object& current, Object& loaded) {
        static_cast<TestLightmapSettings&>(current).lightmapCount += static_cast<TestLightmapSettings&>(loaded).lightmapCount;
    };
    services.getLightmapIndex = [](Object& renderer) { return static_cast<TestLevelRenderer&>(renderer).lightmapIndex; };
    services.setLightmapIndex = [](Object& renderer, int index) { static_cast<TestLevelRenderer&>(renderer).lightmapIndex = index; };
}
