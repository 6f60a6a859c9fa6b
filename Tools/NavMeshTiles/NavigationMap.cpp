#include "Tools/NavMeshTiles/NavigationMap.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr int kMaxTileCells = 64;
constexpr int kMaxTilePolygons = 65536;
constexpr int kMaxArea = 9;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The blank-separated words of the text.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty())
    {
        const size_t end = text.find_first_of(" \t");
        words.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    return words;
}

bool ParseFloat(std::string_view word, float& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

bool ParseInt(std::string_view word, int& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// Every argument a finite number; their count between least and most.
bool ParseFloats(const std::vector<std::string_view>& words, size_t least, size_t most, std::vector<float>& values)
{
    const size_t count = words.size() - 1;
    if (count < least || count > most)
        return false;
    values.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!ParseFloat(words[i + 1], values[i]))
            return false;
    return true;
}

bool ValidRow(std::string_view row)
{
    for (const char c : row)
        if (c != '.' && c != '#' && (c < '0' || c > '0' + kMaxArea))
            return false;
    return true;
}

// "link X Y Z X Y Z [RADIUS [BOTH-WAYS [AREA]]]": an off-mesh link between the two points.
std::string ParseLinkLine(const std::vector<std::string_view>& words, NavigationMap& map)
{
    std::vector<float> values;
    if (!ParseFloats(words, 6, 9, values))
        return "a link takes two points (x y z each), then optionally its radius, direction and area";
    NavOffMeshLinkDef link;
    for (int k = 0; k < 3; ++k)
    {
        link.start[k] = values[k];
        link.end[k] = values[3 + k];
    }
    if (values.size() > 6)
    {
        if (values[6] <= 0.0f)
            return "a link's radius is positive";
        link.radius = values[6];
    }
    if (values.size() > 7)
    {
        if (values[7] != 0.0f && values[7] != 1.0f)
            return "a link's direction is 1 (both ways) or 0 (one way)";
        link.bidirectional = values[7] == 1.0f;
    }
    if (values.size() > 8)
    {
        if (values[8] < 0.0f || values[8] > 63.0f || values[8] != std::floor(values[8]))
            return "a link's area is a whole number from 0 to 63";
        link.area = static_cast<uint8_t>(values[8]);
    }
    map.links.push_back(link);
    return {};
}

// "tile CELLS", "heightmesh 0|1" and "polygons COUNT": the grid's whole-number settings.
std::string ParseGridCountLine(const std::vector<std::string_view>& words, NavTileGridDef& grid)
{
    const std::string_view keyword = words[0];
    int value = 0;
    if (words.size() != 2 || !ParseInt(words[1], value))
        return std::string(keyword) + " takes one whole number";
    if (keyword == "polygons")
    {
        if (value < 0 || value > kMaxTilePolygons)
            return "polygons is 0 to 65536";
        grid.maxPolys = value;
    }
    else if (keyword == "heightmesh")
    {
        if (value != 0 && value != 1)
            return "heightmesh is 0 or 1";
        grid.heightMesh = value == 1;
    }
    else
    {
        if (value < 1 || value > kMaxTileCells)
            return "a tile is 1 to 64 cells";
        grid.tileCells = value;
    }
    return {};
}

// The fault of one line, empty when the line is good.
std::string ParseLine(std::string_view line, NavigationMap& map)
{
    const std::vector<std::string_view> words = Words(line);
    const std::string_view keyword = words[0];
    std::vector<float> values;
    if (keyword == "row")
    {
        if (words.size() != 2 || !ValidRow(words[1]))
            return "a row is one word of '.', '#' and the digits 0 to 9";
        map.rows.emplace_back(words[1]);
        return {};
    }
    if (keyword == "link")
        return ParseLinkLine(words, map);
    if (keyword == "tile" || keyword == "heightmesh" || keyword == "polygons")
        return ParseGridCountLine(words, map.grid);
    if (keyword == "cell")
    {
        if (!ParseFloats(words, 1, 1, values) || values[0] <= 0.0f)
            return "cell takes one positive number";
        map.grid.cellSize = values[0];
        return {};
    }
    if (keyword == "agent")
    {
        if (!ParseFloats(words, 3, 3, values) || values[0] < 0.0f || values[1] <= 0.0f || values[2] < 0.0f)
            return "agent takes the radius, height and climb (the height positive, none negative)";
        map.grid.walkableRadius = values[0];
        map.grid.walkableHeight = values[1];
        map.grid.walkableClimb = values[2];
        return {};
    }
    if (keyword == "floor")
    {
        if (!ParseFloats(words, 1, 1, values))
            return "floor takes one number";
        map.floorHeight = values[0];
        return {};
    }
    if (keyword == "origin")
    {
        if (!ParseFloats(words, 2, 2, values))
            return "origin takes x and z";
        map.grid.origin[0] = values[0];
        map.grid.origin[2] = values[1];
        return {};
    }
    return "unknown keyword '" + std::string(keyword) + "'";
}

int FloorDiv(float value, float size)
{
    return static_cast<int>(std::floor(value / size));
}
}

bool ParseNavigationMap(std::string_view text, NavigationMap& map, std::string& error)
{
    map = NavigationMap();
    int lineNumber = 0;
    while (!text.empty())
    {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string fault = ParseLine(line, map);
        if (!fault.empty())
        {
            error = "line " + std::to_string(lineNumber) + ": " + fault;
            return false;
        }
    }
    if (map.rows.empty())
    {
        error = "line " + std::to_string(lineNumber) + ": the map has no row";
        return false;
    }
    map.grid.origin[1] = map.floorHeight;
    return true;
}

std::vector<uint8_t> WriteNavigationMapTileSet(const NavigationMap& map)
{
    const int cells = map.grid.tileCells;
    size_t width = 0;
    for (const std::string& row : map.rows)
        width = std::max(width, row.size());
    const int tilesX = static_cast<int>((width + cells - 1) / cells);
    const int tilesZ = static_cast<int>((map.rows.size() + cells - 1) / cells);
    const float tileWidth = map.grid.cellSize * static_cast<float>(cells);

    std::vector<NavTileDef> tiles;
    for (int tz = 0; tz < tilesZ; ++tz)
    {
        for (int tx = 0; tx < tilesX; ++tx)
        {
            NavTileDef tile;
            tile.x = tx;
            tile.y = tz;
            tile.floorHeight = map.floorHeight;
            tile.cellAreas.assign(static_cast<size_t>(cells) * cells, kNavBlockedCell);
            bool walkable = false;
            for (int cz = 0; cz < cells; ++cz)
            {
                const size_t z = static_cast<size_t>(tz) * cells + cz;
                for (int cx = 0; cx < cells && z < map.rows.size(); ++cx)
                {
                    const size_t x = static_cast<size_t>(tx) * cells + cx;
                    const char c = x < map.rows[z].size() ? map.rows[z][x] : '#';
                    if (c == '#')
                        continue;
                    tile.cellAreas[static_cast<size_t>(cz) * cells + cx] = c == '.' ? 0 : c - '0';
                    walkable = true;
                }
            }
            for (const NavOffMeshLinkDef& link : map.links)
            {
                if (FloorDiv(link.start[0] - map.grid.origin[0], tileWidth) == tx &&
                    FloorDiv(link.start[2] - map.grid.origin[2], tileWidth) == tz)
                    tile.offMeshLinks.push_back(link);
            }
            if (walkable || !tile.offMeshLinks.empty())
                tiles.push_back(tile);
        }
    }
    return WriteNavMeshTileSet(map.grid, tiles);
}
