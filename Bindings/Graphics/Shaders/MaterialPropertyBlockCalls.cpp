/*
 * Gives scripts access to a native property block through its managed object. InitPropertyBlock
 * creates and attaches the block, the add, read and clear calls reach it through
 * PropertyBlockOfManaged, and DestroyPropertyBlock lets it go. Reads look up a name ID and fall
 * back to a default value when there is no entry.
 */
#include "Bindings/Graphics/Shaders/MaterialPropertyBlockCalls.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"

MaterialPropertyBlock* PropertyBlockOfManagedOrNull(ScriptingObjectPtr managed)
{
    // CountedScriptRecord must be used for lookup, giving and releasing alike, since they share
    // one reference-counted record.
    return CountedScriptRecord<MaterialPropertyBlock>::Of(managed);
}

MaterialPropertyBlock& PropertyBlockOfManaged(ScriptingObjectPtr managed)
{
    MaterialPropertyBlock* const block = PropertyBlockOfManagedOrNull(managed);
    if (block == nullptr)
        RaiseNullExceptionEmpty();
    return *block;
}

void InitPropertyBlock(ScriptingObjectPtr managed)
{
    // Owned wraps the new block for counted ownership before Give attaches it, so the block must
    // not be deleted directly; Release is its counterpart.
    CountedScriptRecord<MaterialPropertyBlock>::Give(managed, CountedScriptRecord<MaterialPropertyBlock>::Owned(
                                                                  TAMSO_NEW(MaterialPropertyBlock, kMemDynamicArray)()));
}

void DestroyPropertyBlock(ScriptingObjectPtr managed)
{
    CountedScriptRecord<MaterialPropertyBlock>::Release(managed);
}

void AddPropertyBlockFloat(ScriptingObjectPtr managed, int nameID, float value)
{
    PropertyBlockOfManaged(managed).AddFloat(nameID, value);
}

void AddPropertyBlockVector(ScriptingObjectPtr managed, int nameID, const Vector4f& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    PropertyBlockOfManaged(managed).AddVector(nameID, values);
}

void AddPropertyBlockColor(ScriptingObjectPtr managed, int nameID, const ColorRGBAf& value)
{
    PropertyBlockOfManaged(managed).AddColor(nameID, value);
}

void AddPropertyBlockMatrix(ScriptingObjectPtr managed, int nameID, const Matrix4x4f& value)
{
    PropertyBlockOfManaged(managed).AddMatrix(nameID, value.GetPtr());
}

void AddPropertyBlockTexture(ScriptingObjectPtr managed, int nameID, const ScriptingObjectArg<Texture>& texture)
{
    // The texture is checked before the block is resolved: a null texture on an object without a
    // block logs this error and does not raise.
    Texture* const resolved = texture;
    if (resolved == nullptr)
    {
        ErrorString("Invalid argument for AddTexture()");
        return;
    }
    // Dimension and ID are stored, not the Texture pointer, which is why reading back needs a
    // lookup by ID.
    PropertyBlockOfManaged(managed).AddTexture(nameID, resolved->GetDimension(), resolved->GetTextureID());
}

float PropertyBlockFloat(ScriptingObjectPtr managed, int nameID)
{
    const float* const value = PropertyBlockOfManaged(managed).FindFloat(nameID);
    // Null means no entry. A stored 0 gives the same result, so the caller cannot tell the two
    // apart.
    return value != nullptr ? *value : 0.0f;
}

Vector4f PropertyBlockVector(ScriptingObjectPtr managed, int nameID)
{
    // Points at four consecutive floats inside the block; they are copied out before returning.
    const float* const value = PropertyBlockOfManaged(managed).FindVector(nameID);
    return value != nullptr ? Vector4f(value[0], value[1], value[2], value[3]) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

Matrix4x4f PropertyBlockMatrix(ScriptingObjectPtr managed, int nameID)
{
    const float* const value = PropertyBlockOfManaged(managed).FindMatrix(nameID);
    Matrix4x4f matrix;
    // The fallback is the identity, not zeros, so an absent matrix leaves a transform unchanged.
    if (value != nullptr)
        matrix = Matrix4x4f(value);
    else
        matrix.SetIdentity();
    return matrix;
}

Texture* PropertyBlockTexture(ScriptingObjectPtr managed, int nameID)
{
    const TextureID texture = PropertyBlockOfManaged(managed).FindTexture(nameID);
    // ID 0 stands for no texture and skips the table; other IDs are turned back into a Texture
    // there.
    return texture.m_ID != 0 ? TextureByIDTable::Find(texture) : nullptr;
}

void ClearPropertyBlock(ScriptingObjectPtr managed)
{
    PropertyBlockOfManaged(managed).Clear();
}
