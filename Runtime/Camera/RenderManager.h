#pragma once

#include <list>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/Seam.h"

class Camera;
class Mesh;
class MeshIntermediateRenderer;
class MonoBehaviour;
struct CullResults;

// Something the render loops call at its render queue while they draw a camera.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const CullResults& results) = 0;
};

// Knows every active camera and renders them each frame: the off-screen cameras (those with a
// target texture) first, then the on-screen ones, each list in ascending depth with equal
// depths in the order they were added. Cameras are held by instance ID and resolved when used,
// so a destroyed camera reads as null. While a list is rendered, adding and removing cameras is
// queued and applied when the loop ends. Also holds the window rect, the current viewport, the
// custom renderables and the behaviours that implement OnRenderObject. Main thread only.
class RenderManager
{
public:
    typedef std::list<int, stl_allocator<int, kMemNewDelete>> CameraList;
    typedef std::multimap<int, Renderable*, std::less<int>, stl_allocator<std::pair<const int, Renderable*>, kMemNewDelete>>
        Renderables;

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Takes the camera out of both lists and puts it into the off-screen list (it has a target
    // texture) or the on-screen list, before the first camera of greater depth.
    void AddCamera(Camera& camera);
    // When it was the current camera, the first on-screen camera (or none) becomes current.
    void RemoveCamera(Camera& camera);
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    int GetCurrentCameraID() const { return m_CurrentCamera; }

    // Off-screen cameras, with the current viewport restored afterwards.
    void RenderOffscreenCameras();
    // On-screen cameras, each between the renderer scene's begin and end of a camera render.
    void RenderCameras();

    // The window rectangle in pixels.
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rect and lets every on-screen camera follow the new size.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    // A renderable added twice is called twice; removing takes out every entry of it.
    void AddCameraRenderable(Renderable* renderable, int queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // Each behaviour of the OnRenderObject list once; behaviours added meanwhile wait for the
    // next call, and behaviours removed meanwhile are not called.
    void InvokeOnRenderObjectCallbacks();
    void AddOnRenderObject(ListNode<MonoBehaviour>& node) { m_OnRenderObjectCallbacks.PushBack(node); }

    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffScreenCameras; }

private:
    void RenderCameraList(const CameraList& cameras, bool onscreen);
    void ApplyDeferredCameraChanges();
    void InsertByDepth(CameraList& list, Camera& camera);

    int m_CurrentCamera = 0;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect = Rectf(0.0f, 0.0f, 128.0f, 128.0f);
    RectInt m_CurrentViewport = {0, 0, 128, 128};
    Renderables m_Renderables;
    List<MonoBehaviour> m_OnRenderObjectCallbacks;
};

// Null before InitializeRenderManager and after CleanupRenderManager.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();
void InitializeRenderManager();
int CleanupRenderManager();

// A draw request of the mesh (null draws nothing) for the camera's next render, or, without a
// camera, for every camera until the end of the frame. The local bounds are the mesh's.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID,
                                                      int layer, bool castShadows, bool receiveShadows,
                                                      int subMeshIndex, Camera* camera);

// The renderer data other subsystems bring up to date before culling, each registered by its
// subsystem's class initialization: the particle systems wait for their update jobs (the particle
// module), the renderers apply their pending transform changes (the renderer classes).
class IParticleSync
{
public:
    virtual void SyncJobs() = 0;

protected:
    ~IParticleSync() = default;
};
template<> Seam<IParticleSync> Seams::Slot<IParticleSync>;

class IRendererTransformChanges
{
public:
    virtual void FlushTransformChanges() = 0;

protected:
    ~IRendererTransformChanges() = default;
};
template<> Seam<IRendererTransformChanges> Seams::Slot<IRendererTransformChanges>;


// Makes renderer data current before culling: the particle sync, then the renderers' pending
// transform changes; a part not registered is skipped.
void UpdateAllRenderers();
