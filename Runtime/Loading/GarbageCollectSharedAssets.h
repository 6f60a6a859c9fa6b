#pragma once

// Unloads every loaded engine object that nothing in use refers to any more: a mark-and-sweep over
// the object model from the scene's run-time components, asset bundles, objects kept with hide
// flag 4 and the managers, that also follows what managed script objects hold (through the
// managed-heap liveness walk). Main thread; logs what it unloaded and how long each phase took.
void CollectUnusedAssets();
