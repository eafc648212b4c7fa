// The shared scratch folder, under this test program's own name.
#pragma once

#include "support/ScratchDir.h"

namespace platformtest {
using testsupport::ScratchDir;
}  // namespace platformtest
