#pragma once
// File names as text: the extension is the part from the last "." of the name after its
// last "/", dot included; a name without a dot has an empty extension.

#include <string>

std::string FileExtension(const std::string& fileName);
// fileName with its extension replaced by extension (which brings its own dot), or with
// extension appended when it has none.
std::string ChangeFileExtension(const std::string& fileName, const std::string& extension);
// ASCII letters only, as file extensions are compared.
std::string LowerCase(std::string text);
// Name order without regard to case (ties broken by case, so the order is total).
bool LessIgnoringCase(const std::string& a, const std::string& b);
