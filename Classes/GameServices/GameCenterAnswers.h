#pragma once

#include <functional>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"

// The answers the social service's handlers give scripts at once. Scripts run on the main thread
// only: there an answer is called directly; from any other thread it is posted to the main
// thread with its arguments held (values boxed, references kept alive) and runs, in order, ahead
// of the queued answer that follows it.

// A static method of the callback class, as CallGameCenterCallbackNow calls it.
void AnswerGameCenterNow(const char* method, int value = kGameCenterNoArgument);
void AnswerGameCenterNow(const char* method, ScriptingObjectPtr argument);
void AnswerGameCenterNow(const char* method, void** arguments);
// The instance method of that name of the object or of a class it derives from.
void AnswerGameCenterObjectNow(ScriptingObjectPtr object, const char* method, void** arguments);

// Work that makes engine objects (the textures of photos and achievement images): on the main
// thread it runs at once; from any other thread it is posted to the main thread and runs, in
// order, ahead of the queued answers that follow it, since objects are made on the main thread.
void RunGameCenterAnswerOnMainThread(std::function<void()> work);
