/*
 * Makes the built-in GUI skin: small flat textures painted from one table, and a script object
 * whose style fields are filled from another. BuildSkinTexture runs first, for one texture at a
 * time; the caller gathers the results by name and passes them to BuildBuiltinSkin. There the
 * managed skin object is created, each style recipe is matched to a field by name, and the native
 * record behind that field is written directly. The two tables are joined only by texture name,
 * and a name without a texture leaves its state without a background.
 */
#include "Tools/DataBuilder/BuiltinSkin.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/FieldTransfer/ScriptFieldRules.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The skin object's own name, which is not the name of its table entry, GameSkin/GameSkin.guiskin.
constexpr const char* kSkinObjectName = "GameSkin";

struct Rgba
{
    // One byte a channel, in the order Fill writes them; an alpha of 204 is 80 percent opaque.
    uint8_t r, g, b, a;
};

// A flat image with an edge of another colour and, for the "on" looks, a mark in the middle.
struct SkinTextureRecipe
{
    // The full entry name, which BuildSkinTexture compares and the style recipes repeat.
    const char* name;
    int width;
    int height;
    Rgba fill;
    Rgba edge;
    // In texels from each side: with 2, the two outermost rings take the edge colour.
    int edgeWidth;
    // Fills the middle with kMarkColour, from a quarter of the width inwards.
    bool mark;
};

constexpr Rgba kMarkColour{230, 230, 230, 255};

// The looks of one control share their size and edge width, so a change of state alters only
// colours and the mark. A name must be spelt alike here and in kStyles, down to "slidert humb
// hover.png"; a mismatch ends in a state without a background, not in an error.
const SkinTextureRecipe kSkinTextures[] = {
    {"GameSkin/box.png", 16, 16, {40, 40, 48, 204}, {90, 90, 100, 230}, 2, false},
    {"GameSkin/button.png", 16, 16, {70, 110, 160, 255}, {30, 50, 80, 255}, 2, false},
    {"GameSkin/button hover.png", 16, 16, {90, 135, 190, 255}, {30, 50, 80, 255}, 2, false},
    {"GameSkin/button active.png", 16, 16, {45, 75, 115, 255}, {20, 35, 60, 255}, 2, false},
    {"GameSkin/button on.png", 16, 16, {150, 110, 60, 255}, {80, 55, 30, 255}, 2, false},
    {"GameSkin/button on hover.png", 16, 16, {175, 135, 80, 255}, {80, 55, 30, 255}, 2, false},
    {"GameSkin/toggle.png", 14, 14, {60, 60, 70, 255}, {140, 140, 150, 255}, 2, false},
    {"GameSkin/toggle hover.png", 14, 14, {80, 80, 92, 255}, {170, 170, 180, 255}, 2, false},
    {"GameSkin/toggle active.png", 14, 14, {40, 40, 48, 255}, {120, 120, 130, 255}, 2, false},
    {"GameSkin/toggle on.png", 14, 14, {60, 60, 70, 255}, {140, 140, 150, 255}, 2, true},
    {"GameSkin/toggle on hover.png", 14, 14, {80, 80, 92, 255}, {170, 170, 180, 255}, 2, true},
    {"GameSkin/toggle on active.png", 14, 14, {40, 40, 48, 255}, {120, 120, 130, 255}, 2, true},
    {"GameSkin/horizontalslider.png", 16, 8, {30, 30, 36, 255}, {100, 100, 110, 255}, 1, false},
    {"GameSkin/verticalslider.png", 8, 16, {30, 30, 36, 255}, {100, 100, 110, 255}, 1, false},
    {"GameSkin/slider thumb.png", 12, 12, {200, 200, 205, 255}, {110, 110, 120, 255}, 1, false},
    {"GameSkin/slidert humb hover.png", 12, 12, {225, 225, 230, 255}, {110, 110, 120, 255}, 1, false},
    {"GameSkin/slider thumb active.png", 12, 12, {170, 170, 180, 255}, {90, 90, 100, 255}, 1, false},
    {"GameSkin/horizontal scrollbar.png", 16, 16, {30, 30, 36, 230}, {70, 70, 80, 230}, 1, false},
    {"GameSkin/horizontal scrollbar thumb.png", 16, 16, {150, 150, 160, 255}, {90, 90, 100, 255}, 2, false},
    {"GameSkin/vertical scrollbar.png", 16, 16, {30, 30, 36, 230}, {70, 70, 80, 230}, 1, false},
    {"GameSkin/vertical scrollbar thumb.png", 16, 16, {150, 150, 160, 255}, {90, 90, 100, 255}, 2, false},
    {"GameSkin/window.png", 32, 32, {50, 55, 70, 242}, {120, 130, 150, 255}, 3, false},
    {"GameSkin/window on.png", 32, 32, {60, 68, 88, 242}, {160, 170, 190, 255}, 3, false},
    {"GameSkin/textfield.png", 16, 16, {20, 20, 24, 255}, {110, 110, 120, 255}, 2, false},
    {"GameSkin/textfield hover.png", 16, 16, {28, 28, 34, 255}, {140, 140, 150, 255}, 2, false},
    {"GameSkin/textfield on.png", 16, 16, {20, 20, 24, 255}, {200, 170, 90, 255}, 2, false},
};

