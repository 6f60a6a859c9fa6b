#pragma once

#include <initializer_list>

// The engine's class start-up as the test programs run it, once per program.
namespace TestSupport
{
// Supplies class implementations before the class lists are recorded.
using ClassSupply = void (*)();

// Runs the initialize callbacks, the supplies in order (null ones skipped), records the core
// class list and every module's, builds the class registry and runs the classes' initialize and
// post-initialize callbacks.
void StartObjectModel(std::initializer_list<ClassSupply> supplies);
// The same with the scene's message handler created before the class callbacks and the message
// registration finished after them, as the player starts.
void StartObjectModelWithMessages(std::initializer_list<ClassSupply> supplies);
// Runs the classes' clean-up callbacks, then the cleanup callbacks.
void StopObjectModel();
}
