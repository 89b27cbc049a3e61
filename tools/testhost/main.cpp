#include "checks.h"
#include "console.h"
#include "demo.h"
#include "entity_slots.h"
#include "windows_api.h"

namespace {

// Cuts the next argument off the command line at p, quoted or not; answers where the rest starts.
char* NextArgument(char* p, char*& argument) {
    for (; *p == ' '; ++p) {
    }
    const char end = *p == '"' ? '"' : ' ';
    if (end == '"') {
        ++p;
    }
    argument = p;
    for (; *p != '\0' && *p != end; ++p) {
    }
    if (*p != '\0') {
        *p++ = '\0';
    }
    return p;
}

bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

}  // namespace

void DestroyEntity(void* entity) { CallSlot<void*>(entity, slot::kDestructor, 1u); }

extern "C" [[noreturn]] void mainCRTStartup() {
    // testhost [--demo] [path of the DLL]
    char* program;
    char* argument;
    char* rest = NextArgument(NextArgument(GetCommandLineA(), program), argument);
    const bool demo = SameText(argument, "--demo");
    if (demo) {
        NextArgument(rest, argument);
    }
    const char* path = *argument != '\0' ? argument : "lensflare.dll";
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
    CheckLifetime(module);

    Check(FreeLibrary(module.handle) != 0, "the DLL unloads");
    if (ChecksFailed() != 0) {
        Print("testhost: %d of %d checks failed", ChecksFailed(), ChecksRun());
        ExitProcess(1);
    }
    Print("testhost: all %d checks passed", ChecksRun());
    ExitProcess(0);
}
