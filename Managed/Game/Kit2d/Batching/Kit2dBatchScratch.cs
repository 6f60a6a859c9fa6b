using TamsoEngine;

// The per-record arrays of a static sprite batch's builds, indexed as the records stand after
// ordering. Kept from build to build: each array is used again while the record count stays, and
// its user writes every element it reads.
public sealed class Kit2dBatchScratch
{
    // Each record's entry, font and material, looked up once a build, and whether it was logged
    // as unusable and is left out.
    internal Kit2dBatchLookup[] lookups = new Kit2dBatchLookup[0];
    internal bool[] skipped = new bool[0];
    // The ordering's: each record's render group, the new order and its inverse, and the lookups'
    // array of the order before, which the new order's lookups take over.
    internal Kit2dBatchGroup[] groups = new Kit2dBatchGroup[0];
    internal int[] order = new int[0], newIndex = new int[0];
    internal Kit2dBatchLookup[] orderedLookups = new Kit2dBatchLookup[0];
    // The geometry's: each drawn record's vertex and index counts.
    internal int[] vertexCounts = new int[0], indexCounts = new int[0];

    // The array itself when it has the length, else a new one.
    internal static T[] OfLength<T>(T[] array, int length)
    {
        return array != null && array.Length == length ? array : new T[length];
    }

    // Whether the lookups and the records left out are those of count records.
    internal bool HasLookupsOf(int count)
    {
        return lookups.Length == count && skipped.Length == count;
    }

    // Each record's entry, font and material once; records of one atlas share its resolve. With
    // groups, the Empty records' group as well, so that the ordering need not look at the
    // records again.
    internal void LookUp(Kit2dBatchedSprite[] records, Kit2dTextSettings[] textRecords, Kit2dBatchGroup[] groups)
    {
        Kit2dBatchLookup[] found = lookups = OfLength(lookups, records.Length);
        Kit2dSpriteAtlas lastAtlas = null, lastEffective = null;
        for (int i = 0; i < records.Length; i++)
        {
            Kit2dBatchedSprite record = records[i];
            Kit2dBatchedKind kind = record.kind;
            ref Kit2dBatchLookup lookup = ref found[i];
            lookup.font = null;
            if (groups != null)
                groups[i] = kind == Kit2dBatchedKind.Empty ? Kit2dBatchGroup.Empty : Kit2dBatchGroup.Opaque;
            if (kind == Kit2dBatchedKind.Empty)
            {
                lookup.entry = null;
                lookup.material = null;
                continue;
            }
            if (kind == Kit2dBatchedKind.Text)
            {
                Kit2dBitmapFont font = Kit2dBatchLookup.FontOf(record, textRecords);
                lookup.entry = null;
                lookup.font = font;
                lookup.material = font != null ? font.DrawMaterial : null;
                continue;
            }
            if (!ReferenceEquals(record.spriteAtlas, lastAtlas) || (object)lastAtlas == null)
            {
                lastAtlas = record.spriteAtlas;
                lastEffective = lastAtlas != null ? lastAtlas.ResolveVariant() : null;
            }
            Kit2dSpriteEntry entry = (object)lastEffective != null && Kit2dBatchLookup.IsIndexOf(record.entryIndex, lastEffective.entries)
                                     ? lastEffective.entries[record.entryIndex] : null;
            lookup.entry = entry;
            lookup.material = entry != null ? entry.drawMaterial : null;
        }
    }

    // The lookups of the new order, from the order's indices into the old one; the old array is
    // kept for the next ordering.
    internal void ReorderLookups(int count)
    {
        Kit2dBatchLookup[] before = lookups;
        Kit2dBatchLookup[] after = OfLength(orderedLookups, count);
        for (int k = 0; k < count; k++)
            after[k] = before[order[k]];
        lookups = after;
        orderedLookups = before;
    }
}
