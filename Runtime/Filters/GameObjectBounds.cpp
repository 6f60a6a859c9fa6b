/*
 * Finds a bounding box for a game object, in world space or in the space of its own transform.
 * Both functions ask the object's renderer first and fall back to the content that a component
 * refers to. The output is written on every path, with zero bounds when the result is false.
 */
#include "Runtime/Filters/GameObjectBounds.h"

#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
const AABB kZeroBounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

// A null result covers a missing renderer, an inactive object and a renderer without content, and
// it is what sends the callers to their fallbacks.
Renderer* FindDrawingRenderer(const Tamso::GameObject& gameObject)
{
    Renderer* const renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(ClassID(Renderer)));
    if (renderer == nullptr || !gameObject.IsActive() || !renderer->HasContent())
        return nullptr;
    return renderer;
}

const Mesh* FindFilterMesh(const Tamso::GameObject& gameObject)
{
    const MeshFilter* const filter =
        static_cast<const MeshFilter*>(gameObject.QueryComponentDerivedFrom(ClassID(MeshFilter)));
    return filter != nullptr ? static_cast<const Mesh*>(filter->GetSharedMesh()) : nullptr;
}

// The mesh filter's mesh bounds, else the sprite bounds of a sprite renderer (that exact class).
bool FindLocalContentBounds(const Tamso::GameObject& gameObject, AABB& out)
{
    // The mesh filter wins when both sources exist. When neither gives bounds, the output is left
    // unwritten and the caller fills it.
    if (const Mesh* const mesh = FindFilterMesh(gameObject))
    {
        out = mesh->GetBounds();
        return true;
    }
    const SpriteRenderer* const spriteRenderer =
        static_cast<const SpriteRenderer*>(gameObject.QueryComponentExactType(ClassID(SpriteRenderer)));
    const Sprite* const sprite = spriteRenderer != nullptr ? static_cast<const Sprite*>(spriteRenderer->GetSprite()) : nullptr;
    if (sprite == nullptr)
        return false;
    out = sprite->GetBounds();
    return true;
}
}

bool CalculateWorldAABB(Tamso::GameObject& gameObject, AABB& out)
{
    if (Renderer* const renderer = FindDrawingRenderer(gameObject))
    {
        // The renderer's box is already in world space, so this path needs no transform.
        renderer->GetWorldAABB(out);
        return true;
    }
    const Transform* const transform = gameObject.GetTransform();
    AABB local;
    if (transform != nullptr && FindLocalContentBounds(gameObject, local))
    {
        Matrix4x4f world;
        transform->CalculateWorldMatrixCached(world);
        // Mesh and sprite bounds are in local space, so they are carried through the object's
        // world matrix.
        TransformAABB(local, world, out);
        return true;
    }
    out = kZeroBounds;
    return false;
}

bool CalculateLocalAABB(Tamso::GameObject& gameObject, AABB& out)
{
    Renderer* const renderer = FindDrawingRenderer(gameObject);
    const Transform* const transform = gameObject.GetTransform();
    if (renderer != nullptr && transform != nullptr)
    {
        const TransformInfo& info = renderer->GetTransformInfo();
        Matrix4x4f worldToLocal;
        transform->GetWorldToLocalMatrix(worldToLocal);
        Matrix4x4f rendererToLocal;
        // The renderer's box is relative to the matrix in its TransformInfo, which need not equal
        // the transform's own. Going through the world covers both cases: if the two matrices
        // agree, the product is the identity and the box comes out unchanged, apart from rounding.
        MultiplyMatrices4x4(&worldToLocal, &info.worldMatrix, &rendererToLocal);
        TransformAABB(info.localAABB, rendererToLocal, out);
        return true;
    }
    // This fallback also serves an object whose renderer was found but which has no transform.
    // Mesh bounds are already local, so no matrix is applied.
    if (const Mesh* const mesh = FindFilterMesh(gameObject))
    {
        out = mesh->GetBounds();
        return true;
    }
    out = kZeroBounds;
    return false;
}
