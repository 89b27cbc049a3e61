#include "tests/wine/checks.h"
#include "tests/wine/console.h"

// The Wine test host: loads the DLL as the host engine does and checks it by table position.
// usage: wine_test_host [path of the DLL]
int main(int argc, char** argv) {
    EntityModule module;
    if (!module.Load(argc > 1 ? argv[1] : nullptr)) {
        Print("wine test host: %s %s", module.path().c_str(), module.problem().c_str());
        Abort("the DLL does not load, or does not export the factory under its decorated name");
    }

    CheckExports(module);
    CheckConstructionAndDefaults(module);
    CheckInit(module);
    CheckMessagesAndTimeStep(module);
    CheckParametersAndCommands(module);
    CheckDrawnFrame(module);
    CheckDirect3DHostConditions(module);
    CheckLifetime(module);

    Check(module.Unload(), "the DLL unloads");
    if (ChecksFailed() != 0) {
        Print("wine test host: %d of %d checks failed", ChecksFailed(), ChecksRun());
        return 1;
    }
    Print("wine test host: all %d checks passed", ChecksRun());
    return 0;
}
