// The SHA-256 digest of a file's bytes, which tells whether the same report
// was imported before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const uint8_t* data, size_t size);
