#pragma once

#include "Area/Base/Buffer.h"
#include "Area/Engine.h"
