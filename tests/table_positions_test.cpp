#include <gtest/gtest.h>

#include <cstring>

#include "flare/lens_flare.h"
#include "host/host.h"
#include "host/renderer.h"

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

TEST(TablePositions, HostOperations) {
    EXPECT_EQ(TableIndex(&Host::LookupId), 5);
    EXPECT_EQ(TableIndex(&Host::FindEntity), 44);
    EXPECT_EQ(TableIndex(&Host::SendEntityMessage), 48);
    EXPECT_EQ(TableIndex(&Host::GetSubsystem), 52);
    EXPECT_EQ(TableIndex(&Host::GetRenderer), 61);
    EXPECT_EQ(TableIndex(&Host::GetCamera), 77);
}

TEST(TablePositions, RendererOperations) {
    EXPECT_EQ(TableIndex(&Renderer::LoadTexture), 6);
    EXPECT_EQ(TableIndex(&Renderer::DrawTriangle), 12);
    EXPECT_EQ(TableIndex(&Renderer::SetRenderState), 27);
    EXPECT_EQ(TableIndex(&Renderer::GetRenderState), 28);
    EXPECT_EQ(TableIndex(&Renderer::RayTest), 32);
}

TEST(TablePositions, EntityOperations) {
    EXPECT_EQ(EntityPosition(&LensFlare::Init), 1);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation2), 2);
    EXPECT_EQ(EntityPosition(&LensFlare::SetTimeStep), 3);
    EXPECT_EQ(EntityPosition(&LensFlare::Render), 4);
    EXPECT_EQ(EntityPosition(&LensFlare::OnCommand), 5);
    EXPECT_EQ(EntityPosition(&LensFlare::OnMessage), 6);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation7), 7);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation8), 8);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation9), 9);
    EXPECT_EQ(EntityPosition(&LensFlare::Operation10), 10);
    EXPECT_EQ(EntityPosition(&LensFlare::GetMessageMap), 11);
    EXPECT_EQ(EntityPosition(&LensFlare::GetCommandMap), 12);
    EXPECT_EQ(EntityPosition(&LensFlare::SetParam), 13);
    EXPECT_EQ(EntityPosition(&LensFlare::SetParams), 14);
}

}  // namespace
