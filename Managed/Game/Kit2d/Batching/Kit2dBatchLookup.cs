using System;
using System.Runtime.CompilerServices;
using TamsoEngine;

// What one record of a static sprite batch draws with, looked up once per build: its entry (none
// for Text and for records whose atlas or entry cannot be found), its font (Text only) and its
// material.
public struct Kit2dBatchLookup
{
    public Kit2dSpriteEntry entry;
    public Kit2dBitmapFont font;
    public Material material;

    // The effective font of a Text record's settings; null when they or their font are missing.
    public static Kit2dBitmapFont FontOf(Kit2dBatchedSprite record, Kit2dTextSettings[] textRecords)
    {
        if (!IsIndexOf(record.textRecordIndex, textRecords) || textRecords[record.textRecordIndex] == null)
            return null;
        Kit2dBitmapFont font = textRecords[record.textRecordIndex].bitmapFont;
        return font != null ? font.ResolveVariant() : null;
    }

    // The record's entry; null without an atlas, for index -1 and for an index past the entries.
    public static Kit2dSpriteEntry EntryOf(Kit2dBatchedSprite record)
    {
        Kit2dSpriteAtlas effective = record.spriteAtlas != null ? record.spriteAtlas.ResolveVariant() : null;
        if (effective == null || !IsIndexOf(record.entryIndex, effective.entries))
            return null;
        return effective.entries[record.entryIndex];
    }

    // Null or destroyed. live: the material last found alive, which a run of records of one
    // material then checks once instead of at each record; it becomes the material when that
    // is found alive.
    internal static bool IsMissing(Material material, ref Material live)
    {
        if ((object)material == null)
            return true;
        if (ReferenceEquals(material, live))
            return false;
        if (material == null)
            return true;
        live = material;
        return false;
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static bool IsIndexOf(int index, Array array)
    {
        return array != null && 0 <= index && index < array.Length;
    }
}
