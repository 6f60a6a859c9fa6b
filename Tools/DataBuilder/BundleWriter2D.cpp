/*
 * Makes texture pages for sprites and bitmap fonts, and the game objects that describe those pages
 * to scripts. The page methods run first in Build: one packs PNG pictures and records where each
 * landed, the other rasterises glyphs and keeps their metrics. The object methods then turn those
 * rectangles and metrics into script fields written as text. They hand the generated game object
 * to AddGameObject, so it takes the same route as a described one.
 */
#include <cstring>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Files/File.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/AtlasPacking.h"
#include "Tools/DataBuilder/BitmapFontRaster.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"

namespace BundleWriting
{
// Decodes every picture before placing any, since the packer needs all the sizes at once. The
// pictures, the rectangles and the atlas's sprites share one order, so index i means the same
// sprite in each.
bool BundleFileBuilder::AddAtlasPage(BundleSpriteAtlas& atlas)
{
    constexpr int kGap = 2;
    constexpr int kMaxSide = 4096;
    std::vector<OwnedPtr<ImageBuffer, kMemTempAlloc>> pictures;
    std::vector<AtlasPackedRect> rects;
    for (const BundleAtlasSprite& sprite : atlas.sprites)
    {
        const EngineString source = SourcePath(sprite.picture);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
        OwnedPtr<ImageBuffer, kMemTempAlloc>& picture = pictures.emplace_back(TAMSO_NEW_OWNED(ImageBuffer, kMemTempAlloc)());
        ImageBufferDecodeTarget target(*picture);
        if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
            return Fail(m_File, FormatString("the image file '%s' is not a PNG file", sprite.picture.c_str()));
        rects.push_back(AtlasPackedRect{picture->GetWidth(), picture->GetHeight()});
    }
    const AtlasPackedPage packed = PackAtlasPage(rects, kGap, kMaxSide);
    // A page width of zero is how the packer reports that the pictures do not fit within kMaxSide.
    if (packed.width == 0)
        return Fail(m_File, FormatString("the pictures of the atlas '%s' do not fit a page of %d texels", atlas.name.c_str(), kMaxSide));
    Texture2D& texture = Produce<Texture2D>();
    texture.SetName(atlas.texture.c_str());
    if (!texture.AllocateImage(packed.width, packed.height, kTexFormatARGB32, 0, 1))
        return Fail(m_File, FormatString("the page of the atlas '%s' does not fit a texture", atlas.name.c_str()));
    ImageRef level;
    texture.GetWriteImageRef(level, 0, 0);
    // Clears all four bytes of each texel, so that the space between pictures is zero. It goes row
    // by row through GetRowPtr and so does not assume that rows are adjacent in memory.
    for (int row = 0; row < level.GetHeight(); ++row)
        std::memset(level.GetRowPtr(row), 0, static_cast<size_t>(level.GetWidth()) * 4);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const AtlasPackedRect& rect = packed.rects[i];
        CopyPictureWithBorder(level, *pictures[i], rect.x, rect.y);
        BundleAtlasSprite& sprite = atlas.sprites[i];
        // Stores the packed place in the atlas, where AddSpriteAtlas reads it just like a
        // rectangle given in the description.
        sprite.x = rect.x;
        sprite.y = rect.y;
        sprite.width = rect.width;
        sprite.height = rect.height;
    }
    texture.SetIsReadable(true);
    texture.SetWrapMode(kTexWrapClamp);
    texture.SetFilterMode(kTexFilterBilinear);
    AddAsset(texture, texture.GetName());
    return true;
}

