// Every screen and dialog of this program, folder by folder.
#pragma once

class CScreenRegistry;

void RegisterScreens(CScreenRegistry& registry);
