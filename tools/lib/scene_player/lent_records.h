#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/lib/scene_player/text_out.h"

// What the host lends the entity during a call into it: records the entity may read and never
// write (the camera, the message and its light block, the host's and renderer's own objects).
// Each is compared byte for byte with its copy at every callback's entry and on return.
class LentRecords {
public:
    static constexpr int kMostRecords = 8;
    static constexpr size_t kLargestRecord = 2048;

    // Lends the record at `at` from now on, under `name`; its copy is taken now.
    void Lend(const void* at, size_t size, const char* name);
    // Ends the loan of the last record lent.
    void TakeBack();
    // A line for each record that is not its copy, "  NAME written by the entity WHERE WHAT",
    // and a fresh copy of each.
    void Check(TextOut& out, const char* where, const char* what = "");
    // Fresh copies, after the host's own code changed a record.
    void Refresh();
    // While held, Check and Refresh wait: frames too many to compare one by one are compared
    // with the copies taken before them, once, when the hold ends.
    void Hold(bool held) { held_ = held; }

private:
    struct Record {
        const void* at;
        size_t size;
        const char* name;
        unsigned char copy[kLargestRecord];
    };
    Record records_[kMostRecords] = {};
    int count_ = 0;
    bool held_ = false;
};
