#pragma once
// The reward toast of a resource kind and amount, shown at once with its pop sound.
namespace reward_toast {
void Show(int kind, double amount);
}
