#pragma once
#include "features/store/store_page.h"
