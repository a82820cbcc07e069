// Built here with the test build, so the kept fuzz corpus is replayed by every
// test run (libFuzzer itself needs clang).
#include "fuzz/scratch.cpp"
