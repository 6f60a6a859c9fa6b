/*
 * Stores a texture binding with its placement and packs both into the record the device reads.
 * SetTextureInfo binds a texture and registers the environment as its user; the texture then
 * reports changes of UV scale and mip bias through the two callbacks, which pass them on to the
 * sheet's owner. The placement setters keep the scale and offset fields and the matrix in step,
 * and PrepareData combines matrix, UV scale and default textures. A name of -1 means no property.
 */
#include "Runtime/Shaders/TexEnv.h"

#include <cmath>
#include <cstring>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

namespace ShaderScript
{
namespace
{
const float kPlacementEpsilon = 1e-6f;

int PropertyName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return -1;
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

bool Near(float value, float target)
{
    return std::fabs(value - target) <= kPlacementEpsilon;
}
}

TexEnv::TexEnv()
    : m_BoundDimension(kTexDimNone), m_PropertyDimension(kTexDimAny), m_AssignedTextureID(), m_EffectiveTextureID(),
      m_ScaleOffsetTarget(nullptr), m_UVScaleX(1.0f), m_UVScaleY(1.0f), m_MipBias(0.0f), m_MatrixName(-1),
      m_ScaleX(1.0f), m_ScaleY(1.0f), m_OffsetX(0.0f), m_OffsetY(0.0f), m_Identity(true), m_TexGenMode(0),
      m_DefaultTextureName(-1)
{
    m_Matrix.SetIdentity();
}

// Runs the default constructor first, because operator= compares and copies over members that must
// already hold values.
TexEnv::TexEnv(const TexEnv& other) : TexEnv()
{
    *this = other;
}

// Leaves m_Sheet alone: the target of the assignment goes on reporting to its own sheet.
TexEnv& TexEnv::operator=(const TexEnv& other)
{
    if (this == &other)
        return *this;
    // Registers this object with the texture in its own right, and ends its registration with the
    // previous one.
    LinkTexture(other.GetUserTexture());
    m_BoundDimension = other.m_BoundDimension;
    m_PropertyDimension = other.m_PropertyDimension;
    m_AssignedTextureID = other.m_AssignedTextureID;
    m_EffectiveTextureID = other.m_EffectiveTextureID;
    // Copies the pointer, not the vector, so both environments write to the same place until
    // SetScaleOffsetTarget gives one of them another.
    m_ScaleOffsetTarget = other.m_ScaleOffsetTarget;
    m_UVScaleX = other.m_UVScaleX;
    m_UVScaleY = other.m_UVScaleY;
    m_MipBias = other.m_MipBias;
    m_Matrix = other.m_Matrix;
    m_MatrixName = other.m_MatrixName;
    m_ScaleX = other.m_ScaleX;
    m_ScaleY = other.m_ScaleY;
    m_OffsetX = other.m_OffsetX;
    m_OffsetY = other.m_OffsetY;
    m_Identity = other.m_Identity;
    m_TexGenMode = other.m_TexGenMode;
    m_DefaultTextureName = other.m_DefaultTextureName;
    return *this;
}

TexEnv::~TexEnv()
{
    // Ends the registration, so that the texture does not call back into a destroyed environment.
    LinkTexture(nullptr);
}

void TexEnv::LinkTexture(const Texture* texture)
{
    Texture* const current = GetUserTexture();
    // Rebinding the same texture keeps the existing registration instead of adding a second.
    if (current == texture)
        return;
    if (current != nullptr)
        current->RemoveTexEnvUser(this, GetUserIndex());
    // The user list is the texture's bookkeeping of who samples it, not part of its value.
    if (texture != nullptr)
        const_cast<Texture*>(texture)->AddTexEnvUser(this);
}

void TexEnv::NotifySheetOwner() const
{
    // An environment outside a sheet, such as a default one, or in a sheet without an owner has
    // nobody to tell.
    if (m_Sheet != nullptr && m_Sheet->GetOwner() != nullptr)
        m_Sheet->GetOwner()->SetPropertiesChanged();
}

// SetUVScale also refreshes the scale-and-offset target; the mip bias is not part of that vector,
// so its callback only stores the value and notifies.
void TexEnv::TextureUVScaleChanged(float scaleX, float scaleY)
{
    SetUVScale(scaleX, scaleY);
}

void TexEnv::TextureMipBiasChanged(float mipBias)
{
    SetMipBias(mipBias);
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    NotifySheetOwner();
}

TexEnv::TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGenMode) : TexEnv()
{
    m_MatrixName = PropertyName(matrixName);
    m_DefaultTextureName = PropertyName(defaultTextureName);
    m_PropertyDimension = dimension;
    m_TexGenMode = texGenMode;
    // With a matrix name the real matrix is known only when PrepareData resolves it, so the
    // identity cannot be promised here.
    m_Identity = m_MatrixName == -1;
}

