#include "tools/lib/windows/entity_module.h"

#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/files/wide_text.h"
#include "tools/lib/thread_state/direction_flag.h"
#include "tools/lib/windows/entity_slots.h"
#include "tools/lib/windows/module_file.h"
#include "tools/lib/windows/program_folder.h"

namespace {

// Whether the program runs from the folder Windows extracts a program alone into when it is
// started from inside a zip: "...\Temp1_lensflare-1.4.0.zip\lensflare-1.4.0".
bool StartedInsideZip() {
    std::string folder = ProgramFolder();
    for (char& c : folder) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folder.find(".zip\\") != std::string::npos ||
           (folder.size() >= 4 && folder.compare(folder.size() - 4, 4, ".zip") == 0);
}

}  // namespace

EntityModule::~EntityModule() { Unload(); }

bool EntityModule::Locate(const char* name) {
    path_ = name != nullptr ? FullPath(name) : ProgramFolder() + "\\" + kModuleFileName;
    unreadable_ = true;
    if (path_.empty()) {
        path_ = name;
        problem_ = "is no path Windows can use";
        return false;
    }
    problem_ = ModuleFileProblem(path_, unreadable_);
    if (name == nullptr && problem_ == "no such file" && StartedInsideZip()) {
        problem_ +=
            ": this program was started inside the zip; extract the zip first (right-click it, "
            "Extract All...) and start it from the folder that makes";
    }
    return problem_.empty();
}

bool EntityModule::Load(const char* name) { return Locate(name) && LoadLocated(); }

bool EntityModule::LoadLocated() {
    // A bad DLL is answered here, not by a dialog box; the full path keeps the search order out.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    {
        const std::wstring wide = Wide(path_);
        const CallInProgress call("DllMain");
        handle_ = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        // A start-up code that leaves the direction flag set breaks the next copy the C runtime
        // makes: it is read and cleared before anything else runs.
        directionFlagAtLoad_ = DirectionFlagSet();
        ClearDirectionFlag();
    }
    if (handle_ == nullptr) {
        const DWORD error = GetLastError();
        problem_ = error == ERROR_MOD_NOT_FOUND     ? "needs a DLL that cannot be found"
                   : error == ERROR_PROC_NOT_FOUND  ? "needs a function that a DLL it imports does not have"
                   : error == ERROR_DLL_INIT_FAILED ? "refused to load: its start-up code failed"
                   : error == ERROR_BAD_EXE_FORMAT  ? "is not a 32-bit Windows DLL that loads"
                   : error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_NOACCESS
                       ? "cannot be mapped into memory: Windows refused the address range its headers ask for"
                       : "Windows cannot load it";
        problem_ += " (error " + std::to_string(error) + ")";
        return false;
    }
    factory_ = reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(handle_, kFactoryName)));
    if (factory_ == nullptr) {
        problem_ = std::string("has no factory ") + kFactoryName;
        return false;
    }
    return true;
}

bool EntityModule::Unload() {
    if (handle_ == nullptr) {
        return true;
    }
    const bool freed = FreeLibrary(handle_) != 0;
    handle_ = nullptr;
    factory_ = nullptr;
    return freed;
}
