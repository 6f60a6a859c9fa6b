/*
 * Keeps the list of managed assembly names, read from the serialized manager, and turns it into
 * loaded Mono images with the class and vtable tables built on them. Loading the manager starts a
 * reload in two stages: BeginReloadAssembly drops the engine's references to managed objects and
 * loads the engine assembly, then EndReloadAssembly loads the script assemblies and rebuilds the
 * tables. LoadAssemblies serves both stages, driven by a mask. Names, mask flags and images share
 * one index, so a position in the name list also finds its image. A slot without a loaded assembly
 * holds null, which the class lookups skip.
 */
#include "Runtime/Mono/Host/MonoManager.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

// Constant initialization makes the slot usable before any dynamic initializer runs, so the
// listing below does not depend on initialization order between source files.
template<> constinit Seam<IAssemblyReloadSteps> Seams::Slot<IAssemblyReloadSteps>{"IAssemblyReloadSteps", SeamNeed::kRequired};

namespace
{
// The source file name the manager's entries carry.
const char* const kManagerFile = "Runtime/Mono/MonoManager";

const SeamListing s_ReloadStepsListing{Seams::Slot<IAssemblyReloadSteps>};
}

// The base receives a reference to this object before the derived part is constructed, so the base
// constructor may keep it but must not call through it.
MonoManager::MonoManager(MemLabelId label, ObjectCreationMode mode)
    : ScriptingManager(label, mode, *this)
{
    SetManagerPtrInContext(kMonoManagerSlot, this);
}

MonoManager::~MonoManager() = default;

namespace
{
// Far more names than a game has assemblies: a larger count is a damaged stream.
const int32_t kMaxAssemblyNames = 65536;

// In the binary forms every name is followed by alignment to 4.
template<class TransferFunction>
void TransferAssemblyNames(MonoManager::AssemblyNames& names, TransferFunction& transfer)
{
    // The binary forms spell the list out element by element because of the alignment after each
    // name: one ending at offset 10 is followed by 2 bytes of padding, and the next starts at 12.
    // Reading must mirror writing step for step.
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryWrite>)
    {
        int32_t count = static_cast<int32_t>(names.size());
        transfer.Transfer(count, "size");
        for (EngineString& name : names)
        {
            transfer.Transfer(name, "data");
            transfer.Align();
        }
    }
    else if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
    {
        int32_t count = 0;
        transfer.Transfer(count, "size");
        // Cleared before the count is checked, so a damaged stream leaves an empty list, not the
        // previous names.
        names.clear();
        if (count < 0 || count > kMaxAssemblyNames)
        {
            ErrorString(FormatString("The script manager's assembly list is damaged (%d names)", count).c_str());
            return;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            EngineString name;
            transfer.Transfer(name, "data");
            transfer.Align();
            names.push_back(std::move(name));
        }
    }
    else
    {
        transfer.Transfer(names, "m_AssemblyNames");
    }
}
}

// Type version 2: the script set, then the assembly file names.
template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    TransferAssemblyNames(m_AssemblyNames, transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

void MonoManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The mask depends only on the names and the files on disk, so it can be taken before anything
    // is loaded.
    const AssemblyMask available = GetAvailableAssemblies();
    if (!BeginReloadAssembly())
        return;
    EndReloadAssembly(available);
}

// The index is not checked and must lie within the name list. The result is relative;
// LoadAssemblies makes it absolute before opening the file.
EngineString MonoManager::GetAssemblyPath(int index) const
{
    return AppendPathName("Managed", m_AssemblyNames[index]);
}

// The engine assembly is flagged even when its file is absent, so that loading reports the
// failure. A missing script assembly is left out and therefore skipped without an error.
MonoManager::AssemblyMask MonoManager::GetAvailableAssemblies() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = i == kEngineAssembly || (i >= kFirstScriptAssembly && FileExists(GetAssemblyPath(static_cast<int>(i))));
    return mask;
}