TexEnv TexEnv::MakeDefault(int dimension)
{
    TexEnv texEnv;
    texEnv.m_BoundDimension = dimension;
    texEnv.m_PropertyDimension = dimension;
    return texEnv;
}

void TexEnv::SetTextureInfo(TextureID textureID, int dimension, const Texture* texture, Vector4f* scaleOffsetTarget)
{
    // Stored first because UpdateScaleOffsetTarget at the end writes through it. Passing null
    // detaches the earlier target.
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_AssignedTextureID = textureID;
    // The default name is resolved now and the result kept, so a later change of what the name
    // stands for shows only after another call.
    m_EffectiveTextureID = textureID.m_ID != 0 ? textureID : ResolveDefaultTextureName(m_DefaultTextureName);
    m_BoundDimension = dimension;
    m_UVScaleX = texture != nullptr ? texture->GetUVScaleX() : 1.0f;
    m_UVScaleY = texture != nullptr ? texture->GetUVScaleY() : 1.0f;
    m_MipBias = texture != nullptr ? texture->GetSettings().m_MipBias : 0.0f;
    LinkTexture(texture);
    UpdateScaleOffsetTarget();
}

void TexEnv::SetMatrix(const float matrix[16])
{
    std::memcpy(m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    // Without this, PrepareData would prefer the named property to the matrix just copied. The
    // scale and offset fields keep their old values.
    m_MatrixName = -1;
    m_Identity = false;
}

void TexEnv::SetIdentityMatrix()
{
    m_Matrix.SetIdentity();
    m_MatrixName = -1;
    m_Identity = true;
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    UpdateScaleOffsetTarget();
    NotifySheetOwner();
}

void TexEnv::SetScale(float x, float y)
{
    // Snaps only when both values are near: (1.0000005, 1) is stored as (1, 1), while (1.0000005,
    // 2) is stored unchanged.
    if (Near(x, 1.0f) && Near(y, 1.0f))
    {
        m_ScaleX = 1.0f;
        m_ScaleY = 1.0f;
    }
    else
    {
        m_ScaleX = x;
        m_ScaleY = y;
        // The flag is cleared here but not set in the branch above, since the offset or the rest
        // of the matrix may still differ from the identity.
        m_Identity = false;
    }
    m_Matrix.Get(0, 0) = m_ScaleX;
    m_Matrix.Get(1, 1) = m_ScaleY;
}

void TexEnv::SetOffset(float x, float y)
{
    if (Near(x, 0.0f) && Near(y, 0.0f))
    {
        m_OffsetX = 0.0f;
        m_OffsetY = 0.0f;
    }
    else
    {
        m_OffsetX = x;
        m_OffsetY = y;
        m_Identity = false;
    }
    // Writes only the two translation elements, so the other elements of a matrix given through
    // SetMatrix survive.
    m_Matrix.Get(0, 3) = m_OffsetX;
    m_Matrix.Get(1, 3) = m_OffsetY;
}

void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    float* const components[4] = {&m_ScaleX, &m_ScaleY, &m_OffsetX, &m_OffsetY};
    if (index < 0 || index > 3)
        return;
    *components[index] = value;
    // Cleared even if the value equals the identity's, as single components are not snapped.
    m_Identity = false;
    // Builds the matrix from the four placement fields alone, which discards one set by SetMatrix.
    RebuildMatrix();
}

