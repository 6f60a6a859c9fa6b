/*
 * Overwrites a whole style yet keeps the target's own clip offset.
 */
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"

void AssignGUIStyleRecord(GUIStyle& target, const GUIStyle& record)
{
    const Vector2f clipOffset = target.clipOffset;
    target = record;
    target.clipOffset = clipOffset;
}
