// The table editors (windows 17 to 21 and 24) as the shell opens them.
#pragma once

class CScreenRegistry;

void RegisterEditingScreens(CScreenRegistry& registry);
