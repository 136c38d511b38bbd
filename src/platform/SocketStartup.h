#pragma once
// Start and clean-up of the socket layer. BSD sockets need neither, so this
// only keeps count of the users; it has no effect on real sockets.

// Registers one user; 0 (it cannot fail here).
int SocketLayerStart();
// Drops one user; never goes below 0.
void SocketLayerCleanup();
// Users registered and not yet cleaned up.
int SocketLayerUsers();
