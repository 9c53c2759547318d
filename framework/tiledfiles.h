#pragma once

#include <string>

// Files a map names, checked before they are read: each path is a name in
// the program's UTF-16 text, looked up as the platform's asset names are.

// Everything up to and including the last "/", or nothing.
std::u16string DirectoryOf(const std::u16string& path);

// Whether anything is there, as the platform finds assets.
bool PathExists(const std::u16string& path);

// A map may name any path; reading a device or a pipe as a file could wait
// forever. What does not exist is left to the reader to report.
void RequireFileOrNothing(const std::u16string& path, const char* what);

// Pictures are decoded as PNG or JPEG; any other kind would leave `user`
// (a tile set or layer, as an error names it) undrawn, so it stops the map.
void RequireReadPicture(const std::u16string& picture, const std::string& user);
