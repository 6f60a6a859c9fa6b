/*
 * Builds one assets file from the pictures and sounds in the generated folder, loads it back
 * through the persistent manager and checks the textures and clips that come out. The fixture puts
 * an audio manager into the manager context before anything is read, and the reading helper
 * records the objects it returns so that the tear-down can destroy them. The test lists the files,
 * parses a description made from them, writes the bundle and makes its folder the current
 * directory before it reads. Pixel and sample checks follow, and a search of the captured log
 * comes last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// The generator's output of the build, named by the description as "Generated/...": every
// picture and sound goes into one assets file, which is read back onto a Mesa device with an
// audio manager that loads the clips.
class GeneratedAssetsTest : public MesaDeviceFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the audio manager exists only
        // while the device does.
        MesaDeviceFixture::SetUp();
        m_Audio = static_cast<AudioManager*>(Object::Produce(ClassID(AudioManager), 0, kMemBaseObject, kCreateObjectDefault));
        m_Audio->Reset();
        SetManagerPtrInContext(kAudioManagerSlot, m_Audio);
        m_Audio->AwakeAfterLoad(kDidLoadFromDisk);
    }
    void TearDown() override
    {
        // The loaded objects go first, while the audio manager and the device they were loaded
        // with still exist.
        for (Object* object : m_Read)
            DestroyAndDeleteObject(object);
        // The slot is cleared before the delete, so the context never holds a pointer to a deleted
        // manager.
        SetManagerPtrInContext(kAudioManagerSlot, nullptr);
        DeleteObject(m_Audio);
        ReleaseErrorShader();
        SetCurrentDirectory("");
        MesaDeviceFixture::TearDown();
    }

    // The generated files of the folder, as "Generated/<folder>/<name>".
    static std::vector<std::string> Generated(const char* folder)
    {
        std::vector<std::string> paths;
        // This form of the iterator throws when the folder does not exist, which fails the test.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAMSO_GENERATED_DIR) / folder))
            paths.push_back(std::string("Generated/") + folder + "/" + entry.path().filename().string());
        // The iterator gives the entries in no fixed order. Sorting them keeps the description,
        // and so the order of the objects in the file, the same from run to run.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Every object of the file by its name.
    template<class T>
    std::map<std::string, T*> ReadAll(const char* file)
    {
        std::map<std::string, T*> objects;
        PersistentManager& manager = *GetPersistentManager();
        dynamic_array<int> pathIDs(kMemTempAlloc);
        // The lock covers only the listing of the IDs; the objects are loaded after it is
        // released. If the file cannot be opened the list stays empty and so does the returned
        // map.
        manager.Lock();
        if (SerializedFile* serialized = manager.GetSerializedFile(file))
            serialized->GetAllFileIDs(pathIDs);
        manager.Unlock();
        for (const int pathID : pathIDs)
        {
            // The file holds textures and clips together, so an object of another type gives null
            // here and is skipped. It is recorded in m_Read only once ReadAll runs for its own
            // type.
            if (T* object = dynamic_cast<T*>(PPtrToObject(manager.GetInstanceIDFromPathAndFileID(file, pathID))))
            {
                // An object read twice is recorded once, or TearDown would destroy it twice.
                if (std::find(m_Read.begin(), m_Read.end(), object) == m_Read.end())
                    m_Read.push_back(object);
                // Of two objects with one name the later replaces the earlier, which leaves the
                // map smaller than the number of files; the size checks in the test catch that.
                objects[object->GetName()] = object;
            }
        }
        return objects;
    }

    AudioManager* m_Audio = nullptr;
    std::vector<Object*> m_Read;
};

TEST_F(GeneratedAssetsTest, TheGeneratedPicturesAndSoundsBuildIntoTexturesAndClipsThatLoad)
{
    const std::vector<std::string> images = Generated("Images");
    const std::vector<std::string> sounds = Generated("Sounds");
    // With no files the size comparisons below would hold as 0 == 0, so an empty folder stops the
    // test here.
    ASSERT_FALSE(images.empty());
    ASSERT_FALSE(sounds.empty());
    std::string text = "file sharedassets61.assets\n";
    for (const std::string& image : images)
        text += "  texture2d " + image + "\n";
    for (const std::string& sound : sounds)
        text += "  audioclip " + sound + "\n";
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
    // Nothing lies in the source folder: every path is found in the generated one.
    TemporaryFolder sources;
    TemporaryFolder folder;
    description.sourceFolder = sources.Path().c_str();
    description.generatedFolder = TAMSO_GENERATED_DIR;
    // Capturing starts before the bundle is written, so messages from both building and loading
    // are there for the last check.
    LogCapture capture;
    ASSERT_TRUE(WriteBundle(description, folder.Path())) << capture.Text();
    // ReadAll names the file without a folder, so the current directory must be the bundle's
    // before the first read.
    SetCurrentDirectory(folder.Path());

    const std::map<std::string, Texture2D*> textures = ReadAll<Texture2D>("sharedassets61.assets");
    EXPECT_EQ(textures.size(), images.size());
    for (const char* name : {"Wall", "Floor", "Ball", "Hole", "Goal", "Splash", "PanelFall", "PanelLevelDone", "PanelPlay",
                             "PanelGameDone", "PanelEnd", "MenuBackground", "ButtonContinue", "ButtonPlayNext", "Page01", "Page24"})
        EXPECT_EQ(textures.count(name), 1u) << name;
    for (const auto& [name, texture] : textures)
    {
        EXPECT_TRUE(texture->IsUploaded()) << name;
        const int largest = name == "Splash" ? 480 : 256;
        EXPECT_LE(texture->GetPixelWidth(), largest) << name;
        EXPECT_LE(texture->GetPixelHeight(), largest) << name;
    }
    // The name checks above let the test go on after a miss, but at() throws for a missing key, so
    // the name is asserted again.
    ASSERT_EQ(textures.count("Splash"), 1u);
    EXPECT_EQ(textures.at("Splash")->GetPixelWidth(), 320);
    EXPECT_EQ(textures.at("Splash")->GetPixelHeight(), 480);
    // A hole is round: its corners are clear, its middle is not.
    ASSERT_EQ(textures.count("Hole"), 1u);
    EXPECT_LT(textures.at("Hole")->GetPixel(0, 0, 0).a, 0.01f);
    EXPECT_GT(textures.at("Hole")->GetPixel(0, 32, 32).a, 0.99f);

    const std::map<std::string, AudioClip*> clips = ReadAll<AudioClip>("sharedassets61.assets");
    EXPECT_EQ(clips.size(), sounds.size());
    for (const char* name : {"Trigger", "Impact", "Lift", "Roll"})
    {
        ASSERT_EQ(clips.count(name), 1u) << name;
        AudioClip& clip = *clips.at(name);
        ASSERT_NE(clip.GetSound(), nullptr) << name << capture.Text();
        EXPECT_EQ(clip.GetChannelCount(), 1) << name;
        EXPECT_GT(clip.GetLength(), 0.1f) << name;
        std::vector<float> samples(clip.GetSampleCount());
        clip.GetData(samples.data(), static_cast<int>(samples.size()), 0);
        // The loudest sample tells a clip with sound from a silent one, and shows that no sample
        // leaves the range from -1 to 1.
        float loudest = 0.0f;
        for (const float sample : samples)
            loudest = std::max(loudest, std::fabs(sample));
        EXPECT_GT(loudest, 0.1f) << name;
        EXPECT_LE(loudest, 1.0f) << name;
    }

    // The roll loops from 0.9 s back to 0.2 s: the samples on both sides of the jump match.
    AudioClip& roll = *clips.at("Roll");
    EXPECT_GT(roll.GetLength(), 0.9f);
    const int rate = roll.GetFrequency();
    std::vector<float> samples(roll.GetSampleCount());
    roll.GetData(samples.data(), static_cast<int>(samples.size()), 0);
    // Times turn into sample indices by rounding, since a product such as 0.2 * rate can fall just
    // below the whole number. At a rate of 44100 the indices would be 8820 and 39690.
    const int loopStart = static_cast<int>(std::lround(0.2 * rate));
    const int loopEnd = static_cast<int>(std::lround(0.9 * rate));
    ASSERT_LT(loopEnd + 1, static_cast<int>(samples.size()));
    // Comparing neighbours as well as the two end points shows that the wave goes on with the same
    // slope, not just the same value.
    for (int offset = -2; offset <= 2; ++offset)
        EXPECT_NEAR(samples[loopEnd + offset], samples[loopStart + offset], 1e-4f) << offset;
    // The missing first letter lets the search find both "Error" and "error".
    EXPECT_FALSE(capture.Contains("rror")) << capture.Text();
}
}
