/*
 * Joins the program's folder and the DLL's name.
 */
#include "tools/flarebake/default_input.h"
#include "tools/lib/dll_file/flare_section.h"
#include "tools/lib/windows/program_folder.h"

std::string DefaultInput() { return ProgramFolder() + "\\" + kModuleFileName; }
