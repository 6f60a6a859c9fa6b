#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

namespace Tamso
{
class GameObject;
}

// Named messages to the scripts of a game object: every script component with a managed instance
// whose class has the method is called (disabled ones too), in component order; an inactive game
// object gets nothing. A receiver that destroys the game object ends the send. True when at least
// one script had the method. Main thread.
bool ScriptingSendMessage(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object, then each ancestor from the parent up to the root. Both this and the
// broadcast take the game objects they reach before the first handler runs; one destroyed
// meanwhile is passed over.
bool ScriptingSendMessageUpwards(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object, then every descendant depth first in child order.
bool ScriptingBroadcastMessage(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);

// Whether a script's message asks for a receiver.
enum SendMessageOptions : int
{
    kRequireReceiver = 0,
    kDontRequireReceiver = 1
};

// The internal calls' entries: the options are not used and nobody receiving is no error.
void SendMessageWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                        SendMessageOptions options);
void SendMessageUpwardsWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                               SendMessageOptions options);
void BroadcastMessageWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                             SendMessageOptions options);
