#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// One entry of the layer table: a library, its layer number and the directories it is built
// from. Entries are kept in table order, bottom first. A library that stands apart from the
// engine includes, outside its own directories, only headers of its allowed directories.
struct LayerArea
{
    int layer = 0;
    std::string target;
    std::vector<std::string> directories;

    bool restrictsIncludes = false;
    std::vector<std::string> allowedIncludes;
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

// An #include by which a file of one area reaches a header it may not: one of an area listed
// after it or of an area of a sibling layer, or, for an area that restricts its includes, one
// outside its allowed directories.
struct ForbiddenInclude
{
    enum class Kind
    {
        Upward,    // the included area lies above
        Sideways,  // the included area is of a sibling layer
        Restricted // the included file lies outside the area's allowed directories
    };

    std::string file;      // relative to the source root
    std::string included;  // as resolved against the source root
    const LayerArea* from = nullptr;
    const LayerArea* to = nullptr;  // null for a file of no area
    Kind kind = Kind::Upward;

    // "<file> includes <header>: <target> (layer n) reaches up to <target> (layer m)",
    // "... reaches across to ..." for a sibling layer, and
    // "... : <target> (layer n) includes only <directories...>" for a restricted area.
    std::string Describe() const;
};

// Reads the table written at configure time: one line per library, "<layer> <target> <dirs...>",
// one per sibling group, "siblings <layers...>", and one per library that restricts its
// includes, "includes <target> <dirs...>".
LayerTable ReadLayerTable(std::istream& table);

// Scans the C++ files (.h, .cpp, .inl) under every area's directories for quoted includes and
// returns the forbidden ones. An include is resolved against the source root first, then
// against the including file's directory.
std::vector<ForbiddenInclude> FindForbiddenIncludes(const std::filesystem::path& root, const LayerTable& table);
