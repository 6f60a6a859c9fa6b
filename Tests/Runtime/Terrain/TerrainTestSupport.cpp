/*
 * Builds the world the terrain tests run in and takes it down again in a fixed order. A global
 * environment starts the object model once for the whole run, with the change recorder registered
 * under the terrain collider's class. TerrainObjects keeps a list of what each test makes and
 * destroys it backwards, while the recorder's static members carry messages from the engine's
 * callback to the test. TerrainRenderTest adds the device and the managers drawing needs, and its
 * TearDown must finish with terrains, objects and managers before the device goes.
 */
#include "Runtime/Utilities/Seam.h"
#include "TerrainTestSupport.h"

#include <algorithm>

#include "LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mesh/Mesh.h"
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
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

// Static because the message callback is a plain function without a test to refer to. The state is
// therefore shared by all tests, and the TerrainObjects constructor clears it for each.
std::vector<TerrainMessage> TerrainChangeRecorder::s_Messages;
const TerrainData* TerrainChangeRecorder::s_Watched = nullptr;
std::function<void()> TerrainChangeRecorder::s_OnMessage;

namespace
{
// The cast holds because InitializeClass registers this callback for the recorder's own class
// only.
void RecordTerrainChange(Object* receiver, int, MessageData& data)
{
    const TerrainData* const watched = TerrainChangeRecorder::s_Watched;
    // The width is read while the message is being delivered, so a test can tell whether the asset
    // had already changed when its users were told.
    TerrainChangeRecorder::s_Messages.push_back(
        TerrainMessage{static_cast<Tamso::Component*>(receiver)->GetGameObjectInstanceID(), int(data.data),
                       watched != nullptr ? watched->GetHeightmap().GetWidth() : -1});
    // Runs after the push, so the callback finds the current message at the back of the list.
    if (TerrainChangeRecorder::s_OnMessage)
        TerrainChangeRecorder::s_OnMessage();
}

void RegisterTextAssetClass()
{
    RegisterClassImplementation<TextAsset>();
}

void SupplyTerrainTestClasses()
{
    // Each class a test produces by ID or by component name has to be registered here, before the
    // object model starts.
    RegisterSceneClasses();
    RegisterTextAssetClass();
    RegisterTextureAndLightmapClasses();
    RegisterPlayerSettingsClass();
    RegisterQualitySettingsClass();
    RegisterCameraClass();
    RegisterLightClass();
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
    // Takes the terrain collider's class ID, so asking for a "TerrainCollider" component by name
    // makes a recorder. InitializeClass is passed along to hook up its message callback.
    RegisterClassImplementation<TerrainChangeRecorder>(&TerrainChangeRecorder::InitializeClass);
}

// The object model with the scene, renderer, physics and terrain classes and the message handler;
// the physics manager's class start-up makes the physics module.
class TerrainTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Captures the log until SetUp returns, so it spans the whole start-up.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyTerrainTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the tables were filled after the object model started, so they
        // go before it stops.
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

// The initializer runs before main, in time for the test run to pick the environment up.
// GoogleTest owns it from then on and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TerrainTestEnvironment);
}

void TerrainChangeRecorder::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTerrainChanged, &RecordTerrainChange, kMessageParamInt);
}

TerrainObjects::TerrainObjects()
{
    // Messages are dropped here and not in DestroyAll, so a test can still read what was recorded
    // while its objects were being destroyed.
    TerrainChangeRecorder::s_Messages.clear();
    TerrainChangeRecorder::s_Watched = nullptr;
    TerrainChangeRecorder::s_OnMessage = nullptr;
}

// For render tests the list is already empty by now, as their TearDown calls DestroyAll while the
// device still exists.
TerrainObjects::~TerrainObjects()
{
    DestroyAll();
}

void TerrainObjects::DestroyAll()
{
    // Cleared before anything is destroyed: a message sent during destruction would otherwise read
    // an asset that may be gone, or call a function that refers to locals of a finished test.
    TerrainChangeRecorder::s_Watched = nullptr;
    TerrainChangeRecorder::s_OnMessage = nullptr;
    // Backwards, because later objects may depend on earlier ones: a user is made after its asset
    // and so leaves before it.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectWithChecks(*it);
    m_Objects.clear();
}

TerrainData& TerrainObjects::NewTerrainData(int resolution, const char* name)
{
    TerrainData* const terrainData =
        static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes first, so that the name and the resolution are set on an object already in its
    // starting state.
    terrainData->Reset();
    terrainData->SetName(name);
    terrainData->GetHeightmap().SetResolution(resolution);
    m_Objects.push_back(terrainData);
    return *terrainData;
}

Tamso::GameObject& TerrainObjects::NewUser(TerrainData& terrainData, const char* name)
{
    // The null pointer ends the variable list of component names. The third name gives the object
    // its recorder.
    Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", "TerrainCollider", nullptr);
    m_Objects.push_back(&gameObject);
    terrainData.AddUser(&gameObject);
    return gameObject;
}

void TerrainObjects::Destroy(Object& object)
{
    // Taken off the list before it is destroyed; otherwise DestroyAll would later destroy the same
    // pointer a second time.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &object), m_Objects.end());
    DestroyObjectWithChecks(&object);
}

std::vector<float> ReadAllHeights(const Heightmap& heightmap)
{
    // Sized for the full grid, since GetHeights gets only a bare pointer and cannot check the room
    // behind it.
    std::vector<float> heights(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()));
    heightmap.GetHeights(0, 0, heightmap.GetWidth(), heightmap.GetLength(), heights.data());
    return heights;
}

