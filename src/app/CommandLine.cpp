/*
 * Builds the text printed for help, version and usage requests, and spots help and version
 * requests by the first argument only. The version text starts the image library just long enough
 * to ask its version and name and stops it again; when the library does not start, that line is
 * left out, and the sandbox description always ends the text.
 */
#include "app/CommandLine.h"

#include "io/DecoderSandbox.h"
#include "io/FileFormats.h"
#include "widgets/MenuTxt.h"

// Only the first argument counts, so "FILE --help" opens the editor; the match is case-sensitive,
// unlike the conversion switch, which is lowered first.
bool IsHelpRequest(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "-h" || args[0] == "--help");
}

bool IsVersionRequest(const std::vector<std::string>& args) { return !args.empty() && args[0] == "--version"; }

// Printed on standard error when -convert has fewer than two names after it.
std::string ConvertUsage() {
  return std::string("usage: ") + ProgramFileName +
         " -convert SOURCE DESTINATION [tmnone|tmgamma|tmreinhard|tmjimandrichard]";
}

std::string ScriptUsage() {
  return std::string("usage: ") + ProgramFileName +
         " -batch SCRIPT [--shard K/N] [--resume] [--all] [--report FILE] | -vector SCRIPT INPUT OUTPUT";
}

// The program name is put in before each mode, so every usage line follows ProgramFileName.
std::string HelpText() {
  const std::string name = ProgramFileName;
  return std::string(Text(txQuintavelioMini)) +
         ": a compact editor for high-dynamic-range images.\n"
         "\n"
         "Usage:\n"
         "  " + name + " [FILE]\n"
         "      Starts the editor; FILE, when it names an existing picture, opens as a page.\n"
         "      Beside the image library's formats, AVIF, HEIF/HEIC and JPEG XL files open.\n"
         "  " + name + " -convert SOURCE DESTINATION [tmnone|tmgamma|tmreinhard|tmjimandrichard]\n"
         "      Converts SOURCE into DESTINATION, whose extension (.bmp, .jpg, .png, .tif) sets the\n"
         "      format. A 16-bit or float picture is tone-mapped first: linear, gamma 2.2, Reinhard\n"
         "      or \"Jim & Richard\" (the default).\n"
         "  " + name + " -batch SCRIPT [--shard K/N] [--resume] [--all] [--report FILE]\n"
         "      Runs a batch script: one image command per line, on the picture it opens or on\n"
         "      every picture of a folder (\"define source\", \"define destination\"). Over a\n"
         "      folder: --shard K/N takes the files at positions K, K+N, ...; --resume skips a\n"
         "      file whose result is newer than it; --all lifts the limit of 1001 files;\n"
         "      --report writes one JSON line per file to FILE.\n"
         "  " + name + " -vector SCRIPT INPUT OUTPUT\n"
         "      Draws a vector script («pen.width=3», «rectangle=10,10,200,100») on INPUT and\n"
         "      saves the result as OUTPUT.\n"
         "  " + name + " -h | --help\n"
         "  " + name + " --version\n"
         "\n"
         "-convert, -batch and -vector open no window and need no display.\n"
         "\n"
         "Exit status: 0 done; 1 failed, with the reason on standard error; 2 wrong arguments.\n"
         "See " + name + "(1) for the script languages.\n";
}

std::string VersionText() {
  std::string text = std::string(Text(txQuintavelioMini)) + " " + QM_VERSION + "\n";
  // Start and stop are paired here, so asking for the version leaves the library as it was before.
  if (StartImageLibrary()) {
    text += std::string(Text(txFreeImage)) + " " + ImageLibraryVersion() + " (" + ImageLibraryName() + ")\n";
    StopImageLibrary();
  }
  // The sandbox line is added whether or not the library started.
  return text + SandboxDescription() + "\n";
}
