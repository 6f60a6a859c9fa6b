/*
 * Turns a component's text properties into geometry that a MeshRenderer can draw. A setter stores
 * its value and calls ApplyToMesh, which asks TextMeshGenerator for a cached layout and copies it,
 * scaled and moved, into m_Mesh. SetupMeshRenderer passes that mesh to the renderer; it runs on
 * load, after each rebuild and when a component is added, so the text and the renderer may arrive
 * in either order. The generator belongs to the cache and is used only inside ApplyToMesh, while
 * m_Mesh belongs to the component.
 */
#include "Runtime/Text/TextMesh.h"

#include <cstring>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A value is stored and the mesh rebuilt only when it changes.
template<class T>
bool Store(T& field, const T& value)
{
    // Floats are compared exactly, so the smallest change triggers a rebuild, and a NaN does so on
    // every call because it never equals itself. T is deduced from both arguments, which is why
    // the enum setters cast to the type of their field.
    if (field == value)
        return false;
    field = value;
    return true;
}
}

TextMesh::TextMesh(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

TextMesh::~TextMesh()
{
    // GetMesh makes the mesh on demand, so a component that never needed one has nothing to
    // delete.
    if (m_Mesh != nullptr)
        DestroyAndDeleteObject(m_Mesh);
}

void TextMesh::InitializeClass()
{
    RegisterMessageCallback(ClassID(TextMesh), kOnDidAddComponent, &TextMesh::OnDidAddComponent);
}

void TextMesh::OnDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0F;
    m_CharacterSize = 1.0F;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0F;
    m_TabSize = 4.0F;
}

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the fields in a binary stream, so moving, adding or
    // removing one changes the stored format. Align follows the string and the bool because their
    // sizes can leave the stream off an alignment boundary.
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

void TextMesh::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // An inactive object gets no layout on load. For an active one the renderer is given the mesh
    // first, so it has one even if ApplyToMesh returns early without a generator.
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

Font* TextMesh::GetFont() const
{
    Font* const font = m_Font;
    return font != nullptr ? font : GetBuiltinFont();
}

Font* TextMesh::GetFontField() const
{
    // There is no fallback here, so a null tells the caller that the component has no usable font
    // of its own, which GetFont hides.
    return m_Font;
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, GetMemoryLabel(), kCreateObjectDefault));
        m_Mesh->Reset();
        m_Mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // The flags keep the generated mesh out of saved data; it can always be built again from
        // the serialized properties.
        m_Mesh->SetHideFlags(kHideFlagHideAndDontSave);
    }
    return m_Mesh;
}

void TextMesh::SetupMeshRenderer()
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    // Leaving before GetMesh is called means that an inactive object does not get a mesh created
    // from here.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Tamso::Component* const renderer = gameObject->QueryComponentExactType(ClassID(MeshRenderer));
    IRendererComponents* const components = Seams::Get<IRendererComponents>();
    if (renderer != nullptr && components != nullptr)
        components->SetMeshRendererMesh(*renderer, *GetMesh());
}

