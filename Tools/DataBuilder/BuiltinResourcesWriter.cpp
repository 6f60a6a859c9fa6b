#include "Tools/DataBuilder/BuiltinResourcesWriter.h"

#include <cstring>

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/PrimitiveMeshes.h"

namespace
{
constexpr const char* kFileName = "tamso default resources";
constexpr const char* kEngineNamespace = "TamsoEngine";
constexpr const char* kEngineAssembly = "TamsoEngine.dll";

// The built-in meshes by table name, with their vertex and triangle counts; PrimitiveMeshes.h
// gives their shapes. The older and the newer names of a shape share its geometry.
struct BuiltinMeshRecipe
{
    const char* name;
    PrimitiveGeometry (*make)();
};

const BuiltinMeshRecipe kBuiltinMeshes[] = {
    {"Sphere.fbx", &MakeSphere},             // 425 vertices, 720 triangles
    {"New-Sphere.fbx", &MakeSphere},
    {"Cube.fbx", &MakeCube},                 // 24 vertices, 12 triangles
    {"Cylinder.fbx", &MakeCylinder},         // 84 vertices, 80 triangles
    {"New-Cylinder.fbx", &MakeCylinder},
    {"Plane.fbx", &MakePlane},               // 121 vertices, 200 triangles
    {"New-Plane.fbx", &MakePlane},
    {"Capsule.fbx", &MakeCapsule},           // 450 vertices, 768 triangles
    {"New-Capsule.fbx", &MakeCapsule},
    {"Quad.fbx", &MakeQuad},                 // 4 vertices, 2 triangles
    {"icosphere.fbx", &MakeIcosphere},       // 162 vertices, 320 triangles
    {"icosahedron.fbx", &MakeIcosahedron},   // 60 vertices, 20 triangles
    {"pyramid.fbx", &MakePyramid}};          // 16 vertices, 6 triangles

Object* BuildScript(const BuiltinResourceManager::Resource& resource)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID(MonoScript), 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->SetClassIdentity(resource.name, kEngineNamespace, kEngineAssembly);
    script->SetName(resource.name);
    return script;
}

Object* BuildMesh(const BuiltinResourceManager::Resource& resource)
{
    for (const BuiltinMeshRecipe& recipe : kBuiltinMeshes)
    {
        if (std::strcmp(recipe.name, resource.name) != 0)
            continue;
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        if (mesh == nullptr)
            return nullptr;
        mesh->SetName(resource.name);
        FillMesh(*mesh, recipe.make());
        return mesh;
    }
    return nullptr;
}

constexpr const char* kBuiltinFontName = "Arial.ttf";

// The assets that entries share: the built-in font and its texture, made for the first of them.
struct SharedAssets
{
    BuiltinFontAssets font;
    bool fontMade = false;

    const BuiltinFontAssets& FontAssets()
    {
        if (!fontMade)
            font = MakeBuiltinFont(kBuiltinFontName);
        fontMade = true;
        return font;
    }
};

// The asset of one table entry, named after it; null for a class the builder cannot build.
Object* BuildResource(const BuiltinResourceManager::Resource& resource, SharedAssets& shared)
{
    if (resource.classID == ClassID(MonoScript))
        return BuildScript(resource);
    if (resource.classID == ClassID(Mesh))
        return BuildMesh(resource);
    if (std::strcmp(resource.name, kBuiltinFontName) == 0)
    {
        if (resource.classID == ClassID(Font))
            return shared.FontAssets().font;
        if (resource.classID == ClassID(Texture2D))
            return shared.FontAssets().texture;
    }
    return nullptr;
}
}

bool WriteBuiltinResources(std::string_view folder)
{
    BuiltinResourceManager table;
    RegisterBuiltinResources(table);
    dynamic_array<Object*> built(kMemTempAlloc);
    SerializedFileWriter writer;
    SharedAssets shared;
    for (const BuiltinResourceManager::Resource& resource : table.GetResources())
    {
        if (Object* object = BuildResource(resource, shared))
        {
            built.push_back(object);
            writer.AddObject(*object, resource.localID);
        }
    }
    const EngineString path = AppendPathName(folder, kFileName);
    const bool written = writer.WriteToFile(path.c_str());
    if (!written)
        ErrorString(FormatString("Data builder: cannot write %s", path.c_str()).c_str());
    for (Object* object : built)
        DestroyAndDeleteObject(object);
    return written;
}
