/*
 * Stores a flare's texture, image layout and elements, and computes the texture rectangle of an
 * image in a layout. The half texel size is worked out on first request and cached, with -1
 * meaning not yet known. Changing the texture or loading the object resets that cache.
 * GetImageRect uses no object state and takes the half texel insets as arguments.
 */
#include "Runtime/Camera/Effects/Flare.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Texture.h"

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", kMetaFlagEditableSetting);
    transfer.Transfer(m_Position, "m_Position", kMetaFlagEditableSetting);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagEditableSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagEditableSetting);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

Flare::Flare(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kMetaFlagEditableSetting);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", kMetaFlagEditableSetting);
    transfer.Transfer(m_Elements, "m_Elements", kMetaFlagEditableSetting);
    transfer.Transfer(m_UseFog, "m_UseFog");
    // Realigns the stream after the single bool.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Flare)

void Flare::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Loading may have replaced the texture reference, so the cached size can no longer be relied
    // on.
    m_HalfTexelU = -1.0f;
    m_HalfTexelV = -1.0f;
}

void Flare::Reset()
{
    Super::Reset();
    m_TextureLayout = kFlareLayoutLargeAndFourSmall;
    m_UseFog = true;
    m_Elements.clear();
    m_Elements.push_back(FlareElement());
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture;
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = texture;
    m_HalfTexelU = -1.0f;
    m_HalfTexelV = -1.0f;
}

void Flare::SetElements(const FlareElement* elements, int count)
{
    m_Elements.assign(elements, elements + count);
}

void Flare::GetHalfTexelSize(float& u, float& v)
{
    // U alone is tested, so both values must be reset and filled together. Without a texture, 0 is
    // cached and stays until the next reset.
    if (m_HalfTexelU == -1.0f)
    {
        const Texture* const texture = m_FlareTexture;
        m_HalfTexelU = texture != nullptr ? texture->GetTexelSizeX() * 0.5f : 0.0f;
        m_HalfTexelV = texture != nullptr ? texture->GetTexelSizeY() * 0.5f : 0.0f;
    }
    u = m_HalfTexelU;
    v = m_HalfTexelV;
}

FlareImageRect Flare::GetImageRect(int layout, uint32_t imageIndex, float hx, float hy)
{
    const int i = static_cast<int>(imageIndex);
    if (layout == kFlareLayoutLargeAndFourSmall)
    {
        // The large image takes the upper half of the v range, from 0 to 0.5. The u values run
        // from high to low, the v values from low to high, and the insets keep sampling off
        // neighbouring images.
        if (i == 0)
            return {1.0f - hx, hx, hy, 0.5f - hy};
        // Images 1 to 4 form two columns and two rows in v 0.5 to 1. Image 3 has k = 2, column 0
        // and row 1, so u spans 0 to 0.5 and v 0.75 to 1 before the insets.
        const int k = i - 1, column = k % 2, row = k / 2;
        return {(column + 1) * 0.5f - hx, column * 0.5f + hx, 0.5f + row * 0.25f + hy, 0.5f + (row + 1) * 0.25f - hy};
    }
    if (layout == kFlareLayoutLargeTwoMediumEightSmall)
    {
        if (i == 0)
            return {1.0f - hx, 0.0f, 0.0f, 0.5f - hy};
        if (i == 1)
            return {0.5f - hx, 0.0f, 0.5f, 0.75f - hy};
        if (i == 2)
            return {0.5f - hx, 0.0f, 0.75f, 1.0f - hy};
        // The small images start at index 3 and sit in the quarter where u and v are both above
        // 0.5. Image 6 has k = 3, column 1 and row 1, giving u 0.75 to 1 and v 0.625 to 0.75
        // before the insets.
        const int k = i - 3, column = k % 2, row = k / 2;
        return {0.5f + (column + 1) * 0.25f - hx, 0.5f + column * 0.25f + hx, 0.5f + row * 0.125f + hy,
                0.5f + (row + 1) * 0.125f - hy};
    }
    // Other layouts are square grids with layout - 1 cells per side, at least one so that the
    // divisions stay valid. A layout value of 3 arriving here gives a 2 by 2 grid, where image 3
    // lies in column 1, row 1.
    const int n = std::max(1, layout - 1);
    const float cells = static_cast<float>(n);
    const int column = i % n, row = i / n;
    return {(column + 1) / cells - hx, column / cells + hx, row / cells + hy, (row + 1) / cells - hy};
}

void RegisterFlareClass()
{
    RegisterClassImplementation<Flare>();
}
