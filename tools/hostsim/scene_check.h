#pragma once

// Plays every committed scene through the loaded module and compares each trace with the
// committed one: a line per scene, then "N of N scenes match". For a scene that differs, the
// first line that differs in both versions, and whether the module's element table is the
// built-in one. 0 when every scene matches, 1 otherwise.
int CheckCommittedScenes(const char* moduleName);
