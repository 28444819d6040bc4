/*
 * Holds the single, changeable definition behind the header's extern declaration.
 */
#include "controls/QorKeyDelay.h"

int TimeDelayForKey = 800;
