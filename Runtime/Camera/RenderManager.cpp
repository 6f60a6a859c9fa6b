/*
 * Keeps the cameras in two lists by depth, off-screen and on-screen, and culls and renders each
 * enabled one in turn. Lists hold instance IDs, which are resolved at each use, so destroyed
 * cameras are passed over. A flag is set while a list is being walked; adding or removing a camera
 * then only queues the change, and the queues are applied once the flag is cleared. The same
 * object also holds the custom renderables and the OnRenderObject behaviours, and it exists
 * between the initialize and cleanup calls.
 */
#include "Runtime/Camera/RenderManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IParticleSync> Seams::Slot<IParticleSync>{"IParticleSync", SeamNeed::kRequired};
template<> constinit Seam<IRendererTransformChanges> Seams::Slot<IRendererTransformChanges>{"IRendererTransformChanges", SeamNeed::kRequired};

namespace
{
constexpr int kRenderFlagSetupTargetAndViewport = 2;

constinit OwnedPtr<RenderManager, kMemNewDelete> s_RenderManager;
const SeamListing s_RenderManagerSeams{Seams::Slot<IParticleSync>, Seams::Slot<IRendererTransformChanges>};

// Takes out every entry with this ID and does nothing if there is none, so callers need not check
// first.
void RemoveID(RenderManager::CameraList& list, int instanceID)
{
    list.remove(instanceID);
}

// The script components' OnRenderObject list.
class ScriptRenderObjectList final : public IScriptRenderObjectList
{
public:
    void AddToRenderObjectList(ListNode<MonoBehaviour>& node) override
    {
        // Without a manager the node is left unlinked and no error is raised.
        if (s_RenderManager != nullptr)
            s_RenderManager->AddOnRenderObject(node);
    }
};

ScriptRenderObjectList s_ScriptRenderObjectList;
}

RenderManager::RenderManager() = default;

