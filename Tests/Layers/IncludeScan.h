#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// A layer number: a whole layer ("8") or one of its sub-layers ("8.2").
struct LayerNumber
{
    int layer = 0;
    int subLayer = 0;  // 0 for a whole layer

    bool operator==(const LayerNumber& other) const { return layer == other.layer && subLayer == other.subLayer; }
    bool operator<(const LayerNumber& other) const
    {
        return layer != other.layer ? layer < other.layer : subLayer < other.subLayer;
    }
};

// "8" or "8.2".
std::ostream& operator<<(std::ostream& stream, const LayerNumber& number);

// One entry of the layer table: a library, its layer number and the directories it is built
// from. Entries are kept in table order, bottom first. A library that stands apart from the
// engine includes, outside its own directories, only headers of its allowed directories.
struct LayerArea
{
    LayerNumber layer;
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

// The folders of one of the table's directories, or of a directory inside one, bottom first: a
// file of a folder may include the headers of its own folder and of the folders before it. "."
// stands for the directory's own top-level files; a deeper folder belongs to the listed folder it
// lies in.
struct FolderOrder
{
    std::string directory;
    std::vector<std::string> folders;

    // Whether the path lies under the directory.
    bool Holds(const std::string& path) const;
    // Whether the order is one of the table's directory or of a directory inside it.
    bool OrdersWithin(const std::string& tableDirectory) const;
    // The folder of the order a path under the directory lies in: its first component, or ".".
    std::string FolderOf(const std::string& path) const;
    // The folder's place in the order; -1 when it is not listed.
    int Position(const std::string& folder) const;
};

// The areas in table order, and the groups of layers that stand side by side: an area may use
// the areas before it, except its siblings (of a sibling layer or of its own sub-layer).
struct LayerTable
{
    std::vector<LayerArea> areas;
    std::vector<std::vector<int>> siblingLayers;
    std::vector<PrivateHeader> privateHeaders;
    std::vector<FolderOrder> folderOrders;

    // Whether two different areas of these layers are siblings and may not include each other.
    bool AreSiblings(const LayerNumber& from, const LayerNumber& to) const;
};

// An #include by which a file of one area reaches a header it may not: one of an area listed
// after it or of a sibling area; for an area that restricts its includes, one outside its
// allowed directories; one of a folder its directory's folder order lists after the file's own;
// or a private header, by including it or a header of one of its users that reaches it however
// deep (only the include that crosses from a file that may not use the header to one that
// reaches it is reported).
struct ForbiddenInclude
{
    enum class Kind
    {
        Upward,     // the included area lies above
        Sideways,   // the included area is of a sibling layer
        Restricted, // the included file lies outside the area's allowed directories
        Private,    // the included file is, or reaches, a private header
        Folder      // the included file lies in a later folder of the directory's order
    };

    std::string file;      // relative to the source root
    std::string included;  // as resolved against the source root, "<path>" for a system header
    const LayerArea* from = nullptr;
    const LayerArea* to = nullptr;  // null for a file of no area
    Kind kind = Kind::Upward;
    const PrivateHeader* privateHeader = nullptr;  // of a private include
    std::string reached;  // the private header an included user's file reaches; empty when direct
    const FolderOrder* folderOrder = nullptr;  // of a folder include
    std::string fromFolder;
    std::string toFolder;

    // "<file> includes <header>: <target> (layer n) reaches up to <target> (layer m)",
    // "... reaches across to ..." for a sibling layer,
    // "... : <target> (layer n) includes only <directories...>" for a restricted area,
    // "<file> includes <header>[, which reaches <private header>]: only <users...> include it",
    // and "<file> includes <header>: <directory> orders <folder> below <folder>".
    std::string Describe() const;
};

// Reads the table written at configure time: one line per library, "<layer> <target> <dirs...>",
// one per sibling group, "siblings <layers...>", one per library that restricts its includes,
// "includes <target> <dirs...>", one per private header, "private <header> <users...>", and one
// per ordered directory, "folders <directory> <folders...>".
LayerTable ReadLayerTable(std::istream& table);

// Scans the C++ files (.h, .cpp, .inl) under every area's directories for includes and returns
// the forbidden ones. A quoted include is resolved against the source root first, then against
// the including file's directory; one that names no file there, and every <include>, is a system
// or generated header, which only the private headers' rules concern.
std::vector<ForbiddenInclude> FindForbiddenIncludes(const std::filesystem::path& root, const LayerTable& table);

// The folders of the ordered directories that hold C++ files of their directory's area but are
// missing from its order, as "<directory>/<folder>", and the listed folders that are not there.
std::vector<std::string> FindUnorderedFolders(const std::filesystem::path& root, const LayerTable& table);
