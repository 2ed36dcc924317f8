#pragma once

// Milliseconds from an arbitrary start that never goes back.
long long monotonicMs();