bool MonoManager::BeginReloadAssembly()
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    // Background loading has to end first: the steps below release script instances and clear
    // cached wrappers, which a loading thread could otherwise still be using.
    if (IAssemblyReloadSteps* const steps = Seams::Get<IAssemblyReloadSteps>())
        steps->FinishBackgroundLoading();
    m_ReloadStartTime = GetTimeSinceStartup();
    if (std::any_of(m_ScriptImages.begin(), m_ScriptImages.end(), [](ScriptingImagePtr image) { return image != nullptr; }))
        ErrorString("Reload Assembly may not be called multiple times in the player");

    ReleaseAllScriptInstances();
    dynamic_array<Object*> objects(kMemTempAlloc);
    // Every engine object is visited, not just script components, since any of them may cache a
    // managed wrapper.
    Object::FindAllDerivedObjectPointers(ClassID(Object), &objects, false);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }
    ClearScriptingCaches();
    InvalidateScriptingClassCaches();

    // Two unset flags empty the first two image slots and leave later ones alone. Without this,
    // LoadAssemblies would keep an engine image that is already there instead of loading it again.
    LoadAssemblies(AssemblyMask(2, false));
    ApplyScriptingRuntimeSettings();
    AssemblyMask engineOnly(2, false);
    engineOnly[kEngineAssembly] = true;
    const bool failed = LoadAssemblies(engineOnly);
    CollectScriptingGarbage();
    if (!failed)
        return true;

    // Without the engine assembly nothing built on managed classes may remain: images, class maps,
    // vtables, common classes and wrapper layout are all reset. The false result keeps
    // AwakeAfterLoad from going on to the second stage.
    std::fill(m_ScriptImages.begin(), m_ScriptImages.end(), nullptr);
    ClearClassMaps();
    m_ClassIDToVTable.clear();
    m_CommonScriptingClasses.Clear();
    UpdateScriptingWrapperLayout(nullptr);
    return false;
}

// Expects BeginReloadAssembly to have succeeded. The mask must keep the engine flag set, because
// an unset flag would empty the slot just loaded. The tables are rebuilt even when a script
// assembly failed, so the assemblies that did load stay usable.
bool MonoManager::EndReloadAssembly(const AssemblyMask& mask)
{
    const bool failed = LoadAssemblies(mask);
    RebuildClassIDToScriptingClass();
    RebuildCommonScriptingClasses();
    // Both checks only log; they change neither the reload nor its result.
    if (Object::FindAllDerivedObjects(ClassID(MonoBehaviour), nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjects(ClassID(MonoScript), nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    // The time runs from BeginReloadAssembly, so it covers both stages.
    PrintConsole("- Completed reload, in %6.3f seconds\n", static_cast<float>(GetTimeSinceStartup() - m_ReloadStartTime));
    return failed;
}

void MonoManager::LogAssemblyFailure(const EngineString& path)
{
    const EngineString message = "Loading script assembly \"" + path + "\" failed!";
    LogStringToConsole(message.c_str(), 0, kManagerFile, __LINE__, kError, GetInstanceID(), 0);
}

// One failed assembly does not stop the others: its slot stays null, the failure is logged and the
// result becomes true. Names beyond the end of a shorter mask keep their images.
bool MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    bool failed = false;
    bool engineSlotsAttempted = false;
    const size_t count = std::min(m_AssemblyNames.size(), mask.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (!mask[i])
        {
            // An unset flag unloads nothing; it only forgets the image. A slot not yet created
            // needs no work, since later growth fills it with null.
            if (i < m_ScriptImages.size())
                m_ScriptImages[i] = nullptr;
            continue;
        }
        // Growth keeps image and name indices equal across gaps. With no images and the mask
        // {true, false, true}, index 0 grows the array to 1, index 1 leaves it, and index 2 grows
        // it to 3 with a null in the middle.
        if (m_ScriptImages.size() < i + 1)
            m_ScriptImages.resize_initialized(i + 1, nullptr);
        // This lets the second stage pass the engine flag again without loading the assembly
        // twice. Script slots have no such shortcut and are loaded anew.
        if (i < kFirstScriptAssembly && m_ScriptImages[i] != nullptr)
            continue;

        m_ScriptImages[i] = nullptr;
        const EngineString path = GetAssemblyPath(static_cast<int>(i));
        const EngineString absolutePath = MakeAbsolutePath(path);
        if (i < kFirstScriptAssembly)
            engineSlotsAttempted = true;

        MonoAssembly* assembly = nullptr;
        EngineString bytes;
        // An unreadable file leaves the assembly null and is reported below, together with images
        // that fail to open or load.
        if (ReadStringFromFile(&bytes, absolutePath))
        {
            MonoImageOpenStatus status = MONO_IMAGE_OK;
            // The first true asks Mono to copy the data, which is needed because the buffer is
            // destroyed at the end of this iteration while the image lives on.
            MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()), true,
                                                                   &status, false, absolutePath.c_str());
            if (image == nullptr || status != MONO_IMAGE_OK)
            {
                PrintConsole("Failed loading assembly %s\n", path.c_str());
            }
            else
            {
                PrintConsole("Loading %s into Tamso Child Domain\n", absolutePath.c_str());
                assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
                // Gives back the reference taken by opening the image; a loaded assembly holds its
                // own.
                mono_image_close(image);
                if (assembly == nullptr || status != MONO_IMAGE_OK)
                {
                    assembly = nullptr;
                    PrintConsole("Failed loading assembly '%s'\n", path.c_str());
                }
            }
        }
        m_ScriptImages[i] = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        if (m_ScriptImages[i] == nullptr)
        {
            LogAssemblyFailure(path);
            failed = true;
        }
    }
    // Cached lookups may refer to replaced images or record classes as missing that can now be
    // found.
    InvalidateScriptingClassCaches();
    // Runs only in a call that tried to load a slot below kFirstScriptAssembly, so the second
    // stage does not repeat it when the engine image was kept.
    if (engineSlotsAttempted)
        CallStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    return failed;
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    Super::RebuildClassIDToScriptingClass();
    // The base has just refilled the class table, and this one runs parallel to it. Clearing
    // before resizing makes every entry start as null, so class IDs without a managed class do not
    // keep an old vtable.
    m_ClassIDToVTable.clear();
    m_ClassIDToVTable.resize_initialized(m_ClassIDToClass.size(), nullptr);
    for (size_t classID = 0; classID < m_ClassIDToClass.size(); ++classID)
    {
        if (m_ClassIDToClass[classID] != nullptr)
            m_ClassIDToVTable[classID] = mono_class_vtable(mono_domain_get(), AsMono(m_ClassIDToClass[classID]));
    }
}

