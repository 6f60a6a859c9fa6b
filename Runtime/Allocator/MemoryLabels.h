#pragma once

#include <cstdint>

// A memory label names what an allocation is for; every allocation and free carries one.
typedef int32_t MemLabelId;

enum : int32_t { kMemLabelCount = 93 };

// The label numbers, one constant per label. Call sites read these, never literals.
inline constexpr MemLabelId kMemDefault = 0;
inline constexpr MemLabelId kMemPermanent = 1;
inline constexpr MemLabelId kMemNewDelete = 2;
inline constexpr MemLabelId kMemMallocFree = 3;
inline constexpr MemLabelId kMemThread = 4;
inline constexpr MemLabelId kMemPVS = 5;
inline constexpr MemLabelId kMemManager = 6;
inline constexpr MemLabelId kMemDynamicGeometry = 7;
inline constexpr MemLabelId kMemVertexData = 8;
inline constexpr MemLabelId kMemImmediateGeometry = 9;
inline constexpr MemLabelId kMemGeometry = 10;
inline constexpr MemLabelId kMemBatchedGeometry = 11;
inline constexpr MemLabelId kMemParticles = 12;
inline constexpr MemLabelId kMemTexture = 13;
inline constexpr MemLabelId kMemShader = 14;
inline constexpr MemLabelId kMemTextureCache = 15;
inline constexpr MemLabelId kMemGfxDevice = 16;
inline constexpr MemLabelId kMemGfxThread = 17;
inline constexpr MemLabelId kMemAnimation = 18;
inline constexpr MemLabelId kMemAudio = 19;
inline constexpr MemLabelId kMemAudioData = 20;
inline constexpr MemLabelId kMemAudioProcessing = 21;
inline constexpr MemLabelId kMemFMOD = 22;
inline constexpr MemLabelId kMemFont = 23;
inline constexpr MemLabelId kMemPhysics = 24;
inline constexpr MemLabelId kMemSerialization = 25;
inline constexpr MemLabelId kMemIO = 26;
inline constexpr MemLabelId kMemIO2 = 27;
inline constexpr MemLabelId kMemThreadStack = 28;
inline constexpr MemLabelId kMemTextAsset = 29;
inline constexpr MemLabelId kMemGarbageCollector = 30;
inline constexpr MemLabelId kMemGLib = 31;
inline constexpr MemLabelId kMemGLibImage = 32;
inline constexpr MemLabelId kMemMono = 33;
inline constexpr MemLabelId kMemMonoCode = 34;
inline constexpr MemLabelId kMemBaseObject = 35;
inline constexpr MemLabelId kMemResource = 36;
inline constexpr MemLabelId kMemRenderer = 37;
inline constexpr MemLabelId kMemTransform = 38;
inline constexpr MemLabelId kMemFile = 39;
inline constexpr MemLabelId kMemTempOverflow = 40;
inline constexpr MemLabelId kMemNetwork = 41;
inline constexpr MemLabelId kMemWebCam = 42;
inline constexpr MemLabelId kMemProfiler = 43;
inline constexpr MemLabelId kMemMemoryProfiler = 44;
inline constexpr MemLabelId kMemMemoryProfilerString = 45;
inline constexpr MemLabelId kMemCulling = 46;
inline constexpr MemLabelId kMemSkinning = 47;
inline constexpr MemLabelId kMemTerrain = 48;
inline constexpr MemLabelId kMemShadow = 49;
inline constexpr MemLabelId kMemSTL = 50;
inline constexpr MemLabelId kMemString = 51;
inline constexpr MemLabelId kMemStaticString = 52;
inline constexpr MemLabelId kMemDynamicArray = 53;
inline constexpr MemLabelId kMemUTF16String = 54;
inline constexpr MemLabelId kMemUtility = 55;
inline constexpr MemLabelId kMemCurl = 56;
inline constexpr MemLabelId kMemPoolAlloc = 57;
inline constexpr MemLabelId kMemNavigation = 58;
inline constexpr MemLabelId kMemAssetServerCache = 59;
inline constexpr MemLabelId kMemTypeTree = 60;
inline constexpr MemLabelId kMemScriptManager = 61;
inline constexpr MemLabelId kMemSubstance = 62;
inline constexpr MemLabelId kMemSprites = 63;
inline constexpr MemLabelId kMemClusterRenderer = 64;
inline constexpr MemLabelId kMemEditorGui = 65;
inline constexpr MemLabelId kMemEditorUtility = 66;
inline constexpr MemLabelId kMemVersionControl = 67;
inline constexpr MemLabelId kMemUndoBuffer = 68;
inline constexpr MemLabelId kMemUndo = 69;
inline constexpr MemLabelId kMemAssetDatabase = 70;
inline constexpr MemLabelId kMemPreviewImage = 71;
inline constexpr MemLabelId kMemAssetImporter = 72;
inline constexpr MemLabelId kMemFBXImporter = 73;
inline constexpr MemLabelId kMemTempAlloc = 74;
inline constexpr MemLabelId kMemWiiDefault1 = 75;
inline constexpr MemLabelId kMemWiiDefault2 = 76;
inline constexpr MemLabelId kMemWiiRVLAux1 = 77;
inline constexpr MemLabelId kMemWiiRVLAux2 = 78;
inline constexpr MemLabelId kMemWiiRenderTexture = 79;
inline constexpr MemLabelId kMemWiiStrapReminder = 80;
inline constexpr MemLabelId kMemWiiHBM = 81;
inline constexpr MemLabelId kMemWiiMovie = 82;
inline constexpr MemLabelId kMemWiiInput = 83;
inline constexpr MemLabelId kMemWiiNand = 84;
inline constexpr MemLabelId kMemWiiVI = 85;
inline constexpr MemLabelId kMemWiiSkinning = 86;
inline constexpr MemLabelId kMemWiiPThreads = 87;
inline constexpr MemLabelId kMemPS3VideoMemory = 88;
inline constexpr MemLabelId kMemPS3RingBuffers = 89;
inline constexpr MemLabelId kMemPS3RSXBuffers = 90;
inline constexpr MemLabelId kMemPS3DelayedRelease = 91;
inline constexpr MemLabelId kMemWinRTTLS = 92;

// The label's name as the out-of-memory report prints it; "Custom" for 93 and above.
const char* GetMemoryLabelName(MemLabelId label);
