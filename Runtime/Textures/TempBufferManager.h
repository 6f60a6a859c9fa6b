#pragma once

#include <functional>
#include <list>
#include <set>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/Transfer/ContainerNodePool.h"

class RenderTexture;

// Flags of a temporary render-texture request.
enum TempBufferFlags
{
    kTempBufferCubemap = 1,
    kTempBufferDiscardOnReuse = 2,  // contents are dropped when a free buffer is handed out again
    kTempBufferDepthSurfaceFlag = 4
};

// How a render texture's colour is read and written. An int underneath, so other numbers pass
// and count as linear.
enum RenderTextureReadWrite : int
{
    kRTReadWriteDefault = 0,
    kRTReadWriteLinear = 1,
    kRTReadWriteSRGB = 2
};

// What a temporary render texture must match.
struct TempBufferRequest
{
    int width = 0;   // below 1: the current camera's pixel size
    int height = 0;
    DepthBufferFormat depthFormat = kDepthFormatNone;
    RenderTextureFormat colorFormat = kRTFormatARGB32;
    uint32_t flags = 0;  // TempBufferFlags
    RenderTextureReadWrite readWrite = kRTReadWriteDefault;
    int antiAliasing = 1;
};

// The pool of render textures lent for a frame or two. A request is met by the free buffer
// released longest ago that matches it exactly, else by a new "TempBuffer %d"; free buffers
// keep their surfaces and are destroyed when they have been idle too long. Buffers are kept
// by instance ID, so one destroyed elsewhere is skipped. Main thread only.
class TempBufferManager
{
public:
    TempBufferManager();
    ~TempBufferManager();
    TempBufferManager(const TempBufferManager&) = delete;
    TempBufferManager& operator=(const TempBufferManager&) = delete;

    // Null for a cube that is not a square power of two, a sample count that is not 1, 2, 4 or
    // 8, or a size taken from a current camera when there is none.
    RenderTexture* GetTempBuffer(const TempBufferRequest& request);
    RenderTexture* GetTempBuffer(int width, int height, DepthBufferFormat depthFormat, RenderTextureFormat colorFormat,
                                 uint32_t flags, RenderTextureReadWrite readWrite, int antiAliasing);
    // A texture that was not lent out logs an error and stays as it is.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Counts a frame, then destroys the free buffers idle for more than maxAge frames.
    void ExpireUnused(int maxAge);
    // Destroys every buffer, lent or free.
    void ReleaseAll();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrame() const { return m_Frame; }
    size_t GetFreeCount() const { return m_Free.size(); }
    size_t GetTakenCount() const { return m_Taken.size(); }

private:
    struct FreeEntry
    {
        int releaseFrame;
        int instanceID;
    };
    typedef std::list<FreeEntry, PoolNodeAllocator<FreeEntry>> FreeList;
    typedef std::set<int, std::less<int>, PoolNodeAllocator<int>> TakenSet;

    RenderTexture* TakeMatchingFree(const TempBufferRequest& request, int dimension, bool sRGB);
    RenderTexture* CreateBuffer(const TempBufferRequest& request, int dimension, bool sRGB);

    ContainerNodePool m_FreeNodes;
    ContainerNodePool m_TakenNodes;
    FreeList m_Free;
    TakenSet m_Taken;
    int m_CreatedCount = 0;
    int m_Frame = 0;
};

// The process's pool, made at engine start-up and destroyed at its end (destruction frees the
// pool's own records, not the textures).
void CreateTempBufferManager();
void DestroyTempBufferManager();
TempBufferManager& GetTempBufferManager();
// Null before start-up and after clean-up.
TempBufferManager* GetTempBufferManagerPtr();
