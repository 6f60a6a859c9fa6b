#pragma once

class Font;
class Mesh;
class Object;
namespace Tamso
{
class Component;
}

// What text needs from elsewhere: the built-in resources and the mesh renderer's mesh
// assignment, both installed by the player at graphics start-up. A missing operation is skipped.
struct TextServices
{
    // The built-in resource of that class and name, or null (the lookup reports the failure).
    Object* (*getBuiltinResource)(int classID, const char* name) = nullptr;
    // Makes the mesh the one the mesh renderer draws.
    void (*setRendererMesh)(Tamso::Component& meshRenderer, Mesh* mesh) = nullptr;
};
TextServices& GetTextServices();

// The built-in "Arial.ttf" font, or null.
Font* GetBuiltinFont();