void TexEnv::RebuildMatrix()
{
    m_Matrix.SetIdentity();
    m_Matrix.Get(0, 0) = m_ScaleX;
    m_Matrix.Get(1, 1) = m_ScaleY;
    // The offset goes into the last column, so it is added after scaling: with scale 2 and offset
    // 0.5, the coordinate 0.25 becomes 1.
    m_Matrix.Get(0, 3) = m_OffsetX;
    m_Matrix.Get(1, 3) = m_OffsetY;
}

Vector4f TexEnv::GetScaleOffset() const
{
    return Vector4f(m_UVScaleX * m_ScaleX, m_UVScaleY * m_ScaleY, m_OffsetX, m_OffsetY);
}

void TexEnv::UpdateScaleOffsetTarget() const
{
    if (m_ScaleOffsetTarget != nullptr)
        *m_ScaleOffsetTarget = GetScaleOffset();
}

void TexEnv::PrepareData(int propertyIndex, int matrixNameOverride, const PropertySheet* sheet,
                         TextureRecord& record) const
{
    // Clears the matrix too, so when a property supplies fewer than 16 floats the remaining
    // elements are zero.
    std::memset(&record, 0, sizeof(record));
    TextureID texture = m_EffectiveTextureID;
    int dimension = m_BoundDimension;
    if (texture.m_ID == 0)
    {
        // Chosen by the declared dimension, while the flags below carry the bound one; a bound
        // dimension of none or any is replaced, so the record names a concrete one.
        texture = GetDefaultTextureID(m_PropertyDimension);
        if (dimension == kTexDimNone || dimension == kTexDimAny)
            dimension = kTexDim2D;
    }
    bool identity = m_Identity;
    // The caller's override wins over the environment's own name, and either wins over the stored
    // matrix.
    const int matrixName = matrixNameOverride != -1 ? matrixNameOverride : m_MatrixName;
    if (matrixName != -1)
    {
        int count = 0;
        const float* matrix = ResolveArrayProperty(sheet, matrixName, 16, count);
        std::memcpy(record.matrix, matrix, sizeof(float) * static_cast<size_t>(count));
        identity = false;
    }
    else
    {
        std::memcpy(record.matrix, m_Matrix.GetPtr(), sizeof(record.matrix));
    }
    if (m_UVScaleX != 1.0f || m_UVScaleY != 1.0f)
    {
        for (int column = 0; column < 4; ++column)
        {
            // The matrix is stored by columns, so indices 0, 4, 8 and 12 form the first row. The
            // whole row is scaled, translation included: UV scale 0.5 turns an offset of 0.25 into
            // 0.125.
            record.matrix[column * 4 + 0] *= m_UVScaleX;
            record.matrix[column * 4 + 1] *= m_UVScaleY;
        }
        identity = false;
    }
    record.textureID = texture.m_ID;
    record.propertyIndex = propertyIndex;
    record.mipBias = m_MipBias;
    // Bits 0 to 3 hold the dimension, bits 4 to 7 the coordinate generation mode and bit 8 the
    // identity flag. Dimension 2 with mode 1 and the identity gives 0x112.
    record.flags = (static_cast<uint32_t>(dimension) & 0xF) | ((static_cast<uint32_t>(m_TexGenMode) & 0xF) << 4) |
                   (identity ? 0x100u : 0u);
}

const char* GetTextureDimensionName(int dimension)
{
    // Indexed by dimension number, so the order must follow the dimension constants, with "any"
    // last.
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : kNames[kTexDimAny];
}
}
