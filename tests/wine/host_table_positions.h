#pragma once

// Where the Wine test host puts each operation in the host's and the renderer's tables, which
// it builds by hand. Written apart from host/host.h and host/renderer.h, so that the Wine tests
// hold the DLL to a second reading of the contract; the native table-position test holds the
// two readings to each other.
namespace wine_host_table {

constexpr int kLookupId = 5;
constexpr int kFindEntity = 44;
constexpr int kSendEntityMessage = 48;
constexpr int kGetSubsystem = 52;
constexpr int kGetRenderer = 61;
constexpr int kGetCamera = 77;
constexpr int kPositions = 78;

}  // namespace wine_host_table

namespace wine_renderer_table {

constexpr int kLoadTexture = 6;
constexpr int kDrawTriangle = 12;
constexpr int kSetRenderState = 27;
constexpr int kGetRenderState = 28;
constexpr int kRayTest = 32;
constexpr int kPositions = 33;

}  // namespace wine_renderer_table
