#pragma once
#include <initializer_list>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/EngineString.h"

class MonoScript;

// What one build-time level builder writes into its data folder.
struct LevelBundle
{
    // The builder's name, for its usage line.
    const char* program;
    // The scene paths "mainData" lists, in build order.
    std::initializer_list<const char*> levels;
    // The suite's script assembly in Data/Managed.
    const char* assembly;
    // Writes the level files into the data folder.
    bool (*writeLevels)(const EngineString& dataFolder);
};

// The main of a level builder, `<program> <data folder>`: starts the scripting runtime over
// <data folder>/Managed and the engine, writes "mainData" with the global managers, the levels and
// the assemblies TamsoEngine.dll, Reserved.dll and the suite's, and an empty
// "sharedassets0.assets", then loads the assemblies and calls writeLevels with the data folder as
// the current directory. Destroys the engine objects it made before it returns; the scripting
// runtime is left to the process's end. Returns the process's exit code.
int RunLevelBuilder(int argc, char** argv, const LevelBundle& bundle);

// A new object of class T, reset to its defaults.
template<class T>
T& ProduceObject()
{
    T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object.Reset();
    return object;
}

// The script asset of className in assembly, checked against the loaded assemblies; nullptr, with
// an error logged, when the class is no script component.
MonoScript* ProduceScriptAsset(const char* className, const char* assembly);