// A plain aggregate, so that the style table can give offsets in braces; ToRecord turns it into
// the engine's RectOffset. The order is left, right, top, bottom: the window's border {8, 8, 18,
// 8} has its 18 at the top.
struct Offsets
{
    int left, right, top, bottom;
};

// One style of the skin: its field, the textures of its states (null for none) and its layout.
struct StyleRecipe
{
    // The managed class's field, looked up by this text. A name the class lacks makes
    // BuildBuiltinSkin give up the whole skin.
    const char* field;
    const char* normal = nullptr;
    const char* hover = nullptr;
    const char* active = nullptr;
    const char* focused = nullptr;
    const char* onNormal = nullptr;
    const char* onHover = nullptr;
    const char* onActive = nullptr;
    Offsets border{0, 0, 0, 0};
    // Not zero by default, unlike the other offsets, so a style without a margin has to say so, as
    // m_window does.
    Offsets margin{4, 4, 4, 4};
    Offsets padding{0, 0, 0, 0};
    int alignment = 0;
    bool wordWrap = false;
    int clipping = 0;
    Vector2f contentOffset{0.0f, 0.0f};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    // On unless a recipe turns it off, while stretchHeight is off unless a recipe turns it on.
    bool stretchWidth = true;
    bool stretchHeight = false;
};

// Alignments count row by row, three to a row: middle left is 1 * 3 + 0 = 3 and middle centre 1 *
// 3 + 1 = 4.
constexpr int kUpperCenter = 1;
constexpr int kMiddleLeft = 3;
constexpr int kMiddleCenter = 4;
constexpr int kClip = 1;

