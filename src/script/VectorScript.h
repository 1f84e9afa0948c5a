#pragma once
// The vector script: «key=value» statements, one per line (a line ending with "," goes on with
// the next). Setting statements choose the pen, the fill and a transform for the shapes that
// follow; a shape statement replaces the path with its shape and draws it at once. A statement
// with an unknown key does nothing; a value that does not read gives the key's default.

#include <string>
#include <vector>

#include "script/ScriptHost.h"
#include "script/VPath.h"

// "#" ends the line, even inside double quotes. Outside quotes letters are lowered and only
// letters, digits and , . = + - are kept; inside, everything is kept.
std::string NormalizeVectorLine(const std::string& line);
// The statements of the lines: each non-empty normalised line, with the lines that follow
// appended while the statement ends with "," (an empty line ends it).
std::vector<std::string> VectorStatements(const std::vector<std::string>& lines);

// One statement on the path. False when a path file could not be read: failure says why and
// the script must end.
bool ExecuteVectorStatement(TVectorialPath& path, const std::string& text, std::string& failure);

// Runs the script on the active page as one "Vector script" step. A newest step of the vector
// script is restored and used again, so running a script twice draws it once. False when a path
// file ended the run (the host has been told why).
bool ExecuteVectorScript(TScriptHost& host, const std::vector<std::string>& lines);
