/*
 * Builds cube scenes on a headless GL context and times whole frames of drawing them. CubeScene
 * sets each material's pass and feeds a BatchRenderer itself, while CameraCubeScene goes through
 * Camera's Cull and Render or, for the floor case, straight to the device. Each benchmark run
 * builds its own scene before the timed loop and tears it down afterwards, but class registration
 * happens once per process. A scene whose context cannot be created has no device; Ready reports
 * that, and the run is skipped before a frame is drawn.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"

// 1,000 small cubes with 8 materials drawn on llvmpipe through the mesh renderer's batch routine,
// material by material: with dynamic batching on, with it off, and statically batched into one
// combined mesh. Each iteration is one frame; "draws" counts the device's draw calls per frame.
//
// Then 1,000 cubes drawn by a camera at 640 x 960 (culling, sorting, the forward loop and its
// batcher), with one shared material and with 1,000 distinct ones, against the floor of the
// device drawing the same meshes one by one under one pass set up once. "fps" is frames per
// second of wall-clock time (llvmpipe draws on its own threads), "batches" the device's batched
// draws per frame.
namespace
{
constexpr int kTargetSize = 256;
// With 8 materials this gives 125 cubes to each, so CubeScene submits eight runs of 125 per frame.
constexpr int kCubeCount = 1000;
constexpr int kMaterialCount = 8;

// StartObjectModel calls this between the initialize callbacks and RegisterAllClasses, so these
// classes are supplied before the class registry is initialised.
void SupplyClasses()
{
    RegisterSceneClasses();
    RegisterTextureAndLightmapClasses();
    RegisterClassImplementation<TextAsset>();
    RegisterPlayerSettingsClass();
    RegisterBuildSettingsClass();
    RegisterShaderClasses();
    RegisterMeshClass();
    RegisterCameraClass();
    RegisterSceneSettingsClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterMeshFilterClass();
}

// The function-local static runs the set-up on the first call and makes later calls do nothing, so
// both scene classes can call it from their constructors. What depends on a GL context is left to
// those constructors, because each scene has a device of its own.
void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        SupplyClasses();
        RegisterAllClasses();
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

// Gives each face its own four corners, 24 vertices and 36 indices in all, so no vertex is shared
// between two faces. The caller owns the mesh; both scenes delete it in their destructors.
Mesh* NewCube()
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    // Each row is a face's outward direction followed by its u and v axes. In every row u cross v
    // equals the outward direction, so all six faces wind the same way; swapping u and v in one
    // row would turn that face inside out.
    const Vector3f faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& face : faces)
    {
        // Indices are relative to the whole mesh: the second face starts at vertex 4 and gets 4,
        // 5, 6, 4, 6, 7.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        // A scale of 0.3 makes the cube 0.6 units wide. The grids space cubes one unit apart,
        // which leaves a gap of 0.4 between neighbours.
        const Vector3f centre = face[0] * 0.3f;
        const Vector3f u = face[1] * 0.3f;
        const Vector3f v = face[2] * 0.3f;
        positions.insert(positions.end(), {centre - u - v, centre + u - v, centre + u + v, centre - u + v});
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + corner);
    }
    Mesh* const mesh = TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    mesh->AssignNewInstanceID();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles);
    // Comes last because normals are worked out from both the positions and the triangles.
    mesh->RecalculateNormals();
    return mesh;
}

// Picks one of three set-ups for the same cubes. Dynamic batching is switched on for kDynamic
// alone, so kStatic measures the combined mesh without it.
enum class Batching
{
    kDynamic,
    kNone,
    kStatic
};

// The cubes on a 40 x 25 grid in front of an orthographic view, material i % 8 for cube i.
class CubeScene
{
public:
    // Returns early if the context fails, leaving the pointers null and the vectors empty; the
    // destructor copes with that state.
    explicit CubeScene(Batching batching)
    {
        StartObjectModel();
        if (!m_Context.Create(kTargetSize, kTargetSize))
            return;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        m_Device->SetViewport(0, 0, kTargetSize, kTargetSize);
        ShaderScript::InitShaderScript();
        m_Settings = Object::Produce(ClassID(BuildSettings), 0, kMemManager, kCreateObjectDefault);
        // The settings object goes into its manager slot before GetBuildSettings is used to set
        // the batching flag.
        SetManagerPtrInContext(kBuildSettingsSlot, m_Settings);
        GetBuildSettings().enableDynamicBatching = batching == Batching::kDynamic;
        for (int m = 0; m < kMaterialCount; ++m)
            m_Materials.push_back(MakeMaterial(m));
        m_Cube = NewCube();
        for (int i = 0; i < kCubeCount; ++i)
        {
            Tamso::GameObject& gameObject = CreateGameObject("Cube", "MeshFilter", "MeshRenderer", nullptr);
            // Centres the grid on the origin: cube 0 lands at (-19.5, -12) and cube 999 at (19.5,
            // 12), since 999 % 40 is 39 and 999 / 40 is 24.
            gameObject.GetTransform()->SetLocalPosition(Vector3f(float(i % 40) - 19.5f, float(i / 40) - 12.0f, 0.0f));
            static_cast<MeshFilter*>(gameObject.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMeshObject(m_Cube);
            m_GameObjects.push_back(&gameObject);
            m_Renderers.push_back(static_cast<MeshRenderer*>(gameObject.QueryComponentExactType(ClassID(MeshRenderer))));
        }
        // Runs after every cube has its position, because the combined mesh bakes those positions
        // into its vertices.
        if (batching == Batching::kStatic)
            CombineStatically();
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetViewMatrix(identity.GetPtr());
        Matrix4x4f projection;
        // The view spans 42 by 28 units, so all cubes fit inside it. On the 256-pixel target a
        // cube's front covers roughly 3.7 by 5.5 pixels, which keeps the fill cost small beside
        // the cost of submitting draws.
        projection.SetOrtho(-21.0f, 21.0f, -14.0f, 14.0f, -10.0f, 10.0f);
        m_Device->SetProjectionMatrix(projection);
    }
    // Takes things down from user to used: the game objects go before the meshes their filters
    // point at, and the materials before their shaders. The settings slot is cleared before its
    // object is deleted, and the current device is unset before m_Device is freed.
    ~CubeScene()
    {
        for (Tamso::GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::FlushTransformChanges();
        if (m_Combined != nullptr)
            DestroyAndDeleteObject(m_Combined);
        if (m_Cube != nullptr)
            DestroyAndDeleteObject(m_Cube);
        for (Tamso::Material* material : m_Materials)
            DestroyAndDeleteObject(material);
        for (Shader* shader : m_Shaders)
            DestroyAndDeleteObject(shader);
        SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
        if (m_Settings != nullptr)
            DestroyAndDeleteObject(m_Settings);
        ReleaseErrorShader();
        SetGfxDevice(nullptr);
    }
    bool Ready() const { return m_Device != nullptr; }

    // One frame: a clear, then the cubes of each material in a run of the batch collector.
    void DrawFrame()
    {
        const float clear[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        BatchRenderer batches(GetMeshBatchRoutines());
        for (int m = 0; m < kMaterialCount; ++m)
        {
            // The pass comes from the loop's material, not from the renderers, which are never
            // assigned one here. For m = 3 the inner loop adds cubes 3, 11, 19 and so on up to
            // 995.
            const VertexChannelBindings* const channels = m_Materials[m]->SetPass(0, 0);
            for (int i = m; i < kCubeCount; i += kMaterialCount)
            {
                const TransformInfo& info = m_Renderers[i]->GetTransformInfo();
                batches.Add(*m_Renderers[i], m_Renderers[i]->GetSubsetIndex(0), *channels, info.worldMatrix, info.transformType);
            }
            // Must come before the next SetPass, otherwise cubes still queued would be drawn with
            // the following material's state.
            batches.Flush();
        }
        m_Device->FinishRendering();
    }
    // Reads the count since the last ResetStats, so a caller has to reset before a frame to get
    // that frame's number.
    int DrawCalls() const { return m_Device->GetFrameStats().counters.drawCalls; }
    void ResetStats() { m_Device->GetFrameStats().ResetCounters(); }

private:
    // Takes the red, green and blue of the constant colour from bits 0, 1 and 2 of the index: 5
    // gives (1,0,1,1). Each material has a separate shader with its own name, kept in m_Shaders so
    // the destructor can delete it.
    Tamso::Material* MakeMaterial(int index)
    {
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        shader->Reset();
        const std::string colour = "(" + std::to_string((index & 1) != 0) + "," + std::to_string((index & 2) != 0) + "," +
                                   std::to_string((index & 4) != 0) + ",1)";
        const std::string text = "Shader \"Bench/Solid" + std::to_string(index) +
                                 "\" { SubShader { Pass { SetTexture[_Dummy] { constantColor " + colour +
                                 " combine constant } } } }";
        shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
        m_Shaders.push_back(shader);
        return Tamso::Material::CreateMaterial(*shader, kNoHideFlags);
    }

    // One combined mesh in world space, its submeshes in drawing order: material by material.
    void CombineStatically()
    {
        std::vector<CombineInstance> instances;
        // Maps a submesh slot to a cube: slots 0 to 124 hold cubes 0, 8, ... 992, and slot 125 is
        // cube 1. DrawFrame adds cubes in this same order, so successive cubes of one material use
        // successive submeshes.
        std::vector<int> order;
        for (int m = 0; m < kMaterialCount; ++m)
            for (int i = m; i < kCubeCount; i += kMaterialCount)
                order.push_back(i);
        int offset = 0;
        for (const int i : order)
        {
            CombineInstance instance;
            instance.mesh = m_Cube;
            m_GameObjects[i]->GetTransform()->GetLocalToWorldMatrix(instance.transform);
            instance.vertexOffset = offset;
            // Offsets grow by the cube's 24 vertices, giving 0, 24, 48 and so on, and 24,000
            // vertices in total.
            offset += static_cast<int>(m_Cube->GetVertexCount());
            instances.push_back(instance);
        }
        m_Combined = TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        m_Combined->AssignNewInstanceID();
        m_Combined->Reset();
        m_Combined->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        CombineMeshVertices(instances.data(), instances.size(), "Combined", *m_Combined, true);
        CombineMeshIndices(instances.data(), instances.size(), *m_Combined, false, true);
        for (size_t slot = 0; slot < order.size(); ++slot)
        {
            Tamso::GameObject& gameObject = *m_GameObjects[order[slot]];
            // The combined vertices are already in world space, so the cube's own offset has to
            // go; if it stayed, each cube would be moved twice.
            gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
            MeshRenderer& renderer = *m_Renderers[order[slot]];
            static_cast<MeshFilter*>(gameObject.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMeshObject(m_Combined);
            // Points the renderer at its own piece of the combined mesh; DrawFrame reads this back
            // with GetSubsetIndex(0).
            renderer.SetSubsetIndex(0, static_cast<int>(slot));
        }
    }

    // Members are destroyed in reverse order, so declaring the context before the device keeps it
    // alive while the device is freed.
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
    Object* m_Settings = nullptr;
    std::vector<Shader*> m_Shaders;
    std::vector<Tamso::Material*> m_Materials;
    Mesh* m_Cube = nullptr;
    Mesh* m_Combined = nullptr;
    std::vector<Tamso::GameObject*> m_GameObjects;
    std::vector<MeshRenderer*> m_Renderers;
};

void DrawCubes(benchmark::State& state, Batching batching)
{
    CubeScene scene(batching);
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // An untimed first frame keeps one-time work, such as first use of the shaders, out of the
    // measured frames.
    scene.DrawFrame();
    int draws = 0;
    for (auto _ : state)
    {
        scene.ResetStats();
        scene.DrawFrame();
        draws = scene.DrawCalls();
    }
    state.counters["draws"] = draws;
}

void BM_CubesDynamicBatching(benchmark::State& state)
{
    DrawCubes(state, Batching::kDynamic);
}
void BM_CubesWithoutBatching(benchmark::State& state)
{
    DrawCubes(state, Batching::kNone);
}
void BM_CubesStaticBatching(benchmark::State& state)
{
    DrawCubes(state, Batching::kStatic);
}
BENCHMARK(BM_CubesDynamicBatching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubesWithoutBatching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubesStaticBatching)->Unit(benchmark::kMillisecond);

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;

// The floor case uses one shared material as well, so it differs from kSharedMaterial in the path
// taken to the device and not in what is drawn.
enum class CameraCase
{
    kSharedMaterial,
    kDistinctMaterials,
    kDeviceFloor
};

// 1,000 cubes on a 25 x 40 grid filling a portrait orthographic camera's view.
class CameraCubeScene
{
public:
    explicit CameraCubeScene(CameraCase kind) : m_Case(kind)
    {
        StartObjectModel();
        if (!m_Context.Create(kFrameWidth, kFrameHeight))
            return;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        m_Device->SetViewport(0, 0, kFrameWidth, kFrameHeight);
        ShaderScript::InitShaderScript();
        m_Screen.SetScreenSize(float(kFrameWidth), float(kFrameHeight));
        // Registers the address of a member, so the destructor must clear it before this scene
        // goes away.
        Seams::Set<ScreenManager>(&m_Screen);
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, float(kFrameWidth), float(kFrameHeight)));
        CreateTempBufferManager();
        CreateLightManager();
        m_Cube = NewCube();
        // The cubes use material i % materialCount: index 0 for all of them with one material, or
        // index i with 1,000. All the materials share one shader, so the distinct case varies
        // nothing but the material.
        const int materialCount = kind == CameraCase::kDistinctMaterials ? kCubeCount : 1;
        Shader* const shader = MakeShader();
        for (int m = 0; m < materialCount; ++m)
            m_Materials.push_back(Tamso::Material::CreateMaterial(*shader, kNoHideFlags));
        for (int i = 0; i < kCubeCount; ++i)
        {
            Tamso::GameObject& gameObject = CreateGameObject("Cube", "MeshFilter", "MeshRenderer", nullptr);
            gameObject.GetTransform()->SetLocalPosition(Vector3f(float(i % 25) - 12.0f, float(i / 25) - 19.5f, 0.0f));
            static_cast<MeshFilter*>(gameObject.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMeshObject(m_Cube);
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactType(ClassID(MeshRenderer)));
            renderer.SetMaterial(PPtr<Tamso::Material>(m_Materials[i % materialCount]), 0);
            m_GameObjects.push_back(&gameObject);
            m_Renderers.push_back(&renderer);
        }
        Renderer::FlushTransformChanges();
        Tamso::GameObject& holder = CreateGameObject("Camera", "Camera", nullptr);
        holder.GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
        m_Camera = static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
        m_Camera->SetOrthographic(true);
        // A half height of 21 at the 640 / 960 aspect gives a half width of 14, the same extents
        // as the projection of the floor case. The outermost cube centres, at 12 and 19.5, fall
        // inside.
        m_Camera->SetOrthographicSize(21.0f);
        m_Camera->SetClearFlags(kClearSolidColor);
        m_Camera->SetRenderingPath(kRenderPathForward);
        // The camera's object joins the cubes in the list so that the destructor removes it with
        // them.
        m_GameObjects.push_back(&holder);
    }
    ~CameraCubeScene()
    {
        for (Tamso::GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::FlushTransformChanges();
        if (m_Cube != nullptr)
            DestroyAndDeleteObject(m_Cube);
        for (Tamso::Material* material : m_Materials)
            DestroyAndDeleteObject(material);
        if (m_Shader != nullptr)
            DestroyAndDeleteObject(m_Shader);
        // Without a device the constructor stopped before creating the managers, so there is
        // nothing further to undo. Otherwise they go in the reverse of their creation: lights,
        // temporary buffers, render manager, then screen.
        if (m_Device == nullptr)
            return;
        DestroyLightManager();
        GetTempBufferManager().ReleaseAll();
        DestroyTempBufferManager();
        CleanupRenderManager();
        Seams::Set<ScreenManager>(nullptr);
        ReleaseErrorShader();
        SetGfxDevice(nullptr);
    }
    bool Ready() const { return m_Device != nullptr; }

    void DrawFrame()
    {
        if (m_Case == CameraCase::kDeviceFloor)
        {
            const float clear[4] = {0, 0, 0, 1};
            m_Device->Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
            Matrix4x4f projection;
            projection.SetOrtho(-14.0f, 14.0f, -21.0f, 21.0f, -100.0f, 100.0f);
            m_Device->SetProjectionMatrix(projection);
            Matrix4x4f identity;
            identity.SetIdentity();
            m_Device->SetViewMatrix(identity.GetPtr());
            // Sets the pass once for all 1,000 cubes; after that just the world matrix changes
            // between draws. No culling, sorting or batching takes place on this path.
            const VertexChannelBindings* const channels = m_Materials[0]->SetPass(0, 0);
            for (MeshRenderer* renderer : m_Renderers)
            {
                const TransformInfo& info = renderer->GetTransformInfo();
                m_Device->SetWorldMatrixAndType(info.worldMatrix.GetPtr(), info.transformType);
                renderer->Render(0, *channels);
            }
        }
        else
        {
            // Culling results are built anew in each frame, so the measured time includes culling
            // as well as rendering.
            CullResults results;
            m_Camera->Cull(nullptr, "", results);
            m_Camera->Render(results, kRenderFlagSetTargetAndViewport);
        }
        // Both paths end the same way, which keeps the camera cases comparable with the floor.
        m_Device->FinishRendering();
    }
    // Refers to the device's live counters and not to a snapshot; ResetStats clears the same
    // values.
    const GfxDeviceStats::Counters& Stats() const { return m_Device->GetFrameStats().counters; }
    void ResetStats() { m_Device->GetFrameStats().ResetCounters(); }

private:
    Shader* MakeShader()
    {
        m_Shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        m_Shader->AssignNewInstanceID();
        m_Shader->Reset();
        const char* const text =
            "Shader \"Bench/Solid\" { SubShader { Pass { SetTexture[_Dummy] { constantColor (1,0.5,0,1) combine constant } } } }";
        m_Shader->SetScriptText(TextAsset::ScriptString(text));
        return m_Shader;
    }

    const CameraCase m_Case;
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
    ScreenManager m_Screen;
    Shader* m_Shader = nullptr;
    std::vector<Tamso::Material*> m_Materials;
    Mesh* m_Cube = nullptr;
    std::vector<Tamso::GameObject*> m_GameObjects;
    std::vector<MeshRenderer*> m_Renderers;
    Camera* m_Camera = nullptr;
};

void DrawCameraCubes(benchmark::State& state, CameraCase kind)
{
    CameraCubeScene scene(kind);
    if (!scene.Ready())
    {
        state.SkipWithError("no GL context");
        return;
    }
    scene.DrawFrame();
    int draws = 0;
    int batches = 0;
    for (auto _ : state)
    {
        scene.ResetStats();
        scene.DrawFrame();
        draws = scene.Stats().drawCalls;
        batches = scene.Stats().batches;
    }
    // kIsRate divides the iteration count by the elapsed time, and UseRealTime below makes that
    // wall-clock time: 120 iterations in 2 s report 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = draws;
    state.counters["batches"] = batches;
}

void BM_CameraCubesSharedMaterial(benchmark::State& state)
{
    DrawCameraCubes(state, CameraCase::kSharedMaterial);
}
void BM_CameraCubesDistinctMaterials(benchmark::State& state)
{
    DrawCameraCubes(state, CameraCase::kDistinctMaterials);
}
void BM_DeviceCubesOnePass(benchmark::State& state)
{
    DrawCameraCubes(state, CameraCase::kDeviceFloor);
}
BENCHMARK(BM_CameraCubesSharedMaterial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CameraCubesDistinctMaterials)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeviceCubesOnePass)->Unit(benchmark::kMillisecond)->UseRealTime();
}
