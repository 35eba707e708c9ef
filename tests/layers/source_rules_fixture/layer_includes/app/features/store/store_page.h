#pragma once
#include "core/ui/badge.h"
#include "features/product/price.h"
