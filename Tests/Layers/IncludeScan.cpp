/*
 * Checks the include lines of a source tree against a text table of layers. ReadLayerTable turns
 * the text into a LayerTable; FindForbiddenIncludes then scans the files in the table's
 * directories and reports includes that break a layer, folder or private header rule, and
 * FindUnorderedFolders compares the folder orders with what is on disk. Paths are compared as
 * strings relative to the root, with forward slashes. The order of the areas in the table decides
 * what counts as up. Each ForbiddenInclude points into the LayerTable, which must stay alive and
 * unchanged until Describe has been called.
 */
#include "IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
bool IsSourceFile(const fs::path& path)
{
    // The comparison is case sensitive, and files with other extensions are left out of both the
    // include scan and the folder check.
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".inl";
}

// The area directory that is the longest prefix of the path, with its area; null when none is.
struct AreaDirectory
{
    // Both pointers lead into the table that was searched and are set together or not at all.
    // Callers compare them by address, so the searches must use the same table and not a copy.
    const LayerArea* area = nullptr;
    const std::string* directory = nullptr;
};

AreaDirectory FindAreaDirectory(const std::string& path, const std::vector<LayerArea>& table)
{
    AreaDirectory found;
    size_t foundLength = 0;
    for (const LayerArea& area : table)
    {
        for (const std::string& directory : area.directories)
        {
            // The slash keeps a directory from matching a longer name that merely begins with it.
            // With "Area" and "Area/Top" in the table, "Area/Top/Composer.h" matches prefixes of 5
            // and 9 characters and goes to "Area/Top". For equal lengths the first entry stays.
            const std::string prefix = directory + "/";
            if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > foundLength)
            {
                found = AreaDirectory{&area, &directory};
                foundLength = prefix.size();
            }
        }
    }
    return found;
}

const LayerArea* FindArea(const std::string& path, const std::vector<LayerArea>& table)
{
    return FindAreaDirectory(path, table).area;
}

// Whether a restricted area may include the file: it lies in an area directory the area allows.
bool IsAllowedInclude(const LayerArea& area, const std::string& included, const std::vector<LayerArea>& table)
{
    // The match is on the exact table directory. Allowing "Area" does not admit a file in
    // "Area/Top" when the table lists that directory too, and a file outside every area is not
    // allowed.
    const AreaDirectory target = FindAreaDirectory(included, table);
    return target.directory != nullptr &&
           std::find(area.allowedIncludes.begin(), area.allowedIncludes.end(), *target.directory) != area.allowedIncludes.end();
}

// The included path relative to the root: as written when it names a file there, else relative
// to the including file's directory; empty when neither exists (system and generated headers).
std::string ResolveInclude(const fs::path& root, const fs::path& includer, const std::string& included)
{
    if (fs::exists(root / included))
        return fs::path(included).lexically_normal().generic_string();
    // Normalizing matters because the result is compared with scanned paths and directory
    // prefixes. "../Engine.h" included from "Area/Base/Relative.h" becomes "Area/Engine.h".
    const fs::path beside = (includer.parent_path() / included).lexically_normal();
    if (fs::exists(root / beside))
        return beside.generic_string();
    return std::string();
}

// The words left on a line of the table.
std::vector<std::string> ReadWords(std::istream& fields)
{
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    return words;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One include of a file: as resolved for the layer rules (empty for a system or generated header)
// and as the private headers' rules see it ("<path>" for a system header).
struct Include
{
    // The two differ for a bracketed header and for a quoted one that was not found: resolved is
    // then empty, while name still holds something the private header rules can match.
    std::string resolved;
    std::string name;
};

struct ScannedFile
{
    std::string path;
    const LayerArea* area = nullptr;
    std::vector<Include> includes;
};

std::vector<ScannedFile> ScanFiles(const fs::path& root, const std::vector<LayerArea>& table)
{
    // Matching is textual, so includes in inactive preprocessor branches count too. An include
    // behind a line comment or one that names a macro does not match.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::vector<ScannedFile> files;
    for (const LayerArea& area : table)
    {
        for (const std::string& directory : area.directories)
        {
            // A listed directory that is absent is skipped, since the recursive iterator would
            // throw on it.
            if (!fs::is_directory(root / directory))
                continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / directory))
            {
                if (!entry.is_regular_file() || !IsSourceFile(entry.path()))
                    continue;
                const fs::path file = fs::relative(entry.path(), root);
                // A nested directory of another area belongs to that area.
                if (FindArea(file.generic_string(), table) != &area)
                    continue;
                ScannedFile scanned{file.generic_string(), &area, {}};
                std::ifstream text(entry.path());
                std::smatch match;
                for (std::string line; std::getline(text, line);)
                {
                    if (!std::regex_search(line, match, includeLine))
                        continue;
                    Include include;
                    if (match[1].str() == "<")
                        include.name = "<" + match[2].str() + ">";
                    else
                    {
                        include.resolved = ResolveInclude(root, file, match[2].str());
                        // A quoted header that was not found keeps its written spelling, so a
                        // private header rule can still name a generated header.
                        include.name = include.resolved.empty() ? match[2].str() : include.resolved;
                    }
                    scanned.includes.push_back(include);
                }
                files.push_back(scanned);
            }
        }
    }
    return files;
}

