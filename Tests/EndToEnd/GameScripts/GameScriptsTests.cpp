#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerProcess::LineValues;

PlayerProcess::RunResult RunPlayer(const std::string& home, int frames)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_GAME_SCRIPTS_APP;
    def.home = home;
    def.frames = frames;
    return PlayerProcess::Run(def);
}

// What the document asks of a level, read here on its own: each row element or comment inside the
// level's element is one row, each comma-separated code k >= 1 a clone of prefab k - 1 at
// (-cell, 0, row).
std::vector<std::string> ExpectedPieces(const std::string& document, int level, const std::vector<std::string>& prefabs)
{
    size_t at = 0;
    for (int i = 0; i < level; ++i)
        at = document.find("<level>", at) + 1;
    const size_t end = document.find("</level>", at);
    std::vector<std::string> pieces;
    int row = 0;
    for (size_t node = document.find('<', at + 6); node < end; node = document.find('<', node + 1))
    {
        std::string text;
        if (document.compare(node, 4, "<!--") == 0)
        {
            const size_t close = document.find("-->", node);
            text = document.substr(node + 4, close - node - 4);
            node = close;
        }
        else if (document.compare(node, 5, "<row>") == 0)
        {
            const size_t close = document.find("</row>", node);
            text = document.substr(node + 5, close - node - 5);
            node = close;
        }
        else
            continue;
        std::istringstream cells(text);
        std::string cell;
        for (int column = 0; std::getline(cells, cell, ','); ++column)
        {
            const int code = std::stoi(cell);
            if (code > 0)
                pieces.push_back(prefabs[code - 1] + "(Clone) " + (column == 0 ? "0" : "-" + std::to_string(column)) + " 0 " +
                                 std::to_string(row));
        }
        ++row;
    }
    return pieces;
}

TEST(GameScripts, TheLevelBuilderBuildsTheStoredLevelOfTheDocumentUnderItself)
{
    TemporaryFolder folder;
    const PlayerProcess::RunResult run = RunPlayer(folder / "home", 8);
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream file(TAMSO_GAME_SCRIPTS_LEVELS, std::ios::binary);
    std::stringstream document;
    document << file.rdbuf();
    const std::vector<std::string> expected = ExpectedPieces(document.str(), 2, {"Wall", "Hole"});
    ASSERT_EQ(expected.size(), 7U);
    EXPECT_EQ(LineValues(run.output, "maze piece "), expected) << run.output;
    EXPECT_EQ(LineValues(run.output, "maze pieces "), std::vector<std::string>{"7"}) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}
}
