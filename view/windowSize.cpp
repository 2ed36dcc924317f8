/*
 * The window's size in pixels; both stay zero until first assigned.
 */
#include "view/windowSize.h"

int windowWidth = 0;
int windowHeight = 0;
