#pragma once

#include <gmock/gmock.h>

#include "tools/lib/host_doubles/noop_host.h"

class MockRenderer : public Renderer {
public:
    MOCK_METHOD(int32_t, LoadTexture, (const char*), (override));
    MOCK_METHOD(int32_t, DrawTriangle, (const ScreenVertex*, int32_t), (override));
    MOCK_METHOD(int32_t, SetRenderState, (int32_t, uint32_t), (override));
    MOCK_METHOD(int32_t, GetRenderState, (int32_t, uint32_t*), (override));
    MOCK_METHOD(float, RayTest, (const float*, const float*, float*, float*, float*, float*, int32_t, const int32_t*),
                (override));
};

// The variadic message operation cannot be mocked as it stands: the no-op host hands its one
// trailing argument, the flag's address, to SendFlag.
class MockHost : public NoopHost {
public:
    MockHost() : NoopHost(nullptr, nullptr) {}
    MOCK_METHOD(int32_t, LookupId, (const char*, const char*), (override));
    MOCK_METHOD(int32_t, FindEntity, (const char*, int32_t), (override));
    MOCK_METHOD(void*, GetSubsystem, (int32_t), (override));
    MOCK_METHOD(Renderer*, GetRenderer, (void*), (override));
    MOCK_METHOD(Camera*, GetCamera, (int32_t), (override));
    MOCK_METHOD(int32_t, SendFlag, (int32_t, int32_t, int32_t, const char*, const int32_t*), (override));
};
