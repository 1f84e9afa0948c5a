#pragma once
// Path files (extension "tzv"): a vector path stored little-endian. The program reads them
// only.
//
//   offset  size  content
//        0    16  the signature, read as text up to its first zero byte
//       16    32  reserved
//       48     4  curves (true above 0)
//       52     4  closed (true above 0)
//       56     4  node count N, at least 2
//       60        N records of signed 32-bit values: X, Y; with curves
//                 X, Y, InX, InY, HasIn, OutX, OutY, HasOut (flags true above 0)

#include <string>

#include "script/VPath.h"

inline constexpr char PathFileSignature[] = "Quintavelio Path";

// Empties the path, then reads the file's nodes, curves and closed flag into it. False, with
// the reason in failure and the path left empty, for a file that cannot be read, carries
// another signature, announces fewer than 2 nodes or ends before its last node.
bool LoadPathFile(TVectorialPath& path, const std::string& fileName, std::string& failure);
