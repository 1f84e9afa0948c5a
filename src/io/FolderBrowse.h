#pragma once
// The last folders a file was opened from and saved to, and browsing through the image
// files of the current file's folder.
//
// Browsing keeps a list of the folder's openable files (at most 1001 names, sorted without
// regard to case), built on first use and dropped when the open folder changes or a file is
// saved. A page is given by its file name; an empty name means no page or a page without file.

#include <string>

enum TBrowseDirection : int { bdFirst = 0, bdPrevious = 1, bdNext = 2, bdLast = 3 };

// Store the folder and report whether it differs from the stored one.
bool SetOpenFolder(const std::string& folder);
bool SetSaveFolder(const std::string& folder);
const std::string& OpenFolder();
const std::string& SaveFolder();

bool CanBrowse(const std::string& pageFile, int direction);
// The file to show next, with its folder; empty when there is none in that direction.
std::string BrowseFolder(const std::string& pageFile, int direction);
void DropFolderList();
