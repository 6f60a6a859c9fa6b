# The layers of the engine, bottom to top. Each entry is one library with the directories it is
# built from; a library may depend only on the entries listed before it (tamso_layer in
# LayerCheck.cmake says how sub-layer numbers refine that). The table drives the order in which
# the areas are configured, the dependency check of LayerCheck.cmake, and the include scan of the
# layer tests (the table is written to the build tree as LayerTable.txt), with the private headers
# and the folder orders inside the areas at its end.

include(${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake)

# 1. Foundation.
tamso_layer(1 TamsoCore Runtime/Allocator Runtime/Utilities Runtime/Threads)
tamso_layer(1 TamsoFiles Runtime/Files)
tamso_layer(1 TamsoMath Runtime/Math)
# 2. Pixel and geometry code, and the packed web streams beside the image decoders.
tamso_layer(2 TamsoGraphics Runtime/Graphics)
tamso_layer(2 TamsoGeometry Runtime/Geometry)
tamso_layer(2 TamsoStreaming Runtime/Streaming)
# 3. Platform layers: the foundation and their own Debian libraries, never the pixel code.
tamso_layer(3 TamsoGLContext Platform/GLContext)
tamso_layer(3 TamsoDisplay Platform/Display)
tamso_layer(3 TamsoDeviceInput Platform/DeviceInput)
tamso_layer(3 TamsoUserDefaults Platform/UserDefaults)
tamso_layer(3 TamsoApplication Platform/Application)
tamso_layer(3 TamsoAudioKit Platform/AudioKit)
tamso_layer(3 TamsoPhysicsKit Platform/PhysicsKit)
tamso_layer(3 TamsoOcclusionKit Platform/OcclusionKit)
tamso_layer(3 TamsoAdKit Platform/AdKit)
tamso_layer(3 TamsoProceduralKit Platform/ProceduralKit)
tamso_layer(3 TamsoMedia Platform/Media)
tamso_layer(3 TamsoSocial Platform/Social)
tamso_layer(3 TamsoNotifications Platform/Notifications)
tamso_layer(3 TamsoNetwork Platform/Network)
tamso_layer(3 TamsoNetKit Platform/NetKit)
tamso_layer(3 TamsoCrashReports Platform/CrashReports)
tamso_sibling_layers(2 3)
# 4. The graphics device.
tamso_layer(4 TamsoGfxDevice Runtime/GfxDevice)
# 5. Object model.
tamso_layer(5 TamsoBaseClasses Runtime/BaseClasses)
tamso_layer(5 TamsoSerialize Runtime/Serialize)
tamso_layer(5 TamsoScene Runtime/Scene)
# 6. Scripting host and the settings lower subsystems read.
tamso_layer(6 TamsoMono Runtime/Mono)
tamso_layer(6 TamsoInput Runtime/Input)
tamso_layer(6 TamsoSettings Runtime/Settings)
# 7. Assets over the device.
tamso_layer(7 TamsoTextures Runtime/Textures)
tamso_layer(7 TamsoShaders Runtime/Shaders)
tamso_layer(7 TamsoMesh Runtime/Mesh)
# 8. Scene subsystems, in sub-layers: a library depends on those of lower sub-layers only, and the
# libraries of one sub-layer stand side by side.
# 8.1 Over the assets alone: cameras, audio, the navigation mesh core, text, the animation
#     evaluation and networking.
tamso_layer(8.1 TamsoCamera Runtime/Camera)
tamso_layer(8.1 TamsoAudio Runtime/Audio)
tamso_layer(8.1 TamsoNavMeshCore Runtime/NavMesh/Core)
tamso_layer(8.1 TamsoText Runtime/Text)
tamso_layer(8.1 TamsoAnimationEval Runtime/Animation/Eval)
tamso_layer_includes(TamsoAnimationEval Runtime/Allocator Runtime/Utilities Runtime/Math Runtime/Serialize)
tamso_layer(8.1 TamsoNetworking Runtime/Network)
# 8.2 Over the cameras: the renderers, and the GUI over text.
tamso_layer(8.2 TamsoFilters Runtime/Filters)
tamso_layer(8.2 TamsoIMGUI Runtime/IMGUI)
# 8.3 Over the renderers: physics, 2D physics, navigation, animation and particles.
tamso_layer(8.3 TamsoDynamics Runtime/Dynamics)
tamso_layer(8.3 TamsoPhysics2D Runtime/Physics2D)
tamso_layer(8.3 TamsoNavMesh Runtime/NavMesh)
tamso_layer(8.3 TamsoAnimation Runtime/Animation)
tamso_layer(8.3 TamsoParticles Runtime/Particles)
# 8.4 The terrain over physics; game-data loading and the services of the player that scripts
#     reach, over the subsystems the loaded objects belong to.
tamso_layer(8.4 TamsoTerrain Runtime/Terrain)
tamso_layer(8.4 TamsoLoading Runtime/Loading)
# 8.5 The engine's class registration, over every subsystem whose classes it supplies.
tamso_layer(8.5 TamsoEngineClasses Runtime/Registration)
# 9. The native halves of the internal calls, above the subsystems they expose.
tamso_layer(9 TamsoBindings Bindings)
# 10. The player: start-up, the player loop, engine initialisation and clean-up.
tamso_layer(10 TamsoPlayer Runtime/Player)
# 11. The application layer and the build-time programs.
tamso_layer(11 TamsoApp Classes)
tamso_layer(11 TamsoNavMeshTiles Tools/NavMeshTiles)
tamso_layer(11 TamsoNetServices Tools/NetServices)
tamso_layer(11 TamsoDataBuilder Tools/DataBuilder)

# The scripting runtime's own headers and the marshalling helpers: only the scripting host, the
# bindings, the application layer and the data builder (which fills script fields by reflection)
# include them. Every other area reaches scripts through the host's interfaces: messages,
# invocation, script components, wrappers and the record conversion the bindings install.
tamso_private_headers(
  USERS Runtime/Mono Bindings Classes Tools/DataBuilder
  HEADERS <mono/*>
          Runtime/Mono/Embedding/MonoIncludes.h
          Runtime/Mono/Embedding/MonoHandles.h
          Runtime/Mono/Embedding/MonoHeapLiveness.h
          Runtime/Mono/Embedding/MonoRuntimeAdditions.h
          Runtime/Mono/Embedding/ManagedStaticAreas.h
          Runtime/Mono/Marshalling/ScriptingBindings.h
          Runtime/Mono/Marshalling/ScriptingArrays.h
          Runtime/Mono/Marshalling/ScriptingArrayLength.h
          Runtime/Mono/Marshalling/ScriptingStrings.h
          Runtime/Mono/Marshalling/ScriptingExceptions.h
          Runtime/Mono/Invocation/ScriptingExceptionLog.h
          Runtime/Mono/Marshalling/ScriptingObjects.h
          Runtime/Mono/Marshalling/ScriptRecordOwner.h)

# The folders inside the areas, bottom first (tamso_folder_order): a file includes headers of its
# own folder and of the folders before it, never of one after it; "." places the directory's own
# top-level files. Every directory of the table that has folders gets an order here.
# The pixel code: the texture formats below the images, the texture-level decoding, pixel access,
# cubemap blending and atlases over them.
tamso_folder_order(Runtime/Graphics . Image Texture)
# The graphics device: its interface below its OpenGL ES 2.0 implementation.
tamso_folder_order(Runtime/GfxDevice . GLES20)
# The camera: what is drawable and culled below the camera, the parts of its drawing above it,
# and its frame, which composes them, at the top.
tamso_folder_order(Runtime/Camera Renderers Culling . Effects Lighting Shadows RenderLoops Render)
# The application layer: the base (engine interface, message queue, frame state, the controller's
# views) below the services, each service above those it uses, start-up and the frame driver on top.
tamso_folder_order(Classes Base Web Display Input Device Movies Notifications GameServices Advertising App)
# The animation: the stored constants, the bindings, the avatar and the clips below the legacy
# component, the controllers and the Animator; the clip sampling and the module compose them.
tamso_folder_order(Runtime/Animation Stored Bindings Avatar Clips Legacy Controllers Animator .)
# The scripting host: the runtime's embedding below what the engine knows of managed classes, the
# marshalling, the managed calls, the field transfer, the script components and their
# coroutines; the runtime's start, the assembly loading and the object model's host on top.
tamso_folder_order(Runtime/Mono Embedding ManagedClasses Marshalling Invocation FieldTransfer ScriptComponents Coroutines Host)
# Serialization: the transfer's options and traits below type trees, the remapping of references,
# the readers and writers and the serialized files; the four transfer kinds brought together on top.
tamso_folder_order(Runtime/Serialize Transfer TypeTrees Remapping Streams Files .)
# The animation evaluation: memory and math below values and the human, motion and clips above
# them, the controllers over the clips, and the humanoid passes over an animator's records on top.
tamso_folder_order(Runtime/Animation/Eval Memory Math Values Human Motion Clip Controller Passes)
# Loading over the services the player offers scripts and the application layer.
tamso_folder_order(Runtime/Loading Services .)
# The particles: the shared data below the modules, the systems over them, their renderer on top.
tamso_folder_order(Runtime/Particles . Curves Data Modules System Rendering Lines Legacy)
# The graphics bindings, whose folders are those of the managed graphics classes: textures below
# the shaders and materials that use them, renderers over the materials, meshes with their filters,
# skinned renderers and batching over the renderers, then the legacy particles, lighting, effects,
# cameras and the display; immediate drawing on top.
tamso_folder_order(Bindings/Graphics Textures Shaders Renderers Meshes LegacyParticles Lighting Effects Cameras Display Drawing)
