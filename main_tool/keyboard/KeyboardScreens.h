// The keyboard mapping window (window 23) as the shell opens it.
#pragma once

class CScreenRegistry;

void RegisterKeyboardScreens(CScreenRegistry& registry);
