#pragma once

#include "Host/Interface.h"
