#pragma once

#include "entity/base_object.h"
#include "entity/message_map.h"

// Answers commands and messages from the handler maps of its class chain.
class MessageTarget : public BaseObject {
public:
    int32_t OnCommand(int32_t id, int32_t a, int32_t b) override;
    int32_t OnMessage(Message* message) override;
    virtual const MessageMap* GetMessageMap();
    virtual const MessageMap* GetCommandMap();
};
static_assert(sizeof(MessageTarget) == 4, "only the table reference");
