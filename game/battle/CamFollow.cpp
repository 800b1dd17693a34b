#include "game/battle/CamFollow.h"

void CamFollow::Awake() { current.Claim(this, "Not Single CamFollow"); }
