#pragma once
// What the shops tell the data-server client: a purchase weight to report, and that the next
// periodic save should come sooner after a box. Both do nothing while no client exists.
namespace save_report {

void CashBuy(int weight);
void AddSaveTimer(float seconds);

}  // namespace save_report
