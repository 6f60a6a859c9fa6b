#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Math/Vector4.h"

struct BuiltinTexEnv;

namespace ShaderScript
{
class PropertySheet;
class TexEnv;

// Where a property lookup found its value.
enum PropertySource
{
    kPropertyFromSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltin = 2,   // the device's built-in parameter values
    kPropertyNoName = 3,        // name -1: the literal default
    kPropertyDefault = 4        // found nowhere
};

// Every lookup goes: name -1 (the default), a built-in device parameter, the given sheet (may be
// null), the global sheet, the default. Lookups never fail.

// Default 0.
float ResolveFloatProperty(const PropertySheet* sheet, int name, PropertySource* source = nullptr);
// Default (0, 0, 0, 0).
const Vector4f& ResolveVectorProperty(const PropertySheet* sheet, int name, PropertySource* source = nullptr);
// A sheet's array counts when it holds at least the requested floats (requests above 16 take any
// array); the count is the smaller of the two. Default: the identity matrix, cut to 16 floats.
const float* ResolveArrayProperty(const PropertySheet* sheet, int name, int requestedCount, int& outCount,
                                  PropertySource* source = nullptr);
// Default 0.
int ResolveBufferProperty(const PropertySheet* sheet, int name, PropertySource* source = nullptr);

// A texture property found for a dimension: a sheet's environment or one of the device's built-in
// environments (exactly one of the two is set).
struct ResolvedTexture
{
    const TexEnv* texEnv = nullptr;
    const BuiltinTexEnv* builtin = nullptr;
    PropertySource source = kPropertyDefault;
};
// An environment counts when it has a texture of the dimension (any dimension for 5). A sheet's
// environment without one falls back to its default texture name (global sheet or device), then
// the global sheet's environment of the name; the default is the default environment of the
// dimension.
ResolvedTexture ResolveTextureProperty(const PropertySheet* sheet, int name, int dimension);
// The texture-coordinate generation mode and dimension of the environment of the name in the
// sheet, the global sheet or the device; (-1, -1) when there is none.
void ResolveTextureTexGen(const PropertySheet* sheet, int name, int& texGenMode, int& dimension);
// The effective texture of a default texture name: the global sheet's (plain name) or the
// device's built-in one; 0 for none.
TextureID ResolveDefaultTextureName(int name);

// The device's view of a sheet (null: the global sheet alone) through the lookups above.
class PropertySheetReader : public GpuProgramPropertySource
{
public:
    explicit PropertySheetReader(const PropertySheet* sheet) : m_Sheet(sheet) {}

    const float* FindFloat(int propertyIndex) const override;
    const float* FindVector(int propertyIndex) const override;
    void PrepareTextureRecord(int propertyName, int dimension, TextureRecord& record) const override;
    int FindFloatArray(int propertyIndex, float* out, int maxCount) const override;
    int FindBuffer(int propertyIndex) const override;

private:
    const PropertySheet* m_Sheet;
};
}
