/*
 * Checks the answers the entity classes give by default, the values a new Entity holds, how its
 * parameters are stored, and how OnMessage and OnCommand find a handler. The default tests make
 * the same call on several classes and compare the answers. The handler tests hang hand-built maps
 * on a MapTarget, send it a code, and read from handlerCalls which handler ran and with what. That
 * list is shared, so each handler test clears it before it dispatches.
 */
#include "entity/entity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "flare/lens_flare.h"
#include "host/message.h"
#include "platform/maths.h"

namespace {

// One operation with the answer expected from each of three classes. The call goes through a
// BaseObject reference, so a class answers differently from its base only by virtual dispatch:
// Render gives 0, 0 and then 1 for Entity.
struct DefaultCase {
    const char* operation;
    std::function<int32_t(BaseObject&)> call;
    int32_t baseObject;
    int32_t messageTarget;
    int32_t entity;
};

TEST(EntityBase, EveryPositionHasItsDefault) {
    Message message = {0, MSG_ENABLE, 0, 0, 1};
    const DefaultCase cases[] = {
        {"Init", [](BaseObject& o) { return o.Init(nullptr); }, 1, 1, 1},
        {"Operation2", [](BaseObject& o) { return o.Operation2(9); }, 0, 0, 0},
        {"SetTimeStep", [](BaseObject& o) { return o.SetTimeStep(16); }, 0, 0, 0},
        {"Render", [](BaseObject& o) { return o.Render(1, 2); }, 0, 0, 1},
        {"OnCommand", [](BaseObject& o) { return o.OnCommand(1, 2, 3); }, 0, 0, 0},
        {"OnMessage", [&](BaseObject& o) { return o.OnMessage(&message); }, 0, 0, 0},
        {"Operation7", [](BaseObject& o) { return o.Operation7(9); }, 0, 0, 0},
        {"Operation8", [](BaseObject& o) { return o.Operation8(9, 9); }, 0, 0, 0},
    };
    for (const DefaultCase& c : cases) {
        // Fresh objects for each case, so that what Init or SetTimeStep stores cannot affect the
        // next operation's answer.
        BaseObject base;
        MessageTarget target;
        Entity entity;
        EXPECT_EQ(c.call(base), c.baseObject) << c.operation;
        EXPECT_EQ(c.call(target), c.messageTarget) << c.operation;
        EXPECT_EQ(c.call(entity), c.entity) << c.operation;
    }
    MessageTarget target;
    EXPECT_EQ(target.GetMessageMap(), nullptr);
    EXPECT_EQ(target.GetCommandMap(), nullptr);
    // LensFlare answers null for both maps too, so a command code has no handler to reach and
    // OnCommand gives 0.
    LensFlare flare;
    EXPECT_EQ(flare.GetMessageMap(), nullptr);
    EXPECT_EQ(flare.GetCommandMap(), nullptr);
    EXPECT_EQ(flare.OnCommand(1000, 1, 2), 0);
}

TEST(EntityBase, ConstructorSetsItsValuesAndInitTheKind) {
    alignas(Entity) unsigned char memory[sizeof(Entity)];
    // The storage is filled with a known pattern before construction, so a member the constructor
    // does not set shows 0xabababab instead of a zero that happened to be there.
    std::memset(memory, 0xab, sizeof memory);
    Entity* entity = new (memory) Entity();
    EXPECT_EQ(entity->valueAt16, -1);
    EXPECT_EQ(entity->valueAt24, 1);
    for (uint32_t word : entity->blockAt132) EXPECT_EQ(word, 0u);
    for (uint32_t word : entity->blockAt260) EXPECT_EQ(word, 0u);
    // Compared as bits because -0.0f equals 0.0f as a float, while its bits are 0x80000000.
    for (float param : entity->params) EXPECT_EQ(platform::FloatBits(param), 0u);
    EXPECT_EQ(static_cast<uint32_t>(entity->kind), 0xababababu) << "kind is left to Init";
    EXPECT_EQ(entity->Init(nullptr), 1);
    EXPECT_EQ(entity->kind, kEntityKind);
    // Placement new on a local buffer has no matching delete, so the destructor is called by hand.
    entity->~Entity();
}

TEST(EntityBase, ParametersAreStoredBitForBit) {
    Entity entity;
    // The exponent is all ones and the quiet bit, 0x00400000, is clear. Loading such a value into
    // an x87 register and storing it again would set that bit and give 0x7fe00001, so SetParams
    // has to move the words without treating them as floats.
    const uint32_t signallingNan = 0x7fa00001u;
    EXPECT_EQ(entity.SetParams(platform::FloatBits(1.0f), platform::FloatBits(2.0f), platform::FloatBits(3.0f),
                               platform::FloatBits(4.0f), signallingNan, platform::FloatBits(6.0f)),
              1);
    EXPECT_EQ(entity.SetParam(2, 9.5f), 1);
    const uint32_t expected[] = {platform::FloatBits(1.0f),
                                 platform::FloatBits(2.0f),
                                 platform::FloatBits(9.5f),
                                 platform::FloatBits(4.0f),
                                 signallingNan,
                                 platform::FloatBits(6.0f)};
    // Bits again, since a NaN never compares equal to itself. Index 2 holds 9.5 from SetParam, and
    // its neighbours must be as SetParams left them.
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(platform::FloatBits(entity.params[i]), expected[i]) << i;
}

TEST(EntityBase, SetParamOutsideTheParametersWritesNothing) {
    LensFlare flare;
    // The whole object is copied byte by byte, so a stray write to any member is noticed, not only
    // one to the parameters.
    const std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(&flare),
                                            reinterpret_cast<unsigned char*>(&flare) + sizeof flare);
    // 6 is the first index past the end and -1 the last before the start. The negative values
    // would pass a check that tested only the upper bound.
    for (int32_t index : {6, -1, 7, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(flare.SetParam(index, 3.0f), 0) << index;
    }
    EXPECT_EQ(std::memcmp(before.data(), &flare, sizeof flare), 0);
}

// A target whose maps the tests build, with handlers that record how they were called.
class MapTarget : public MessageTarget {
public:
    const MessageMap* GetMessageMap() override { return messageMap; }
    const MessageMap* GetCommandMap() override { return commandMap; }
    // The target only points at the maps. The test that sets them keeps them alive until the
    // dispatch is over.
    const MessageMap* messageMap = nullptr;
    const MessageMap* commandMap = nullptr;
};

struct HandlerCall {
    std::string handler;
    // The pointer the handler received, after the entry's thisAdjust was added.
    void* object;
    std::vector<int32_t> arguments;
};
std::vector<HandlerCall> handlerCalls;

// Handlers are plain function pointers and carry no state, so the number and the answer are
// template arguments: each instance is a function of its own that can name itself. The data
// pointer is cut to 32 bits to fit the argument list.
template <int kId, int32_t kResult>
int32_t RecordMessage(void* object, uint32_t* data, int32_t word3, int32_t word0) {
    handlerCalls.push_back({"message" + std::to_string(kId),
                            object,
                            {static_cast<int32_t>(reinterpret_cast<uintptr_t>(data)), word3, word0}});
    return kResult;
}

// Answers 0 so that OnCommand's 1 cannot be mistaken for the handler's own result.
template <int kId>
int32_t RecordCommand(void* object, int32_t a, int32_t b) {
    handlerCalls.push_back({"command" + std::to_string(kId), object, {a, b}});
    return 0;
}

MessageMapEntry Entry(int32_t code, MessageHandler handler, int32_t thisAdjust = 0) {
    MessageMapEntry entry = {};
    entry.code = code;
    entry.handler.onMessage = handler;
    entry.thisAdjust = thisAdjust;
    return entry;
}

MessageMapEntry CommandEntry(int32_t code, CommandHandler handler) {
    MessageMapEntry entry = {};
    entry.code = code;
    entry.handler.onCommand = handler;
    return entry;
}

// The null handler is what ends an entry list. The zero code plays no part in that.
constexpr MessageMapEntry kEnd = {};

// Three maps chained first -> second -> third; the third's base is null, so it only closes the
// chain. Each case fills their entries and names the handler it expects, "" for none.
struct WalkCase {
    const char* name;
    // Decides which base pointers are set. The last map of the chain has a null base and is not
    // searched, so a length of 1 finds nothing even when its code matches.
    int chainLength;  // 1, 2 or 3 maps
    std::vector<MessageMapEntry> first;
    std::vector<MessageMapEntry> second;
    std::vector<MessageMapEntry> third;
    // Gives the first map a null entry pointer whatever its list holds, to show that the walk goes
    // on to the base.
    bool firstEntriesNull;
    std::string expected;
};

TEST(HandlerMaps, WalkFindsTheFirstMatchClassBeforeBase) {
    auto m1 = RecordMessage<1, 11>;
    auto m2 = RecordMessage<2, 22>;
    auto m3 = RecordMessage<3, 33>;
    const WalkCase cases[] = {
        {"a single map only closes the chain", 1, {Entry(5, m1), kEnd}, {}, {}, false, ""},
        {"two maps: the first is searched", 2, {Entry(5, m1), kEnd}, {Entry(5, m2), kEnd}, {}, false, "message1"},
        {"two maps: the closing map is not", 2, {Entry(6, m1), kEnd}, {Entry(5, m2), kEnd}, {}, false, ""},
        {"three maps: the second is searched",
         3,
         {Entry(6, m1), kEnd},
         {Entry(5, m2), kEnd},
         {Entry(5, m3), kEnd},
         false,
         "message2"},
        {"three maps: the third never", 3, {Entry(6, m1), kEnd}, {Entry(6, m2), kEnd}, {Entry(5, m3), kEnd}, false, ""},
        {"null entries are passed over", 3, {Entry(5, m1), kEnd}, {Entry(5, m2), kEnd}, {kEnd}, true, "message2"},
        {"a null handler ends the list, its code unread",
         3,
         {Entry(6, m1), Entry(5, nullptr), Entry(5, m1), kEnd},
         {Entry(5, m2), kEnd},
         {kEnd},
         false,
         "message2"},
        {"first of two equal codes wins", 2, {Entry(5, m1), Entry(5, m2), kEnd}, {kEnd}, {}, false, "message1"},
        {"the class's map before its base's",
         3,
         {Entry(4, m3), Entry(5, m1), kEnd},
         {Entry(5, m2), kEnd},
         {kEnd},
         false,
         "message1"},
    };
    for (const WalkCase& c : cases) {
        // Built from the end of the chain backwards, because each map stores the address of the
        // next one.
        MessageMap third = {nullptr, c.third.empty() ? nullptr : c.third.data()};
        MessageMap second = {c.chainLength == 3 ? &third : nullptr, c.second.empty() ? nullptr : c.second.data()};
        MessageMap first = {c.chainLength == 1 ? nullptr : &second, c.firstEntriesNull ? nullptr : c.first.data()};
        MapTarget target;
        target.messageMap = &first;
        Message message = {0, 5, 0, 0, 0};
        handlerCalls.clear();
        const int32_t result = target.OnMessage(&message);
        if (c.expected.empty()) {
            EXPECT_TRUE(handlerCalls.empty()) << c.name;
            EXPECT_EQ(result, 0) << c.name;
        } else {
            ASSERT_EQ(handlerCalls.size(), 1u) << c.name;
            EXPECT_EQ(handlerCalls[0].handler, c.expected) << c.name;
            // The handler's digit gives its result: "message2" ends in '2', and 2 * 11 is the 22
            // that RecordMessage<2, 22> returns.
            EXPECT_EQ(result, (c.expected.back() - '0') * 11) << c.name;
        }
    }
}

TEST(HandlerMaps, MessageHandlerGetsDataWord3Word0OnTheAdjustedObject) {
    // The adjustment of 8 moves the object pointer to no real subobject. That is fine here because
    // the handler records the pointer and does not read through it.
    const MessageMapEntry entries[] = {Entry(14, RecordMessage<1, -1>, 8), kEnd};
    // A map with a null base is not searched, so the map under test needs this empty one behind
    // it.
    const MessageMap closing = {nullptr, nullptr};
    const MessageMap map = {&closing, entries};
    MapTarget target;
    target.messageMap = &map;
    // Every word is different, so a swapped argument shows. The handler gets the address of the
    // last word, then 300, then 100; the 200 is not passed on.
    Message message = {100, 14, 200, 300, 400};
    handlerCalls.clear();
    EXPECT_EQ(target.OnMessage(&message), -1) << "the handler's result is the answer";
    ASSERT_EQ(handlerCalls.size(), 1u);
    EXPECT_EQ(handlerCalls[0].object, reinterpret_cast<char*>(&target) + 8);
    EXPECT_EQ(handlerCalls[0].arguments,
              (std::vector<int32_t>{static_cast<int32_t>(reinterpret_cast<uintptr_t>(&message.data)), 300, 100}));
    EXPECT_EQ(target.OnMessage(nullptr), 0) << "a null message is not read";
}

TEST(HandlerMaps, CommandDispatchAnswersOneWhateverTheHandlerAnswers) {
    const MessageMapEntry entries[] = {CommandEntry(3, RecordCommand<1>), kEnd};
    const MessageMap closing = {nullptr, nullptr};
    const MessageMap map = {&closing, entries};
    MapTarget target;
    target.commandMap = &map;
    handlerCalls.clear();
    EXPECT_EQ(target.OnCommand(3, 10, 20), 1);
    // Code 4 has no entry, so the answer is 0 and the list below still holds one call.
    EXPECT_EQ(target.OnCommand(4, 10, 20), 0);
    ASSERT_EQ(handlerCalls.size(), 1u);
    EXPECT_EQ(handlerCalls[0].object, &target);
    EXPECT_EQ(handlerCalls[0].arguments, (std::vector<int32_t>{10, 20}));
}

}  // namespace
