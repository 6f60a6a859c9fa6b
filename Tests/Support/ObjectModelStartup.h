#pragma once

#include <initializer_list>

// The engine's class start-up as the test programs run it, once per program.
namespace TestSupport
{
// Supplies class implementations before the class lists are recorded.
using ClassSupply = void (*)();

// Steps around the classes' initialize callbacks, null for none. The player creates the
// scene's message handler before them and finishes the message registration after them.
struct ObjectModelSteps
{
    void (*beforeClassCallbacks)() = nullptr;
    void (*afterClassCallbacks)() = nullptr;
};

// Runs the initialize callbacks, the supplies in order (null ones skipped), records the core
// class list and every module's, builds the class registry and runs the classes' initialize and
// post-initialize callbacks between the two steps.
void StartObjectModel(std::initializer_list<ClassSupply> supplies, const ObjectModelSteps& steps = {});
// Deletes the objects still alive, then runs the classes' clean-up callbacks and the cleanup
// callbacks.
void StopObjectModel();
}