// For each private header, the files that reach it and the private header each reaches first.
typedef std::map<std::string, std::string> Reached;

std::vector<Reached> FindReachingFiles(const std::vector<ScannedFile>& files, const std::vector<PrivateHeader>& rules)
{
    std::vector<Reached> reached(rules.size());
    for (size_t rule = 0; rule < rules.size(); ++rule)
    {
        for (const ScannedFile& file : files)
        {
            for (const Include& include : file.includes)
            {
                if (rules[rule].Matches(include.name))
                {
                    reached[rule].emplace(file.path, include.name);
                    break;
                }
            }
        }
        // The passes stop once one adds nothing. An entry is added at most once per file and is
        // not removed, so headers that include each other cannot keep the loop going.
        for (bool changed = true; changed;)
        {
            changed = false;
            for (const ScannedFile& file : files)
            {
                if (reached[rule].count(file.path) != 0)
                    continue;
                for (const Include& include : file.includes)
                {
                    const auto found = reached[rule].find(include.name);
                    if (found != reached[rule].end())
                    {
                        // The private header is copied from the included file's entry, so the
                        // report names the header itself and not the step in between.
                        reached[rule].emplace(file.path, found->second);
                        changed = true;
                        break;
                    }
                }
            }
        }
    }
    return reached;
}
}

bool PrivateHeader::Matches(const std::string& included) const
{
    const std::string suffix = "/*>";
    if (header.size() > suffix.size() + 1 && header.front() == '<' &&
        header.compare(header.size() - suffix.size(), suffix.size(), suffix) == 0)
        return StartsWith(included, header.substr(0, header.size() - 2));
    return included == header;
}

bool PrivateHeader::IsUser(const std::string& file) const
{
    // Users are directories, and the added slash keeps "Area/Top" from also covering
    // "Area/TopLevel".
    return std::any_of(users.begin(), users.end(), [&file](const std::string& user) { return StartsWith(file, user + "/"); });
}

std::ostream& operator<<(std::ostream& stream, const LayerNumber& number)
{
    // A sublayer of 0 means there is none, so the output is "3" or "3.1", as in the table.
    stream << number.layer;
    if (number.subLayer != 0)
        stream << "." << number.subLayer;
    return stream;
}

bool LayerTable::AreSiblings(const LayerNumber& from, const LayerNumber& to) const
{
    // Two areas that both carry 3.1 are siblings, but two areas that both carry plain 3 are not.
    // Callers must rule out that both numbers come from the same area.
    if (from == to)
        return from.subLayer != 0;
    // Different sublayers of one layer, such as 3.1 and 3.2, are not siblings; their order in the
    // table decides between them.
    if (from.layer == to.layer)
        return false;
    for (const std::vector<int>& group : siblingLayers)
    {
        // Groups compare main layers only. With a group of 4 and 5, areas at 4.1 and 5 are
        // siblings.
        const auto contains = [&group](int layer) { return std::find(group.begin(), group.end(), layer) != group.end(); };
        if (contains(from.layer) && contains(to.layer))
            return true;
    }
    return false;
}

bool FolderOrder::Holds(const std::string& path) const
{
    return StartsWith(path, directory + "/");
}

bool FolderOrder::OrdersWithin(const std::string& tableDirectory) const
{
    // An order applies to a table directory only when it is that directory or lies below it. An
    // order set higher up than the table directory has no effect there.
    return directory == tableDirectory || StartsWith(directory, tableDirectory + "/");
}

std::string FolderOrder::FolderOf(const std::string& path) const
{
    // The path must satisfy Holds, because the directory and its slash are cut off by length. For
    // the directory "Area", "Area/Top/Parts/Piece.h" gives "Top", and "Area/Engine.h" gives "."
    // for a file directly inside.
    const std::string inside = path.substr(directory.size() + 1);
    const size_t slash = inside.find('/');
    return slash == std::string::npos ? "." : inside.substr(0, slash);
}

