#pragma once
// Reads one answer frame from a socket or a terminal in tests that drive the
// simulator with plain file descriptors.
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads until the last byte is the end byte 0x5A, the peer closes or waitMs
// pass; the sizes of the single reads go to pieces when given. A read that
// finds nothing on a non-blocking line is tried again.
std::vector<uint8_t> ReadFrame(int fd, int waitMs, std::vector<size_t>* pieces = nullptr);