void MonoManager::RebuildCommonScriptingClasses()
{
    FillCommonScriptingClasses(m_CommonScriptingClasses, {*m_TypeRegistry, *m_MethodRegistry, *this, &FindEngineScriptingClass});
    // Must follow the fill above, which supplies the class the layout is taken from.
    UpdateScriptingWrapperLayout(m_CommonScriptingClasses.engineObject);
    ScriptingMethod* setProjectFolder = m_CommonScriptingClasses.setProjectFolder;
    if (setProjectFolder == nullptr)
        return;
    // Managed code gets the folder with a trailing slash, "/games/demo" becoming "/games/demo/";
    // an empty result stays empty so that it does not turn into the root folder.
    EngineString folder = GetCurrentDirectory();
    if (!folder.empty())
        folder += '/';
    // Mono takes reference-type arguments as the object pointer itself, not as the address of a
    // variable holding it.
    void* arguments[] = {AsMono(CreateScriptingString(folder.c_str()))};
    CallStaticScriptingMethod(setProjectFolder->monoMethod, arguments);
}

// The core library is searched first, then the images in index order. The first match wins, so a
// class there hides one of the same namespace and name in a later assembly.
ScriptingClassPtr MonoManager::FindClass(const char* nameSpace, const char* name)
{
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, name))
        return AsScripting(klass);
    for (ScriptingImagePtr image : m_ScriptImages)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, name))
            return AsScripting(klass);
    }
    return nullptr;
}

ScriptingClassPtr MonoManager::FindClassInAssembly(const char* className, const char* nameSpace, const char* assemblyName)
{
    MonoImage* image = nullptr;
    // Listed names must match exactly. A listed assembly whose image is null gives null without
    // trying the runtime's own list.
    const auto listed = std::find(m_AssemblyNames.begin(), m_AssemblyNames.end(), assemblyName);
    if (listed != m_AssemblyNames.end())
    {
        image = GetScriptImage(static_cast<int>(listed - m_AssemblyNames.begin()));
    }
    else if (MonoAssemblyName* name = mono_assembly_name_new(assemblyName))
    {
        // Finds only assemblies the runtime has already loaded; it does not load one.
        MonoAssembly* assembly = mono_assembly_loaded(name);
        mono_assembly_name_free(name);
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image != nullptr ? AsScripting(mono_class_from_name(image, nameSpace, className)) : nullptr;
}

// Pass a real image: empty slots hold null and would match a null argument.
int MonoManager::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    const auto found = std::find(m_ScriptImages.begin(), m_ScriptImages.end(), image);
    return found != m_ScriptImages.end() ? static_cast<int>(found - m_ScriptImages.begin()) : -1;
}

ScriptingImagePtr MonoManager::GetScriptImage(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_ScriptImages.size() ? m_ScriptImages[index] : nullptr;
}

// Null covers both an ID outside the table and one without a managed class.
MonoVTable* MonoManager::GetVTableForClassID(int classID) const
{
    return classID >= 0 && static_cast<size_t>(classID) < m_ClassIDToVTable.size() ? m_ClassIDToVTable[classID] : nullptr;
}

// Dereferences the slot's pointer, so the manager must already exist; code that may run earlier
// uses the pointer form below and checks it.
MonoManager& GetMonoManager()
{
    return *static_cast<MonoManager*>(GetManagerFromContext(kMonoManagerSlot));
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerPtrFromContext(kMonoManagerSlot));
}

void RegisterMonoManagerClass()
{
    RegisterClassImplementation<MonoManager>();
}
