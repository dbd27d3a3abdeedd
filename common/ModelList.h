// The model list (Ecr.lst by default): which library serves each register
// model. One "name=library path" per line, "//" starts a comment line, a line
// is split at its last "="; single-byte text, UTF-8 when it is valid UTF-8,
// else Windows-1252.
#pragma once

#include <map>
#include <string>

constexpr wchar_t kDefaultModelName[] = L"ARVO-5X Ver1.00";
constexpr wchar_t kDefaultModelLibrary[] = L"./Arvodll.so";

// Model name -> library path. A file that is missing, unreadable, larger than
// a settings file may be, or names no model gives the default model alone.
std::map<std::wstring, std::wstring> ReadModelList(const std::wstring& path);
