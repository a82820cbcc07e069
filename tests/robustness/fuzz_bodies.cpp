// The fuzz targets' bodies, built here with the test build so that the kept
// corpus is replayed by every test run (libFuzzer itself needs clang).
#include "fuzz/savegame_reading.cpp"
#include "fuzz/scratch.cpp"
