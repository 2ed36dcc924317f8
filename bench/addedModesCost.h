#pragma once

// What ten added modes cost while none of them is current: the frame time of
// the built-in modes with the ten programs built against without them.
void reportAddedModesCost(int rounds, int frames, int warmup);
