using System;
using TamsoEngine;

// The render queue group a batch record is ordered by.
internal enum Kit2dBatchGroup
{
    // Opaque records and those without a material.
    Opaque = 0,
    Other = 1,
    Empty = 2
}

// Orders a static sprite batch's records by render queue: opaque records and those without a
// material first, then the other queues, then the Empty records, each group in its stored order;
// parent indices follow their records. Looks every record up on the way, into the scratch.
public static class Kit2dBatchOrdering
{
    const int OpaqueQueue = 2000;

    // The records in their new order: the array itself when they are in order already, else a new
    // one.
    public static Kit2dBatchedSprite[] Order(Kit2dBatchedSprite[] records, Kit2dTextSettings[] textRecords, Kit2dBatchScratch scratch)
    {
        int n = records.Length;
        Kit2dBatchGroup[] groups = scratch.groups = Kit2dBatchScratch.OfLength(scratch.groups, n);
        scratch.LookUp(records, textRecords, groups);
        Kit2dBatchLookup[] lookups = scratch.lookups;
        int opaqueCount = 0, otherCount = 0;
        Material last = null;
        int lastQueue = 0;
        // Records whose groups already come in order keep their places.
        bool inOrder = true;
        for (int i = 0; i < n; i++)
        {
            if (groups[i] != Kit2dBatchGroup.Empty)
            {
                Material material = lookups[i].material;
                // A destroyed material counts as none: its record goes with the opaque ones, and
                // the fault check then logs it and leaves it out.
                Material before = last;
                bool missing = Kit2dBatchLookup.IsMissing(material, ref last);
                if (!missing && !ReferenceEquals(last, before))
                    lastQueue = last.renderQueue;
                bool opaque = missing || lastQueue == OpaqueQueue;
                groups[i] = opaque ? Kit2dBatchGroup.Opaque : Kit2dBatchGroup.Other;
                if (opaque)
                    opaqueCount++;
                else
                    otherCount++;
            }
            inOrder &= i == 0 || groups[i] >= groups[i - 1];
        }
        if (inOrder)
            return records;
        Kit2dBatchedSprite[] ordered = new Kit2dBatchedSprite[n];
        int[] order = scratch.order = Kit2dBatchScratch.OfLength(scratch.order, n);
        int[] newIndex = scratch.newIndex = Kit2dBatchScratch.OfLength(scratch.newIndex, n);
        // The next place of each group, in locals: counters in an array would make each step wait
        // for the one before to be stored.
        int nextOpaque = 0, nextOther = opaqueCount, nextEmpty = opaqueCount + otherCount;
        for (int i = 0; i < n; i++)
        {
            Kit2dBatchGroup group = groups[i];
            int k = group == Kit2dBatchGroup.Opaque ? nextOpaque++ : group == Kit2dBatchGroup.Other ? nextOther++ : nextEmpty++;
            order[k] = i;
            newIndex[i] = k;
        }
        for (int k = 0; k < n; k++)
        {
            Kit2dBatchedSprite record = records[order[k]];
            if (Kit2dBatchLookup.IsIndexOf(record.parentIndex, records))
                record.parentIndex = newIndex[record.parentIndex];
            ordered[k] = record;
        }
        scratch.ReorderLookups(n);
        return ordered;
    }
}
