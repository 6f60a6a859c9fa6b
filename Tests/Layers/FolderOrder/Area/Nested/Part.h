#pragma once

#include "Area/Top/Composer.h"
