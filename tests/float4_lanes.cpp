// Built with PLATFORM_PORTABLE_LANES, so the four-lane operations are the portable ones.
#include "tests/float4_ops.h"

std::vector<uint32_t> Float4OpsLaneByLane() { return RunFloat4Ops(); }
