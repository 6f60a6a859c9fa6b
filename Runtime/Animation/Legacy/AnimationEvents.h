#pragma once

struct AnimationEvent;
class AnimationState;
namespace Tamso
{
class Component;
}

// Calls the event's method on every script of the receiver's game object that has one, with at
// most one argument taken from the event by the method's parameter type (string, float, int,
// enum, an engine object or the event itself); a method of another form is refused with an
// error and the other scripts are still called. Immediate destruction is blocked during each
// call, and a returned enumerator runs on as a coroutine. The scripts receive a copy of the
// event held for the calls, so that a receiver may change the clip's events. False when the game
// object is not active in the hierarchy (nothing is called).
bool FireEvent(const AnimationEvent& event, AnimationState* state, Tamso::Component& receiver);

// Calls one event for a state; FireEvent on the receiver's scripts in the player.
typedef void (*AnimationEventCall)(AnimationEvent& event, AnimationState& state, void* context);

// One stretch of a state's playback for its events: from the state's wrapped time up to `to`
// in the playing direction, an event at exactly `to` included. segmentStart and timeBase (and
// reversed) give the unwrapped time of a wrapped time on the stretch, for a callback that stops
// or turns the playback. True when every event of the stretch fired; false when a callback
// moved the state's time or changed its direction (the rest waits for the next update).
bool FireStateEvents(AnimationState& state, float to, bool forward, float segmentStart, double timeBase, bool reversed,
                     AnimationEventCall call, void* context);
// The same with FireEvent on the receiver.
bool FireStateEvents(AnimationState& state, float to, bool forward, Tamso::Component& receiver, float segmentStart,
                     double timeBase, bool reversed);
