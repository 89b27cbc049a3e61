# Writes OUTPUT, the C++ definition of kExitStatusHelp, from the text file TEXT.
file(READ ${TEXT} text)
file(WRITE ${OUTPUT} "#include \"tools/lib/program/exit_status_help.h\"\n\nconst char kExitStatusHelp[] = R\"exit(${text})exit\";\n")
