#pragma once

struct ObjectEventEntry;

// The process-wide pool "EventManager" that object event entries come from.
void CreateObjectEventPool();
void DestroyObjectEventPool();
ObjectEventEntry* AllocateObjectEventEntry();
void FreeObjectEventEntry(ObjectEventEntry* entry);
