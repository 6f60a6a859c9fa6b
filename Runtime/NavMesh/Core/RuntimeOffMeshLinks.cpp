// Off-mesh connections made at run time, kept in per-slot records beside the tile data, and the
// state of the connections baked into tiles.
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// Takes the links the test picks out of one chain and gives them back to the pool.
template<class Pick>
void ReleaseRuntimeLinksIf(RuntimePool<NavMeshLink>& links, int32_t& head, Pick pick)
{
    // Stays -1 until a link is kept; up to then, removing a link moves the head itself instead of
    // a predecessor's next.
    int32_t previous = -1;
    for (int32_t k = head; k >= 0;)
    {
        // Read before the release, which overwrites next with the free chain.
        const int32_t next = RuntimeNextOf(links.items[k]);
        if (pick(links.items[k]))
        {
            if (previous < 0)
                head = next;
            else
                SetRuntimeNext(links.items[previous], next);
            ReleaseRuntimeItem(links, k);
        }
        else
        {
            previous = k;
        }
        k = next;
    }
}
}

// Binds a fresh record to a tile slot. The record takes ownership of polyFirstLink, which needs
// polyCount entries and must come from the kMemNavigation label, because a later call or
// DropRuntimeLinks frees it that way. Both pools keep their memory but lose their contents, so
// indices from the slot's earlier use are dead.
void TiledNavMesh::PrepareRuntimeLinks(int slot, int32_t* polyFirstLink, int polyCount)
{
    TileRuntimeLinks& record = m_RuntimeLinks[slot];
    FreeWithLabel(record.polyFirstLink, kMemNavigation);
    for (int i = 0; i < polyCount; ++i)
        polyFirstLink[i] = -1;
    record.polyFirstLink = polyFirstLink;
    record.polyCount = polyCount;
    ResetRuntimePool(record.links);
    ResetRuntimePool(record.connections);
    record.connectionList = -1;
}

// Removes the links back to this tile from its neighbours, then empties its own record. The header
// must still be in place, since its x and y locate the neighbours. Links are matched by direction:
// a two-way connection from here to the tile on side 2 left a link with side 6 there, and (2 + 4)
// & 7 = 6 finds it.
void TiledNavMesh::DropRuntimeLinks(NavMeshTile* tile)
{
    NavMeshTile* neighbours[kMaxTilesPerCell];
    for (int side = 0; side < 8; ++side)
    {
        const uint8_t backSide = static_cast<uint8_t>((side + 4) & 7);
        const int count = GetNeighbourTilesAt(tile->header->x, tile->header->y, side, neighbours, kMaxTilesPerCell);
        for (int j = 0; j < count; ++j)
        {
            TileRuntimeLinks& record = m_RuntimeLinks[neighbours[j] - m_Tiles];
            for (int p = 0; p < record.polyCount; ++p)
                ReleaseRuntimeLinksIf(record.links, record.polyFirstLink[p],
                                      [backSide](const NavMeshLink& link) { return link.side == backSide; });
        }
    }
    TileRuntimeLinks& own = m_RuntimeLinks[tile - m_Tiles];
    own.polyCount = 0;
    FreeWithLabel(own.polyFirstLink, kMemNavigation);
    own.polyFirstLink = nullptr;
    own.connectionList = -1;
}

