/*
 * Joins the program's folder and the module's file name with a backslash.
 */
#include "tools/dll_file/flare_section.h"
#include "tools/flarebake/default_input.h"
#include "tools/windows/program_folder.h"

std::string DefaultInput() { return ProgramFolder() + "\\" + kModuleFileName; }