int FolderOrder::Position(const std::string& folder) const
{
    const auto found = std::find(folders.begin(), folders.end(), folder);
    // The result of -1 marks a folder the order does not list, and callers test for it before
    // comparing positions.
    return found == folders.end() ? -1 : static_cast<int>(found - folders.begin());
}

std::string ForbiddenInclude::Describe() const
{
    // Each kind needs its own pointers: Private reads privateHeader, Folder reads folderOrder, and
    // the rest read from. The target area may be null for a Restricted include, so that branch
    // returns before to is used.
    std::ostringstream text;
    if (kind == Kind::Private)
    {
        text << file << " includes " << included;
        if (!reached.empty())
            text << ", which reaches " << reached;
        text << ": only";
        for (const std::string& user : privateHeader->users)
            text << " " << user;
        text << " include it";
        return text.str();
    }
    if (kind == Kind::Folder)
    {
        text << file << " includes " << included << ": " << folderOrder->directory << " orders " << fromFolder << " below "
             << toFolder;
        return text.str();
    }
    text << file << " includes " << included << ": " << from->target << " (layer " << from->layer << ")";
    if (kind == Kind::Restricted)
    {
        text << " includes only";
        for (const std::string& directory : from->allowedIncludes)
            text << " " << directory;
        return text.str();
    }
    text << (kind == Kind::Sideways ? " reaches across to " : " reaches up to ") << to->target << " (layer " << to->layer << ")";
    return text.str();
}

LayerTable ReadLayerTable(std::istream& text)
{
    LayerTable table;
    // The restrictions are kept aside until all areas are read, so an "includes" line may stand
    // before the area it names.
    std::vector<std::pair<std::string, std::vector<std::string>>> restrictions;
    std::string line;
    while (std::getline(text, line))
    {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first))
            continue;
        // The first word selects the kind of line: a keyword, or else a layer number followed by a
        // name and directories. Lines that fit neither are skipped without a message.
        if (first == "siblings")
        {
            std::vector<int> group;
            for (int layer; fields >> layer;)
                group.push_back(layer);
            table.siblingLayers.push_back(group);
            continue;
        }
        std::string name;
        fields >> name;
        if (first == "private")
        {
            table.privateHeaders.push_back(PrivateHeader{name, ReadWords(fields)});
            continue;
        }
        if (first == "folders")
        {
            table.folderOrders.push_back(FolderOrder{name, ReadWords(fields)});
            continue;
        }
        if (first == "includes")
        {
            restrictions.emplace_back(name, ReadWords(fields));
            continue;
        }
        LayerArea area;
        // The number is read as two integers around the dot. "3.1" gives layer 3 and sublayer 1,
        // while "3." and "3.0" drop the line, since 0 already stands for no sublayer.
        std::istringstream layer(first);
        if (!(layer >> area.layer.layer) || name.empty())
            continue;
        if (layer.peek() == '.' && (!layer.ignore() || !(layer >> area.layer.subLayer) || area.layer.subLayer <= 0))
            continue;
        area.target = name;
        area.directories = ReadWords(fields);
        table.areas.push_back(area);
    }
    for (const auto& [target, directories] : restrictions)
    {
        for (LayerArea& area : table.areas)
        {
            if (area.target != target)
                continue;
            // The flag is separate from the list because an "includes" line without directories
            // still restricts the area, leaving it only its own files. If a target has several
            // such lines, the last one applies.
            area.restrictsIncludes = true;
            area.allowedIncludes = directories;
        }
    }
    return table;
}

