/*
 * Dispatches commands and messages through maps obtained from virtual getters, so a derived class
 * changes its answers by returning its own maps.
 */
#include "entity/message_target.h"

#include "host/message.h"

int32_t MessageTarget::OnCommand(int32_t id, int32_t a, int32_t b) {
    const MessageMapEntry* entry = FindCommandEntry(GetCommandMap(), id);
    if (entry == nullptr) {
        return 0;
    }
    // The handler's result is dropped: finding an entry is enough to answer 1, whereas OnMessage
    // passes its handler's result on.
    entry->handler.onCommand(AdjustedObject(this, entry->thisAdjust), a, b);
    return 1;
}

int32_t MessageTarget::OnMessage(Message* message) {
    if (message == nullptr) {
        return 0;
    }
    const int32_t code = message->code;
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), code);
    if (entry == nullptr) {
        return 0;
    }
    return entry->handler.onMessage(AdjustedObject(this, entry->thisAdjust), &message->data, message->word3,
                                    message->word0);
}

const MessageMap* MessageTarget::GetMessageMap() { return nullptr; }
const MessageMap* MessageTarget::GetCommandMap() { return nullptr; }
