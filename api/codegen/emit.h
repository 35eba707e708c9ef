#pragma once

#include "model.h"

#include <string>

namespace codegen {

// Writes headers under outDir/include and sources under outDir/src; files whose text did not change
// are left alone so that an edit of one document does not rebuild everything.
void emitApi(const Api &api, const std::string &outDir, int modelChunks, int apiChunks);

} // namespace codegen
