// The files the logo screens work with: the pictures of the picture folder,
// the logo files the viewer offers, and making one of them the register's logo.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Names of the pictures of the folder (*.bmp, *.png, *.jpg, any case), in
// the order the folder lists them.
std::vector<std::wstring> PictureNames(const std::wstring& pictureFolder);

// The viewer's entries: the register's logo file of the data folder first,
// then the converted logo files of the picture folder for this logo code
// (names ending in "_" + code + ".ecr", any case), in folder order.
std::vector<std::wstring> LogoFileEntries(const std::wstring& registerFile, const std::wstring& pictureFolder,
                                          const std::wstring& logoCode);

// The entry to select first: the first one that begins with `initial`
// (ignoring case), else the first entry.
size_t InitialLogoEntry(const std::vector<std::wstring>& entries, const std::wstring& initial);

// Copies the picture folder's logo file over the data folder's register
// file. The register file is replaced only by a complete copy, so a failure
// leaves the old logo as it was.
bool SetAsLogo(const std::wstring& pictureFolder, const std::wstring& logoFile, const std::wstring& dataFolder,
               const std::wstring& registerFile);
