#pragma once

// The table of the exit statuses that ends every program's help, as README.md and README.txt
// give it too.
extern const char kExitStatusHelp[];
