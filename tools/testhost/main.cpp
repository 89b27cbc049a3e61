/*
 * Entry point of the test program, which runs without the C runtime's start-up code. It loads the
 * DLL, finds its factory, and then either plays the demo or runs the check groups and reports the
 * totals. Every path ends in ExitProcess or Abort, because there is no caller to return to.
 */
#include "checks.h"
#include "command_line.h"
#include "console.h"
#include "demo.h"
#include "entity_slots.h"
#include "windows_api.h"

namespace {

bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    // Equal only when both texts ended together; a mere prefix leaves one character against a
    // terminator.
    return *a == *b;
}

}  // namespace

void DestroyEntity(void* entity) { CallSlot<void*>(entity, slot::kDestructor, 1u); }

extern "C" [[noreturn]] void mainCRTStartup() {
    // testhost [--demo] [path of the DLL]
    char* arguments[3];
    const int count = SplitCommandLine(GetCommandLineA(), arguments, 3);
    const bool demo = count > 1 && SameText(arguments[1], "--demo");
    // With "testhost --demo a.dll" count is 3 and the path is argument 2; with "testhost --demo"
    // count is 2, so the default name is used.
    const int pathAt = demo ? 2 : 1;
    const char* path = count > pathAt ? arguments[pathAt] : "lensflare.dll";
    LoadedModule module;
    module.handle = LoadLibraryA(path);
    if (module.handle == nullptr) {
        Abort("the DLL does not load");
    }
    module.createEntity = reinterpret_cast<CreateEntityFunction>(GetProcAddress(module.handle, kFactoryName));
    if (module.createEntity == nullptr) {
        Abort("the factory is not exported under its decorated name");
    }

    if (demo) {
        RunDemo(module, path);
        ExitProcess(0);
    }

    CheckExports(module);
    CheckConstructionAndDefaults(module);
    CheckInit(module);
    CheckMessagesAndTimeStep(module);
    CheckParametersAndCommands(module);
    CheckDrawnFrame(module);
    CheckDirect3DHostConditions(module);
    CheckLifetime(module);

    // Unloading comes last because createEntity points into the DLL, yet before the totals are
    // read, so its result counts too.
    Check(FreeLibrary(module.handle) != 0, "the DLL unloads");
    if (ChecksFailed() != 0) {
        Print("testhost: %d of %d checks failed", ChecksFailed(), ChecksRun());
        ExitProcess(1);
    }
    Print("testhost: all %d checks passed", ChecksRun());
    ExitProcess(0);
}
