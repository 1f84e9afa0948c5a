#pragma once
// The command-line conversion: "-convert SOURCE DESTINATION [tmnone|tmgamma|tmreinhard|
// tmjimandrichard]" loads the source, tone-maps a 16-bit or float picture and writes the
// destination in the format of its extension, without any window.

#include <string>
#include <vector>

enum class TConversionResult { Written, SourceNotReadable, DestinationNotWritable, LoadFailed, SaveFailed };

// args are the arguments after the program name; the switch must be the first of them.
bool IsConversionMode(const std::vector<std::string>& args);

// The tone-mapping operator a word selects; "Jim & Richard" for a missing or unknown word.
int ToneMapOperatorOf(const std::string& word);

TConversionResult RunConversion(const std::vector<std::string>& args);
TConversionResult ConvertFile(const std::string& source, const std::string& destination, int toneMapOperator);

// Why a conversion wrote nothing, as one line for the user.
std::string ConversionFailureText(TConversionResult result, const std::vector<std::string>& args);
