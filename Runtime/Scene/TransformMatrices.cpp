/*
 * Builds local and world matrices, their inverses and the scale type that goes with them. The type
 * holds two scale bits, which add up over the levels, and a mirror bit, which depends on whether
 * the number of mirrored levels is odd. CalculateWorldMatrixCached and CalculateWorldMatrixDeep
 * store matrix and type in the transform even though they are const, and a set
 * m_HasCachedWorldMatrix makes later calls return them unread from the chain. Whoever changes a
 * local value or a parent link therefore has to drop the caches of the whole subtree. The other
 * functions walk the parents themselves or start from the cached result.
 */
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Uncached transforms the cached walk gathers, this one included.
constexpr int kCachedChainLength = 31;

// One more level: scale kinds ORed, the mirror bit toggled.
TransformType AddLevelType(TransformType bits, TransformType levelType)
{
    // Two mirrored levels cancel out, so the mirror bit is toggled: set once it is 1, set twice it
    // is 0 again.
    return (bits | (levelType & (TransformTypeUniformScale | TransformTypeNonUniformScale))) ^
           (levelType & TransformTypeOddNegativeScale);
}

// Non-uniform scale at one level makes the whole result non-uniform, so the uniform bit is dropped
// when both are set.
TransformType ApplyFinalTypeRule(TransformType bits)
{
    return (bits & TransformTypeNonUniformScale) != 0 ? bits & ~TransformTypeUniformScale : bits;
}

// Translation zeroed: the scale part of world once the world position and rotation are taken out.
void ExtractScaleMatrix(const Matrix4x4f& world, const Vector3f& position, const Quaternionf& rotation,
                        Matrix4x4f& out)
{
    Matrix4x4f inverse;
    inverse.SetInverseTranslationRotation(position, rotation);
    MultiplyMatrices4x4(&inverse, &world, &out);
    // The inverse already moves the origin back to about zero; clearing it removes the rounding
    // left over.
    out.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
}
}

// Expects bits that were ORed over the levels. An ORed mirror bit says only that some level is
// mirrored, so the parity is counted again up to the root; with the bit clear there is nothing to
// count and the walk is skipped.
TransformType CombineTransformType(TransformType accumulatedBits, const Transform& transform)
{
    TransformType bits = accumulatedBits;
    if ((bits & TransformTypeOddNegativeScale) != 0)
    {
        TransformType mirror = kNoScaleTransform;
        for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
            mirror ^= level->GetInternalTransformType() & TransformTypeOddNegativeScale;
        bits = (bits & ~TransformTypeOddNegativeScale) | mirror;
    }
    return ApplyFinalTypeRule(bits);
}

TransformType Transform::CalculateLocalMatrix(Matrix4x4f& out) const
{
    if (m_InternalTransformType == kNoScaleTransform)
        out.SetTranslationRotation(m_LocalPosition, m_LocalRotation);
    else
        out.SetTranslationRotationScale(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return GetInternalTransformType();
}

// Gathers uncached transforms upwards until it meets a cached ancestor, the root or a full array,
// then multiplies back down. Every transform gathered gets its own cache on the way, so siblings
// asked later can stop at the shared parent.
TransformType Transform::CalculateWorldMatrixCached(Matrix4x4f& out) const
{
    if (m_HasCachedWorldMatrix)
    {
        out = m_CachedWorldMatrix;
        return static_cast<TransformType>(m_CachedWorldType);
    }

    const Transform* chain[kCachedChainLength];
    int count = 0;
    chain[count++] = this;
    const Transform* base = nullptr;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_HasCachedWorldMatrix)
        {
            base = ancestor;
            break;
        }
        // In an uncached chain of 40 levels the array takes the lowest 31; the 32nd is computed by
        // CalculateWorldMatrixDeep, which folds in the 8 above it. Only the cache that call fills
        // is used below, not the local matrix.
        if (count == kCachedChainLength)
        {
            Matrix4x4f deep;
            ancestor->CalculateWorldMatrixDeep(deep);
            base = ancestor;
            break;
        }
        chain[count++] = ancestor;
    }

    TransformType bits = kNoScaleTransform;
    // Runs from the topmost entry down, because each product needs the finished world matrix of
    // the level above, held in base.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& entry = *chain[i];
        Matrix4x4f local;
        bits |= entry.CalculateLocalMatrix(local);
        // base is null only for the first entry of a chain that reached the root, where local and
        // world are the same.
        if (base != nullptr)
        {
            MultiplyMatrices4x4(&base->m_CachedWorldMatrix, &local, &entry.m_CachedWorldMatrix);
            bits |= static_cast<TransformType>(base->m_CachedWorldType);
        }
        else
        {
            entry.m_CachedWorldMatrix = local;
        }
        entry.m_CachedWorldType = static_cast<uint8_t>(CombineTransformType(bits, entry));
        entry.m_HasCachedWorldMatrix = 1;
        base = &entry;
    }

    out = m_CachedWorldMatrix;
    return static_cast<TransformType>(m_CachedWorldType);
}

