#pragma once

class Font;
class Object;

// What text needs from the layers above it: the built-in resources (installed by the player)
// and the text meshes' rebuild (installed by the text-mesh class). A missing operation is skipped.
struct TextServices
{
    // The built-in resource of that class and name, or null (the lookup reports the failure).
    Object* (*getBuiltinResource)(int classID, const char* name) = nullptr;
    // Every loaded text mesh builds its mesh again.
    void (*refreshAllTextMeshes)() = nullptr;
};
TextServices& GetTextServices();

// The built-in "Arial.ttf" font, or null.
Font* GetBuiltinFont();