// Fills a link already taken from the record's pool and puts it in front of the chain. head is a
// connection's firstLink or a polygon's entry in polyFirstLink.
void TiledNavMesh::PushRuntimeLink(TileRuntimeLinks& record, int32_t& head, int32_t index, PolyRef ref, uint8_t edge,
                                   uint8_t side)
{
    NavMeshLink& link = record.links.items[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = 0;
    link.bmax = 0;
    SetRuntimeNext(link, head);
    head = index;
}

// Snaps both points to polygons, then stores the connection in the start tile's record. The start
// is looked up on layer 0, the end in the same tile or in a layer 0 neighbour. A refusal returns 0
// before an item is taken, so nothing needs undoing, though the pools may have grown.
PolyRef TiledNavMesh::AddOffMeshLink(const float* start, const float* end, uint32_t userId, int bidirectional, uint8_t area)
{
    if (m_TileCount == 0)
        return 0;
    int x = 0, y = 0;
    CalcTileLoc(start, x, y);
    NavMeshTile* const startTile = GetTileAt(x, y, 0);
    if (startTile == nullptr)
        return 0;
    const NavMeshTileHeader& header = *startTile->header;
    const uint8_t side = ClassifyOffMeshPoint(end, header.bmin, header.bmax);
    NavMeshTile* endTile = startTile;
    if (side != kNavSameTileSide)
    {
        NavMeshTile* neighbours[kMaxTilesPerCell];
        const int count = GetNeighbourTilesAt(x, y, side, neighbours, kMaxTilesPerCell);
        endTile = nullptr;
        for (int j = 0; j < count && endTile == nullptr; ++j)
            if (neighbours[j]->header->layer == 0)
                endTile = neighbours[j];
        if (endTile == nullptr)
            return 0;
    }

    const float radius = header.walkableRadius;
    const float climb = header.walkableClimb;
    const float extents[3] = {radius, climb, radius};
    float snappedStart[3], snappedEnd[3];
    const PolyRef startRef = FindNearestPolyInTile(startTile, start, extents, snappedStart);
    const PolyRef endRef = FindNearestPolyInTile(endTile, end, extents, snappedEnd);
    if (startRef == 0 || endRef == 0)
        return 0;
    // The box search can return a point outside the radius. With radius 0.5, a point 0.4 off in
    // both x and z has a squared distance of 0.32, above 0.25, and is refused.
    if (NavDistanceSqr2D(snappedStart, start) > radius * radius || std::fabs(snappedStart[1] - start[1]) > climb ||
        NavDistanceSqr2D(snappedEnd, end) > radius * radius || std::fabs(snappedEnd[1] - end[1]) > climb)
        return 0;

    // Room for every link first, so that no connection is ever left half linked.
    TileRuntimeLinks& startRecord = m_RuntimeLinks[startTile - m_Tiles];
    TileRuntimeLinks& endRecord = m_RuntimeLinks[endTile - m_Tiles];
    const bool twoWay = bidirectional == 1;
    // Three links go into the start record: connection to start polygon, connection to end
    // polygon, start polygon to connection. A two-way connection adds end polygon to connection,
    // in this record if both ends share the tile and otherwise in the end tile's.
    const int startLinks = 3 + (twoWay && endTile == startTile ? 1 : 0);
    if (!ReserveRuntimeItems(startRecord.connections, 1) || !ReserveRuntimeItems(startRecord.links, startLinks) ||
        (twoWay && endTile != startTile && !ReserveRuntimeItems(endRecord.links, 1)))
        return 0;
    // The free head is the slot the take below will return, so the poly index is known before
    // anything is taken. Connections are numbered after the tile's polygons: with 120 polygons,
    // slot 3 becomes index 123. An index that PolyIndexOf would alter does not fit in a ref and is
    // refused.
    const uint32_t polyIndex = static_cast<uint32_t>(startRecord.polyCount) + static_cast<uint32_t>(startRecord.connections.freeHead);
    if (polyIndex != PolyIndexOf(polyIndex))
        return 0;

    const int32_t index = TakeRuntimeItem(startRecord.connections);
    RuntimeOffMeshConnection& connection = startRecord.connections.items[index];
    connection = RuntimeOffMeshConnection();
    for (int k = 0; k < 3; ++k)
    {
        connection.start[k] = start[k];
        connection.end[k] = end[k];
        connection.snappedStart[k] = snappedStart[k];
        connection.snappedEnd[k] = snappedEnd[k];
    }
    connection.rad = radius;
    connection.costOverride = -1.0f;
    connection.poly = 0;
    connection.bidirectional = static_cast<uint8_t>(twoWay ? 1 : 0);
    connection.side = side;
    connection.userId = userId;
    connection.firstLink = -1;
    connection.linkType = 0;
    connection.areaFlags = NavAreaFlags(area);
    connection.area = area;
    connection.next = startRecord.connectionList;
    startRecord.connectionList = index;

    const PolyRef ref = GetPolyRefBase(startTile) | polyIndex;
    // Edge tells the ends apart: GetOffMeshConnectionPolyEndPoints reads 0 as the start and 1 as
    // the end. After the reservation above, these takes neither fail nor move the link pool.
    PushRuntimeLink(startRecord, connection.firstLink, TakeRuntimeItem(startRecord.links), startRef, 0, kNavSameTileSide);
    PushRuntimeLink(startRecord, connection.firstLink, TakeRuntimeItem(startRecord.links), endRef, 1, kNavSameTileSide);
    PushRuntimeLink(startRecord, startRecord.polyFirstLink[PolyIndexOf(startRef)], TakeRuntimeItem(startRecord.links), ref, 0,
                    kNavSameTileSide);
    if (twoWay)
    {
        // Seen from the end tile, the start tile lies the other way: side 1 becomes 5.
        // DropRuntimeLinks relies on this value to find the link.
        const uint8_t backSide = side == kNavSameTileSide ? kNavSameTileSide : static_cast<uint8_t>((side + 4) & 7);
        PushRuntimeLink(endRecord, endRecord.polyFirstLink[PolyIndexOf(endRef)], TakeRuntimeItem(endRecord.links), ref, 1, backSide);
    }
    m_ChangeStamp = NextNavChangeStamp(m_ChangeStamp);
    return ref;
}

// Resolves a ref to a live connection by undoing the numbering of AddOffMeshLink: index 123 in a
// tile of 120 polygons is slot 3. slot may be null and is written on success alone. The pointer
// leads into the pool and can go stale when the pool grows.
RuntimeOffMeshConnection* TiledNavMesh::FindRuntimeConnection(PolyRef ref, int* slot) const
{
    const NavMeshTile* tile = GetTileByRef(ref);
    if (tile == nullptr || tile->header == nullptr)
        return nullptr;
    const int tileSlot = static_cast<int>(tile - m_Tiles);
    const TileRuntimeLinks& record = m_RuntimeLinks[tileSlot];
    const uint32_t polyIndex = PolyIndexOf(ref);
    if (polyIndex < static_cast<uint32_t>(record.polyCount))
        return nullptr;
    const int32_t index = static_cast<int32_t>(polyIndex - static_cast<uint32_t>(record.polyCount));
    if (index >= record.connections.capacity)
        return nullptr;
    // An index within capacity may belong to a free slot, so it has to be met on the list of live
    // connections.
    for (int32_t k = record.connectionList; k >= 0; k = record.connections.items[k].next)
    {
        if (k == index)
        {
            if (slot != nullptr)
                *slot = tileSlot;
            return &record.connections.items[k];
        }
    }
    return nullptr;
}

const RuntimeOffMeshConnection* TiledNavMesh::GetRuntimeConnection(PolyRef ref) const
{
    return FindRuntimeConnection(ref, nullptr);
}

void TiledNavMesh::RemoveRuntimeLinksTo(PolyRef target, PolyRef connectionRef)
{
    const NavMeshTile* tile = GetTileByRef(target);
    if (tile == nullptr || tile->header == nullptr)
        return;
    TileRuntimeLinks& record = m_RuntimeLinks[tile - m_Tiles];
    const uint32_t poly = PolyIndexOf(target);
    if (poly >= static_cast<uint32_t>(record.polyCount))
        return;
    ReleaseRuntimeLinksIf(record.links, record.polyFirstLink[poly],
                          [connectionRef](const NavMeshLink& link) { return link.ref == connectionRef; });
}

// Removes the links in the polygons first, then the connection's own links, then its place in the
// list, and last its slot. The connection's chain names the polygons to visit, so it has to
// survive until they are done. A ref that names no live connection is ignored.
void TiledNavMesh::RemoveOffMeshLink(PolyRef ref)
{
    int slot = -1;
    RuntimeOffMeshConnection* const connection = FindRuntimeConnection(ref, &slot);
    if (connection == nullptr)
        return;
    TileRuntimeLinks& record = m_RuntimeLinks[slot];
    // RemoveRuntimeLinksTo may release into the very pool this loop walks, but it takes links from
    // polygon chains, so the next fields read here stay valid.
    for (int32_t k = connection->firstLink; k >= 0; k = RuntimeNextOf(record.links.items[k]))
        RemoveRuntimeLinksTo(record.links.items[k].ref, ref);
    ReleaseRuntimeLinksIf(record.links, connection->firstLink, [](const NavMeshLink&) { return true; });
    const int32_t index = static_cast<int32_t>(connection - record.connections.items);
    if (record.connectionList == index)
    {
        record.connectionList = connection->next;
    }
    else
    {
        for (int32_t k = record.connectionList; k >= 0; k = record.connections.items[k].next)
            if (record.connections.items[k].next == index)
            {
                record.connections.items[k].next = connection->next;
                break;
            }
    }
    // Comes last, as it overwrites the next field that the list repair above still needs.
    ReleaseRuntimeItem(record.connections, index);
    m_ChangeStamp = NextNavChangeStamp(m_ChangeStamp);
}

// Drops the run-time connections of all slots at once and keeps the pool memory. The polygon heads
// must be cleared along with the pools, or they would index slots that are free again.
void TiledNavMesh::ResetOffMeshLinks()
{
    for (int i = 0; m_RuntimeLinks != nullptr && i < m_MaxTiles; ++i)
    {
        TileRuntimeLinks& record = m_RuntimeLinks[i];
        ResetRuntimePool(record.links);
        ResetRuntimePool(record.connections);
        record.connectionList = -1;
        for (int p = 0; p < record.polyCount; ++p)
            record.polyFirstLink[p] = -1;
    }
}

NavStatus TiledNavMesh::SetOffMeshLinkActivated(PolyRef ref, int activated)
{
    OffMeshConnection* connection = nullptr;
    NavMeshPoly* poly = nullptr;
    if (!GetOffMeshConnectionByRef(ref, connection, poly))
        return kNavFailure;
    // Flags of 0 mean switched off, and GetOffMeshLinkInfo reads them so. Switching on rebuilds
    // the flags from the area; a value of activated other than 1 switches off.
    poly->flags = activated == 1 ? NavAreaFlags(poly->GetArea()) : 0u;
    m_ChangeStamp = NextNavChangeStamp(m_ChangeStamp);
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetOffMeshLinkCostOverride(PolyRef ref, float cost)
{
    // A cost of 0 is a real override; negative values and NaN become -1, which stands for none.
    const float stored = cost >= 0.0f ? cost : -1.0f;
    OffMeshConnection* connection = nullptr;
    NavMeshPoly* poly = nullptr;
    if (RuntimeOffMeshConnection* runtime = FindRuntimeConnection(ref, nullptr))
        runtime->costOverride = stored;
    else if (GetOffMeshConnectionByRef(ref, connection, poly))
        connection->costOverride = stored;
    else
        return kNavFailure;
    m_ChangeStamp = NextNavChangeStamp(m_ChangeStamp);
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetOffMeshLinkUserId(PolyRef ref, uint32_t userId)
{
    OffMeshConnection* connection = nullptr;
    NavMeshPoly* poly = nullptr;
    if (!GetOffMeshConnectionByRef(ref, connection, poly))
        return kNavFailure;
    connection->userId = userId;
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshLinkUserId(PolyRef ref, uint32_t& userId) const
{
    uint16_t linkType = 0;
    int activated = 0;
    return GetOffMeshLinkInfo(ref, userId, linkType, activated) ? kNavSuccess : kNavFailure;
}

bool TiledNavMesh::GetOffMeshLinkInfo(PolyRef ref, uint32_t& userId, uint16_t& linkType, int& activated) const
{
    if (const RuntimeOffMeshConnection* runtime = FindRuntimeConnection(ref, nullptr))
    {
        userId = runtime->userId;
        linkType = 0;
        activated = 1;
        return true;
    }
    OffMeshConnection* connection = nullptr;
    NavMeshPoly* poly = nullptr;
    if (!GetOffMeshConnectionByRef(ref, connection, poly))
        return false;
    userId = connection->userId;
    linkType = poly->verts[kNavMeshMaxPolyVerts - 1];
    activated = poly->flags != 0 ? 1 : 0;
    return true;
}

// Gives the end points in travel order for a path that arrives from the polygon previous. On a
// run-time connection the link to previous decides: edge 0 keeps start to end, edge 1 swaps them.
// If previous is not linked, the call fails with start and end unwritten.
NavStatus TiledNavMesh::GetOffMeshConnectionPolyEndPoints(PolyRef previous, PolyRef ref, float* start, float* end) const
{
    int slot = -1;
    if (const RuntimeOffMeshConnection* runtime = FindRuntimeConnection(ref, &slot))
    {
        const TileRuntimeLinks& record = m_RuntimeLinks[slot];
        for (int32_t k = runtime->firstLink; k >= 0; k = RuntimeNextOf(record.links.items[k]))
        {
            const NavMeshLink& link = record.links.items[k];
            if (link.ref != previous)
                continue;
            const float* from = link.edge == 0 ? runtime->snappedStart : runtime->snappedEnd;
            const float* to = link.edge == 0 ? runtime->snappedEnd : runtime->snappedStart;
            for (int i = 0; i < 3; ++i)
            {
                start[i] = from[i];
                end[i] = to[i];
            }
            return kNavSuccess;
        }
        return kNavFailure;
    }
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(GetTileAndPolyByRef(ref, tile, poly)) || poly->GetType() != kPolyTypeOffMeshConnection)
        return kNavFailure;
    // Baked connections run start to end unless the edge 0 link leads to a polygon other than
    // previous; with no edge 0 link the order stays.
    int first = 0, second = 1;
    for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
    {
        if (tile->links[k].edge == 0)
        {
            if (tile->links[k].ref != previous)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        start[i] = tile->verts[poly->verts[first] * 3 + i];
        end[i] = tile->verts[poly->verts[second] * 3 + i];
    }
    return kNavSuccess;
}

// Gives false when ref is a live run-time connection, polyRef resolves and none of its links leads
// to ref. With a one-way connection that is the case for an end polygon that is not also the
// start.
bool TiledNavMesh::IsOffMeshLinkConnected(PolyRef polyRef, PolyRef ref) const
{
    if (FindRuntimeConnection(ref, nullptr) == nullptr)
        return true;
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(GetTileAndPolyByRef(polyRef, tile, poly)))
        return true;
    for (const NavMeshLink* link = GetFirstRuntimeLink(polyRef); link != nullptr; link = GetNextRuntimeLink(polyRef, link))
        if (link->ref == ref)
            return true;
    return false;
}

// A ref to a connection yields the connection's own chain, a ref to a polygon its links into
// connections. Null means an empty chain or a ref that does not resolve.
const NavMeshLink* TiledNavMesh::GetFirstRuntimeLink(PolyRef ref) const
{
    int slot = -1;
    if (const RuntimeOffMeshConnection* runtime = FindRuntimeConnection(ref, &slot))
        return runtime->firstLink >= 0 ? &m_RuntimeLinks[slot].links.items[runtime->firstLink] : nullptr;
    const NavMeshTile* tile = GetTileByRef(ref);
    if (tile == nullptr || tile->header == nullptr)
        return nullptr;
    const TileRuntimeLinks& record = m_RuntimeLinks[tile - m_Tiles];
    const uint32_t poly = PolyIndexOf(ref);
    if (poly >= static_cast<uint32_t>(record.polyCount) || record.polyFirstLink[poly] < 0)
        return nullptr;
    return &record.links.items[record.polyFirstLink[poly]];
}

// The next index has meaning within one record's pool alone, so ref has to be the one the link
// came from.
const NavMeshLink* TiledNavMesh::GetNextRuntimeLink(PolyRef ref, const NavMeshLink* link) const
{
    const NavMeshTile* tile = GetTileByRef(ref);
    if (tile == nullptr || link == nullptr)
        return nullptr;
    const TileRuntimeLinks& record = m_RuntimeLinks[tile - m_Tiles];
    const int32_t next = RuntimeNextOf(*link);
    return next >= 0 ? &record.links.items[next] : nullptr;
}
