#pragma once
// Makes the cards of the program's administration (the settings card, the period card, the change of password) known by
// their class names, for the commands and lists that open them. Run once at start.
void RegisterShellCards();
