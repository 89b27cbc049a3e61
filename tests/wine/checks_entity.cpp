/*
 * Drives entities from the module's factory through their table slots, with no host attached, and
 * compares the answers and the raw bytes of fields with expected values. Apart from the export
 * check, a check creates its own entities and destroys them at the end, so no state passes between
 * checks. Floats are compared by their bits, which tells 0.0 from -0.0 and one NaN from another.
 * Calls within a check build on the state left by earlier ones, so their order matters.
 */
#include <windows.h>

#include "host/message.h"
#include "platform/maths.h"
#include "tests/wine/checks.h"
#include "tests/wine/console.h"
#include "tools/lib/windows/entity_slots.h"

namespace {

// Sends a message built on the stack, so it is valid only during the call. The data word is 32
// bits wide and holds either a plain value or the address of a block.
int32_t SendMessage(void* entity, int32_t code, uint32_t data) {
    Message message = {0, code, 0, 0, data};
    return CallSlot<int32_t>(entity, slot::kOnMessage, &message);
}

}  // namespace

void CheckExports(const EntityModule& module) {
    Check(GetProcAddress(module.handle(), "CreateEntity") == nullptr, "no undecorated factory export");
    Check(GetProcAddress(module.handle(), "_DllMainCRTStartup") == nullptr, "the entry point is not exported");
}

void CheckConstructionAndDefaults(const EntityModule& module) {
    void* first = module.Create(nullptr);
    char name[] = "anything";
    void* second = module.Create(name);
    // Both entities are still alive here, so the allocator cannot have handed out the same block
    // twice and different addresses prove two objects.
    Check(first != nullptr && second != nullptr && first != second, "each factory call makes a new entity");

    CheckEqual(ReadField<uint8_t>(first, field::kEnabled), 1, "a new entity is enabled");
    CheckEqual(ReadField<int32_t>(first, field::kValueAt16), -1, "the constructor's -1 value");
    CheckEqual(ReadField<int32_t>(first, field::kValueAt24), 1, "the constructor's 1 value");
    for (int i = 0; i < 6; ++i) {
        CheckEqual(ReadField<uint32_t>(first, field::kParams + 4 * i), 0, "parameters start at 0.0");
    }

    CheckEqual(CallSlot<int32_t>(first, slot::kOperation2, 5), 0, "position 2 answers 0");
    CheckEqual(CallSlot<int32_t>(first, slot::kOperation7, 5), 0, "position 7 answers 0");
    CheckEqual(CallSlot<int32_t>(first, slot::kOperation8, 5, 6), 0, "position 8 answers 0");
    // Positions 9 and 10 give no result to compare; the check is that the calls return.
    CallSlot<void>(first, slot::kOperation9, 5);
    CallSlot<void>(first, slot::kOperation10, 5, 6);
    Check(CallSlot<void*>(first, slot::kGetMessageMap) == nullptr, "no message map");
    Check(CallSlot<void*>(first, slot::kGetCommandMap) == nullptr, "no command map");
    CheckEqual(CallSlot<int32_t>(first, slot::kRender, 0, 0), 0, "Render before Init does nothing");

    DestroyEntity(first);
    DestroyEntity(second);
}

