#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// One entry of the layer table: a library, its layer number and the directories it is built
// from. Entries are kept in table order, bottom first.
struct LayerArea
{
    int layer = 0;
    std::string target;
    std::vector<std::string> directories;
};

// The areas in table order, and the groups of layers that stand side by side: an area may use
// the areas before it, except those of a sibling layer.
struct LayerTable
{
    std::vector<LayerArea> areas;
    std::vector<std::vector<int>> siblingLayers;

    // Whether an area of layer `from` may include a file of an area of layer `to` placed after it.
    bool AreSiblings(int from, int to) const;
};

// An #include by which a file of one area reaches a header of an area listed after it, or of an
// area of a sibling layer.
struct UpwardInclude
{
    std::string file;      // relative to the source root
    std::string included;  // as resolved against the source root
    const LayerArea* from = nullptr;
    const LayerArea* to = nullptr;

    bool sideways = false;  // the included area is of a sibling layer, not above

    // "<file> includes <header>: <target> (layer n) reaches up to <target> (layer m)", or
    // "... reaches across to ..." for a sibling layer.
    std::string Describe() const;
};

// Reads the table written at configure time: one line per library, "<layer> <target> <dirs...>",
// and one per sibling group, "siblings <layers...>".
LayerTable ReadLayerTable(std::istream& table);

// Scans the C++ files (.h, .cpp, .inl) under every area's directories for quoted includes and
// returns those that name a file of an area later in the table or of a sibling layer. An include
// is resolved against the source root first, then against the including file's directory.
std::vector<UpwardInclude> FindUpwardIncludes(const std::filesystem::path& root, const LayerTable& table);
