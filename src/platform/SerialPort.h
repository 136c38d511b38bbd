#pragma once
// Serial ports on POSIX terminal devices (termios).
#include <cstddef>
#include <cstdint>

namespace platform {

// Opens the device read/write without making it the controlling terminal and
// takes an exclusive lock on it; -1 when it cannot be opened or is held already.
int SerialOpenExclusive(const char* path);
// True when fd is a terminal whose settings can be read.
bool SerialIsTerminal(int fd);
// Raw 8N1 at the given rate with the receiver on and modem lines ignored;
// hardware flow control is left as found. False when the device refuses.
bool SerialSetLine(int fd, unsigned baud);
// The output rate the device reports; 0 when it cannot be read.
unsigned SerialGetRate(int fd);
// True while fd is an open descriptor.
bool SerialHandleValid(int fd);
void SerialFlushInput(int fd);
void SerialFlushBoth(int fd);
// Reads until room is full or ms have passed; the count read, or -1 on error.
long SerialReadFor(int fd, uint8_t* buf, size_t room, int ms);
// Writes until every byte is out or ms have passed; the count written.
size_t SerialWriteFor(int fd, const uint8_t* bytes, size_t len, int ms);
// Waits until the driver's output queue is empty, at most ms.
void SerialDrain(int fd, int ms);
void SerialClose(int fd);

}  // namespace platform