void CheckMessagesAndTimeStep(const EntityModule& module) {
    void* entity = module.Create(nullptr);

    CheckEqual(CallSlot<int32_t>(entity, slot::kSetTimeStep, 16u), 1, "SetTimeStep answers 1");
    CheckEqual(ReadField<uint32_t>(entity, field::kTimeStep), platform::FloatBits(16.0f * 0.001f), "16 ms is 0.016 s");
    // This value read as signed would be -1 and give -0.001 s. Read as unsigned it becomes 2^32 as
    // a float and gives about 4294967.5 s.
    CallSlot<int32_t>(entity, slot::kSetTimeStep, 4294967295u);
    CheckEqual(ReadField<uint32_t>(entity, field::kTimeStep), platform::FloatBits(4294967295.0f * 0.001f),
               "the time step is read as unsigned");

    CheckEqual(CallSlot<int32_t>(entity, slot::kOnMessage, static_cast<Message*>(nullptr)), -1,
               "a null message answers -1");

    // The first word is a filler: if the position were read from the start of the block, x would
    // come out as 99.
    const float block[4] = {99.0f, 1.5f, -2.25f, 1e6f};
    CheckEqual(SendMessage(entity, MSG_LIGHT_POSITION, reinterpret_cast<uintptr_t>(block)), 1,
               "the light position is taken");
    CheckEqual(ReadField<uint32_t>(entity, field::kLightPosition), platform::FloatBits(1.5f),
               "light x from the second word");
    CheckEqual(ReadField<uint32_t>(entity, field::kLightPosition + 4), platform::FloatBits(-2.25f), "light y");
    CheckEqual(ReadField<uint32_t>(entity, field::kLightPosition + 8), platform::FloatBits(1e6f), "light z");

    // The values 256 and 257 are 0x100 and 0x101, so their low bytes are 0 and 1. A test of the
    // whole word would wrongly enable on 256. The last row leaves the entity enabled, which the
    // check after the loop needs.
    const struct {
        uint32_t data;
        uint8_t enabled;
    } switches[] = {{0, 0}, {1, 1}, {256, 0}, {257, 1}};
    for (const auto& s : switches) {
        CheckEqual(SendMessage(entity, MSG_ENABLE, s.data), 1, "the enable switch is taken");
        CheckEqual(ReadField<uint8_t>(entity, field::kEnabled), s.enabled, "enable follows the low byte");
    }
    // The data is 0, so if this code were taken for the enable switch, the entity would end up
    // disabled.
    CheckEqual(SendMessage(entity, 15, 0), 1, "any other message answers 1");
    CheckEqual(ReadField<uint8_t>(entity, field::kEnabled), 1, "and changes nothing");

    DestroyEntity(entity);
}

void CheckParametersAndCommands(const EntityModule& module) {
    void* entity = module.Create(nullptr);
    // The exponent bits are all ones and the top mantissa bit is clear, which makes this a
    // signalling NaN. Loading it as a float on the x87 would set that bit and give 0x7fe00001, so
    // the check fails unless the parameters are copied as plain bits.
    const uint32_t signallingNan = 0x7fa00001u;
    CheckEqual(CallSlot<int32_t>(entity, slot::kSetParams, platform::FloatBits(1.0f), platform::FloatBits(2.0f),
                                 platform::FloatBits(3.0f), platform::FloatBits(4.0f), signallingNan,
                                 platform::FloatBits(6.0f)),
               1, "SetParams answers 1");
    CheckEqual(CallSlot<int32_t>(entity, slot::kSetParam, 2, 9.5f), 1, "SetParam answers 1");
    CheckEqual(CallSlot<int32_t>(entity, slot::kSetParam, 6, 7.0f), 0, "SetParam refuses index 6");
    CheckEqual(CallSlot<int32_t>(entity, slot::kSetParam, -1, 7.0f), 0, "SetParam refuses index -1");
    // Index 2 holds 9.5 from SetParam instead of the 3.0 from SetParams. The other five must be
    // untouched by the two refused calls.
    const uint32_t expected[6] = {platform::FloatBits(1.0f),
                                  platform::FloatBits(2.0f),
                                  platform::FloatBits(9.5f),
                                  platform::FloatBits(4.0f),
                                  signallingNan,
                                  platform::FloatBits(6.0f)};
    for (int i = 0; i < 6; ++i) {
        CheckEqual(ReadField<uint32_t>(entity, field::kParams + 4 * i), expected[i], "parameter bits");
    }
    // Six parameters of 4 bytes end at offset 24. Had index 6 been accepted, 7.0f (0x40e00000)
    // would have put a 0 in this byte.
    CheckEqual(ReadField<uint8_t>(entity, field::kParams + 24), 1, "nothing is written past the parameters");

    const int32_t ids[] = {0, 1, 14, 1000, -1};
    for (int32_t id : ids) {
        CheckEqual(CallSlot<int32_t>(entity, slot::kOnCommand, id, 1, 2), 0, "every command answers 0");
    }
    DestroyEntity(entity);
}
