// The relay server's exports.
#include "relay/CardRegistry.h"
#include "relay/RelayServer.h"
#include "zm_sdk_dual_server.h"

extern "C" ZMDUAL_API int zmDual_Start_Server(int port) { return StartRelayServer(port); }

extern "C" ZMDUAL_API int zmDual_Stop_Server(int handle) { return StopRelayServer(handle); }

extern "C" ZMDUAL_API int zmDual_Get_Port_Barcode(const char* barcode) { return LookupCardPort(barcode); }

extern "C" ZMDUAL_API int zmDual_Get_CardList(CardListEntry* entries) { return CopyCardList(entries); }
