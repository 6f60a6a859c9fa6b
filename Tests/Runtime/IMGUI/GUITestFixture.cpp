/*
 * Builds and tears down the scene that the GUI tests draw in. SetUp starts the device, the shader
 * script and the render manager first, then compiles the shaders, makes the font and its material,
 * and last adds a camera with its GUI layer. Engine code finds the built-in resources through a
 * seam that ends in FindBuiltin, which reads the static map SetUp has filled. Each object passes
 * through Track, and TearDown deletes that list from the newest to the oldest. The map only
 * borrows the same pointers, so it is emptied along with the list.
 */
#include "GUITestFixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"

namespace
{
constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBuiltinShaders[] = {"Font.shader", "Internal-GUITextureBlit.shader", "Internal-GUITextureClip.shader",
                                           "Internal-GUITextureClipText.shader", "Internal-GUITexture.shader"};

// The built-in resources of the running test by class and name.
std::map<std::pair<int, std::string>, Object*> s_Builtins;
// Static, so a value set by one test outlives its fixture; SetUp turns it on again for the next.
bool s_BuiltinsAvailable = true;

// Gives null both when the lookup is switched off and when the class and name are not in the map.
// The name becomes a std::string in the key, so it is compared by content and not by address.
Object* FindBuiltin(int classID, const char* name)
{
    if (!s_BuiltinsAvailable)
        return nullptr;
    const auto found = s_Builtins.find({classID, name});
    return found != s_Builtins.end() ? found->second : nullptr;
}
BuiltinResourceFunction s_BuiltinLookup(&FindBuiltin);

// A file that can't be opened gives an empty string, which the caller has to check.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}

void GUITestFixture::SetBuiltinResourcesAvailable(bool available)
{
    s_BuiltinsAvailable = available;
}

void GUITestFixture::SetUp()
{
    MesaDeviceFixture::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the code
    // below would run with no working device.
    if (HasFatalFailure())
        return;
    ShaderScript::InitShaderScript();
    InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0.0F, 0.0F, kTargetSize, kTargetSize));
    screen.SetScreenSize(kTargetSize, kTargetSize);
    Seams::Set<ScreenManager>(&screen);

    for (const char* name : kBuiltinShaders)
    {
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        // Unlike the objects from Object::Produce below, a shader constructed directly has its
        // instance ID assigned by hand before the reset.
        shader->Reset();
        const std::string text = ReadText(std::string(TAMSO_BUILTIN_SHADERS_DIR) + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
        ASSERT_TRUE(shader->IsSupported()) << name;
        Track(*shader);
        s_Builtins[{ClassID(Shader), name}] = shader;
    }

    std::ifstream face(kSansPath, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(face)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    m_Font = static_cast<Font*>(&Track(*Object::Produce(ClassID(Font), 0, kMemFont, kCreateObjectDefault)));
    m_Font->Reset();
    m_Font->SetConvertCase(Font::kDynamicFont);
    m_Font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    m_Font->SetFontSize(16);
    m_Font->SetAscent(15.0F);
    m_Font->SetLineSpacingValue(19.0F);
    m_Font->SetFontNames({"Arial"});
    Texture2D& glyphs = static_cast<Texture2D&>(
        Track(*Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault)));
    glyphs.Reset();
    // The material below gets this same texture as _MainTex. The two have to agree, or the text
    // would be drawn from a texture without the font's glyphs.
    m_Font->SetTexture(&glyphs);
    {
        // The braces limit the capture to the awake call.
        const LogCapture quiet;
        m_Font->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    // Relies on the loop above having stored Font.shader: indexing a missing key would add a null
    // entry, which is dereferenced here.
    m_FontMaterial = Tamso::Material::CreateMaterial(
        *static_cast<Shader*>(s_Builtins[{ClassID(Shader), "Font.shader"}]), kNoHideFlags);
    Track(*m_FontMaterial);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    m_FontMaterial->SetTexture(mainTex.index, &glyphs);
    m_Font->SetMaterial(m_FontMaterial);
    s_Builtins[{ClassID(Font), "Arial.ttf"}] = m_Font;
    s_BuiltinsAvailable = true;
    Seams::Set<IBuiltinResources>(&s_BuiltinLookup);

    Tamso::GameObject& cameraObject = MakeGameObject();
    camera = &Add<Camera>(cameraObject);
    layer = &Add<GUILayer>(cameraObject);
}

void GUITestFixture::TearDown()
{
    // These two run while the tracked fonts, materials and textures still exist.
    TextMeshGenerator::Flush();
    ReleaseGUIResources();
    // Newest first, so a component goes before the game object it was added to, and the scene
    // objects before the font and shaders.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    s_Builtins.clear();
    Seams::Set<IBuiltinResources>(nullptr);
    // The screen manager is a member of the fixture, so its address must not stay in the seam once
    // the fixture is gone.
    Seams::Set<ScreenManager>(nullptr);
    CleanupRenderManager();
    MesaDeviceFixture::TearDown();
}

// Hands the object over to TearDown, which deletes it; tracking it twice or deleting it elsewhere
// would delete it twice. Returning the argument lets a creation call be wrapped in place.
Object& GUITestFixture::Track(Object& object)
{
    m_Objects.push_back(&object);
    return object;
}

// The class ID has to name a component, as the cast is unchecked. The component is reset to its
// defaults before the game object gets it.
Tamso::Component& GUITestFixture::Add(Tamso::GameObject& gameObject, int classID)
{
    Tamso::Component& component =
        static_cast<Tamso::Component&>(Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault)));
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& GUITestFixture::MakeGameObject(const Vector3f& position)
{
    Tamso::GameObject& gameObject = static_cast<Tamso::GameObject&>(
        Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    // The transform comes first because the position is set through it below.
    Add(gameObject, ClassID(Transform));
    gameObject.Activate();
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

Texture2D& GUITestFixture::MakeTexture(int width, int height, const ColorRGBA32& color, bool mipmaps)
{
    Texture2D& texture = static_cast<Texture2D&>(
        Track(*Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault)));
    texture.Reset();
    // An EXPECT, since an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(texture.AllocateImage(width, height, kTexFormatRGBA32, mipmaps ? 1 : 0, 1));
    std::vector<ColorRGBA32> colors(static_cast<size_t>(width) * height, color);
    // Only level 0 is written here; the flag passed to Apply covers the smaller levels.
    texture.SetPixels32(0, colors.data(), static_cast<int>(colors.size()));
    texture.Apply(mipmaps, false);
    return texture;
}

void GUITestFixture::RenderLayer()
{
    ClearTo(0.0F, 0.0F, 0.0F);
    layer->Render();
}
