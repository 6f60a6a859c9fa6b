#pragma once

#include "Area/Top/Parts/Piece.h"
