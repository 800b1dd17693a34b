#pragma once
// The stage kinds the director runs.
enum class STAGETYPE : int { NORMAL = 0, FLOW = 1, SOUL = 2, DEMON = 3, PVP = 4 };
