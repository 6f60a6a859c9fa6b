#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureRecord.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Textures/Texture.h"

namespace ShaderScript
{
class PropertySheet;

// What a texture property of a sheet holds: the texture bound to it and how the shader samples it
// (placement, texture matrix, coordinate generation). While no texture is bound, the texture of
// the default name (a global or built-in texture) is used. A bound texture keeps the environment
// in its user list, so that a change of its UV scale or mip bias reaches the environment and the
// material that owns the sheet.
class TexEnv final : public TextureUser
{
public:
    // No texture, any dimension, the identity placement and matrix, no default name.
    TexEnv();
    // A copy samples the same texture, registered as a user of its own; the sheet is not copied.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv& other);
    ~TexEnv();
    // A texture property as the shader text declares it: the names are shader property names
    // (an empty name gives none); the identity holds unless a matrix name is given.
    TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGenMode);

    // The environment a lookup returns for a dimension when nothing is found: bound and declared
    // with that dimension, no texture and the identity.
    static TexEnv MakeDefault(int dimension);

    // Binds a texture (ID 0: none, then the default name's texture is the effective one) of the
    // dimension; UV scale and mip bias come from the texture; the scale-and-offset target, when
    // given, is refreshed.
    void SetTextureInfo(TextureID textureID, int dimension, const Texture* texture, Vector4f* scaleOffsetTarget);
    void SetTexGen(TexGenMode mode) { m_TexGenMode = mode; }
    // Uses the given matrix instead of a matrix property.
    void SetMatrix(const float matrix[16]);
    // The identity as its own matrix, no matrix property.
    void SetIdentityMatrix();
    void SetMipBias(float bias);
    void SetUVScale(float x, float y);

    // Placement: values within 1e-6 of the identity placement snap to it.
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // Index 0, 1: scale x, y; 2, 3: offset x, y.
    void SetScaleOffsetComponent(int index, float value);

    // (UV scale x * scale x, UV scale y * scale y, offset x, offset y).
    Vector4f GetScaleOffset() const;
    void UpdateScaleOffsetTarget() const;
    void SetScaleOffsetTarget(Vector4f* target) { m_ScaleOffsetTarget = target; }
    // The sheet whose owner hears of texture changes; null for none.
    void SetOwningSheet(PropertySheet* sheet) { m_Sheet = sheet; }
    PropertySheet* GetOwningSheet() const { return m_Sheet; }

    void TextureUVScaleChanged(float scaleX, float scaleY) override;
    void TextureMipBiasChanged(float mipBias) override;

    // The record the device binds from: the effective texture (the device's default texture of the
    // declared dimension when there is none), mip bias, dimension, texture-coordinate generation and
    // the texture matrix (the matrix property, resolved through the sheet, when one is named or the
    // override is not -1), with the UV scale folded into its first two rows.
    void PrepareData(int propertyIndex, int matrixNameOverride, const PropertySheet* sheet, TextureRecord& record) const;

    int GetBoundDimension() const { return m_BoundDimension; }
    int GetPropertyDimension() const { return m_PropertyDimension; }
    void SetPropertyDimension(int dimension) { m_PropertyDimension = dimension; }
    TextureID GetAssignedTextureID() const { return m_AssignedTextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetMipBias() const { return m_MipBias; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    int GetMatrixName() const { return m_MatrixName; }
    // The matrix property that supplies the texture matrix from now on.
    void SetMatrixName(int name)
    {
        m_MatrixName = name;
        m_Identity = false;
    }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    float GetOffsetX() const { return m_OffsetX; }
    float GetOffsetY() const { return m_OffsetY; }
    bool IsIdentity() const { return m_Identity; }
    TexGenMode GetTexGenMode() const { return static_cast<TexGenMode>(m_TexGenMode); }
    int GetDefaultTextureName() const { return m_DefaultTextureName; }

private:
    void RebuildMatrix();
    // Moves the user registration to the texture (null: none).
    void LinkTexture(const Texture* texture);
    void NotifySheetOwner() const;

    PropertySheet* m_Sheet = nullptr;
    int m_BoundDimension;
    int m_PropertyDimension;
    TextureID m_AssignedTextureID;
    TextureID m_EffectiveTextureID;
    Vector4f* m_ScaleOffsetTarget;
    float m_UVScaleX;
    float m_UVScaleY;
    float m_MipBias;
    Matrix4x4f m_Matrix;
    int m_MatrixName;
    float m_ScaleX;
    float m_ScaleY;
    float m_OffsetX;
    float m_OffsetY;
    bool m_Identity;
    int m_TexGenMode;
    int m_DefaultTextureName;
};

// "NONE", "1D", "2D", "3D", "cubemap", "any" for the dimensions 0 to 5; "any" for other values.
const char* GetTextureDimensionName(int dimension);
}
