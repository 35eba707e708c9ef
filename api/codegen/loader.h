#pragma once

#include "model.h"

#include <string>
#include <vector>

namespace codegen {

// Reads and checks the documents; on any fault prints "document:line: error: ..." and exits 1.
void loadApi(const std::vector<std::string> &paths, Api &api);

} // namespace codegen
