#pragma once

#include "Area/Top/Whole/Assembly.h"
