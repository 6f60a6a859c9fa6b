#include "IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
bool IsSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".inl";
}

// The area directory that is the longest prefix of the path, with its area; null when none is.
struct AreaDirectory
{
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
    const fs::path beside = (includer.parent_path() / included).lexically_normal();
    if (fs::exists(root / beside))
        return beside.generic_string();
    return std::string();
}
}

bool LayerTable::AreSiblings(int from, int to) const
{
    if (from == to)
        return false;
    for (const std::vector<int>& group : siblingLayers)
    {
        const auto contains = [&group](int layer) { return std::find(group.begin(), group.end(), layer) != group.end(); };
        if (contains(from) && contains(to))
            return true;
    }
    return false;
}

std::string ForbiddenInclude::Describe() const
{
    std::ostringstream text;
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
    std::vector<std::pair<std::string, std::vector<std::string>>> restrictions;
    std::string line;
    while (std::getline(text, line))
    {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first))
            continue;
        if (first == "siblings")
        {
            std::vector<int> group;
            for (int layer; fields >> layer;)
                group.push_back(layer);
            table.siblingLayers.push_back(group);
            continue;
        }
        if (first == "includes")
        {
            std::string target;
            std::vector<std::string> directories;
            fields >> target;
            for (std::string directory; fields >> directory;)
                directories.push_back(directory);
            restrictions.emplace_back(target, directories);
            continue;
        }
        LayerArea area;
        std::istringstream layer(first);
        if (!(layer >> area.layer) || !(fields >> area.target))
            continue;
        for (std::string directory; fields >> directory;)
            area.directories.push_back(directory);
        table.areas.push_back(area);
    }
    for (const auto& [target, directories] : restrictions)
    {
        for (LayerArea& area : table.areas)
        {
            if (area.target != target)
                continue;
            area.restrictsIncludes = true;
            area.allowedIncludes = directories;
        }
    }
    return table;
}

std::vector<ForbiddenInclude> FindForbiddenIncludes(const fs::path& root, const LayerTable& layers)
{
    const std::vector<LayerArea>& table = layers.areas;
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<ForbiddenInclude> found;
    for (size_t position = 0; position < table.size(); ++position)
    {
        const LayerArea& area = table[position];
        for (const std::string& directory : area.directories)
        {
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
                std::ifstream text(entry.path());
                std::smatch match;
                for (std::string line; std::getline(text, line);)
                {
                    if (!std::regex_search(line, match, includeLine))
                        continue;
                    const std::string included = ResolveInclude(root, file, match[1].str());
                    if (included.empty())
                        continue;
                    const LayerArea* const target = FindArea(included, table);
                    if (target == &area)
                        continue;
                    ForbiddenInclude edge{file.generic_string(), included, &area, target};
                    if (target != nullptr && layers.AreSiblings(area.layer, target->layer))
                        edge.kind = ForbiddenInclude::Kind::Sideways;
                    else if (target != nullptr && target > &area)
                        edge.kind = ForbiddenInclude::Kind::Upward;
                    else if (area.restrictsIncludes && !IsAllowedInclude(area, included, table))
                        edge.kind = ForbiddenInclude::Kind::Restricted;
                    else
                        continue;
                    found.push_back(edge);
                }
            }
        }
    }
    return found;
}
