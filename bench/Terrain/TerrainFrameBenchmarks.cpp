/*
 * Measures terrain work in three pairs, each setting an engine path against a hand-written loop
 * that does comparable work: camera frames against bare patch draws, detail patch baking against a
 * plain builder, and tree billboards against a plain quad writer. Every benchmark builds its own
 * TerrainScene, which brings up the object model once per process and then a GL context, device,
 * managers, shaders, terrain and camera. A scene without a context reports that it is not ready,
 * and the benchmark is skipped. Warm-up and data filling come before the timed loop, and teardown
 * runs in the scene's destructor.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/DeferredOwnedObject.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailPatchMesh.h"
#include "Runtime/Terrain/PatchMesh.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeCell.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"

// A frame of a 513 x 513 terrain (two splats) seen by a perspective camera at 640 x 960 on
// llvmpipe: the terrain manager's pass (LOD selection, restriction, patch renderers), culling,
// sorting and the forward loop drawing the patches, against the floor of the device drawing
// exactly the patch renderers the camera's cull kept (the same count, each with its own buffer,
// matrix and material), every pass of each material set up once per material run. The camera
// does not move, so no patch is rebuilt after the first frame. "patches" counts the patch
// renderers the camera draws per frame, "fps" frames per second of wall-clock time.
namespace
{
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
// Samples per side. With a terrain 512 units wide the spacing is 512 / (513 - 1) = 1 unit.
constexpr int kResolution = 513;

// Supplies the class implementations that RegisterAllClasses then registers, so StartObjectModel
// calls it before that step. A class that a scene produces by ClassID belongs in this list.
void SupplyClasses()
{
    RegisterSceneClasses();
    RegisterTextureAndLightmapClasses();
    RegisterClassImplementation<TextAsset>();
    RegisterPlayerSettingsClass();
    RegisterQualitySettingsClass();
    RegisterTimeManagerClass();
    RegisterShaderClasses();
    RegisterMeshClass();
    RegisterMeshFilterClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterCameraClass();
    RegisterLightClass();
    SupplyPhysicsClassImplementations();
    SupplyTerrainClassImplementations();
}

// Each benchmark constructs a scene of its own, but classes must be registered once per process.
// The function-local static runs the lambda on the first call, and later calls return at once. The
// steps inside are ordered: implementations are supplied, then registered, then the registry is
// initialised, and only then do the class callbacks run.
void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        SupplyClasses();
        RegisterAllClasses();
        for (EngineClassList list : {kPhysicsClassList, kTerrainClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        InitBuiltinParamNameTables();
        return true;
    }();
    (void)started;
}

// Reads the whole asset into a string. A file that cannot be opened gives an empty string, not an
// error.
std::string ShaderAsset(const char* file)
{
    std::ifstream in(std::string(TAMSO_BUILTIN_SHADER_ASSETS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A single unlit pass that samples _MainTex. It is registered as "Diffuse" beside the two splat
// shaders read from disk.
const char* const kBaseMapShader =
    "Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 xlv_UV;\n"
    "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_UV = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "varying highp vec2 xlv_UV;\n"
    "void main () { gl_FragColor = texture2D(_MainTex, xlv_UV); }\n"
    "#endif\n"
    "\" } } } } }";

// One patch renderer as the floor draws it.
struct PreparedPatch
{
    // Borrowed from the quadtree node. The floor draws with it and never frees it, so it is usable
    // only while the node keeps that buffer.
    VBO* buffer;
    int indexCount;
    // Copied by value, because the cull results it comes from are local to PreparePatches.
    Matrix4x4f matrix;
    Tamso::Material* material;
};

// Owns everything a benchmark draws with. The constructor builds from the context upwards, and the
// destructor takes it down with the users of a resource going before the resource. A null m_Device
// is the one sign that construction stopped early, and both Ready and the destructor go by it.
class TerrainScene
{
public:
    TerrainScene()
    {
        StartObjectModel();
        // Returning here leaves m_Device null, so Ready() is false and the destructor has nothing
        // to undo.
        if (!m_Context.Create(kFrameWidth, kFrameHeight))
            return;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        m_Device->SetViewport(0, 0, kFrameWidth, kFrameHeight);
        ShaderScript::InitShaderScript();
        // The mapper has to exist before the AddShader calls below, which register each shader
        // with it by name.
        m_Mapper = Object::Produce(ClassID(ScriptMapper), 0, kMemManager, kCreateObjectDefault);
        m_Mapper->Reset();
        SetManagerPtrInContext(kScriptMapperSlot, m_Mapper);
        m_Screen.SetScreenSize(float(kFrameWidth), float(kFrameHeight));
        Seams::Set<ScreenManager>(&m_Screen);
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, float(kFrameWidth), float(kFrameHeight)));
        CreateTempBufferManager();
        CreateLightManager();
        AddShader(ShaderAsset("TerrainSplatAddPass.shader"), "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
        AddShader(kBaseMapShader, "Diffuse");
        AddShader(ShaderAsset("TerrainSplatFirstPass.shader"), "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
        MakeTerrain();
        Tamso::GameObject& holder = CreateGameObject("Camera", "Camera", nullptr);
        // Half way along the 512-unit width, 20 units outside the near edge and as high as the
        // heightmap's 60-unit size, pitched by 20 degrees. The farthest corner is about sqrt(256²
        // + 552² + 60²) = 611 units away, so a far plane of 2000 cuts nothing off.
        holder.GetTransform()->SetPosition(Vector3f(256.0f, 60.0f, -20.0f));
        holder.GetTransform()->SetLocalEulerAngles(Vector3f(20.0f, 0.0f, 0.0f));
        m_Camera = static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
        m_Camera->SetFar(2000.0f);
        m_Camera->SetClearFlags(kClearSolidColor);
        // Listing the holder here is what gets the camera destroyed with the scene.
        m_GameObjects.push_back(&holder);
    }
    ~TerrainScene()
    {
        // Without a device the constructor stopped before creating any manager or object, so there
        // is nothing to release.
        if (m_Device == nullptr)
            return;
        if (m_Terrain != nullptr)
        {
            // The manager must let go of the terrain before it is deleted, and the terrain goes
            // before its game object, which it was constructed with and which the next loop
            // destroys.
            Seams::Get<ITerrainManager>()->RemoveTerrain(*m_Terrain);
            TAMSO_DELETE(m_Terrain, kMemTerrain);
        }
        for (Tamso::GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        if (m_Data != nullptr)
            DestroyAndDeleteObject(m_Data);
        // Sweeps up every remaining object of these classes in the process, not just those the
        // scene kept a pointer to. This is how the splat and detail textures and the added shaders
        // are released. Materials go first because they can refer to the textures and shaders that
        // follow.
        for (const int classID : {ClassID(Material), ClassID(Texture2D), ClassID(Shader)})
        {
            // The pointers are gathered before anything is destroyed, so the search does not run
            // over a set that is changing. A new list per class also leaves out whatever the class
            // before took with it.
            dynamic_array<Object*> objects(kMemTempAlloc);
            Object::FindAllDerivedObjectPointers(classID, &objects, 0);
            for (Object* object : objects)
                DestroyAndDeleteObject(object);
        }
        DestroyLightManager();
        GetTempBufferManager().ReleaseAll();
        DestroyTempBufferManager();
        CleanupRenderManager();
        // m_Screen is a member, so the global pointer to it is cleared before the member goes
        // away.
        Seams::Set<ScreenManager>(nullptr);
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        DestroyAndDeleteObject(m_Mapper);
        ReleaseErrorShader();
        // Only the global pointer is cleared here. The device itself is released with m_Device
        // after this body, so the cleanup above still has a device to work with.
        SetGfxDevice(nullptr);
    }
    // Must be checked before any other call: without a device the camera and the terrain data are
    // null as well.
    bool Ready() const { return m_Device != nullptr; }

    // One frame through the camera: the terrain pass inside its cull, then its render.
    void DrawFrame()
    {
        // The render manager is told the current camera before the cull, since the terrain pass
        // runs inside it.
        GetRenderManager().SetCurrentCamera(m_Camera);
        CullResults results;
        m_Camera->Cull(nullptr, "", results);
        // Counts every visible node, whatever kind of renderer it belongs to. PreparePatches
        // filters by kind, which is why the two counts are worth comparing.
        m_Patches = int(results.nodes.size());
        m_Camera->Render(results, kRenderFlagSetTargetAndViewport);
        // DrawPrepared ends with the same call, so both measured loops close a frame the same way.
        m_Device->FinishRendering();
    }

    // A frame through the camera whose culled patch renderers are kept for the floor, with the
    // buffers the frame before built, grouped by material as the forward loop draws them.
    void PreparePatches()
    {
        // Starting from empty lets the method be called again without doubling the patches. It
        // needs an earlier DrawFrame, because nodes that have no vertex buffer yet are skipped
        // below.
        m_Prepared.clear();
        GetRenderManager().SetCurrentCamera(m_Camera);
        CullResults results;
        m_Camera->Cull(nullptr, "", results);
        for (const VisibleNode& visible : results.nodes)
        {
            // Renderers that are not terrain patches, and patches without a node or a built
            // buffer, are left out. The benchmark detects such a gap by comparing PreparedCount()
            // with Patches().
            const QuadTreeNodeRenderer* const patch = dynamic_cast<const QuadTreeNodeRenderer*>(visible.renderer);
            if (patch == nullptr || patch->GetNode() == nullptr || patch->GetNode()->vertexBuffer == nullptr)
                continue;
            m_Prepared.push_back(PreparedPatch{patch->GetNode()->vertexBuffer, patch->GetNode()->indexCount,
                                               visible.worldMatrix, patch->GetMaterial(0)});
        }
        // Brings equal materials together so that DrawPrepared sets each one up once. Materials
        // with IDs 7, 9, 7 become 7, 7, 9, which is two runs instead of three. The stable sort
        // keeps the cull's order inside a run.
        std::stable_sort(m_Prepared.begin(), m_Prepared.end(), [](const PreparedPatch& a, const PreparedPatch& b) {
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        });
        // Taken from the cull, not from m_Prepared, so that a skipped renderer shows up as a
        // difference between the two.
        m_Patches = int(results.nodes.size());
        // The culled frame is still rendered, so the pass started by the cull is completed before
        // the floor is drawn.
        m_Camera->Render(results, kRenderFlagSetTargetAndViewport);
        m_Device->FinishRendering();
    }

    // The floor: the culled renderers' buffers, each material's passes set once per run of it,
    // the camera's matrices set once.
    void DrawPrepared()
    {
        const float clear[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        // Sets the camera's matrices for the whole frame. After this only the world matrix changes
        // from patch to patch.
        m_Camera->SetupRender(0);
        // Walks the sorted list one material run at a time. For materials A, A, B the first turn
        // covers indices 0 to 1 and the second index 2. The first element always matches itself,
        // so end moves past first and the loop advances.
        for (size_t first = 0; first < m_Prepared.size();)
        {
            Tamso::Material* const material = m_Prepared[first].material;
            size_t end = first;
            while (end < m_Prepared.size() && m_Prepared[end].material == material)
                ++end;
            // Passes are the outer loop and patches the inner one, so a run of 10 patches with 2
            // passes costs 2 SetPass calls and 20 draws. Swapping the loops would cost 20 of each.
            for (int pass = 0; pass < material->GetPassCount(); ++pass)
            {
                const VertexChannelBindings* const channels = material->SetPass(pass, 0);
                for (size_t i = first; i < end; ++i)
                {
                    const PreparedPatch& patch = m_Prepared[i];
                    m_Device->SetWorldMatrix(patch.matrix.GetPtr());
                    // Every patch has the same number of vertices, while the index count is the
                    // patch's own, taken from its node.
                    patch.buffer->DrawVBO(*channels, {.indexCount = uint32_t(patch.indexCount),
                                                      .topology = kPrimitiveTriangleStrip,
                                                      .vertexCount = kPatchVertexCount});
                }
            }
            first = end;
        }
        m_Device->FinishRendering();
    }

    int Patches() const { return m_Patches; }
    size_t PreparedCount() const { return m_Prepared.size(); }
    // Valid only on a ready scene, since m_Data is dereferenced without a check.
    TerrainData& Data() { return *m_Data; }
    // A 4 x 4 texture of one colour, destroyed with the scene.
    Texture2D* SolidTexture(const ColorRGBA32& color)
    {
        // No pointer is kept in the scene. The destructor's sweep over Texture2D objects finds the
        // texture.
        Texture2D* const texture = CreateTexture2DObject(kDefaultAwakeFromLoad, kMemTexture);
        texture->Resize(4, 4, kTexFormatRGBA32, true);
        // 4 x 4 = 16 pixels, the count passed to SetPixels32; the two must change together with
        // the size.
        const std::vector<ColorRGBA32> pixels(16, color);
        texture->SetPixels32(0, pixels.data(), 16);
        texture->Apply(true, false);
        return texture;
    }

private:
    // Builds the shader by hand: it gets an instance ID and default state before its text is set,
    // and is handed to the mapper last, when it is complete. The cast holds because m_Mapper was
    // produced as a ScriptMapper.
    void AddShader(const std::string& text, const char* name)
    {
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        shader->Reset();
        shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
        static_cast<ScriptMapper*>(m_Mapper)->AddShader(shader, name);
    }

    // Fills the data completely before a terrain instance sees it, then attaches, enables and
    // registers that instance. The shaders are already in the mapper by then.
    void MakeTerrain()
    {
        m_Data = static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
        m_Data->Reset();
        Heightmap& heightmap = m_Data->GetHeightmap();
        heightmap.SetResolution(kResolution);
        heightmap.SetSize(Vector3f(512.0f, 60.0f, 512.0f));
        std::vector<float> heights(size_t(kResolution) * kResolution);
        // Long waves with a short ripple on top. The terms add up to at most 0.25 + 0.05 around
        // 0.5, so heights stay between 0.2 and 0.8. Rows run along x: sample x = 2, z = 1 is at
        // index 2 + 513 = 515.
        for (int z = 0; z < kResolution; ++z)
            for (int x = 0; x < kResolution; ++x)
                heights[size_t(x + z * kResolution)] =
                    0.5f + 0.25f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.07f) +
                    0.05f * std::sin(float(x) * 0.9f + float(z) * 0.4f);
        heightmap.SetHeights(0, 0, kResolution, kResolution, heights.data(), false);
        SplatDatabase& splats = m_Data->GetSplatDatabase();
        splats.SetAlphamapResolution(64);
        splats.SetBaseMapResolution(64);
        SplatPrototype first;
        // Two prototypes of different plain colours give the terrain the two splats that the frame
        // draws.
        first.texture = PPtr<Texture2D>(SolidTexture(ColorRGBA32(90, 140, 60, 255)));
        SplatPrototype second;
        second.texture = PPtr<Texture2D>(SolidTexture(ColorRGBA32(150, 120, 90, 255)));
        splats.SetSplatPrototypes({first, second});
        Tamso::GameObject& holder = CreateGameObject("Terrain", "Transform", nullptr);
        m_GameObjects.push_back(&holder);
        // Allocated under kMemTerrain, so the destructor has to delete it with the same label.
        m_Terrain = TAMSO_NEW(TerrainInstance, kMemTerrain)(&holder);
        m_Terrain->SetTerrainData(PPtr<TerrainData>(m_Data));
        m_Terrain->OnEnable();
        // The destructor's RemoveTerrain is the counterpart of this call.
        Seams::Get<ITerrainManager>()->AddTerrainAndSetActive(*m_Terrain);
    }

    // Declared before m_Device on purpose of lifetime: members are destroyed in reverse order, so
    // the device goes while its GL context still exists.
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
    ScreenManager m_Screen;
    Object* m_Mapper = nullptr;
    TerrainData* m_Data = nullptr;
    TerrainInstance* m_Terrain = nullptr;
    Camera* m_Camera = nullptr;
    // The camera's and the terrain's holders, destroyed as hierarchies by the destructor. Prefabs
    // made by FillTrees are not in here; their benchmarks destroy them.
    std::vector<Tamso::GameObject*> m_GameObjects;
    std::vector<PreparedPatch> m_Prepared;
    // Visible nodes of the latest cull, from DrawFrame or PreparePatches, whichever ran last.
    int m_Patches = 0;
};

void BM_TerrainFrameThroughTheCamera(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The first frame builds the patch buffers, so it is drawn before timing starts.
    scene.DrawFrame();
    for (auto _ : state)
        scene.DrawFrame();
    // kIsRate divides the count by the elapsed time. With UseRealTime that is wall-clock time: 200
    // iterations in 4 seconds give 50.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["patches"] = scene.Patches();
}

void BM_TerrainPatchesDrawnByTheDevice(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The order matters: this frame builds the buffers, and PreparePatches then collects them.
    scene.DrawFrame();
    scene.PreparePatches();
    // The comparison with the camera's frame is fair only if both draw the same patches, so a
    // mismatch ends the benchmark instead of reporting a floor that is too low.
    if (scene.PreparedCount() != size_t(scene.Patches()))
    {
        state.SkipWithError("the floor does not hold every patch renderer the camera draws");
        return;
    }
    for (auto _ : state)
        scene.DrawPrepared();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["patches"] = double(scene.PreparedCount());
}
// A full detail patch: 16 x 16 samples, three waving-grass layers with counts up to 16, baked into
// one mesh by the database, against a plain loop doing the same draws, heights, noise, colours,
// turns and writes into arrays it keeps. "vertices" counts the vertices a build writes.
void FillDetailPatch(TerrainScene& scene)
{
    // 256 samples a side in patches of 16 makes 256 / 16 = 16 patches a side. Only the first of
    // them is filled.
    DetailDatabase& details = scene.Data().GetDetailDatabase();
    details.SetDetailResolution(256, 16);
    TerrainVector<DetailPrototype> prototypes(3);
    const ColorRGBA32 colors[3] = {ColorRGBA32(60, 160, 40, 255), ColorRGBA32(120, 180, 60, 255),
                                   ColorRGBA32(90, 120, 30, 255)};
    for (int layer = 0; layer < 3; ++layer)
        prototypes[size_t(layer)].prototypeTexture = PPtr<Texture2D>(scene.SolidTexture(colors[layer]));
    details.SetDetailPrototypes(prototypes);
    for (int layer = 0; layer < 3; ++layer)
    {
        std::vector<int> counts(256);
        // 7 and 17 share no factor, so 17 neighbouring samples take each count from 0 to 16 once.
        // For i = 3 in layer 1 the count is 26 % 17 = 9. The three layers ask for 2040 + 2045 +
        // 2050 = 6135 instances.
        for (int i = 0; i < 256; ++i)
            counts[size_t(i)] = (i * 7 + layer * 5) % 17;
        // Writes the square from 0, 0, which is the patch that both detail benchmarks build.
        details.SetLayers(0, 0, 16, 16, layer, counts.data());
    }
}

void BM_DetailPatchBuiltByTheDatabase(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    FillDetailPatch(scene);
    DetailDatabase& details = scene.Data().GetDetailDatabase();
    const Vector3f size = scene.Data().GetHeightmap().GetSize();
    uint32_t vertices = 0;
    for (auto _ : state)
    {
        // The mesh handle goes out of scope in every iteration, so the cost of letting it go is
        // part of the measured time.
        const DeferredOwnedObject<Mesh> mesh = details.BuildPatchMesh(0, 0, size, kDetailModeWavingMesh, 1.0f);
        vertices = mesh->GetVertexCount();
    }
    state.counters["vertices"] = double(vertices);
}

void BM_DetailPatchPlainLoop(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    FillDetailPatch(scene);
    const DetailDatabase& details = scene.Data().GetDetailDatabase();
    const Heightmap& heightmap = scene.Data().GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // Patch 0 is the one FillDetailPatch filled and the one the database benchmark builds.
    const DetailPatch& patch = details.GetPatches()[0];
    const int S = details.GetPatchSamples();
    const int pc = details.GetPatchCount();
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv0, uv1;
    std::vector<ColorRGBA32> vertexColors;
    std::vector<uint16_t> indices;
    Rand random;
    for (auto _ : state)
    {
        // clear() keeps the capacity, so after the first iteration the arrays are refilled without
        // allocating.
        positions.clear(), normals.clear(), uv0.clear(), uv1.clear(), vertexColors.clear(), indices.clear();
        for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        {
            // A slot is a position in the patch's own layer list; layerIndices turns it into the
            // index of the prototype.
            const DetailPrototype& p = details.GetDetailPrototypes()[patch.layerIndices[slot]];
            for (int z = 0; z < S; ++z)
                for (int x = 0; x < S; ++x)
                {
                    // Counts are stored slot by slot, then row by row. With S = 16, slot 1, z = 2,
                    // x = 3 is 256 + 32 + 3 = 291.
                    const int sample = int(slot) * S * S + z * S + x;
                    const int count = DetailInstanceCount(patch.numberOfObjects[size_t(sample)], 1.0f, x, z);
                    // Reseeding per sample makes each sample's draws independent of how many
                    // instances came before it. Within an instance the draws go u, v, then angle,
                    // and changing that order changes the result.
                    random.SetSeed(uint32_t(sample) * 1013u);
                    for (int i = 0; i < count; ++i)
                    {
                        // A random offset inside the sample's cell, as a fraction of the terrain.
                        // For x = 3, a draw of 0.5 and 16 x 16 samples a side, u is 3.5 / 256 =
                        // 0.0137, which is 7 units on a 512-unit terrain.
                        const float u = (float(x) + Rand::ToFloat(random.Get())) / float(pc * S);
                        const float v = (float(z) + Rand::ToFloat(random.Get())) / float(pc * S);
                        const Vector3f foot(u * size.x, heightmap.GetInterpolatedHeight(u, v), v * size.z);
                        // Maps noise from -0.69 to 0.793 onto 0 to 1, without clamping. The same t
                        // drives colour and size: 0 gives the dry colour at scale 1, 1 the healthy
                        // colour at scale 2.
                        const float t = (PerlinNoise2D(foot.x * p.noiseSpread, foot.z * p.noiseSpread) + 0.69f) / 1.483f;
                        const ColorRGBA32 color = ColorToBytes(p.dryColor * (1.0f - t) + p.healthyColor * t);
                        const float angle = Rand::ToFloat(random.Get()) * 6.283184f;
                        Matrix4x4f matrix;
                        // A turn about the y axis only, so the quaternion has just the y and w
                        // parts, taken from half the angle.
                        matrix.SetTranslationRotationScale(
                            foot, Quaternionf(0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f)),
                            Vector3f(1.0f + t, 1.0f + t, 1.0f + t));
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        // Read before the vertices are appended: the prototype's triangles count
                        // from 0, and this offset moves them to the instance's own vertices.
                        const uint16_t first = uint16_t(positions.size());
                        for (size_t k = 0; k < p.vertices.size(); ++k)
                        {
                            positions.push_back(matrix.MultiplyPoint3(p.vertices[k]));
                            normals.push_back(normal);
                            uv0.push_back(p.uvs[k]);
                            uv1.push_back(Vector2f(u, v));
                            vertexColors.push_back(color);
                        }
                        for (const uint16_t index : p.triangles)
                            indices.push_back(uint16_t(first + index));
                    }
                }
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
    // The arrays are cleared at the start of an iteration, not its end, so the last build's size
    // is still there.
    state.counters["vertices"] = double(positions.size());
}

// The billboard mesh of 10,000 trees of one prototype (four vertices each, with their quads'
// indices) against a plain loop writing the same camera-facing quads into arrays it keeps.
constexpr int kBillboardTrees = 10000;

// Makes one prefab and a fixed set of trees, so both billboard benchmarks work on identical input.
// The prefab is appended to made, which the caller must destroy. The returned reference points
// into the scene's terrain data and lives as long as that.
TreeDatabase& FillTrees(TerrainScene& scene, std::vector<Tamso::GameObject*>& made)
{
    Tamso::GameObject& prefab = CreateGameObject("Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    made.push_back(&prefab);
    Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    // The mesh is given bounds but no vertices.
    mesh->SetBounds(AABB(Vector3f(0, 3, 0), Vector3f(1.5f, 3, 1.5f)));
    static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(mesh);
    static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)))->SetMaterialCount(0);
    TreeDatabase& trees = scene.Data().GetTreeDatabase();
    trees.SetTreePrototypes({TreePrototype{PPtr<Tamso::GameObject>(&prefab), 1.0f}});
    TerrainVector<TreeInstance>& instances = trees.GetInstances();
    instances.resize(kBillboardTrees);
    for (int i = 0; i < kBillboardTrees; ++i)
    {
        TreeInstance& tree = instances[size_t(i)];
        // A 100 x 100 grid in fractions of the terrain size; i / 100 is an integer division that
        // gives the row. Tree 1234 lands at x = 0.34, z = 0.12.
        tree.position = Vector3f(float(i % 100) / 100.0f, 0.5f, float(i / 100) / 100.0f);
        // Widths repeat every 7 trees and heights every 5, so a pair of scales returns after 35.
        // Tree 13 gets 1.3 and 1.15.
        tree.widthScale = 1.0f + float(i % 7) * 0.05f;
        tree.heightScale = 1.0f + float(i % 5) * 0.05f;
        tree.color = ColorRGBA32(255, 240, 230, 255);
        tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    }
    return trees;
}

void BM_BillboardMeshOfTenThousandTrees(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<Tamso::GameObject*> made;
    const TreeDatabase& trees = FillTrees(scene, made);
    const TreePlacement placement{Vector3f(0, 0, 0), scene.Data().GetHeightmap().GetSize()};
    // Every tree is listed once, in order, so no tree is left out of the mesh.
    std::vector<int> list(kBillboardTrees);
    for (int i = 0; i < kBillboardTrees; ++i)
        list[size_t(i)] = i;
    const Rectf rects[1] = {Rectf(0, 0, 1, 1)};
    Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    // The same mesh is refilled each time, so creating and destroying it stays outside the timing.
    for (auto _ : state)
        GenerateBillboardMesh(*mesh, trees, rects, placement, list.data(), list.size(), true);
    state.counters["vertices"] = double(mesh->GetVertexCount());
    // The scene's sweep does not cover meshes, so this one is destroyed by hand.
    DestroyAndDeleteObject(mesh);
    for (Tamso::GameObject* gameObject : made)
        DestroyGameObjectHierarchy(*gameObject);
}

void BM_BillboardQuadsPlainLoop(benchmark::State& state)
{
    TerrainScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<Tamso::GameObject*> made;
    const TreeDatabase& trees = FillTrees(scene, made);
    const Vector3f size = scene.Data().GetHeightmap().GetSize();
    // Sized once before the loop and written by index, so the timed part never allocates for them.
    std::vector<Vector3f> positions(kBillboardTrees * 4);
    std::vector<ColorRGBA32> colors(kBillboardTrees * 4);
    std::vector<Vector2f> uv0(kBillboardTrees * 4), uv1(kBillboardTrees * 4);
    std::vector<uint16_t> indices(kBillboardTrees * 6);
    for (auto _ : state)
    {
        MinMaxAABB bounds(Vector3f::zero, Vector3f::zero);
        for (int i = 0; i < kBillboardTrees; ++i)
        {
            const TreeInstance& tree = trees.GetInstances()[size_t(i)];
            const TreeDatabase::Prototype& p = *trees.FindPrototype(tree.index);
            const Vector3f base(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z);
            const ColorRGBA32 tint = ColorToBytes(ColorFromBytes(tree.color) * ColorFromBytes(tree.lightmapColor));
            // The quad is a square whose side is the larger of height and width.
            const float S = std::max(p.treeHeight, p.treeWidth);
            const float ws = tree.widthScale, hs = tree.heightScale;
            // Extends the tree's vertical span equally at both ends until it is S tall. With
            // treeTop 4, height 4, width 6 and scale 1, S is 6, so bottom is -1 and top is 5.
            const float bottom = (p.treeTop - p.treeHeight - (S - p.treeHeight) / 2.0f) * hs;
            const float top = (p.treeTop + (S - p.treeHeight) / 2.0f) * hs;
            for (int v = 0; v < 4; ++v)
            {
                const size_t at = size_t(i * 4 + v);
                // All four vertices sit at the tree's base. The corner offsets travel in uv1, so
                // the quad has no area until they are applied.
                positions[at] = base;
                colors[at] = tint;
                // Bit 0 of v picks left or right, and v < 2 picks the lower pair. With S = 6 and
                // ws = 1 the second component is -3 or 3, a signed half side and not a 0 to 1
                // coordinate.
                uv0[at] = Vector2f(float(v & 1), (v < 2 ? -S : S) * ws / 2.0f);
                uv1[at] = Vector2f(((v & 1) != 0 ? p.treeWidth : -p.treeWidth) * ws / 2.0f, v < 2 ? bottom : top);
            }
            // The last tree starts at 4 x 9999 = 39996 and ends at 39999, which fits 16 bits. More
            // than 16384 trees would not.
            const uint16_t k = uint16_t(4 * i);
            // Two triangles, 0 1 2 and 2 1 3, share the edge between vertices 1 and 2 and wind the
            // same way.
            const uint16_t quad[6] = {k, uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 2), uint16_t(k + 1), uint16_t(k + 3)};
            std::copy(quad, quad + 6, indices.begin() + i * 6);
            const Vector3f center(base.x, base.y + (p.treeTop - p.treeHeight / 2.0f) * hs, base.z);
            const Vector3f extent(p.treeWidth * ws / 2.0f, p.treeHeight * hs / 2.0f, p.treeWidth * ws / 2.0f);
            // The first tree replaces the zero box. Otherwise the bounds would always take in the
            // origin, although the trees stand at half the terrain's height.
            if (i == 0)
                bounds = MinMaxAABB(center - extent, center + extent);
            bounds.Encapsulate(center - extent);
            bounds.Encapsulate(center + extent);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(bounds);
    }
    state.counters["vertices"] = double(positions.size());
    // Runs before the scene's destructor, while the managers and the device still exist.
    for (Tamso::GameObject* gameObject : made)
        DestroyGameObjectHierarchy(*gameObject);
}

BENCHMARK(BM_BillboardMeshOfTenThousandTrees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BillboardQuadsPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailPatchBuiltByTheDatabase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailPatchPlainLoop)->Unit(benchmark::kMicrosecond);
// Wall-clock time, because llvmpipe rasterises on worker threads whose work the calling thread's
// CPU time would miss.
BENCHMARK(BM_TerrainFrameThroughTheCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TerrainPatchesDrawnByTheDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
}
