/*
 * Finds the engine's own resources by class and name. A fixed table gives each one's local ID in
 * the resource file; registering a row turns its class name into a class ID and asks the
 * persistent manager for an instance ID, and one sort then readies the list for binary search. The
 * order matters: the manager is created by an initialization callback, InitializeBuiltinResources
 * fills it and then opens the seam, and lookups follow. Cleanup takes the lookup out of the seam
 * before it destroys the manager.
 */
#include "Runtime/Loading/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
struct BuiltinResourceRow
{
    // The object's ID inside the resource file, from which the instance ID is derived.
    int localID;
    const char* name;
    // Resolved to a class ID when the row is registered.
    const char* className;
};

// A name alone does not identify a row: "Arial.ttf" stands for a material, a font and a texture,
// told apart by class. The rows may come in any order, as they are sorted after registration.
// Names are matched exactly, including case and folder.
const BuiltinResourceRow kBuiltinResources[] = {
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10200, "Sphere.fbx", "Mesh"},
    {10202, "Cube.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};

// The source line that the load failure message names.
constexpr int kLoadFailureLine = 1075;

// Orders by name, then by class ID. The sort and the binary search must both use it; a search by
// another order would miss entries that exist.
bool ResourceLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
{
    const int byName = std::strcmp(a.name, b.name);
    return byName != 0 ? byName < 0 : a.classID < b.classID;
}

// Null until the creation callback has run, which FindBuiltinResource and
// InitializeBuiltinResources test for.
OwnedPtr<BuiltinResourceManager, kMemResource> s_BuiltinResourceManager;

// Constructing this static registers the two callbacks; the manager itself is made when the first
// of them is called.
const RegisterInitCleanupCallbacks s_BuiltinResourceCallbacks(&CreateBuiltinResourceManager,
                                                               &DestroyBuiltinResourceManager, 0);
}

// Needs a sorted list. An unknown name and class pair gives null silently, while a known resource
// that does not load is also logged as an error.
Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    // The two zeros fill the local and instance IDs, which the comparison ignores.
    const Resource key{name, classID, 0, 0};
    Resource* const found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, &ResourceLess);
    // lower_bound gives the first entry not less than the key, which can be the end or a
    // neighbour, so both parts are compared again. Asking for "Cube.fbx" as a Shader lands on some
    // other row and gives null.
    if (found == m_Resources.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;
    Object* object = PPtr<Object>(found->instanceID);
    if (object == nullptr)
    {
        // The stored ID may be 0 if there was no persistent manager at registration. The ID is
        // asked for again, and a second attempt is made only if it differs.
        const int reserved = ReserveInstanceID(found->localID);
        if (reserved != found->instanceID)
        {
            // Kept in the list, so later lookups start from the new ID.
            found->instanceID = reserved;
            object = PPtr<Object>(reserved);
        }
    }
    // An object of a class derived from the requested one is accepted too. Anything else is
    // treated like a failed load.
    if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    const EngineString message = EngineString("The resource ") + name + " could not be loaded from the resource file!";
    LogStringToConsole(message.c_str(), 0, "", kLoadFailureLine, kError);
    return nullptr;
}

int BuiltinResourceManager::ReserveInstanceID(int localID) const
{
    PersistentManager* const persistentManager = GetPersistentManager();
    // Without a persistent manager the answer is 0, which GetResource can replace later.
    return persistentManager != nullptr ? persistentManager->GetInstanceIDFromPathAndFileID(m_ResourceFile.c_str(), localID) : 0;
}

int BuiltinResourceManager::RegisterResource(int localID, const char* name, const char* className)
{
    const int classID = Object::StringToClassID(className);
    const int instanceID = ReserveInstanceID(localID);
    // Appended at the end, which breaks the order, so SortResources has to run before the next
    // lookup.
    m_Resources.push_back(Resource{name, classID, localID, instanceID});
    return instanceID;
}

void BuiltinResourceManager::SortResources()
{
    std::sort(m_Resources.begin(), m_Resources.end(), &ResourceLess);
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Dereferences without a test: valid only between the creation and the destruction callback.
    // FindBuiltinResource is the way in that copes with a missing manager.
    return *s_BuiltinResourceManager;
}

void RegisterBuiltinResources(BuiltinResourceManager& manager)
{
    for (const BuiltinResourceRow& row : kBuiltinResources)
        manager.RegisterResource(row.localID, row.name, row.className);
    // Sorted once after the last row, not after each one.
    manager.SortResources();
}

namespace
{
// Connects the seam's interface to FindBuiltinResource and holds no state of its own.
class BuiltinResourceLookup final : public IBuiltinResources
{
public:
    Object* GetBuiltinResource(int classID, const char* name) override { return FindBuiltinResource(classID, name); }
};

BuiltinResourceLookup s_BuiltinResourceLookup;
}

void InitializeBuiltinResources()
{
    // Without a manager the seam is left alone too, so whatever it held before stays in place.
    if (s_BuiltinResourceManager == nullptr)
        return;
    RegisterBuiltinResources(*s_BuiltinResourceManager);
    // Comes after the registration, so a lookup through the seam meets a filled and sorted list.
    Seams::Set<IBuiltinResources>(&s_BuiltinResourceLookup);
}

Object* FindBuiltinResource(int classID, const char* name)
{
    // A missing manager gives null and no error message, unlike a resource that fails to load.
    return s_BuiltinResourceManager != nullptr ? s_BuiltinResourceManager->GetResource(classID, name) : nullptr;
}

void CreateBuiltinResourceManager()
{
    s_BuiltinResourceManager = TAMSO_NEW_OWNED(BuiltinResourceManager, kMemResource)();
}

void DestroyBuiltinResourceManager()
{
    // Cleared only if it still holds this file's lookup; one that someone else has put there since
    // stays. Done before the manager goes, so the seam does not offer a lookup with nothing behind
    // it.
    if (Seams::Get<IBuiltinResources>() == &s_BuiltinResourceLookup)
        Seams::Set<IBuiltinResources>(nullptr);
    DestroyOwned(s_BuiltinResourceManager);
}
