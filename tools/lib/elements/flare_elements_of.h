/*
 * Copies a parsed table into the entity's records, one index serving both because their row counts
 * must match to compile.
 */
#pragma once

#include "flare/flare_element.h"
#include "tools/lib/elements/element_table.h"

static_assert(kElementTableRows == kFlareElementCount, "a table file holds the entity's rows");

// A table file's rows as the entity's element records.
inline void FlareElementsOf(const ElementTable& table, FlareElement (&elements)[kFlareElementCount]) {
    for (int i = 0; i < kFlareElementCount; ++i) {
        const ElementRow& row = table.rows[i];
        // Values go in by position; the seventh has no column in the file.
        elements[i] = {row.textureIndex, row.axisPosition, row.relativeSize, row.red, row.green, row.blue, 0};
    }
}
