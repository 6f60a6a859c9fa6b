#include "TerrainTestSupport.h"

#include <algorithm>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

std::vector<TerrainMessage> TerrainChangeRecorder::s_Messages;
const TerrainData* TerrainChangeRecorder::s_Watched = nullptr;

namespace
{
void RecordTerrainChange(Object* receiver, int, MessageData& data)
{
    const TerrainData* const watched = TerrainChangeRecorder::s_Watched;
    TerrainChangeRecorder::s_Messages.push_back(
        TerrainMessage{static_cast<Tamso::Component*>(receiver)->GetGameObjectInstanceID(), int(data.data),
                       watched != nullptr ? watched->GetHeightmap().GetWidth() : -1});
}

void RegisterTextAssetClass()
{
    RegisterClassImplementation<TextAsset>();
}

void SupplyTerrainTestClasses()
{
    RegisterSceneClasses();
    RegisterTextAssetClass();
    RegisterTextureAndLightmapClasses();
    RegisterPlayerSettingsClass();
    RegisterShaderClasses();
    RegisterTimeManagerClass();
    RegisterMeshClass();
    RegisterMeshFilterClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterSkinnedMeshRendererClass();
    RegisterWindZoneClass();
    SupplyPhysicsClassImplementations();
    SupplyTerrainClassImplementations();
    RegisterClassImplementation<TerrainChangeRecorder>(&TerrainChangeRecorder::InitializeClass);
}

// The object model with the scene, renderer, physics and terrain classes and the message handler;
// the physics manager's class start-up makes the physics module.
class TerrainTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyTerrainTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }
    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TerrainTestEnvironment);
}

void TerrainChangeRecorder::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTerrainChanged, &RecordTerrainChange, kMessageParamInt);
}

TerrainObjects::TerrainObjects()
{
    TerrainChangeRecorder::s_Messages.clear();
    TerrainChangeRecorder::s_Watched = nullptr;
}

TerrainObjects::~TerrainObjects()
{
    DestroyAll();
}

void TerrainObjects::DestroyAll()
{
    TerrainChangeRecorder::s_Watched = nullptr;
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectWithChecks(*it);
    m_Objects.clear();
}

TerrainData& TerrainObjects::NewTerrainData(int resolution, const char* name)
{
    TerrainData* const terrainData =
        static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
    terrainData->Reset();
    terrainData->SetName(name);
    terrainData->GetHeightmap().SetResolution(resolution);
    m_Objects.push_back(terrainData);
    return *terrainData;
}

Tamso::GameObject& TerrainObjects::NewUser(TerrainData& terrainData, const char* name)
{
    Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", "TerrainCollider", nullptr);
    m_Objects.push_back(&gameObject);
    terrainData.AddUser(&gameObject);
    return gameObject;
}

void TerrainObjects::Destroy(Object& object)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &object), m_Objects.end());
    DestroyObjectWithChecks(&object);
}

std::vector<float> ReadAllHeights(const Heightmap& heightmap)
{
    std::vector<float> heights(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()));
    heightmap.GetHeights(0, 0, heightmap.GetWidth(), heightmap.GetLength(), heights.data());
    return heights;
}
