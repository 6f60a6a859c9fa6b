/*
 * Loads, checks and saves the parts of the terrain asset and passes its changes on to the game
 * objects that use it. Data read by Transfer is checked before anything is built on it: a damaged
 * heightmap is made flat there, and a damaged detail map is cleared in AwakeAfterLoad. A threaded
 * load does its heavy work in AwakeAfterLoadThreaded, and AwakeAfterLoad finishes it. Users are
 * kept as instance IDs and not as pointers, so each notification has to look its objects up again.
 */
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The detail database takes a reference to the tree database, so m_TreeDatabase must stay declared
// before m_DetailDatabase: members are constructed in the order of their declaration, whatever the
// order of this list.
TerrainData::TerrainData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(*this), m_TreeDatabase(*this), m_DetailDatabase(*this, m_TreeDatabase), m_Heightmap(*this)
{
}

void TerrainData::InitializeClass()
{
    CreateTerrainManager();
}

void TerrainData::CleanupClass()
{
    DestroyTerrainManager();
}

TerrainData::~TerrainData()
{
    NotifyUsers(kTerrainDataDestroyed);
    m_Users.clear();
}

template<class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kRecordFlags = 0x1;
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kRecordFlags);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kRecordFlags);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kRecordFlags);
    // Only a read can bring in arrays that do not fit together, so the check is compiled into the
    // reading transfers alone.
    if constexpr (TransferFunction::IsReading())
    {
        // Everything built on the heightmap indexes its arrays by its stored size and levels.
        if (!m_Heightmap.HasConsistentData())
        {
            ErrorStringObject(FormatString("The heightmap of the terrain asset '%s' is damaged: its stored size, levels "
                                           "and arrays do not match. It is replaced by a flat heightmap.",
                                           GetName())
                                  .c_str(),
                              this);
            m_Heightmap.MakeFlat();
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

void TerrainData::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.SetupPreloadedAtlas();
}

void TerrainData::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_SplatDatabase.AwakeAfterLoad(awakeMode);
    // The patches are checked before the refresh and the notification below, so neither works from
    // patches that do not match their counts.
    if (!m_DetailDatabase.HasConsistentPatches())
    {
        ErrorStringObject(FormatString("The detail map of the terrain asset '%s' is damaged: its patches do not match "
                                       "its patch count and samples. The terrain has no details.",
                                       GetName())
                              .c_str(),
                          this);
        m_DetailDatabase.ClearPatches();
    }
    m_DetailDatabase.SetDirty();
    if ((awakeMode & kDidLoadThreaded) != 0)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    // A terrain answers this flag by dropping its renderers, so its next culling builds them from
    // the data just loaded.
    NotifyUsers(kEverythingChanged);
    m_Heightmap.AwakeAfterLoad();
    // A threaded load computed the base map on the loading thread; it only goes to the device here.
    if ((awakeMode & kDidLoadThreaded) != 0)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::NotifyUsers(ChangedFlags flags)
{
    // A receiver may add or remove users: walk a copy.
    const TerrainVector<int> users(m_Users.begin(), m_Users.end());
    for (const int instanceID : users)
    {
        Tamso::GameObject* const gameObject = PPtr<Tamso::GameObject>(instanceID);
        // The ID of a destroyed object, or the 0 that stands for null, finds no object and is
        // passed over.
        if (gameObject == nullptr)
            continue;
        // Made anew for each user, so nothing a receiver does to the message carries over to the
        // next object.
        MessageData data = MessageData::FromInt(flags);
        gameObject->SendMessageToComponents(kOnTerrainChanged, data);
    }
}

void TerrainData::AddUser(const Tamso::GameObject* gameObject)
{
    m_Users.insert(gameObject != nullptr ? gameObject->GetInstanceID() : 0);
}

int TerrainData::RemoveUser(const Tamso::GameObject* gameObject)
{
    return int(m_Users.erase(gameObject != nullptr ? gameObject->GetInstanceID() : 0));
}

bool TerrainData::HasUser(const Tamso::GameObject* gameObject) const
{
    return m_Users.count(gameObject != nullptr ? gameObject->GetInstanceID() : 0) != 0;
}

void RegisterTerrainDataClass()
{
    RegisterClassImplementation<TerrainData>(&TerrainData::InitializeClass, nullptr, &TerrainData::CleanupClass);
}
