#pragma once

// The bodies of the fuzz targets. Each writes its input to a file, runs the
// real reading code on it and checks what came back against the bytes. They
// are plain functions so that a normal test can replay the kept corpus; the
// libFuzzer entry points are thin wrappers that abort on a finding.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexlan::fuzz {

// Saved game: slot test, leaders, colony scan and colony values. The input is
// either the whole file or a recipe for one (see savegame_reading.cpp).
// Returns an empty string when every check held, else what went wrong.
std::string CheckSaveGameReading(const std::uint8_t* data, std::size_t size);

// VXLN2.INI: the input is the whole file.
std::string CheckSettingsReading(const std::uint8_t* data, std::size_t size);

// Terminal input: the first byte chooses where the rest is cut into reads.
std::string CheckInputDecoding(const std::uint8_t* data, std::size_t size);

// A compiled terminfo entry: the input is the file.
std::string CheckTerminfoReading(const std::uint8_t* data, std::size_t size);

}  // namespace vexlan::fuzz
