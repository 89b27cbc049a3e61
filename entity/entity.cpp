#include "entity/entity.h"

Entity::Entity() : valueAt16(-1), valueAt24(1), blockAt132(), blockAt260(), params() {}

int32_t Entity::Init(Host*) {
    kind = kEntityKind;
    return 1;
}

int32_t Entity::SetTimeStep(uint32_t) { return 0; }

int32_t Entity::Render(int32_t, int32_t) { return 1; }

int32_t Entity::SetParam(int32_t index, float value) {
    if (index < 0 || index >= kParamCount) {
        return 0;
    }
    params[index] = value;
    return 1;
}

int32_t Entity::SetParams(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, uint32_t p5) {
    // Copied as bits, so every pattern the host passes is kept as it is.
    const uint32_t values[kParamCount] = {p0, p1, p2, p3, p4, p5};
    platform::CopyBytes(params, values, sizeof params);
    return 1;
}