// Rasterises the printable ASCII characters, codes 32 to 126, into a page and copies it to a
// texture. The page stays in m_FontPages because AddBitmapFont needs its glyph metrics later.
bool BundleFileBuilder::AddFontPage(const BundleBitmapFont& font)
{
    constexpr int kFirstCode = 32;
    constexpr int kLastCode = 126;
    BitmapFontPage& page = m_FontPages.emplace_back();
    std::string fault;
    if (!RasteriseBitmapFont(kBuiltinFontFacePath, font.pixelSize, kFirstCode, kLastCode, page, fault))
        return Fail(m_File, FormatString("the bitmap font '%s': %s", font.name.c_str(), fault.c_str()));
    Texture2D& texture = Produce<Texture2D>();
    texture.SetName(font.texture.c_str());
    if (!texture.AllocateImage(page.width, page.height, kTexFormatARGB32, 0, 1))
        return Fail(m_File, FormatString("the page of the bitmap font '%s' does not fit a texture", font.name.c_str()));
    ImageRef level;
    texture.GetWriteImageRef(level, 0, 0);
    for (int row = 0; row < page.height; ++row)
    {
        uint8_t* texel = level.GetRowPtr(row);
        for (int column = 0; column < page.width; ++column, texel += 4)
        {
            // Coverage goes into the first byte, which is alpha in ARGB32, and the colour is full
            // white. A coverage of 128 gives 128, 255, 255, 255: white at about half opacity,
            // which leaves the tint to whatever draws it.
            texel[0] = page.coverage[static_cast<size_t>(row) * page.width + column];
            texel[1] = texel[2] = texel[3] = 255;
        }
    }
    texture.SetIsReadable(true);
    texture.SetWrapMode(kTexWrapClamp);
    texture.SetFilterMode(kTexFilterBilinear);
    AddAsset(texture, texture.GetName());
    return true;
}

bool BundleFileBuilder::AddBitmapFont(const BundleBitmapFont& description, const BitmapFontPage& page)
{
    // Kept in the builder and not in a local variable, so that the generated description outlives
    // this call; values put off until Resolve are held by pointer.
    BundleGameObject& gameObject = m_GeneratedObjects.emplace_back();
    gameObject.name = description.name;
    BundleScript& script = gameObject.scripts.emplace_back();
    script.assembly = "Assembly-CSharp.dll";
    script.className = "Kit2dBitmapFont";
    auto field = [&script](const EngineString& name, const EngineString& value) {
        script.fields.push_back(BundleScriptField{name, value});
    };
    field("fontMaterial", description.material);
    field("formatVersion", "2");
    field("lineHeight", Number(page.lineHeight));
    field("texelWorldSize", "1 1");
    const float width = static_cast<float>(page.width);
    const float height = static_cast<float>(page.height);
    // The glyph list is indexed by character code, so codes below the first glyph need entries
    // too. If the first glyph is 32, entries 0 to 31 get a step width of zero; a page without
    // glyphs adds none.
    const int firstCode = page.glyphs.empty() ? 0 : page.glyphs.front().code;
    for (int code = 0; code < firstCode; ++code)
        field(FormatString("glyphs.%d.stepWidth", code), "0");
    for (const BitmapFontGlyph& glyph : page.glyphs)
    {
        const EngineString prefix = FormatString("glyphs.%d.", glyph.code);
        // Heights are measured downwards from the top of the line as negative numbers. With an
        // ascender of 12 and a glyph top of 9, the upper edge is at -3; a glyph 9 high then ends
        // at -12.
        const float top = -(page.ascender - static_cast<float>(glyph.top));
        const float left = static_cast<float>(glyph.left);
        field(prefix + "cornerA", Numbers({left, top, 0}));
        field(prefix + "cornerB", Numbers({left + glyph.width, top - glyph.height, 0}));
        // The upper corner pairs with the larger v. On a 256 by 128 page, a glyph at 64, 32
        // measuring 8 by 16 gives texA 0.25, 0.375 and texB 0.28125, 0.25.
        field(prefix + "texA", Numbers({glyph.x / width, (glyph.y + glyph.height) / height, 0}));
        field(prefix + "texB", Numbers({(glyph.x + glyph.width) / width, glyph.y / height, 0}));
        field(prefix + "stepWidth", Number(glyph.advance));
    }
    return AddGameObject(gameObject);
}