void TextMesh::ApplyToMesh()
{
    Mesh& mesh = *GetMesh();
    Font* const font = GetFont();
    TextLayoutSettings settings;
    settings.fontID = font != nullptr ? font->GetInstanceID() : 0;
    settings.anchor = m_Anchor;
    settings.alignment = m_Alignment;
    settings.wrapWidth = 0.0F;
    settings.tabSize = m_TabSize;
    settings.lineSpacing = m_LineSpacing;
    settings.richText = m_RichText;
    // Rounding to whole layout pixels would move the anchor point by up to half a pixel times the
    // scale.
    settings.pixelCorrect = false;
    settings.color = m_Color;
    settings.size = m_FontSize;
    settings.style = GetFontStyle();
    TextMeshGenerator* const generator = TextMeshGenerator::Get(UTF16String(m_Text.c_str(), m_Text.size()), settings);
    if (generator == nullptr)
        return;

    // The anchor places the text's edges on the origin; the alignment term undoes the layout's
    // own per-line shift.
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    // The negative width and doubled height make GetTextOffset return the shift that puts the
    // anchor on the origin. For a text 100 wide and 20 high with anchor 4 (middle row, middle
    // column), x is -100 / 2 = -50 and y is (0 + 40 - 20) / 2 = 10. After the y flip the text runs
    // from 10 down to -10. With centre alignment the next step adds 50, and x ends at 0.
    Vector2f offset = generator->GetTextOffset(Rectf(0.0F, 0.0F, -width, 2.0F * height));
    if (m_Alignment == kAlignCenter)
        offset.x += width / 2.0F;
    else if (m_Alignment == kAlignRight)
        offset.x += width;

    // Layout pixels to world units, y flipped up.
    const float scale = m_CharacterSize * (font != nullptr ? font->GetPixelScale() : 1.0F);
    // The text offset is multiplied by the scale because it is in layout pixels. m_OffsetZ goes in
    // as it is, so the character size does not change the depth offset.
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(scale * offset.x, scale * offset.y, m_OffsetZ));
    matrix.Scale(Vector3f(scale, -scale, scale));
    mesh.CopyTransformed(*generator->GetMesh(), matrix);
    AABB bounds;
    // The bounds go through the same matrix as the vertices; bounds left in layout pixels would
    // not enclose the copied mesh.
    TransformAABB(generator->GetMesh()->GetBounds(), matrix, bounds);
    mesh.SetBounds(bounds);
    SetupMeshRenderer();
}

void TextMesh::RefreshAll()
{
    // The IDs are collected before any rebuild because ApplyToMesh can create a Mesh object. Each
    // ID is resolved only at its turn, and one that no longer resolves is skipped.
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(TextMesh), &instanceIDs, 0);
    for (const int instanceID : instanceIDs)
    {
        if (TextMesh* const textMesh = static_cast<TextMesh*>(Object::IDToPointer(instanceID)))
            textMesh->ApplyToMesh();
    }
}

void TextMesh::SetText(const EngineString& text)
{
    if (Store(m_Text, text))
        ApplyToMesh();
}

void TextMesh::SetFont(Font* font)
{
    // Instance IDs are compared, not pointers. A stored reference whose font cannot be resolved
    // still has its ID, so setting null counts as a change and clears it.
    const int instanceID = font != nullptr ? font->GetInstanceID() : 0;
    if (m_Font.GetInstanceID() == instanceID)
        return;
    m_Font = font;
    ApplyToMesh();
}

void TextMesh::SetFontSize(int size)
{
    if (Store(m_FontSize, size))
        ApplyToMesh();
}

void TextMesh::SetFontStyle(FontStyle style)
{
    if (Store(m_FontStyle, static_cast<int>(style)))
        ApplyToMesh();
}

void TextMesh::SetAlignment(TextAlignment alignment)
{
    if (Store(m_Alignment, static_cast<int16_t>(alignment)))
        ApplyToMesh();
}

void TextMesh::SetOffsetZ(float offset)
{
    if (Store(m_OffsetZ, offset))
        ApplyToMesh();
}

void TextMesh::SetAnchor(TextAnchor anchor)
{
    if (Store(m_Anchor, static_cast<int16_t>(anchor)))
        ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    if (Store(m_CharacterSize, size))
        ApplyToMesh();
}

void TextMesh::SetLineSpacing(float spacing)
{
    if (Store(m_LineSpacing, spacing))
        ApplyToMesh();
}

void TextMesh::SetTabSize(float size)
{
    if (Store(m_TabSize, size))
        ApplyToMesh();
}

void TextMesh::SetRichText(bool richText)
{
    if (Store(m_RichText, richText))
        ApplyToMesh();
}

void TextMesh::SetColor(const ColorRGBA32& color)
{
    if (Store(m_Color, color))
        ApplyToMesh();
}

void RegisterTextMeshClass()
{
    RegisterClassImplementation<TextMesh>(&TextMesh::InitializeClass);
}
