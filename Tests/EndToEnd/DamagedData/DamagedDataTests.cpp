// The game's own bundle, damaged structurally one way at a time, played with the recorded run
// far enough to load the maze. Whatever the damage, the player ends on its own (no crash, no
// hang, no sanitizer report), and every refusal is logged with the damaged file's name.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "SerializedFileDamage.h"

namespace
{
namespace fs = std::filesystem;

// The maze is up 6.8 s into the game's recorded run (the splash, the menu's continue button, the
// level's start); a second more lets it run.
constexpr int kFramesToTheMaze = 8 * 30;
// A run ends within seconds; one still going after this is a hang.
constexpr auto kHangLimit = std::chrono::seconds(240);

constexpr int kGameObject = 1;
constexpr int kTransform = 4;
constexpr int kTimeManager = 5;
constexpr int kCamera = 20;
constexpr int kTexture2D = 28;
constexpr int kMeshFilter = 33;
constexpr int kMesh = 43;
constexpr int kAudioClip = 83;
constexpr int kMonoBehaviour = 114;
constexpr int kBoxCollider = 65;
constexpr int kSphereCollider = 135;

// The stored fields of a transform: its game object (8 bytes), rotation, position and scale,
// then the child count.
constexpr size_t kTransformChildCount = 8 + 16 + 12 + 12;
// A game object's component list: the count, then per component its class ID and reference
// (file ID, path ID).
constexpr size_t kComponentEntrySize = 12;
constexpr size_t kComponentPathID = 4 + 8;
// A component's game object reference comes first: its file ID, then its path ID.
constexpr size_t kOwnerPathID = 4;

struct PlayerRun
{
    // The exit status; the negated signal when a signal ended it; kHung when it was killed.
    int status = 0;
    std::string output;
    static constexpr int kHung = std::numeric_limits<int>::min();
};

// The player on the app for the frames, with the environment variables of extra set.
PlayerRun RunPlayer(const std::string& app, const std::string& home, int frameCount,
                    const std::vector<std::pair<std::string, std::string>>& extra)
{
    PlayerRun run;
    int ends[2];
    if (pipe(ends) != 0)
        return run;
    const std::string frames = std::to_string(frameCount);
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        execl(TAMSO_PLAYER, TAMSO_PLAYER, app.c_str(), "--frames", frames.c_str(), "--input", TAMSO_RECORDED_RUN,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    bool hung = false;
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd output{ends[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&output, 1, static_cast<int>(left.count())) <= 0)
        {
            kill(pid, SIGKILL);
            hung = true;
            break;
        }
        const ssize_t count = read(ends[0], buffer, sizeof(buffer));
        if (count <= 0)
            break;
        run.output.append(buffer, static_cast<size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = hung ? PlayerRun::kHung : WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    return run;
}

// A copy of a built bundle in a fresh folder: every file linked (those of its subfolders too), the
// damaged one written.
class DamagedBundle
{
public:
    explicit DamagedBundle(const fs::path& data = TAMSO_BUNDLE_DATA) : m_Data(data)
    {
        std::string pattern = (fs::temp_directory_path() / "tamso-damaged-XXXXXX").string();
        m_Folder = mkdtemp(pattern.data());
        fs::create_directories(m_Folder / "home");
        LinkFiles(m_Data, m_Folder / "Data");
    }
    ~DamagedBundle()
    {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
    DamagedBundle(const DamagedBundle&) = delete;
    DamagedBundle& operator=(const DamagedBundle&) = delete;

    // The file of the data folder (a path below it), or the member file of that asset bundle.
    bool Damage(const std::string& file, const std::function<void(DamageableFile&)>& damage, std::string& error,
                const std::string& member = "")
    {
        DamageableFile bytes;
        const std::string original = (m_Data / file).string();
        if (!(member.empty() ? bytes.Read(original, error) : bytes.ReadBundleMember(original, member, error)))
            return false;
        damage(bytes);
        const fs::path copy = m_Folder / "Data" / file;
        fs::remove(copy);
        return bytes.Write(copy.string());
    }

    PlayerRun Play(int frames = kFramesToTheMaze, const std::vector<std::pair<std::string, std::string>>& environment = {}) const
    {
        return RunPlayer(m_Folder.string(), (m_Folder / "home").string(), frames, environment);
    }

private:
    static void LinkFiles(const fs::path& from, const fs::path& to)
    {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
        {
            if (entry.is_directory())
                LinkFiles(entry.path(), to / entry.path().filename());
            else
                fs::create_symlink(entry.path(), to / entry.path().filename());
        }
    }

    fs::path m_Data;
    fs::path m_Folder;
};

// The lines of the output that report an error and name the file.
std::vector<std::string> ErrorsNaming(const std::string& output, const std::string& file)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find("'" + file + "'") != std::string::npos || line.find("/" + file + "'") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// A report of any of the sanitizers the player may be built with.
bool HasSanitizerReport(const std::string& output)
{
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer"})
    {
        if (output.find(report) != std::string::npos)
            return true;
    }
    return false;
}

struct DamageCase
{
    const char* name;
    const char* file;
    std::function<void(DamageableFile&)> damage;
    // What a line of the log naming the file must hold besides; empty: any such line.
    const char* expected = "";
    // The level cannot load: the run must end with a failure status.
    bool levelRefused = false;
};

void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.name << " of " << damage.file;
}

// The n-th entry of the class, which the case needs: the bundle has it.
size_t Entry(const DamageableFile& file, int classID, int n = 0)
{
    const int index = file.FindEntry(classID, n);
    EXPECT_GE(index, 0) << "no entry of class " << classID;
    return index >= 0 ? static_cast<size_t>(index) : 0;
}

// The transform of the game object that has a collider of the class: the first listed in its
// component list whose class is a transform.
size_t TransformWithA(const DamageableFile& file, int colliderClassID)
{
    const size_t collider = Entry(file, colliderClassID);
    const int32_t owner = file.ReadInt32(collider, 4);
    for (size_t i = 0; i < file.GetEntries().size(); ++i)
    {
        if (file.GetEntries()[i].classID == kTransform && file.ReadInt32(i, 4) == owner)
            return i;
    }
    ADD_FAILURE() << "the collider's game object has no transform";
    return 0;
}

// The first transform with children, and its first child.
std::pair<size_t, size_t> ParentAndChild(const DamageableFile& file)
{
    for (size_t i = 0; i < file.GetEntries().size(); ++i)
    {
        if (file.GetEntries()[i].classID != kTransform || file.ReadInt32(i, kTransformChildCount) <= 0)
            continue;
        const int child = file.FindPathID(file.ReadInt32(i, kTransformChildCount + 8));
        if (child >= 0)
            return {i, static_cast<size_t>(child)};
    }
    ADD_FAILURE() << "no transform has children";
    return {0, 0};
}

void ForEachEntry(DamageableFile& file, const std::function<void(size_t, const DamageableFile::Entry&)>& damage)
{
    for (size_t i = 0; i < file.GetEntries().size(); ++i)
        damage(i, file.GetEntries()[i]);
}

// 16 bytes inverted in the middle of the n-th object of the class.
void InvertMiddle(DamageableFile& file, int classID, int n)
{
    const size_t index = Entry(file, classID, n);
    const size_t size = file.GetEntries()[index].size;
    file.InvertBytes(index, size > 16 ? size / 2 - 8 : 0, 16);
}

// The game object's entry for its transform in its component list.
size_t TransformSlotOf(const DamageableFile& file, size_t gameObject)
{
    const int32_t count = file.ReadInt32(gameObject, 0);
    for (int32_t i = 0; i < count; ++i)
    {
        if (file.ReadInt32(gameObject, 4 + kComponentEntrySize * static_cast<size_t>(i)) == kTransform)
            return static_cast<size_t>(i);
    }
    ADD_FAILURE() << "the game object lists no transform";
    return 0;
}

// Where a named object's own fields start: after its name (a length, then the bytes padded to 4).
size_t AfterName(const DamageableFile& file, size_t index)
{
    return 4 + ((static_cast<size_t>(file.ReadInt32(index, 0)) + 3) & ~size_t(3));
}

// The stored fields of an audio clip after its name: format, type, two flags, then its load kind.
constexpr size_t kClipFormat = 0;
constexpr size_t kClipType = 4;
constexpr size_t kClipLoadKind = 12;

DamageCase ClipField(const char* name, size_t field, int32_t value, const char* expected)
{
    return {name, "sharedassets0.assets",
            [field, value](DamageableFile& file) {
                const size_t clip = Entry(file, kAudioClip);
                file.WriteInt32(clip, AfterName(file, clip) + field, value);
            },
            expected};
}

DamageCase StoredTimestep(const char* name, float value)
{
    return {name, "mainData",
            [value](DamageableFile& file) { file.WriteFloat(Entry(file, kTimeManager), 0, value); },
            "the field Fixed Timestep"};
}

const DamageCase kCases[] = {
    {"UnsortedObjectTable", "level1", [](DamageableFile& file) { file.SwapEntries(3, 4); }, "", true},
    // The objects stay in their places, each bound to the other's path ID.
    {"TwoPathIDsSwapped", "level1",
     [](DamageableFile& file) {
         const int32_t third = file.GetEntries()[3].pathID;
         file.SetPathID(3, file.GetEntries()[4].pathID);
         file.SetPathID(4, third);
     },
     "", true},
    {"RepeatedPathID", "level1",
     [](DamageableFile& file) { file.SetPathID(5, file.GetEntries()[4].pathID); }, "", true},
    {"UnsortedSharedAssets", "sharedassets0.assets", [](DamageableFile& file) { file.SwapEntries(1, 2); }},
    {"TransformBecomesAMeshFilter", "level1",
     [](DamageableFile& file) { file.SetClassID(TransformWithA(file, kSphereCollider), kMeshFilter); }},
    {"ComponentBecomesAMesh", "level1",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kSphereCollider), kMesh); }},
    {"ComponentBecomesATexture", "level1",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kMeshFilter, 1), kTexture2D); }},
    {"ComponentBecomesAClip", "level1",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kTransform, 2), kAudioClip); }},
    {"GameObjectBecomesATransform", "level1",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kGameObject, 3), kTransform); }},
    {"PrefabTransformBecomesAMeshFilter", "sharedassets0.assets",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kTransform), kMeshFilter); }},
    {"HugeComponentCount", "level1",
     [](DamageableFile& file) { file.WriteInt32(Entry(file, kGameObject, 2), 0, 0x7FFFFFFF); }},
    {"HugeChildrenCount", "level1",
     [](DamageableFile& file) { file.WriteInt32(ParentAndChild(file).first, kTransformChildCount, 0x40000000); }},
    {"ChildrenCountOneMore", "level1",
     [](DamageableFile& file) {
         const size_t parent = ParentAndChild(file).first;
         file.WriteInt32(parent, kTransformChildCount, file.ReadInt32(parent, kTransformChildCount) + 1);
     }},
    {"ParentIsItsOwnChild", "level1",
     [](DamageableFile& file) {
         const auto [parent, child] = ParentAndChild(file);
         const size_t fatherOffset = kTransformChildCount + 4 + 8 * static_cast<size_t>(file.ReadInt32(parent, kTransformChildCount));
         file.WriteInt32(parent, fatherOffset, 0);
         file.WriteInt32(parent, fatherOffset + 4, file.GetEntries()[child].pathID);
     }},
    {"ComponentOfAnotherGameObject", "level1",
     [](DamageableFile& file) {
         const size_t first = Entry(file, kSphereCollider);
         file.WriteInt32(first, 4, file.ReadInt32(Entry(file, kTransform, 1), 4));
     }},
    {"InvertedBytesInsideObjects", "level1",
     [](DamageableFile& file) {
         ForEachEntry(file, [&file](size_t i, const DamageableFile::Entry& entry) { file.InvertBytes(i, entry.size / 2, 4); });
     }},
    {"ZeroedSpans", "level1",
     [](DamageableFile& file) {
         ForEachEntry(file, [&file](size_t i, const DamageableFile::Entry& entry) { file.ZeroBytes(i, 0, entry.size / 2); });
     }},
    {"UnsortedMainData", "mainData", [](DamageableFile& file) { file.SwapEntries(2, 3); }, "", true},
    {"InvertedMenu", "level0",
     [](DamageableFile& file) {
         ForEachEntry(file, [&file](size_t i, const DamageableFile::Entry& entry) { file.InvertBytes(i, entry.size / 2, 4); });
     }},
    {"InvertedMainData", "mainData",
     [](DamageableFile& file) {
         ForEachEntry(file, [&file](size_t i, const DamageableFile::Entry& entry) { file.InvertBytes(i, entry.size / 3, 8); });
     }},
    {"InvertedSharedAssets", "sharedassets0.assets",
     [](DamageableFile& file) {
         ForEachEntry(file, [&file](size_t i, const DamageableFile::Entry& entry) { file.InvertBytes(i, entry.size / 2, 4); });
     }},
    // The menu's camera, whose game object a button's script asks for its rays, has lost it.
    {"CameraLosesItsGameObject", "level0",
     [](DamageableFile& file) { file.ZeroBytes(Entry(file, kCamera), 0, 8); }, "(path ID "},
    {"CameraNamesAMissingGameObject", "level1",
     [](DamageableFile& file) { file.WriteInt32(Entry(file, kCamera), kOwnerPathID, file.MissingPathID()); }, "(path ID "},
    {"HugeComponentCountAndMissingTransform", "level1",
     [](DamageableFile& file) {
         const size_t gameObject = Entry(file, kGameObject, 2);
         const size_t slot = TransformSlotOf(file, gameObject);
         file.WriteInt32(gameObject, 4 + kComponentEntrySize * slot + kComponentPathID, file.MissingPathID());
         file.WriteInt32(gameObject, 0, 0x7FFFFFFF);
     }},
    {"HugestChildrenCount", "level1",
     [](DamageableFile& file) { file.WriteInt32(ParentAndChild(file).first, kTransformChildCount, 0x7FFFFFFF); }},
    {"InvertedGameObject", "level1", [](DamageableFile& file) { InvertMiddle(file, kGameObject, 2); }},
    {"InvertedMenuGameObject", "level0", [](DamageableFile& file) { InvertMiddle(file, kGameObject, 5); }},
    // The rotation's last component and the position: a rotation far from unit length, and
    // positions that are not numbers.
    {"InvertedTransform", "level1", [](DamageableFile& file) { InvertMiddle(file, kTransform, 0); },
     "the field m_LocalPosition"},
    {"InvertedMenuTransform", "level0", [](DamageableFile& file) { InvertMiddle(file, kTransform, 3); },
     "the field m_LocalRotation"},
    {"InvertedScript", "level1", [](DamageableFile& file) { InvertMiddle(file, kMonoBehaviour, 1); }},
    {"InvertedMenuScript", "level0", [](DamageableFile& file) { InvertMiddle(file, kMonoBehaviour, 4); }},
    {"ZeroedMiddleQuarter", "level1", [](DamageableFile& file) { file.ZeroObjectData(0.375, 0.625); }},
    {"ZeroedMenuMiddleQuarter", "level0", [](DamageableFile& file) { file.ZeroObjectData(0.375, 0.625); }},
    {"ZeroedFirstHalf", "level1", [](DamageableFile& file) { file.ZeroObjectData(0.0, 0.5); }},
    {"ZeroedSecondHalf", "level1", [](DamageableFile& file) { file.ZeroObjectData(0.5, 1.0); }},
    {"ZeroedMenuHalf", "level0", [](DamageableFile& file) { file.ZeroObjectData(0.25, 0.75); }},
    // The wall prefab's collider, which the maze's builder clones, names a game object the file
    // does not have: it is refused when the shared assets are first loaded.
    {"SharedPrefabColliderNamesAMissingGameObject", "sharedassets0.assets",
     [](DamageableFile& file) { file.WriteInt32(Entry(file, kBoxCollider), kOwnerPathID, file.MissingPathID()); },
     "is destroyed before it is awoken"},
    ClipField("ClipFormatOutOfRange", kClipFormat, 77, "the field m_Format"),
    ClipField("ClipTypeUnknown", kClipType, 99, "the field m_Type"),
    ClipField("ClipLoadKindUnknown", kClipLoadKind, 7, "the field m_Stream"),
    // The wall's texture is three pixels wide: its pixels no longer fit its size.
    {"TextureSizeDisagrees", "sharedassets0.assets",
     [](DamageableFile& file) {
         const size_t texture = Entry(file, kTexture2D);
         file.WriteInt32(texture, AfterName(file, texture), 3);
     },
     "is left without pixels"},
    StoredTimestep("ZeroTimestep", 0.0F),
    StoredTimestep("NaNTimestep", std::numeric_limits<float>::quiet_NaN()),
    StoredTimestep("NegativeTimestep", -0.02F),
    StoredTimestep("TinyTimestep", 1e-30F),
    StoredTimestep("InfiniteTimestep", std::numeric_limits<float>::infinity()),
    StoredTimestep("HugeTimestep", 1e30F),
};

