#pragma once

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class RenderTexture;
class Texture;
namespace Tamso
{
class Material;
}

// One post-processing step of a camera: a behaviour on the camera's game object and the call
// that runs its OnRenderImage (component, source, destination).
struct ImageFilter
{
    typedef void (*RenderFunction)(Object* component, Object* source, Object* destination);

    Object* component = nullptr;
    RenderFunction render = nullptr;
    // Its output is low dynamic range.
    bool transformsToLDR = false;
    // Runs after the opaque queues instead of after everything.
    bool afterOpaque = false;
};

// A camera's image filters in two lists (after opaque, final), each in the order of the
// components on the game object, and the intermediate targets of one camera frame taken from
// the temporary pool. Main thread only.
class ImageFilters
{
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // After the last filter of the same list whose component stands at the same or an earlier
    // place on the game object; at the front when every one stands later.
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of the same component and call, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }

    // Takes the first target (with depth) and the second (without) when there are filters or
    // an intermediate target is forced.
    void Prepare(bool forceIntermediate, bool hdr, int antiAliasing);
    RenderTexture* GetFirstTarget() const { return m_FirstTarget; }
    // Where the camera continues or ended, as the last chain left it.
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    // The texture the camera draws into before the filters of the current stage.
    RenderTexture* GetTargetBeforeFilters(bool forceIntermediate, bool grabbed) const;
    // Runs the filters of one stage, each reading the previous one's output, the last writing
    // the stage's destination; at the end stage the intermediate targets go back to the pool.
    // True when a filter ran.
    bool DoRender(RenderTexture* finalTarget, bool forceIntermediate, bool afterOpaque, bool grabbed, bool hdr);

    // Full-screen copies into the destination (null: the back buffer). Blit copies through
    // "Hidden/BlitCopy"; BlitWithMaterial draws one pass of the material, or every pass for -1;
    // BlitMultiTap sends the source's texture coordinates shifted by each offset (in texels) on
    // its own unit.
    static void Blit(Texture* source, RenderTexture* destination);
    static void BlitWithMaterial(Texture* source, RenderTexture* destination, Tamso::Material& material, int pass,
                                 bool setTarget);
    static void BlitMultiTap(Texture* source, RenderTexture* destination, Tamso::Material& material, int offsetCount,
                             const Vector2f* offsets);
    // The colour and depth surfaces a filter or a blit draws into.
    static void GetTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);

private:
    RenderTexture* TakeTarget(bool depth, bool hdr, int antiAliasing) const;
    void ReleaseIntermediate(RenderTexture* texture) const;
    // Returns a target of the chain to the pool, clearing the field that held it.
    void ReleaseTarget(RenderTexture* texture);
    // An LDR target in place of the spare; the field that held the spare points to it.
    RenderTexture* SwitchToLDRTarget(RenderTexture* spare);
    // At the end stage: both targets back to the pool, and no current target when it was the second.
    void ReleaseStageTargets();

    dynamic_array<ImageFilter> m_OpaqueFilters{kMemRenderer};
    dynamic_array<ImageFilter> m_FinalFilters{kMemRenderer};
    RenderTexture* m_FirstTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_CurrentTarget = nullptr;
};
