#pragma once

#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/dynamic_array.h"

// A face of a cube map, the index of its image. Any int passes, so numbers outside the faces reach
// the image calls, which refuse them as before.
enum CubemapFace : int
{
    kCubeFacePositiveX = 0,
    kCubeFaceNegativeX = 1,
    kCubeFacePositiveY = 2,
    kCubeFaceNegativeY = 3,
    kCubeFacePositiveZ = 4,
    kCubeFaceNegativeZ = 5
};

// A cube-map texture: six square, power-of-two faces stored one after another as the six images
// of a 2D texture, uploaded as one GL cube texture with clamped wrapping.
class Cubemap : public Texture2D
{
    TAMSO_OBJECT_CLASS(Cubemap, Texture2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    Cubemap(MemLabelId label, ObjectCreationMode mode);

    int GetDimension() const override { return kTexDimCUBE; }
    void UploadTexture(bool forceFullUpload) override;
    // Face by face; "Cubemap must have 6 faces" without six images.
    void RebuildMipMaps() override;
    // Refuses non-power-of-two sizes ("Texture has non-power of two size") and faces that are
    // not square ("Cubemap faces must be square").
    virtual bool InitTexture(int width, int height, TextureFormat format, bool mipMaps);

    // Blends the faces along their twelve shared edges, `width` pixels deep, at every level.
    void SmoothEdges(int width);

private:
    // Kept unchanged through loading and saving; the runtime never reads them.
    dynamic_array<PPtr<Texture2D>> m_SourceTextures{kMemTexture};
};
