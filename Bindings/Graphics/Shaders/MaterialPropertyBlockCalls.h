#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class MaterialPropertyBlock;
class Texture;

// The bodies of the property block internal calls. The managed block holds the address of its
// native block in its first field (0 when it has none); the block belongs to the managed
// object, which frees it with its last reference.

// The native block of a managed one; null for a null object or one without a block.
MaterialPropertyBlock* PropertyBlockOfManagedOrNull(ScriptingObjectPtr managed);
// Raises the empty NullReferenceException for a null object or one without a block.
MaterialPropertyBlock& PropertyBlockOfManaged(ScriptingObjectPtr managed);

void InitPropertyBlock(ScriptingObjectPtr managed);
// Drops the managed object's reference; nothing for one without a block.
void DestroyPropertyBlock(ScriptingObjectPtr managed);

void AddPropertyBlockFloat(ScriptingObjectPtr managed, int nameID, float value);
void AddPropertyBlockVector(ScriptingObjectPtr managed, int nameID, const Vector4f& value);
// In linear colour space red, green and blue are stored converted to linear.
void AddPropertyBlockColor(ScriptingObjectPtr managed, int nameID, const ColorRGBAf& value);
void AddPropertyBlockMatrix(ScriptingObjectPtr managed, int nameID, const Matrix4x4f& value);
// A null or destroyed texture logs "Invalid argument for AddTexture()" and adds nothing.
void AddPropertyBlockTexture(ScriptingObjectPtr managed, int nameID, const ScriptingObjectArg<Texture>& texture);
// The first entry of the name and shape; 0, the zero vector, the identity and null without one.
float PropertyBlockFloat(ScriptingObjectPtr managed, int nameID);
Vector4f PropertyBlockVector(ScriptingObjectPtr managed, int nameID);
Matrix4x4f PropertyBlockMatrix(ScriptingObjectPtr managed, int nameID);
Texture* PropertyBlockTexture(ScriptingObjectPtr managed, int nameID);
// Every entry and value gone; the storage stays.
void ClearPropertyBlock(ScriptingObjectPtr managed);
