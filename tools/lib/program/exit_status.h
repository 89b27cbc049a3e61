#pragma once

// The statuses every program ends with, as docs/kit/exit-statuses.txt gives them to the user.
constexpr int kStatusDone = 0;
// A check failed, or a file's content is wrong.
constexpr int kStatusBadContent = 1;
// A mistake on the command line, or a file that cannot be opened, read or written.
constexpr int kStatusUsageOrAccess = 2;
