// A build without Dear ImGui: no panel, and --panel is refused before any window.
#include "panel/panel.h"

const bool panelBuilt = false;
bool panelMovedTime = false;

void startPanel(ProgramKeys, CommandLineNow) {}

void drawPanel() {}
