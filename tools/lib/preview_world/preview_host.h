#pragma once

#include "tools/lib/host_doubles/noop_host.h"

// The preview's host: it hands the module its renderer and camera and takes the sun-visible
// message that "meteo" would get.
class PreviewHost : public NoopHost {
public:
    PreviewHost(Renderer& renderer, Camera& camera) : NoopHost(&renderer, &camera) {}

    int32_t LookupId(const char*, const char*) override { return kModelId; }
    int32_t FindEntity(const char*, int32_t) override { return kMeteoId; }
    int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) override;

    // What the last sun-visible message said.
    bool sunVisible = false;

private:
    static constexpr int32_t kModelId = 1;
    static constexpr int32_t kMeteoId = 5;
};
