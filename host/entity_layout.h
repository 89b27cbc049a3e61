#pragma once

// The entity as the host sees it: an object whose first word is its table of operations, which
// the host calls by position, and whose state lies at fixed byte offsets. The module's classes
// are held to these by static_asserts beside their layouts and by the native table-position
// test; the Windows programs call and read the entity through them alone.

namespace entity_slot {

constexpr int kDestructor = 0;
constexpr int kInit = 1;
constexpr int kOperation2 = 2;
constexpr int kSetTimeStep = 3;
constexpr int kRender = 4;
constexpr int kOnCommand = 5;
constexpr int kOnMessage = 6;
constexpr int kOperation7 = 7;
constexpr int kOperation8 = 8;
constexpr int kOperation9 = 9;
constexpr int kOperation10 = 10;
constexpr int kGetMessageMap = 11;
constexpr int kGetCommandMap = 12;
constexpr int kSetParam = 13;
constexpr int kSetParams = 14;

}  // namespace entity_slot

namespace entity_field {

// Every entity's.
constexpr int kKind = 12;
constexpr int kValueAt16 = 16;    // the constructor's -1
constexpr int kValueAt24 = 24;    // the constructor's 1
constexpr int kBlockAt132 = 132;  // 16 words of 0
constexpr int kBlockAt260 = 260;  // 3 words of 0
constexpr int kParams = 320;
constexpr int kEntitySize = 344;
// The lens flare's.
constexpr int kEnabled = 344;
constexpr int kMeteoId = 348;
constexpr int kTextures = 352;
constexpr int kLightPosition = 368;
constexpr int kIntensity = 380;
constexpr int kFade = 384;
constexpr int kTimeStep = 388;
constexpr int kLastScreenPosition = 392;
constexpr int kAlpha = 400;
constexpr int kScreenCentre = 404;
constexpr int kAxis = 412;
constexpr int kSunVisible = 420;
constexpr int kCamera = 424;
constexpr int kElements = 428;
constexpr int kHost = 904;
constexpr int kRenderer = 908;
constexpr int kSize = 912;

}  // namespace entity_field
