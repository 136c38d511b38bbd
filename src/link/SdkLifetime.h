#pragma once
// SDK start-up, shut-down and the two process-wide setters behind the exports.

// Prints the version line; starts the socket layer when it is not started; counts the call.
int SdkInit();
// Cleans the socket layer up on the first call after a start; the count stops at 0.
void SdkRelease();
// Stores the low 16 bits; 0.
int SdkSetScreenNum(int value);
// Stores the low 16 bits; -1 and nothing stored when they are 0.
int SdkSetPacketLen(int value);
