#pragma once

// The committed scenes with their expected traces, and the built-in element table's file, as
// the build compiled them into the program.
struct CommittedScene {
    const char* name;
    const char* scene;
    const char* trace;
};

extern const CommittedScene kCommittedScenes[];
extern const int kCommittedSceneCount;
// The scenes from this one on are long plays (tools/hostsim/scenes/long), millions of frames.
extern const int kFirstLongScene;
extern const char kBuiltInElementTable[];
