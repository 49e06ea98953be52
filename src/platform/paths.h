// Every file the program opens is found through here.
//
// Course data names files the Windows way: backslashes, any letter case,
// 8-bit code-page bytes ("Ikony\D_Play.bmp"). The real file system is
// case-sensitive and UTF-8. A name is resolved one component at a time:
// an exact match wins, otherwise the one entry of the folder that matches
// without regard to case (folder listings are cached per folder and
// refreshed when the folder changes).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "a\b/c" -> "a/b/c"; runs of separators collapse to one.
std::string ToSlashes(std::string_view path);

// Resolves `relName` under the folder `base` (a real folder path).
// Returns the real path of the existing file or folder, or "" when some
// component is missing, or when the name leaves `base` ("..").
std::string ResolveUnder(std::string_view base, std::string_view relName);

// Resolves a whole path (absolute, or relative to the current folder) whose
// separators may be backslashes. When the path lies under the program folder
// (SetProgramFolder), it may not leave it. Returns "" when nothing matches.
std::string Resolve(std::string_view path);

// The real path for creating or replacing a file: the folders and the file
// are matched as by Resolve where they exist; a missing last component is
// kept as written. "" when a folder is missing or the path leaves its base.
std::string ResolveForWrite(std::string_view path);

bool FileExists(std::string_view path);     // a regular file, through Resolve

// What tells that a file was written again or replaced: its file number,
// size, and modification and change times (in nanoseconds).
struct TFileVersion {
  unsigned long long Device = 0, Inode = 0;
  long long Size = 0, Modified = 0, Changed = 0;
  bool operator==(const TFileVersion&) const = default;
};
// The version of the regular file at `real`, a path as Resolve gives it;
// none when no regular file is there.
std::optional<TFileVersion> FileVersionOf(const std::string& real);
bool FolderExists(std::string_view path);   // a folder, through Resolve

// Files of a folder whose names match a mask with * and ? (no case), as in
// "Sterujace\*.txt". Returns the real names (not paths), sorted by name
// without regard to case. An absent folder gives an empty list.
std::vector<std::string> ListByMask(std::string_view pathWithMask);

// The program folder, with a trailing "/"; Resolve keeps names under it
// from leaving it.
void SetProgramFolder(std::string_view folder);
const std::string& ProgramFolder();

// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();

// Drops every cached folder listing.
void ClearPathCache();

// Case-insensitive comparison of two names the way folders are sorted.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace platform
