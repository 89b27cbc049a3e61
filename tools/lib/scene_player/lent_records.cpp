/*
 * Keeps a stack of borrowed records, each beside a copy of its bytes, and reports a record when
 * its memory no longer matches the copy.
 */
#include "tools/lib/scene_player/lent_records.h"

#include <cstring>

void LentRecords::Lend(const void* at, size_t size, const char* name) {
    if (count_ == kMostRecords) return;
    Record& record = records_[count_++];
    record.at = at;
    // Of a record larger than 2048 bytes, only the first 2048 are copied and compared.
    record.size = size < kLargestRecord ? size : kLargestRecord;
    record.name = name;
    std::memcpy(record.copy, at, record.size);
}

void LentRecords::TakeBack() {
    if (count_ > 0) --count_;
}

void LentRecords::Check(TextOut& out, const char* where, const char* what) {
    if (held_) return;
    for (int i = 0; i < count_; ++i) {
        Record& record = records_[i];
        if (std::memcmp(record.copy, record.at, record.size) == 0) continue;
        out.Text("  ").Text(record.name).Text(" written by the entity ").Text(where).Text(what).EndLine();
        // Takes the changed bytes as the new reference, so the next Check does not report the same
        // write again.
        std::memcpy(record.copy, record.at, record.size);
    }
}

void LentRecords::Refresh() {
    if (held_) return;
    for (int i = 0; i < count_; ++i) std::memcpy(records_[i].copy, records_[i].at, records_[i].size);
}
