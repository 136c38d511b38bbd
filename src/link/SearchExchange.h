#pragma once
// The identification exchange of a connected transport: the search request out,
// its answer in.
#include "link/KS_command.h"

// 0 with m_DeviceType and m_cAnswerByte5 taken from the answer; the failed
// send or receive's result; or TakeSearchAnswer's refusal.
int ExchangeSearch(KS_command& link);
