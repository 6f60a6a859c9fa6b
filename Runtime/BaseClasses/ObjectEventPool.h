#pragma once

struct ObjectEventEntry;

// Object event entries, accounted under the pool label.
ObjectEventEntry* AllocateObjectEventEntry();
void FreeObjectEventEntry(ObjectEventEntry* entry);