void TerrainRenderTest::SetUp()
{
    // The device comes first, because the managers and shaders below are built on top of it.
    MesaDeviceFixture::SetUp();
    ShaderScript::InitShaderScript();
    Object* const mapper = Object::Produce(ClassID(ScriptMapper), 0, kMemManager, kCreateObjectDefault);
    mapper->Reset();
    // NewShader fetches the mapper from this slot, so no shader can be made before this point.
    SetManagerPtrInContext(kScriptMapperSlot, mapper);
    Object* const time = Object::Produce(ClassID(TimeManager), 0, kMemManager, kCreateObjectDefault);
    time->Reset();
    SetManagerPtrInContext(kTimeManagerSlot, time);
    screen.SetScreenSize(float(kTargetSize), float(kTargetSize));
    // The seam holds a pointer to a member of the fixture, which is why TearDown resets it before
    // the fixture is destroyed.
    Seams::Set<ScreenManager>(&screen);
    InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, float(kTargetSize), float(kTargetSize)));
    CreateTempBufferManager();
    CreateLightManager();
}

void TerrainRenderTest::TearDown()
{
    // Terrains go before DestroyAll, because each was built on a game object and an asset from
    // that list and is still using them while it is disabled.
    for (TerrainInstance* terrain : terrains)
    {
        if (ITerrainManager* const manager = Seams::Get<ITerrainManager>())
            manager->RemoveTerrain(*terrain);
        terrain->OnDisable();
        TAMSO_DELETE(terrain, kMemTerrain);
    }
    terrains.clear();
    DestroyAll();
    // Materials and textures the terrain made for itself, then the shaders.
    for (const int classID : {ClassID(Material), ClassID(Texture2D), ClassID(Shader)})
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        // Collected into an array first, so that destroying objects does not disturb the search.
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* object : objects)
            DestroyAndDeleteObject(object);
    }
    DestroyLightManager();
    GetTempBufferManager().ReleaseAll();
    DestroyTempBufferManager();
    CleanupRenderManager();
    Seams::Set<ScreenManager>(nullptr);
    for (const int slot : {int(kScriptMapperSlot), int(kTimeManagerSlot)})
    {
        Object* const manager = GetManagerPtrFromContext(slot);
        // The slot is emptied before the manager is destroyed, so nothing can fetch a dead manager
        // from it in between.
        SetManagerPtrInContext(slot, nullptr);
        DestroyAndDeleteObject(manager);
    }
    ReleaseErrorShader();
    // Last, as the steps above may still release device resources.
    MesaDeviceFixture::TearDown();
}

Shader& TerrainRenderTest::NewShader(const char* text, const char* name)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(text));
    // Registered after its text is set, so the mapper never holds an empty shader under the name.
    static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapperSlot))->AddShader(shader, name);
    return *shader;
}

Camera& TerrainRenderTest::NewCamera(const Vector3f& position, const Vector3f& eulerDegrees)
{
    Tamso::GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    Keep(gameObject);
    Transform& transform = *gameObject.GetTransform();
    transform.SetPosition(position);
    transform.SetLocalEulerAngles(eulerDegrees);
    Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentExactType(ClassID(Camera)));
    // The camera leaves the target as it finds it, so its drawing lands on top of whatever is
    // there.
    camera.SetClearFlags(kClearNothing);
    return camera;
}

TerrainInstance& TerrainRenderTest::NewTerrain(TerrainData* terrainData, const Vector3f& position)
{
    // The terrain state is no component: it is built beside the game object and kept in its own
    // list, which TearDown disables and deletes.
    Tamso::GameObject& gameObject = CreateGameObject("Terrain", "Transform", nullptr);
    Keep(gameObject);
    // Placed before the terrain is enabled, so it starts at its final position.
    gameObject.GetTransform()->SetPosition(position);
    TerrainInstance* const terrain = TAMSO_NEW(TerrainInstance, kMemTerrain)(&gameObject);
    terrain->SetTerrainData(PPtr<TerrainData>(terrainData));
    terrain->OnEnable();
    Seams::Get<ITerrainManager>()->AddTerrainAndSetActive(*terrain);
    terrains.push_back(terrain);
    return *terrain;
}

Texture2D& TerrainRenderTest::NewSolidTexture(const ColorRGBA32& color)
{
    Texture2D* const texture = CreateTexture2DObject(kDefaultAwakeFromLoad, kMemTexture);
    texture->Resize(4, 4, kTexFormatRGBA32, true);
    // 16 pixels fill the 4 x 4 base level exactly.
    const std::vector<ColorRGBA32> pixels(16, color);
    texture->SetPixels32(0, pixels.data(), 16);
    texture->Apply(true, false);
    Keep(*texture);
    return *texture;
}

void TerrainRenderTest::PrepareTerrains(Camera& camera)
{
    // The manager is given only the culling mask, so the camera itself has to be the current one
    // by then.
    GetRenderManager().SetCurrentCamera(&camera);
    Seams::Get<ITerrainManager>()->PrepareTerrainsForCamera(camera.GetCullingMask());
}

void TerrainRenderTest::RenderFrame(Camera& camera)
{
    GetRenderManager().SetCurrentCamera(&camera);
    // Filled by Cull and read by Render, so it must outlive both calls.
    CullResults results;
    camera.Cull(nullptr, nullptr, results);
    camera.Render(results, kRenderFlagSetTargetAndViewport);
}

void TerrainRenderTest::NextFrame()
{
    GetTimeManager().Update();
}