RenderManager::~RenderManager()
{
    m_OnRenderObjectCallbacks.Clear();
    // Only the entries go; the renderables are plain pointers and are not deleted here.
    m_Renderables.clear();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return PPtr<Camera>(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

// Stops at the first camera of strictly greater depth, so equals keep their order: adding depth 1
// to 0, 1, 5 places it just before the 5. IDs that no longer resolve are stepped over. Depth is
// read only here, so a later change takes effect when the camera is added again.
void RenderManager::InsertByDepth(CameraList& list, Camera& camera)
{
    const float depth = camera.GetDepth();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const Camera* const other = PPtr<Camera>(*it);
        if (other != nullptr && other->GetDepth() > depth)
        {
            list.insert(it, camera.GetInstanceID());
            return;
        }
    }
    list.push_back(camera.GetInstanceID());
}

void RenderManager::AddCamera(Camera& camera)
{
    const int id = camera.GetInstanceID();
    if (m_InsideRenderOrCull)
    {
        // Cancels a removal queued earlier in the same walk; RemoveCamera does the reverse, so the
        // last call wins and an ID never waits in both queues.
        RemoveID(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    // Clears the ID from everywhere first, so adding a camera again moves it instead of listing it
    // twice.
    RemoveID(m_CamerasToAdd, id);
    RemoveID(m_CamerasToRemove, id);
    RemoveID(m_Cameras, id);
    RemoveID(m_OffScreenCameras, id);
    InsertByDepth(camera.GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras, camera);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const int id = camera.GetInstanceID();
    RemoveID(m_CamerasToAdd, id);
    RemoveID(m_CamerasToRemove, id);
    if (m_InsideRenderOrCull)
    {
        // The list may be under iteration right now, and erasing the entry being visited would
        // invalidate the iterator.
        m_CamerasToRemove.push_back(id);
    }
    else
    {
        RemoveID(m_Cameras, id);
        RemoveID(m_OffScreenCameras, id);
    }
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
}

void RenderManager::ApplyDeferredCameraChanges()
{
    // Removals go by instance ID, so that a camera destroyed meanwhile still leaves the lists;
    // additions whose camera is gone are dropped.
    CameraList removals;
    // Swapping empties the member queue and leaves a private copy to walk.
    removals.swap(m_CamerasToRemove);
    for (const int id : removals)
    {
        RemoveID(m_Cameras, id);
        RemoveID(m_OffScreenCameras, id);
        // Chosen again after the actual removal, because while it was pending the front of the
        // list could still be this very camera.
        if (m_CurrentCamera == id)
            m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
    }
    CameraList additions;
    // AddCamera edits the member queue, so walking that queue directly would break the iteration.
    // The flag must already be false here, or AddCamera would queue the cameras again.
    additions.swap(m_CamerasToAdd);
    for (const int id : additions)
    {
        if (Camera* const camera = PPtr<Camera>(id))
            AddCamera(*camera);
    }
}

void RenderManager::RenderCameraList(const CameraList& cameras, bool onscreen)
{
    RendererScene* const scene = GetRendererScenePtr();
    for (const int id : cameras)
    {
        // Begin and end also run for cameras that are gone or disabled, which keeps the calls
        // paired.
        if (onscreen && scene != nullptr)
            scene->BeginCameraRender();
        Camera* const camera = PPtr<Camera>(id);
        m_CurrentCamera = camera != nullptr ? id : 0;
        if (camera != nullptr && camera->GetEnabled())
        {
            // What the camera's scripts destroy while it culls and draws goes when it is done.
            const DestructionDeferral pass;
            // Declared after the deferral, so the results are destroyed before the deferral ends.
            CullResults results;
            // A camera that turns itself off in its OnPreCull stops culling there.
            camera->StandaloneCull(results);
            if (camera->GetEnabled())
                camera->Render(results, kRenderFlagSetupTargetAndViewport);
        }
        if (onscreen && scene != nullptr)
            scene->EndCameraRender();
    }
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderOrCull = true;
    // Rendering a camera sets up its own viewport, so the value from before the walk is put back
    // afterwards.
    const RectInt savedViewport = m_CurrentViewport;
    RenderCameraList(m_OffScreenCameras, false);
    m_CurrentViewport = savedViewport;
    m_InsideRenderOrCull = false;
    ApplyDeferredCameraChanges();
}

// Unlike the off-screen walk, this does not restore the viewport.
void RenderManager::RenderCameras()
{
    m_InsideRenderOrCull = true;
    RenderCameraList(m_Cameras, true);
    m_InsideRenderOrCull = false;
    ApplyDeferredCameraChanges();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    // Stored before the cameras are told, so one that asks for the rect already gets the new size.
    m_WindowRect = rect;
    for (const int id : m_Cameras)
    {
        if (Camera* const camera = PPtr<Camera>(id))
            camera->WindowSizeHasChanged();
    }
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    m_Renderables.insert(std::make_pair(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        // The map is keyed by queue, not by renderable, so the whole map is searched; erase
        // returns the next valid position.
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (m_OnRenderObjectCallbacks.Empty())
        return;
    List<MonoBehaviour> walked;
    // The nodes move to a local list, and each goes back before its behaviour is called. With A, B
    // and C listed, a node that A adds lands in the member list and waits, while C, if A unlinks
    // it, is gone from the local list. The node is not touched after the call, so a behaviour may
    // remove itself.
    walked.SpliceBack(m_OnRenderObjectCallbacks);
    while (ListNode<MonoBehaviour>* const node = walked.Front())
    {
        m_OnRenderObjectCallbacks.PushBack(*node);
        node->GetOwner()->CallOnRenderObject();
    }
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager.get();
}

// Does not check for null, so call it only between initialization and cleanup.
RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

void InitializeRenderManager()
{
    s_RenderManager = TAMSO_NEW_OWNED(RenderManager, kMemNewDelete)();
    // Installed once the manager exists; cleanup goes the other way and uninstalls the hook before
    // destroying the manager.
    Seams::Set<IScriptRenderObjectList>(&s_ScriptRenderObjectList);
}

int CleanupRenderManager()
{
    Seams::Set<IScriptRenderObjectList>(nullptr);
    DestroyOwned(s_RenderManager);
    return 0;
}

void UpdateAllRenderers()
{
    if (IParticleSync* const particles = Seams::Get<IParticleSync>())
        particles->SyncJobs();
    if (IRendererTransformChanges* const changes = Seams::Get<IRendererTransformChanges>())
        changes->FlushTransformChanges();
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID,
                                                      int layer, bool castShadows, bool receiveShadows,
                                                      int subMeshIndex, Camera* camera)
{
    MeshIntermediateRenderer* const renderer =
        CreateMeshIntermediateRenderer(matrix, mesh, materialInstanceID, layer, castShadows, receiveShadows, subMeshIndex);
    // Without a camera the request goes to the renderer scene, which must exist then. The returned
    // pointer is the one handed to the list.
    IntermediateRenderers& requests =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    requests.Add(renderer);
    return renderer;
}