// The initialisers have to follow the member order of StyleRecipe, as C++ demands of designated
// ones, and whatever is left out takes its default there. So m_label has margins of 4, stretches
// in width and has no background in any state. The toggle's border of 14 at left and top equals
// the size of its 14 by 14 picture, and its left padding of 15 is one more than the picture's
// width. m_button uses one picture for both active and onActive.
const StyleRecipe kStyles[] = {
    {.field = "m_box", .normal = "GameSkin/box.png", .border = {6, 6, 6, 6}, .padding = {4, 4, 4, 4},
     .alignment = kUpperCenter},
    {.field = "m_button", .normal = "GameSkin/button.png", .hover = "GameSkin/button hover.png",
     .active = "GameSkin/button active.png", .onNormal = "GameSkin/button on.png",
     .onHover = "GameSkin/button on hover.png", .onActive = "GameSkin/button active.png", .border = {6, 6, 6, 6},
     .padding = {6, 6, 3, 3}, .alignment = kMiddleCenter},
    {.field = "m_toggle", .normal = "GameSkin/toggle.png", .hover = "GameSkin/toggle hover.png",
     .active = "GameSkin/toggle active.png", .onNormal = "GameSkin/toggle on.png",
     .onHover = "GameSkin/toggle on hover.png", .onActive = "GameSkin/toggle on active.png", .border = {14, 0, 14, 0},
     .padding = {15, 0, 3, 0}, .alignment = kMiddleLeft},
    {.field = "m_label", .padding = {3, 3, 3, 3}, .wordWrap = true},
    {.field = "m_textField", .normal = "GameSkin/textfield.png", .hover = "GameSkin/textfield hover.png",
     .focused = "GameSkin/textfield on.png", .border = {3, 3, 3, 3}, .padding = {3, 3, 3, 3}, .clipping = kClip,
     .stretchWidth = false},
    {.field = "m_textArea", .normal = "GameSkin/textfield.png", .hover = "GameSkin/textfield hover.png",
     .focused = "GameSkin/textfield on.png", .border = {3, 3, 3, 3}, .padding = {3, 3, 3, 3}, .wordWrap = true,
     .clipping = kClip, .stretchWidth = false},
    {.field = "m_window", .normal = "GameSkin/window.png", .onNormal = "GameSkin/window on.png",
     .border = {8, 8, 18, 8}, .margin = {0, 0, 0, 0}, .padding = {8, 8, 20, 8}, .alignment = kUpperCenter,
     .contentOffset = {0.0f, -18.0f}},
    {.field = "m_horizontalSlider", .normal = "GameSkin/horizontalslider.png", .border = {3, 3, 0, 0},
     .padding = {-1, -1, 0, 0}, .fixedHeight = 12.0f},
    {.field = "m_horizontalSliderThumb", .normal = "GameSkin/slider thumb.png",
     .hover = "GameSkin/slidert humb hover.png", .active = "GameSkin/slider thumb active.png", .border = {4, 4, 4, 4},
     .margin = {0, 0, 0, 0}, .padding = {7, 7, 0, 0}, .fixedWidth = 12.0f, .fixedHeight = 12.0f, .stretchWidth = false},
    {.field = "m_verticalSlider", .normal = "GameSkin/verticalslider.png", .border = {0, 0, 3, 3},
     .padding = {0, 0, -1, -1}, .fixedWidth = 12.0f, .stretchWidth = false, .stretchHeight = true},
    {.field = "m_verticalSliderThumb", .normal = "GameSkin/slider thumb.png",
     .hover = "GameSkin/slidert humb hover.png", .active = "GameSkin/slider thumb active.png", .border = {4, 4, 4, 4},
     .margin = {0, 0, 0, 0}, .padding = {0, 0, 7, 7}, .fixedWidth = 12.0f, .fixedHeight = 12.0f, .stretchWidth = false},
    {.field = "m_horizontalScrollbar", .normal = "GameSkin/horizontal scrollbar.png", .border = {9, 9, 0, 0},
     .margin = {4, 4, 1, 4}, .padding = {0, 0, 0, 0}, .fixedHeight = 15.0f},
    {.field = "m_horizontalScrollbarThumb", .normal = "GameSkin/horizontal scrollbar thumb.png",
     .border = {6, 6, 6, 6}, .margin = {0, 0, 0, 0}, .padding = {6, 6, 0, 0}, .fixedHeight = 13.0f},
    {.field = "m_horizontalScrollbarLeftButton", .margin = {0, 0, 0, 0}, .stretchWidth = false},
    {.field = "m_horizontalScrollbarRightButton", .margin = {0, 0, 0, 0}, .stretchWidth = false},
    {.field = "m_verticalScrollbar", .normal = "GameSkin/vertical scrollbar.png", .border = {0, 0, 9, 9},
     .margin = {1, 4, 4, 4}, .fixedWidth = 15.0f, .stretchWidth = false, .stretchHeight = true},
    {.field = "m_verticalScrollbarThumb", .normal = "GameSkin/vertical scrollbar thumb.png", .border = {6, 6, 6, 6},
     .margin = {0, 0, 0, 0}, .padding = {0, 0, 6, 6}, .fixedWidth = 13.0f, .stretchWidth = false,
     .stretchHeight = true},
    {.field = "m_verticalScrollbarUpButton", .margin = {0, 0, 0, 0}, .stretchWidth = false},
    {.field = "m_verticalScrollbarDownButton", .margin = {0, 0, 0, 0}, .stretchWidth = false},
    {.field = "m_ScrollView", .margin = {0, 0, 0, 0}},
};

// Given to every state of every style, so the states of a style differ by their background alone.
const ColorRGBAf kTextColour{0.9f, 0.9f, 0.9f, 1.0f};

void Fill(uint8_t* pixel, const Rgba& colour)
{
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = colour.a;
}

RectOffset ToRecord(const Offsets& offsets)
{
    RectOffset record;
    record.left = offsets.left;
    record.right = offsets.right;
    record.top = offsets.top;
    record.bottom = offsets.bottom;
    return record;
}

// Styles refer to a texture by instance ID, with 0 for none. A null name, a name not in the map
// and a null texture all give 0, so a texture that could not be built costs a background and not
// the skin.
int TextureIDOf(const std::map<std::string, Texture2D*>& textures, const char* name)
{
    if (name == nullptr)
        return 0;
    const auto found = textures.find(name);
    return found != textures.end() && found->second != nullptr ? found->second->GetInstanceID() : 0;
}

void FillStyle(GUIStyle& style, const StyleRecipe& recipe, const std::map<std::string, Texture2D*>& textures)
{
    // The order has to be that of GUIStyle's states, as the index is all that links the two. There
    // are eight entries, so kStateCount must not exceed 8; the last state has no look in the
    // recipes and gets no background.
    const char* const looks[] = {recipe.normal, recipe.hover,    recipe.active,   recipe.focused,
                                 recipe.onNormal, recipe.onHover, recipe.onActive, nullptr};
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
    {
        style.states[i].background = TextureIDOf(textures, looks[i]);
        style.states[i].textColor = kTextColour;
    }
    style.border = ToRecord(recipe.border);
    style.margin = ToRecord(recipe.margin);
    style.padding = ToRecord(recipe.padding);
    style.alignment = recipe.alignment;
    style.wordWrap = recipe.wordWrap;
    style.textClipping = recipe.clipping;
    style.contentOffset = recipe.contentOffset;
    style.fixedWidth = recipe.fixedWidth;
    style.fixedHeight = recipe.fixedHeight;
    style.stretchWidth = recipe.stretchWidth;
    style.stretchHeight = recipe.stretchHeight;
}

