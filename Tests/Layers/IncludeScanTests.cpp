/*
 * Checks the include scanner against the real source tree, where each finding is a failure, and
 * then against small trees written to a temporary directory, where the exact messages are
 * compared. The fixture parses a table from text and writes a legal starting tree; a test adds
 * files, and Edges() scans the disk afresh on each call. Files therefore pile up within a test,
 * and those from SetUp stay on disk even when a test replaces m_Table with a table of its own.
 * Several tests first expect silence from a legal tree and then add the includes that break a
 * rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "IncludeScan.h"

namespace fs = std::filesystem;

namespace
{
// The areas' includes of the real tree, against the table the configuration wrote.
TEST(LayerIncludeTests, NoAreaIncludesAHeaderOfAnAreaAboveIt)
{
    std::ifstream tableFile(TAMSO_LAYER_TABLE);
    ASSERT_TRUE(tableFile.good()) << TAMSO_LAYER_TABLE;
    const LayerTable table = ReadLayerTable(tableFile);
    // A nearly empty table would give the scan nothing to object to and look like a pass, so at
    // least 11 areas are required before its result counts.
    ASSERT_GT(table.areas.size(), 10u);
    for (const LayerArea& area : table.areas)
    {
        // A mistyped directory has no files that could break a rule, so its existence is checked
        // separately. EXPECT carries on after a failure, so one run names each such directory.
        for (const std::string& directory : area.directories)
            EXPECT_TRUE(fs::is_directory(fs::path(TAMSO_SOURCE_DIR) / directory)) << area.target << ": " << directory;
    }
    // ADD_FAILURE does not end the test, so one run lists all the findings. Describe() works
    // through pointers to areas, private headers and folder orders, so the table has to outlive
    // this loop.
    for (const ForbiddenInclude& edge : FindForbiddenIncludes(TAMSO_SOURCE_DIR, table))
        ADD_FAILURE() << edge.Describe();
    for (const std::string& folder : FindUnorderedFolders(TAMSO_SOURCE_DIR, table))
        ADD_FAILURE() << folder;
}

// A small tree: Low (layer 1, two directories), Mid (layer 2, nested inside one of Low's),
// High (layer 3) and Side (layer 4, beside layer 3); Apart (layer 3) may include only Low's
// first directory. Only Low's files (Mid's among them) may reach the runtime's system headers
// and Low/Marshal.h.
class IncludeScanFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // One tree per test and process: the suites run in parallel, other checkouts' too.
        m_Root = fs::path(testing::TempDir()) / ("IncludeScanFixture-" + std::to_string(getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, and a killed run leaves its tree behind; leftover files would be
        // scanned along with the new ones. Removing a path that does not exist is no error.
        fs::remove_all(m_Root);
        // The rule lines come before the libraries they name, so the reader must not depend on
        // their order. The areas keep table order: Low is 0, Mid 1, High 2, Apart 3 and Side 4,
        // the indices the tests use.
        std::istringstream text("siblings 3 4\nincludes Apart Low\nprivate <runtime/*> Low\nprivate Low/Marshal.h Low\n"
                                "1 Low Low Shared\n2 Mid Low/Nested\n3 High High\n3 Apart Apart\n4 Side Side\n");
        m_Table = ReadLayerTable(text);
        // These includes all stay in their area or point down, so any edge a test sees comes from
        // the files it wrote itself.
        Write("Low/Base.h", "#pragma once\n");
        Write("Shared/Util.h", "#include \"Low/Base.h\"\n");
        Write("High/Top.h", "#include \"Low/Base.h\"\n#include \"Low/Nested/Middle.h\"\n");
        Write("Low/Nested/Middle.h", "#include \"Low/Base.h\"\n");
    }
    // Runs after a failed ASSERT in the test body too, so the tree goes away in either case.
    void TearDown() override { fs::remove_all(m_Root); }

    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((m_Root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // scan reads it. Writing the same path again replaces the file.
        std::ofstream(m_Root / path) << text;
    }
    std::vector<std::string> Edges() const
    {
        std::vector<std::string> edges;
        for (const ForbiddenInclude& edge : FindForbiddenIncludes(m_Root, m_Table))
            edges.push_back(edge.Describe());
        // Directory iteration has no fixed order, so the messages are sorted. Expected lists must
        // follow character order: "<runtime" comes before "Low", and a header followed by ","
        // comes before the same header followed by ":".
        std::sort(edges.begin(), edges.end());
        return edges;
    }

    fs::path m_Root;
    // Edges() reads this at each call, so a test may assign another table before scanning.
    LayerTable m_Table;
};

TEST_F(IncludeScanFixture, DownwardAndSameAreaIncludesPass)
{
    // Five library lines make five areas; the four rule lines add none, and Low's two directories
    // stay in one area.
    ASSERT_EQ(5u, m_Table.areas.size());
    EXPECT_EQ((std::vector<std::string>{"Low", "Shared"}), m_Table.areas[0].directories);
    EXPECT_EQ((std::vector<std::vector<int>>{{3, 4}}), m_Table.siblingLayers);
    EXPECT_FALSE(m_Table.areas[0].restrictsIncludes);
    EXPECT_TRUE(m_Table.areas[3].restrictsIncludes);
    EXPECT_EQ((std::vector<std::string>{"Low"}), m_Table.areas[3].allowedIncludes);
    // Being beside layer 3 takes nothing from Side's right to use layers 1 and 2.
    Write("Side/Beside.h", "#include \"Low/Base.h\"\n#include \"Low/Nested/Middle.h\"\n");
    EXPECT_TRUE(Edges().empty());
}

TEST_F(IncludeScanFixture, AnUpwardIncludeIsReportedWithItsEdge)
{
    // Blanks before and after the "#" still make an include. <vector> belongs to no area and
    // Low/Base.h to the file's own, which leaves one edge.
    Write("Low/Uses.cpp", "#include <vector>\n  #  include \"High/Top.h\"\n#include \"Low/Base.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Low/Uses.cpp includes High/Top.h: Low (layer 1) reaches up to High (layer 3)"}),
              Edges());
}

TEST_F(IncludeScanFixture, ANestedDirectoryBelongsToItsOwnArea)
{
    // Low/Nested lies inside Low's directory, but the deeper entry wins and makes it Mid's. An
    // include from Shared, also Low's, thus goes from layer 1 up to 2.
    Write("Shared/Reach.h", "#include \"Low/Nested/Middle.h\"\n");
    Write("Low/Nested/Up.h", "#include \"High/Top.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Low/Nested/Up.h includes High/Top.h: Mid (layer 2) reaches up to High (layer 3)",
                                        "Shared/Reach.h includes Low/Nested/Middle.h: Low (layer 1) reaches up to Mid (layer 2)"}),
              Edges());
}

TEST_F(IncludeScanFixture, AnIncludeBesideTheFileIsResolvedFromItsDirectory)
{
    Write("High/Beside.h", "#pragma once\n");
    // From the source root this path would leave the tree, so it is resolved from Low/ instead.
    // The message shows the normalized High/Beside.h.
    Write("Low/Relative.h", "#include \"../High/Beside.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Low/Relative.h includes High/Beside.h: Low (layer 1) reaches up to High (layer 3)"}),
              Edges());
}

TEST_F(IncludeScanFixture, ASiblingLayerIsReachedAcrossInEitherDirection)
{
    Write("Side/Over.h", "#include \"High/Top.h\"\n");
    // Going from 3 to 4 is also upward by number, yet it is reported as across: the sibling rule
    // takes precedence over the order.
    Write("High/Over.h", "#include \"Side/Over.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"High/Over.h includes Side/Over.h: High (layer 3) reaches across to Side (layer 4)",
                                        "Side/Over.h includes High/Top.h: Side (layer 4) reaches across to High (layer 3)"}),
              Edges());
}

TEST_F(IncludeScanFixture, ARestrictedAreaIncludesOnlyItsAllowedDirectories)
{
    Write("Apart/Own.h", "#pragma once\n");
    Write("Apart/Sub/Uses.cpp", "#include \"Apart/Own.h\"\n#include \"Low/Base.h\"\n#include <map>\n");
    // All three are refused for different reasons. Shared is Low's second directory, but
    // permission goes by directory and not by library; Low/Nested lies under the allowed path but
    // is Mid's; Tests belongs to no area at all.
    Write("Apart/Reach.h", "#include \"Shared/Util.h\"\n#include \"Low/Nested/Middle.h\"\n#include \"Tests/Helper.h\"\n");
    Write("Tests/Helper.h", "#pragma once\n");
    EXPECT_EQ((std::vector<std::string>{"Apart/Reach.h includes Low/Nested/Middle.h: Apart (layer 3) includes only Low",
                                        "Apart/Reach.h includes Shared/Util.h: Apart (layer 3) includes only Low",
                                        "Apart/Reach.h includes Tests/Helper.h: Apart (layer 3) includes only Low"}),
              Edges());
}

TEST_F(IncludeScanFixture, ASubLayerReachesLowerSubLayersOnlyNotItsSiblings)
{
    std::istringstream text("2 Low Low\n8.1 Camera Camera\n8.1 Audio Audio\n8.2 Filters Filters\n8.12 Loading Loading\n");
    m_Table = ReadLayerTable(text);
    ASSERT_EQ(5u, m_Table.areas.size());
    EXPECT_TRUE((LayerNumber{8, 1}) == m_Table.areas[1].layer);
    // Sub-layers compare as whole numbers, not as decimals: 8.12 lies above 8.2 because 12 is
    // greater than 2.
    EXPECT_TRUE((LayerNumber{8, 12}) == m_Table.areas[4].layer);
    Write("Camera/View.h", "#include \"Low/Base.h\"\n");
    Write("Audio/Source.h", "#include \"Low/Base.h\"\n");
    Write("Filters/Mesh.h", "#include \"Camera/View.h\"\n#include \"Audio/Source.h\"\n");
    Write("Loading/Scene.h", "#include \"Filters/Mesh.h\"\n");
    EXPECT_TRUE(Edges().empty());

    Write("Audio/Listener.h", "#include \"Camera/View.h\"\n");
    // Camera and Audio share 8.1 and are siblings without a "siblings" line, while 8.2 is simply
    // higher. One file can thus yield both kinds of edge.
    Write("Camera/Sound.h", "#include \"Audio/Source.h\"\n#include \"Filters/Mesh.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Audio/Listener.h includes Camera/View.h: Audio (layer 8.1) reaches across to Camera (layer 8.1)",
                                        "Camera/Sound.h includes Audio/Source.h: Camera (layer 8.1) reaches across to Audio (layer 8.1)",
                                        "Camera/Sound.h includes Filters/Mesh.h: Camera (layer 8.1) reaches up to Filters (layer 8.2)"}),
              Edges());
}

// Low's folders in order Store, its top-level files, Compose; Low/Nested is Mid's, no folder of it.
TEST_F(IncludeScanFixture, AFolderIncludesItsOwnAndEarlierFoldersOnly)
{
    std::istringstream text("1 Low Low Shared\n2 Mid Low/Nested\n3 High High\nfolders Low Store . Compose\n");
    m_Table = ReadLayerTable(text);
    ASSERT_EQ(1u, m_Table.folderOrders.size());
    EXPECT_EQ((std::vector<std::string>{"Store", ".", "Compose"}), m_Table.folderOrders[0].folders);
    Write("Low/Store/Cell.h", "#pragma once\n");
    // A folder is the first component below Low, so Store/Deep counts as Store.
    Write("Low/Store/Deep/Buffer.h", "#include \"Low/Store/Cell.h\"\n");
    Write("Low/Engine.h", "#include \"Store/Deep/Buffer.h\"\n#include \"Low/Base.h\"\n");
    Write("Low/Compose/Composer.h", "#include \"Low/Store/Cell.h\"\n#include \"Low/Engine.h\"\n");
    // The order binds only files of Low that lie in Low/. This one is Mid's, and Shared/Uses.h
    // lies outside the directory, so both may include Compose.
    Write("Low/Nested/Uses.h", "#include \"Low/Compose/Composer.h\"\n");
    Write("Shared/Uses.h", "#include \"Low/Compose/Composer.h\"\n");
    EXPECT_TRUE(Edges().empty());
    EXPECT_TRUE(FindUnorderedFolders(m_Root, m_Table).empty());

    Write("Low/Store/Up.h", "#include \"Low/Compose/Composer.h\"\n");
    // Resolves to Low/Base.h, a top-level file and so in ".", which the order lists after Store.
    Write("Low/Store/Deep/Top.h", "#include \"../../Base.h\"\n");
    Write("Low/Facade.h", "#include \"Compose/Composer.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Low/Facade.h includes Low/Compose/Composer.h: Low orders . below Compose",
                                        "Low/Store/Deep/Top.h includes Low/Base.h: Low orders Store below .",
                                        "Low/Store/Up.h includes Low/Compose/Composer.h: Low orders Store below Compose"}),
              Edges());
}

// Low's folders in order Store, its top-level files, Compose; Compose's own in order Parts,
// Whole. Only the two includes against an order and Compose's unlisted top-level file are named.
TEST_F(IncludeScanFixture, AFolderOfAnOrderedDirectoryMayHaveAnOrderOfItsOwn)
{
    std::istringstream text("1 Low Low\n2 Mid Low/Nested\nfolders Low Store . Compose\nfolders Low/Compose Parts Whole\n");
    m_Table = ReadLayerTable(text);
    ASSERT_EQ(2u, m_Table.folderOrders.size());
    const std::pair<const char*, const char*> tree[] = {
        {"Low/Store/Cell.h", "#pragma once\n"},
        {"Low/Compose/Parts/Piece.h", "#include \"Low/Store/Cell.h\"\n"},
        {"Low/Compose/Whole/Assembly.h", "#include \"Low/Compose/Parts/Piece.h\"\n"},
        {"Low/Nested/Uses.h", "#include \"Low/Compose/Whole/Assembly.h\"\n"},
        {"Low/Compose/Parts/Up.h", "#include \"Low/Compose/Whole/Assembly.h\"\n"},
        {"Low/Store/Up.h", "#include \"Low/Compose/Parts/Piece.h\"\n"},
        {"Low/Compose/Loose.cpp", "#include \"Low/Compose/Parts/Piece.h\"\n"},
    };
    for (const auto& [path, content] : tree)
        Write(path, content);
    EXPECT_EQ((std::vector<std::string>{"Low/Compose/Parts/Up.h includes Low/Compose/Whole/Assembly.h: Low/Compose orders Parts below Whole",
                                        "Low/Store/Up.h includes Low/Compose/Parts/Piece.h: Low orders Store below Compose"}),
              Edges());
    EXPECT_EQ((std::vector<std::string>{"Low/Compose/. holds C++ files but is missing from the folder order of Low/Compose"}),
              FindUnorderedFolders(m_Root, m_Table));
}

TEST_F(IncludeScanFixture, AFolderOrderListsEveryFolderThatHoldsFilesAndOnlyThose)
{
    std::istringstream text("1 Low Low\n2 Mid Low/Nested\nfolders Low Store Gone\n");
    m_Table = ReadLayerTable(text);
    Write("Low/Store/Cell.h", "#pragma once\n");
    // Reported as Low/Extra, the first component, and not as Low/Extra/Deep.
    Write("Low/Extra/Deep/Thing.cpp", "#include \"Low/Store/Cell.h\"\n");
    // Notes holds no C++ file, so the order need not list it.
    Write("Low/Notes/README.md", "Not code.\n");
    // Compared unsorted, so the order of the findings counts: the listed folder that is not there
    // comes first. "Low/." is there because of Base.h from SetUp, and Low/Nested is left out as
    // Mid's.
    EXPECT_EQ((std::vector<std::string>{"the folder order of Low lists Gone, which is not there",
                                        "Low/. holds C++ files but is missing from the folder order of Low",
                                        "Low/Extra holds C++ files but is missing from the folder order of Low"}),
              FindUnorderedFolders(m_Root, m_Table));
}

TEST_F(IncludeScanFixture, APrivateHeaderIsReachedOnlyByItsUsersDirectlyOrThroughTheirHeaders)
{
    ASSERT_EQ(2u, m_Table.privateHeaders.size());
    EXPECT_EQ("<runtime/*>", m_Table.privateHeaders[0].header);
    EXPECT_EQ((std::vector<std::string>{"Low"}), m_Table.privateHeaders[1].users);
    // The runtime and its marshalling, and an interface of Low that keeps them out of its header.
    Write("Low/Marshal.h", "#include <runtime/api.h>\n");
    Write("Low/Interface.h", "#pragma once\n");
    // Only the .cpp reaches the private headers, so including Interface.h does not lead to them.
    Write("Low/Interface.cpp", "#include \"Low/Interface.h\"\n#include \"Low/Marshal.h\"\n");
    Write("Low/Leaky.h", "#include \"Marshal.h\"\n");
    // Users go by path, so Mid's files under Low/ qualify as well.
    Write("Low/Nested/Uses.h", "#include <runtime/jit.h>\n#include \"Low/Leaky.h\"\n");
    // <runtimes.h> shares the letters but not the "runtime/" prefix, so it is not private.
    Write("High/Clean.cpp", "#include \"Low/Interface.h\"\n#include <vector>\n#include <runtimes.h>\n");
    EXPECT_TRUE(Edges().empty());

    // Two includes give three edges: Marshal.h is private itself and also reaches <runtime/api.h>,
    // and <runtime/jit.h> is included directly.
    Write("High/Direct.cpp", "#include \"Low/Marshal.h\"\n#include <runtime/jit.h>\n");
    Write("High/Deep.h", "#include \"Low/Leaky.h\"\n");
    // Only the include that crosses into the users' files is named, not every file above it.
    Write("High/Deeper.cpp", "#include \"High/Deep.h\"\n");
    EXPECT_EQ((std::vector<std::string>{
                  "High/Deep.h includes Low/Leaky.h, which reaches <runtime/api.h>: only Low include it",
                  "High/Deep.h includes Low/Leaky.h, which reaches Low/Marshal.h: only Low include it",
                  "High/Direct.cpp includes <runtime/jit.h>: only Low include it",
                  "High/Direct.cpp includes Low/Marshal.h, which reaches <runtime/api.h>: only Low include it",
                  "High/Direct.cpp includes Low/Marshal.h: only Low include it"}),
              Edges());
}
}
