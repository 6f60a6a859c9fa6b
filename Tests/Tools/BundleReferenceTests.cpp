/*
 * Checks that the bundle writer turns names in a textual description into references the runtime
 * can load again. A test puts source assets into one temporary folder and passes a description to
 * a fixture helper, which writes the bundle into a second folder and makes that the current
 * directory. Objects are then read back by file name and path ID, and references are compared by
 * instance ID. The refusal tests look for a message in the parser's error or in the captured log.
 * Tear-down destroys the recorded objects from back to front, so the order of recording matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BundleWriter.h"
#include "Tools/NavMeshTiles/NavigationMap.h"

namespace
{
// A WAV file of ten silent 16-bit mono frames.
std::string SilentWav()
{
    // The header is full of zero bytes, so its length of 44 is passed explicitly; without it the
    // string would end after "RIFF". It declares PCM, one channel, 44100 frames a second (44 AC),
    // 88200 bytes a second, 2 bytes a frame and 16 bits a sample. The data size 0x14 is 20 bytes,
    // ten frames of two, and has to match the bytes appended next.
    std::string bytes("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data\x14\0\0\0", 44);
    bytes.append(20, '\0');
    // The RIFF size leaves out its own field and the four letters before it: 44 + 20 - 8 = 56. The
    // loop stores it in bytes 4 to 7, lowest byte first as the format demands, which gives 56, 0,
    // 0, 0.
    const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>(riffSize >> (8 * i));
    return bytes;
}

// Bundles whose files refer to each other, written into a folder of their own and read back
// through the persistent manager. Each test uses file names no other test writes: the manager
// keeps the files it has read.
class BundleReferenceTest : public MesaDeviceFixture
{
protected:
    // Runs before each test, so every test finds the same three sources: Tile.png, Tone.wav and
    // Solid.shader. A failed ASSERT here makes the framework skip the test body but still run
    // TearDown.
    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        // The engine's start-up finishes the message tables that loading game objects uses.
        ASSERT_TRUE(InitializeEngineGraphics());
        ImageBuffer picture(2, 1, kTexFormatRGBA32);
        // Two pixels of four bytes each make the 8 bytes, so colour and alpha are all 200.
        std::memset(picture.GetRowPtr(0), 200, 8);
        ASSERT_TRUE(EncodeImageToPNGFile(picture, AppendPathName(m_Sources.Path().c_str(), "Tile.png").c_str()));
        m_Sources.Write("Tone.wav", SilentWav());
        m_Sources.Write("Solid.shader", "Shader \"Game/Solid\" { SubShader { Pass { } } }");
    }
    // The assets read go with the device; game objects and their components stay loaded.
    void TearDown() override
    {
        // Runs from back to front, so what was read last goes first and what Keep put at the front
        // goes last. An asset therefore outlives the object that loaded it. The list also holds
        // components and managers, since Read leaves out game objects only.
        for (auto object = m_Read.rbegin(); object != m_Read.rend(); ++object)
            DestroyAndDeleteObject(*object);
        ReleaseErrorShader();
        SetCurrentDirectory("");
        // Comes last because the recorded textures, shaders and materials belong to the device
        // that the base fixture takes down.
        MesaDeviceFixture::TearDown();
    }

    // Parses the description, writes the bundle and returns whether writing worked. A parse error
    // is already a test failure here, so a caller that expects false is testing a fault found
    // while writing; descriptions that may fail in the parser go through ExpectRefused.
    bool Write(const std::string& text)
    {
        BundleDescription description;
        EngineString error;
        EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error;
        description.sourceFolder = m_Sources.Path().c_str();
        const bool written = WriteBundle(description, m_Folder.Path());
        // The tests name bundle files without a folder, so the bundle's folder has to be the
        // current directory when the manager looks them up. This happens after a failed write too.
        SetCurrentDirectory(m_Folder.Path());
        return written;
    }

    // The path IDs of the file's objects of the class, in order.
    static std::vector<int> PathIDsOf(const char* file, int classID)
    {
        std::vector<int> found;
        PersistentManager& manager = *GetPersistentManager();
        // The manager stays locked while the serialized file is in use, since the pointer belongs
        // to the manager. Nothing returns between Lock and Unlock; an early return added here
        // would leave the manager locked.
        manager.Lock();
        // A file the manager cannot supply gives an empty list rather than a failure, so callers
        // check the size or use ReadFirst, which turns an empty list into null.
        if (SerializedFile* serialized = manager.GetSerializedFile(file))
        {
            dynamic_array<int> pathIDs(kMemTempAlloc);
            serialized->GetAllFileIDs(pathIDs);
            for (const int pathID : pathIDs)
            {
                if (serialized->GetClassID(pathID) == classID)
                    found.push_back(pathID);
            }
        }
        manager.Unlock();
        return found;
    }

    // Lists the path names of the files that this one refers to, in the order of its reference
    // table. The result is empty both for a file without references and for one the manager does
    // not supply.
    static std::vector<std::string> ExternalFiles(const char* file)
    {
        std::vector<std::string> names;
        PersistentManager& manager = *GetPersistentManager();
        manager.Lock();
        if (SerializedFile* serialized = manager.GetSerializedFile(file))
        {
            for (size_t i = 0; i < serialized->GetExternalRefCount(); ++i)
                names.push_back(serialized->GetExternalRef(i).pathName.c_str());
        }
        manager.Unlock();
        return names;
    }

    // Maps a file and path ID to the runtime's instance ID. Comparing these IDs shows that a
    // reference points to the right object without relying on names, which a texture and a
    // material may share.
    static int InstanceIDOf(const char* file, int pathID) { return GetPersistentManager()->GetInstanceIDFromPathAndFileID(file, pathID); }

    template<class T>
    T* Read(const char* file, int pathID)
    {
        // The object is null when nothing loads under the ID, and also when its class is not T, so
        // a single null check in a test covers both.
        T* const object = dynamic_cast<T*>(PPtrToObject(InstanceIDOf(file, pathID)));
        // Records the object for TearDown, once only: reading it twice, or after Keep has recorded
        // it, must not lead to it being destroyed twice. Game objects are left out.
        if (object != nullptr && !std::is_same_v<T, Tamso::GameObject> &&
            std::find(m_Read.begin(), m_Read.end(), object) == m_Read.end())
            m_Read.push_back(object);
        return object;
    }

    // A description that parsing or writing refuses with the error.
    void ExpectRefused(const char* text, const char* error)
    {
        // Adds the description to each failure message below, because the tables of cases all call
        // this helper from one line.
        SCOPED_TRACE(text);
        BundleDescription description;
        EngineString fault;
        // A fault may show up in the parser or only in the writer, and the caller need not know
        // which. If parsing fails, its error must contain the expected text and nothing is
        // written; otherwise writing must fail and log that text. Both checks look for a part of
        // the message, so a case can give just its telling piece.
        if (!ParseBundleDescription(text, description, fault))
        {
            EXPECT_NE(std::string(fault.c_str()).find(error), std::string::npos) << fault.c_str();
            return;
        }
        description.sourceFolder = m_Sources.Path().c_str();
        // Starts only after parsing, so the text has to come from the writing step.
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(description, m_Folder.Path()));
        EXPECT_TRUE(capture.Contains(error)) << capture.Text();
    }

    // Keeps an asset that a read object loaded, to be destroyed with the others.
    void Keep(Object* object) { m_Read.insert(m_Read.begin(), object); }

    template<class T>
    T* ReadFirst(const char* file)
    {
        // Takes the lowest entry of the file's own order, which is enough where a test describes
        // one object of the class.
        const std::vector<int> pathIDs = PathIDsOf(file, T::kClassID);
        return pathIDs.empty() ? nullptr : Read<T>(file, pathIDs.front());
    }

    TemporaryFolder m_Sources;
    TemporaryFolder m_Folder;
    // Objects for TearDown to destroy. The list is not owned by the tests' local variables, so
    // objects recorded before a failed ASSERT are destroyed as well.
    std::vector<Object*> m_Read;
};

TEST_F(BundleReferenceTest, ASceneRefersToTheAssetsAndPrefabsOfAnAssetsFileDescribedAfterIt)
{
    // The level comes first and names objects of a file described further down, so names can only
    // be resolved once the whole description is known. Tile is both a texture and a material here:
    // the class a field expects decides which is meant, the texture for m_Texture and the material
    // for the materials line.
    ASSERT_TRUE(Write("file level31\n"
                      "  gameobject Splash\n"
                      "  component GUITexture\n"
                      "  value m_Texture sharedassets31.assets/Tile\n"
                      "  value m_Color 1 1 1 0.5\n"
                      "  gameobject Speaker\n"
                      "  component AudioSource\n"
                      "  value m_audioClip sharedassets31.assets/Tone\n"
                      "  value m_Volume 0.25\n"
                      "  gameobject Crate\n"
                      "  component MeshRenderer\n"
                      "  materials Arial.ttf sharedassets31.assets/Tile\n"
                      "file sharedassets31.assets\n"
                      "  audioclip Tone.wav\n"
                      "  texture2d Tile.png\n"
                      "  shader Solid.shader\n"
                      "  material Tile\n"
                      "  shadername Game/Solid\n"
                      "  texture _MainTex Tile\n"
                      "  gameobject Wall\n"
                      "  tag Finish\n"
                      "  component BoxCollider\n"
                      "  value m_Size 1 2 1\n"
                      "  gameobject Wall Cap\n"
                      "  parent Wall\n"));
    // The built-in resource file comes first in the table although the description mentions
    // sharedassets31.assets before Arial.ttf. The assets file refers only to objects of its own,
    // so its table is empty.
    EXPECT_EQ(ExternalFiles("level31"),
              (std::vector<std::string>{BuiltinResourceManager::kResourceFile, "sharedassets31.assets"}));
    EXPECT_TRUE(ExternalFiles("sharedassets31.assets").empty());

    const std::vector<int> textures = PathIDsOf("sharedassets31.assets", ClassID(Texture2D));
    const std::vector<int> clips = PathIDsOf("sharedassets31.assets", ClassID(AudioClip));
    const std::vector<int> materials = PathIDsOf("sharedassets31.assets", ClassID(Material));
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(materials.size(), 1u);

    GUITexture* const splash = ReadFirst<GUITexture>("level31");
    ASSERT_NE(splash, nullptr);
    Texture* const tile = splash->GetTexture();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetInstanceID(), InstanceIDOf("sharedassets31.assets", textures[0]));
    // The texture was loaded through the component and not through Read, so it has to be recorded
    // by hand.
    Keep(tile);
    EXPECT_STREQ(tile->GetName(), "Tile");
    EXPECT_EQ(splash->GetColor(), ColorRGBAf(1, 1, 1, 0.5f));

    AudioSource* const speaker = ReadFirst<AudioSource>("level31");
    ASSERT_NE(speaker, nullptr);
    ASSERT_NE(speaker->GetAudioClip(), nullptr);
    EXPECT_EQ(speaker->GetAudioClip()->GetInstanceID(), InstanceIDOf("sharedassets31.assets", clips[0]));
    Keep(speaker->GetAudioClip());

    // The built-in font's material, and the material of the other file, by identity.
    BuiltinResourceManager table;
    // The local ID of the font's material is looked up in the registered table by class and name,
    // because other resources may carry the same name. It stays 0 if there is no match, which the
    // ASSERT below catches.
    RegisterBuiltinResources(table);
    int fontMaterialID = 0;
    for (const BuiltinResourceManager::Resource& resource : table.GetResources())
    {
        if (resource.classID == ClassID(Material) && std::string(resource.name) == "Arial.ttf")
            fontMaterialID = resource.localID;
    }
    ASSERT_NE(fontMaterialID, 0);
    MeshRenderer* const renderer = ReadFirst<MeshRenderer>("level31");
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(),
              GetPersistentManager()->GetInstanceIDFromPathAndFileID(BuiltinResourceManager::kResourceFile, fontMaterialID));
    EXPECT_EQ(renderer->GetMaterial(1).GetInstanceID(), InstanceIDOf("sharedassets31.assets", materials[0]));
    Tamso::Material* const material = renderer->GetMaterial(1);
    ASSERT_NE(material, nullptr);
    Keep(material);
    // Has to follow the line that keeps the material, so that the shader ends up in front of it
    // and is destroyed after it.
    Keep(material->GetShader());
    FastPropertyName mainTexture;
    mainTexture.Init("_MainTex");
    // Comparing pointers shows that the material and the GUITexture of the other file share one
    // loaded texture.
    EXPECT_EQ(material->GetTexture(mainTexture.index), tile);

    // The prefab: a root game object of the assets file with its components, tag and children,
    // which counts as inactive once loaded from its file.
    const std::vector<int> gameObjects = PathIDsOf("sharedassets31.assets", ClassID(GameObject));
    // Path IDs follow the description here, so the first is Wall and the second Wall Cap.
    ASSERT_EQ(gameObjects.size(), 2u);
    Tamso::GameObject* const wall = Read<Tamso::GameObject>("sharedassets31.assets", gameObjects[0]);
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(wall->GetName(), "Wall");
    EXPECT_EQ(wall->GetTag(), StringToTag("Finish"));
    EXPECT_FALSE(wall->IsActive());
    // The cast needs no check of its own because the query matches the exact class; a missing
    // component gives null, which the next line catches.
    BoxCollider* const box = static_cast<BoxCollider*>(wall->QueryComponentExactType(ClassID(BoxCollider)));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), Vector3f(1, 2, 1));
    Tamso::GameObject* const cap = Read<Tamso::GameObject>("sharedassets31.assets", gameObjects[1]);
    ASSERT_NE(cap, nullptr);
    // The parent line links the transforms of the two game objects, so the hierarchy is checked
    // there and not on the game objects.
    EXPECT_EQ(cap->GetTransform()->GetParent(), wall->GetTransform());
}

TEST_F(BundleReferenceTest, ANewTagBecomesAUserTagAndTheBuildSettingsTakeTheMouseEventsFlag)
{
    ASSERT_TRUE(Write("file level32\n"
                      "  manager BuildSettings\n"
                      "  setting usesOnMouseEvents 0\n"
                      "  gameobject Marker\n"
                      "  tag bundleReferenceTag\n"
                      "  gameobject Other\n"
                      "  tag bundleReferenceTag\n"));
    // Asked before any object is read back, so writing the bundle must already have registered the
    // tag.
    const int tag = StringToTag("bundleReferenceTag");
    ASSERT_GE(tag, kFirstUserTag);
    EXPECT_EQ(TagToString(tag), "bundleReferenceTag");
    const std::vector<EngineString> userTags = GetUserTagNames();
    // Two game objects use the tag, but it must be registered just once.
    EXPECT_EQ(std::count(userTags.begin(), userTags.end(), EngineString("bundleReferenceTag")), 1);
    Tamso::GameObject* const marker = ReadFirst<Tamso::GameObject>("level32");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetTag(), tag);
    BuildSettings* const settings = ReadFirst<BuildSettings>("level32");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->usesOnMouseEvents);
}

TEST_F(BundleReferenceTest, FieldsOfPartsAComponentOwnsElsewhereTakeNumbersAndReferences)
{
    // The dotted names reach into modules of the particle system, and plane0 is the first entry of
    // the planes array. The last value is a packed colour: 4278190335 is 0xFF0000FF, whose bytes
    // from the lowest up are 255, 0, 0, 255, so red and alpha are full.
    ASSERT_TRUE(Write("file level43\n"
                      "  gameobject Floor\n"
                      "  gameobject Sparks\n"
                      "  component ParticleSystem\n"
                      "  value CollisionModule.enabled 1\n"
                      "  value CollisionModule.bounce 0.5\n"
                      "  value CollisionModule.plane0 Floor\n"
                      "  value InitialModule.startColor.maxColor.rgba 4278190335\n"));
    ParticleSystem* const system = ReadFirst<ParticleSystem>("level43");
    ASSERT_NE(system, nullptr);
    const CollisionModule& collision = system->GetCollisionModule();
    EXPECT_TRUE(collision.GetEnabled());
    EXPECT_EQ(collision.bounce, 0.5f);
    const std::vector<int> transforms = PathIDsOf("level43", ClassID(Transform));
    std::vector<int> transformIDs;
    // The description names the game object Floor, but the field refers to a transform. The ID is
    // therefore looked for among the transforms of the file.
    for (const int pathID : transforms)
        transformIDs.push_back(InstanceIDOf("level43", pathID));
    EXPECT_NE(std::find(transformIDs.begin(), transformIDs.end(), collision.planes[0].GetInstanceID()), transformIDs.end());
    EXPECT_EQ(system->GetInitialModule().startColor.maxColor, ColorRGBA32(255, 0, 0, 255));
}

TEST_F(BundleReferenceTest, ReferencesThatNameNothingOfTheirClassAreRefused)
{
    // Each case must parse, since Write expects that, and then fail while its references are
    // resolved. The faults include a name that does not exist, a name that exists with another
    // class (Tone is an audio clip, not a texture), and fields that accept no number, such as a
    // component's m_GameObject or the inside of a reference.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file level33\n  gameobject A\n  component GUITexture\n  value m_Texture Nowhere\n",
         "'Nowhere' names no Texture for the field 'm_Texture' of GUITexture"},
        {"file level34\n  gameobject A\n  component GUITexture\n  value m_Texture sharedassets34.assets/Tone\n"
         "file sharedassets34.assets\n  audioclip Tone.wav\n",
         "'sharedassets34.assets/Tone' names no Texture for the field 'm_Texture' of GUITexture"},
        {"file level35\n  gameobject A\n  component MeshRenderer\n  materials sharedassets35.assets/Lost\n"
         "file sharedassets35.assets\n",
         "no material of that file is named 'sharedassets35.assets/Lost'"},
        {"file level36\n  material Lost\n  shadername sharedassets36.assets/Game/Solid\nfile sharedassets36.assets\n",
         "the material 'Lost' names no shader of that file ('sharedassets36.assets/Game/Solid')"},
        {"file level37\n  gameobject A\n  component AudioSource\n  value m_GameObject A\n",
         "the field 'm_GameObject' of AudioSource takes no numbers"},
        {"file level44\n  gameobject A\n  component ParticleSystem\n  value CollisionModule.plane0.m_FileID 3\n",
         "the field 'CollisionModule.plane0.m_FileID' of ParticleSystem takes no numbers"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case keeps the message of one from satisfying the check of the
        // next. It has to exist before Write, which does the logging.
        LogCapture capture;
        EXPECT_FALSE(Write(c.text)) << c.text;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}

TEST_F(BundleReferenceTest, AMaterialTakesAShaderOfAnotherFile)
{
    // The reference runs from the assets file to the level, the reverse of the usual direction.
    // The shader's name contains a slash itself, so level38/Game/Solid has to be read as the file
    // level38 and the name Game/Solid.
    ASSERT_TRUE(Write("file level38\n"
                      "  shader Solid.shader\n"
                      "file sharedassets38.assets\n"
                      "  material Brick\n"
                      "  shadername level38/Game/Solid\n"));
    EXPECT_EQ(ExternalFiles("sharedassets38.assets"), std::vector<std::string>{"level38"});
    Tamso::Material* const brick = ReadFirst<Tamso::Material>("sharedassets38.assets");
    ASSERT_NE(brick, nullptr);
    ASSERT_NE(brick->GetShader(), nullptr);
    Keep(brick->GetShader());
    EXPECT_STREQ(brick->GetShader()->GetName(), "Game/Solid");
}

// A level's navigation settings name the navigation mesh baked into the assets file from a map;
// an agent goes in by its class name with its defaults.
TEST_F(BundleReferenceTest, ALevelsNavigationSettingsNameTheMeshBakedIntoTheAssetsFile)
{
    // Kept in a variable because the same text is used twice: as the source file of the bundle
    // and, below, as input for the expected bytes.
    const std::string map = "cell 0.5\ntile 2\nagent 0.3 2 0.4\nrow ....\nrow ..#.\n";
    m_Sources.Write("Hall.navmap", map);
    ASSERT_TRUE(Write("file level42\n"
                      "  manager NavMeshSettings\n"
                      "  setting m_NavMesh sharedassets42.assets/Hall\n"
                      "  gameobject Walker\n"
                      "  position 1 0 0.5\n"
                      "  component NavMeshAgent\n"
                      "  value m_Speed 2\n"
                      "file sharedassets42.assets\n"
                      "  navmesh Hall.navmap\n"));
    EXPECT_EQ(ExternalFiles("level42"), std::vector<std::string>{"sharedassets42.assets"});
    const std::vector<int> meshes = PathIDsOf("sharedassets42.assets", ClassID(NavMesh));
    ASSERT_EQ(meshes.size(), 1u);

    NavMeshSettings* const settings = ReadFirst<NavMeshSettings>("level42");
    ASSERT_NE(settings, nullptr);
    // The identity is compared on the reference first; the next line turns it into a pointer to
    // the mesh, which is then kept for TearDown.
    EXPECT_EQ(settings->GetNavMesh().GetInstanceID(), InstanceIDOf("sharedassets42.assets", meshes[0]));
    NavMesh* const mesh = settings->GetNavMesh();
    ASSERT_NE(mesh, nullptr);
    Keep(mesh);
    EXPECT_STREQ(mesh->GetName(), "Hall");
    NavigationMap parsed;
    std::string error;
    ASSERT_TRUE(ParseNavigationMap(map, parsed, error)) << error;
    // Builds the tile set straight from the map text. The mesh in the bundle must hold exactly
    // these bytes, so the writer may neither change the data nor add to it.
    const std::vector<uint8_t> tiles = WriteNavigationMapTileSet(parsed);
    EXPECT_EQ(std::vector<uint8_t>(mesh->GetMeshData().begin(), mesh->GetMeshData().end()), tiles);

    NavMeshAgent* const agent = ReadFirst<NavMeshAgent>("level42");
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->GetSpeed(), 2.0f);
    // The description sets the speed only, so the radius and the priority show the defaults of the
    // class.
    EXPECT_EQ(agent->GetRadius(), 0.5f);
    EXPECT_EQ(agent->GetAvoidancePriority(), 50);
}

TEST_F(BundleReferenceTest, AMalformedNavigationMapIsRefusedWithItsLine)
{
    // The question mark in the third line is the fault. The bundle description itself is valid, so
    // the map is read, and its line number reported, only when the bundle is written.
    m_Sources.Write("Broken.navmap", "cell 1\nrow ..\nrow .?\n");
    LogCapture capture;
    EXPECT_FALSE(Write("file sharedassets43.assets\n  navmesh Broken.navmap\n"));
    EXPECT_TRUE(capture.Contains("the navigation map 'Broken.navmap': line 3: a row is one word of '.', '#' and the digits 0 to 9"))
        << capture.Text();
}

// A physic material named by a collider and by the physics manager; fields whose names hold
// blanks; settings the physics kit keeps, which the manager writes from the kit.
TEST_F(BundleReferenceTest, PhysicMaterialsQuotedFieldsAndTheKitsSettingsAreWritten)
{
    // The manager and the collider both name the same material, the manager before it is
    // described. Names with blanks are quoted so that they stay one word.
    ASSERT_TRUE(Write("file physicsData\n"
                      "  manager PhysicsManager\n"
                      "  setting m_SleepVelocity 0.25\n"
                      "  setting m_SleepAngularVelocity 0.5\n"
                      "  setting m_SolverIterationCount 12\n"
                      "  setting m_DefaultMaterial Bouncy\n"
                      "  manager TimeManager\n"
                      "  setting \"Fixed Timestep\" 0.0125\n"
                      "  physicmaterial Bouncy\n"
                      "  friction 0.1 0.2\n"
                      "  bounciness 0.9\n"
                      "  combine Maximum Minimum\n"
                      "  gameobject Ball\n"
                      "  component SphereCollider\n"
                      "  value m_Material Bouncy\n"
                      "  gameobject Eye\n"
                      "  component Camera\n"
                      "  value \"field of view\" 45\n"
                      "  value \"near clip plane\" 0.5\n"
                      "  value \"far clip plane\" 200\n"));
    PhysicMaterial* const material = ReadFirst<PhysicMaterial>("physicsData");
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Bouncy");
    EXPECT_FLOAT_EQ(material->GetDynamicFriction(), 0.1f);
    EXPECT_FLOAT_EQ(material->GetStaticFriction(), 0.2f);
    EXPECT_FLOAT_EQ(material->GetBounciness(), 0.9f);
    // The combine line gives friction first and bounce second, so Maximum must appear here and
    // Minimum in the next check.
    EXPECT_EQ(material->GetFrictionCombine(), 3);  // Maximum, as scripts number it
    EXPECT_EQ(material->GetBounceCombine(), 2);    // Minimum
    const SphereCollider* const collider = ReadFirst<SphereCollider>("physicsData");
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetMaterial().GetInstanceID(), material->GetInstanceID());
    const Camera* const camera = ReadFirst<Camera>("physicsData");
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetFov(), 45.0f);
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.5f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 200.0f);

    // The managers' stored bytes: the sleep velocities the kit keeps (then the maximum angular
    // velocity and the penetration), the iteration count, and the fixed timestep.
    EngineString bytes;
    ASSERT_TRUE(ReadStringFromFile(&bytes, AppendPathName(m_Folder.Path().c_str(), "physicsData")));
    // Searches the whole file for the bytes as they lie in memory. The size is passed because the
    // patterns contain zero bytes: 12 is stored as 0C 00 00 00 on a little-endian machine, and
    // 0.25f even starts with a zero. A match shows that the value was stored, not where.
    const auto holds = [&bytes](const void* pattern, size_t size) {
        return std::string_view(bytes.data(), bytes.size()).find(std::string_view(static_cast<const char*>(pattern), size)) !=
               std::string_view::npos;
    };
    // Searched as one run of eight bytes, so the two velocities have to be stored next to each
    // other and in this order.
    const float sleeps[2] = {0.25f, 0.5f};
    EXPECT_TRUE(holds(sleeps, sizeof(sleeps)));
    const int32_t iterations = 12;
    EXPECT_TRUE(holds(&iterations, sizeof(iterations)));
    // 0.0125 has no exact binary form, so this matches only if the writer rounded the text to the
    // same float as the literal.
    const float timestep = 0.0125f;
    EXPECT_TRUE(holds(&timestep, sizeof(timestep)));
}
}

namespace
{
TEST_F(BundleReferenceTest, ATerrainAssetTakesItsHeightsFromAPictureAndItsTreesFromPrefabsOfAnotherFile)
{
    // A ramp along x: column x is grey 8 x.
    ImageBuffer ramp(33, 33, kTexFormatRGBA32);
    // Every row is the same, so the checks below depend on the column alone. Column 32 would give
    // 8 * 32 = 256, which wraps to 0 in a byte; the limit of 255 keeps the ramp rising to its end.
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
        {
            uint8_t* const pixel = ramp.GetRowPtr(y) + 4 * x;
            pixel[0] = pixel[1] = pixel[2] = uint8_t(std::min(255, 8 * x));
            pixel[3] = 255;
        }
    ASSERT_TRUE(EncodeImageToPNGFile(ramp, AppendPathName(m_Sources.Path().c_str(), "Ramp.png").c_str()));
    // Each tree line starts with x and z as fractions of the terrain and ends with the index of
    // its prototype. The second prototype gives no bend factor and so shows the default of 1.
    ASSERT_TRUE(Write("file sharedassets41.assets\n"
                      "  terraindata Hills\n"
                      "  size 64 20 32\n"
                      "  heights Ramp.png\n"
                      "  treeprototype prefabs41.assets/Pine 0.5\n"
                      "  treeprototype prefabs41.assets/Pine\n"
                      "  tree 0.5 0.25 1 1.5 0\n"
                      "  tree 1 0 2 2 1\n"
                      "file prefabs41.assets\n"
                      "  gameobject Pine\n"));
    EXPECT_EQ(ExternalFiles("sharedassets41.assets"), std::vector<std::string>{"prefabs41.assets"});
    TerrainData* const terrainData = ReadFirst<TerrainData>("sharedassets41.assets");
    ASSERT_NE(terrainData, nullptr);
    EXPECT_STREQ(terrainData->GetName(), "Hills");
    const Heightmap& heightmap = terrainData->GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetSize(), Vector3f(64, 20, 32));
    EXPECT_EQ(heightmap.GetRawHeight(0, 7), 0);
    // Grey 0 to 255 is spread over raw heights 0 to 32766 and rounded to the nearest. Column 16 is
    // grey 128: 128 / 255 * 32766 is about 16447.2, so 16447 is stored.
    EXPECT_EQ(heightmap.GetRawHeight(16, 7), int(std::floor(128.0f / 255.0f * 32766.0f + 0.5f)));
    EXPECT_EQ(heightmap.GetRawHeight(32, 0), 32766);

    const TreeDatabase& trees = terrainData->GetTreeDatabase();
    ASSERT_EQ(trees.GetTreePrototypes().size(), 2u);
    const Tamso::GameObject* const pine = trees.GetTreePrototypes()[0].prefab;
    ASSERT_NE(pine, nullptr);
    EXPECT_STREQ(pine->GetName(), "Pine");
    // Both prototypes name Pine, so they must refer to one object and not to two copies.
    EXPECT_EQ(trees.GetTreePrototypes()[1].prefab.GetInstanceID(), pine->GetInstanceID());
    EXPECT_EQ(trees.GetTreePrototypes()[0].bendFactor, 0.5f);
    EXPECT_EQ(trees.GetTreePrototypes()[1].bendFactor, 1.0f);
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    const TreeInstance& middle = trees.GetInstances()[0];
    // On the ramp's middle, at half its height.
    EXPECT_NEAR(middle.position.y, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(middle.position.z, 0.25f);
    EXPECT_EQ(middle.heightScale, 1.5f);
    EXPECT_EQ(middle.color, ColorRGBA32(255, 255, 255, 255));
    EXPECT_NEAR(trees.GetInstances()[1].position.y, 1.0f, 1e-6f);
    EXPECT_EQ(trees.GetInstances()[1].index, 1);
}

TEST_F(BundleReferenceTest, ATerrainAssetsSplatsNameTheirTexturesAndTheAlphamapSetsTheResolution)
{
    ImageBuffer weights(32, 32, kTexFormatRGBA32);
    std::memset(weights.GetImageData(), 0x80, size_t(weights.GetRowBytes()) * 32);
    ASSERT_TRUE(EncodeImageToPNGFile(weights, AppendPathName(m_Sources.Path().c_str(), "Weights.png").c_str()));
    // One texture serves as the picture of both splats and as the alphamap. It is stored as ARGB32
    // because the alphamap accepts only a square texture of that format.
    ASSERT_TRUE(Write("file sharedassets40.assets\n"
                      "  texture2d Weights.png format=ARGB32\n"
                      "  terraindata Painted\n"
                      "  splat Weights 8 16\n"
                      "  splat Weights 4 4\n"
                      "  alphamap Weights\n"));
    TerrainData* const terrainData = ReadFirst<TerrainData>("sharedassets40.assets");
    ASSERT_NE(terrainData, nullptr);
    const SplatDatabase& splats = terrainData->GetSplatDatabase();
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 2u);
    EXPECT_EQ(splats.GetSplatPrototypes()[0].tileSize, Vector2f(8.0f, 16.0f));
    ASSERT_EQ(splats.GetAlphaTextures().size(), 1u);
    EXPECT_EQ(splats.GetAlphaTextures()[0].GetInstanceID(), splats.GetSplatPrototypes()[1].texture.GetInstanceID());
    // No line of the description sets this resolution; it follows from the 32 x 32 texture.
    EXPECT_EQ(splats.GetAlphamapResolution(), 32);
}

TEST_F(BundleReferenceTest, ATerrainAssetsDetailsNameTheirTexturesAndTheDensityHoldsTheirCounts)
{
    ImageBuffer counts(16, 16, kTexFormatRGBA32);
    // Clears the picture first, so every column other than 3 counts as having no details.
    std::memset(counts.GetImageData(), 0, size_t(counts.GetRowBytes()) * 16);
    // Column 3: 5 of detail 0 and 2 of detail 1 in every row.
    for (int y = 0; y < 16; ++y)
    {
        uint8_t* const pixel = counts.GetRowPtr(y) + 3 * 4;
        pixel[0] = 5;
        pixel[1] = 2;
    }
    ASSERT_TRUE(EncodeImageToPNGFile(counts, AppendPathName(m_Sources.Path().c_str(), "Counts.png").c_str()));
    // The channels of the density picture belong to the details in the order of their lines: red
    // counts for the first, green for the second. The last number of a detail line chooses its
    // render mode, 0 for billboards and 2 for waving meshes.
    ASSERT_TRUE(Write("file sharedassets60.assets\n"
                      "  texture2d Counts.png format=ARGB32\n"
                      "  terraindata Meadow\n"
                      "  detailresolution 16 8\n"
                      "  detail Counts 2 0.5 0\n"
                      "  detail Counts 1 1 2\n"
                      "  detaildensity Counts\n"));
    TerrainData* const terrainData = ReadFirst<TerrainData>("sharedassets60.assets");
    ASSERT_NE(terrainData, nullptr);
    const DetailDatabase& details = terrainData->GetDetailDatabase();
    // 16 samples a side in patches of 8 make 2 patches a side.
    EXPECT_EQ(details.GetPatchCount(), 2);
    EXPECT_EQ(details.GetPatchSamples(), 8);
    ASSERT_EQ(details.GetDetailPrototypes().size(), 2u);
    const DetailPrototype& grass = details.GetDetailPrototypes()[0];
    EXPECT_EQ(grass.minWidth, 2.0f);
    EXPECT_EQ(grass.maxHeight, 0.5f);
    EXPECT_EQ(grass.renderMode, kDetailModeBillboard);
    EXPECT_EQ(details.GetDetailPrototypes()[1].renderMode, kDetailModeWavingMesh);
    std::vector<int> column(16);
    // Reads a strip one sample wide and 16 high, starting at column 3 and row 0, for layer 0. The
    // buffer must have room for width times height, here 16 values.
    details.GetLayer(3, 0, 1, 16, 0, column.data());
    EXPECT_EQ(column, std::vector<int>(16, 5));
    details.GetLayer(3, 0, 1, 16, 1, column.data());
    EXPECT_EQ(column, std::vector<int>(16, 2));
    std::vector<int> layers(2);
    // Columns 8 to 15 hold no details because the only filled column is 3, so no layer is reported
    // there.
    EXPECT_EQ(details.GetSupportedLayers(8, 0, 8, 16, layers.data()), 0);
}

TEST_F(BundleReferenceTest, ATerrainAssetsFaultsAreRefusedWithTheirLine)
{
    // At 4 x 4 pixels this picture is too small for the default 33 x 33 heights and for a density
    // of 16 x 16. It is square, so the alphamap case fails on its RGBA32 format alone.
    ImageBuffer small(4, 4, kTexFormatRGBA32);
    std::memset(small.GetImageData(), 0, size_t(small.GetRowBytes()) * 4);
    ASSERT_TRUE(EncodeImageToPNGFile(small, AppendPathName(m_Sources.Path().c_str(), "Small.png").c_str()));
    // Mixes faults of single lines, such as a value out of range, with faults that need the other
    // objects or the picture. ExpectRefused handles both and reads nothing back, so several cases
    // can share the name sharedassets49.assets.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file sharedassets42.assets\n  resolution 33\n", "a 'resolution' line must follow a 'terraindata' line"},
        {"file sharedassets43.assets\n  terraindata T\n  resolution 8000\n", "'resolution' needs a whole number from 33 to 4097"},
        {"file sharedassets44.assets\n  terraindata T\n  size 1 0 1\n", "'size' needs three numbers above 0"},
        {"file sharedassets45.assets\n  terraindata T\n  tree 0.5 0.5 1 1 0\n", "'tree' needs x and z from 0 to 1"},
        {"file sharedassets46.assets\n  terraindata T\n  treeprototype Nothing\n",
         "the terrain asset 'T' names no game object of this file ('Nothing')"},
        {"file sharedassets47.assets\n  terraindata T\n  heights Small.png\n",
         "the heights of the terrain asset 'T' are 4 x 4 pixels, not 33 x 33"},
        {"file sharedassets48.assets\n  terraindata T\n  heights Missing.png\n", "cannot be read"},
        {"file sharedassets49.assets\n  terraindata T\n  splat Grass 0 4\n", "'splat' needs a texture and its tile size"},
        {"file sharedassets49.assets\n  terraindata T\n  splat Grass 4 4\n",
         "the terrain asset 'T' names no texture of this file ('Grass')"},
        {"file sharedassets49.assets\n  texture2d Small.png format=RGBA32\n  terraindata T\n  splat Small 4 4\n"
         "  alphamap Small\n",
         "the terrain asset 'T' names no square ARGB32 texture of this file ('Small')"},
        {"file sharedassets49.assets\n  terraindata T\n  detailresolution 20 8\n", "'detailresolution' needs the samples"},
        {"file sharedassets49.assets\n  terraindata T\n  detail Grass 1 1 3\n", "'detail' needs a texture, its width"},
        {"file sharedassets49.assets\n  texture2d Small.png format=RGBA32\n  terraindata T\n  detailresolution 16 8\n"
         "  detail Small 1 1 0\n  detaildensity Small\n",
         "the terrain asset 'T' names no ARGB32 texture of 16 x 16 pixels of this file ('Small')"},
    };
    for (const auto& c : cases)
        ExpectRefused(c.text, c.error);
}
}

namespace
{
TEST_F(BundleReferenceTest, TheNetworkManagerListsItsPrefabsUnderTheDigestsOfTheirNames)
{
    ASSERT_TRUE(Write("file globals51\n"
                      "  manager NetworkManager\n"
                      "  networkprefab prefabs51.assets/Ball\n"
                      "  networkprefab prefabs51.assets/Crate\n"
                      "file prefabs51.assets\n"
                      "  gameobject Ball\n"
                      "  gameobject Crate\n"));
    EXPECT_EQ(ExternalFiles("globals51"), std::vector<std::string>{"prefabs51.assets"});
    NetworkManager* const manager = ReadFirst<NetworkManager>("globals51");
    ASSERT_NE(manager, nullptr);
    const NetworkInstantiation::PrefabMap& prefabs = manager->GetInstantiation().GetPrefabMap();
    ASSERT_EQ(prefabs.size(), 2u);
    // MD5 of "Ball": 353df421 c4fc976e 2637061d 7a83f601.
    GUID ball;
    ball.data[0] = 0x21f43d35u;
    ball.data[1] = 0x6e97fcc4u;
    ball.data[2] = 0x1d063726u;
    ball.data[3] = 0x01f6837au;
    ASSERT_EQ(prefabs.count(ball), 1u);
    // at() throws for a key that is not there, so the ASSERT on the count has to come first.
    const Tamso::GameObject* const prefab = prefabs.at(ball);
    ASSERT_NE(prefab, nullptr);
    EXPECT_STREQ(prefab->GetName(), "Ball");
    // Looks the prefab up the other way round, from instance ID to digest, so both directions have
    // to agree.
    const GUID* const found = manager->GetInstantiation().FindPrefabGUID(prefab->GetInstanceID());
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(*found == ball);
}

TEST_F(BundleReferenceTest, ANetworkPrefabMustBeARootGameObjectOfAnAssetsFile)
{
    // In the second case the TimeManager line ends the NetworkManager's part, so the prefab line
    // no longer belongs to it. In the fourth, Ball is a root game object but lives in globals55,
    // which is no assets file. In the fifth, Wheel is in an assets file but has Ball as its
    // parent.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file globals52\n  networkprefab prefabs52.assets/Ball\n",
         "a 'networkprefab' line must follow a 'manager NetworkManager' line"},
        {"file globals53\n  manager NetworkManager\n  manager TimeManager\n  networkprefab prefabs53.assets/Ball\n",
         "a 'networkprefab' line must follow a 'manager NetworkManager' line"},
        {"file globals54\n  manager NetworkManager\n  networkprefab prefabs54.assets/Nothing\nfile prefabs54.assets\n",
         "the network prefab 'prefabs54.assets/Nothing' is no root game object of an assets file"},
        {"file globals55\n  manager NetworkManager\n  networkprefab Ball\n  gameobject Ball\n",
         "the network prefab 'Ball' is no root game object of an assets file"},
        {"file globals56\n  manager NetworkManager\n  networkprefab prefabs56.assets/Wheel\n"
         "file prefabs56.assets\n  gameobject Ball\n  gameobject Wheel\n  parent Ball\n",
         "the network prefab 'prefabs56.assets/Wheel' is no root game object of an assets file"},
        {"file globals57\n  manager NetworkManager\n  networkprefab prefabs57.assets/Ball\n"
         "  networkprefab prefabs57.assets/Ball\nfile prefabs57.assets\n  gameobject Ball\n",
         "the network prefab 'prefabs57.assets/Ball' is listed twice"},
    };
    for (const auto& c : cases)
        ExpectRefused(c.text, c.error);
}
}