class DamagedData : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedData, ThePlayerEndsOnItsOwnAndNamesTheDamagedFile)
{
    const DamageCase& damage = GetParam();
    DamagedBundle bundle;
    std::string error;
    ASSERT_TRUE(bundle.Damage(damage.file, damage.damage, error)) << error;
    const PlayerRun run = bundle.Play();

    ASSERT_NE(run.status, PlayerRun::kHung) << "the player hung:\n" << run.output;
    ASSERT_GE(run.status, 0) << "the player was ended by signal " << -run.status << ":\n" << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    const std::vector<std::string> naming = ErrorsNaming(run.output, damage.file);
    EXPECT_FALSE(naming.empty()) << "no error names " << damage.file << ":\n" << run.output;
    if (*damage.expected != 0)
    {
        EXPECT_TRUE(std::any_of(naming.begin(), naming.end(),
                                [&damage](const std::string& line) { return line.find(damage.expected) != std::string::npos; }))
            << "no line naming " << damage.file << " holds \"" << damage.expected << "\":\n" << run.output;
    }
    if (damage.levelRefused)
    {
        EXPECT_NE(run.status, 0) << "a level that could not load ended the run as a success:\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(GameBundle, DamagedData, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The undamaged bundle, for comparison: the run ends as a success and names no file in an error.
TEST(DamagedDataBaseline, TheUndamagedBundlePlaysToTheMazeCleanly)
{
    DamagedBundle bundle;
    const PlayerRun run = bundle.Play();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    for (const char* file : {"mainData", "level0", "level1", "sharedassets0.assets"})
        EXPECT_TRUE(ErrorsNaming(run.output, file).empty()) << file << ":\n" << run.output;
}

// A shared-assets file cut short is refused once: the refusal is remembered, not logged again
// each time the player asks for one of its objects.
TEST(DamagedDataRepeats, ATruncatedSharedAssetsFileIsRefusedOnceOverNineHundredFrames)
{
    DamagedBundle bundle;
    std::string error;
    ASSERT_TRUE(bundle.Damage("sharedassets0.assets", [](DamageableFile& file) { file.Truncate(0.5); }, error)) << error;
    const PlayerRun run = bundle.Play(900);

    ASSERT_NE(run.status, PlayerRun::kHung) << "the player hung:\n" << run.output;
    ASSERT_GE(run.status, 0) << "the player was ended by signal " << -run.status << ":\n" << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    const std::vector<std::string> naming = ErrorsNaming(run.output, "sharedassets0.assets");
    const auto refusals = std::count_if(naming.begin(), naming.end(),
                                        [](const std::string& line) { return line.find("Failed to read file") != std::string::npos; });
    EXPECT_EQ(refusals, 1) << run.output.substr(0, 20000);
}

// The prefab's objects, as the member file of the bundle and the resources file list them: the
// crate, its transform and its collider, then the lid, its transform and its collider.
constexpr int kCrate = 0;
constexpr int kLid = 1;
// The crate has one child: its father reference follows that child's.
constexpr size_t kCrateFatherPathID = kTransformChildCount + 4 + 8 + 4;

struct BundleDamage
{
    const char* name;
    std::function<void(DamageableFile&)> damage;
    // The prefab cannot be cloned whole: its load or its clone must be refused.
    bool refused;
};

void PrintTo(const BundleDamage& damage, std::ostream* out)
{
    *out << damage.name;
}

// The ways the prefab loader script reads the prefab (its TAMSO_PREFAB_LOAD).
const char* const kLoadWays[] = {"Load", "LoadAsync", "Resources"};

using BundleDamageCase = std::tuple<BundleDamage, const char*>;

const BundleDamage kBundleDamages[] = {
    {"PrefabTransformBecomesAMeshFilter",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kTransform, kCrate), kMeshFilter); }, true},
    {"ChildTransformBecomesAMeshFilter",
     [](DamageableFile& file) { file.SetClassID(Entry(file, kTransform, kLid), kMeshFilter); }, false},
    {"PrefabIsItsChildsChild",
     [](DamageableFile& file) {
         file.WriteInt32(Entry(file, kTransform, kCrate), kCrateFatherPathID, file.GetEntries()[Entry(file, kTransform, kLid)].pathID);
     },
     false},
    {"ChildTransformLosesItsGameObject",
     [](DamageableFile& file) { file.WriteInt32(Entry(file, kTransform, kLid), kOwnerPathID, file.MissingPathID()); }, false},
    {"ChildHasNoTransform",
     [](DamageableFile& file) {
         const size_t lid = Entry(file, kGameObject, kLid);
         file.WriteInt32(lid, 4 + kComponentEntrySize * TransformSlotOf(file, lid) + kComponentPathID, file.MissingPathID());
     },
     false},
    // The crate's collider, which the script asks for its closest point, names a game object the
    // file does not have.
    {"ColliderNamesAMissingGameObject",
     [](DamageableFile& file) { file.WriteInt32(Entry(file, kBoxCollider, kCrate), kOwnerPathID, file.MissingPathID()); }, false},
};

