// The shared scratch folder, under this test program's own name.
#pragma once

#include "support/ScratchDir.h"

namespace storagetest {
using testsupport::ScratchDir;
}  // namespace storagetest
