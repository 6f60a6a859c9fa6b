/*
 * Runs the inputs stored beside the fuzz targets through the readers those targets exercise, and
 * checks that they are accepted and still hold the content that makes them useful. Seeds lists a
 * target's folder and ReadSeed loads one file as raw bytes; the tests then drop a leading control
 * byte where the target uses one and hand the rest to the reader. Many tests gather kinds, flags
 * or counts across a whole folder and compare them after the loop, so a corpus must cover every
 * variant between its files. ASSERT is used where later lines depend on the result, and EXPECT
 * where the remaining seeds can still be checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/CrashReports/CrashReportFormat.h"
#include "Platform/DeviceInput/InputRecording.h"
#include "Platform/Media/Y4MReader.h"
#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/ProceduralKit/KitBlob.h"
#include "Platform/ProceduralKit/KitPackage.h"
#include "LogCapture.h"
#include "NavMeshTileSet/NavMeshTileSetExercise.h"
#include "NetKitPacket/NetKitPacketExercise.h"
#include "Platform/UserDefaults/UserDefaultsFormat.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Support/SerializeRoundTrip.h"

// The seed corpora that the bounded fuzzer runs start from hold inputs their readers accept
// whole, so that the runs begin past the first checks: a seed that goes stale fails here.
namespace
{
// The files of a fuzz target's folder: "Seeds", or "Found" for inputs a run found at fault.
std::vector<std::filesystem::path> Seeds(const char* fuzzer, const char* folder = "Seeds")
{
    std::vector<std::filesystem::path> seeds;
    // The order in which a directory is listed is unspecified, so callers must not rely on which
    // seed comes first. A folder that does not exist makes the iterator throw, which gtest reports
    // as a failure of the calling test.
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAMSO_FUZZ_FOLDER) / fuzzer / folder))
        seeds.push_back(entry.path());
    // Without this an empty folder would let the loops over seeds run zero times and pass. It is
    // EXPECT because ASSERT returns without a value, which a function that returns a vector cannot
    // do.
    EXPECT_FALSE(seeds.empty()) << fuzzer;
    return seeds;
}

std::string ReadSeed(const std::filesystem::path& path)
{
    // Binary mode keeps line-end bytes as they are stored. A file that cannot be opened gives an
    // empty string and no error, so callers that compare two files check for emptiness first.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The README's table names a target for every reader of outside bytes: each named target has
// its folder, and each folder with a target is named.
TEST(FuzzTargets, TheReadmeListsEveryTargetAndNamesNoneThatIsMissing)
{
    const std::string readme = ReadSeed(std::filesystem::path(TAMSO_FUZZ_FOLDER) / "README.md");
    std::set<std::string> listed;
    // A row is found by the newline in front of it, and the search resumes one past that newline,
    // so neighbouring rows are both found.
    for (size_t row = readme.find("\n| "); row != std::string::npos; row = readme.find("\n| ", row + 1))
    {
        // On a last line without a newline, end is npos; the length is then larger than what
        // remains and substr stops at the end of the text.
        const size_t end = readme.find('\n', row + 1);
        const std::string line = readme.substr(row + 1, end - row - 1);
        // The last cell that opens with a backquote holds the target's name; rows without one are
        // skipped. In "| Mesh | `MeshReader` |" open is 7, the name starts at 10 and the closing
        // quote is at 20, so 20 - 7 - 3 gives its 10 characters.
        const size_t open = line.rfind("| `");
        if (open != std::string::npos)
            listed.insert(line.substr(open + 3, line.find('`', open + 3) - open - 3));
    }
    std::set<std::string> folders;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(TAMSO_FUZZ_FOLDER))
    {
        // A CMakeLists.txt is what marks a folder as a target, so a folder of shared helpers
        // without one need not be in the table.
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "CMakeLists.txt"))
            folders.insert(entry.path().filename().string());
    }
    // Comparing the sets checks both directions at once, and gtest prints both when they differ.
    EXPECT_EQ(listed, folders);
}

TEST(FuzzSeeds, TheCrashReportSeedParsesWithItsFrameAndWritesBackItsOwnBytes)
{
    for (const std::filesystem::path& seed : Seeds("CrashReport"))
    {
        const std::string bytes = ReadSeed(seed);
        const std::optional<CrashReport> report = ParseCrashReport(std::span<const char>(bytes.data(), bytes.size()));
        ASSERT_TRUE(report.has_value()) << seed;
        // A report with no frames could parse too, but runs started from it would begin without
        // the frame records.
        EXPECT_FALSE(report->frames.empty()) << seed;
        EXPECT_EQ(SerializeCrashReport(*report), bytes) << seed;
    }
}

TEST(FuzzSeeds, TheOcclusionSeedLoadsWithObjectsAndPortals)
{
    for (const std::filesystem::path& seed : Seeds("OcclusionData"))
    {
        const std::string bytes = ReadSeed(seed);
        OcclusionDataPtr data = OcclusionData::Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_NE(data, nullptr) << seed;
        EXPECT_GT(data->GetObjectCount(), 0) << seed;
        EXPECT_GT(data->GetPortalCount(), 0) << seed;
        data.reset();
    }
}

TEST(FuzzSeeds, ThePreferencesSeedDecodesWithEveryTypeCodeAndEncodesToItsOwnBytes)
{
    // Gathered over the whole folder, so the type codes may be spread over several seeds.
    std::set<char> typeCodes;
    for (const std::filesystem::path& seed : Seeds("UserDefaults"))
    {
        const std::string bytes = ReadSeed(seed);
        UserDefaultsDictionary values;
        EngineString error;
        ASSERT_EQ(DecodeUserDefaults(bytes, values, error), kUserDefaultsDecoded) << seed << ": " << error.c_str();
        EngineString encoded;
        EncodeUserDefaults(values, encoded);
        // The size is passed along because the encoded form may hold zero bytes, at which a plain
        // C string would end.
        EXPECT_EQ(std::string(encoded.c_str(), encoded.size()), bytes) << seed;
        for (const auto& entry : values)
            typeCodes.insert(entry.second.GetTypeCode());
    }
    // The match is exact: a seed that brings in a further type code fails here as well, until the
    // code is added to this set.
    EXPECT_EQ(typeCodes, (std::set<char>{'c', 'C', 's', 'S', 'i', 'I', 'l', 'L', 'q', 'Q', 'f', 'd', '@'}));
}

TEST(FuzzSeeds, TheRecordingSeedReadsAndHoldsEveryEventKind)
{
    std::set<int> kinds;
    for (const std::filesystem::path& seed : Seeds("InputRecording"))
    {
        RecordedInput events;
        ASSERT_TRUE(ReadInputRecording(ReadSeed(seed), events)) << seed;
        for (const RecordedInputEvent& event : events)
            kinds.insert(event.kind);
    }
    // Counting stands for "every kind" as long as the kinds run from 0 to kRecordedKeyboardAction
    // without gaps. A kind added after that one has to take its place in this line.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kRecordedKeyboardAction + 1));
}

TEST(FuzzSeeds, TheImageSeedsAreJPEGFilesThatDecode)
{
    for (const std::filesystem::path& seed : Seeds("ImageLoader"))
    {
        const std::string bytes = ReadSeed(seed);
        ImageBuffer image;
        ImageBufferDecodeTarget target(image);
        // The JPEG decoder is called directly and not through LoadImageFromMemory, whose later
        // fallbacks could hide a seed that is no longer a JPEG.
        EXPECT_TRUE(DecodeJPEGIntoImage(target, bytes.data(), bytes.size())) << seed;
        EXPECT_GT(image.GetWidth(), 0) << seed;
    }
}

// The fuzzer reads the bytes after a first control byte; 0 gives them as they are.
TEST(FuzzSeeds, TheAssetBundleSeedsAreUncompressedStreamsWithAMemberDirectory)
{
    for (const std::filesystem::path& seed : Seeds("AssetBundleFile"))
    {
        const std::string bytes = ReadSeed(seed);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(bytes.data());
        WebStreamHeader header;
        ASSERT_EQ(ParseWebStreamHeader(header, begin, begin + bytes.size()), kWebStreamHeaderParsed) << seed;
        EXPECT_FALSE(header.compressed) << seed;
        EXPECT_EQ(header.streamVersion, 3u) << seed;
        // At least one byte must follow the header; a seed that ended with it would parse and
        // leave nothing further to read.
        EXPECT_LT(header.headerSize, bytes.size()) << seed;
    }
}

TEST(FuzzSeeds, TheSceneSeedsAreTheGamesScenesWithGameObjectsAndTransforms)
{
    std::set<int> allClasses;
    for (const std::filesystem::path& seed : Seeds("SceneFile"))
    {
        std::string bytes = ReadSeed(seed);
        // Declared before serialized, so it is destroyed after it and the memory that block points
        // to stays valid for as long as the file object exists.
        std::vector<uint8_t> file(bytes.begin(), bytes.end());
        uint8_t* block = file.data();
        SerializedFile serialized;
        ASSERT_TRUE(serialized.InitializeMemoryBlocks(&block, file.size(), 0, kNoTransferOptions)) << seed;
        std::set<int> classes;
        for (const ObjectInfo& info : serialized.GetObjects())
            classes.insert(info.classID);
        // These two are required of each seed, while the classes checked after the loop may come
        // from any one of them.
        EXPECT_TRUE(classes.count(ClassID(GameObject)) != 0 && classes.count(ClassID(Transform)) != 0) << seed;
        allClasses.insert(classes.begin(), classes.end());
    }
    // Between them they hold the assets whose awake reads further: a clip and a font.
    EXPECT_EQ(allClasses.count(ClassID(AudioClip)), 1u);
    EXPECT_EQ(allClasses.count(ClassID(Font)), 1u);
}

// The game's scenes among the scene seeds are the ones its bundle holds as it stands.
TEST(FuzzSeeds, TheSceneSeedsAreTheGamesCurrentScenes)
{
    const std::filesystem::path seeds = std::filesystem::path(TAMSO_FUZZ_FOLDER) / "SceneFile" / "Seeds";
    for (const char* scene : {"mainData", "level0", "level1"})
    {
        const std::filesystem::path built = std::filesystem::path(TAMSO_BUNDLE_DATA) / scene;
        const std::string bytes = ReadSeed(built);
        // Two unreadable files would both come back as empty strings and compare equal, so the
        // built scene has to be shown to have content first.
        ASSERT_FALSE(bytes.empty()) << built;
        EXPECT_EQ(ReadSeed(seeds / scene), bytes) << "copy " << built << " over " << seeds / scene;
    }
}

// The levels seed is the game's own document as it stands.
TEST(FuzzSeeds, TheLevelsSeedIsTheGamesLevelsDocument)
{
    const std::vector<std::filesystem::path> seeds = Seeds("LevelsDocument");
    // Only seeds[0] is compared below, so a second file in the folder would go unchecked; this
    // also makes the index valid.
    ASSERT_EQ(seeds.size(), 1u);
    const std::string document = ReadSeed(std::filesystem::path(TAMSO_FUZZ_FOLDER) / "../../Assets/Levels/Levels.xml");
    // Keeps an unreadable document from matching an empty seed.
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(ReadSeed(seeds[0]), document) << "copy Assets/Levels/Levels.xml over " << seeds[0];
}

TEST(FuzzSeeds, TheAudioSeedsOpenWithTheDecoderTheirControlBytePicks)
{
    for (const std::filesystem::path& seed : Seeds("AudioDecoders"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_GT(bytes.size(), 1u);
        AudioKit::ByteSourcePtr source;
        // The source starts after the control byte and is one byte shorter than the seed. The
        // string is declared first, so its memory outlasts both the source and the decoder made
        // from it.
        ASSERT_EQ(AudioKit::MemoryByteSource::Open(bytes.data() + 1, static_cast<unsigned int>(bytes.size() - 1), true, &source),
                  AudioKit::kResultOK);
        AudioKit::DecoderPtr decoder;
        AudioKit::Result result = AudioKit::kResultFormat;
        // Values 0 to 2 each go to one named decoder, which shows that the seed suits that very
        // decoder. Any other value goes through OpenDecoder with a default request. A single case
        // runs, so the source is moved from once.
        switch (bytes[0])
        {
            case 0: result = AudioKit::OpenWavDecoder(std::move(source), &decoder); break;
            case 1: result = AudioKit::OpenVorbisDecoder(std::move(source), &decoder); break;
            case 2: result = AudioKit::OpenMpegDecoder(std::move(source), AudioKit::kSoundTypeMPEG, true, &decoder); break;
            default: result = AudioKit::OpenDecoder(std::move(source), AudioKit::DecoderRequest(), &decoder); break;
        }
        ASSERT_EQ(result, AudioKit::kResultOK) << seed;
        EXPECT_GT(decoder->GetFormat().channels, 0) << seed;
    }
}

TEST(FuzzSeeds, TheOtherNewReadersAcceptTheirSeeds)
{
    for (const std::filesystem::path& seed : Seeds("Y4MReader"))
    {
        Y4MReader reader;
        // This reader opens the file itself, so it gets the seed's path instead of its bytes.
        ASSERT_TRUE(reader.Open(seed.string())) << seed;
        EXPECT_GT(reader.FrameCount(), 1) << seed;
    }
    for (const std::filesystem::path& seed : Seeds("ProceduralPackage"))
    {
        const std::string bytes = ReadSeed(seed);
        const uint8_t* const data = reinterpret_cast<const uint8_t*>(bytes.data()) + 1;
        ProceduralKit::Package package;
        ProceduralKit::Blob blob;
        // An even control byte picks the package reader and an odd one the blob reader: 0 gives a
        // package, 1 a blob. Comparing with 0 also holds where char is signed, since -1 % 2 is -1
        // and still counts as odd.
        EXPECT_TRUE(bytes[0] % 2 == 0 ? ProceduralKit::ReadPackage(data, bytes.size() - 1, package)
                                      : ProceduralKit::ReadBlob(data, bytes.size() - 1, blob))
            << seed;
    }
    for (const std::filesystem::path& seed : Seeds("BundleCacheRecord"))
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tamso-cache-seed";
        std::filesystem::create_directories(folder);
        // The reader is given a folder, so the seed is copied into a temporary one under the name
        // __info. Overwriting lets it replace a copy that a halted run left behind.
        std::filesystem::copy_file(seed, folder / "__info", std::filesystem::copy_options::overwrite_existing);
        int32_t time = 0;
        BundleMemberNames names;
        EXPECT_TRUE(ReadBundleFolderInfo(folder.string(), &time, &names)) << seed;
        EXPECT_FALSE(names.empty()) << seed;
        std::filesystem::remove_all(folder);
    }
}

TEST(FuzzSeeds, TheBundleSeedsOpenAsSerializedFilesAfterTheirControlByte)
{
    size_t objects = 0;
    for (const std::filesystem::path& seed : Seeds("SerializedFileReader"))
    {
        std::string bytes = ReadSeed(seed);
        // Stepping one past begin() below needs at least one character.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], '\0') << seed;
        std::vector<uint8_t> file(bytes.begin() + 1, bytes.end());
        uint8_t* block = file.data();
        SerializedFile serialized;
        EXPECT_TRUE(serialized.InitializeMemoryBlocks(&block, file.size(), 0, kNoTransferOptions)) << seed;
        objects += serialized.GetObjects().size();
    }
    // The total is checked rather than each seed, so a file without objects is allowed as long as
    // another has some.
    EXPECT_GT(objects, 0u);
}

TEST(FuzzSeeds, TheShaderSeedsParseWithoutErrors)
{
    const int gles2Renderer = 8;
    size_t subShaders = 0;
    for (const std::filesystem::path& seed : Seeds("ShaderScript"))
    {
        const std::string text = ReadSeed(seed);
        ShaderErrors errors;
        ShaderScript::ParserOwned<ShaderScript::ParserShader> shader = ShaderScript::ParseShaderText(text.data(), text.size(), gles2Renderer, errors);
        // The message takes the first error only if there is one, since begin() of an empty list
        // must not be dereferenced.
        ASSERT_NE(shader, nullptr) << seed << ": " << (errors.IsEmpty() ? "" : errors.GetErrors().begin()->message.c_str());
        EXPECT_FALSE(errors.HasErrors()) << seed;
        subShaders += shader->subShaders.size();
    }
    EXPECT_GT(subShaders, 0u);
}

// The mesh seeds read whole after their control byte (0 plain, 0x08 compressed at level 2), with
// their vertices, indices, bone weights and blend shapes.
TEST(FuzzSeeds, TheMeshSeedsReadWholeWithoutAnError)
{
    std::set<int> compressions;
    for (const std::filesystem::path& seed : Seeds("MeshReader"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_GT(bytes.size(), 1u);
        // Both allowed control bytes have their low three bits clear: 0x08 & 0x07 is 0, while 0x09
        // would give 1 and fail.
        EXPECT_EQ(bytes[0] & 0x07, 0) << seed;
        const std::vector<uint8_t> stored(bytes.begin() + 1, bytes.end());
        Mesh mesh(kMemBaseObject, kCreateObjectDefault);
        // Capturing starts before the read, so that whatever the reader logs ends up in the text
        // that is expected to be empty.
        LogCapture capture;
        // Equality with the stored size shows that the reader used up every byte; a changed layout
        // that stopped short or ran on would give another number, even if the mesh looked usable.
        EXPECT_EQ(ReadObject(mesh, stored), stored.size()) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        EXPECT_GT(mesh.GetVertexCount(), 0u) << seed;
        EXPECT_GT(mesh.GetTotalIndexCount(), 0u) << seed;
        EXPECT_FALSE(mesh.GetBoneWeights().empty()) << seed;
        EXPECT_FALSE(mesh.GetBlendShapeData().IsEmpty()) << seed;
        compressions.insert(mesh.GetMeshCompression());
    }
    // The levels come from the meshes as read, not from the control bytes, so both forms are shown
    // to reach the object.
    EXPECT_EQ(compressions, (std::set<int>{0, 2}));
}

// The clip seeds read whole without an error: plain and compressed rotations, and one with a
// muscle clip the clip keeps.
TEST(FuzzSeeds, TheAnimatorControllerSeedsReadWholeWithTheirBlocksAndNames)
{
    for (const std::filesystem::path& seed : Seeds("AnimatorController"))
    {
        const std::string bytes = ReadSeed(seed);
        const std::vector<uint8_t> stored(bytes.begin(), bytes.end());
        AnimatorController controller(kMemBaseObject, kCreateObjectDefault);
        LogCapture capture;
        EXPECT_EQ(ReadObject(controller, stored), stored.size()) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        ASSERT_NE(controller.GetAsset(), nullptr) << seed;
        EXPECT_NE(controller.GetAsset()->m_LayerCount, 0u) << seed;
        // Each seed must map the id 9 to this name, so a seed made anew has to keep that pair.
        EXPECT_EQ(std::string(controller.StringFromID(9).c_str()), "Upper") << seed;
        // Writing back catches what the size check cannot: a value that was read but altered or
        // dropped on its way through the object.
        EXPECT_EQ(WriteObject(controller), stored) << seed;
    }
}

TEST(FuzzSeeds, TheAnimationClipSeedsReadWholeWithoutAnError)
{
    std::set<bool> compressed;
    int muscleClips = 0;
    for (const std::filesystem::path& seed : Seeds("AnimationClip"))
    {
        const std::string bytes = ReadSeed(seed);
        const std::vector<uint8_t> stored(bytes.begin(), bytes.end());
        AnimationClip clip(kMemBaseObject, kCreateObjectDefault);
        LogCapture capture;
        EXPECT_EQ(ReadObject(clip, stored), stored.size()) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        EXPECT_FALSE(clip.GetRotationCurves().empty()) << seed;
        EXPECT_TRUE(clip.HasEvents()) << seed;
        compressed.insert(clip.GetCompressed());
        // The comparison adds 1 or 0, so this counts the seeds whose clip kept its muscle clip.
        muscleClips += clip.GetMuscleClip() != nullptr;
    }
    EXPECT_EQ(compressed, (std::set<bool>{false, true}));
    // An exact count: another seed with a muscle clip means raising it.
    EXPECT_EQ(muscleClips, 1);
}

TEST(FuzzSeeds, TheTerrainSeedReadsWholeWithItsHeightmapAndTreesAndWritesBackItsOwnBytes)
{
    for (const std::filesystem::path& seed : Seeds("TerrainData"))
    {
        const std::string bytes = ReadSeed(seed);
        const std::vector<uint8_t> stored(bytes.begin(), bytes.end());
        TerrainData terrainData(kMemBaseObject, kCreateObjectDefault);
        LogCapture capture;
        EXPECT_EQ(ReadObject(terrainData, stored), stored.size()) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        // The sizes here and below are those of the stored terrain, and every file in the folder
        // must match them.
        EXPECT_EQ(terrainData.GetHeightmap().GetWidth(), 33) << seed;
        EXPECT_EQ(terrainData.GetTreeDatabase().GetInstances().size(), 2u) << seed;
        EXPECT_EQ(terrainData.GetDetailDatabase().GetPatches().size(), 1u) << seed;
        EXPECT_EQ(WriteObject(terrainData), stored) << seed;
    }
}

// The particle system seeds read whole after their control byte, the first key array of one
// from the fuzzer's resource image (64 bytes of i * 13).
TEST(FuzzSeeds, TheParticleSystemSeedsReadWholeWithoutAnError)
{
    // The inner block closes the stream, and so flushes the 64 bytes, before ResourceImage opens
    // the same path.
    const std::string imagePath = testing::TempDir() + "particle_seed_image.resS";
    {
        std::ofstream file(imagePath, std::ios::binary);
        // The cast keeps the low eight bits: 19 * 13 is 247, and 20 * 13 is 260, which is stored
        // as 4.
        for (int i = 0; i < 64; ++i)
            file.put(static_cast<char>(i * 13));
    }
    ResourceImage image(imagePath.c_str(), false);
    std::set<bool> fromImage;
    for (const std::filesystem::path& seed : Seeds("ParticleSystem"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_FALSE(bytes.empty()) << seed;
        // The lowest bit of the control byte says whether the key array comes from the image or
        // from the stored bytes.
        const bool keysInImage = (bytes[0] & 1) != 0;
        const std::vector<uint8_t> stored(bytes.begin() + 1, bytes.end());
        ParticleSystem system(kMemBaseObject, kCreateObjectDefault);
        LogCapture capture;
        // The same total is expected either way: keys taken from the image are not part of the
        // stored bytes and do not count towards it.
        EXPECT_EQ(ReadBytesWith(stored,
                                [&](StreamedBinaryRead& transfer) {
                                    if (keysInImage)
                                    {
                                        ResourceImageGroup group;
                                        // The image is shared by all seeds and outlives each read.
                                        // It has to be in place before TransferRead, during which
                                        // the keys are fetched.
                                        group.images[kResourceImageStreamed] = &image;
                                        transfer.GetCachedReader().SetResourceImageGroup(group);
                                        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
                                    }
                                    system.TransferRead(transfer);
                                }),
                  stored.size())
            << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        if (keysInImage)
        {
            EXPECT_EQ(system.GetInitialModule().startLifetime.maxCurve.GetKeyCount(), 2) << seed;
        }
        fromImage.insert(keysInImage);
    }
    EXPECT_EQ(fromImage, (std::set<bool>{false, true}));
    std::remove(imagePath.c_str());
}

// The texture seeds read whole after their control byte, keeping their pixels.
TEST(FuzzSeeds, TheTextureSeedsReadWholeWithTheirPixels)
{
    for (const std::filesystem::path& seed : Seeds("TextureReader"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_GT(bytes.size(), 1u);
        EXPECT_EQ(bytes[0], 0) << seed;
        const std::vector<uint8_t> stored(bytes.begin() + 1, bytes.end());
        Texture2D texture(kMemBaseObject, kCreateObjectDefault);
        LogCapture capture;
        EXPECT_EQ(ReadObject(texture, stored), stored.size()) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
        EXPECT_NE(texture.GetRawImageData(), nullptr) << seed;
    }
}

// The resource seeds read whole after their control byte: a volume with its pixels, a sprite
// whose indices name its vertices and a compute shader with runtime data for its kernel.
TEST(FuzzSeeds, TheResourceSeedsReadWholeAndKeepTheirData)
{
    std::set<int> kinds;
    for (const std::filesystem::path& seed : Seeds("ResourceReader"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_GT(bytes.size(), 1u);
        const std::vector<uint8_t> stored(bytes.begin() + 1, bytes.end());
        kinds.insert(bytes[0]);
        LogCapture capture;
        switch (bytes[0])
        {
            case 0:
            {
                Texture3D texture(kMemBaseObject, kCreateObjectDefault);
                EXPECT_EQ(ReadObject(texture, stored), stored.size()) << seed;
                EXPECT_NE(texture.GetImageData(), nullptr) << seed;
                EXPECT_EQ(WriteObject(texture), stored) << seed;
                break;
            }
            case 1:
            {
                Sprite sprite(kMemBaseObject, kCreateObjectDefault);
                EXPECT_EQ(ReadObject(sprite, stored), stored.size()) << seed;
                // The indices are looked at after waking, and the write that follows must still
                // give the stored bytes, so waking must leave the stored form unchanged.
                sprite.AwakeAfterLoad(kDefaultAwakeFromLoad);
                EXPECT_FALSE(sprite.GetRenderData().indices.empty()) << seed;
                EXPECT_EQ(WriteObject(sprite), stored) << seed;
                break;
            }
            // Takes every control byte other than 0 and 1; the set compared after the loop turns
            // away a seed with, say, 3.
            default:
            {
                ComputeShader shader(kMemBaseObject, kCreateObjectDefault);
                EXPECT_EQ(ReadObject(shader, stored), stored.size()) << seed;
                shader.AwakeAfterLoad(kDefaultAwakeFromLoad);
                EXPECT_EQ(shader.GetKernelCount(), 1) << seed;
                EXPECT_EQ(WriteObject(shader), stored) << seed;
                break;
            }
        }
        EXPECT_EQ(capture.Text(), "") << seed;
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

// The web stream seeds unpack whole, both signatures, with their two members.
TEST(FuzzSeeds, TheWebStreamSeedsUnpackWithEveryMember)
{
    std::set<bool> signatures;
    for (const std::filesystem::path& seed : Seeds("WebStream"))
    {
        const std::string bytes = ReadSeed(seed);
        WebStream* stream = WebStream::Create(nullptr, 0, 0);
        stream->AppendData(bytes.data(), bytes.size(), true);
        // The checks below need the finished result, so decoding must have ended before the error
        // and the member count are asked for.
        stream->WaitUntilDecoded();
        EXPECT_FALSE(stream->HasError()) << seed << ": " << stream->GetError().c_str();
        EXPECT_EQ(stream->GetLevelsReady(), 2) << seed;
        ASSERT_NE(stream->GetFileStream(), nullptr) << seed;
        EXPECT_EQ(stream->GetFileStream()->GetEntries().size(), 2u) << seed;
        // The header's compressed flag tells the two signatures apart, and both must turn up among
        // the seeds.
        signatures.insert(stream->GetHeader().compressed);
        stream->Release();
    }
    EXPECT_EQ(signatures, (std::set<bool>{false, true}));
}

TEST(FuzzSeeds, TheNavigationSeedsLoadWithTiles)
{
    for (const std::filesystem::path& seed : Seeds("NavMeshTileSet"))
    {
        const std::string bytes = ReadSeed(seed);
        // A vector of 32-bit words gives the data four-byte alignment, which a string does not
        // promise. The count rounds up: 10 bytes need (10 + 3) / 4 = 3 words, the last two bytes
        // staying zero. The true byte size is what gets passed on.
        std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
        std::memcpy(aligned.data(), bytes.data(), bytes.size());
        TiledNavMesh mesh;
        LogCapture capture;
        // The whole status is compared, so a further bit set beside this one fails too.
        EXPECT_EQ(mesh.LoadTileSet(reinterpret_cast<const uint8_t*>(aligned.data()), bytes.size()), 0x40000000u) << seed;
        EXPECT_GT(mesh.GetTileCount(), 0) << seed;
        EXPECT_EQ(capture.Text(), "") << seed;
    }
}

// Damaged sets that once sent a query round without end: a straight path whose funnel restarted
// where it stood, a nearest search whose box covered every cell there is.
TEST(FuzzFinds, TheNavigationSetsThatOnceHungAreAnsweredToTheEnd)
{
    for (const std::filesystem::path& found : Seeds("NavMeshTileSet", "Found"))
    {
        const std::string bytes = ReadSeed(found);
        std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
        std::memcpy(aligned.data(), bytes.data(), bytes.size());
        LogCapture capture;
        // Returning at all is part of the check, since an endless query would keep the test from
        // finishing.
        NavMeshFuzzing::ExerciseTileSet(reinterpret_cast<const uint8_t*>(aligned.data()), bytes.size());
        // The damage must also be noticed and logged, so a set that came to be accepted quietly
        // would fail.
        EXPECT_NE(capture.Text().find("Navigation mesh data is damaged"), std::string::npos) << found;
    }
}

// One seed per reader of the network kit's fuzz target, each taken whole.
TEST(FuzzSeeds, TheNetworkKitSeedsAreAcceptedByEveryReader)
{
    std::set<int> kinds;
    for (const std::filesystem::path& seed : Seeds("NetKitPacket"))
    {
        const std::string bytes = ReadSeed(seed);
        ASSERT_FALSE(bytes.empty()) << seed;
        // The first byte is handed over with the rest here, as it names the kind of packet to the
        // exercise itself.
        EXPECT_TRUE(NetKitPacketFuzzing::Exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << seed;
        kinds.insert(static_cast<uint8_t>(bytes[0]));
    }
    // Kinds are counted once however many seeds share them, so a second seed of one kind cannot
    // stand in for another.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(NetKitPacketFuzzing::kPacketKindCount));
}
}