// Needs no array, so the chain may have any length, but it caches only this transform and leaves
// the uncached ancestors as they were.
TransformType Transform::CalculateWorldMatrixDeep(Matrix4x4f& out) const
{
    if (m_HasCachedWorldMatrix)
    {
        out = m_CachedWorldMatrix;
        return static_cast<TransformType>(m_CachedWorldType);
    }
    TransformType bits = CalculateLocalMatrix(out);
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_HasCachedWorldMatrix)
        {
            // The product is written over its right operand, so the kernel has to accept an output
            // that is also an input.
            MultiplyMatrices4x4(&ancestor->m_CachedWorldMatrix, &out, &out);
            bits |= static_cast<TransformType>(ancestor->m_CachedWorldType);
            break;
        }
        Matrix4x4f local;
        bits |= ancestor->CalculateLocalMatrix(local);
        MultiplyMatrices4x4(&local, &out, &out);
    }
    m_CachedWorldMatrix = out;
    m_CachedWorldType = static_cast<uint8_t>(CombineTransformType(bits, *this));
    m_HasCachedWorldMatrix = 1;
    return bits;
}

// Undoes the steps in reverse: the parent's inverse is applied first, then translation and
// rotation, then scale. An axis scaled to nearly zero has no inverse and yields 0 instead of
// infinity.
void Transform::GetWorldToLocalMatrix(Matrix4x4f& out) const
{
    out.SetInverseTranslationRotation(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != kNoScaleTransform)
    {
        Matrix4x4f scale;
        scale.SetScale(InverseScaleSafe(m_LocalScale));
        MultiplyMatrices4x4(&scale, &out, &out);
    }
    if (const Transform* const parent = GetParent())
    {
        Matrix4x4f parentWorldToLocal;
        parent->GetWorldToLocalMatrix(parentWorldToLocal);
        MultiplyMatrices4x4(&out, &parentWorldToLocal, &out);
    }
}

void Transform::GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetTranslationRotation(position, rotation);
}

void Transform::GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetInverseTranslationRotation(position, rotation);
}

// Without non-uniform scale, world keeps its scale, scaleMatrix is identity and uniformScale is
// the product of the levels, so 2 under 3 gives 6. Otherwise all scale goes to scaleMatrix, world
// keeps only position and rotation, and uniformScale is 1.
TransformType Transform::GetWorldMatrixWithScaleSplit(Matrix4x4f& world, Matrix4x4f& scaleMatrix,
                                                      float& uniformScale) const
{
    TransformType bits = CalculateLocalMatrix(world);
    uniformScale = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        bits = AddLevelType(bits, ancestor->CalculateLocalMatrix(local));
        MultiplyMatrices4x4(&local, &world, &world);
        // The x component can stand for all three only while no level is non-uniform; the product
        // is replaced by 1 in the other case.
        uniformScale *= ancestor->m_LocalScale.x;
    }
    bits = ApplyFinalTypeRule(bits);
    if ((bits & TransformTypeNonUniformScale) == 0)
    {
        scaleMatrix.SetIdentity();
        return bits;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    // Has to come before world is overwritten on the next line, as it reads the scaled matrix.
    ExtractScaleMatrix(world, position, rotation, scaleMatrix);
    world.SetTranslationRotation(position, rotation);
    uniformScale = 1.0f;
    return bits;
}

TransformType Transform::GetWorldScaleMatrix(Matrix4x4f& out) const
{
    Matrix4x4f world;
    const TransformType type = CalculateWorldMatrixCached(world);
    if ((type & (TransformTypeUniformScale | TransformTypeNonUniformScale)) == 0)
    {
        out.SetIdentity();
        return type;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    ExtractScaleMatrix(world, position, rotation, out);
    return type;
}

// Position passes through each ancestor's scale, rotation and offset in that order, while rotation
// ignores scale. Toggling the mirror bit per level makes a second walk through
// CombineTransformType unnecessary.
TransformType Transform::GetPositionAndRotationWithType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    TransformType bits = GetInternalTransformType();
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        bits = AddLevelType(bits, ancestor->GetInternalTransformType());
    }
    return ApplyFinalTypeRule(bits);
}
