#pragma once
// Socket start-up bookkeeping of the relay exports.
int RelaySocketsStartup();
int RelaySocketsCleanup();
