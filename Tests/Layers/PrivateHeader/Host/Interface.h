#pragma once

#include "Host/Marshal.h"
