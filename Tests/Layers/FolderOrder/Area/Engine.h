#pragma once

#include "Area/Base/Buffer.h"
