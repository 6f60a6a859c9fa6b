#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class AudioSource;
class Object;
class Rigidbody;
class TextAsset;

// The native halves of GameProbe.bindings.
std::string GameCasesLogText();
void ClearGameCasesLog();
TextAsset* NewGameTextAsset(std::string_view name, ScriptingArrayArg<uint8_t> bytes);
bool TakeQuitRequest();
Vector3f AccumulatedForceOf(ScriptingObjectArg<Rigidbody> body);
std::string GameCasesBannerState();
bool TouchPresentedViewForCases();
void AddGameCasesResource(std::string_view path, Object& target);
void RemoveGameCasesResource(std::string_view path);
std::string OneShotClipsOf(ScriptingObjectArg<AudioSource> source);
