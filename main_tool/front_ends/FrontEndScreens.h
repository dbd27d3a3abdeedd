// The report conversion and transfer dialogs as the function menu opens them.
#pragma once

class CScreenRegistry;

void RegisterFrontEndScreens(CScreenRegistry& registry);
