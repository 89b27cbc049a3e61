#include <gtest/gtest.h>

#include <cstring>

#include "flare/lens_flare.h"
#include "host/entity_layout.h"
#include "host/host.h"
#include "host/renderer.h"
#include "tests/wine/host_table_positions.h"

namespace {

// In the native build's ABI a pointer to a virtual member holds 1 plus the operation's byte
// offset in the table, and a virtual destructor takes two places where the host's ABI has
// one. That lets the native tests see each operation's position.
template <typename Member>
int TableIndex(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t), "pointer and adjustment");
    uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    return static_cast<int>((words[0] - 1) / sizeof(void*));
}

template <typename Member>
int EntityPosition(Member member) {
    return TableIndex(member) - 1;
}

// The host's and renderer's classes against the Wine test host's hand-built tables.
TEST(TablePositions, HostOperations) {
    EXPECT_EQ(TableIndex(&Host::LookupId), wine_host_table::kLookupId);
    EXPECT_EQ(TableIndex(&Host::FindEntity), wine_host_table::kFindEntity);
    EXPECT_EQ(TableIndex(&Host::SendEntityMessage), wine_host_table::kSendEntityMessage);
    EXPECT_EQ(TableIndex(&Host::GetSubsystem), wine_host_table::kGetSubsystem);
    EXPECT_EQ(TableIndex(&Host::GetRenderer), wine_host_table::kGetRenderer);
    EXPECT_EQ(TableIndex(&Host::GetCamera), wine_host_table::kGetCamera);
    EXPECT_EQ(TableIndex(&Host::GetCamera) + 1, wine_host_table::kPositions) << "the last operation";
}

TEST(TablePositions, RendererOperations) {
    EXPECT_EQ(TableIndex(&Renderer::LoadTexture), wine_renderer_table::kLoadTexture);
    EXPECT_EQ(TableIndex(&Renderer::DrawTriangle), wine_renderer_table::kDrawTriangle);
    EXPECT_EQ(TableIndex(&Renderer::SetRenderState), wine_renderer_table::kSetRenderState);
    EXPECT_EQ(TableIndex(&Renderer::GetRenderState), wine_renderer_table::kGetRenderState);
    EXPECT_EQ(TableIndex(&Renderer::RayTest), wine_renderer_table::kRayTest);
    EXPECT_EQ(TableIndex(&Renderer::RayTest) + 1, wine_renderer_table::kPositions) << "the last operation";
}

// The entity's classes against the positions every host program calls them by.
TEST(TablePositions, EntityOperations) {
    EXPECT_EQ(EntityPosition(&LensFlare::Init), entity_slot::kInit);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation2), entity_slot::kOperation2);
    EXPECT_EQ(EntityPosition(&LensFlare::SetTimeStep), entity_slot::kSetTimeStep);
    EXPECT_EQ(EntityPosition(&LensFlare::Render), entity_slot::kRender);
    EXPECT_EQ(EntityPosition(&LensFlare::OnCommand), entity_slot::kOnCommand);
    EXPECT_EQ(EntityPosition(&LensFlare::OnMessage), entity_slot::kOnMessage);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation7), entity_slot::kOperation7);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation8), entity_slot::kOperation8);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation9), entity_slot::kOperation9);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation10), entity_slot::kOperation10);
    EXPECT_EQ(EntityPosition(&LensFlare::GetMessageMap), entity_slot::kGetMessageMap);
    EXPECT_EQ(EntityPosition(&LensFlare::GetCommandMap), entity_slot::kGetCommandMap);
    EXPECT_EQ(EntityPosition(&LensFlare::SetParam), entity_slot::kSetParam);
    EXPECT_EQ(EntityPosition(&LensFlare::SetParams), entity_slot::kSetParams);
}

}  // namespace
