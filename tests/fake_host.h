#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/lib/host_doubles/default_camera.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/host_doubles/texture_name.h"

// A renderer that answers from its script and records every call. `onCall`, when set, runs at
// the start of every call, named by the operation: a test's hook into the middle of a frame.
class FakeRenderer : public NoopRenderer {
public:
    struct Triangle {
        std::array<ScreenVertex, 3> vertices;
        int32_t texture;
    };
    struct RayCall {
        std::array<float, 3> from;
        std::array<float, 3> to;
        const float* fromAddress;
        bool sameScratch;  // places 3 to 5 are one address
        bool scratchPoint;
        int32_t zero;
        std::array<int32_t, 2> ids;
    };

    int32_t LoadTexture(const char* fileName) override {
        Called("LoadTexture");
        loadedTextures.push_back(fileName);
        const int32_t index = static_cast<int32_t>(loadedTextures.size()) - 1;
        return index == refuseTexture ? refusedHandle : firstTextureHandle + index;
    }
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override {
        Called("DrawTriangle");
        triangles.push_back({{vertices[0], vertices[1], vertices[2]}, texture});
        return drawResults.empty() ? 0 : drawResults[(triangles.size() - 1) % drawResults.size()];
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        Called("SetRenderState");
        stateCalls.push_back("set " + std::to_string(state) + " " + std::to_string(value));
        states[state] = value;
        return 0;
    }
    int32_t GetRenderState(int32_t state, uint32_t* value) override {
        Called("GetRenderState");
        stateCalls.push_back("get " + std::to_string(state));
        if (writesRenderState) *value = states[state];
        return 0;
    }
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t zero,
                  const int32_t* ids) override {
        Called("RayTest");
        rayCalls.push_back({{from[0], from[1], from[2]},
                            {to[0], to[1], to[2]},
                            from,
                            a == b && b == c,
                            point != nullptr,
                            zero,
                            {ids[0], ids[1]}});
        return rayResult;
    }

    std::function<void(const char* operation)> onCall;
    int32_t refuseTexture = -1;
    // What the refused load answers: any negative handle is a refusal.
    int32_t refusedHandle = -1;
    int32_t firstTextureHandle = 100;
    float rayResult = 2.0f;
    bool writesRenderState = true;  // false: GetRenderState fails and leaves the value alone
    std::vector<int32_t> drawResults;
    std::vector<std::string> loadedTextures;
    std::vector<Triangle> triangles;
    std::vector<std::string> stateCalls;
    std::map<int32_t, uint32_t> states;
    std::vector<RayCall> rayCalls;

private:
    void Called(const char* operation) {
        if (onCall) onCall(operation);
    }
};

// A host with a renderer, a 640 by 480 camera at the origin looking along +z, and a "meteo"
// entity; it records the calls a frame makes. `onCall` as for the renderer.
class FakeHost : public NoopHost {
public:
    struct SentMessage {
        int32_t code;
        int32_t target;
        int32_t zero;
        std::string format;
        const int32_t* flag;
        int32_t flagValue;
    };

    FakeHost() : NoopHost(&renderer, &camera) {}

    int32_t LookupId(const char* name, const char* kind) override {
        Called("LookupId");
        lookups.push_back(std::string(name) + "/" + kind);
        return modelId;
    }
    int32_t FindEntity(const char*, int32_t) override {
        Called("FindEntity");
        return meteoId;
    }
    int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) override {
        Called("SendEntityMessage");
        messages.push_back({code, target, zero, format, flag, *flag});
        return 0;
    }
    Renderer* GetRenderer(void*) override {
        Called("GetRenderer");
        return hasRenderer ? &renderer : nullptr;
    }
    Camera* GetCamera(int32_t) override {
        Called("GetCamera");
        return hasCamera ? &camera : nullptr;
    }

    // Forgets the calls made so far.
    void ClearCalls() {
        lookups.clear();
        messages.clear();
        renderer.triangles.clear();
        renderer.stateCalls.clear();
        renderer.rayCalls.clear();
    }
    size_t CallCount() const {
        return lookups.size() + messages.size() + renderer.triangles.size() + renderer.stateCalls.size() +
               renderer.rayCalls.size();
    }

    FakeRenderer renderer;
    Camera camera = DefaultCamera();
    bool hasRenderer = true;
    bool hasCamera = true;
    int32_t meteoId = 7;
    int32_t modelId = 42;
    std::vector<std::string> lookups;
    std::vector<SentMessage> messages;
    std::function<void(const char* operation)> onCall;

private:
    void Called(const char* operation) {
        if (onCall) onCall(operation);
    }
};
