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

// A header that only the files under its users' directories (and their nested ones) may reach:
// a path from the source root, or "<prefix/*>" for every system header under the prefix.
struct PrivateHeader
{
    std::string header;
    std::vector<std::string> users;

    // Whether the include, as "<system/path>" or a path from the source root, is this header.
    bool Matches(const std::string& included) const;
    bool IsUser(const std::string& file) const;
};

// The areas in table order, and the groups of layers that stand side by side: an area may use
// the areas before it, except those of a sibling layer.
struct LayerTable
{
    std::vector<LayerArea> areas;
    std::vector<std::vector<int>> siblingLayers;
    std::vector<PrivateHeader> privateHeaders;

    // Whether an area of layer `from` may include a file of an area of layer `to` placed after it.
    bool AreSiblings(int from, int to) const;
};

// An #include by which a file of one area reaches a header it may not: one of an area listed
// after it or of an area of a sibling layer; for an area that restricts its includes, one outside
// its allowed directories; or a private header, by including it or a header of one of its users
// that reaches it however deep (only the include that crosses from a file that may not use the
// header to one that reaches it is reported).
struct ForbiddenInclude
{
    enum class Kind
    {
        Upward,     // the included area lies above
        Sideways,   // the included area is of a sibling layer
        Restricted, // the included file lies outside the area's allowed directories
        Private     // the included file is, or reaches, a private header
    };

    std::string file;      // relative to the source root
    std::string included;  // as resolved against the source root, "<path>" for a system header
    const LayerArea* from = nullptr;
    const LayerArea* to = nullptr;  // null for a file of no area
    Kind kind = Kind::Upward;
    const PrivateHeader* privateHeader = nullptr;  // of a private include
    std::string reached;  // the private header an included user's file reaches; empty when direct

    // "<file> includes <header>: <target> (layer n) reaches up to <target> (layer m)",
    // "... reaches across to ..." for a sibling layer,
    // "... : <target> (layer n) includes only <directories...>" for a restricted area, and
    // "<file> includes <header>[, which reaches <private header>]: only <users...> include it".
    std::string Describe() const;
};

// Reads the table written at configure time: one line per library, "<layer> <target> <dirs...>",
// one per sibling group, "siblings <layers...>", one per library that restricts its includes,
// "includes <target> <dirs...>", and one per private header, "private <header> <users...>".
LayerTable ReadLayerTable(std::istream& table);

// Scans the C++ files (.h, .cpp, .inl) under every area's directories for includes and returns
// the forbidden ones. A quoted include is resolved against the source root first, then against
// the including file's directory; one that names no file there, and every <include>, is a system
// or generated header, which only the private headers' rules concern.
std::vector<ForbiddenInclude> FindForbiddenIncludes(const std::filesystem::path& root, const LayerTable& table);