class DamagedAssetBundle : public testing::TestWithParam<BundleDamageCase>
{
};

// The prefab's file damaged (the bundle's member, or the resources file), then loaded the given
// way, its colliders asked for their closest points, walked and cloned by the first level's
// script: the checks a level's objects pass run on the prefab's objects before any is awoken,
// however they are loaded, so the run ends on its own, every mend or refusal is logged naming the
// file, and a prefab that cannot be cloned whole is refused.
TEST_P(DamagedAssetBundle, ThePrefabIsMendedOrRefusedWithAnErrorNamingItsFile)
{
    const auto& [damage, way] = GetParam();
    const bool fromResources = std::string(way) == "Resources";
    const std::string file = fromResources ? "resources.assets" : "CAB-crates";
    DamagedBundle bundle(TAMSO_DAMAGED_BUNDLE_APP "/Data");
    std::string error;
    if (fromResources)
        ASSERT_TRUE(bundle.Damage("resources.assets", damage.damage, error)) << error;
    else
        ASSERT_TRUE(bundle.Damage("Raw/Crates.bundle", damage.damage, error, "CAB-crates")) << error;
    const PlayerRun run = bundle.Play(kFramesToTheMaze, {{"TAMSO_PREFAB_LOAD", way}});

    ASSERT_NE(run.status, PlayerRun::kHung) << "the player hung:\n" << run.output;
    ASSERT_GE(run.status, 0) << "the player was ended by signal " << -run.status << ":\n" << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    if (!fromResources)
    {
        EXPECT_EQ(PlayerProcess::LineValues(run.output, "bundle opened: "), std::vector<std::string>{"True"}) << run.output;
    }
    EXPECT_EQ(PlayerProcess::LineValues(run.output, "bundle done"), std::vector<std::string>{""}) << run.output;
    EXPECT_FALSE(ErrorsNaming(run.output, file).empty()) << run.output;
    const std::vector<std::string> loaded = PlayerProcess::LineValues(run.output, "prefab loaded: ");
    const std::vector<std::string> cloned = PlayerProcess::LineValues(run.output, "prefab cloned: ");
    if (damage.refused)
    {
        EXPECT_TRUE(loaded == std::vector<std::string>{"False"} || cloned == std::vector<std::string>{"False"})
            << "the damaged prefab was neither refused at its load nor at its clone:\n" << run.output;
    }
    else
    {
        EXPECT_EQ(PlayerProcess::LineValues(run.output, "prefab root: "), std::vector<std::string>{"Crate"}) << run.output;
        EXPECT_EQ(cloned, std::vector<std::string>{"True"}) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(PrefabBundle, DamagedAssetBundle, testing::Combine(testing::ValuesIn(kBundleDamages), testing::ValuesIn(kLoadWays)),
                         [](const testing::TestParamInfo<BundleDamageCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "Through" + std::get<1>(info.param);
                         });

// The same bundle undamaged, each way: the prefab loads and clones with its child, and both of
// its colliders and the one loaded alone answer for their closest points.
TEST(DamagedAssetBundleBaseline, TheUndamagedPrefabLoadsAndClones)
{
    for (const char* way : kLoadWays)
    {
        DamagedBundle bundle(TAMSO_DAMAGED_BUNDLE_APP "/Data");
        const PlayerRun run = bundle.Play(kFramesToTheMaze, {{"TAMSO_PREFAB_LOAD", way}});
        ASSERT_EQ(run.status, 0) << way << ":\n" << run.output;
        EXPECT_EQ(PlayerProcess::LineValues(run.output, "prefab cloned: "), std::vector<std::string>{"True"}) << way << ":\n" << run.output;
        EXPECT_EQ(PlayerProcess::LineValues(run.output, "clone's children: "), std::vector<std::string>{"1"}) << way << ":\n" << run.output;
        EXPECT_EQ(PlayerProcess::LineValues(run.output, "closest points: "), std::vector<std::string>{"3"}) << way << ":\n" << run.output;
        for (const char* file : {"CAB-crates", "resources.assets"})
            EXPECT_TRUE(ErrorsNaming(run.output, file).empty()) << way << ":\n" << run.output;
    }
}
}
