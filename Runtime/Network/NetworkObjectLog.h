#pragma once

#include "Runtime/Network/NetworkLog.h"

class Object;

// Lines about an object of the networking (a view, the master-server interface) under the debug
// level and the throttle of the network manager in its slot (0 and none when there is none),
// naming the context object.
void NetLog(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetLogFull(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
