#pragma once

// The program's entry: the command-line conversion, or the editor.
int RunProgram(int argc, char* argv[]);