// Builds the game object for an atlas whose texture is already among this file's assets, either
// packed by AddAtlasPage or added from the description.
bool BundleFileBuilder::AddSpriteAtlas(const BundleSpriteAtlas& description)
{
    Texture2D* page = nullptr;
    for (const NamedAsset& asset : m_Assets)
    {
        // The class is checked as well as the name, because an asset of another kind may have the
        // same name. If several textures match, the last one added is used.
        if (asset.name == description.texture && asset.object->GetClassID() == ClassID(Texture2D))
            page = static_cast<Texture2D*>(asset.object);
    }
    if (page == nullptr)
        return Fail(m_File, FormatString("the sprite atlas '%s' names no texture2d of this file ('%s')",
                                         description.name.c_str(), description.texture.c_str()));
    const float pageWidth = static_cast<float>(page->GetPixelWidth());
    const float pageHeight = static_cast<float>(page->GetPixelHeight());
    // World units per texel. The orthographic size is half the view's height, so a size of 5 on a
    // screen 640 high gives 10 / 640 = 0.015625. Without a size, one texel is one unit.
    const float texel = description.orthographicSize > 0.0f ? 2.0f * description.orthographicSize / description.screenHeight : 1.0f;
    BundleGameObject& gameObject = m_GeneratedObjects.emplace_back();
    gameObject.name = description.name;
    BundleScript& script = gameObject.scripts.emplace_back();
    script.assembly = "Assembly-CSharp.dll";
    script.className = "Kit2dSpriteAtlas";
    auto field = [&script](const EngineString& name, const EngineString& value) {
        script.fields.push_back(BundleScriptField{name, value});
    };
    field("primaryMaterial", description.material);
    field("materialList", description.material);
    field("texturePages", description.texture);
    field("formatVersion", "3");
    if (description.orthographicSize > 0.0f)
    {
        field("invBuildOrthoSize", Number(1.0f / description.orthographicSize));
        field("halfBuildHeight", Number(description.screenHeight * 0.5f));
    }
    for (size_t i = 0; i < description.sprites.size(); ++i)
    {
        const BundleAtlasSprite& sprite = description.sprites[i];
        // A sprite may end exactly on the page's edge; one reaching past it fails the build.
        if (sprite.x + sprite.width > pageWidth || sprite.y + sprite.height > pageHeight)
            return Fail(m_File, FormatString("the sprite '%s' of the atlas '%s' lies outside its texture",
                                             sprite.name.c_str(), description.name.c_str()));
        // A described world size wins over the computed one, separately for width and height, so a
        // sprite may fix one and derive the other.
        const float w = sprite.worldWidth.value_or(sprite.width * texel);
        const float h = sprite.worldHeight.value_or(sprite.height * texel);
        const float u0 = sprite.x / pageWidth, u1 = (sprite.x + sprite.width) / pageWidth;
        const float v0 = sprite.y / pageHeight, v1 = (sprite.y + sprite.height) / pageHeight;
        const EngineString entry = FormatString("entries.%u.", static_cast<unsigned>(i));
        field(entry + "spriteName", sprite.name);
        // Corners run bottom left, bottom right, top left, top right around the centre; a 2 by 1
        // sprite starts at -1, -0.5. The texture coordinates below must keep this same order.
        field(entry + "vertexPositions", Numbers({-w / 2, -h / 2, 0, w / 2, -h / 2, 0, -w / 2, h / 2, 0, w / 2, h / 2, 0}));
        field(entry + "texCoords", Numbers({u0, v0, u1, v0, u0, v1, u1, v1}));
        // Two triangles sharing the diagonal from corner 0 to corner 3, both wound clockwise for
        // the corner order above.
        field(entry + "triangleIndices", "0 3 1 2 3 0");
        // Both bounds are a zero centre followed by full sizes, unlike the collision box below,
        // which takes half sizes.
        field(entry + "trimBounds", Numbers({0, 0, 0, w, h, 0}));
        field(entry + "fullBounds", Numbers({0, 0, 0, w, h, 0}));
        field(entry + "baseMaterial", description.material);
        // Computed from the final size, so it also reflects a described world size: 64 texels
        // across 2 units gives 0.03125.
        field(entry + "texelWorldSize", Numbers({w / sprite.width, h / sprite.height}));
        field(entry + "collisionKind", Number(static_cast<float>(sprite.collisionKind)));
        // Only kind 2 carries box points: a zero centre, then half extents. A 2 by 1 sprite with a
        // depth of 0.5 gives 0, 0, 0, 1, 0.5, 0.25.
        if (sprite.collisionKind == 2)
            field(entry + "collisionPoints", Numbers({0, 0, 0, w / 2, h / 2, sprite.collisionDepth / 2}));
    }
    return AddGameObject(gameObject);
}

// Joins the values with single spaces, the form in which vector and list fields are written here.
// Text that is still empty marks the first value, which gets no space before it; an empty list
// gives empty text.
EngineString BundleFileBuilder::Numbers(std::initializer_list<float> values)
{
    EngineString text;
    for (const float value : values)
        text += (text.empty() ? "" : " ") + Number(value);
    return text;
}
}