std::vector<ForbiddenInclude> FindForbiddenIncludes(const fs::path& root, const LayerTable& layers)
{
    const std::vector<LayerArea>& table = layers.areas;
    const std::vector<ScannedFile> files = ScanFiles(root, table);
    std::vector<ForbiddenInclude> found;
    for (const ScannedFile& file : files)
    {
        const LayerArea& area = *file.area;
        for (const Include& include : file.includes)
        {
            if (include.resolved.empty())
                continue;
            const AreaDirectory targetDirectory = FindAreaDirectory(include.resolved, table);
            const LayerArea* const target = targetDirectory.area;
            if (target == &area)
            {
                const AreaDirectory own = FindAreaDirectory(file.path, table);
                // Within one area only folder orders can forbid an include, and only between files
                // of the same table directory.
                if (own.directory != targetDirectory.directory)
                    continue;
                for (const FolderOrder& order : layers.folderOrders)
                {
                    if (!order.OrdersWithin(*own.directory) || !order.Holds(file.path) || !order.Holds(include.resolved))
                        continue;
                    ForbiddenInclude edge;
                    edge.file = file.path;
                    edge.included = include.resolved;
                    edge.from = edge.to = &area;
                    edge.kind = ForbiddenInclude::Kind::Folder;
                    edge.folderOrder = &order;
                    edge.fromFolder = order.FolderOf(file.path);
                    edge.toFolder = order.FolderOf(include.resolved);
                    const int from = order.Position(edge.fromFolder);
                    const int to = order.Position(edge.toFolder);
                    // Folders are listed from the bottom up. With the order Base, Nested, Top, a
                    // file in Base (0) including one in Top (2) is reported, and the reverse is
                    // not. A folder missing from the order has position -1 and is not reported
                    // here; FindUnorderedFolders covers it.
                    if (from >= 0 && to > from)
                        found.push_back(edge);
                }
                continue;
            }
            ForbiddenInclude edge;
            edge.file = file.path;
            edge.included = include.resolved;
            edge.from = &area;
            edge.to = target;
            // The order of these tests decides the reported kind. Siblings come first because
            // either direction between them is forbidden. The upward test compares addresses
            // within the one areas vector, so it follows the order of the table and not the layer
            // numbers. The restriction comes last and is the only test that can catch a file
            // outside every area.
            if (target != nullptr && layers.AreSiblings(area.layer, target->layer))
                edge.kind = ForbiddenInclude::Kind::Sideways;
            else if (target != nullptr && target > &area)
                edge.kind = ForbiddenInclude::Kind::Upward;
            else if (area.restrictsIncludes && !IsAllowedInclude(area, include.resolved, table))
                edge.kind = ForbiddenInclude::Kind::Restricted;
            else
                continue;
            found.push_back(edge);
        }
    }
    const std::vector<Reached> reached = FindReachingFiles(files, layers.privateHeaders);
    for (size_t rule = 0; rule < layers.privateHeaders.size(); ++rule)
    {
        const PrivateHeader& header = layers.privateHeaders[rule];
        for (const ScannedFile& file : files)
        {
            // Files in a user's directory may reach the header, so only the others are looked at
            // further.
            if (header.IsUser(file.path) || reached[rule].count(file.path) == 0)
                continue;
            for (const Include& include : file.includes)
            {
                ForbiddenInclude edge;
                edge.file = file.path;
                edge.included = include.name;
                edge.from = file.area;
                edge.to = FindArea(include.name, table);
                edge.kind = ForbiddenInclude::Kind::Private;
                edge.privateHeader = &header;
                const auto through = reached[rule].find(include.name);
                if (!header.Matches(include.name))
                {
                    // An indirect include is reported only where it enters a user's directory.
                    // Suppose only Gfx may use the header, and App/a.cpp includes App/b.h, which
                    // includes Gfx/c.h, which includes the header. Then App/b.h is reported and
                    // App/a.cpp is not, which keeps one breach from being repeated for every file
                    // above it.
                    if (!header.IsUser(include.name) || through == reached[rule].end())
                        continue;
                    edge.reached = through->second;
                }
                found.push_back(edge);
            }
        }
    }
    return found;
}

// Checks both directions: listed folders that do not exist, and folders with source files that the
// order does not list.
std::vector<std::string> FindUnorderedFolders(const fs::path& root, const LayerTable& layers)
{
    std::vector<std::string> found;
    for (const FolderOrder& order : layers.folderOrders)
    {
        for (const std::string& folder : order.folders)
        {
            // The entry "." stands for files directly in the ordered directory, so there is no
            // folder to look for.
            if (folder != "." && !fs::is_directory(root / order.directory / folder))
                found.push_back("the folder order of " + order.directory + " lists " + folder + ", which is not there");
        }
        if (!fs::is_directory(root / order.directory))
            continue;
        std::vector<std::string> missing;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / order.directory))
        {
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const AreaDirectory own = FindAreaDirectory(file, layers.areas);
            // Files whose table directory is not covered by this order are passed over, as
            // FindForbiddenIncludes does not apply the order to them either. The null test must
            // come before the pointer is followed.
            if (!entry.is_regular_file() || !IsSourceFile(entry.path()) || own.directory == nullptr || !order.OrdersWithin(*own.directory))
                continue;
            const std::string folder = order.FolderOf(file);
            if (order.Position(folder) < 0 && std::find(missing.begin(), missing.end(), folder) == missing.end())
                missing.push_back(folder);
        }
        // Directory iteration has no specified order, so sorting keeps the messages the same from
        // run to run.
        std::sort(missing.begin(), missing.end());
        for (const std::string& folder : missing)
            found.push_back(order.directory + "/" + folder + " holds C++ files but is missing from the folder order of " + order.directory);
    }
    return found;
}
