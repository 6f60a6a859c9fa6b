#include "Runtime/Allocator/MemoryLabels.h"

namespace
{
const char* const kMemoryLabelNames[kMemLabelCount] = {
    "Default", "Permanent", "NewDelete", "MallocFree", "Thread", "PVS",
    "Manager", "DynamicGeometry", "VertexData", "ImmediateGeometry", "Geometry", "BatchedGeometry",
    "Particles", "Texture", "Shader", "TextureCache", "GfxDevice", "GfxThread",
    "Animation", "Audio", "AudioData", "AudioProcessing", "FMOD", "Font",
    "Physics", "Serialization", "IO", "IO2", "ThreadStack", "TextAsset",
    "GarbageCollector", "GLib", "GLibImage", "Mono", "MonoCode", "BaseObject",
    "Resource", "Renderer", "Transform", "File", "TempOverflow", "Network",
    "WebCam", "Profiler", "MemoryProfiler", "MemoryProfilerString", "Culling", "Skinning",
    "Terrain", "Shadow", "STL", "String", "StaticString", "DynamicArray",
    "UTF16String", "Utility", "Curl", "PoolAlloc", "Navigation", "AssetServerCache",
    "TypeTree", "ScriptManager", "Substance", "Sprites", "ClusterRenderer", "EditorGui",
    "EditorUtility", "VersionControl", "UndoBuffer", "Undo", "AssetDatabase", "PreviewImage",
    "AssetImporter", "FBXImporter", "TempAlloc", "WiiDefault1", "WiiDefault2", "WiiRVLAux1",
    "WiiRVLAux2", "WiiRenderTexture", "WiiStrapReminder", "WiiHBM", "WiiMovie", "WiiInput",
    "WiiNand", "WiiVI", "WiiSkinning", "WiiPThreads", "PS3VideoMemory", "PS3RingBuffers",
    "PS3RSXBuffers", "PS3DelayedRelease", "WinRTTLS",
};
}

const char* GetMemoryLabelName(MemLabelId label)
{
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kMemoryLabelNames[label];
}
