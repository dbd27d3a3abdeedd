// The logo composer (window 22) as the shell opens it.
#pragma once

class CScreenRegistry;

void RegisterLogoScreens(CScreenRegistry& registry);
