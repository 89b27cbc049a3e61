#include <gtest/gtest.h>

#include "tests/float4_ops.h"

std::vector<uint32_t> Float4OpsLaneByLane();

namespace {

// The SSE operations and the lane-by-lane ones another target would take give the same bits
// for zeros of both signs, halves, values past the int32 range, infinities, NaN and denormals.
TEST(Float4, LaneByLaneOperationsMatchTheVectorOnes) {
#if !PLATFORM_SSE2
    GTEST_SKIP() << "this build has no vector operations to compare with";
#endif
    const std::vector<uint32_t> vector = RunFloat4Ops();
    const std::vector<uint32_t> lanes = Float4OpsLaneByLane();
    ASSERT_EQ(vector.size(), lanes.size());
    for (size_t i = 0; i < vector.size(); ++i) {
        EXPECT_EQ(vector[i], lanes[i]) << "result word " << i;
    }
}

}  // namespace
