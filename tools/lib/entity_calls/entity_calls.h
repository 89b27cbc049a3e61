#pragma once

#include <stdint.h>

#include <string>

class Host;
class Renderer;
struct ElementTable;
struct FlareElement;
struct Message;

// One side's entity operations, each on the entity its Create made: the loaded module's, or
// the module compiled into the program, which a DLL is held to. A player is handed one side
// and plays that side alone.
struct EntityCalls {
    void* (*Create)();
    int32_t (*Init)(void* entity, Host* host);
    int32_t (*SetTimeStep)(void* entity, uint32_t milliseconds);
    int32_t (*Render)(void* entity);
    int32_t (*OnCommand)(void* entity, int32_t id, int32_t a, int32_t b);
    int32_t (*OnMessage)(void* entity, Message* message);
    int32_t (*SetParam)(void* entity, int32_t index, float value);
    int32_t (*SetParams)(void* entity, const uint32_t (&values)[6]);
    void (*Destroy)(void* entity);
    // What the last call broke of the calling convention's promises (call_breach bits); taking
    // them clears them. Always 0 for calls the compiler makes.
    uint32_t (*TakeCallBreaches)();
    // Writes 17 rows into the entity's copy of the element table.
    void (*WriteElementRows)(void* entity, const FlareElement* rows);
};

// The entity as the host holds it: an opaque object made by the module's factory and worked
// only through its operations. The native build calls the linked module; the Windows build
// loads the DLL and calls the operations by their position in the entity's table.
namespace entity_calls {

// The module LoadModule loaded: the DLL, or the module itself where it is linked in.
const EntityCalls& Loaded();
// The module compiled into this program, in every build.
const EntityCalls& Linked();

// False when the module cannot be loaded or has no factory, with why in LoadProblem(). The
// Windows build loads exactly the file `dllPath` names against the current folder, or, when it
// is null, the lensflare.dll beside the program.
bool LoadModule(const char* dllPath);
// Frees the DLL LoadModule loaded, as a host does when it is done with it; false when the
// system refuses. Nothing to do for the module linked in.
bool UnloadModule();
// What LoadModule does before it loads: finds the file and checks that its headers are a 32-bit
// DLL's, without running any of its code.
bool LocateModule(const char* dllPath);
// LoadModule after LocateModule found the file: nothing of this program's own reading of it
// runs between the two, so that what the load changes is the DLL's doing.
bool LoadLocatedModule();
// Whether the last load's start-up code left the direction flag set (the load cleared it, as the
// C runtime cannot run with it set).
bool DirectionFlagAtLoad();
// True for the build that loads the module from a DLL, false for the one linked with it.
bool LoadsDlls();
// What was wrong with the last module that did not load: "no such file", "is a 64-bit DLL; ...",
// "needs a DLL that cannot be found (error 126)", "has no factory ...".
const char* LoadProblem();
// The exit status for that problem: a file that cannot be found or read, or one that is no
// lens flare DLL.
int LoadProblemStatus();
// The full path of the DLL asked for, loaded or not.
const char* ModulePath();
// What was loaded: "FULL PATH, version 1.1.1.0".
const char* LoadedModule();

// The loaded module's operations, as Loaded() gives them.
void* Create();
int32_t Init(void* entity, Host* host);
int32_t SetTimeStep(void* entity, uint32_t milliseconds);
int32_t Render(void* entity);
int32_t OnMessage(void* entity, Message* message);
void Destroy(void* entity);

// Whether the factory's entity is this module's lens flare: attached to a probing host it answers
// 1, loads the four textures by the module's names and holds the host, the renderer and their
// handles at the lens flare's offsets. Then its element table, all 17 rows, is in `rows`;
// otherwise why not is in `problem`. Nothing is written into the entity.
bool ProbeLensFlare(FlareElement* rows, std::string& problem);
// ProbeLensFlare for a program about to write a table into the entity: false, after
// "PROGRAM: DLL: not a lens flare: why; ..." on standard error, when it must not.
bool TableMayBeWritten(const char* program);
// Whether `entity` lies in memory this program may read and write, as large as a lens flare,
// and holds these values at the lens flare's offsets.
bool HoldsLensFlareFields(const void* entity, const Host* host, const Renderer* renderer, const int32_t* textures);

// Writes `table` into the entity's copy of the element table, the one its drawing pass reads;
// only into an entity that ProbeLensFlare found to be a lens flare.
void WriteElements(void* entity, const ElementTable& table);
void WriteElementRows(void* entity, const FlareElement* rows);

// The entity's copy of the element table, all 17 rows.
void ReadElements(const void* entity, FlareElement* rows);

}  // namespace entity_calls