// The record behind a style field of the managed skin, made with the field's object if need be.
GUIStyle* StyleRecordOfField(ScriptingObjectPtr instance, MonoClass* klass, const char* name)
{
    // Null when the class has no field of this name; the caller then logs the name.
    MonoClassField* const field = mono_class_get_field_from_name(klass, name);
    if (field == nullptr)
        return nullptr;
    const ScriptingClassPtr fieldClass = AsScripting(mono_class_from_mono_type(mono_field_get_type(field)));
    const ScriptingObjectPtr style = GetOrCreateFieldObject(fieldClass, instance, field);
    // The first field of the managed style holds the pointer to its native record. The result is
    // borrowed from that style object, so what FillStyle writes through it lands in the managed
    // skin itself.
    return style != nullptr ? *static_cast<GUIStyle**>(GetScriptingObjectFirstField(style)) : nullptr;
}
}

// Null for a name not in kSkinTextures or a failed allocation; otherwise the new texture is the
// caller's to destroy.
Texture2D* BuildSkinTexture(const char* name)
{
    for (const SkinTextureRecipe& recipe : kSkinTextures)
    {
        if (std::strcmp(recipe.name, name) != 0)
            continue;
        Texture2D* const texture =
            static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        if (!texture->AllocateImage(recipe.width, recipe.height, kTexFormatRGBA32, 0, 1))
        {
            DestroyAndDeleteObject(texture);
            return nullptr;
        }
        texture->SetWrapMode(kTexWrapClamp);
        uint8_t* const pixels = texture->GetRawImageData();
        for (int y = 0; y < recipe.height; ++y)
        {
            for (int x = 0; x < recipe.width; ++x)
            {
                // The distance to the nearest side, 0 on the outermost ring. In a 14 by 14 toggle,
                // pixel (5, 2) gives min(5, 8, 2, 11) = 2, which is past the edge width of 2, so
                // it takes the fill colour.
                const int fromEdge = std::min(std::min(x, recipe.width - 1 - x), std::min(y, recipe.height - 1 - y));
                // On a toggle the mark starts at 14 / 4 = 3, a block of 8 by 8 pixels from 3 to 10
                // each way, with one ring of fill between it and the edge. It is tested first, so
                // it would win over the edge if the two met.
                const bool inMark = recipe.mark && fromEdge >= recipe.width / 4;
                const Rgba& colour = inMark ? kMarkColour : fromEdge < recipe.edgeWidth ? recipe.edge : recipe.fill;
                // Four bytes a pixel, rows packed without gaps. Each picture is the same upside
                // down, so the row order does not show.
                Fill(pixels + (y * recipe.width + x) * 4, colour);
            }
        }
        return texture;
    }
    return nullptr;
}

// Null without a message when no scripting runtime is running, and with one when the class or a
// field is missing. A skin comes back only with every recipe applied. The caller owns it and keeps
// the textures alive, as the styles hold only their IDs.
Object* BuildBuiltinSkin(MonoScript& script, const std::map<std::string, Texture2D*>& textures)
{
    if (!IsMonoRuntimeRunning())
        return nullptr;
    // The script was made by Produce and not loaded from a file, so the wake-up step of a load is
    // run by hand, ahead of SetScript below.
    script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    MonoBehaviour* const skin =
        static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
    skin->Reset();
    skin->SetName(kSkinObjectName);
    // The styles live in fields of the managed instance, so without one there is nothing to fill.
    if (!skin->SetScript(PPtr<MonoScript>(&script)) || skin->GetInstance() == nullptr)
    {
        ErrorString("Data builder: the built-in skin's script GUISkin has no managed class");
        DestroyAndDeleteObject(skin);
        return nullptr;
    }
    MonoClass* const klass = AsMono(skin->GetClass());
    for (const StyleRecipe& recipe : kStyles)
    {
        // A field that has no style object yet is given one on the way, so that the recipe has a
        // record to fill.
        GUIStyle* const style = StyleRecordOfField(skin->GetInstance(), klass, recipe.field);
        // One missing field discards the whole skin, so a partly filled one never reaches the
        // file.
        if (style == nullptr)
        {
            ErrorString(FormatString("Data builder: the skin has no style field %s", recipe.field).c_str());
            DestroyAndDeleteObject(skin);
            return nullptr;
        }
        FillStyle(*style, recipe, textures);
    }
    return skin;
}
