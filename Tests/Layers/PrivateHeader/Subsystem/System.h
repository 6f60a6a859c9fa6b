#pragma once

#include <runtime/api.h>
#include <vector>
