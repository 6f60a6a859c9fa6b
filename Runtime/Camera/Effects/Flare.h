#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;

// The placement of a flare's sub-images in its texture.
enum FlareTextureLayout
{
    kFlareLayoutLargeAndFourSmall = 0,
    kFlareLayoutLargeTwoMediumEightSmall = 1,
    // Layout L from 2 on: a grid of (L - 1) x (L - 1) cells; 2 is the whole texture.
    kFlareLayoutGridBase = 2
};

// One quad of a flare.
struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    // 0 at the source, 1 at the screen centre, 2 mirrored through the centre.
    float m_Position = 0.0f;
    // Hundredths of the view-space scale at the flare's depth.
    float m_Size = 0.5f;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A sub-image rectangle: u0 the right and u1 the left edge, va and vb the lower and upper.
struct FlareImageRect
{
    float u0, u1, va, vb;
};

// The look of a lens flare: a texture of sub-images in a fixed layout and the quads drawn from it.
class Flare : public NamedObject
{
    TAMSO_OBJECT_CLASS(Flare, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    Flare(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    const dynamic_array<FlareElement>& GetElements() const { return m_Elements; }
    void SetElements(const FlareElement* elements, int count);
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool use) { m_UseFog = use; }

    // The cell of the image index in the layout, inset by the half texel.
    static FlareImageRect GetImageRect(int layout, uint32_t imageIndex, float halfTexelU, float halfTexelV);
    // Half of the texture's texel size, computed on the first request after loading.
    void GetHalfTexelSize(float& u, float& v);

private:
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = kFlareLayoutLargeAndFourSmall;
    dynamic_array<FlareElement> m_Elements{kMemRenderer};
    bool m_UseFog = true;
    float m_HalfTexelU = -1.0f;
    float m_HalfTexelV = -1.0f;
};

void RegisterFlareClass();
