#pragma once

#include "Area/Nested/Part.h"
#include "Area/Top/Composer.h"
